# Scenario for tmux_run.sh with the kurswerk executable and the bundled map
# beside it (KW_MAP_DIR); KW_KWROUTE names the batch router. The route
# Hamburg - München is saved with F2 and must equal kwroute's output byte for
# byte; it is printed with P and its cost analysis with P in the window
# "Kostenanalyse", through a printer command that appends to a file, and the
# bytes must be those of the printed header with the printer codes, the
# entries and the analysis under its underlined title. A printer that is not
# ready shows its message and prints nothing; the form feed is switched on in
# the printer adaptation (Alt+P) and ends the next print. A printer that hangs
# shows that the program waits; Esc ends the wait and the command.

work=$(mktemp -d)
trap 'cleanup; rm -rf "$work"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$work/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$work
# The printer fails while the file "kaputt" exists, and hangs (after writing
# its process id to "pid") while "haengt" exists.
export KWPRINTER="if [ -e '$work/kaputt' ]; then exit 1; fi; \
if [ -e '$work/haengt' ]; then echo \$\$ > '$work/pid'; exec sleep 60; fi; cat >> '$work/druck.prn'"
# Saved names without a directory land in the current directory.
cd "$work" || fail "no work directory"

"$KW_KWROUTE" Hamburg Muenchen > expected.txt || fail "kwroute failed"
"$KW_KWROUTE" --cost Hamburg Muenchen > expected_cost.txt || fail "kwroute failed"

# The printed route: the two place names between the codes for underline and
# bold on and the codes for both off at the start of the next line.
n1=$(head -n 1 expected.txt | LC_ALL=C sed -e 's/^Weg von //' -e 's/\r$//')
n2=$(sed -n 2p expected.txt | LC_ALL=C sed -e 's/^   nach //' -e 's/\r$//')
{
  printf 'Weg von \033-\001\033E%s\r\n\033-\000\033F' "$n1"
  printf '   nach \033-\001\033E%s\r\n\033-\000\033F' "$n2"
  tail -n +3 expected.txt
} > route.prn
# The printed cost analysis: the title centred in 78 columns with the
# underline codes, an empty line, the analysis with the rule under the
# subtotals before its last line.
lines=$(wc -l < expected.txt)
tail -n +$((lines + 2)) expected_cost.txt > analysis.txt
[ "$(wc -l < analysis.txt)" -ge 13 ] || fail "kwroute printed no cost analysis"
{
  printf '\033-\001%31sKostenanalyse\033-\000%31s\r\n\r\n' '' ''
  head -n -1 analysis.txt
  printf '%50s\033-\001%9s\033-\000\r\n' '' ''
  tail -n 1 analysis.txt
} > cost.prn

F2=$'\eOQ'
F4=$'\eOS'
F9=$'\e[20~'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_keys "Hamburg"
kw_send_bytes $'\t'
kw_keys "Muenchen"
kw_send_bytes "$F9"
kw_wait_for "100% Zeit, 0% Strecke, 0% Kosten"
kw_wait_for "P Drucken  Ret Weiter"

# F2, a name, Return: the file is kwroute's output.
kw_send_bytes "$F2"
kw_wait_for "Strecke speichern"
kw_keys "route.txt"
kw_send_bytes $'\r'
kw_wait_gone "Strecke speichern"
kw_until "[ -s ROUTE.TXT ]"
cmp ROUTE.TXT expected.txt || fail "the saved route differs from kwroute's output"

# Saved again under the same name: the question, Esc keeps the file.
kw_send_bytes "$F2"
kw_wait_for "Strecke speichern"
kw_keys "route.txt"
kw_send_bytes $'\r'
kw_wait_for "existiert bereits"
kw_send_bytes "$ESC"
kw_wait_gone "existiert bereits"
cmp ROUTE.TXT expected.txt || fail "the refused overwrite changed the file"

# P: the printed route.
kw_keys "p"
kw_until "[ \"\$(wc -c < druck.prn)\" = \"\$(wc -c < route.prn)\" ]"
cmp druck.prn route.prn || fail "the printed route differs from the golden bytes"

# F4: the cost analysis; P there prints it, Esc closes the window.
kw_send_bytes "$F4"
kw_wait_for "Kostenanalyse"
kw_wait_for "Gesamtkosten der Strecke"
kw_wait_for "P Drucken  Esc Abbruch"
cat route.prn cost.prn > both.prn
kw_keys "P"
kw_until "[ \"\$(wc -c < druck.prn)\" = \"\$(wc -c < both.prn)\" ]"
cmp druck.prn both.prn || fail "the printed cost analysis differs from the golden bytes"

# A printer that is not ready: the message, a key, the window as it was.
touch kaputt
kw_keys "p"
kw_wait_for "Drucker ist nicht bereit!"
kw_keys " "
kw_wait_gone "Drucker ist nicht bereit!"
kw_wait_for "Gesamtkosten der Strecke"
kw_send_bytes "$ESC"
kw_wait_gone "Gesamtkosten der Strecke"
kw_keys "p"
kw_wait_for "Drucker ist nicht bereit!"
kw_keys " "
kw_wait_gone "Drucker ist nicht bereit!"
cmp druck.prn both.prn || fail "a printer that is not ready got bytes"
rm kaputt

# Alt+P: the form feed switched on with the space bar, Return accepts; the
# next print ends with a form feed.
kw_send_bytes $'\ep'
kw_wait_for "Druckeranpassung"
kw_wait_for "[N] nach Druck Form Feed ausgeben"
kw_keys " "
kw_wait_for "[J] nach Druck Form Feed ausgeben"
kw_send_bytes $'\r'
kw_wait_gone "Druckeranpassung"
{ cat both.prn route.prn; printf '\f'; } > all.prn
kw_keys "p"
kw_until "[ \"\$(wc -c < druck.prn)\" = \"\$(wc -c < all.prn)\" ]"
cmp druck.prn all.prn || fail "the form feed did not end the print"

touch haengt
kw_keys "p"
kw_wait_for "Druckauftrag läuft ...   Esc: Abbruch"
kw_until "[ -s pid ]"
kw_send_bytes "$ESC"
kw_wait_gone "Druckauftrag läuft"
kw_until "! kill -0 $(cat pid) 2>/dev/null"
kw_screen | grep -qF "Drucker ist nicht bereit!" && fail "a cancelled print said the printer is not ready"
cmp druck.prn all.prn || fail "a cancelled print printed"
rm haengt
kw_wait_for "P Drucken  Ret Weiter"

kw_send_bytes "$ESC"
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = "0" ] || fail "exit code $code"
kw_expect_restored
