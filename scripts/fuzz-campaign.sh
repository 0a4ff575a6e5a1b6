#!/usr/bin/env bash
# A fuzz campaign over every fuzz target (not part of CI).
#
#   bash scripts/fuzz-campaign.sh [-t SECONDS] [-j JOBS] [TARGET...]
#
# Builds the fuzz configuration (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, then runs every fuzz target (or
# the ones named) for SECONDS each (default 600), JOBS targets at a time
# (default 3). Each target starts from a copy of its seeds in fuzz/corpus/<target>
# and grows its working corpus in build/fuzz-campaign/corpus/<target>; the seed
# folders are not flooded with it. A finding (crash, leak, timeout, out of
# memory) is copied into fuzz/corpus/<target>/ as a regression input, where the
# replay test of every normal build runs it from then on. At the end a table
# lists executions, corpus size and findings per target
# (build/fuzz-campaign/summary.txt). The exit code is 1 when there was a finding.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=600
jobs=3
while getopts "t:j:" opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    j) jobs=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [-j JOBS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))

build=$root/build/fuzz
work=$root/build/fuzz-campaign
mkdir -p "$work"

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKW_FUZZ=ON -DKW_SANITIZE=ON -DKW_BENCH=OFF >"$work/configure.log"
fi

# Every target declared in fuzz/*/CMakeLists.txt.
mapfile -t all_targets < <(sed -n 's/^kw_add_fuzz_target(\([A-Za-z0-9_]*\).*/\1/p' fuzz/*/CMakeLists.txt | sort)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")

cmake --build "$build" -j 6 --target "${targets[@]}" >"$work/build.log"

run_target() {
  local t=$1 bin dir
  bin=$(find "$build/fuzz" -type f -name "$t" -perm -u+x | head -n 1)
  if [ -z "$bin" ]; then
    echo "$t: no binary" >"$work/$t.log"
    return
  fi
  dir=$work/corpus/$t
  mkdir -p "$dir" "$work/findings/$t"
  [ -d "fuzz/corpus/$t" ] && cp -rn "fuzz/corpus/$t/." "$dir/"
  # libFuzzer ends at the first finding; the loop starts it again for the
  # rest of the time, so one finding does not end the target's campaign.
  local end=$(( $(date +%s) + seconds )) left round=0
  : >"$work/$t.log"
  # Targets that save files under a name from their input (an itinerary,
  # a settings file) write them into a scratch folder, not the source tree.
  mkdir -p "$work/scratch/$t"
  cd "$work/scratch/$t"
  while left=$(( end - $(date +%s) )); [ "$left" -gt 0 ]; do
    round=$((round + 1))
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      "$bin" -max_total_time="$left" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$work/findings/$t/" "$dir" >>"$work/$t.log" 2>&1 || true
  done
}

export -f run_target
export build work seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_target "$@"' _ {}

found=0
{
  printf '%-30s %14s %8s %9s\n' target executions corpus findings
  for t in "${targets[@]}"; do
    # The sum of the runs' stat_number_of_executed_units (one per restart).
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$t.log" 2>/dev/null | awk '{s+=$1} END {print s+0}')
    corpus=$(find "$work/corpus/$t" -type f 2>/dev/null | wc -l)
    n=0
    for f in "$work/findings/$t"/*; do
      [ -f "$f" ] || continue
      n=$((n + 1))
      mkdir -p "fuzz/corpus/$t"
      cp "$f" "fuzz/corpus/$t/regression-$(basename "$f")"
    done
    [ "$n" -gt 0 ] && found=1
    printf '%-30s %14s %8s %9s\n' "$t" "$execs" "$corpus" "$n"
  done
} | tee "$work/summary.txt"
[ "$found" -eq 0 ] || echo "Findings copied to fuzz/corpus/<target>/regression-*; logs in $work/<target>.log" >&2
exit "$found"
