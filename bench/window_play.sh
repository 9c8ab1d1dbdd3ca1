#!/usr/bin/env bash
# CPU time and memory of the game playing in its window against a reference SDL2 program, each
# under a private Xvfb display of its own (a window sharing a display with another loses the
# focus, and the game pauses) with SDL's software renderer (frames paced to 60 a second by
# sleeping, as there is no vsync), and with a sound device: OpenAL Soft's null output, as a
# player always has one.
#
#   bench/window_play.sh [BANANORBIT] [REFERENCE_SCENE]
#
# BANANORBIT defaults to build/release/src/app/bananorbit, REFERENCE_SCENE to
# build/release/bench/reference_scene (both relative to the repository). The reference program
# redraws a full background and 20 blended moving 100x100 pictures every frame (see
# bench/reference_scene.c); the game runs `--world N --autoplay --seconds SECONDS` (default 20)
# in its 540x960 window for each world of WORLDS (default "1 2 7 9"), so it plays attempts the
# whole time. RUNS (default 3) pairs per world are run one after the other, reference first, so
# that both see the same load on a shared machine. Each process is sampled every half second
# from /proc; per world it prints:
#   - CPU time per second of play: (user + system time) / wall time between the sample at
#     WARMUP seconds (default 5, after start-up and the attempt's set-up) and the last one; the
#     game's over the reference's, median of the runs, goal at most 1.0;
#   - peak resident set (VmHWM) of the game at the last sample, highest of the runs, goal at
#     most 40 MB;
#   - drawings rasterized after WARMUP seconds (from the game's log), goal none;
#   - the share of frames that came more than 20 ms after the one before (both programs log
#     it), goal no more than the reference's.
# RENDERER (default "software") is passed on as SDL_RENDER_DRIVER to both programs; "" lets
# each pick.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bananorbit="${1:-$root/build/release/src/app/bananorbit}"
reference="${2:-$root/build/release/bench/reference_scene}"
seconds="${SECONDS_OF_PLAY:-20}"
warmup="${WARMUP:-5}"
runs="${RUNS:-3}"
renderer="${RENDERER-software}"
worlds="${WORLDS:-1 2 7 9}"
readonly kRatioGoal=1.0
readonly kMemoryGoalMb=40

for value in "$seconds" "$warmup" "$runs"; do
  if ! [[ "$value" =~ ^[1-9][0-9]*$ ]]; then
    echo "window_play: SECONDS_OF_PLAY, WARMUP and RUNS must be positive whole numbers, not '$value'" >&2
    exit 1
  fi
done
if [ "$warmup" -ge "$((seconds - 2))" ]; then
  echo "window_play: WARMUP ($warmup) must end at least 2 seconds before SECONDS_OF_PLAY ($seconds)" >&2
  exit 1
fi
for binary in "$bananorbit" "$reference"; do
  if [ ! -x "$binary" ]; then
    echo "window_play: no program at $binary (build the release preset, or pass its path)" >&2
    exit 1
  fi
done
command -v Xvfb >/dev/null || { echo "window_play: Xvfb is not installed (tools/bootstrap.sh)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/bananorbit-window-play.XXXXXX")"
xvfb_pid=""
child_pid=""
reference_xvfb_pid=""
cleanup() {
  if [ -n "$reference_xvfb_pid" ]; then
    kill "$reference_xvfb_pid" 2>/dev/null || true
    wait "$reference_xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$child_pid" ]; then
    kill "$child_pid" 2>/dev/null || true
    wait "$child_pid" 2>/dev/null || true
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

# "<cpu ticks> <peak resident kB>" of the child now, or nothing once it has gone.
sample() {
  local stat status
  stat="$(cat "/proc/$child_pid/stat" 2>/dev/null)" || return 1
  status="$(cat "/proc/$child_pid/status" 2>/dev/null)" || return 1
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

# Runs "$@" (output to $work/out.log) and sets `cpu` (% of one core from WARMUP on) and
# `peak_mb`. Fails with the program's output when it fails or ends too soon.
measure() {
  local start_ns now_ns ticks hwm reading
  local first_ticks="" first_ns="" last_ticks="" last_ns="" peak_kb=""
  start_ns=$(date +%s%N)
  env DISPLAY="$display" SDL_RENDER_DRIVER="$renderer" ALSOFT_DRIVERS=null "$@" >"$work/out.log" 2>&1 &
  child_pid=$!
  while kill -0 "$child_pid" 2>/dev/null; do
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
  local status=0
  wait "$child_pid" || status=$?
  child_pid=""
  if [ "$status" -ne 0 ]; then
    echo "window_play: $1 failed (exit status $status):" >&2
    tail -n 20 "$work/out.log" >&2
    return 1
  fi
  if [ -z "$last_ns" ] || [ -z "$peak_kb" ]; then
    echo "window_play: $1 ended before it could be measured" >&2
    tail -n 20 "$work/out.log" >&2
    return 1
  fi
  cpu=$(awk -v t=$((last_ticks - first_ticks)) -v hz="$(getconf CLK_TCK)" -v ns=$((last_ns - first_ns)) \
    'BEGIN { printf "%.2f", 100 * (t / hz) / (ns / 1e9) }')
  peak_mb=$(awk -v kb="$peak_kb" 'BEGIN { printf "%.1f", kb / 1024 }')
}

median() { sort -n | awk '{ v[NR] = $1 } END { printf "%.2f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

display=""
start_xvfb window_play 1280x1024x24
reference_display=$display
reference_xvfb_pid=$xvfb_pid
# The game gets a display of its own: a window that shares one with another loses the focus,
# and the game pauses when it does.
xvfb_pid=""
start_xvfb window_play 1280x1024x24
game_display=$display
echo "window_play: reference on $reference_display, game on $game_display, renderer ${renderer:-chosen by each program}," \
  "sound device: OpenAL Soft's null output; worlds $worlds, $runs runs of $seconds s each, CPU from $warmup s"

: >"$work/summary"
for world in $worlds; do
  : >"$work/ratios"
  : >"$work/peaks"
  : >"$work/late"
  : >"$work/slow"
  : >"$work/refslow"
  for ((run = 1; run <= runs; run++)); do
    display=$reference_display
    measure "$reference" "$seconds"
    reference_cpu=$cpu
    reference_slow="$(sed -n 's/.*over 20 ms: [0-9]* (\([0-9.]*\)%).*/\1/p' "$work/out.log")"
    echo "${reference_slow:-0}" >>"$work/refslow"
    rm -rf "$work/data"
    mkdir -p "$work/data"
    display=$game_display
    # Rasterizations are debug lines.
    measure "$bananorbit" --world "$world" --autoplay --seconds "$seconds" --seed 7 --data-dir "$work/data" \
      --log-level debug
    game_cpu=$cpu
    echo "$peak_mb" >>"$work/peaks"
    log="$work/data/bananorbit.log"
    used="$(sed -n 's/.*video: picture .*renderer \([^ ,]*\).*/\1/p' "$log" | head -n 1)"
    if ! grep -q 'audio: OpenAL device' "$log"; then
      echo "window_play: the game opened no sound device (is OpenAL Soft installed?)" >&2
      exit 1
    fi
    # Rasterizations are logged with the seconds since the window opened.
    late="$(sed -n 's/.*video: rasterized .* at \([0-9.]*\) s$/\1/p' "$log" | awk -v w="$warmup" '$1 >= w { n++ } END { print n + 0 }')"
    all="$(grep -c 'video: rasterized ' "$log" || true)"
    slow="$(sed -n 's/.*frames shown;.* over 20 ms: [0-9]* (\([0-9.]*\)%).*/\1/p' "$log" | tail -n 1)"
    pace="$(sed -n 's/.*frames shown; ms between frames: \(.*\)/\1/p' "$log" | tail -n 1)"
    echo "$late" >>"$work/late"
    echo "${slow:-100}" >>"$work/slow"
    ratio=$(awk -v g="$game_cpu" -v r="$reference_cpu" 'BEGIN { printf "%.2f", (r > 0 ? g / r : 0) }')
    echo "$ratio" >>"$work/ratios"
    printf 'world %d run %d: reference %5.2f%%, game %5.2f%% (renderer %s), ratio %s, peak %s MB, rasterized %s (%s after %d s)\n' \
      "$world" "$run" "$reference_cpu" "$game_cpu" "${used:-?}" "$ratio" "$peak_mb" "$all" "$late" "$warmup"
    printf '       game frame pace (ms between frames): %s; frames over 20 ms: game %s%%, reference %s%%\n' \
      "${pace:-not logged}" "${slow:-?}" "${reference_slow:-?}"
  done
  ratio=$(median <"$work/ratios")
  peak=$(sort -n "$work/peaks" | tail -n 1)
  late=$(sort -n "$work/late" | tail -n 1)
  slow=$(median <"$work/slow")
  refslow=$(median <"$work/refslow")
  awk -v world="$world" -v ratio="$ratio" -v goal="$kRatioGoal" -v peak="$peak" -v memGoal="$kMemoryGoalMb" \
      -v late="$late" -v warmup="$warmup" -v slow="$slow" -v refslow="$refslow" 'BEGIN {
    printf "world %d: CPU per second of play, game / reference: %5.2f median (goal: at most %.1f, %s)\n", world, ratio, goal,
           ratio <= goal ? "met" : "missed"
    printf "world %d: peak resident set of the game, with sound: %5.1f MB highest (goal: at most %d MB, %s)\n", world, peak, memGoal,
           peak <= memGoal ? "met" : "missed"
    printf "world %d: drawings rasterized after %d s:            %5d at most (goal: none, %s)\n", world, warmup, late,
           late == 0 ? "met" : "missed"
    printf "world %d: frames over 20 ms, game / reference:       %.2f%% / %.2f%% median (goal: no more than the reference, %s)\n",
           world, slow, refslow, slow <= refslow ? "met" : "missed" }' | tee -a "$work/summary"
done
echo "--- summary"
cat "$work/summary"
