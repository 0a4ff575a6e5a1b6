#!/bin/bash
# The manual pages render without a warning (groff, else mandoc) and through
# `man -l`; each has its NAME, SYNOPSIS, DESCRIPTION, EXIT STATUS and SEE ALSO,
# and names every option and subcommand that the tool's own usage text lists.
#   man_pages.sh MAN_DIR KWROUTE KWMAP KWHELP
set -u
dir=$1 kwroute=$2 kwmap=$3 kwhelp=$4
export LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=80
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
render() {
  if command -v groff >/dev/null; then
    groff -man -Tutf8 -ww -b "$1"
  elif command -v mandoc >/dev/null; then
    mandoc -T lint -W warning "$1" >&2 && mandoc -T utf8 "$1"
  else
    echo "SKIP: neither groff nor mandoc installed" >&2
    exit 77
  fi
}
for page in kurswerk kwroute kwmap kwhelp; do
  f=$dir/$page.1
  [ -f "$f" ] || fail "no manual page $f"
  out=$(render "$f" 2>"$tmp/err" | col -b) || fail "$page.1 does not render"
  [ -s "$tmp/err" ] && fail "$page.1: $(cat "$tmp/err")"
  if command -v man >/dev/null; then
    out=$(man -l "$f" 2>"$tmp/err" | col -b) || fail "man -l $page.1 failed"
    [ -s "$tmp/err" ] && fail "man -l $page.1: $(cat "$tmp/err")"
  fi
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    printf '%s\n' "$out" | grep -q "^$section" || fail "$page.1 has no $section"
  done
  printf '%s\n' "$out" | grep -q "^ *$page - " || fail "$page.1: NAME does not name $page"
  printf '%s\n' "$out" >"$tmp/$page.txt"
done
# What each usage text lists appears in the page (hyphenation off for the check).
has() { tr -d '\n' <"$tmp/$1.txt" | sed 's/‐ *//g; s/- \+//g' | grep -qF -- "$2" || fail "$1.1 does not name $2"; }
for o in H E T K S J G A P Z B MAP= KWDIR= KWMAP= KWCONFIG= KWPRINTER XDG_CONFIG_HOME .config/kurswerk share/kurswerk; do
  has kurswerk "$o"
done
# Terminals that keep F10 for their menus: how to free it, and the menus.
for o in "GNOME Terminal" xfce4-terminal LXTerminal "menu shortcut key" KW-Info "DOS Shell"; do has kurswerk "$o"; done
for o in $("$kwroute" --help | grep -o -- '--[a-z0-9]\+' | sort -u); do has kwroute "$o"; done
for o in $("$kwmap" 2>&1 | sed -n 's/^\(usage:\)\? *kwmap \([a-z-]*\).*/\2/p'; "$kwmap" import 2>&1 | grep -o -- '--[a-z-]\+'); do
  has kwmap "$o"
done
for o in $("$kwhelp" 2>&1 | sed -n 's/^\(usage:\)\? *kwhelp \([a-z-]*\).*/\2/p'); do has kwhelp "$o"; done
echo "PASS: manual pages"
