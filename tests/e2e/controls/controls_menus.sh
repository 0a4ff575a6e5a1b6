# Scenario for tmux_run.sh with controls_demo: a menu opened with Alt+letter
# and with the mouse, an input line edited, a message box closed by a key and
# the yes/no question answered by clicks.

kw_start
kw_wait_for "Datei"
kw_wait_for "Bereit"

# Alt+D opens the first menu; Return takes its first item.
kw_send_bytes $'\ed'
kw_wait_for "Name eingeben"
kw_send_bytes $'\r'
kw_wait_for "Menue 1 Punkt 1"
kw_wait_for "Ort: Bonn"

# Edit the input line: four Backspaces, a new name, Home, a prefix.
kw_send_bytes $'\x7f\x7f\x7f\x7f'
kw_keys "Kiel"
kw_send_bytes $'\e[H'
kw_keys "Bad "
kw_wait_for "Ort: Bad Kiel"
kw_send_bytes $'\r'
kw_wait_gone "Eingabe"
kw_wait_row_has 4 "Ort: Bad Kiel"

# The mouse: a click on the title "Hilfe" keeps its menu open, a click on its
# item chooses it.
kw_click 22 0
kw_wait_for "Info"
kw_click 22 2
kw_wait_for "Toolkit-Probe"
kw_wait_for "Menue 2 Punkt 1"
kw_keys " "
kw_wait_gone "Toolkit-Probe"

# Alt+X asks; a click on "Nein" keeps the program, a click on "Ja" ends it.
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_click 43 19
kw_wait_for "Antwort: Nein"
kw_wait_gone "Programm beenden ?"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_click 29 19

code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_wait_for "ENDE Bad Kiel"
kw_expect_restored
