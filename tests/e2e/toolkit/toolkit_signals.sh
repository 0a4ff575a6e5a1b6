# Every signal whose default action ends the program, one run each: the
# program ends by that signal (exit code 128 + its number) and leaves the
# terminal restored (main screen, no mouse reporting, cooked mode with echo).
# The first run starts the session; each further run replaces the pane's
# process, on a cleared screen, so the server stays up between runs.
started=0
start_no_core() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  cmd="printf '\\033[H\\033[2J\\033[3J'; ulimit -c 0; $cmd; echo EXIT=\$?; exec cat"
  if [ "$started" = 0 ]; then
    tm_new_session -d -x 100 -y 30 "$cmd" || fail "tmux did not start"
    started=1
  else
    tm respawn-pane -k "$cmd" || fail "the pane did not restart"
    kw_wait_gone "EXIT="
  fi
}

for sig in QUIT USR1 USR2 ALRM PIPE XCPU XFSZ TRAP SYS VTALRM PROF INT TERM HUP; do
  start_no_core
  kw_wait_for "Zweites Fenster"
  pid=$(kw_pid)
  [ -n "$pid" ] || fail "program not found"
  kill -s "$sig" "$pid"
  code=$(kw_exit_code)
  number=$(kill -l "$sig")
  [ "$code" = $((128 + number)) ] || fail "SIG$sig: exit code $code"
  kw_screen | grep -qF "Zweites Fenster" && fail "SIG$sig: the program's screen is still shown"
  kw_expect_restored
done
