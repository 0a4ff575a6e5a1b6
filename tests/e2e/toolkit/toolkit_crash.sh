# A crash signal: the terminal is restored before the program dies.
kw_start
kw_wait_for "Zweites Fenster"
kw_keys s
code=$(kw_exit_code)
[ "$code" != 0 ] || fail "the crash ended with exit code 0"
kw_screen | grep -qF "Zweites Fenster" && fail "the program's screen is still shown"
kw_expect_restored
