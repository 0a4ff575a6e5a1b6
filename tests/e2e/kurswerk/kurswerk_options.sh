# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR); KW_KWROUTE names the batch router. On the route
# display: the output options show every intermediate place, a pause table
# typed in the pause dialog and saved as KW.PAU changes the pauses as kwroute
# reads them from the same file, and the column editor moves the road column
# onto the second line of every entry.

# The program's map is locked while it runs, so kwroute, which is asked
# while the program runs, reads a copy of its own.
maps=$(mktemp -d)
batchmaps=$(mktemp -d)
config=$(mktemp -d)
trap 'cleanup; rm -rf "$maps" "$batchmaps" "$config"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$batchmaps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps KWCONFIG=$config

# kwroute's entry lines as the screen shows them (see kurswerk_route.sh).
expected_lines() {
  KWMAP=$batchmaps "$KW_KWROUTE" --utf8 "$@" | tail -n +5 |
    sed -e 's/ *$//' -e '/Pause --\|Übernachtung/s/^/ /'
}
lines_of() { printf '%s\n' "$1" | sed -n "$2,$3p"; }
itinerary_is() {
  local n
  n=$(printf '%s\n' "$1" | wc -l)
  [ "$(kw_screen | sed -n "3,$((n + 2))p" | sed -e 's/^[↑↓]/ /' -e 's/[↑↓]$//' -e 's/ *$//')" = "$1" ]
}

compressed=$(expected_lines Hamburg Muenchen) || fail "kwroute failed"
all=$(expected_lines Z+ Hamburg Muenchen) || fail "kwroute failed"
[ "$(lines_of "$all" 1 20)" != "$(lines_of "$compressed" 1 20)" ] || fail "Z+ changes nothing"

TAB=$'\t'
F5=$'\e[15~'
F7=$'\e[18~'
F9=$'\e[20~'
SHIFT_F5=$'\e[15;2~'
PGDN=$'\e[6~'
DOWN=$'\e[B'
CTRL_LEFT=$'\e[1;5D'

kw_start
kw_wait_for "F9 Suche starten"
kw_keys "Hamburg"
kw_send_bytes "$TAB"
kw_keys "Muenchen"
kw_send_bytes "$F9"
kw_wait_for "F5 Optionen"
kw_until "itinerary_is \"\$(lines_of \"\$compressed\" 1 12)\""

# F5, Alt+Z, Space, Return: "Zwischenorte anzeigen" checked.
kw_send_bytes "$F5"
kw_wait_for "Ausgabeoptionen"
kw_wait_for "[N] Zwischenorte anzeigen"
kw_send_bytes $'\ez'
kw_send_bytes " "
kw_wait_for "[J] Zwischenorte anzeigen"
kw_send_bytes $'\r'
kw_wait_gone "Ausgabeoptionen"
kw_until "itinerary_is \"\$(lines_of \"\$all\" 1 20)\""

# F7: the first pause of every driving time lasts 33 minutes. The first
# page holds rows 0:30 to 4:00, two PgDn lead to 4:30 .. 8:00 and to 8:30 ..
# 12:00; Tab goes to the duration, Down one row lower.
kw_send_bytes "$F7"
kw_wait_for "Pausenzeiten ändern"
for page in 1 2 3; do
  if [ "$page" -gt 1 ]; then
    kw_send_bytes "$PGDN"
    kw_send_bytes "$PGDN"
  fi
  kw_send_bytes "$TAB"
  for row in 1 2 3 4 5 6 7 8; do
    kw_send_bytes "$CTRL_LEFT"
    kw_keys "33"
    kw_send_bytes "$DOWN"
  done
done
kw_wait_for "║12:00  2:00  33 "
# Saved as KW.PAU in the configuration directory, where kwroute finds it.
kw_keys "S"
kw_wait_for "Pausenzeiten speichern"
kw_keys "kw"
kw_send_bytes $'\r'
kw_wait_gone "Pausenzeiten speichern"
[ -f "$config/KW.PAU" ] || fail "no KW.PAU saved"
[ "$(stat -c %s "$config/KW.PAU")" = 288 ] || fail "KW.PAU is not 288 bytes"
paused=$(expected_lines Z+ Hamburg Muenchen) || fail "kwroute failed"
printf '%s\n' "$paused" | grep -qF -- "-- 33 min Pause --" || fail "kwroute shows no 33 minute pause"
# Return in a field: "Benutzen".
kw_send_bytes $'\r'
kw_wait_gone "Pausenzeiten ändern"
kw_wait_for "-- 33 min Pause --"
kw_until "itinerary_is \"\$(lines_of \"\$paused\" 1 20)\""

# Shift+F5: the road box ("Straße", row 17 from column 63) dragged by its top
# frame onto the second band; Return. Every entry then takes two rows, the
# road on the second from column 63.
kw_send_bytes "$SHIFT_F5"
kw_wait_for "F Fett  U Unterstreichen"
kw_wait_row_has 17 "Straße"
kw_click 66 16
kw_drag 66 16 66 20
kw_wait_row_has 21 "Straße"
kw_send_bytes $'\r'
kw_wait_for "F5 Optionen"
first=$(lines_of "$paused" 1 1)
kw_until "kw_row 2 | grep -qF -- \"\$(printf '%s' \"\$first\" | cut -c1-40 | sed 's/ *$//')\""
road=$(printf '%s' "$first" | cut -c63- | sed 's/ *$//')
[ -n "$road" ] || fail "the first entry has no road"
kw_until "[ \"\$(kw_row 3 | cut -c64- | sed 's/ *$//')\" = \"\$road\" ]"
[ -z "$(kw_row 3 | cut -c2-63 | tr -d ' ')" ] || fail "the second row holds more than the road"

kw_send_bytes $'\e'
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
