#!/usr/bin/env bash
# The security copy onto a USB stick in the real program (build/kodavi and
# its companion kodavi_copiaseg) in X11 windows under Xvfb and openbox,
# driven by xdotool, from an empty data folder: the first start (the sample
# parameters imported, the welcome, the holder notary registered), her
# login, then "Archivo → Sistema → Copia Seguridad → Realizar Copia" twice
# onto a FAT image mounted by the user-space driver (fusefat):
#  1. the stick stays: "Copia de seguridad realizada", the copy on the stick;
#  2. the database made larger (a table of filler rows) and the stick taken
#     out half a second after the folder is chosen, during the copy (a lazy
#     unmount, as the system does when the device goes away): the copy is
#     refused naming the folder, nothing is on the mount point's own folder,
#     and the stick, mounted again, holds nothing of it.
#
#   scripts/stick-road.sh [SHOTS_FOLDER]
#
# Pictures of each step go to SHOTS_FOLDER (default: a temporary folder).
# build/kodavi.INI is written for the run and put back afterwards.
# Needs Xvfb, openbox, xdotool, ImageMagick (import), sqlite3, mkfs.vfat,
# fusefat and /dev/fuse: `scripts/install-deps.sh --road` installs them.
# Exits non-zero when a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build
[[ -x $BUILD/kodavi && -x $BUILD/kodavi_copiaseg ]] || { echo "build/kodavi missing: build it first" >&2; exit 2; }
for t in Xvfb openbox xdotool import sqlite3 mkfs.vfat fusefat fusermount; do
  command -v $t >/dev/null || { echo "$t missing: run scripts/install-deps.sh" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/stick-road.XXXXXX)
SHOTS=${1:-$WORK/shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
DATA=$WORK/data
STICK=$WORK/usb
mkdir -p "$DATA" "$STICK"
DB=$DATA/VN_DATA.MDB

ROAD=stick-road
. scripts/road-kit.sh
mounted() { mount | grep -q " $STICK "; }
take_out_stick() { mounted && fusermount -u -z "$STICK" 2>/dev/null; }
ROAD_CLEANUP=take_out_stick

mount_stick() {
  fusefat -o rw+ "$WORK/stick.img" "$STICK" >/dev/null 2>&1 || fail "fusefat could not mount the stick"
  local i; for i in $(seq 1 50); do mounted && return 0; sleep 0.1; done
  fail "the stick is not mounted"
}
# The companion's outcome: a window named "Kodavi" once the program has ended.
wait_outcome() {
  local i
  for i in $(seq 1 300); do
    if ! kill -0 "$KOD_PID" 2>/dev/null && [[ $(count_named Kodavi) -ge 1 ]]; then sleep 1; return 0; fi
    sleep 0.2
  done
  fail "no outcome window"
}
login_and_copy() { # the folder typed into the folder dialog
  start_kodavi
  field 674 475 JROMERO 0.2
  xdotool type clave1; xdotool key Return; sleep 2.5
  xdotool key Escape; sleep 1.5
  # Archivo → Sistema → Copia Seguridad → Realizar Copia, then "Aceptar".
  click 30 27; click 60 95; click 280 160; click 463 160 1.5
  shot ask
  click 656 596 2
  wait_named "Seleccione el destino" 1
  shot choose-folder
  xdotool type --delay 20 "$1"; sleep 0.3
}


start_desktop

# The stick: a 64 MiB FAT32 image.
truncate -s 64M "$WORK/stick.img"
mkfs.vfat -F 32 "$WORK/stick.img" >/dev/null
mount_stick

printf '[VNFiles]\nDataPath=%s\n' "$DATA" >"$INI"
cp samples/Parametros.zip "$BUILD/"

# 1. The first start: the import, the welcome, the holder's registration.
start_kodavi
xdotool key Return; sleep 5   # "Se van a importar nuevos parametros..."
wait_named Kodavi 2
xdotool key Return; sleep 2   # "Finalizada con éxito la importación..."
sleep 1
xdotool key Return; sleep 2   # the welcome
field 695 324 "ROMERO JULIA ESCRIBANA"
field 509 352 1
field 794 380 20000000
field 801 408 20200000006
prompt_code 533 436 12
click 546 463 1.5; click 587 321 0.3; xdotool type "PUERTO LENAR"; click 721 321 1
click 533 372 0.4; xdotool key Return; sleep 1
click 546 519 1.5; click 582 363 0.3; xdotool type "SAN MARTIN"; click 776 363 1
click 533 415 0.4; xdotool key Return; sleep 1
field 512 548 100
field 559 640 JROMERO
field 815 640 clave1
field 815 666 clave1
field 538 692 501
field 529 718 12
click 772 743 2
[[ $(q "SELECT COUNT(*) FROM AGENTESSELLOS WHERE AgentesSellosUsr = 'JROMERO'") == 1 ]] || fail "holder not registered"
click 722 549 1.5   # the login window's "Cerrar" ends the program
for i in $(seq 1 50); do kill -0 "$KOD_PID" 2>/dev/null || break; sleep 0.2; done

# 2. The copy onto the stick, which stays.
login_and_copy "$STICK"
xdotool key Return
wait_outcome
shot copy-done
copies=("$STICK"/VN_DATA_*.MDB)
[[ -f ${copies[0]} ]] || fail "no copy on the stick"
[[ $(sqlite3 "${copies[0]}" "PRAGMA integrity_check") == ok ]] || fail "the copy on the stick is not sound"
xdotool key Return; sleep 1
rm -f "$STICK"/VN_DATA_*.MDB

# 3. A larger database (about 30 MB of filler rows: the copy onto the stick
# takes a few seconds), then the stick taken out half a second after the
# folder is chosen.
q "CREATE TABLE RELLENO(a); WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 30000)
   INSERT INTO RELLENO SELECT randomblob(1000) FROM c;"
login_and_copy "$STICK"
xdotool key Return
while [[ $(count_named "Seleccione el destino") -ge 1 ]]; do sleep 0.05; done
sleep 0.5
fusermount -u -z "$STICK" || fail "the stick could not be taken out"
echo "stick-road: the stick was taken out at $(date +%T.%N)"
wait_outcome
shot copy-refused
# The companion also writes its outcome where the program's output goes.
grep -q "No se pudo realizar la copia de seguridad." "$WORK/kodavi.log" || fail "the copy was not refused"
grep -q "La carpeta $STICK ya no es la que se eligió" "$WORK/kodavi.log" || fail "the refusal does not name the folder"
[[ -z $(ls -A "$STICK") ]] || fail "something was left on the mount point's own folder: $(ls -A "$STICK")"
[[ $(ls -A "$DATA") == $'VN_DATA.MDB\nkodavi.lock' ]] || fail "leftovers beside the database: $(ls -A "$DATA")"
xdotool key Return; sleep 2
# The stick back: nothing of the refused copy on it.
for i in $(seq 1 50); do pgrep -f "kodavi_copiaseg $STICK" >/dev/null || break; sleep 0.2; done
mount_stick
[[ -z $(ls -A "$STICK") ]] || fail "the stick holds something of the refused copy: $(ls -A "$STICK")"

echo "stick-road: OK (pictures in $SHOTS; the refusal is $(printf '%02d' $((step)))-copy-refused.png)"
