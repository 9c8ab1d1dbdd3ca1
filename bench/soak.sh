#!/usr/bin/env bash
# The soak: the game plays by itself, headless, attempt after attempt (worlds 1 to 8, then the
# endless world again and again), while its resident memory is sampled once a second.
#   bench/soak.sh [ATTEMPTS] [BINARY]     (default 3000 attempts, build/ci's binary)
# Writes build/soak/rss.csv (seconds, attempts ended, resident KiB) and prints the first, lowest,
# highest and last samples and the growth between the first and the last quarter of the run.
# Not part of CI's run: it takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
attempts=${1:-3000}
binary=${2:-build/ci/src/app/bananorbit}
out=build/soak
rm -rf "$out"
mkdir -p "$out/data"
log="$out/data/bananorbit.log"

"$binary" --headless --autoplay --world 1 --seed 11 --seconds 1000000000 --data-dir "$out/data" \
  >/dev/null 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT

ended() {
  # Every end of an attempt writes one "Kraj Igre" line; the log may have been rotated once.
  cat "$log" "$log.1" 2>/dev/null | grep -c 'Kraj Igre' || true
}

echo "seconds,attempts,rss_kib" >"$out/rss.csv"
start=$(date +%s)
while kill -0 $pid 2>/dev/null; do
  sleep 1
  rss=$(awk '/^VmRSS:/ {print $2}' /proc/$pid/status 2>/dev/null || echo "")
  [ -n "$rss" ] || break
  n=$(ended)
  echo "$(( $(date +%s) - start )),$n,$rss" >>"$out/rss.csv"
  [ "$n" -ge "$attempts" ] && break
done
kill $pid 2>/dev/null || true
wait $pid 2>/dev/null || true
trap - EXIT

awk -F, 'NR > 1 { t[NR] = $1; a[NR] = $2; r[NR] = $3; n = NR }
  END {
    if (n < 5) { print "soak: too few samples"; exit 1 }
    lo = r[2]; hi = r[2]
    for (i = 2; i <= n; i++) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    q = int((n - 1) / 4); s1 = 0; s4 = 0
    for (i = 2; i < 2 + q; i++) s1 += r[i]
    for (i = n - q + 1; i <= n; i++) s4 += r[i]
    printf "soak: %d attempts in %d s, %d samples; resident KiB first %d, lowest %d, highest %d, last %d\n", a[n], t[n], n - 1, r[2], lo, hi, r[n]
    printf "soak: mean of the first quarter %.0f KiB, of the last quarter %.0f KiB (%+.0f KiB)\n", s1 / q, s4 / q, s4 / q - s1 / q
  }' "$out/rss.csv"
