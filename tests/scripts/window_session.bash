# Sourced by the window_* test scripts: the program in its window on a virtual X display of its
# own, waits on conditions, screenshots as grey levels and checks of their glyphs and pixels.

test_name=$(basename "$0" .sh)
bin="${MORVANE_BIN_DIR:-}/morvane"
if [ ! -x "$bin" ]; then
  echo "$test_name: skipped: $bin was not built (MORVANE_WINDOW=OFF)"
  exit 0
fi
for tool in Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null || { echo "$test_name: $tool is missing (run scripts/setup)"; exit 1; }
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
fail() { echo "$test_name: FAIL: $*"; exit 1; }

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

# A display of its own: Xvfb picks a free number and writes it to the descriptor given.
start_display() {
  : >"$work/display"  # a restart must not read the number of the display it replaces
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
}

# Several virtual displays starting at once (tests run in parallel) can leave one that refuses
# connections; a new display is then started in its place.
restart_display() {
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  start_display
}

# Starts the program in $work and waits for its window ($window), 640 x 400 at the screen's
# top left corner. It takes Ctrl-C and the other closing signals as when started from a terminal
# (a background job of a script would ignore SIGINT, and nohup SIGHUP).
title="Vornek Electronics, Inc. -- Morvane Software"
find_window() { window=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n1) && [ -n "$window" ]; }
geometry() { xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p'; }
geometry_is() { [ "$(geometry)" = "$1" ]; }
window_or_end() { find_window || ended; }
start_program() {
  local attempt
  for attempt in 1 2 3; do
    (cd "$work" && exec env --default-signal=INT,TERM,HUP "$bin" >"$work/program.out" 2>"$work/program.err") &
    program_pid=$!
    wait_for window_or_end || fail "no window titled '$title' ($(cat "$work/program.err"))"
    find_window && break
    wait "$program_pid" || true
    program_pid=""
    grep -q "cannot open the window" "$work/program.err" || break
    restart_display
  done
  [ -n "$program_pid" ] || fail "no window titled '$title' ($(cat "$work/program.err"))"
  wait_for geometry_is 640x400 || fail "window is $(geometry), not 640x400"
  # With no window manager the window may sit partly off the screen; a screenshot needs all of it.
  xdotool windowmove "$window" 0 0
}

# Waits for the program to end and leaves its exit code in $status.
ended() { ! kill -0 "$program_pid" 2>/dev/null; }
wait_for_end() {
  wait_for ended || fail "the program did not end $1"
  status=0
  wait "$program_pid" || status=$?
  program_pid=""
}

# The window as grey levels 0 to 255: shot.txt holds one line per pixel row, and shot_width
# and shot_height its size.
shoot() {
  local size
  xwd -silent -id "$window" >"$work/shot.xwd" &&
    size=$(convert "$work/shot.xwd" -colorspace gray -depth 8 -print '%w %h' "gray:$work/shot.gray") &&
    read -r shot_width shot_height <<<"$size" &&
    od -An -v -tu1 -w"$shot_width" "$work/shot.gray" >"$work/shot.txt"
}

grey_at() { awk -v x="$1" -v y="$2" 'NR == y + 1 { print $(x + 1); exit }' "$work/shot.txt"; }

# The smallest box holding every pixel that is not black, as "left top right bottom".
lit_box() {
  awk '{ for (i = 1; i <= NF; i++) if ($i != 0) {
           if (!seen || i < l) l = i; if (!seen || i > r) r = i; if (!seen) t = NR; b = NR; seen = 1 } }
       END { print l - 1, t - 1, r - 1, b - 1 }' "$work/shot.txt"
}

# Checks the 8 x 16 cell at text row $1, column $2 against unifont's glyph of code point $3,
# raised by as many of two rows as are blank at its top (the PC rows of a letter): ink black,
# the rest white. The text screen's top left corner is at ($4, $5) in the window, or at (0, 0).
cell_shows() {
  local bits
  bits=$(grep -m1 "^$3:" "$unifont" | cut -d: -f2)
  for _ in 1 2; do [ "${bits:0:2}" = 00 ] && bits="${bits:2}00"; done
  awk -v bits="$bits" -v left=$((${4:-0} + ($2 - 1) * 8)) -v top=$((${5:-0} + ($1 - 1) * 16)) '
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

# The plot's frame and ticks, the plot's top left corner at ($1, $2) in the window: the bottom of
# the frame across, then an X tick and nothing beside it.
plot_frame_at() {
  local x=$1 y=$2
  [ "$(grey_at $((x + 72)) $((y + 456)))$(grey_at $((x + 330)) $((y + 456)))$(grey_at $((x + 588)) $((y + 456)))" = "255255255" ] &&
    [ "$(grey_at $((x + 78)) $((y + 458)))$(grey_at $((x + 80)) $((y + 458)))" = "2550" ]
}

# A four-point table to plot, and the keys that plot it from the main menu.
plot_a_table() {
  printf 'Input,X,Y\r\n1,0,0\r\n2,10,100\r\n3,20,400\r\n4,30,900\r\n' >"$work/curve.dvd"
  xdotool key --window "$window" p Return 2>/dev/null
  xdotool type --window "$window" curve.dvd 2>/dev/null
  xdotool key --window "$window" Return 2>/dev/null
}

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

# From the title screen to the first page of thermocouple_k's simulation, k.sim being written
# beside an earlier one, and k.prm's earlier text not yet replaced.
to_simulation_page() {
  cp "$MORVANE_SOURCE_DIR/examples/thermocouple_k.raw" "$work/k.raw"
  printf 'earlier simulation\r\n' >"$work/k.sim"
  printf 'earlier parameters\r\n' >"$work/k.prm"
  rm -f "$work/k.dvd"
  wait_for title_screen_shown || fail "the title screen is not drawn"
  # A few answers at a time: the key queue takes no more than 15 keys ahead of the program.
  answer d c k 2
  wait_for dvd_written || fail "k.dvd was not written"
  answer 0 0 50 10000
  wait_for page_shown || fail "the first simulation page is not shown"
  [ "$(temporaries)" -eq 1 ] || fail "the simulation file is not being written at the page"
}

# After a run ended at a simulation page: no temporary, the earlier k.sim and k.prm as they were.
earlier_files_kept() {
  [ "$(temporaries)" -eq 0 ] || fail "a temporary file was left $1: $(ls -A "$work")"
  [ "$(cat "$work/k.sim")" = $'earlier simulation\r' ] || fail "k.sim changed $1"
  [ "$(cat "$work/k.prm")" = $'earlier parameters\r' ] || fail "k.prm changed $1"
}
