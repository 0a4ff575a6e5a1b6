# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR); KW_KWROUTE names the batch router, whose itinerary
# the screen must show line by line.

# The map is copied into a directory of this run (an open map is locked
# against other writers, and tests run side by side); KWMAP leads both
# programs to it.
maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

# kwroute's entry lines as the screen shows them: a place line as it is, a
# pause or overnight line one column to the right (the screen keeps column 0
# for its scroll arrows and writes those lines from column 1).
expected_lines() {
  "$KW_KWROUTE" --utf8 "$@" | tail -n +5 |
    sed -e 's/ *$//' -e '/Pause --\|Übernachtung/s/^/ /'
}
first=$(expected_lines --weights=67,33,0 Hamburg Muenchen) || fail "kwroute failed"
continued=$(expected_lines --weights=67,33,0 Hamburg Muenchen +30 Salzburg) || fail "kwroute failed"
long=$(expected_lines --weights=67,33,0 "Bad Harzburg" Graz Basel) || fail "kwroute failed"
[ -n "$first" ] || fail "kwroute printed nothing"

# Lines FROM..TO (1-based) of a text.
lines_of() { printf '%s\n' "$1" | sed -n "$2,$3p"; }

# Rows 2.. of the pane, as many as the expected text has lines, without the
# scroll arrows in columns 0 and 79.
itinerary_is() {
  local n
  n=$(printf '%s\n' "$1" | wc -l)
  [ "$(kw_screen | sed -n "3,$((n + 2))p" | sed -e 's/^[↑↓]/ /' -e 's/[↑↓]$//' -e 's/ *$//')" = "$1" ]
}

# Terminal keys.
TAB=$'\t'
F9=$'\e[20~'
DOWN=$'\e[B'
HOME=$'\e[H'
RIGHT=$'\e[C'
DEL=$'\e[3~'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F9 Suche starten"

kw_keys "Hamburg"
kw_send_bytes "$TAB"
kw_keys "Muenchen"
kw_wait_row_has 11 "Zielort: Muenchen"

# The program runs in 80 x 28, and its windows are placed for those rows: the
# route input window's inner origin is (13, 9); the time slider's row 13.
# A click gives the sliders the focus, the next one puts the knob at 2.
kw_click 46 13
kw_click 46 13
kw_wait_row_has 13 "┌──■────────┐"
# The distance slider at 1 with the keys: 2/1/0 gives 67/33/0.
kw_send_bytes "$DOWN"
kw_send_bytes "$HOME"
kw_send_bytes "$RIGHT"
kw_wait_row_has 13 " 67 %"
kw_wait_row_has 14 " 33 %"

kw_send_bytes "$F9"
kw_wait_for "67% Zeit, 33% Strecke, 0% Kosten"
kw_until "itinerary_is \"\$first\""
kw_wait_for "F1 Hilfe  F4 Kosten  F5 Optionen  P Drucken  Ret Weiter  Esc Neueingabe"

# Continue to Salzburg with a pause of 30 minutes.
kw_send_bytes $'\r'
kw_wait_for "Strecke fortsetzen"
kw_keys "Salzburg"
kw_send_bytes "$TAB"
kw_keys "30"
kw_send_bytes "$F9"
kw_wait_for "-- 30 min Pause --"
kw_until "itinerary_is \"\$continued\""

# Del drops the continuation and offers the dialog again; Esc leaves it.
kw_send_bytes "$DEL"
kw_wait_for "Strecke fortsetzen"
kw_send_bytes "$ESC"
kw_wait_gone "Strecke fortsetzen"
kw_until "itinerary_is \"\$first\""
kw_wait_gone "Salzburg"

# Esc: a new route; the input screen shows the last search.
kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 10 "Startort: München"

# "Löschen" with the mouse, then an ambiguous start: the selection list.
kw_click 57 18
kw_until "! kw_row 10 | grep -q München"
kw_keys "Bad Harz"
kw_send_bytes "$TAB"
kw_keys "Graz"
kw_send_bytes "$F9"
kw_wait_for "Orte gefunden:"
kw_wait_for "Bad Harzburg"
kw_send_bytes $'\r'
kw_wait_for "F1 Hilfe  F4 Kosten  F5 Optionen  P Drucken  Ret Weiter  Esc Neueingabe"
kw_wait_for "Graz"

# On to Basel: more entries than the 25 rows of the 80 x 28 screen show.
n=$(printf '%s\n' "$long" | wc -l)
[ "$n" -gt 25 ] && [ "$n" -lt 49 ] || fail "the long route has $n entries, not one and a half pages"
# PgDn moves 24 entries, which runs past the end: the last page is shown,
# from 23 entries before the destination.
last=$((n - 23))
kw_send_bytes $'\r'
kw_wait_for "Strecke fortsetzen"
kw_keys "Basel"
kw_send_bytes "$F9"
kw_wait_for "mit Zwisc"
kw_until "itinerary_is \"\$(lines_of \"\$long\" 1 25)\""
kw_wait_row_has 26 "↓"
# PgDn: the last page; Home: the first again; a click on the arrow row: the
# last page; Alt+Up: ten entries back; Up: one more.
kw_send_bytes $'\e[6~'
kw_until "itinerary_is \"\$(lines_of \"\$long\" $last $n)\""
kw_wait_row_has 1 "↑"
kw_send_bytes "$HOME"
kw_until "itinerary_is \"\$(lines_of \"\$long\" 1 25)\""
kw_click 40 26
kw_until "itinerary_is \"\$(lines_of \"\$long\" $last $n)\""
kw_send_bytes $'\e[1;3A'
kw_until "itinerary_is \"\$(lines_of \"\$long\" $((last - 10)) $((last + 14)))\""
kw_send_bytes $'\e[A'
kw_until "itinerary_is \"\$(lines_of \"\$long\" $((last - 11)) $((last + 13)))\""

kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"

# Esc asks; a click on "Nein" keeps the program, Alt+X and a click on "Ja"
# end it.
kw_send_bytes "$ESC"
kw_wait_for "Programm beenden ?"
kw_click 43 21
kw_wait_gone "Programm beenden ?"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_click 29 21

code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
