# Keys as a real terminal (tmux) sends them arrive as the PC key codes.
kw_start
kw_wait_for "Zweites Fenster"
key() {  # key NAME-FOR-TMUX EXPECTED-CODE
  tm send-keys "$1"
  kw_wait_row_has 24 "Taste $2 "
  # A different key in between, so that a repeated code is seen anew.
  tm send-keys -l -- "."
  kw_wait_row_has 24 "Taste 0x002E "
}
literal() {  # literal BYTES EXPECTED-CODE
  kw_send_bytes "$1"
  kw_wait_row_has 24 "Taste $2 "
  tm send-keys -l -- "."
  kw_wait_row_has 24 "Taste 0x002E "
}
key F1 0x3B00
key F5 0x3F00
key F10 0x4400
key S-F1 0x5400
key C-F3 0x6000
key M-F1 0x6800
key Up 0x48E0
key Down 0x50E0
key Left 0x4BE0
key Right 0x4DE0
key Home 0x47E0
key End 0x4FE0
key PPage 0x49E0
key NPage 0x51E0
key IC 0x52E0
key DC 0x53E0
key C-Left 0x73E0
key C-PPage 0x84E0
key BTab 0x0F00
key Enter 0x000D
key Tab 0x0009
key BSpace 0x0008
key Escape 0x001B
key M-a 0x1E00
key M-x 0x2D00
key M-z 0x2C00
key 'M-#' 0x2B00
key C-a 0x0001
literal "ä" 0x0084
literal $'\e'"ö" 0x2700
literal $'\e'"ü" 0x1A00
literal "ß" 0x00E1
kw_keys q
code=$(kw_exit_code)
[ "$code" = 0 ] || fail "exit code $code"
kw_expect_restored
