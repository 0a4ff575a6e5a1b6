#!/bin/bash
# Runs one end-to-end scenario in a private tmux server:
#   tmux_run.sh SCENARIO.sh PROGRAM [ARGS...]
# The scenario is a bash script sourced here; it drives the program with the
# helpers below and calls `fail` on a mismatch. The program runs in a pane of
# 100 x 30 cells; after it ends the pane shows "EXIT=<code>" and stays open,
# so the terminal state it left behind can be checked.
set -u

# The scenarios compare UTF-8 screen text, and tmux passes non-ASCII
# characters through only in a UTF-8 locale; a bare environment (CI, cron)
# may have none, or no TERM at all.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
export TERM=${TERM:-xterm-256color}

SCENARIO=$1
shift
PROGRAM=("$@")
SERVER="kw-e2e-$$"
TIMEOUT=${KW_E2E_TIMEOUT:-15}

# The per-user configuration directory of the programs is a fresh one, so
# that files a user saved in ~/.config/kurswerk never change a scenario.
KW_E2E_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME=$KW_E2E_CONFIG_HOME

tm() { tmux -u -L "$SERVER" -f /dev/null "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1 || true; rm -rf "$KW_E2E_CONFIG_HOME"; }
# A new session; a server that dies while it starts (seen on machines loaded
# with parallel builds and other tmux servers) is started afresh, at most
# three times.
tm_new_session() {
  local try
  for try in 1 2 3; do
    tm new-session "$@" 2>/dev/null && return 0
    cleanup
  done
  tm new-session "$@"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "---- screen ----" >&2
  tm capture-pane -p >&2 || true
  exit 1
}

# Starts the program in a new session.
# (kw_start_in_shell instead runs it from an interactive shell, with job
# control, for scenarios that stop and continue it.)
kw_start() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 100 -y 30 "$cmd; echo EXIT=\$?; exec cat" || fail "tmux did not start"
}

kw_resize() { tm resize-window -x "$1" -y "$2"; }
kw_start_in_shell() {
  local cmd
  printf -v cmd '%q ' "${PROGRAM[@]}"
  tm_new_session -d -x 100 -y 30 "env -i TERM=\"\$TERM\" PATH=\"\$PATH\" PS1='$ ' bash --norc --noprofile -i" ||
    fail "tmux did not start"
  kw_until "kw_screen | grep -q '^\\$'"
  tm send-keys -l -- "$cmd"
  tm send-keys Enter
}

kw_screen() { tm capture-pane -p; }
kw_screen_escapes() { tm capture-pane -e -p; }
# Row y (0-based) of the pane.
kw_row() { kw_screen | sed -n "$(($1 + 1))p"; }

# Waits until the command succeeds (it is retried every 50 ms).
kw_until() {
  local tries=$((TIMEOUT * 20))
  while ! eval "$1" >/dev/null 2>&1; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || fail "timed out waiting for: $1"
    sleep 0.05
  done
}
kw_wait_for() { kw_until "kw_screen | grep -qF -- $(printf '%q' "$1")"; }
kw_wait_gone() { kw_until "! kw_screen | grep -qF -- $(printf '%q' "$1")"; }
kw_wait_row() { kw_until "[ \"\$(kw_row $1)\" = $(printf '%q' "$2") ]"; }
kw_wait_row_has() { kw_until "kw_row $1 | grep -qF -- $(printf '%q' "$2")"; }

# Sends raw bytes to the program as if the terminal had produced them.
kw_send_bytes() { tm send-keys -H $(printf '%s' "$1" | od -An -tx1); }
kw_keys() { tm send-keys -l -- "$1"; }
# Mouse in xterm SGR form; x, y are 0-based cells.
kw_press() { kw_send_bytes $'\e'"[<0;$(($1 + 1));$(($2 + 1))M"; }
kw_move() { kw_send_bytes $'\e'"[<32;$(($1 + 1));$(($2 + 1))M"; }
kw_release() { kw_send_bytes $'\e'"[<0;$(($1 + 1));$(($2 + 1))m"; }
kw_click() { kw_press "$1" "$2"; kw_release "$1" "$2"; }
kw_drag() { kw_press "$1" "$2"; kw_move "$3" "$4"; kw_release "$3" "$4"; }
# One notch of the mouse wheel at x, y: up or down. tmux cannot inject a
# wheel event from the command line, so the terminal's report is sent as
# bytes: SGR buttons 64 and 65, or with a third argument x10 the old form
# (button, column and row, each offset by 32).
kw_wheel() {
  local button=64
  [ "$3" = down ] && button=65
  if [ "${4:-}" = x10 ]; then
    local hex
    printf -v hex '\\x%x\\x%x\\x%x' $((button + 32)) $(($1 + 33)) $(($2 + 33))
    printf -v hex "$hex"
    kw_send_bytes $'\e'"[M$hex"
  else
    kw_send_bytes $'\e'"[<$button;$(($1 + 1));$(($2 + 1))M"
  fi
}

# The process id of the program (the child of the pane's shell).
kw_pid() { ps -o pid= --ppid "$(tm display -p '#{pane_pid}')" | head -1 | tr -d ' '; }

# Waits for the program's end and gives its exit code.
kw_exit_code() {
  kw_wait_for "EXIT="
  kw_screen | sed -n 's/^EXIT=\([0-9]*\)$/\1/p' | tail -1
}

# The terminal as the program left it: main screen, no mouse reporting,
# cursor shown, cursor keys and keypad in normal mode, cooked mode with echo.
kw_expect_restored() {
  local modes
  modes=$(tm display -p '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}')
  [ "$modes" = "0 0 0 0 1 0 0" ] || fail "terminal modes not restored: $modes"
  local tty
  tty=$(tm display -p '#{pane_tty}')
  local settings
  settings=$(stty -F "$tty" -a) || fail "cannot read the terminal settings"
  echo "$settings" | grep -qE '(^| )icanon( |$)' || fail "terminal left without icanon"
  echo "$settings" | grep -qE '(^| )echo( |$)' || fail "terminal left without echo"
}

# shellcheck source=/dev/null
source "$SCENARIO"
echo "PASS: $(basename "$SCENARIO")"
