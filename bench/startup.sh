#!/usr/bin/env bash
# Whole-process start-up time of the game against the smallest SDL program, each under a private
# Xvfb display of its own, both windows 540x960 (the screen has room for it).
#
#   bench/startup.sh [BANANORBIT] [MINIMAL_SDL]
#
# BANANORBIT defaults to build/release/src/app/bananorbit, MINIMAL_SDL to
# build/release/bench/minimal_sdl (both relative to the repository). RUNS (default 20) sets how
# many timed runs each measurement takes, after one untimed warm-up run, the programs taking
# turns. The minimal program draws with SDL's software renderer (what the game picks on this
# kind of display); the game's renderer is left to the game, as on a player's machine, with a
# sound device (OpenAL Soft's null output). Prints the median wall time of (a) the minimal
# program (one present), (b) `bananorbit --frames N` in the window, N being the first frame with
# art in it (the game logs which one that is), on a data folder an earlier start has filled (the
# renderer's verdict and the rasterized drawings kept), a second start; (c) `bananorbit
# --headless --frames 1`; (d) (b) on an empty data folder each run, the first-ever start; and
# the ratios (b)/(a), goal at most 1.2, and (d)/(a), goal at most 1.5. A program that fails stops
# the script with its output and exit status 1.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bananorbit="${1:-$root/build/release/src/app/bananorbit}"
minimal="${2:-$root/build/release/bench/minimal_sdl}"
runs="${RUNS:-20}"
readonly kSecondGoal=1.2
readonly kFirstGoal=1.5

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "startup: RUNS must be a positive whole number, not '$runs'" >&2
  exit 1
fi
if [ ! -x "$minimal" ]; then
  echo "startup: no minimal SDL program at $minimal (build it, or pass its path second)" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "startup: Xvfb is not installed (tools/bootstrap.sh)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/bananorbit-startup.XXXXXX")"
xvfb_pid=""
minimal_xvfb_pid=""
cleanup() {
  if [ -n "$minimal_xvfb_pid" ]; then
    kill "$minimal_xvfb_pid" 2>/dev/null || true
    wait "$minimal_xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# shellcheck source=bench/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"

# Runs the command once; appends its wall time in microseconds to the file named first. A
# command that fails stops the script with its output.
time_once() {
  local label="$1" times="$2"
  shift 2
  local start end
  start=$(date +%s%N)
  if ! "$@" >"$work/out.log" 2>&1; then
    echo "startup: $label failed: $*" >&2
    tail -n 20 "$work/out.log" >&2
    exit 1
  fi
  end=$(date +%s%N)
  echo $(((end - start) / 1000)) >>"$times"
}

# The median of a file of microseconds, in milliseconds.
median_ms() {
  sort -n "$1" | awk '{ t[NR] = $1 } END {
    m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
    printf "%.1f\n", m / 1000 }'
}

display=""
start_xvfb startup 1280x1024x24
minimal_display=$display
minimal_xvfb_pid=$xvfb_pid
xvfb_pid=""
start_xvfb startup 1280x1024x24
echo "startup: minimal program on $minimal_display, game on $display, $runs runs each"

export ALSOFT_DRIVERS=null
unset SDL_RENDER_DRIVER
minimal_cmd=(env DISPLAY="$minimal_display" SDL_RENDER_DRIVER=software "$minimal")
if [ ! -x "$bananorbit" ]; then
  time_once "minimal SDL program" /dev/null "${minimal_cmd[@]}"
  : >"$work/a"
  for ((i = 0; i < runs; i++)); do time_once "minimal SDL program" "$work/a" "${minimal_cmd[@]}"; done
  printf '(a) minimal SDL window:            %8.1f ms\n' "$(median_ms "$work/a")"
  echo "(b) bananorbit --frames 1:         skipped, no binary at $bananorbit"
  echo "(c) bananorbit --headless:         skipped"
  exit 0
fi
mkdir -p "$work/window-data" "$work/headless-data" "$work/probe-data"
env DISPLAY="$display" "$bananorbit" --frames 10 --data-dir "$work/probe-data" >"$work/probe.log" 2>&1 || true
# ART_FRAME names the frame for a game binary that does not log it (an older build).
art_frame="${ART_FRAME:-$(sed -n 's/.*video: first frame with art shown: frame \([0-9]*\).*/\1/p' "$work/probe.log" | head -n 1)}"
if [ -z "$art_frame" ]; then
  echo "startup: no frame with art in the first 10 frames:" >&2
  tail -n 20 "$work/probe.log" >&2
  exit 1
fi
window_cmd=(env DISPLAY="$display" "$bananorbit" --frames "$art_frame" --data-dir "$work/window-data")
# The second starts' folder is filled by a start long enough for the renderer's verdict, which
# the first start finds out beside its window, to be kept.
env DISPLAY="$display" "$bananorbit" --seconds 2 --data-dir "$work/window-data" >"$work/fill.log" 2>&1 || true
if [ ! -s "$work/window-data/renderer.txt" ]; then
  echo "startup: a two-second start kept no renderer verdict:" >&2
  grep 'video:' "$work/window-data/bananorbit.log" >&2 || tail -n 20 "$work/fill.log" >&2
  exit 1
fi
headless_cmd=(env -u DISPLAY "$bananorbit" --headless --frames 1 --data-dir "$work/headless-data")
first_cmd=(bash -c 'rm -rf "$1" && mkdir -p "$1" && exec env DISPLAY="$2" "$3" --frames "$4" --data-dir "$1"'
  first "$work/first-data" "$display" "$bananorbit" "$art_frame")
# One untimed run of each, then the timed runs taken in turns, so that a change in the machine's
# load during the measurement falls on every program alike.
time_once "minimal SDL program" /dev/null "${minimal_cmd[@]}"
time_once "bananorbit in the window" /dev/null "${window_cmd[@]}"
time_once "bananorbit headless" /dev/null "${headless_cmd[@]}"
: >"$work/a" && : >"$work/b" && : >"$work/c" && : >"$work/d"
for ((i = 0; i < runs; i++)); do
  time_once "minimal SDL program" "$work/a" "${minimal_cmd[@]}"
  time_once "bananorbit in the window" "$work/b" "${window_cmd[@]}"
  time_once "bananorbit headless" "$work/c" "${headless_cmd[@]}"
  time_once "bananorbit's first start" "$work/d" "${first_cmd[@]}"
done
minimal_ms=$(median_ms "$work/a")
window_ms=$(median_ms "$work/b")
first_ms=$(median_ms "$work/d")
printf '(a) minimal SDL window:            %8.1f ms\n' "$minimal_ms"
printf '(b) bananorbit --frames %d:         %8.1f ms (the first frame with art, a second start)\n' "$art_frame" "$window_ms"
printf '(c) bananorbit --headless:         %8.1f ms\n' "$(median_ms "$work/c")"
printf '(d) the same, first-ever start:    %8.1f ms (an empty data folder)\n' "$first_ms"
echo "first-ever starts (ms): $(sort -n "$work/d" | awk '{ printf "%.0f ", $1 / 1000 }')"

awk -v b="$window_ms" -v d="$first_ms" -v a="$minimal_ms" -v second="$kSecondGoal" -v first="$kFirstGoal" 'BEGIN {
  r = a > 0 ? b / a : 0
  printf "(b)/(a), second start:             %8.2f (goal: at most %.1f, %s)\n", r, second, r <= second ? "met" : "missed"
  r = a > 0 ? d / a : 0
  printf "(d)/(a), first-ever start:         %8.2f (goal: at most %.1f, %s)\n", r, first, r <= first ? "met" : "missed" }'
