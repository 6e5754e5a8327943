#!/usr/bin/env bash
# ./kodavi.sh run   : install what is missing, build and start Kodavi
# ./kodavi.sh test  : install what is missing, build and run every test
# ./kodavi.sh bench : build and run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"
BUILD="${BUILD:-build}"
JOBS="${JOBS:-$(nproc)}"

bash scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$JOBS"

case "${1:-run}" in
  run)
    cd "$BUILD" && exec ./kodavi ;;
  test)
    cd "$BUILD" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" ;;
  bench)
    # Every program prints its figures, then "RATIO" lines (tab-separated:
    # benchmark, measure, ratio of medians, runs, target) gathered here into
    # one closing table. A program fails only on an error, never on a figure.
    ratios="$(mktemp)"
    trap 'rm -f "$ratios"' EXIT
    status=0
    echo "load: $(uptime)"
    for b in "$BUILD"/bench/bench_*; do
      [ -f "$b" ] && [ -x "$b" ] || continue
      echo "== $b"
      if ! "$b" | tee -a "$ratios" | { grep -v '^RATIO' || true; }; then status=1; echo "!! $b failed" >&2; fi
    done
    echo
    echo "load: $(uptime)"
    printf '%-20s %-46s %7s %5s  %s\n' benchmark measure ratio runs target
    grep '^RATIO' "$ratios" | while IFS=$'\t' read -r _ name measure ratio runs target; do
      printf '%-20s %-46s %7s %5s  %s\n' "$name" "$measure" "$ratio" "$runs" "$target"
    done
    exit "$status" ;;
  *)
    echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
