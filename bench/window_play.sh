#!/usr/bin/env bash
# CPU time and memory of the game playing in its window, under one private Xvfb display with
# SDL's software renderer (frames paced to 60 a second by the game itself, as there is no vsync).
# Prints the renderer, the pacing and the spread of the time between frames that the game
# reported in its log as well.
#
#   bench/window_play.sh [BANANORBIT]
#
# BANANORBIT defaults to build/release/src/app/bananorbit (relative to the repository). The game
# runs `--world 2 --autoplay --seconds SECONDS` (default 20) in its 540x960 window, so it plays
# attempts the whole time. The script samples the process every half second from /proc:
#   - CPU time per second of play: (user + system time) / wall time between the sample at
#     WARMUP seconds (default 5, after start-up and the attempt's set-up) and the last one,
#     goal under 10% of one core;
#   - peak resident set (VmHWM) at the last sample, just before the run ends: the whole session
#     from launch through the attempts, goal under 60 MB.
# The screen is larger than the window so that the window opens at its full size. RENDERER
# (default "software") is passed on as SDL_RENDER_DRIVER; "" lets the game pick its renderer
# (OpenGL through Mesa's llvmpipe under Xvfb, where vsync is asked for but not honoured).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bananorbit="${1:-$root/build/release/src/app/bananorbit}"
seconds="${SECONDS_OF_PLAY:-20}"
warmup="${WARMUP:-5}"
renderer="${RENDERER-software}"
readonly kCpuGoalPercent=10
readonly kMemoryGoalMb=60

for value in "$seconds" "$warmup"; do
  if ! [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
    echo "window_play: SECONDS_OF_PLAY and WARMUP must be positive whole numbers, not '$value'" >&2
    exit 1
  fi
done
if [ "$warmup" -ge "$((seconds - 2))" ]; then
  echo "window_play: WARMUP ($warmup) must end at least 2 seconds before SECONDS_OF_PLAY ($seconds)" >&2
  exit 1
fi
if [ ! -x "$bananorbit" ]; then
  echo "window_play: no game binary at $bananorbit (build the release preset, or pass its path)" >&2
  exit 1
fi
command -v Xvfb >/dev/null || { echo "window_play: Xvfb is not installed (tools/bootstrap.sh)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/bananorbit-window-play.XXXXXX")"
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then
    kill "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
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

# "<cpu ticks> <peak resident kB>" of the game now, or nothing once it has gone.
sample() {
  local stat status
  stat="$(cat "/proc/$game_pid/stat" 2>/dev/null)" || return 1
  status="$(cat "/proc/$game_pid/status" 2>/dev/null)" || return 1
  # The command name (field 2) is in parentheses and may hold spaces: fields after it count
  # from the closing parenthesis. utime and stime are fields 14 and 15.
  local rest="${stat##*) }"
  local -a fields
  read -r -a fields <<<"$rest"
  local ticks=$((fields[11] + fields[12]))
  local hwm
  hwm="$(awk '/^VmHWM:/ { print $2 }' <<<"$status")"
  [ -n "$hwm" ] || return 1
  echo "$ticks $hwm"
}

display=""
start_xvfb window_play 1280x1024x24
echo "window_play: Xvfb on $display, renderer ${renderer:-chosen by the game}, $seconds s of play, CPU measured from $warmup s"

mkdir -p "$work/data"
start_ns=$(date +%s%N)
env DISPLAY="$display" SDL_RENDER_DRIVER="$renderer" "$bananorbit" --world 2 --autoplay \
  --seconds "$seconds" --seed 7 --data-dir "$work/data" >"$work/game.log" 2>&1 &
game_pid=$!

first_ticks=""
first_ns=""
last_ticks=""
last_ns=""
peak_kb=""
while kill -0 "$game_pid" 2>/dev/null; do
  sleep 0.5
  now_ns=$(date +%s%N)
  reading="$(sample)" || break
  read -r ticks hwm <<<"$reading"
  peak_kb=$hwm
  if [ -z "$first_ns" ]; then
    if [ $((now_ns - start_ns)) -ge $((warmup * 1000000000)) ]; then
      first_ticks=$ticks
      first_ns=$now_ns
    fi
  else
    last_ticks=$ticks
    last_ns=$now_ns
  fi
done
status=0
wait "$game_pid" || status=$?
game_pid=""
if [ "$status" -ne 0 ]; then
  echo "window_play: the game failed (exit status $status):" >&2
  tail -n 20 "$work/game.log" >&2
  exit 1
fi
if [ -z "$last_ns" ] || [ -z "$peak_kb" ]; then
  echo "window_play: the game ended before it could be measured" >&2
  tail -n 20 "$work/game.log" >&2
  exit 1
fi
if grep -q "frames paced by sleeping" "$work/game.log"; then
  pacing="paced by sleeping"
else
  pacing="paced by vsync"
fi
used="$(sed -n 's/.*video: picture .*renderer \([^ ,]*\).*/\1/p' "$work/game.log" | head -n 1)"
pace="$(sed -n 's/.*frames shown; ms between frames: \(.*\)/\1/p' "$work/game.log" | tail -n 1)"
frames="$(sed -n 's/.*stopped after \([0-9]*\) frames.*/\1/p' "$work/game.log" | tail -n 1)"

awk -v ticks=$((last_ticks - first_ticks)) -v hz="$(getconf CLK_TCK)" \
    -v ns=$((last_ns - first_ns)) -v kb="$peak_kb" -v frames="${frames:-?}" -v play="$seconds" \
    -v cpuGoal="$kCpuGoalPercent" -v memGoal="$kMemoryGoalMb" -v pacing="$pacing" -v used="${used:-?}" \
    -v pace="${pace:-not logged}" 'BEGIN {
  cpu = 100 * (ticks / hz) / (ns / 1e9)
  mb = kb / 1024
  printf "frames:                        %s in %d s (renderer %s, %s)\n", frames, play, used, pacing
  printf "frame pace (ms between frames): %s\n", pace
  printf "CPU time per second of play:   %6.1f%% of one core over %.1f s (goal: under %d%%, %s)\n",
         cpu, ns / 1e9, cpuGoal, cpu < cpuGoal ? "met" : "missed"
  printf "peak resident set:             %6.1f MB (goal: under %d MB, %s)\n", mb, memGoal,
         mb < memGoal ? "met" : "missed" }'
