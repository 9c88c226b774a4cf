#!/usr/bin/env bash
# The real program in its window on a virtual X display: window size and title, black text on
# white, the title screen's glyphs in their cells, typed keys reaching it, the plot, a clean end.
set -euo pipefail

bin="${MORVANE_BIN_DIR:-}/morvane"
if [ ! -x "$bin" ]; then
  echo "window_xvfb: skipped: $bin was not built (MORVANE_WINDOW=OFF)"
  exit 0
fi
for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "window_xvfb: $tool is missing (run scripts/setup)"; exit 1; }
done
unifont=/usr/share/unifont/unifont.hex

work=$(mktemp -d)
xvfb_pid="" program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "window_xvfb: FAIL: $*"; exit 1; }

# Every step waits for what it expects to see, never for a fixed time: on a machine busy with
# parallel builds and tests one look at the window can take seconds. Only a step that never
# comes true waits this long.
patience=120

# Waits (up to $patience seconds) for the command given to succeed.
wait_for() {
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.2
  done
}

# Without a display the program says so and fails.
if env -u DISPLAY "$bin" >"$work/nodisplay.out" 2>"$work/nodisplay.err"; then
  fail "started without a display"
fi
grep -qi "display" "$work/nodisplay.err" || fail "no plain message without a display: $(cat "$work/nodisplay.err")"

# A display of its own: Xvfb picks a free number and writes it to the descriptor given.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n1 "$work/display")"

(cd "$work" && exec "$bin" >"$work/program.out" 2>"$work/program.err") &
program_pid=$!
title="Vornek Electronics, Inc. -- Morvane Software"
find_window() { window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1) && [ -n "$window" ]; }
wait_for find_window || fail "no window titled '$title' ($(cat "$work/program.err"))"

geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
wait_for geometry_is 640x400 || fail "window is $(geometry), not 640x400"
# With no window manager the window may sit partly off the screen; a screenshot needs all of it.
xdotool windowmove "$window" 0 0

# The window as grey levels 0 to 255: shot.txt holds one line per pixel row, and shot_width
# and shot_height its size.
shoot() {
  local size
  xwd -silent -id "$window" >"$work/shot.xwd" &&
    size=$(convert "$work/shot.xwd" -colorspace gray -depth 8 -print '%w %h' "gray:$work/shot.gray") &&
    read -r shot_width shot_height <<<"$size" &&
    od -An -v -tu1 -w"$shot_width" "$work/shot.gray" >"$work/shot.txt"
}

# Checks the 8 x 16 cell at text row $1, column $2 against unifont's glyph of code point $3,
# raised by as many of two rows as are blank at its top (the PC rows of a letter): ink black,
# the rest white.
cell_shows() {
  local bits
  bits=$(grep -m1 "^$3:" "$unifont" | cut -d: -f2)
  for _ in 1 2; do [ "${bits:0:2}" = 00 ] && bits="${bits:2}00"; done
  awk -v bits="$bits" -v left=$((($2 - 1) * 8)) -v top=$((($1 - 1) * 16)) '
    NR <= top { next }
    NR > top + 16 { exit }
    {
      y = NR - top - 1
      row = index("0123456789ABCDEF", substr(bits, 2 * y + 1, 1)) - 1
      row = row * 16 + index("0123456789ABCDEF", substr(bits, 2 * y + 2, 1)) - 1
      for (x = 0; x < 8; x++) {
        ink = int(row / 2 ^ (7 - x)) % 2
        if ($(left + x + 1) != (ink ? 0 : 255)) wrong = 1
      }
      rows++
    }
    END { exit (wrong || rows < 16) }' "$work/shot.txt"
}

# The title screen: row 2 holds "MORVANE SOFTWARE" from column 30; column 29 is blank. The
# instrument prompt on row 10 (its "C" in column 10) comes last, so the screen is complete.
title_screen_shown() {
  shoot && cell_shows 2 30 004D && cell_shows 2 31 004F && cell_shows 2 29 0020 && cell_shows 10 10 0043
}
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

# The plot: the window takes the 640 x 480 graphics screen, white drawing on black, and goes
# back to 640 x 400 after a key.
printf 'Input,X,Y\r\n1,0,0\r\n2,10,100\r\n3,20,400\r\n4,30,900\r\n' >"$work/curve.dvd"
xdotool key --window "$window" Return p Return 2>/dev/null
xdotool type --window "$window" curve.dvd 2>/dev/null
xdotool key --window "$window" Return 2>/dev/null
grey_at() { awk -v x="$1" -v y="$2" 'NR == y + 1 { print $(x + 1); exit }' "$work/shot.txt"; }
plot_shown() {
  geometry_is 640x480 && shoot && [ "$shot_width x $shot_height" = "640 x 480" ] &&
    [ "$(grey_at 72 456)$(grey_at 330 456)$(grey_at 588 456)" = "255255255" ] &&  # bottom of the frame
    [ "$(grey_at 78 458)$(grey_at 80 458)" = "2550" ]                              # an X tick, then nothing
}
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
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for ended || fail "the program did not end after Q and a key"
status=0
wait "$program_pid" || status=$?
program_pid=""
[ "$status" -eq 0 ] || fail "exit code $status after Q ($(cat "$work/program.err"))"
echo "window_xvfb: ok"
