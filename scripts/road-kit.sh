# What the roads through the real program (notary-road.sh, stick-road.sh)
# share, sourced by them once ROAD (the road's name), BUILD, WORK and SHOTS
# are set: a free display, the desktop (Xvfb and openbox), the settings file
# kept and put back, the pictures, and the hands (xdotool). A road may set
# ROAD_CLEANUP to a function of its own, run first at the end.

# A free display number.
N=71
while [[ -e /tmp/.X$N-lock || -e /tmp/.X11-unix/X$N ]]; do N=$((N + 1)); done
export DISPLAY=:$N

XVFB_PID= OB_PID= KOD_PID=
ROAD_CLEANUP=
INI=$BUILD/kodavi.INI
INI_SAVED=
if [[ -f $INI ]]; then INI_SAVED=$WORK/kodavi.INI.saved; cp "$INI" "$INI_SAVED"; fi
cleanup() {
  [[ -n $KOD_PID ]] && kill "$KOD_PID" 2>/dev/null || true
  [[ -n $ROAD_CLEANUP ]] && "$ROAD_CLEANUP" || true
  [[ -n $OB_PID ]] && kill "$OB_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  if [[ -n $INI_SAVED ]]; then cp "$INI_SAVED" "$INI"; else rm -f "$INI"; fi
  rm -f "$BUILD/Parametros.zip"
}
trap cleanup EXIT

step=0
shot() { step=$((step + 1)); import -window root "$(printf '%s/%02d-%s.png' "$SHOTS" $step "$1")"; }
fail() { shot "failed"; echo "$ROAD: FAILED at: $*" >&2; exit 1; }
# The screen is 1280x1024; the program's main window is maximised and its
# windows open centred, so the positions the roads click are fixed.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
# Click a box, replace its text, leave it with Tab.
field() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; xdotool key ctrl+a;
          xdotool type --delay 30 "$3"; xdotool key Tab; sleep "${4:-0.8}"; }
count_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
# Waits until at least $2 top-level windows are named $1.
wait_named() {
  local name=$1 want=${2:-1} i
  for i in $(seq 1 150); do
    [[ $(count_named "$name") -ge $want ]] && return 0
    sleep 0.2
  done
  fail "waiting for window '$name'"
}
q() { sqlite3 "$DB" "$1"; }  # reads only
# A prompt's "..." button, then its first filter box: type, Tab, Enter picks.
prompt_code() { click "$1" "$2" 1.5; xdotool type "$3"; xdotool key Tab; sleep 0.8; xdotool key Return; sleep 1; }
# The program, its output (and its companions') appended to kodavi.log.
start_kodavi() {
  (cd "$BUILD" && exec env QT_QPA_PLATFORM=xcb ./kodavi >>"$WORK/kodavi.log" 2>&1) &
  KOD_PID=$!
  wait_named Kodavi 1
  sleep 2
}
start_desktop() {
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i
  for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  openbox >"$WORK/openbox.log" 2>&1 &
  OB_PID=$!
  sleep 1
}
