# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): K on the route display shows the route on a map on
# a page of its own with the names of the start, the destination and larger
# towns and a scale bar; + zooms in, the arrow keys move the view with the
# route still drawn, any other key returns to the itinerary; a map without
# its coordinates file says so on that page.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$KW_MAP_DIR/kwdata.GEO" "$maps/" ||
  fail "no bundled map with coordinates in $KW_MAP_DIR"
export KWMAP=$maps

F9=$'\e[20~'
TAB=$'\t'
ESC=$'\e'
RIGHT=$'\e[C'

route_to() {
  kw_wait_for "Eingabe der Strecke"
  kw_keys "$1"
  kw_send_bytes "$TAB"
  kw_keys "$2"
  kw_send_bytes "$F9"
  kw_wait_for "Ret Weiter  Esc Neueingabe"
}

kw_start
route_to Hamburg Muenchen
kw_wait_row_has 2 "Hamburg"

kw_keys "K"
kw_wait_row_has 0 "Karte der Strecke Hamburg - München"
kw_wait_for "█ Start  █ Ziel  █ Orte der Liste  █ Strecke  █ Straßen"
# The drawing is made of half and full blocks; the route in yellow, the start
# in light green, the destination in light red (bright foreground colours).
kw_until "kw_screen | sed -n '2,29p' | grep -q '[▀▄█]'"
kw_until "kw_screen_escapes | grep -q $'\e\\[93m'"
kw_until "kw_screen_escapes | grep -q $'\e\\[92m'"
kw_until "kw_screen_escapes | grep -q $'\e\\[91m'"
kw_wait_gone "Esc Neueingabe"
# The names of both ends on the drawing, the scale bar on the legend row.
kw_until "kw_screen | sed -n '2,29p' | grep -q 'Hamburg'"
kw_until "kw_screen | sed -n '2,29p' | grep -q 'München'"
bar() { kw_screen | grep -o '├─*┤ [0-9,]* km'; }
kw_until "bar"
scale=$(bar)

# + comes twice as close: another scale; the route stays drawn.
kw_keys "+"
kw_until "bar && [ \"\$(bar)\" != $(printf '%q' "$scale") ]"
kw_until "kw_screen_escapes | grep -q $'\e\\[93m'"
before=$(kw_screen)

# An arrow moves the view; the route is still there.
kw_send_bytes "$RIGHT"
kw_until "[ \"\$(kw_screen)\" != $(printf '%q' "$before") ]"
kw_wait_row_has 0 "Karte der Strecke Hamburg - München"
kw_until "kw_screen_escapes | grep -q $'\e\\[93m'"

# Any other key returns to the itinerary as it was.
kw_keys "x"
kw_wait_for "Ret Weiter  Esc Neueingabe"
kw_wait_row_has 2 "Hamburg"
kw_wait_gone "Karte der Strecke"

# Without the coordinates file the page says so.
kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
rm "$maps/kwdata.GEO"
tm kill-server >/dev/null 2>&1 || true
kw_start
route_to Hamburg Bremen
kw_keys "k"
kw_wait_for "Die Karte kwdata hat keine Koordinaten (kwdata.GEO fehlt)."
kw_send_bytes "$ESC"
kw_wait_for "Ret Weiter  Esc Neueingabe"
kw_wait_row_has 2 "Hamburg"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
