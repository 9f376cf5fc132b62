# Sourced by the scripts that start the reference back end (with-backend.sh, backend-scale.sh):
# what its data folder needs before a server starts on it.

# The access token, made once (mode 0600) and kept between runs.
mw_backend_token() {
  local data="$1"
  if [ ! -s "$data/token" ]; then
    (umask 077; head -c 24 /dev/urandom | base64 | tr -d '/+=' > "$data/token")
  fi
}

# The downloadable episodes the build made (<build>/bundles/episodeN.level, .scene), hosted
# under a version derived from their bytes, so a rebuilt episode is downloaded again.
mw_backend_episodes() {
  local build="$1" data="$2" level name scene version
  rm -rf "$data/bundles"
  for level in "$build"/bundles/episode*.level; do
    [ -f "$level" ] || continue
    name="$(basename "$level" .level)"
    scene="$build/bundles/$name.scene"
    [ -f "$scene" ] || continue
    version=$(( $(cat "$level" "$scene" | cksum | cut -d' ' -f1) % 999999999 + 1 ))
    mkdir -p "$data/bundles/$name/$version"
    cp "$level" "$scene" "$data/bundles/$name/$version/"
  done
}
