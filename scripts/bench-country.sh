#!/usr/bin/env bash
# Times `kwmap import` on generated country-like extracts of 1 to 50 million
# nodes (or up to about 500 million with --sizes) and on the 2000 x 2000 grid, each as PBF, against Routino's
# planetsplitter on the same files, in alternating runs, and prints for each
# the median wall time, the median CPU time (user + system) and the largest
# peak memory (resident set) of the runs, with the ratios kwmap/planetsplitter.
# A benchmark, not a test: the extracts take minutes to write (200 million
# nodes: about 10 minutes, 0.2 GB of PBF and some GB of ways in the
# temporary directory meanwhile) and are kept in --dir for the next run.
#
#   scripts/bench-country.sh [--sizes "1 5 10 20 50"] [--runs N] [--grid SIDE|--no-grid]
#                            [--kwmap PATH] [--dir DIR] [--setup]
#
# --sizes  the extracts' sizes in millions of nodes (default 1 5 10 20 50)
# --grid   the side of the grid of bench/import/grid-extract.awk (default 2000)
# --dir    where the extracts are written and kept (default build/bench-extracts)
# --setup  first install what the benchmark needs and CI does not: osmium-tool
#          (to write PBF) and routino (planetsplitter), from Debian's packages
# Without planetsplitter its lines are skipped; without osmium-tool nothing
# can be written and the script stops.
set -euo pipefail
cd "$(dirname "$0")/.."

sizes="1 5 10 20 50"
runs=3
grid=2000
kwmap=build/release/tools/kwmap/kwmap
dir=build/bench-extracts
setup=
while (($#)); do
  case $1 in
    --sizes) sizes=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --grid) grid=$2; shift 2 ;;
    --no-grid) grid=0; shift ;;
    --kwmap) kwmap=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --setup) setup=1; shift ;;
    *) echo "usage: $0 [--sizes LIST] [--runs N] [--grid SIDE|--no-grid] [--kwmap PATH] [--dir DIR] [--setup]" >&2
       exit 2 ;;
  esac
done
if [[ -n $setup ]]; then
  sudo=; ((EUID == 0)) || sudo=sudo
  $sudo apt-get install -y --no-install-recommends osmium-tool routino time
fi
[[ -x $kwmap ]] || { echo "no kwmap at $kwmap (build it first)" >&2; exit 1; }
command -v osmium > /dev/null || { echo "osmium-tool is not installed (run with --setup)" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "/usr/bin/time is not installed (run with --setup)" >&2; exit 1; }
routino=
command -v planetsplitter > /dev/null && [[ -f /usr/share/routino/tagging.xml ]] && routino=1
mkdir -p "$dir"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The extracts, written once: country-<N>m.osm.pbf and grid-<SIDE>.osm.pbf.
inputs=()
for n in $sizes; do
  f=$dir/country-${n}m.osm.pbf
  if [[ ! -s $f ]]; then
    echo "writing $f" >&2
    # The nodes go straight into osmium, the ways (written meanwhile) after them.
    { awk -v nodes=$((n * 1000000)) -v ways="$tmp/ways.opl" -f bench/import/country-extract.awk
      cat "$tmp/ways.opl"; } | osmium cat -F opl - -o "$tmp/extract.osm.pbf" -O
    mv "$tmp/extract.osm.pbf" "$f"
    rm -f "$tmp/ways.opl"
  fi
  inputs+=("$f")
done
if ((grid > 0)); then
  f=$dir/grid-$grid.osm.pbf
  if [[ ! -s $f ]]; then
    echo "writing $f" >&2
    awk -v side="$grid" -f bench/import/grid-extract.awk | osmium cat -F osm - -o "$f" -O
  fi
  inputs+=("$f")
fi

# One run of a command: appends "wall cpu peak-KB" to the file $1.
timed() {
  local out=$1
  shift
  /usr/bin/time -f '%e %U %S %M' -o "$tmp/time" "$@" > /dev/null 2> "$tmp/err" || {
    echo "failed: $*" >&2
    tail -n 3 "$tmp/err" >&2
    return 1
  }
  awk '{ printf "%.2f %.2f %d\n", $1, $2 + $3, $4 }' "$tmp/time" >> "$out"
}

# The median of column $2 of file $1, and the largest of column 3.
median() { awk -v c="$2" '{ print $c }' "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { awk 'BEGIN { m = 0 } { if ($3 > m) m = $3 } END { print m }' "$1"; }

printf '%-28s %10s %-15s %8s %8s %9s  %s\n' extract nodes program "wall s" "cpu s" "peak MB" places
for f in "${inputs[@]}"; do
  nodes=$(osmium fileinfo -e -g data.count.nodes "$f")
  : > "$tmp/kw"
  : > "$tmp/rt"
  for ((i = 0; i < runs; ++i)); do
    timed "$tmp/kw" "$kwmap" import "$f" -o "$tmp/OUT.MAP"
    places=$(sed -n 's/^kwmap: .*: \([0-9]*\) places (.*/\1/p' "$tmp/err" | head -n 1)
    cp "$tmp/err" "$tmp/summary"
    if [[ -n $routino ]]; then
      rm -rf "$tmp/routino" && mkdir "$tmp/routino"
      timed "$tmp/rt" planetsplitter --dir="$tmp/routino" --tmpdir="$tmp/routino" \
        --tagging=/usr/share/routino/tagging.xml "$f"
    fi
  done
  kw_wall=$(median "$tmp/kw" 1)
  kw_peak=$(( $(largest "$tmp/kw") / 1024 ))
  printf '%-28s %10s %-15s %8s %8s %9s  %s\n' "$(basename "$f")" "$nodes" "kwmap import" "$kw_wall" \
    "$(median "$tmp/kw" 2)" "$kw_peak" "${places:--}"
  sed -n 's/^\(the roads \|[A-Z][a-zß]*: [0-9]* of\)/    \1/p; s/^  \([0-9]* place nodes on the kept roads\)/    \1/p' "$tmp/summary"
  if [[ -n $routino ]]; then
    rt_wall=$(median "$tmp/rt" 1)
    rt_peak=$(( $(largest "$tmp/rt") / 1024 ))
    printf '%-28s %10s %-15s %8s %8s %9s  (kwmap/planetsplitter: wall %.2f, peak %.2f)\n' "" "" planetsplitter \
      "$rt_wall" "$(median "$tmp/rt" 2)" "$rt_peak" \
      "$(awk -v a="$kw_wall" -v b="$rt_wall" 'BEGIN { print (b > 0 ? a / b : 0) }')" \
      "$(awk -v a="$kw_peak" -v b="$rt_peak" 'BEGIN { print (b > 0 ? a / b : 0) }')"
  fi
done
[[ -n $routino ]] || echo "planetsplitter (Debian package routino) not installed: no reference timing (--setup installs it)"
