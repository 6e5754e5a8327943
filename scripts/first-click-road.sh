#!/usr/bin/env bash
# The first click after a child window closes, in a real X11 window: starts
# Xvfb on a free display (or the one in KODAVI_X_DISPLAY, e.g. ":72") with
# openbox as window manager and runs the widget tests that drive the windows
# with xdotool (FirstClick.*, or the tests FILTER names) on Qt's X11
# platform, on a screen of SCREEN (width x height x depth).
#
#   scripts/first-click-road.sh [TEST_UI [FILTER [SCREEN]]]
#
# TEST_UI defaults to build/tests/test_ui, FILTER to 'FirstClick.*', SCREEN
# to 1280x1024x24. Exits 77 (skipped) when Xvfb, openbox, xdotool or xprop
# is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
TEST_UI=${1:-build/tests/test_ui}
FILTER=${2:-FirstClick.*}
SCREEN=${3:-1280x1024x24}
for t in Xvfb openbox xdotool xprop; do
  command -v "$t" >/dev/null || { echo "first-click-road: $t missing, skipped" >&2; exit 77; }
done
[[ -x $TEST_UI ]] || { echo "first-click-road: $TEST_UI missing: build it first" >&2; exit 2; }

WORK=$(mktemp -d /tmp/first-click.XXXXXX)
XVFB_PID= OB_PID=
cleanup() {
  [[ -n $OB_PID ]] && kill "$OB_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

if [[ -n ${KODAVI_X_DISPLAY:-} ]]; then
  DISPLAY_NAME=$KODAVI_X_DISPLAY
  Xvfb "$DISPLAY_NAME" -screen 0 "$SCREEN" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
else
  # The server picks a free display and writes its number.
  Xvfb -displayfd 3 -screen 0 "$SCREEN" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 1 300); do [[ -s $WORK/display ]] && break; sleep 0.1; done
  [[ -s $WORK/display ]] || { echo "first-click-road: Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
  DISPLAY_NAME=:$(head -1 "$WORK/display")
fi
export DISPLAY=$DISPLAY_NAME
# A loaded machine may take many seconds to start a server or a window
# manager: each is waited for up to 30 s.
server_answers() { xdotool getmouselocation >/dev/null 2>&1; }
deadline=$((SECONDS + 30))
until server_answers; do
  if ! kill -0 "$XVFB_PID" 2>/dev/null || ((SECONDS >= deadline)); then
    echo "first-click-road: Xvfb does not answer on $DISPLAY_NAME:" >&2
    cat "$WORK/xvfb.log" >&2
    exit 1
  fi
  sleep 0.1
done
openbox >"$WORK/openbox.log" 2>&1 &
OB_PID=$!
# A window mapped before the window manager manages windows may never be
# activated: the tests start once openbox has taken the screen, which it
# shows by the root window's _NET_SUPPORTING_WM_CHECK naming a window of its
# own that names itself back.
wm_up() {
  local check id
  check=$(xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ $check =~ (0x[0-9a-fA-F]+) ]] || return 1
  id=${BASH_REMATCH[1]}
  check=$(xprop -id "$id" -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null) || return 1
  [[ ${check,,} == *"${id,,}"* ]]
}
# On a loaded machine openbox has been seen to fail to open a display that
# had just answered; it tries only once, so it is started again while the
# server answers.
deadline=$((SECONDS + 30))
until wm_up; do
  if ! kill -0 "$OB_PID" 2>/dev/null; then
    if ((SECONDS < deadline)) && server_answers; then
      openbox >>"$WORK/openbox.log" 2>&1 &
      OB_PID=$!
      continue
    fi
    echo "first-click-road: openbox ended before it managed the screen:" >&2
    cat "$WORK/openbox.log" "$WORK/xvfb.log" >&2
    exit 1
  fi
  if ((SECONDS >= deadline)); then
    echo "first-click-road: openbox did not manage the screen within 30 s" >&2
    exit 1
  fi
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$TEST_UI" --gtest_filter="$FILTER"
