# Scenario for tmux_run.sh: a clean installation used by a normal user.
# The build (KW_BUILD_DIR) is installed to a temporary prefix; the installed
# maps must be read-only. A normal user (nobody, through setpriv, when the
# test runs as root) then runs kwroute and kurswerk on the installed maps with
# a home of its own, saves a pause table from the running program (it lands
# in ~/.config/kurswerk), and starts a second kurswerk while the first still
# runs: both search a route. F7 on the input screen shows a town's page from
# the installed map's information files.

root=$(mktemp -d)
trap 'cleanup; rm -rf "$root"' EXIT
chmod 755 "$root"
prefix=$root/usr
cmake --install "$KW_BUILD_DIR" --prefix "$prefix" >"$root/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$root/install.log")"

share=$prefix/share/kurswerk
for f in bin/kurswerk bin/kwroute bin/kwmap bin/kwhelp \
         share/kurswerk/KURSWERK.IDX share/kurswerk/KURSWERK.HLP share/kurswerk/NOTICE \
         share/kurswerk/MAP/kwdata.MAP share/kurswerk/MAP/kwdata.GEO share/kurswerk/MAP/kwdata.CHG \
         share/kurswerk/MAP/kwdata.IDX share/kurswerk/MAP/kwdata.HLP \
         share/kurswerk/MAP/BAYREUTH.MAP share/kurswerk/MAP/BAYREUTH.GEO \
         share/kurswerk/MAP/BAYREUTH.IDX share/kurswerk/MAP/BAYREUTH.HLP \
         share/man/man1/kurswerk.1 share/man/man1/kwroute.1 share/man/man1/kwmap.1 share/man/man1/kwhelp.1; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for f in "$share"/MAP/*; do
  [ "$(stat -c %a "$f")" = 444 ] || fail "installed map file not read-only: $f ($(stat -c %a "$f"))"
done
# Nothing but the programs lies in bin/.
[ "$(find "$prefix/bin" -type f | wc -l)" = 4 ] || fail "unexpected files in bin: $(ls "$prefix/bin")"

home=$root/home
mkdir "$home"
as_user=()
if [ "$(id -u)" = 0 ]; then
  if ! command -v setpriv >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: running as root without setpriv or the user nobody; the normal-user half is not run" >&2
    exit 77
  fi
  chown nobody "$home"
  as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups --)
fi
run=(env -i PATH=/usr/bin:/bin HOME="$home" TERM="$TERM" LANG=C.UTF-8 LC_ALL=C.UTF-8 "${as_user[@]}")

# The user may read the maps but not change them.
"${run[@]}" test -r "$share/MAP/kwdata.MAP" || fail "the user cannot read the installed map"
! "${run[@]}" test -w "$share/MAP/kwdata.MAP" || fail "the user may write the installed map"

"${run[@]}" "$prefix/bin/kwroute" --utf8 Hamburg Bremen >"$root/route.txt" 2>"$root/route.err" ||
  fail "installed kwroute failed: $(cat "$root/route.err")"
grep -q "Bremen" "$root/route.txt" || fail "kwroute printed no route to Bremen"
"${run[@]}" "$prefix/bin/kwroute" map=BAYREUTH --utf8 Aichen Lichtentanne >/dev/null 2>"$root/route.err" ||
  fail "installed kwroute failed on BAYREUTH: $(cat "$root/route.err")"
# Without a terminal the program runs its start-up, says so and ends with 1.
"${run[@]}" "$prefix/bin/kurswerk" </dev/null >"$root/start.out" 2>&1 &&
  fail "installed kurswerk without a terminal did not say it needs one"
grep -q "braucht ein Terminal" "$root/start.out" ||
  fail "installed kurswerk without a terminal failed: $(cat "$root/start.out")"

config=$home/.config/kurswerk
[ -d "$config" ] || fail "no per-user configuration directory $config"

TAB=$'\t'
F7=$'\e[18~'
F9=$'\e[20~'
quit() {
  kw_send_bytes $'\e'
  kw_wait_for "Eingabe der Strecke"
  kw_send_bytes $'\ex'
  kw_wait_for "Programm beenden ?"
  kw_keys "j"
}
route() {
  kw_wait_for "F9 Suche starten"
  kw_keys "$1"
  kw_send_bytes "$TAB"
  kw_keys "$2"
  kw_send_bytes "$F9"
  kw_wait_for "F5 Optionen"
  kw_wait_for "$2"
}

PROGRAM=("${run[@]}" "$prefix/bin/kurswerk")
kw_start
# F7: the place information of the installed map; Graz has a page.
kw_wait_for "F7 Information"
kw_send_bytes "$F7"
kw_wait_for "Anzeigen von Informationen"
kw_keys "Graz"
kw_send_bytes $'\r'
kw_wait_for "Bundesland: Steiermark"
kw_screen | grep -qF "keine Information" && fail "no place information in the installation"
kw_send_bytes $'\e'
kw_wait_gone "Bundesland: Steiermark"
kw_send_bytes $'\e'
kw_wait_gone "Anzeigen von Informationen"
route Hamburg Bremen
kw_send_bytes "$F7"
kw_wait_for "Pausenzeiten ändern"
kw_keys "S"
kw_wait_for "Pausenzeiten speichern"
kw_keys "kw"
kw_send_bytes $'\r'
kw_wait_gone "Pausenzeiten speichern"
[ -f "$config/KW.PAU" ] || fail "the saved pause table is not in $config: $(ls -la "$config")"
[ "$(stat -c %s "$config/KW.PAU")" = 288 ] || fail "KW.PAU is not 288 bytes"
[ -z "${as_user[*]}" ] || [ "$(stat -c %U "$config/KW.PAU")" = nobody ] || fail "KW.PAU is not the user's"
kw_send_bytes $'\r'
kw_wait_gone "Pausenzeiten ändern"

# The second instance in a second window while the first runs.
printf -v cmd '%q ' "${PROGRAM[@]}"
tm new-window "$cmd; echo EXIT=\$?; exec cat" || fail "no second window"
route Bremen Hamburg
quit
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "the second instance ended with $code"
tm kill-window
# The first one still works.
kw_send_bytes $'\e'
kw_wait_for "Eingabe der Strecke"
kw_send_bytes $'\ex'
kw_wait_for "Programm beenden ?"
kw_keys "j"
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "the first instance ended with $code"
