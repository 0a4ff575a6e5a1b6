#!/bin/bash
# The README's commands and names against the program:
# - every command of an indented code block is run where it can run without
#   a terminal (build-tree paths taken from BUILD_DIR, the install into a
#   temporary DESTDIR, the benchmarks only listing their cases); the others
#   are named with the reason they are not run, and a command in neither
#   group fails, so that a new one is not left out unseen;
# - the benchmark targets it names exist, and its kwmap subcommand list is
#   the one kwmap's usage gives;
# - what the docs say kurswerk does without a terminal is its exit code.
#   readme_commands.sh SOURCE_DIR BUILD_DIR KURSWERK KWMAP
set -u
src=$1 build=$2 kurswerk=$3 kwmap=$4
export LANG=C.UTF-8 LC_ALL=C.UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$src" || fail "no source directory $src"

ran=0
while IFS= read -r line; do
  cmd=${line#    }
  cmd=${cmd%%  #*}
  cmd=${cmd%"${cmd##*[! ]}"}
  case $cmd in
    "bash scripts/run.sh"*) echo "not run (starts kurswerk, needs a terminal): $cmd" ;;
    "bash scripts/test.sh"*) echo "not run (the whole build and suite, this test among it): $cmd" ;;
    "CC=clang "*|"cmake --build build/fuzz"*|"cp -r fuzz/corpus/"*)
      echo "not run (the fuzzing build, another configuration): $cmd" ;;
    "cmake --install build/release --prefix /usr/local")
      DESTDIR=$tmp/root cmake --install "$build" --prefix /usr/local >"$tmp/out" 2>&1 ||
        fail "$cmd: $(tail -3 "$tmp/out")"
      for f in bin/kurswerk bin/kwroute share/kurswerk/KURSWERK.HLP share/kurswerk/MAP/kwdata.MAP share/man/man1/kurswerk.1; do
        [ -e "$tmp/root/usr/local/$f" ] || fail "$cmd installed no $f"
      done
      ran=$((ran + 1)) ;;
    "taskset -c 2 build/release/bench/"*)
      set -- ${cmd#taskset -c 2 }
      bin=$build/${1#build/release/}
      shift
      if [ ! -x "$bin" ]; then
        [ -d "$build/bench" ] && fail "$cmd: no $bin"
        echo "not run (benchmarks not built): $cmd"
        continue
      fi
      # The flags as written, the cases only listed (a run takes minutes);
      # on a machine without a third core without taskset.
      pin=(taskset -c 2)
      taskset -c 2 true 2>/dev/null || pin=()
      "${pin[@]}" "$bin" "$@" --benchmark_list_tests=true >"$tmp/out" 2>&1 || fail "$cmd: $(tail -3 "$tmp/out")"
      [ -s "$tmp/out" ] || fail "$cmd lists no benchmark"
      ran=$((ran + 1)) ;;
    *) fail "a README command this test does not know: $cmd" ;;
  esac
done < <(grep -E '^    [^ ]' README.md)
[ "$ran" -ge 1 ] || fail "no README command was run"

# Benchmark names in the README are targets of bench/.
for name in $(grep -oE '`[a-z_]+_bench`' README.md | tr -d '`' | sort -u); do
  grep -rqE "add_executable\\($name[ )]" bench || fail "README names $name, which bench/ does not build"
done

# "kwmap a|b|c ..." lists the subcommands of kwmap's usage.
listed=$(grep -oE '`kwmap [a-z|-]+ \.\.\.`' README.md | head -1 | sed 's/`kwmap \([^ ]*\) .*/\1/' | tr '|' '\n' | sort)
usage=$("$kwmap" 2>&1 | sed -n 's/^\(usage:\)\? *kwmap \([a-z-]*\).*/\2/p' | sort -u)
[ "$listed" = "$usage" ] || fail "README lists kwmap $(echo $listed) but kwmap has $(echo $usage)"

# Without a terminal: the exit code the docs give is the program's.
mkdir -p "$tmp/cfg"
KWCONFIG=$tmp/cfg HOME=$tmp "$kurswerk" </dev/null >/dev/null 2>&1
code=$?
for doc in docs/platform-choices.md docs/screen-choices.md; do
  item=$(awk 'BEGIN { RS = "\n- " } /needs a terminal|terminal is[ \n]+needed/ { print; exit }' "$doc")
  [ -n "$item" ] || fail "$doc says nothing of a start without a terminal"
  printf '%s' "$item" | tr '\n' ' ' | grep -qE "exit code $code([^0-9]|$)" ||
    fail "$doc: the start without a terminal ends with exit code $code, not as it says: $item"
done
echo "PASS: README commands ($ran run)"
