#!/usr/bin/env bash
# Whole-process start-up of the release program: time from start to its window
# being mapped, and its resident memory at that moment, median of RUNS starts.
# Without DISPLAY it runs itself under a virtual X display; when no window
# manager runs there, it starts openbox for the measurement.
#   usage: bench/startup.sh [program]   (default build/bin/tallystrip; RUNS=9)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_manager.sh
program=${1:-build/bin/tallystrip}
runs=${RUNS:-9}
title='^Tallystrip 2\.2$'

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" "$@"
fi

now_ns() { date +%s%N; }

children=()
cleanup() { for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

ensure_window_manager
if xdotool search --name "$title" >/dev/null 2>&1; then
  echo "startup: a window titled Tallystrip 2.2 is already open; close it first" >&2
  exit 1
fi

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# The cost of one poll, so the figures can be read against it.
poll_start=$(now_ns)
for _ in 1 2 3 4 5; do xdotool search --onlyvisible --name "$title" >/dev/null 2>&1 || true; done
poll_ms=$(( ($(now_ns) - poll_start) / 5000000 ))

times=() rss=() hwm=()
for ((run = 1; run <= runs; run++)); do
  start=$(now_ns)
  "$program" >/dev/null 2>&1 &
  pid=$!
  children+=("$pid")
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "startup: the program ended before its window showed" >&2; exit 1; }
  done
  shown=$(now_ns)
  times+=($(( (shown - start) / 1000000 )))
  rss+=($(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status"))
  hwm+=($(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  # The next start must not find this copy's window.
  while xdotool search --name "$title" >/dev/null 2>&1; do sleep 0.02; done
done

echo "program:             $program"
echo "runs:                $runs (one poll of the window list: ~${poll_ms} ms)"
echo "start to shown (ms): median $(printf '%s\n' "${times[@]}" | median)  all: ${times[*]}"
echo "VmRSS when shown:    median $(printf '%s\n' "${rss[@]}" | median) kB"
echo "VmHWM when shown:    median $(printf '%s\n' "${hwm[@]}" | median) kB"
