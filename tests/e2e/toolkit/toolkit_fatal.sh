# A toolkit error (a 21st window) stops the program with its message on the
# restored terminal and exit code 1.
kw_start
kw_wait_for "Zweites Fenster"
kw_keys f
code=$(kw_exit_code)
[ "$code" = 1 ] || fail "exit code $code"
kw_screen | grep -qx "Laufzeit-Fehler Nr. -8:" || fail "error message missing"
kw_screen_escapes | grep -qF $'\e[93m\e[41mLaufzeit-Fehler Nr. -8:' || fail "error message not yellow on red"
kw_screen | grep -qF "Fenster" && fail "the program's screen is still shown"
kw_expect_restored
