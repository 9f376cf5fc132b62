#!/usr/bin/env bash
# A throw-away PostgreSQL cluster in a folder of its own, for tests and local runs:
#   bash scripts/pg-local.sh start DIR [--fast]   initdb DIR/data when new, start it; prints the libpq address
#   bash scripts/pg-local.sh stop DIR             stop it (the folder stays)
#   bash scripts/pg-local.sh url DIR              the libpq address again
# It listens on a unix socket in DIR only (no TCP port); the superuser is "mw", trusted on
# that socket. PostgreSQL refuses to run as root: as root the cluster belongs to "nobody".
# --fast turns off fsync and synchronous commit (tests: speed over crash safety).
# Exit status 3 when the PostgreSQL binaries are missing (apt-get install postgresql).
set -euo pipefail
cmd="${1:-}"
dir="${2:-}"
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: pg-local.sh start|stop|url DIR [--fast]" >&2; exit 2; }
fast=0
[ "${3:-}" = "--fast" ] && fast=1

bindir=""
for d in "$(command -v pg_ctl 2>/dev/null | xargs -r dirname)" $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
  if [ -n "$d" ] && [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ]; then bindir="$d"; break; fi
done
[ -n "$bindir" ] || { echo "pg-local.sh: no PostgreSQL server binaries (initdb, pg_ctl) found" >&2; exit 3; }

dir="$(mkdir -p "$dir" && cd "$dir" && pwd)"
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
url() { echo "host=$dir port=5432 user=mw dbname=postgres"; }

case "$cmd" in
  start)
    # Trusted socket: only its owner (and root) may reach it.
    chmod 700 "$dir"
    if [ "$(id -u)" -eq 0 ]; then
      chown nobody "$dir"
      runuser -u nobody -- test -w "$dir" ||
        { echo "pg-local.sh: the user nobody cannot reach $dir (PostgreSQL refuses root): use a folder outside /root, e.g. under /tmp" >&2; exit 1; }
    fi
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      rm -rf "$dir/data"
      as_owner "$bindir/initdb" -D "$dir/data" -U mw -A trust -E UTF8 --locale=C --no-sync >"$dir/initdb.log" 2>&1 ||
        { cat "$dir/initdb.log" >&2; exit 1; }
    fi
    # Still running from an earlier run that did not stop it: use it.
    if as_owner "$bindir/pg_ctl" -D "$dir/data" status >/dev/null 2>&1; then url; exit 0; fi
    opts="-k $dir -p 5432 -c listen_addresses='' -c max_connections=200"
    [ "$fast" = 1 ] && opts="$opts -c fsync=off -c synchronous_commit=off -c full_page_writes=off"
    as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 60 -o "$opts" start >/dev/null ||
      { cat "$dir/postgres.log" >&2; exit 1; }
    url
    ;;
  stop)
    [ -f "$dir/data/postmaster.pid" ] || exit 0
    as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w -t 30 stop >/dev/null 2>&1 ||
      as_owner "$bindir/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    ;;
  url) url ;;
  *) echo "pg-local.sh: unknown command $cmd" >&2; exit 2 ;;
esac
