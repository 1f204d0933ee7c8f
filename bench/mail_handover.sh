#!/usr/bin/env bash
# Whole-process hand-over of the receipt by e-mail: time from a click on the
# e-mail picture of the release program to the desktop's mail client being
# started (tallystrip, then tmail.exe, then xdg-email), median of RUNS clicks.
# The mail client is a shell script first on PATH that notes the time it
# starts; starting the shell and date costs a millisecond or two of the figure.
# Without DISPLAY it runs itself under a virtual X display with openbox.
#   usage: bench/mail_handover.sh [program]   (default build/bin/tallystrip; RUNS=9)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_manager.sh
program=$(realpath "${1:-build/bin/tallystrip}")
runs=${RUNS:-9}
title='^Tallystrip 2\.2$'

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" "$@"
fi

now_ns() { date +%s%N; }

work=$(mktemp -d)
# A receipt kept by a killed run must not come back as a notice in the next one.
export XDG_STATE_HOME=$work/state
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

ensure_window_manager
if xdotool search --name "$title" >/dev/null 2>&1; then
  echo "mail_handover: a window titled Tallystrip 2.2 is already open; close it first" >&2
  exit 1
fi

mkdir "$work/client" "$work/home"
cat >"$work/client/xdg-email" <<'CLIENT'
#!/bin/sh
date +%s%N >"$MAIL_STARTED"
CLIENT
chmod +x "$work/client/xdg-email"

HOME="$work/home" PATH="$work/client:$PATH" MAIL_STARTED="$work/started" "$program" \
  >/dev/null 2>&1 &
pid=$!
children+=("$pid")
until window=$(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
  kill -0 "$pid" 2>/dev/null || { echo "mail_handover: the program ended before its window showed" >&2; exit 1; }
  sleep 0.05
done
sleep 0.5

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# Device pixels: the e-mail picture in the button row under the 26-pixel menu bar.
times=()
for ((run = 1; run <= runs; run++)); do
  rm -f "$work/started"
  xdotool mousemove --sync --window "$window" 133 237
  start=$(now_ns)
  xdotool click 1
  until [ -s "$work/started" ]; do sleep 0.001; done
  times+=($(( ($(cat "$work/started") - start) / 1000000 )))
  sleep 0.2
done

echo "program:               $program"
echo "runs:                  $runs"
echo "click to client (ms):  median $(printf '%s\n' "${times[@]}" | median)  all: ${times[*]}"
