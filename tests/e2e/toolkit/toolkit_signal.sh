# SIGTERM while the program runs: the terminal is restored.
kw_start
kw_wait_for "Zweites Fenster"
pid=$(kw_pid)
[ -n "$pid" ] || fail "program not found"
kill -TERM "$pid"
code=$(kw_exit_code)
[ "$code" = 143 ] || fail "exit code $code"
kw_expect_restored
