#!/usr/bin/env bash
# A window destroyed from outside, with no close request first (as `xdotool windowclose` does),
# ends the program as closing it does: exit code 0, no error on stderr.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

start_display
start_program
wait_for title_screen_shown || fail "the title screen is not drawn"

# Waiting for a key at the main menu, the program draws nothing: only the window's end can
# wake it.
xdotool key --window "$window" d Return 2>/dev/null
xdotool windowclose "$window"
wait_for_end "after its window was destroyed"
[ "$status" -eq 0 ] || fail "exit code $status after the window was destroyed ($(cat "$work/program.err"))"
[ ! -s "$work/program.err" ] || fail "messages on stderr: $(cat "$work/program.err")"

# While the program draws: destroyed in the middle of the instrument prompt's echo.
start_program
xdotool type --window "$window" xxxxxxxxxxxxxxxxxxxx 2>/dev/null
xdotool windowclose "$window"
wait_for_end "after its window was destroyed while it was drawing"
[ "$status" -eq 0 ] || fail "exit code $status after the window was destroyed while drawing ($(cat "$work/program.err"))"
[ ! -s "$work/program.err" ] || fail "messages on stderr after the window was destroyed while drawing: $(cat "$work/program.err")"
echo "$test_name: ok"
