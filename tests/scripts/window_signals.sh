#!/usr/bin/env bash
# Ctrl-C (SIGINT), a shutdown (SIGTERM) or a closed terminal (SIGHUP) at a simulation page ends
# the program as closing its window does: exit code 0, the simulation file being written is
# discarded with its hidden temporary, and the earlier .sim and .prm stay as they were.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

start_display

for signal in INT TERM HUP; do
  start_program
  to_simulation_page

  kill -s "$signal" "$program_pid"
  wait_for_end "after SIG$signal at a page"
  [ "$status" -eq 0 ] || fail "exit code $status after SIG$signal at a page ($(cat "$work/program.err"))"
  earlier_files_kept "after SIG$signal"
  [ ! -s "$work/program.err" ] || fail "messages on stderr after SIG$signal: $(cat "$work/program.err")"
done
echo "$test_name: ok"
