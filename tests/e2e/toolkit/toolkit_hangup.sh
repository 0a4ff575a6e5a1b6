# A terminal that goes away while SIGHUP is ignored (nohup, `trap '' HUP`):
# the program notices the hang-up on its input and ends, as it does on
# SIGHUP, instead of polling a dead terminal for ever.
pidfile=$(mktemp)
printf -v cmd '%q ' "${PROGRAM[@]}"
tm_new_session -d -x 100 -y 30 "trap '' HUP; echo \$\$ >$pidfile; exec $cmd" || fail "tmux did not start"
kw_wait_for "Zweites Fenster"
pid=$(cat "$pidfile")
rm -f "$pidfile"
[ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || fail "program not found"
grep -q '^SigIgn:.*' "/proc/$pid/status" || fail "no signal state"
# Bit 1 of the ignored set is SIGHUP.
ignored=$(sed -n 's/^SigIgn:[[:space:]]*//p' "/proc/$pid/status")
(( 0x$ignored & 1 )) || fail "SIGHUP is not ignored in the program"
tm kill-server
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
if kill -0 "$pid" 2>/dev/null; then
  kill -9 "$pid"
  fail "the program still runs after its terminal went away"
fi
