# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR): keys typed while the terminal is too small do
# nothing also when the program reads them only after the terminal has grown
# (as on a busy machine). The program is stopped while the keys are typed
# and the terminal grows to 80 x 25 cells, then continued: it shows its
# screen, and neither the typed name nor Alt+X has been taken.

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps
message="Das Terminal ist zu klein: mindestens 80 x 25 Zeichen"

printf -v cmd '%q ' "${PROGRAM[@]}"
tm_new_session -d -x 80 -y 24 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
kw_wait_row 11 "             $message"
pid=$(kw_pid)
[ -n "$pid" ] || fail "no program process"
kill -STOP "$pid"
kw_keys "Hamburg"
kw_send_bytes $'\ex'
kw_resize 80 25
kill -CONT "$pid"
kw_wait_for "Eingabe der Strecke"
kw_wait_row_has 24 "F1 Hilfe"
kw_wait_row_has 9 "Startort:"
kw_row 9 | grep -qF "Hamburg" && fail "keys typed while the terminal was too small were taken"
kw_screen | grep -qF "Programm beenden ?" && fail "Alt+X typed while the terminal was too small was taken"

# Keys typed now are taken.
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
