# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# (KW_MAP_DIR) with its information files: F7 on the input screen, a town's
# page, F4 on the page for the information index, the index of the window
# with a page found by typing its first letters, and the "i" beside München
# in the location index.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
for ext in MAP CHG IDX HLP; do
  cp "$KW_MAP_DIR/kwdata.$ext" "$maps/" || fail "no kwdata.$ext in $KW_MAP_DIR"
done
export KWMAP=$maps

F4=$'\eOS'
F7=$'\e[18~'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F7 Information"

# F7: the window asks for a place; Graz has a page.
kw_send_bytes "$F7"
kw_wait_for "Anzeigen von Informationen"
kw_wait_for "F4 Informationsindex"
kw_keys "Graz"
kw_send_bytes $'\r'
kw_wait_for "Bundesland: Steiermark"
kw_wait_for "Staat: Österreich"
kw_wait_for "Einwohner: 222.326 (Quelle: GeoNames)"

# F4 on the page: the information index of the map's places on top (its
# key hints stand for it: the window's hint names it too).
kw_send_bytes "$F4"
kw_wait_for "Pos1 Anfang"
kw_wait_for "Aachen"
kw_send_bytes "$ESC"
kw_wait_gone "Pos1 Anfang"
kw_wait_for "Bundesland: Steiermark"
kw_send_bytes "$ESC"
kw_wait_gone "Bundesland: Steiermark"
kw_wait_for "Anzeigen von Informationen"

# F4 in the window: the index; "mün" and Return show München's page, F4
# there goes back to the index.
kw_send_bytes "$F4"
kw_wait_for "Pos1 Anfang"
kw_keys "mün"
kw_send_bytes $'\r'
kw_wait_for "Land: Bayern"
kw_wait_for "Einwohner: 1.260.391 (Quelle: GeoNames)"
kw_send_bytes "$F4"
kw_wait_gone "Land: Bayern"
kw_wait_for "Pos1 Anfang"
kw_send_bytes "$ESC"
kw_wait_gone "Pos1 Anfang"
kw_send_bytes "$ESC"
kw_wait_gone "Anzeigen von Informationen"
kw_wait_for "F9 Suche starten"

# The location index marks the places that have a page with an "i"; the
# parts of München show their roads between the name and the mark.
kw_send_bytes "$F4"
kw_wait_for "Ortsindex"
kw_keys "MÜNCHEN"
kw_until "kw_screen | grep -qE 'München( [A-Z0-9/,]+)+ +i'"
kw_send_bytes "$ESC"
kw_wait_gone "Ortsindex"
kw_wait_for "F9 Suche starten"

kw_send_bytes "$ESC"
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
