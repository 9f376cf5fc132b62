#!/usr/bin/env bash
# Several back-end instances over one PostgreSQL behind nginx, on this machine, for as long
# as a command runs:
#   bash scripts/backend-scale.sh [--scale N] [--build DIR] [--run DIR] [--settings FILE] [--tls] -- COMMAND...
# --scale N   server instances (default 3)
# --build     the build folder (default $BUILD_DIR, else build/): the server and the episodes it made
# --run       where everything lives (default out/scale): pg/ (the database, kept between runs),
#             data/ (token, configuration, bundles: shared by the instances), tls/ (a self-made
#             certificate), nginx/, logs/
# --settings  the game's settings file (default out/backend.json)
# --tls       the game and the answers use nginx's TLS address (the game must trust tls/cert.pem);
#             by default they use its plain loopback address, and TLS is there for clients that do
# COMMAND runs with MARROWICK_BACKEND (the settings file) and, for load clients and tests,
# MW_SCALE_URL (the base the answers name), MW_SCALE_TLS_URL, MW_SCALE_PLAIN_URL, MW_SCALE_CA,
# MW_SCALE_TOKEN_FILE, MW_SCALE_PIDS (the instances' process ids) and MW_SCALE_PG_URL.
# Everything is stopped when it ends; its exit status is the script's.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${BUILD_DIR:-$ROOT/build}"
RUN="$ROOT/out/scale"
SETTINGS="$ROOT/out/backend.json"
SCALE=3
TLS=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) SCALE="$2"; shift 2 ;;
    --build) BUILD="$2"; shift 2 ;;
    --run) RUN="$2"; shift 2 ;;
    --settings) SETTINGS="$2"; shift 2 ;;
    --tls) TLS=1; shift ;;
    --) shift; break ;;
    *) echo "backend-scale.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "backend-scale.sh: no command" >&2; exit 2; }
[[ "$SCALE" =~ ^[1-9][0-9]?$ ]] || { echo "backend-scale.sh: --scale takes 1 to 99" >&2; exit 2; }
command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || { echo "backend-scale.sh: nginx is not installed (apt-get install nginx)" >&2; exit 3; }
NGINX="$(command -v nginx || echo /usr/sbin/nginx)"
SERVER="$BUILD/server/marrowick-server"
[ -x "$SERVER" ] || { echo "backend-scale.sh: build the server first ($SERVER)" >&2; exit 2; }

mkdir -p "$RUN"/{data,tls,nginx/tmp,logs} "$(dirname "$SETTINGS")"
RUN="$(cd "$RUN" && pwd)"
PIDS=()
NGINX_PID=""
stop_all() {
  if [ -n "$NGINX_PID" ]; then kill "$NGINX_PID" 2>/dev/null || true; wait "$NGINX_PID" 2>/dev/null || true; fi
  for p in ${PIDS[@]+"${PIDS[@]}"}; do kill "$p" 2>/dev/null || true; done
  for p in ${PIDS[@]+"${PIDS[@]}"}; do wait "$p" 2>/dev/null || true; done
  bash "$ROOT/scripts/pg-local.sh" stop "$RUN/pg" || true
}
CMD_PID=""
trap stop_all EXIT
# Stopped itself: the command goes first, then the rest (the EXIT trap).
trap '[ -n "$CMD_PID" ] && kill "$CMD_PID" 2>/dev/null; exit 130' INT TERM

PG_URL="$(bash "$ROOT/scripts/pg-local.sh" start "$RUN/pg" ${MW_PG_FAST:+--fast})"

. "$ROOT/scripts/backend-data.sh"
mw_backend_token "$RUN/data"
mw_backend_episodes "$BUILD" "$RUN/data"
if [ ! -s "$RUN/tls/cert.pem" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=localhost" \
    -addext "subjectAltName=IP:127.0.0.1,DNS:localhost" \
    -keyout "$RUN/tls/key.pem" -out "$RUN/tls/cert.pem" >/dev/null 2>&1
  chmod 600 "$RUN/tls/key.pem"
fi

# Two free loopback ports for nginx: nothing answers there, and they are below the range
# the system hands out for outgoing connections (a socket of those would block the bind).
free_port() {
  local p low
  low="$(cut -f1 /proc/sys/net/ipv4/ip_local_port_range 2>/dev/null || echo 32768)"
  [ "$low" -gt 12000 ] || low=32768
  for _ in $(seq 50); do
    p=$(( 10000 + RANDOM % (low - 10000) ))
    (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null || { echo "$p"; return; }
  done
  return 1
}
TLS_PORT="$(free_port)"
PLAIN_PORT="$(free_port)"
[ "$TLS_PORT" != "$PLAIN_PORT" ] || PLAIN_PORT="$(free_port)"
TLS_URL="https://127.0.0.1:$TLS_PORT/"
PLAIN_URL="http://127.0.0.1:$PLAIN_PORT/"
PUBLIC_URL="$PLAIN_URL"
[ "$TLS" = 1 ] && PUBLIC_URL="$TLS_URL"

UPSTREAMS=""
for i in $(seq "$SCALE"); do
  out="$RUN/logs/instance-$i.out"
  "$SERVER" --port 0 --data "$RUN/data" --token-file "$RUN/data/token" --storage postgres --pg-url "$PG_URL" \
    --public-url "$PUBLIC_URL" ${MW_SCALE_SERVER_ARGS:-} > "$out" 2> "$RUN/logs/instance-$i.log" &
  PIDS+=($!)
  for _ in $(seq 100); do grep -q listening "$out" 2>/dev/null && break; sleep 0.05; done
  port="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$out")"
  [ -n "$port" ] || { echo "instance $i did not start:" >&2; cat "$RUN/logs/instance-$i.log" >&2; exit 1; }
  UPSTREAMS+="        server 127.0.0.1:$port max_fails=1 fail_timeout=10s;"$'\n'
done

USER_LINE=""
if [ "$(id -u)" -eq 0 ]; then
  USER_LINE="user nobody nogroup;"
  chown -R nobody "$RUN/nginx/tmp"
fi
awk -v user="$USER_LINE" -v run="$RUN/nginx" -v ups="$UPSTREAMS" -v tls="$TLS_PORT" \
    -v plain="        listen 127.0.0.1:$PLAIN_PORT;" -v cert="$RUN/tls/cert.pem" -v key="$RUN/tls/key.pem" '
  { gsub(/@USER@/, user); gsub(/@RUN@/, run); gsub(/@TLS_PORT@/, tls); gsub(/@CERT@/, cert); gsub(/@KEY@/, key)
    if ($0 ~ /@UPSTREAMS@/) { printf "%s", ups; next }
    if ($0 ~ /@PLAIN_LISTEN@/) { print plain; next }
    print }' "$ROOT/server/deploy/nginx.conf.in" > "$RUN/nginx/nginx.conf"
"$NGINX" -p "$RUN/nginx" -c "$RUN/nginx/nginx.conf" -g "daemon off;" 2> "$RUN/logs/nginx.log" &
NGINX_PID=$!
for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$PLAIN_PORT") 2>/dev/null && break; sleep 0.05; done
(exec 3<>"/dev/tcp/127.0.0.1/$PLAIN_PORT") 2>/dev/null || { echo "nginx did not start:" >&2; cat "$RUN/logs/nginx.log" "$RUN/nginx/error.log" >&2 2>/dev/null; exit 1; }

# The game's settings file (mode 0600: it holds the token).
(umask 077; printf '{"apiURL":"%s","quillfenToken":"%s"}\n' "$PUBLIC_URL" "$(cat "$RUN/data/token")" > "$SETTINGS")
echo "$SCALE instances (${PIDS[*]}) over PostgreSQL in $RUN/pg behind nginx at $TLS_URL (TLS) and $PLAIN_URL"
export MARROWICK_BACKEND="$SETTINGS" MW_SCALE_URL="$PUBLIC_URL" MW_SCALE_TLS_URL="$TLS_URL" MW_SCALE_PLAIN_URL="$PLAIN_URL" \
  MW_SCALE_CA="$RUN/tls/cert.pem" MW_SCALE_TOKEN_FILE="$RUN/data/token" MW_SCALE_PIDS="${PIDS[*]}" MW_SCALE_PG_URL="$PG_URL"
# In the background (stdin kept) so that a signal to this script is handled at once.
"$@" <&0 &
CMD_PID=$!
status=0
wait "$CMD_PID" || status=$?
CMD_PID=""
exit "$status"
