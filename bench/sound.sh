#!/usr/bin/env bash
# What sounds cost the user, in one run, with no sound output and then with a
# private PipeWire (scripts/sound-server): PlaySoundW of the click (first call
# of a process and the calls after it), and, on the release program under a
# virtual display with openbox, a click on the calculator picture until the
# calculator window is mapped, and 10 digit keys typed at full speed followed
# by Escape until the calculator window is gone. Medians of RUNS tries. Also
# PlaySoundW on ALSA's plain null device, and whether the audio library is
# mapped once the program has started.
#   usage: bench/sound.sh   (after scripts/build; RUNS=9)
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_manager.sh
runs=${RUNS:-9}
bin=$PWD/build/bin

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" "$@"
fi

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
ms_since() { echo $((($(now_ns) - $1) / 1000000)); }
# Runs the command after it until it succeeds, giving up after 10 s.
within_10s() {
  local end=$(($(now_ns) + 10000000000))
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ns)" -lt "$end" ] || { echo "sound: gave up waiting for: $*" >&2; exit 1; }
  done
}
calculator_shown() { xdotool search --onlyvisible --name "$calculator"; }
calculator_gone() { ! xdotool search --onlyvisible --name "$calculator"; }
calculator_active() { [ "$(xdotool getactivewindow)" = "$(xdotool search --onlyvisible --name "$calculator" | head -n1)" ]; }

# Real time in ms of one benchmark of play_sound_bench: median of its repetitions.
bench_ms() {
  "$bin/play_sound_bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1/" 'index($1, name) == 1 && ($1 ~ /_median"$/ || $1 !~ /_(mean|median|stddev|cv)"$/) {
      v = $3 } END { printf "%.1f\n", v }'
}

first_call_ms() {
  local times=()
  for ((run = 1; run <= runs; run++)); do times+=("$(bench_ms FirstCallOfProcess)"); done
  printf '%s\n' "${times[@]}" | median
}

# Device pixels: the calculator picture under the 26-pixel menu bar.
picture_x=25 picture_y=$((26 + 186 + 25))
title='^Tallystrip 2\.2$' calculator='^Calculator$'

gui_figures() {
  local program pid window opened=() typed=() start
  "$bin/tallystrip" >/dev/null 2>&1 &
  pid=$!
  within_10s xdotool search --onlyvisible --name "$title"
  window=$(xdotool search --onlyvisible --name "$title" | head -n1)
  sleep 0.5
  local maps
  maps=$(grep -c libasound "/proc/$pid/maps" || true)
  for ((run = 1; run <= runs; run++)); do
    xdotool mousemove --sync --window "$window" $picture_x $picture_y
    start=$(now_ns)
    xdotool click 1
    within_10s calculator_shown
    opened+=("$(ms_since "$start")")
    within_10s calculator_active
    start=$(now_ns)
    xdotool type --delay 0 1234567890
    xdotool key Escape
    within_10s calculator_gone
    typed+=("$(ms_since "$start")")
    sleep 0.2
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "  libasound mapped after start:      $([ "$maps" = 0 ] && echo no || echo yes)"
  echo "  picture click to calculator (ms):  median $(printf '%s\n' "${opened[@]}" | median)  all: ${opened[*]}"
  echo "  10 keys + Escape to closed (ms):   median $(printf '%s\n' "${typed[@]}" | median)  all: ${typed[*]}"
}

measure() {
  echo "$1"
  echo "  PlaySoundW click, first call (ms): median $(first_call_ms)"
  echo "  PlaySoundW click (ms):             median $(bench_ms PlayClick)  (the click's length: $(bench_ms ClickLengthSlept))"
  [ "${2:-}" = gui ] && gui_figures
  return 0
}

if [ "${1:-}" = measure ]; then
  shift
  measure "$@"
  exit
fi

children=()
cleanup() { for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT
ensure_window_manager

# The noise of this machine now: the same sleep, timed again and again.
noise=$("$bin/play_sound_bench" --benchmark_filter='^ClickLengthSlept/' --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_stddev"$/ {printf "%.1f", $3}')
echo "runs: $runs; noise (stddev of the click-length sleep): ${noise} ms; load: $(cut -d' ' -f1-3 /proc/loadavg)"

empty=$(mktemp -d)
plain_alsa=$(mktemp)
echo 'pcm.!default { type null }' >"$plain_alsa"
XDG_RUNTIME_DIR=$empty "$0" measure "No sound output (no server to connect to)" gui
ALSA_CONFIG_PATH=$plain_alsa "$0" measure "Plain ALSA, its null device"
scripts/sound-server run "$0" measure "PipeWire (dummy driver), through ALSA's default" gui
rm -rf "$empty" "$plain_alsa"
