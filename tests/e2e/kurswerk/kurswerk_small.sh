# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): a terminal of 80 x 24 cells, one row short of the
# smallest text mode. The program runs in 80 x 25 and draws what fits, which
# is everything but the key-hint row; that row shows as soon as the terminal
# has it. Menu items of windows the program does not have are dark grey.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

start_small() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 80 -y 24 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_small
kw_wait_for "Eingabe der Strecke"
# The window stands where a 25-row screen puts it; the pane's last row is
# the grey row above the key hints.
kw_wait_row_has 7 "Eingabe der Strecke"
kw_wait_row_has 12 "Typ der Strecke:"
kw_screen | grep -qF "F1 Hilfe" && fail "a key-hint row on a 24-row terminal"

# "Karte": the road connections, the information and the search in yellow
# with their light green letters.
kw_send_bytes $'\ek'
kw_wait_for "Neue Karte laden"
kw_until "kw_screen_escapes | grep -qF -- $(printf '%q' $'S\e[92mt\e[93mraßenverbindungen')"
kw_until "kw_screen_escapes | grep -qF -- $(printf '%q' $'\e[92mI\e[93mnformationen')"
kw_until "kw_screen_escapes | grep -qF -- $(printf '%q' $'\e[92mS\e[93muche starten')"
# Its letter chooses "Neue Karte laden": the file selection dialog, which Esc
# leaves with the map as it was; typing goes on in the start line.
kw_keys "l"
kw_wait_for "neue Karte laden"
kw_send_bytes $'\e'
kw_wait_gone "neue Karte laden"
kw_keys "Hamburg"
kw_wait_row_has 9 "Startort: Hamburg"

kw_send_bytes $'\t'
kw_keys "Muenchen"
kw_send_bytes $'\e[20~'
kw_wait_for "100% Zeit, 0% Strecke, 0% Kosten"
kw_wait_row_has 2 "Hamburg"

# One row more: the key hints of the route display appear; one row less
# again: the program goes on.
kw_resize 80 25
kw_wait_row_has 24 "F1 Hilfe  F4 Kosten  F5 Optionen  P Drucken  Ret Weiter  Esc Neueingabe"
kw_resize 80 24
kw_until "! kw_screen | grep -qF 'Ret Weiter'"
kw_send_bytes $'\e'
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 10 "Zielort: München"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
