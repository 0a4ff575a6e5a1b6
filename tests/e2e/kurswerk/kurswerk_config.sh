# Scenario for tmux_run.sh with the kurswerk executable and the bundled maps
# (KW_MAP_DIR): in a terminal of 43 rows started with 25 rows, Alt+# offers
# the line counts the terminal holds and 80 x 43 rebuilds the screen with the
# key hints on the last row and the input window at its place for that size;
# F3 switches to the Bayreuth map, on which a route is found; F3 on a damaged
# map says so and keeps the map in use.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$KW_MAP_DIR/BAYREUTH.MAP" "$maps/" ||
  fail "no bundled maps in $KW_MAP_DIR"
# No places and nothing else: a damaged map, listed after the others.
printf '\0\0' >"$maps/zzbad.MAP"
export KWMAP=$maps
export KWCONFIG=$maps

ALT_HASH=$'\e#'
F3=$'\eOR'
F9=$'\e[20~'
DOWN=$'\e[B'
TAB=$'\t'
ESC=$'\e'

start_43() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}" B25
  tm_new_session -d -x 80 -y 43 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

start_43
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"
# On 25 rows the window's title is on row 7.
kw_wait_row_has 7 "Eingabe der Strecke"

# Alt+#: 25, 28, 30, 34 and 43 lines, not 50 or 60.
kw_send_bytes "$ALT_HASH"
kw_wait_for "Bildschirmauflösung"
for n in 25 28 30 34 43; do kw_wait_for "80 Zeichen in $n Zeilen"; done
kw_screen | grep -qF "80 Zeichen in 50 Zeilen" && fail "50 lines offered on a 43-row terminal"
kw_screen | grep -qF "80 Zeichen in 60 Zeilen" && fail "60 lines offered on a 43-row terminal"
kw_wait_for "Return Modus auswählen  Esc Abbruch"
for _ in 1 2 3 4; do kw_send_bytes "$DOWN"; done
kw_send_bytes $'\r'
# 80 x 43: the key hints on row 42, the window's title on row 42 / 2 - 4 - 1.
kw_wait_row_has 42 "F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"
kw_wait_row_has 16 "Eingabe der Strecke"
kw_wait_gone "Bildschirmauflösung"

# F3: the file selection in the map directory; BAYREUTH.MAP comes first.
kw_send_bytes "$F3"
kw_wait_for "neue Karte laden"
kw_wait_for "BAYREUTH.MAP"
kw_send_bytes $'\r'
kw_wait_gone "neue Karte laden"
kw_keys "Aichen"
kw_send_bytes "$TAB"
kw_keys "Altdrossenfeld"
kw_send_bytes "$F9"
kw_wait_for "100% Zeit, 0% Strecke, 0% Kosten"
kw_wait_for "Muckenreuth"
kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"

# F3 on the damaged map, the third file of the list (after BAYREUTH.MAP and
# kwdata.MAP): the message, then the Bayreuth map still answers.
kw_send_bytes "$F3"
kw_wait_for "neue Karte laden"
kw_wait_for "zzbad.MAP"
kw_send_bytes "$DOWN"
kw_send_bytes "$DOWN"
kw_send_bytes $'\r'
kw_wait_for "Datei zzbad.MAP fehlerhaft!"
kw_keys " "
kw_wait_gone "fehlerhaft!"
kw_wait_gone "neue Karte laden"
kw_send_bytes "$F9"
kw_wait_for "Muckenreuth"
kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
kw_until "kw_screen | grep -q '^EXIT=0'"
