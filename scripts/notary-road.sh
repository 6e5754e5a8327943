#!/usr/bin/env bash
# A notary's whole road through the real program (build/kodavi) in X11
# windows under Xvfb and openbox, driven by xdotool: login as administrator,
# the declarations administrator, a new deed (number 123) with two parties, a
# property and two acts, confirmed, its sworn declaration printed to PDF from
# the report viewer's print dialog, the panel closed and the deed opened
# again for modification ("Ed").
#
#   scripts/notary-road.sh [SHOTS_FOLDER]
#
# Pictures of each step go to SHOTS_FOLDER (default: a temporary folder).
# The data folder is a new temporary folder; build/kodavi.INI is written for
# the run and put back afterwards. The database is prepared by a first start
# (which creates it and is ended at the welcome), three persons, the holder
# agent added and the parameters row set with sqlite3, then samples/Parametros.zip
# is imported by the program itself at the second start's login.
# Needs Xvfb, openbox, xdotool, ImageMagick (import), sqlite3 and pdftotext.
# Exits non-zero when a step fails; the PDF must show the deed's number.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build
[[ -x $BUILD/kodavi ]] || { echo "build/kodavi missing: build it first" >&2; exit 2; }
for t in Xvfb openbox xdotool import sqlite3 pdftotext; do
  command -v $t >/dev/null || { echo "$t missing" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/notary-road.XXXXXX)
SHOTS=${1:-$WORK/shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
DATA=$WORK/data
mkdir -p "$DATA"
PDF=$WORK/declaracion-123.pdf
DB=$DATA/VN_DATA.MDB

# A free display number.
N=71
while [[ -e /tmp/.X$N-lock || -e /tmp/.X11-unix/X$N ]]; do N=$((N + 1)); done
export DISPLAY=:$N

XVFB_PID= OB_PID= KOD_PID=
INI=$BUILD/kodavi.INI
INI_SAVED=
if [[ -f $INI ]]; then INI_SAVED=$WORK/kodavi.INI.saved; cp "$INI" "$INI_SAVED"; fi
cleanup() {
  [[ -n $KOD_PID ]] && kill "$KOD_PID" 2>/dev/null || true
  [[ -n $OB_PID ]] && kill "$OB_PID" 2>/dev/null || true
  [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null || true
  if [[ -n $INI_SAVED ]]; then cp "$INI_SAVED" "$INI"; else rm -f "$INI"; fi
  rm -f "$BUILD/Parametros.zip"
}
trap cleanup EXIT

step=0
shot() { step=$((step + 1)); import -window root "$(printf '%s/%02d-%s.png' "$SHOTS" $step "$1")"; }
fail() { shot "failed"; echo "notary-road: FAILED at: $*" >&2; exit 1; }
# The screen is 1280x1024; the program's main window is maximised and its
# windows open centred, so the positions below are fixed.
click() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-0.8}"; }
# Click a box, replace its text, leave it with Tab.
field() { xdotool mousemove "$1" "$2" click 1; sleep 0.3; xdotool key ctrl+a;
          xdotool type --delay 30 "$3"; xdotool key Tab; sleep "${4:-0.8}"; }
count_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l; }
# Waits until at least $2 top-level windows are named $1.
wait_named() {
  local name=$1 want=${2:-1} i
  for i in $(seq 1 100); do
    [[ $(count_named "$name") -ge $want ]] && return 0
    sleep 0.2
  done
  fail "waiting for window '$name'"
}
# Message boxes are top-level windows named "Kodavi" beside the main window.
BASE_KODAVI=1
accept_box() { wait_named Kodavi $((BASE_KODAVI + 1)); sleep 0.3; xdotool key Return; sleep 0.7; }
pixel() { import -window root -crop "1x1+$1+$2" txt:- | tail -1 | grep -o '#[0-9A-Fa-f]*' | head -1; }
wait_kodavi_exit() {
  local i
  for i in $(seq 1 50); do kill -0 "$KOD_PID" 2>/dev/null || return 0; sleep 0.2; done
  kill "$KOD_PID" 2>/dev/null || true
}
start_kodavi() {
  (cd "$BUILD" && exec env QT_QPA_PLATFORM=xcb ./kodavi >"$WORK/kodavi.log" 2>&1) &
  KOD_PID=$!
  wait_named Kodavi 1
  sleep 2
}

Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
for i in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >"$WORK/openbox.log" 2>&1 &
OB_PID=$!
sleep 1

printf '[VNFiles]\nDataPath=%s\n' "$DATA" >"$INI"
rm -f "$BUILD/Parametros.zip"

# 1. First start: the program creates the database and shows the welcome.
start_kodavi
for i in $(seq 1 50); do [[ $(count_named "Mensaje del Sistema") -ge 1 ]] && break; sleep 0.2; done
for i in $(seq 1 50); do [[ -s $DB ]] && break; sleep 0.2; done
[[ -s $DB ]] || fail "database not created"
shot welcome
kill "$KOD_PID"; wait_kodavi_exit; KOD_PID=
rm -f "$DATA/kodavi.lock"

# 2. The persons (holder notary and the two parties), the holder agent, and
# the new database's parameters row naming it as active agent, with filing
# periods. Keys and CUIT are stored in ten-thousandths.
sqlite3 "$DB" "
INSERT INTO CONTRIBUYENTESSELLOS (ContribuyentesSellosNombreRs, DocCod, ContribuyentesSellosNroDoc,
  ContribuyentesSellosCUIT, ProCod, LocCod, ContribuyentesSellosDomicilio) VALUES
 ('ROMERO JULIA ESCRIBANA', 1, 200000000000, 202000000030000, 12, 68, 'SAN MARTIN 100'),
 ('GOMEZ ANA', 1, 250000000000, 272500000040000, 12, 68, 'BELGRANO 200'),
 ('PEREZ LUIS', 1, 260000000000, 202600000050000, 12, 68, 'MITRE 300');
INSERT INTO AGENTESSELLOS (AgentessellosId, AgentesSellosNroInscripcion, AgentesSellosActivo,
  AgentesSellosEstado, AgentesSellosRegNotarial, AgentesSellosUsr)
  VALUES (10000, 5010000, 'S', 0, 120000, 'JROMERO');
UPDATE PARAMETROS SET ParametrosAgente = 10000, ParametrosPeriodo = 15, ParametrosPeriodoDoc = 10;"

# 3. Second start with the sample parameters in the program folder: they are
# imported (two messages), then the login.
cp samples/Parametros.zip "$BUILD/"
start_kodavi
shot import
xdotool key Return; sleep 4   # "Se van a importar nuevos parametros..."
shot imported
xdotool key Return; sleep 1.5 # "Finalizada con éxito la importación..."
[[ $(sqlite3 "$DB" "SELECT MIN(ParametrosParmFecha > 0) FROM PARAMETROS") == 1 ]] || fail "parameters date not stored"
shot login
field 674 475 ORV 0.2
xdotool type ORV; xdotool key Return; sleep 2.5
shot about
xdotool key Escape; sleep 1.5
shot main-menu
BASE_KODAVI=$(count_named Kodavi)

# 4. The declarations administrator ("Escrituras"), then "+".
click 365 342 2
shot administrator
click 1008 344 2
shot new-deed

# 5. Header: number and deed date.
field 430 297 123 0.3
field 549 297 01/12/2026 1.2
[[ $(count_named Kodavi) -le $BASE_KODAVI ]] || { shot header-message; fail "message after the deed date"; }
shot header

# 6. Two parties: person prompt, then the capacity prompt.
party() { # row-y-of-person  row-y-of-capacity
  click 1005 340 1.5          # "+" of the parties
  click 670 448 1.5           # "..." person prompt
  click 538 "$1" 0.4; click 831 706 1
  click 617 528 1.5           # "..." capacity prompt
  click 428 "$2" 0.4; click 516 666 1
  shot party
  click 707 626 1             # Aceptar
}
party 449 440   # GOMEZ ANA, VENDEDOR
party 469 460   # PEREZ LUIS, COMPRADOR

# 7. The property.
click 1005 447 1.5
field 632 425 100123 0.4
field 655 469 2001 0.4
field 655 505 250000 0.4
field 655 549 3001 0.4
field 655 577 4001 0.4
shot property
click 684 635 1.2

# 8. Two acts through the act panel. When an act or fee compares with the
# properties, their selection list opens: tick the property and confirm.
select_property_if_shown() {
  sleep 0.5
  if [[ $(pixel 345 470) =~ ^#F{6}|^#FFFF ]]; then
    shot select-property
    click 896 405 0.4; click 804 661 1.2
  fi
}
act() { # amount act fee
  click 1005 548 1.5
  field 453 366 "$1"
  field 424 393 "$2"; select_property_if_shown
  field 424 547 "$3"; select_property_if_shown
  shot act
  click 824 716 1.5
  select_property_if_shown
  [[ $(count_named Kodavi) -le $BASE_KODAVI ]] || { shot act-message; fail "message in the act panel"; }
}
act 1000000 1 1   # COMPRAVENTA DE INMUEBLES, fee 1
act 500000 2 2    # HIPOTECA, fee 2
shot acts

# 9. Confirm: "Datos guardados con éxito".
click 691 760 2
shot confirmed
accept_box
[[ $(sqlite3 "$DB" "SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS") -ge 1 ]] || fail "deed not stored"

# 10. Print: the report viewer, its print button, destination file (PDF).
click 811 760 1
wait_named "Vista previa - .*" 1
sleep 1.5
shot viewer
click 852 18 1.5
wait_named Imprimir 1
# The print dialog's place varies: its output file box is reached by its
# shortcut (Alt+F, "Fichero de salida"), and Enter prints.
xdotool windowactivate --sync "$(xdotool search --onlyvisible --name '^Imprimir$' | head -1)"
sleep 0.5
xdotool key alt+f; sleep 0.3
xdotool key ctrl+a; xdotool type --delay 10 "$PDF"; sleep 0.3
shot print-dialog
xdotool key Return; sleep 2
for i in $(seq 1 50); do [[ -s $PDF ]] && break; sleep 0.2; done
[[ -s $PDF ]] || fail "no PDF written"
pdftotext "$PDF" - | grep -q "123 / 0" || fail "the PDF does not show deed 123"
pdftotext "$PDF" - | grep -q "GOMEZ ANA" || fail "the PDF does not show the parties"
cp "$PDF" "$SHOTS/"

# 11. Close the panel; the administrator lists the deed.
click 991 760 1.5
shot administrator-with-deed

# 12. "Ed": the deed opened again for modification.
# The deed's row is the current one (a click on its number would view it).
click 1008 516 2
shot reopened-M
click 991 760 1.5
shot closed

echo "notary-road: OK (PDF $SHOTS/$(basename "$PDF"), pictures in $SHOTS)"
