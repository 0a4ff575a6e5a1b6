# Scenario for tmux_run.sh with the kurswerk executable: start-up in a
# terminal of 80 x 25 cells, too small for the 80 x 28 mode a VGA screen gets
# at start, and a map that another program holds locked: the window "Fehler"
# tries again or ends the program.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

# This shell holds the map's lock, as another running program would.
exec {lockfd}>>"$maps/kwdata.MAP"
hold_map() { flock -xn "$lockfd" || fail "cannot lock the map"; }
release_map() { flock -u "$lockfd"; }

start_small() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 80 -y 25 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

# A locked map: "Programm beenden" ends the program with exit code 1.
hold_map
start_small
kw_wait_for "Kartendatei kann nicht geöffnet werden."
kw_wait_for "Nochmal versuchen"
kw_click 45 13
code=$(kw_exit_code)
[ "$code" = "1" ] || fail "exit code $code after Programm beenden"
kw_expect_restored
# A fresh tmux server for the second run: the old one may still be going
# away on its socket.
tm kill-server
SERVER="$SERVER-2"

# Locked again (the lock stayed); released while the window waits:
# "Nochmal versuchen" opens the map.
start_small
kw_wait_for "Nochmal versuchen"
release_map
kw_send_bytes $'\r'
kw_wait_for "Eingabe der Strecke"
# The screen is 80 x 25: the key hints on the terminal's last row.
kw_wait_row_has 24 "F1 Hilfe  F4 Index  F5 Konfig.  F6 Straßen  F7 Information  F9 Suche starten"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
