# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): started with B25 in a terminal of 80 x 50 cells.
# The program runs in 80 x 25, and its windows are placed for those 25 rows:
# the route input window stands where a 25-row terminal puts it, with its
# sliders and buttons above the key-hint row. Then the same terminal height
# at 80 and at 100 columns: the window stands on the same rows.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

start_tall() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}" B25
  tm_new_session -d -x 80 -y 50 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_tall
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F9 Suche starten"
kw_wait_row_has 7 "Eingabe der Strecke"
kw_wait_row_has 9 "Startort:"
kw_wait_row_has 10 "Zielort:"
kw_wait_row_has 12 "Typ der Strecke:  Zeit:"
kw_wait_row_has 13 "Strecke:"
kw_wait_row_has 14 "Kosten:"
kw_wait_row_has 17 "Suche starten"
kw_wait_row_has 17 "Löschen"
kw_wait_row_has 19 "╚═══"
# Nothing of the program below its 25 rows.
[ -z "$(kw_screen | sed -n '26,50p' | tr -d ' ')" ] || fail "rows below the 25-row screen are used"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored

# The input window's title row in a terminal of the given size.
title_row_at() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  kw_resize "$1" "$2"
  tm respawn-pane -k "printf '\\033[H\\033[2J\\033[3J'; $cmd; echo EXIT=\$?; exec cat" || fail "the pane did not restart"
  kw_wait_gone "EXIT="
  kw_wait_for "Eingabe der Strecke"
  kw_wait_for "F1 Hilfe"
  kw_screen | grep -n "Eingabe der Strecke" | cut -d: -f1
  kw_send_bytes $'\ex'
  kw_wait_for "Programm beenden ?"
  kw_keys "j"
  kw_wait_for "EXIT=0"
}
narrow=$(title_row_at 80 28)
wide=$(title_row_at 100 28)
[ -n "$narrow" ] && [ "$narrow" = "$wide" ] || fail "title row $narrow at 80 columns, $wide at 100"
