# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): a terminal smaller than the text mode. Started in
# 80 x 24 cells, one row short of the smallest text mode, the program shows
# only that the terminal is too small, and takes no keys; as soon as the
# terminal has 80 x 25 cells it shows its screen. Shrunk while running (fewer
# rows or fewer columns) it shows the message again, and grown back exactly
# what was there. Menu items of windows the program does not have are dark
# grey.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps
message="Das Terminal ist zu klein: mindestens 80 x 25 Zeichen"

start_small() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 80 -y 24 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_small
kw_wait_row 11 "             $message"
kw_screen | grep -qF "Eingabe der Strecke" && fail "the input window on a 24-row terminal"
kw_screen_escapes | sed -n 12p | grep -qF $'\e[97m\e[41m '"$message" || fail "the message is not white on red"
# What is typed meanwhile does nothing.
kw_keys "Hamburg"
kw_send_bytes $'\ex'
kw_resize 80 25
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F1 Hilfe"
kw_wait_row_has 9 "Startort:"
kw_row 9 | grep -qF "Hamburg" && fail "keys typed while the terminal was too small were taken"
kw_screen | grep -qF "Programm beenden ?" && fail "Alt+X typed while the terminal was too small was taken"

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
kw_wait_row_has 24 "F1 Hilfe  F4 Kosten  F5 Optionen  P Drucken  Ret Weiter  Esc Neueingabe"
before=$(kw_screen_escapes)

# Fewer rows, then fewer columns: the message; grown back, the route display
# exactly as it was.
kw_resize 80 20
kw_wait_row 9 "             $message"
kw_screen | grep -qF "Ret Weiter" && fail "the route display on a 20-row terminal"
kw_resize 80 25
kw_until "[ \"\$(kw_screen_escapes)\" = \"\$before\" ]" || fail "the route display differs after the resize"
kw_resize 60 30
kw_wait_row 14 "   $message"
kw_resize 80 25
kw_until "[ \"\$(kw_screen_escapes)\" = \"\$before\" ]" || fail "the route display differs after the resize"

kw_send_bytes $'\e'
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 10 "Zielort: München"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
