#!/usr/bin/env bash
# Builds the game (release) and starts it in a window. Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bananorbit
exec build/release/src/app/bananorbit "$@"
