# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# (KW_MAP_DIR): the program information with the map's count and date, the
# command shell with the terminal given back and the input screen built
# afresh after "exit", and the keyboard overview with its help page.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps
# A plain shell.
export COMSPEC=/bin/sh

# The place count is the map's first 16-bit number; the date is the file's.
places=$(od -An -tu2 -N2 "$maps/kwdata.MAP" | tr -d ' ')
date=$(date -r "$maps/kwdata.MAP" +%-d.%-m.%Y)

F1=$'\eOP'
SHIFT_F1=$'\e[1;2P'
F10=$'\e[21~'
SHIFT_F10=$'\e[21;2~'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F9 Suche starten"
home_row=$(kw_screen | grep -n "Eingabe der Strecke" | head -1 | cut -d: -f1)

# F10: the information window, closed by the space bar.
kw_send_bytes "$F10"
kw_wait_for "KURSWERK   V3.0"
kw_wait_for "Anzahl Orte: $places"
kw_wait_for "Stand der Daten: $date"
kw_wait_for "kwdata.MAP"
kw_wait_for "Leertaste Fenster schließen"
kw_keys " "
kw_wait_gone "KURSWERK   V3.0"

# A name typed and the window dragged down by its title: both are gone after
# the shell.
kw_keys "Hamburg"
kw_wait_for "Startort: Hamburg"
kw_drag 40 $((home_row - 1)) 40 $((home_row + 3))
kw_until "kw_screen | grep -n 'Eingabe der Strecke' | grep -q '^$((home_row + 4)):'"

# Shift+F10: the shell on the terminal's own screen, in its own modes.
kw_send_bytes "$SHIFT_F10"
kw_wait_for "Eingabe von EXIT führt zurück in Kurswerk"
kw_expect_restored
kw_keys "echo im-shell"
tm send-keys Enter
kw_until "kw_screen | grep -qx im-shell"
kw_keys "exit"
tm send-keys Enter

# Back: the input screen empty, time 100 %, at the default place for the
# screen's size: its title on row R/2 - 5 (R the last row, 0-based).
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F9 Suche starten"
rows=$(kw_screen | grep -n "F1 Hilfe  .*F9 Suche starten" | head -1 | cut -d: -f1)
default_row=$(((rows - 1) / 2 - 4))
kw_until "kw_screen | grep -n 'Eingabe der Strecke' | grep -q '^$default_row:'"
kw_wait_for "100 %"
kw_screen | grep -q "Hamburg" && fail "the start line kept its text"
kw_screen | grep -q "im-shell" && fail "the shell's output stayed on the screen"
kw_wait_for "F9 Suche starten"

# Shift+F1: the overview of the input screen; F1 its help page, Esc back to
# the overview, any key back to the input screen.
kw_send_bytes "$SHIFT_F1"
kw_wait_for "Tastaturbelegung bei der Eingabe"
kw_wait_for "Shift+F10 DOS Shell"
kw_send_bytes "$F1"
kw_wait_for "zeigt in den Hauptfenstern"
kw_send_bytes "$ESC"
kw_wait_gone "zeigt in den Hauptfenstern"
kw_wait_for "Tastaturbelegung bei der Eingabe"
kw_keys "x"
kw_wait_gone "Tastaturbelegung bei der Eingabe"
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F9 Suche starten"

kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
