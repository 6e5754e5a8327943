#!/usr/bin/env bash
# ./kodavi.sh run   : install what is missing, build the program and start Kodavi
# ./kodavi.sh test  : install what is missing, build and run every test
# ./kodavi.sh bench : build and run the benchmarks
# ./kodavi.sh fuzz [SECONDS] : build the fuzz targets with clang and run each
#                              for SECONDS (default 60); not part of the tests
set -euo pipefail
cd "$(dirname "$0")"
BUILD="${BUILD:-build}"
JOBS="${JOBS:-$(nproc)}"

if [ "${1:-}" = "fuzz" ]; then
  SECONDS_EACH="${2:-60}"
  case "$SECONDS_EACH" in ''|*[!0-9]*) echo "usage: $0 fuzz [SECONDS]" >&2; exit 2 ;; esac
  bash scripts/install-deps.sh --fuzz
  FUZZ_BUILD="${FUZZ_BUILD:-build-fuzz}"
  CXX=clang++ cmake -S fuzz -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$FUZZ_BUILD" -j "$JOBS"
  # Seeds: the samples and the fixtures kept in fuzz/seeds. The corpus grows
  # in the build folder from one run to the next.
  mkdir -p "$FUZZ_BUILD/corpus/param_reader" "$FUZZ_BUILD/corpus/settings" "$FUZZ_BUILD/crashes"
  cp -n samples/*.xml fuzz/seeds/param/* "$FUZZ_BUILD/corpus/param_reader/"
  cp -n fuzz/seeds/settings/* "$FUZZ_BUILD/corpus/settings/"
  status=0
  for target in param_reader settings; do
    echo "== fuzz_$target for ${SECONDS_EACH}s"
    "$FUZZ_BUILD/fuzz_$target" -max_total_time="$SECONDS_EACH" -max_len=131072 -timeout=10 \
      -rss_limit_mb=4096 -artifact_prefix="$FUZZ_BUILD/crashes/$target-" \
      "$FUZZ_BUILD/corpus/$target" || status=1
  done
  exit $status
fi

bash scripts/install-deps.sh
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Running needs only the program and its companions; the tests and the
# benchmarks are built for "test" and "bench".
if [ "${1:-run}" = "run" ]; then
  cmake --build "$BUILD" -j "$JOBS" --target program
else
  cmake --build "$BUILD" -j "$JOBS"
fi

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
    echo "usage: $0 run|test|bench|fuzz [SECONDS]" >&2; exit 2 ;;
esac
