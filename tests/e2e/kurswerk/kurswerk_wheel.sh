# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): the mouse wheel in the location index and on the
# route display. Each notch moves as three presses of Down or Up would: in
# the index the cursor stays on the middle row and the names move up by
# three; on the route display the itinerary moves by three entries. The
# notches are sent as the terminal's report bytes (xterm SGR and the old
# X10 form), since tmux cannot inject a wheel event itself.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

F4=$'\eOS'
F9=$'\e[20~'
TAB=$'\t'
ESC=$'\e'

# The name in a row of the index (columns 2..41), without trailing blanks.
index_name() {
  local row
  row=$(kw_row "$1")
  row=${row:2:40}
  printf '%s' "${row%"${row##*[! ]}"}"
}
# A row of the route display without the scroll arrows in columns 0 and 79.
route_row() { kw_row "$1" | sed -e 's/^[↑↓]/ /' -e 's/[↑↓]$//' -e 's/ *$//'; }

start_25() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 80 -y 25 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_25
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F1 Hilfe  F4 Index"

# The index at München: the cursor on the middle row (screen row 12).
kw_send_bytes "$F4"
kw_wait_for "Ortsindex"
kw_keys "MÜNCHEN"
kw_wait_row_has 12 "München"
third=$(index_name 15)
[ -n "$third" ] || fail "no name three rows below München"
# A notch down (SGR): the name three rows below comes to the cursor row.
kw_wheel 20 8 down
kw_until "[ \"\$(index_name 12)\" = $(printf '%q' "$third") ]"
# A notch up in the old X10 form: back on München.
kw_wheel 20 8 up x10
kw_wait_row_has 12 "München"
kw_send_bytes "$ESC"
kw_wait_gone "Ortsindex"

# The route display: a notch down shows the entry of row 5 on row 2, a
# notch up the start again.
# Westerland - Klagenfurt is longer than the screen.
kw_keys "Westerland"
kw_send_bytes "$TAB"
kw_keys "Klagenfurt"
kw_send_bytes "$F9"
kw_wait_row_has 2 "Westerland"
fourth=$(route_row 5)
[ -n "$fourth" ] || fail "no fourth entry on the route display"
kw_wheel 40 10 down
kw_until "[ \"\$(route_row 2)\" = $(printf '%q' "$fourth") ]"
kw_wheel 40 10 up
kw_wait_row_has 2 "Westerland"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
