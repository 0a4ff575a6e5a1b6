# Stopped from outside, the program gives the terminal back to the shell;
# continued with fg, it takes it over again and shows its whole screen.
kw_start_in_shell
kw_wait_for "Zweites Fenster"
pid=$(ps -o pid= --ppid "$(tm display -p '#{pane_pid}')" | head -1 | tr -d ' ')
[ -n "$pid" ] || fail "program not found"
kill -TSTP "$pid"
kw_wait_for "Stopped"
# The shell's line editor sets its own terminal modes; the screen modes are
# the program's.
kw_until "[ \"\$(tm display -p '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}')\" = '0 0 0 0 1' ]"
tm send-keys -l -- "fg"
tm send-keys Enter
kw_wait_for "Zweites Fenster"
kw_until "[ \"\$(tm display -p '#{alternate_on} #{mouse_any_flag}')\" = '1 1' ]"
kw_wait_row_has 9 "║ Größe 36 x 11, gelb auf rot        ║"
kw_keys q
kw_wait_for "Ende"
kw_until "[ \"\$(tm display -p '#{alternate_on} #{mouse_any_flag} #{cursor_flag}')\" = '0 0 1' ]"
