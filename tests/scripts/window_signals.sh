#!/usr/bin/env bash
# Ctrl-C (SIGINT), a shutdown (SIGTERM) or a closed terminal (SIGHUP) at a simulation page ends
# the program as closing its window does: exit code 0, the simulation file being written is
# discarded with its hidden temporary, and the earlier .sim and .prm stay as they were.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

start_display

# Types each answer and Enter.
answer() {
  local text
  for text in "$@"; do
    xdotool type --window "$window" "$text" 2>/dev/null
    xdotool key --window "$window" Return 2>/dev/null
  done
}

# The first of the simulation's pages: "--- More ---" on row 23 (its M in column 39) and
# "Hit any key to continue" on row 24.
page_shown() { shoot && cell_shows 23 39 004D && cell_shows 24 4 0048; }
temporaries() { find "$work" -maxdepth 1 -name '.morvane-*.tmp' | wc -l; }
dvd_written() { [ -s "$work/k.dvd" ]; }

cp "$MORVANE_SOURCE_DIR/examples/thermocouple_k.raw" "$work/k.raw"
for signal in INT TERM HUP; do
  printf 'earlier simulation\r\n' >"$work/k.sim"
  printf 'earlier parameters\r\n' >"$work/k.prm"
  rm -f "$work/k.dvd"
  start_program
  wait_for title_screen_shown || fail "the title screen is not drawn"
  # A few answers at a time: the key queue takes no more than 15 keys ahead of the program.
  answer d c k 2
  wait_for dvd_written || fail "k.dvd was not written"
  answer 0 0 50 10000
  wait_for page_shown || fail "the first simulation page is not shown"
  [ "$(temporaries)" -eq 1 ] || fail "the simulation file is not being written at the page"

  kill -s "$signal" "$program_pid"
  wait_for_end "after SIG$signal at a page"
  [ "$status" -eq 0 ] || fail "exit code $status after SIG$signal at a page ($(cat "$work/program.err"))"
  [ "$(temporaries)" -eq 0 ] || fail "a temporary file was left after SIG$signal: $(ls -A "$work")"
  [ "$(cat "$work/k.sim")" = $'earlier simulation\r' ] || fail "k.sim changed after SIG$signal"
  [ "$(cat "$work/k.prm")" = $'earlier parameters\r' ] || fail "k.prm changed after SIG$signal"
  [ ! -s "$work/program.err" ] || fail "messages on stderr after SIG$signal: $(cat "$work/program.err")"
done
echo "$test_name: ok"
