# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): the location index from the route input screen.
# F4 opens it, typed letters find the place, the "Zielort " button fills the
# destination line; Ctrl+F4 on a start line with a road number opens it at
# the place after the junction prefix, and Return takes it as the start.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

F4=$'\eOS'
CTRL_F4=$'\e[1;5S'
ESC=$'\e'

# A terminal of 80 x 25 cells: the program's screen fills it exactly.
start_25() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 80 -y 25 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_25
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"

# F4: the index over the whole screen height, its buttons at column 46.
kw_send_bytes "$F4"
kw_wait_for "Ortsindex"
kw_wait_row_has 24 "F1 Hilfe  F4 Suchen"
kw_wait_row_has 2 "ABCDEFGHIJKLM"
kw_keys "MÜNCHEN"
# The cursor row (the middle row 10 of the list, screen row 12) on München.
kw_wait_row_has 12 "München"
# The "Zielort " button on window row 13 (screen row 15).
kw_click 48 15
kw_wait_gone "Ortsindex"
kw_wait_row_has 10 "Zielort: München"

# Ctrl+F4 on the start line with "A9 Nürnberg": the index opens at Nürnberg.
kw_keys "A9 Nürnberg"
kw_wait_row_has 9 "Startort: A9 Nürnberg"
kw_send_bytes "$CTRL_F4"
kw_wait_for "Ortsindex"
kw_wait_row_has 12 "Nürnberg"
# The focus is on "Startort": Return takes the place as the start.
kw_send_bytes $'\r'
kw_wait_gone "Ortsindex"
kw_wait_row_has 9 "Startort: Nürnberg "
kw_wait_row_has 10 "Zielort: München"

# Esc in the index leaves both lines as they are.
kw_send_bytes "$F4"
kw_wait_for "Ortsindex"
kw_send_bytes "$ESC"
kw_wait_gone "Ortsindex"
kw_wait_row_has 9 "Startort: Nürnberg "

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
