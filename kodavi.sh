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
    for b in "$BUILD"/bench/bench_*; do [ -f "$b" ] && [ -x "$b" ] || continue; echo "== $b"; "$b"; done ;;
  *)
    echo "usage: $0 run|test|bench" >&2; exit 2 ;;
esac
