# Two overlapping framed windows: switch to the lower one, drag it by its
# top frame, bring the other one back and close it with its close box.
S=$(printf '\xe2\x96\x92')  # the desktop shade character
shade() { local n=$1 out=""; while [ "$n" -gt 0 ]; do out+=$S; n=$((n - 1)); done; printf '%s' "$out"; }

kw_start
kw_wait_for "Zweites Fenster"
kw_wait_row 2 "$(shade 4)┌────────── Erstes Fenster ──────────┐$(shade 38)"
kw_wait_row 7 "$(shade 4)│ Zeile im ersten Fe╔[■]══════ Zweites Fenster ══════════╗$(shade 18)"
kw_wait_row 9 "$(shade 4)│ Zeile im ersten Fe║ Größe 36 x 11, gelb auf rot        ║$(shade 18)"
kw_wait_row 19 "$(shade 24)╚════════════════════════════════════╝$(shade 18)"
[ "$(kw_screen | wc -l)" -ge 25 ] || fail "screen too short"
# Below the 80 x 25 screen the terminal stays blank.
[ -z "$(kw_row 26)" ] || fail "row 26 is not blank"
# White on blue, yellow on red, light grey on black (SGR colour order).
kw_screen_escapes | sed -n 10p | grep -qF $'\e[97m\e[44m│ Zeile' || fail "first window is not white on blue"
kw_screen_escapes | sed -n 10p | grep -qF $'\e[93m\e[41m║ Größe' || fail "second window is not yellow on red"
kw_screen_escapes | sed -n 1p | grep -qF $'\e[37m\e[40m'"$S" || fail "desktop is not light grey on black"

# A terminal that shrinks below the text mode shows only that it is too
# small; grown back, everything is shown.
kw_resize 60 20
kw_wait_row 9 "   Das Terminal ist zu klein: mindestens 80 x 25 Zeichen"
kw_screen | grep -qF "Erstes Fenster" && fail "the windows on a terminal of 60 x 20"
kw_resize 100 30
kw_wait_row 2 "$(shade 4)┌────────── Erstes Fenster ──────────┐$(shade 38)"
kw_wait_row 19 "$(shade 24)╚════════════════════════════════════╝$(shade 18)"

# A click on the lower window activates it: double frame with close box.
kw_click 6 5
kw_wait_row 2 "$(shade 4)╔[■]═══════ Erstes Fenster ══════════╗$(shade 38)"
kw_wait_row_has 7 "$(shade 4)║ Zeile im ersten Fenster: Straße    ║"

# Drag it by the top frame, 10 columns right and 3 rows down.
kw_drag 20 2 30 5
kw_wait_row 5 "$(shade 14)╔[■]═══════ Erstes Fenster ══════════╗$(shade 28)"
kw_wait_row 2 "$(shade 80)"
kw_wait_row 7 "$(shade 14)║ Zeile im ersten Fenster: Straße    ║─────────┐$(shade 18)"

# Bring the second window up and close it.
kw_click 58 15
kw_wait_row_has 7 "╔[■]══════ Zweites Fenster ══════════╗"
kw_click 25 7
kw_wait_gone "Zweites Fenster"
kw_wait_row 9 "$(shade 14)║ Zeile im ersten Fenster: Straße    ║$(shade 28)"
kw_wait_row 19 "$(shade 80)"

kw_keys q
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "exit code $code"
kw_screen | grep -qx "Ende" || fail "normal end message missing"
kw_screen | grep -qF "$S" && fail "the program's screen is still shown"
kw_expect_restored
