# Scenario for tmux_run.sh with the kurswerk executable and the bundled maps
# (KW_MAP_DIR): a KW.CNF whose screen mode byte holds a mode the screen mode
# dialog never offers (3, 40 x 25) starts the program in the mode of the
# terminal, with the key hints on the last row; loading a configuration with
# mode 7 (80 x 12) by Alt+F3 keeps the screen and what was typed.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps
export KWCONFIG=$maps

ALT_F2=$'\e[1;3Q'
ALT_F3=$'\e[1;3R'
DOWN=$'\e[B'
HINTS="F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"

# A configuration of this map, saved by the program itself as KW.CNF.
kw_start
kw_wait_for "Eingabe der Strecke"
kw_send_bytes "$ALT_F2"
kw_wait_for "Konfiguration speichern"
kw_send_bytes $'\r'
kw_wait_gone "Konfiguration speichern"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
kw_until "kw_screen | grep -q '^EXIT=0'"
[ -s "$maps/KW.CNF" ] || fail "KW.CNF not written"
tm kill-server

# Byte 676 is the screen mode: 3 (40 x 25) in KW.CNF, 7 (80 x 12) in a copy.
cp "$maps/KW.CNF" "$maps/SMALL.CNF"
printf '\003' | dd of="$maps/KW.CNF" bs=1 seek=676 conv=notrunc status=none
printf '\007' | dd of="$maps/SMALL.CNF" bs=1 seek=676 conv=notrunc status=none

kw_start
kw_wait_for "Eingabe der Strecke"
# The terminal is 100 x 30: the program uses 80 x 28 and the hints lie on
# its last row, as without the file.
kw_wait_row_has 27 "$HINTS"
kw_screen | grep -qF "Laufzeit-Fehler" && fail "a run-time error for a foreign screen mode"
kw_keys "Bayreuth"
kw_wait_for "Bayreuth"

kw_send_bytes "$ALT_F3"
kw_wait_for "Konfiguration laden"
kw_wait_for "SMALL.CNF"
# KW.CNF comes first, SMALL.CNF second.
kw_send_bytes "$DOWN"
kw_send_bytes $'\r'
kw_wait_gone "Konfiguration laden"
kw_wait_row_has 27 "$HINTS"
kw_wait_for "Bayreuth"
kw_screen | grep -qF "Laufzeit-Fehler" && fail "a run-time error after loading mode 7"
kw_row 0 | grep -qF "Eingabe der Strecke" && fail "the input window drawn over the menu bar"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
kw_until "kw_screen | grep -q '^EXIT=0'"
