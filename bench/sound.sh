#!/usr/bin/env bash
# What sounds cost the user, in one run and one table, with no sound output, on
# ALSA's plain null device and with a private PipeWire (scripts/sound-server):
# PlaySoundW of the click (the first call of a process and the calls after it)
# and of the chime;
# on the release program under a virtual display with openbox, a click on the
# calculator picture until the calculator window is mapped, and 10 digit keys
# typed at full speed then the window closed (Alt+F4, through openbox) until it
# is gone; the same click sent by XTest from a running process, without
# xdotool's start-up; the first open of a new process as a hand clicks, the
# button held 80 ms and the clock started at its release; and whether the
# audio library is mapped once the program has started. Medians of RUNS
# tries; the calculator window is watched by bench's window_wait, woken by the
# X server's events, not by polling. Closing rather than OK keeps the
# dialog's value 0, so every open plays the chime alone: after an OK with a new
# value, the next open also plays the entry's tone for the value it presets.
#   usage: bench/sound.sh   (after scripts/build; RUNS=9)
#   PROGRAM=path/to/tallystrip bench/sound.sh   times that build's windows
#   instead (another checkout's, to compare); its PlaySoundW rows are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/window_manager.sh
runs=${RUNS:-9}
bin=$PWD/build/bin
program=${PROGRAM:-$bin/tallystrip}

if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run --auto-servernum --server-args="-screen 0 1024x768x24" "$0" "$@"
fi

now_ns() { date +%s%N; }
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
# Runs the command after it until it succeeds, giving up after 10 s.
within_10s() {
  local end=$(($(now_ns) + 10000000000))
  until "$@" >/dev/null 2>&1; do
    [ "$(now_ns)" -lt "$end" ] || { echo "sound: gave up waiting for: $*" >&2; exit 1; }
  done
}
calculator_active() {
  [ "$(xdotool getactivewindow)" = "$(xdotool search --onlyvisible --name '^Calculator$' | head -n1)" ]
}

# Starts window_wait on the calculator window for $1 (shown or gone) and
# returns once it listens; the start of the timing is then taken. Its output is
# kept on a descriptor of our own: bash drops a coprocess's once it has ended.
start_wait() {
  coproc WAITER { timeout 10 "$bin/window_wait" "$1" Calculator; }
  waiter_pid=$WAITER_PID
  exec {waiter_out}<&"${WAITER[0]}"
  read -r _ <&"$waiter_out"
  start_us=${EPOCHREALTIME/./}
}
# Appends to the array named $1 the ms from the start to the moment
# window_wait saw the change.
record_wait() {
  local seen
  read -r seen <&"$waiter_out" || { echo "sound: the calculator window did not change" >&2; exit 1; }
  exec {waiter_out}<&-
  wait "$waiter_pid" 2>/dev/null || true
  local -n times=$1
  times+=($(((seen / 1000 - start_us) / 1000)))
}

# Real time in ms of one benchmark of play_sound_bench: median of its repetitions.
bench_ms() {
  "$bin/play_sound_bench" --benchmark_filter="^$1/" --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1/" 'index($1, name) == 1 && ($1 ~ /_median"$/ || $1 !~ /_(mean|median|stddev|cv)"$/) {
      v = $3 } END { printf "%.1f\n", v }'
}

# A counter of play_sound_bench's SoundLengths: the length of a sound in ms.
sound_ms() {
  "$bin/play_sound_bench" --benchmark_filter='^SoundLengths' --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="\"$1\"" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == name) column = i }
      NR == 2 { print $column }'
}

first_call_ms() {
  local times=()
  for ((run = 1; run <= runs; run++)); do times+=("$(bench_ms FirstCallOfProcess)"); done
  printf '%s\n' "${times[@]}" | median
}

# Device pixels: the calculator picture under the 26-pixel menu bar.
picture_x=25 picture_y=$((26 + 186 + 25))
window_name='Tallystrip 2.2' title='^Tallystrip 2\.2$'

# Prints "key value" lines: the window figures of one start of the program.
gui_figures() {
  local pid window opened=() typed=() maps
  # Each start keeps its own state: the receipt a killed start keeps would
  # come back as a notice over the next one's window.
  XDG_STATE_HOME=$(mktemp -d -p "$XDG_STATE_HOME") "$program" >/dev/null 2>&1 &
  pid=$!
  within_10s xdotool search --onlyvisible --name "$title"
  window=$(xdotool search --onlyvisible --name "$title" | head -n1)
  sleep 0.5
  maps=$(grep -c libasound "/proc/$pid/maps" || true)
  for ((run = 1; run <= runs; run++)); do
    # No --sync: xdotool waits out 15 s for a pointer that is already there,
    # and it ends only once the server has moved the pointer anyway.
    xdotool mousemove --window "$window" $picture_x $picture_y
    start_wait shown
    xdotool click 1
    record_wait opened
    within_10s calculator_active
    start_wait gone
    xdotool type --delay 0 1234567890
    xdotool key alt+F4
    record_wait typed
    sleep 0.2
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "mapped $([ "$maps" = 0 ] && echo no || echo yes)"
  echo "opened $(printf '%s\n' "${opened[@]}" | median)"
  echo "typed $(printf '%s\n' "${typed[@]}" | median)"
  echo "opened_all ${opened[*]}"
  echo "typed_all ${typed[*]}"
}

# The same click sent by XTest from bench's window_watch, which starts no
# process per click, to the calculator window mapped and drawn: median ms.
xtest_opened() {
  XDG_STATE_HOME=$(mktemp -d -p "$XDG_STATE_HOME") "$bin/window_watch" click --window "$window_name" \
    --device-width 238 --at $picture_x,$picture_y --opens Calculator --runs "$runs" -- "$program" |
    cut -d' ' -f2 | median
}

# The first open of a process as a hand clicks: the picture pressed, held
# 80 ms and let go, the clock started at the release; a new start for each try.
first_open_held() {
  local times=()
  for ((run = 1; run <= runs; run++)); do
    times+=("$(XDG_STATE_HOME=$(mktemp -d -p "$XDG_STATE_HOME") "$bin/window_watch" click \
      --window "$window_name" --device-width 238 --at $picture_x,$picture_y --opens Calculator \
      --runs 1 --hold 80 -- "$program" | cut -d' ' -f1)")
  done
  printf '%s\n' "${times[@]}" | median
}

# Prints "key value" lines for one sound setting: $1 is "gui" to time windows too.
measure() {
  if [ -z "${PROGRAM:-}" ]; then
    echo "first $(first_call_ms)"
    echo "click $(bench_ms PlayClick)"
    echo "chime_call $(bench_ms PlayChime)"
  fi
  if [ "${1:-}" = gui ]; then
    gui_figures
    echo "opened_xtest $(xtest_opened)"
    echo "first_opened_held $(first_open_held)"
  fi
  return 0
}

if [ "${1:-}" = measure ]; then
  shift
  measure "$@"
  exit
fi

# The program's state stays out of the user's: each start makes its own folder under this one.
export XDG_STATE_HOME
XDG_STATE_HOME=$(mktemp -d)
children=()
cleanup() {
  for pid in "${children[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$XDG_STATE_HOME"
}
trap cleanup EXIT
ensure_window_manager
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

# The noise of this machine now: the same sleep, timed again and again.
noise=$("$bin/play_sound_bench" --benchmark_filter='^ClickLengthSlept/' --benchmark_format=csv 2>/dev/null |
  awk -F, '$1 ~ /_stddev"$/ {printf "%.1f", $3}')
# Each timed step starts an xdotool, whose start-up counts in the figure.
xdotool_start=$(now_ns)
for _ in 1 2 3 4 5; do xdotool getmouselocation >/dev/null; done
xdotool_ms=$((($(now_ns) - xdotool_start) / 5000000))
click=$(sound_ms click) chime=$(sound_ms parolacorretta)

empty=$(mktemp -d) results=$(mktemp -d)
plain_alsa=$(mktemp)
echo 'pcm.!default { type null }' >"$plain_alsa"
XDG_RUNTIME_DIR=$empty "$0" measure gui >"$results/none"
ALSA_CONFIG_PATH=$plain_alsa "$0" measure >"$results/null"
scripts/sound-server run "$0" measure gui >"$results/pipewire"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The value of key $2 in setting $1, or "-" where that setting does not measure it.
value() { awk -v key="$2" '$1 == key { $1 = ""; sub(/^ /, ""); print; found = 1 } END { if (!found) print "-" }' "$results/$1"; }
row() {
  printf '| %-50s | %-22s | %9s | %9s | %9s |\n' "$1" "$2" "$(value none "$3")" "$(value null "$3")" \
    "$(value pipewire "$3")"
}

echo "program: $program"
echo "runs: $runs; noise (stddev of a ${click} ms sleep): ${noise} ms; one run of xdotool: ~${xdotool_ms} ms"
echo "load average before: $load_before; after: $load_after"
echo "sounds: click ${click} ms, chime ${chime} ms"
echo
printf '| %-50s | %-22s | %9s | %9s | %9s |\n' figure goal "no output" "ALSA null" PipeWire
echo "|$(printf -- '-%.0s' {1..52})|$(printf -- '-%.0s' {1..24})|-----------|-----------|-----------|"
row "PlaySoundW of the click, from call to return (ms)" "$(awk -v c="$click" 'BEGIN { printf "<= %.0f; none: < 5", c + 25 }')" click
row "PlaySoundW of the chime, from call to return (ms)" "$(awk -v c="$chime" 'BEGIN { printf "<= %.0f; none: < 5", c + 25 }')" chime_call
row "first PlaySoundW of a process (ms)" "<= 150; none: < 5" first
row "click on the picture -> calculator mapped (ms)" "$(awk -v c="$chime" 'BEGIN { printf "<= %.0f", c + 40 }')" opened
row "  the same by XTest, to mapped and drawn (ms)" "$(awk -v c="$chime" 'BEGIN { printf "<= %.0f", c + 40 }')" opened_xtest
row "first open: held 80 ms, release -> mapped (ms)" "$(awk -v c="$chime" 'BEGIN { printf "<= %.0f", c + 40 }')" first_opened_held
row "10 digit keys, then closed -> calculator gone (ms)" "$(awk -v c="$click" 'BEGIN { printf "<= %.0f", 10 * (c + 30) + 300 }')" typed
row "libasound mapped once started" "no" mapped
echo
echo "every try (ms):"
for setting in none pipewire; do
  echo "  $setting: picture -> mapped: $(value $setting opened_all); keys -> gone: $(value $setting typed_all)"
done
rm -rf "$empty" "$results" "$plain_alsa"
