# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR); KW_KWROUTE names the batch router. Roads to avoid:
# the dialog at the end of the Optionen menu ticks the motorways, the choice
# is kept in kurswerk.conf and named in the itinerary's header; the way back
# with Shift+F9 on the input screen and on the route display; the route saved
# from the screen as GPX, byte for byte what kwroute writes for the same trip,
# and read by gpsbabel; Einfg puts a further stop into the trip.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$KW_MAP_DIR/kwdata.GEO" "$maps/" ||
  fail "no bundled map with coordinates in $KW_MAP_DIR"
export KWMAP=$maps

F2=$'\eOQ'
F9=$'\e[20~'
SHIFT_F9=$'\e[20;2~'
INSERT=$'\e[2~'
TAB=$'\t'
RET=$'\r'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
# Optionen, "Straßen meiden", Alt+A ticks the motorways, Return takes it.
kw_send_bytes $'\eo'
kw_wait_for "Straßen meiden"
kw_keys "m"
kw_wait_for "angsame Straßen (unbefestigt, Pässe)"
kw_send_bytes $'\ea'
kw_keys " "
kw_send_bytes "$RET"
kw_wait_gone "angsame Straßen"
kw_until "grep -qx 'meiden=autobahn' '$XDG_CONFIG_HOME/kurswerk/kurswerk.conf'"

# Bremen and Hamburg typed the wrong way round, swapped with Shift+F9.
kw_keys "Bremen"
kw_send_bytes "$TAB"
kw_keys "Hamburg"
kw_send_bytes "$SHIFT_F9"
kw_wait_for "Startort: Hamburg"
kw_wait_for "Zielort: Bremen"
kw_send_bytes "$F9"
kw_wait_for "Esc Neueingabe"
kw_wait_row_has 1 "; ohne Au"
kw_wait_row_has 2 "Hamburg"

# The way back at once; saved as GPX.
kw_send_bytes "$SHIFT_F9"
kw_wait_row_has 2 "Bremen"
kw_send_bytes "$F2"
kw_wait_for "Dateiname:"
kw_keys "$maps/back.gpx"
kw_send_bytes "$RET"
kw_until "[ -s '$maps/BACK.GPX' ]"
"$KW_KWROUTE" --avoid=autobahn --gpx "$maps/kwroute.gpx" Bremen Hamburg >/dev/null || fail "kwroute failed"
cmp "$maps/BACK.GPX" "$maps/kwroute.gpx" || fail "the GPX saved on the screen differs from kwroute's"
if command -v gpsbabel >/dev/null; then
  gpsbabel -r -i gpx -f "$maps/BACK.GPX" -o unicsv -F /dev/null || fail "gpsbabel refuses the GPX"
fi

# Einfg: Verden as a stop in the one leg; the trip then passes it.
kw_send_bytes "$INSERT"
kw_wait_for "Strecke fortsetzen"
kw_keys "Verden"
kw_send_bytes "$F9"
kw_wait_row_has 1 "mit Zwisc"
kw_wait_for "Verden"
kw_wait_row_has 2 "Bremen"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
