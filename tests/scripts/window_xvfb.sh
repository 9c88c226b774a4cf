#!/usr/bin/env bash
# The real program in its window on a virtual X display: window size and title, black text on
# white, the title screen's glyphs in their cells, typed keys reaching it, the plot, a clean end.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

# Without a display the program says so and fails.
if env -u DISPLAY "$bin" >"$work/nodisplay.out" 2>"$work/nodisplay.err"; then
  fail "started without a display"
fi
grep -qi "display" "$work/nodisplay.err" || fail "no plain message without a display: $(cat "$work/nodisplay.err")"

start_display
start_program
wait_for title_screen_shown || fail "the title screen's M O at row 2, columns 30-31, or its prompt, are not drawn"

# Black text on white, and the picture fills the window exactly.
read -r black white < <(awk '{ for (i = 1; i <= NF; i++) n[$i]++ } END { print n[0] + 0, n[255] + 0 }' "$work/shot.txt")
[ "$shot_width x $shot_height" = "640 x 400" ] || fail "screenshot is ${shot_width}x${shot_height}"
[ "$((black + white))" -eq $((640 * 400)) ] || fail "pixels other than black and white on the text screen"
[ "$white" -gt "$((black * 5))" ] && [ "$black" -gt 1000 ] || fail "not black text on white ($black black, $white white)"

# Typed keys reach the program: a wrong answer beeps (silently here: no sound device) and the
# prompt comes again on row 11, where the line editor echoes the next key.
prompt="         Choose (D) DPM, (W) Weight Meter, or (C) Counter > "
xdotool key --window "$window" x Return 2>/dev/null
prompt_again() { shoot && cell_shows 10 $((${#prompt} + 1)) 0078 && cell_shows 11 10 0043; }
wait_for prompt_again || fail "x and Enter did not bring the prompt back on row 11"
xdotool key --window "$window" d 2>/dev/null
echo_shown() { shoot && cell_shows 11 $((${#prompt} + 1)) 0064; }
wait_for echo_shown || fail "the typed d is not echoed at row 11, column $((${#prompt} + 1))"

# The plot: the window, still at the size the program gave it, takes the 640 x 480 graphics
# screen, white drawing on black, and goes back to 640 x 400 after a key.
xdotool key --window "$window" Return 2>/dev/null
plot_a_table
plot_shown() { geometry_is 640x480 && shoot && [ "$shot_width x $shot_height" = "640 x 480" ] && plot_frame_at 0 0; }
wait_for plot_shown || fail "the plot's frame and ticks are not drawn in a 640x480 window"
xdotool key --window "$window" space 2>/dev/null
wait_for geometry_is 640x400 || fail "the window did not go back to 640x400 after the plot"

# Typed ahead: Q at the main menu. The program end shows "Press any key to
# continue" from column 1 of the bottom row; then one key ends the program with 0.
xdotool key --window "$window" q Return 2>/dev/null
end_prompt_shown() { shoot && cell_shows 25 1 0050 && cell_shows 25 2 0072; }
wait_for end_prompt_shown || fail "no \"Press any key to continue\" on the bottom row after Q"
# The key's press ends the program, whose window can be gone before xdotool sends the key's
# release; xdotool then fails, and only the program's end below tells whether the key came.
xdotool key --window "$window" space 2>/dev/null || true
wait_for_end "after Q and a key"
[ "$status" -eq 0 ] || fail "exit code $status after Q ($(cat "$work/program.err"))"
echo "window_xvfb: ok"
