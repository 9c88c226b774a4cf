#!/usr/bin/env bash
# The X display going away (its server ends, as at a logout or a shutdown, or a dropped ssh -X
# session) ends the program as closing its window does: exit code 0, no word on stderr, and at a
# simulation page the file being written is discarded with its temporary, the earlier .sim and
# .prm staying as they were.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

end_display() {
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
}

# Waiting for a key at the title screen.
start_display
start_program
wait_for title_screen_shown || fail "the title screen is not drawn"
end_display
wait_for_end "after its display went away"
[ "$status" -eq 0 ] || fail "exit code $status after the display went away ($(cat "$work/program.err"))"
[ ! -s "$work/program.err" ] || fail "messages on stderr: $(cat "$work/program.err")"

start_display
start_program
to_simulation_page
end_display
wait_for_end "after its display went away at a page"
[ "$status" -eq 0 ] || fail "exit code $status after the display went away at a page ($(cat "$work/program.err"))"
earlier_files_kept "after the display went away"
[ ! -s "$work/program.err" ] || fail "messages on stderr after the display went away at a page: $(cat "$work/program.err")"
echo "$test_name: ok"
