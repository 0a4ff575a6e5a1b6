# Scenario for tmux_run.sh with the kurswerk executable started on
# BAYREUTH.MAP (KW_MAP_DIR holds it): F6, "Neudrossenfeld", three roads
# walked with their sums, Entf one step back, F9 shows the walk as an
# itinerary from Neudrossenfeld on the next page; then a road type changed
# with F8 changes exactly one byte of the map file.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/BAYREUTH.MAP" "$maps/" || fail "no BAYREUTH.MAP in $KW_MAP_DIR"
cp "$maps/BAYREUTH.MAP" "$maps/original.MAP"
export KWMAP=$maps

F6=$'\e[17~'
F8=$'\e[19~'
F9=$'\e[20~'
UP=$'\e[A'
DEL=$'\e[3~'
ESC=$'\e'
CR=$'\r'

# The neighbour window's bottom row.
walked() { kw_screen | grep -F "Bisheriger Weg:"; }

kw_start
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F6 Straßen"

kw_send_bytes "$F6"
kw_wait_for "Anzeigen aller Straßenverbindungen"
kw_keys "Neudrossenfeld"
kw_send_bytes "$CR"
kw_wait_for "benachbarte Orte"
kw_wait_for "F8 Bearbeiten  F9 Ausgabe  Entf Zurück  Esc Abbruch"
kw_until "walked | grep -q 'Bisheriger Weg: *0 m *Zeit:  0:00'"

# Three roads, each on the first row of its place; the sum grows each time.
last=$(walked)
for step in 1 2 3; do
  kw_send_bytes "$CR"
  kw_until "[ \"\$(walked)\" != $(printf '%q' "$last") ]"
  last=$(walked)
  echo "$last" | grep -qE 'Bisheriger Weg: +[0-9.]+ (m|km) +Zeit: +[0-9]+:[0-9][0-9]' ||
    fail "no sums after step $step: $last"
done
after_three=$last
# Entf goes one step back, Return walks it again.
kw_send_bytes "$DEL"
kw_until "[ \"\$(walked)\" != $(printf '%q' "$after_three") ]"
kw_send_bytes "$CR"
kw_until "[ \"\$(walked)\" = $(printf '%q' "$after_three") ]"

# F9: the walk as an itinerary on its own page, from Neudrossenfeld.
kw_send_bytes "$F9"
kw_wait_for "Ret Weiter  Esc Neueingabe"
kw_wait_row_has 2 "Neudrossenfeld"
kw_send_bytes "$ESC"
kw_wait_for "benachbarte Orte"
kw_until "[ \"\$(walked)\" = $(printf '%q' "$after_three") ]"

# F8 on the first row: the next type up, Return, "Ja".
kw_send_bytes "$F8"
kw_wait_for "Strecke bearbeiten"
kw_wait_for "Bisheriger Streckentyp:"
kw_send_bytes "$UP"
kw_send_bytes "$CR"
kw_wait_for "Änderung speichern ?"
kw_keys "j"
kw_wait_gone "Strecke bearbeiten"
kw_until "[ \"\$(cmp -l \"\$maps/original.MAP\" \"\$maps/BAYREUTH.MAP\" | wc -l)\" = 1 ]"

# Esc closes both windows; Alt+X and "Ja" end the program.
kw_send_bytes "$ESC"
kw_wait_gone "benachbarte Orte"
kw_wait_gone "Anzeigen aller Straßenverbindungen"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
[ "$(cmp -l "$maps/original.MAP" "$maps/BAYREUTH.MAP" | wc -l)" = 1 ] || fail "the map changed in more than one byte"
kw_expect_restored
