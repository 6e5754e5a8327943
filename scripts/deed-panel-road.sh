#!/usr/bin/env bash
# Runs a notary's road through the deed panel in real X11 windows under Xvfb:
# a new deed typed into the panel (number, deed date, two parties, a
# property, two acts), confirmed, its sworn declaration printed to PDF, the
# panel closed and the deed opened again for modification.
#
#   scripts/deed-panel-road.sh [SHOTS_FOLDER]
#
# With a folder given, the reopened panel is saved there as a picture.
# Builds the widget tests in build/ when needed (scripts/install-deps.sh
# installs what they need, Xvfb included).
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/tests/test_ui ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target test_ui
fi
if [[ $# -gt 0 ]]; then
  mkdir -p "$1"
  export KODAVI_VIEW_SHOTS="$(cd "$1" && pwd)"
fi
cd build
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" \
  tests/test_ui --gtest_filter='DeedPanelRoad.*:DeedPanelView.*'
