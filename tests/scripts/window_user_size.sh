#!/usr/bin/env bash
# The window keeps the size the user gave it when the program changes between the text screen
# and the plot's graphics screen; each picture is drawn whole, centred, inside it, shrunk if need be.
set -euo pipefail

source "$(dirname "$0")/window_session.bash"

start_display
start_program
wait_for title_screen_shown || fail "the title screen is not drawn"
xdotool key --window "$window" d Return 2>/dev/null

# The user makes the window larger: the 640 x 400 text screen sits in its middle, with black
# all around it.
xdotool windowsize "$window" 1000 700
wait_for geometry_is 1000x700 || fail "the window is $(geometry) after the user made it 1000x700"
text_centred() { shoot && [ "$(lit_box)" = "180 150 819 549" ]; }
wait_for text_centred || fail "the text screen is not centred in the 1000x700 window (lit: $(lit_box))"

# The plot keeps the window's size and draws the 640 x 480 screen in its middle.
plot_a_table
plot_centred() { shoot && [ "$shot_width x $shot_height" = "1000 x 700" ] && plot_frame_at 180 110; }
wait_for plot_centred || fail "the plot's frame is not drawn centred in the 1000x700 window ($(geometry))"
plot_inside() { read -r left top right bottom < <(lit_box) && [ "$left" -ge 180 ] && [ "$top" -ge 110 ] &&
                [ "$right" -le 819 ] && [ "$bottom" -le 589 ]; }
plot_inside || fail "the plot reaches outside its 640x480 picture (lit: $(lit_box))"
geometry_is 1000x700 || fail "the plot changed the window to $(geometry)"

# Back on the text screen after a key: the window is still the user's.
xdotool key --window "$window" space 2>/dev/null
wait_for text_centred || fail "back from the plot, the text screen is not centred in the window (lit: $(lit_box))"
geometry_is 1000x700 || fail "the return to the text screen changed the window to $(geometry)"

# A window smaller than the plot shows all of it, shrunk: 640 x 300 holds it at 400 x 300, from
# x = 120, with the frame's bottom line (516 pixels wide at full size) near the window's bottom.
xdotool windowsize "$window" 640 300
wait_for geometry_is 640x300 || fail "the window is $(geometry) after the user made it 640x300"
frame_bottom_shown() {
  awk 'NR > 270 { lit = 0; for (i = 1; i <= NF; i++) if ($i != 0) lit++; if (lit >= 250) found = 1 }
       END { exit !found }' "$work/shot.txt"
}
plot_shrunk() {
  shoot && read -r left top right bottom < <(lit_box) && [ "$left" -ge 120 ] && [ "$right" -le 519 ] &&
    frame_bottom_shown
}
plot_a_table
wait_for plot_shrunk || fail "the plot is not shown whole in the 640x300 window (lit: $(lit_box))"
geometry_is 640x300 || fail "the plot changed the window to $(geometry)"
xdotool key --window "$window" space 2>/dev/null
xdotool windowsize "$window" 1000 700
wait_for text_centred || fail "the text screen is not centred in the window made 1000x700 again (lit: $(lit_box))"

xdotool key --window "$window" q Return 2>/dev/null
end_prompt_shown() { shoot && cell_shows 25 1 0050 180 150 && cell_shows 25 2 0072 180 150; }
wait_for end_prompt_shown || fail "no \"Press any key to continue\" on the bottom row after Q"
xdotool key --window "$window" space 2>/dev/null || true
wait_for_end "after Q and a key"
[ "$status" -eq 0 ] || fail "exit code $status after Q ($(cat "$work/program.err"))"
echo "$test_name: ok"
