# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR); KW_KWROUTE names the batch router. The motorway
# speed is lowered in the speed window and saved to a file; the same route
# then takes longer, and kwroute with the saved file as its KW.SPD prints
# the itinerary the screen shows.

# The program and kwroute each get a copy of the map (the program holds its
# map locked while it runs) and a settings directory of their own.
maps=$(mktemp -d)
maps2=$(mktemp -d)
conf=$(mktemp -d)
conf2=$(mktemp -d)
trap 'cleanup; rm -rf "$maps" "$maps2" "$conf" "$conf2"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps2/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps
export KWCONFIG=$conf

# kwroute's entry lines as the screen shows them (see kurswerk_route.sh),
# with the settings of $conf2.
expected_lines() {
  KWMAP=$maps2 KWCONFIG=$conf2 "$KW_KWROUTE" --utf8 "$@" | tail -n +5 |
    sed -e 's/ *$//' -e '/Pause --\|Übernachtung/s/^/ /'
}
# The first page of entries (25 rows on the 80 x 28 screen) as the pane shows
# them, without the scroll arrows.
first_page() {
  kw_screen | sed -n "3,27p" | sed -e 's/^[↑↓]/ /' -e 's/[↑↓]$//' -e 's/ *$//' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
page_is() { [ "$(first_page)" = "$(printf '%s\n' "$1" | head -n 25)" ]; }
# Driving time of an itinerary line in minutes ("  5:52 ..." gives 352).
minutes_of() { printf '%s\n' "$1" | awk '{ split($1, t, ":"); print t[1] * 60 + t[2] }'; }

before=$(expected_lines Hamburg Muenchen) || fail "kwroute failed"
[ -n "$before" ] || fail "kwroute printed nothing"

F2=$'\eOQ'
F8=$'\e[19~'
F9=$'\e[20~'
TAB=$'\t'
ESC=$'\e'
CTRL_Y=$'\x19'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_keys "Hamburg"
kw_send_bytes "$TAB"
kw_keys "Muenchen"
kw_wait_row_has 11 "Zielort: Muenchen"
kw_send_bytes "$F9"
kw_wait_for "Ret Weiter  Esc Neueingabe"
kw_until "page_is \"\$before\""

# Back to the input screen; F8 opens the speed window with the fast motorway
# field focused: 80 instead of 130, saved as LANGSAM, then Return.
kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes "$F8"
kw_wait_for "Geschwindigkeiten in km/h"
kw_wait_for "F2 Speichern  F3 Laden  Return Benutzen"
kw_wait_row_has 5 "Autobahn       130     110"
kw_send_bytes "$CTRL_Y"
kw_keys "80"
kw_wait_row_has 5 "Autobahn       80      110"
kw_send_bytes "$F2"
kw_wait_for "Geschwindigkeiten speichern"
kw_keys "langsam"
kw_send_bytes $'\r'
kw_wait_gone "Geschwindigkeiten speichern"
kw_until "[ -f \"\$conf/LANGSAM.SPD\" ]"
kw_send_bytes $'\r'
kw_wait_gone "Geschwindigkeiten in km/h"
kw_wait_row_has 11 "Zielort: München"

# The same route again, with the saved speeds as kwroute's KW.SPD.
cp "$conf/LANGSAM.SPD" "$conf2/KW.SPD"
after=$(expected_lines Hamburg Muenchen) || fail "kwroute failed"
[ "$after" != "$before" ] || fail "the slower motorway changed nothing in kwroute"
kw_send_bytes "$F9"
kw_wait_for "Ret Weiter  Esc Neueingabe"
kw_until "page_is \"\$after\""

# The last line, the arrival, shows a longer time.
last_before=$(printf '%s\n' "$before" | tail -n 1)
last_after=$(printf '%s\n' "$after" | tail -n 1)
[ "$(minutes_of "$last_after")" -gt "$(minutes_of "$last_before")" ] ||
  fail "arrival $last_after is not later than $last_before"
kw_send_bytes $'\e[F'
kw_wait_for "$last_after"

kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
