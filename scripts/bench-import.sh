#!/usr/bin/env bash
# Times `kwmap import` on the north-bayreuth extract (unpacked XML and as
# .gz), on a synthetic town-sized extract (about 60,000 nodes, 6.7 MB of XML,
# written by bench/import/country-extract.awk and osmium-tool when that is
# installed) and on a synthetic grid of 400 x 400 crossings, and prints for
# each the median wall time of several runs, the places kept and the largest
# peak memory (resident set) of the runs.
#
#   scripts/bench-import.sh [--runs N] [--kwmap PATH] [--old PATH]
#
# --kwmap  the kwmap to time (default: build/release/tools/kwmap/kwmap)
# --old    a second kwmap (an older build) timed in alternating runs on the
#          same inputs, with the ratio of the medians
# When Routino's planetsplitter is installed it is timed on the same XML
# as a reference, in runs alternating with kwmap's (its parser takes no
# <note> or <meta> lines, so it reads a copy without them); without it that
# line is skipped.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=5
kwmap=build/release/tools/kwmap/kwmap
old=
while (($#)); do
  case $1 in
    --runs) runs=$2; shift 2 ;;
    --kwmap) kwmap=$2; shift 2 ;;
    --old) old=$2; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--kwmap PATH] [--old PATH]" >&2; exit 2 ;;
  esac
done
[[ -x $kwmap ]] || { echo "no kwmap at $kwmap (build it first)" >&2; exit 1; }
[[ -z $old || -x $old ]] || { echo "no kwmap at $old" >&2; exit 1; }
timer=
[[ -x /usr/bin/time ]] && timer=/usr/bin/time

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
gunzip -c data/osm/north-bayreuth.osm.gz > "$tmp/north-bayreuth.osm"
cp data/osm/north-bayreuth.osm.gz "$tmp/"
awk -v side=400 -f bench/import/grid-extract.awk > "$tmp/grid-400.osm"
inputs=(north-bayreuth.osm north-bayreuth.osm.gz)
xml_inputs=(north-bayreuth.osm)
if command -v osmium > /dev/null; then
  awk -v nodes=60000 -v ways="$tmp/town-ways.opl" -f bench/import/country-extract.awk > "$tmp/town-nodes.opl" 2> /dev/null
  cat "$tmp/town-nodes.opl" "$tmp/town-ways.opl" | osmium cat -F opl - -f osm -o "$tmp/town-60k.osm"
  gzip -c "$tmp/town-60k.osm" > "$tmp/town-60k.osm.gz"
  inputs+=(town-60k.osm town-60k.osm.gz)
  xml_inputs+=(town-60k.osm)
else
  echo "osmium-tool not installed: no town-sized extract"
fi
inputs+=(grid-400.osm)
xml_inputs+=(grid-400.osm)

# One run: prints "seconds peak-KB places".
run_once() {
  local bin=$1 input=$2 start end peak=- places
  start=$(date +%s%N)
  if [[ -n $timer ]]; then
    "$timer" -f %M -o "$tmp/peak" "$bin" import "$input" -o "$tmp/OUT.MAP" 2> "$tmp/summary"
    peak=$(tail -n 1 "$tmp/peak")
  else
    "$bin" import "$input" -o "$tmp/OUT.MAP" 2> "$tmp/summary"
  fi
  end=$(date +%s%N)
  places=$(sed -n 's/^kwmap: .*: \([0-9]*\) places (.*/\1/p' "$tmp/summary" | head -n 1)
  echo "$(( (end - start) / 1000000 )) $peak ${places:--}"
}

# The larger of two peaks; "-" when there is no measurement.
larger() {
  if [[ $1 == - || $2 == - ]]; then echo -; elif (($2 > $1)); then echo "$2"; else echo "$1"; fi
}

# The median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%-26s %-6s %10s %10s %8s\n' input build "median ms" "peak KB" places
for input in "${inputs[@]}"; do
  : > "$tmp/new.times"
  : > "$tmp/old.times"
  new_peak=0 old_peak=0
  for ((i = 0; i < runs; ++i)); do
    read -r ms peak places < <(run_once "$kwmap" "$tmp/$input")
    echo "$ms" >> "$tmp/new.times"
    new_peak=$(larger "$new_peak" "$peak")
    new_places=$places
    if [[ -n $old ]]; then
      read -r ms peak places < <(run_once "$old" "$tmp/$input")
      echo "$ms" >> "$tmp/old.times"
      old_peak=$(larger "$old_peak" "$peak")
      old_places=$places
    fi
  done
  new_median=$(median < "$tmp/new.times")
  printf '%-26s %-6s %10s %10s %8s\n' "$input" new "$new_median" "$new_peak" "$new_places"
  if [[ -n $old ]]; then
    old_median=$(median < "$tmp/old.times")
    printf '%-26s %-6s %10s %10s %8s   (old/new %.2f)\n' "$input" old "$old_median" "$old_peak" "$old_places" \
      "$(awk -v a="$old_median" -v b="$new_median" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  fi
done

if command -v planetsplitter > /dev/null && [[ -f /usr/share/routino/tagging.xml ]]; then
  for input in "${xml_inputs[@]}"; do
    sed '/^<note>/d;/^<meta /d' "$tmp/$input" > "$tmp/routino.osm"
    : > "$tmp/rt.times"
    : > "$tmp/ours.times"
    for ((i = 0; i < runs; ++i)); do
      rm -rf "$tmp/routino" && mkdir "$tmp/routino"
      start=$(date +%s%N)
      planetsplitter --dir="$tmp/routino" --tagging=/usr/share/routino/tagging.xml "$tmp/routino.osm" > /dev/null 2>&1
      end=$(date +%s%N)
      echo $(( (end - start) / 1000000 )) >> "$tmp/rt.times"
      run_once "$kwmap" "$tmp/$input" | cut -d' ' -f1 >> "$tmp/ours.times"
    done
    rt_median=$(median < "$tmp/rt.times")
    ours=$(median < "$tmp/ours.times")
    printf '%-26s %-6s %10s   (kwmap %s, kwmap/planetsplitter %.2f)\n' "$input" routino "$rt_median" "$ours" \
      "$(awk -v a="$ours" -v b="$rt_median" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  done
else
  echo "planetsplitter (Debian package routino) not installed: no reference timing"
fi
