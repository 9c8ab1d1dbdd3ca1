#!/usr/bin/env bash
# The screenshot tour: builds the game (release) and takes a picture of every screen and overlay
# in a window under Xvfb, into the folder given (default docs/tour). The pictures are those the
# tour test checks; a few of them are shown in the README.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/tour}"
bash tools/bootstrap.sh
cmake --preset release >/dev/null
cmake --build --preset release --target bananorbit
game="$PWD/build/release/src/app/bananorbit"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The game's assets with the tour's own levels in place of the real ones.
mkdir "$work/assets"
for entry in assets/*; do
  [ "$(basename "$entry")" = levels.json ] || ln -s "$PWD/$entry" "$work/assets/"
done
cp tools/tour/levels.json "$work/assets/levels.json"

export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null
mkdir -p "$out"
# Three launches before: the tour's is the fourth, which shows the rating prompt. The first, in
# the window, pictures the year of birth question and the consent form.
(cd "$out" && xvfb-run -a -s "-screen 0 1024x1024x24" "$game" --window 540x960 --seed 7 --consent-region eea \
  --assets "$work/assets" --data-dir "$work/data" --script "$OLDPWD/tools/tour/first-launch.script" \
  --log-file "$work/first-launch.log")
for _ in 2 3; do
  "$game" --headless --frames 90 --consent-region eea --assets "$work/assets" --data-dir "$work/data" >/dev/null 2>&1
done
# "Save picture" on the share sheet writes into the Pictures folder of this home, not yours.
(cd "$out" && HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  xvfb-run -a -s "-screen 0 1024x1024x24" "$game" --window 540x960 --seed 7 --consent-region eea --network online \
  --assets "$work/assets" --data-dir "$work/data" --script "$OLDPWD/tools/tour/tour.script" \
  --log-file "$work/tour.log")
# Then the map in a square window.
(cd "$out" && xvfb-run -a -s "-screen 0 1024x1024x24" "$game" --window 400x400 --seed 7 --consent-region eea \
  --network online --assets "$work/assets" --data-dir "$work/data" \
  --script "$OLDPWD/tools/tour/square-window.script" --log-file "$work/square-window.log")
# The end screens of a miss, of the wrong monkey and of the countdown at zero, on levels of their
# own, after the tour; and the consent form of a first launch in Japanese.
mkdir "$work/ends-assets"
for entry in assets/*; do
  [ "$(basename "$entry")" = levels.json ] || ln -s "$PWD/$entry" "$work/ends-assets/"
done
cp tools/tour/ends-levels.json "$work/ends-assets/levels.json"
# The countdown's end takes its 90 seconds; the tests picture the other reasons only.
for run in "1 end-miss" "2 end-wrong-monkey" "1 end-time"; do
  set -- $run
  (cd "$out" && xvfb-run -a -s "-screen 0 1024x1024x24" "$game" --window 540x960 --seed 7 --consent-region eea \
    --network online --world "$1" --assets "$work/ends-assets" --data-dir "$work/data" \
    --script "$OLDPWD/tools/tour/$2.script" --log-file "$work/$2.log")
done
(cd "$out" && LC_ALL=ja_JP.UTF-8 LANG=ja_JP.UTF-8 xvfb-run -a -s "-screen 0 1024x1024x24" "$game" --window 540x960 \
  --seed 7 --consent-region eea --assets "$work/assets" --data-dir "$work/data-ja" \
  --script "$OLDPWD/tools/tour/consent-japanese.script" --log-file "$work/consent-japanese.log")
echo "tour: pictures in $out"
