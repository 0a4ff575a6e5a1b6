# Scenario for tmux_run.sh with the kurswerk executable, the bundled map
# beside it (KW_MAP_DIR) and the program's help files (KW_HELP_BASE).

# Without the help files (no page sources yet) there is nothing to test.
if [ ! -s "$KW_HELP_BASE.IDX" ] || ! grep -qa "Startort" "$KW_HELP_BASE.IDX"; then
  echo "SKIP: no help page Startort in $KW_HELP_BASE.IDX"
  exit 77
fi

maps=$(mktemp -d)
trap 'cleanup; rm -rf "$maps"' EXIT
cp "$KW_MAP_DIR/kwdata.MAP" "$KW_MAP_DIR/kwdata.CHG" "$maps/" || fail "no bundled map in $KW_MAP_DIR"
export KWMAP=$maps

F1=$'\eOP'
ALT_F1=$'\e[1;3P'
ESC=$'\e'

kw_start
kw_wait_for "Eingabe der Strecke"
kw_wait_for "F9 Suche starten"
before=$(kw_screen)

# F1 on the start line: the page "Startort" in its own window.
kw_send_bytes "$F1"
kw_wait_for " Startort "
kw_wait_for "Alt-F1 Zurück"

# The first link of the page: its text is written in yellow (SGR 93 on the
# light grey of the page).
link_row=-1
link_text=
for y in $(seq 1 22); do
  escaped=$(kw_screen_escapes | sed -n "$((y + 1))p")
  word=$(printf '%s' "$escaped" | sed -n 's/.*\x1b\[[0-9;]*93[0-9;]*m\([^\x1b]*[^ \x1b]\).*/\1/p' | head -1)
  if [ -n "$word" ]; then
    link_row=$y
    link_text=$(printf '%s' "$word" | sed 's/^ *//; s/ *$//')
    break
  fi
done
[ "$link_row" -ge 0 ] || fail "no yellow link on the page Startort"
line=$(kw_row "$link_row")
prefix=${line%%"$link_text"*}
[ "$prefix" != "$line" ] || fail "link text '$link_text' not found on row $link_row"
echo "following the link '$link_text' on row $link_row"
kw_click $((${#prefix} + 1)) "$link_row"
kw_wait_gone " Startort "
kw_wait_for "Alt-F1 Zurück"
target_screen=$(kw_screen)

# Alt+F1 goes back to the page Startort.
kw_send_bytes "$ALT_F1"
kw_wait_for " Startort "
[ "$(kw_screen)" != "$target_screen" ] || fail "Alt+F1 did not leave the linked page"

# Esc leaves the viewer: the input screen is as it was.
kw_send_bytes "$ESC"
kw_wait_gone "Alt-F1 Zurück"
kw_until "[ \"\$(kw_screen)\" = \"\$before\" ]"
