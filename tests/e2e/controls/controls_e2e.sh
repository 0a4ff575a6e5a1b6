#!/usr/bin/env bash
# Drives controls_demo inside tmux: a menu opened with Alt+letter and with the
# mouse, an input line edited, a message box closed by a key, and the yes/no
# question answered by a click. Usage: controls_e2e.sh path/to/controls_demo
set -euo pipefail
demo=$1
sock=kw-e2e-controls-$$
out=$(mktemp)
tm() { tmux -L "$sock" "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -f "$out"; }
trap cleanup EXIT

fail() {
  echo "FAIL: $1" >&2
  tm capture-pane -p -t e2e >&2 || true
  exit 1
}
# Waits until the pane shows the text (fixed string).
wait_for() {
  for _ in $(seq 1 100); do
    if tm capture-pane -p -t e2e | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "screen never showed: $1"
}
wait_gone() {
  for _ in $(seq 1 100); do
    if ! tm capture-pane -p -t e2e | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "screen still shows: $1"
}
# A left click at 0-based cell (x, y) as the terminal reports it (SGR mode).
click() {
  local x=$(($1 + 1)) y=$(($2 + 1))
  tm send-keys -t e2e -l "$(printf '\033[<0;%d;%dM' "$x" "$y")"
  tm send-keys -t e2e -l "$(printf '\033[<0;%d;%dm' "$x" "$y")"
}

tm new-session -d -s e2e -x 80 -y 25 "TERM=xterm-256color '$demo' > '$out'; sleep 3"
wait_for "Datei"
wait_for "Bereit"

# Alt+D opens the first menu; Return takes its first item.
tm send-keys -t e2e M-d
wait_for "Name eingeben"
tm send-keys -t e2e Enter
wait_for "Menue 1 Punkt 1"
wait_for "Ort: Bonn"

# Edit the input line: four Backspaces, a new name, Home, a prefix.
tm send-keys -t e2e BSpace BSpace BSpace BSpace
tm send-keys -t e2e -l "Kiel"
tm send-keys -t e2e Home
tm send-keys -t e2e -l "Bad "
wait_for "Ort: Bad Kiel"
tm send-keys -t e2e Enter
wait_for "Ort: Bad Kiel"
wait_gone "Eingabe"

# The mouse: a click on the title "Hilfe" keeps its menu open, a click on
# its item chooses it.
click 22 0
wait_for "Info"
click 22 2
wait_for "Toolkit-Probe"
wait_for "Menue 2 Punkt 1"
tm send-keys -t e2e Space
wait_gone "Toolkit-Probe"

# Alt+X asks; a click on "Nein" keeps the program, a click on "Ja" ends it.
tm send-keys -t e2e M-x
wait_for "Programm beenden ?"
click 43 19
wait_for "Antwort: Nein"
tm send-keys -t e2e M-x
wait_for "Programm beenden ?"
click 29 19

for _ in $(seq 1 100); do
  if grep -q "ENDE" "$out"; then break; fi
  sleep 0.1
done
grep -qF "ENDE Bad Kiel" "$out" || fail "program did not end with the edited name: $(cat "$out")"
echo "e2e controls: ok"
