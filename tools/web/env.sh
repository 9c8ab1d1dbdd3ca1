# Sourced by tools/web.sh and the browser tests: the settings emscripten's tools need here, and
# the libraries' prefix of the last dependency build (BANANORBIT_WEB_PREFIX, if not given).
export NODE_PATH=/usr/share/nodejs
export EMSDK_PYTHON=/usr/bin/python3
if [ -z "${BANANORBIT_WEB_PREFIX:-}" ]; then
  BANANORBIT_WEB_PREFIX="$(cat "${XDG_CACHE_HOME:-$HOME/.cache}/bananorbit-web/last-prefix" 2>/dev/null || true)"
fi
export BANANORBIT_WEB_PREFIX
export PKG_CONFIG_LIBDIR="$BANANORBIT_WEB_PREFIX/lib/pkgconfig:$BANANORBIT_WEB_PREFIX/share/pkgconfig"
export EM_PKG_CONFIG_PATH="$PKG_CONFIG_LIBDIR"
