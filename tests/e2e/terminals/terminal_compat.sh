# Scenario for tmux_run.sh with the toolkit demo as PROGRAM and kurswerk in
# KW_KURSWERK (map in KW_MAP_DIR): the program under the terminal type
# KW_TERM in a pane of exactly 80 x 25 cells.
# - The key sequences that a terminal of that type sends (the decoding table's
#   column for it) arrive as the PC key codes.
# - Colours: with 16 or more colours (terminfo) bright colours are SGR 90-97
#   and 100-107; with 8, bright foregrounds are bold and no bright colour code
#   is sent at all.
# - The program fills the bottom-right cell and the terminal does not scroll.
# - A resize smaller (the message that the terminal is too small) and larger
#   while a dialog is open redraws the whole screen without loss.
T=$KW_TERM
E=$'\e'
colors=$(infocmp -1 "$T" 2>/dev/null | sed -n 's/^[[:space:]]*colors#\([0-9x]*\),.*/\1/p')
colors=$((${colors:-8}))

S=$(printf '\xe2\x96\x92')  # the desktop shade character
shade() { local n=$1 out=""; while [ "$n" -gt 0 ]; do out+=$S; n=$((n - 1)); done; printf '%s' "$out"; }

start_80x25() {
  local cmd
  printf -v cmd '%q ' env TERM="$T" "$@"
  tm_new_session -d -x 80 -y 25 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
  # Lets modified keys such as Ctrl+Return through to the pane in the form
  # the outer terminal sent them.
  tm set -s extended-keys always
}

# ---- the toolkit demo: bottom-right cell, keys, colours
start_80x25 "${PROGRAM[@]}"
kw_wait_for "Zweites Fenster"
# The keypad is in application mode where terminfo says how (smkx), so
# that st sends keys rather than editing functions.
if infocmp -1 "$T" 2>/dev/null | grep -q 'smkx='; then keypad="1 1"; else keypad="0 0"; fi
[ "$(tm display -p '#{keypad_cursor_flag} #{keypad_flag}')" = "$keypad" ] || fail "keypad mode is not $keypad"
# Row 0 is still the top row of the program's screen, and the last cell of
# the last row holds the desktop shade: writing it scrolled nothing.
kw_wait_row 0 "$(shade 80)"
kw_wait_row 24 "$(shade 80)"
kw_wait_row 2 "$(shade 4)┌────────── Erstes Fenster ──────────┐$(shade 38)"

if [ "$colors" -ge 16 ]; then
  kw_screen_escapes | sed -n 10p | grep -qF "${E}[97m${E}[44m│ Zeile" || fail "first window is not bright white on blue"
  kw_screen_escapes | sed -n 10p | grep -qF "${E}[93m${E}[41m║ Größe" || fail "second window is not yellow on red"
else
  kw_screen_escapes | sed -n 10p | grep -qF "${E}[1m${E}[44m│ Zeile" || fail "bright white is not bold on 8 colours"
  kw_screen_escapes | sed -n 10p | grep -qF "${E}[33m${E}[41m║ Größe" || fail "yellow is not bold brown on 8 colours"
  kw_screen_escapes | grep -qE "${E}\\[(9[0-7]|10[0-7])m" && fail "a bright colour code on an 8-colour terminal"
fi

# What every terminal sends alike. Ctrl+Tab is not among the rows: tmux
# itself (3.3) passes no form of it on to the pane, so it is left to the
# decoder's unit tests.
common=(
  $'\r' 0x000D  $'\t' 0x0009  $'\x7f' 0x0008  $'\x08' 0x007F  $'\x01' 0x0001
  "${E}a" 0x1E00  "${E}q" 0x1000  "${E}z" 0x2C00  "${E}#" 0x2B00  "${E}"$'\r' 0x1C00
  "${E}ä" 0x2800  "${E}ö" 0x2700  "${E}ü" 0x1A00  "ä" 0x0084  "ß" 0x00E1
  "${E}[A" 0x48E0  "${E}[B" 0x50E0  "${E}[C" 0x4DE0  "${E}[D" 0x4BE0
  "${E}[2~" 0x52E0  "${E}[3~" 0x53E0  "${E}[5~" 0x49E0  "${E}[6~" 0x51E0
  "${E}[17~" 0x4000  "${E}[18~" 0x4100  "${E}[19~" 0x4200  "${E}[20~" 0x4300  "${E}[21~" 0x4400
)
case $T in
  linux)
    own=(
      "${E}[[A" 0x3B00  "${E}[[B" 0x3C00  "${E}[[C" 0x3D00  "${E}[[D" 0x3E00  "${E}[[E" 0x3F00
      "${E}[1~" 0x47E0  "${E}[4~" 0x4FE0
      "${E}[23~" 0x5400  "${E}[24~" 0x5500  "${E}[25~" 0x5600  "${E}[26~" 0x5700  "${E}[28~" 0x5800
      "${E}[29~" 0x5900  "${E}[31~" 0x5A00  "${E}[34~" 0x5D00
    ) ;;
  screen*|tmux*)
    own=(
      "${E}OP" 0x3B00  "${E}OQ" 0x3C00  "${E}OR" 0x3D00  "${E}OS" 0x3E00  "${E}[15~" 0x3F00
      "${E}[1;2P" 0x5400  "${E}[1;5R" 0x6000  "${E}[1;3P" 0x6800  "${E}[15;2~" 0x5800
      "${E}[1~" 0x47E0  "${E}[4~" 0x4FE0  "${E}[Z" 0x0F00  "${E}[1;5D" 0x73E0  "${E}[5;5~" 0x84E0
    ) ;;
  *)
    own=(
      "${E}OP" 0x3B00  "${E}OQ" 0x3C00  "${E}OR" 0x3D00  "${E}OS" 0x3E00  "${E}[15~" 0x3F00
      "${E}[1;2P" 0x5400  "${E}O2P" 0x5400  "${E}[1;5R" 0x6000  "${E}[1;3P" 0x6800  "${E}[15;2~" 0x5800
      "${E}[H" 0x47E0  "${E}[F" 0x4FE0  "${E}OH" 0x47E0  "${E}OF" 0x4FE0  "${E}OA" 0x48E0
      "${E}[Z" 0x0F00  "${E}[1;5D" 0x73E0  "${E}[5;5~" 0x84E0
      "${E}[27;5;13~" 0x000A
    ) ;;
esac
seq=("${common[@]}" "${own[@]}")
for ((i = 0; i < ${#seq[@]}; i += 2)); do
  kw_send_bytes "${seq[i]}"
  kw_until "kw_row 24 | grep -qF -- 'Taste ${seq[i + 1]} '" ||
    fail "$(printf '%q' "${seq[i]}") did not arrive as ${seq[i + 1]}"
  tm send-keys -l -- "."
  kw_wait_row_has 24 "Taste 0x002E "
done
# The top row is still in place after all the output.
kw_wait_row 0 "$(shade 80)"
kw_keys q
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "demo exit code $code"
kw_expect_restored
tm kill-server

# ---- kurswerk: a dialog open while the terminal shrinks and grows
maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
start_80x25 KWMAP="$maps" KWCONFIG="$maps" HOME="$maps" "$KW_KURSWERK"
kw_wait_for "F9 Suche starten"
kw_send_bytes "${E}x"
kw_wait_for "Programm beenden ?"
kw_wait_for "J Programm beenden"
before=$(kw_screen_escapes)
if [ "$colors" -lt 16 ]; then
  kw_screen_escapes | grep -qE "${E}\\[(9[0-7]|10[0-7])m" && fail "kurswerk sends a bright colour code on 8 colours"
fi
# Smaller than the text mode, the terminal shows only that it is too small
# (broken into lines where it is narrow).
kw_resize 60 18
kw_wait_gone "J Programm beenden"
kw_wait_row 8 "   Das Terminal ist zu klein: mindestens 80 x 25 Zeichen"
kw_resize 50 10
kw_wait_row 4 "  Das Terminal ist zu klein: mindestens 80 x 25"
kw_wait_row 5 "                     Zeichen"
kw_resize 80 25
kw_until "[ \"\$(kw_screen_escapes)\" = \"\$before\" ]" || fail "the screen after the resizes differs"
kw_resize 100 30
kw_wait_for "J Programm beenden"
# Below and beside the program's 80 x 25 the terminal stays blank.
[ -z "$(kw_row 27)" ] || fail "row 27 is not blank"
[ -z "$(kw_row 5 | sed "s/^.\{80\}//")" ] || fail "column 81 is not blank"
kw_resize 80 25
kw_until "[ \"\$(kw_screen_escapes)\" = \"\$before\" ]"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "kurswerk exit code $code"
kw_expect_restored
