# Sourced by the whole-process benchmarks: starts a private Xvfb display.
#
#   start_xvfb NAME SCREEN   e.g. start_xvfb startup 1024x768x24
#
# Uses the caller's $work folder for the server's log and sets $xvfb_pid and $display. The first
# display number that no server holds is taken; if another server takes it between the check
# and the start, Xvfb exits and the next number is tried.
start_xvfb() {
  local name="$1" screen="$2" n
  for n in $(seq 90 189); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$screen" -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local waited=0
    while [ $waited -lt 100 ]; do
      if ! kill -0 "$xvfb_pid" 2>/dev/null; then
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
        break
      fi
      if [ -S "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        return 0
      fi
      sleep 0.05
      waited=$((waited + 1))
    done
    if [ -n "$xvfb_pid" ]; then
      kill "$xvfb_pid" 2>/dev/null || true
      wait "$xvfb_pid" 2>/dev/null || true
      xvfb_pid=""
    fi
  done
  echo "$name: could not start Xvfb on any display from :90 to :189" >&2
  cat "$work/xvfb.log" >&2 || true
  return 1
}
