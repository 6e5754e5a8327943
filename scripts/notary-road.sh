#!/usr/bin/env bash
# A notary's whole road through the real program (build/kodavi) in X11
# windows under Xvfb and openbox, driven by xdotool, from an empty data
# folder and only through the program's screens: the first start (the sample
# parameters imported, the welcome, the holder notary registered as person and
# agent), the administrator's password set with `kodavi --clave-administrador`,
# the administrator's session (filing periods and the single-dwelling act code
# in "Parametros de Sistema", a document type, regime 1, the two parties in
# "Personas"), then the holder's session: the declarations administrator, a
# new deed (number 123, dated a week ago) with two parties, a property and two
# acts, DOLAR chosen and Return typed three times while the program is held
# (nothing stored in dollars at rate 1), confirmed in pesos (its interest
# checked against the filing periods), its sworn
# declaration printed to PDF from the report viewer's print dialog, the panel
# closed and the deed opened again for modification ("Ed"); then a rate
# deleted from "Monedas" with "Sí" and the rate window's close box clicked
# while the program is held (deleted once, the program running on).
#
#   scripts/notary-road.sh [SHOTS_FOLDER]
#
# Pictures of each step go to SHOTS_FOLDER (default: a temporary folder).
# The data folder is a new temporary folder; build/kodavi.INI is written for
# the run and put back afterwards. The database is only read (sqlite3) to
# check what the screens stored.
# Needs Xvfb, openbox, xdotool, ImageMagick (import), sqlite3 and pdftotext:
# `scripts/install-deps.sh --road` installs them.
# Exits non-zero when a step fails; the PDF must show the deed's number.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
BUILD=$ROOT/build
[[ -x $BUILD/kodavi ]] || { echo "build/kodavi missing: build it first" >&2; exit 2; }
for t in Xvfb openbox xdotool import sqlite3 pdftotext; do
  command -v $t >/dev/null || { echo "$t missing: run scripts/install-deps.sh --road" >&2; exit 2; }
done

WORK=$(mktemp -d /tmp/notary-road.XXXXXX)
SHOTS=${1:-$WORK/shots}
mkdir -p "$SHOTS"
SHOTS=$(cd "$SHOTS" && pwd)
DATA=$WORK/data
mkdir -p "$DATA"
PDF=$WORK/declaracion-123.pdf
DB=$DATA/VN_DATA.MDB

ROAD=notary-road
. scripts/road-kit.sh

# Message boxes are top-level windows named "Kodavi" beside the main window
# (the program's own windows live inside the main window: no name to wait for).
BASE_KODAVI=1
accept_box() { wait_named Kodavi $((BASE_KODAVI + 1)); sleep 0.3; xdotool key Return; sleep 0.7; }
pixel() { import -window root -crop "1x1+$1+$2" txt:- | tail -1 | grep -o '#[0-9A-Fa-f]*' | head -1; }
wait_kodavi_exit() {
  local i
  for i in $(seq 1 50); do kill -0 "$KOD_PID" 2>/dev/null || return 0; sleep 0.2; done
  kill "$KOD_PID" 2>/dev/null || true
}

start_desktop

printf '[VNFiles]\nDataPath=%s\n' "$DATA" >"$INI"
rm -f "$BUILD/Parametros.zip"

# The street prompt: search by name, take the first row.
street() { click 547 548 1.5; click 582 363 0.3; xdotool type "$1"; click 776 363 1; click 533 415 0.4
           xdotool key Return; sleep 1; }
menu_general() { # Tablas Maestras -> Parametros Generales -> the entry at y=$1
  click 116 27 0.6; click 159 162 0.6; click 357 "$1" 1.5; }

# 1. First start with the sample parameters in the program folder: they are
# imported (two messages), then the welcome and the holder-user registration.
cp samples/Parametros.zip "$BUILD/"
start_kodavi
shot import
xdotool key Return; sleep 5   # "Se van a importar nuevos parametros..."
wait_named Kodavi 2; shot imported
xdotool key Return; sleep 2   # "Finalizada con éxito la importación..."
[[ $(q "SELECT MIN(ParametrosParmFecha > 0) FROM PARAMETROS") == 1 ]] || fail "parameters date not stored"
sleep 1; shot welcome
xdotool key Return; sleep 2   # the welcome

# 2. The holder notary: person and agent. The CUIT carries its check digit;
# province, locality and street come from their prompts.
field 695 324 "ROMERO JULIA ESCRIBANA"
field 509 352 1
field 794 380 20000000
field 801 408 20200000006
prompt_code 533 436 12                         # VALDORRA
click 546 463 1.5; click 587 321 0.3; xdotool type "PUERTO LENAR"; click 721 321 1
click 533 372 0.4; xdotool key Return; sleep 1  # the locality, by name
click 546 519 1.5; click 582 363 0.3; xdotool type "SAN MARTIN"; click 776 363 1
click 533 415 0.4; xdotool key Return; sleep 1  # the street, by name
field 512 548 100
field 559 640 JROMERO
field 815 640 clave1
field 815 666 clave1
field 538 692 501
field 529 718 12
shot holder
click 772 743 2
[[ $(q "SELECT COUNT(*) FROM AGENTESSELLOS WHERE AgentesSellosUsr = 'JROMERO'") == 1 ]] || fail "holder not registered"
[[ $(q "SELECT COUNT(*) FROM AGENTESSELLOSLINEA WHERE RegimenesSellosId = 1") == 1 ]] || fail "holder's regime line"
shot login
click 722 549 1.5   # the login window's "Cerrar" ends the program
wait_kodavi_exit; KOD_PID=

# 3. The administrator's own password, from the command line (input not a
# terminal: two lines). A mismatch is refused first.
ADMIN_PWD="Clave.Admin-27"
printf 'una\notra\n' | "$BUILD/kodavi" --clave-administrador 2>"$WORK/clave.err" && fail "a mismatch was accepted"
grep -q "no coinciden" "$WORK/clave.err" || fail "no word about the mismatch"
printf '%s\n%s\n' "$ADMIN_PWD" "$ADMIN_PWD" | "$BUILD/kodavi" --clave-administrador >"$WORK/clave.out" \
  || fail "the password command failed: $(cat "$WORK/clave.out" "$WORK/clave.err")"
grep -q "ClaveHash=\$argon2id" "$INI" || fail "no password hash in the settings"
[[ $(q "SELECT COUNT(*) FROM PARAMETROS WHERE ParametrosPwdAdmin LIKE '\$argon2id%'") -ge 1 ]] || fail "no hash in the parameters"
grep -q "$ADMIN_PWD" "$INI" && fail "the password itself is in the settings"

# 4. The administrator's session. With a password of its own there is no
# warning about the installation's password.
start_kodavi
wait_named Kodavi 1
field 674 475 ORV 0.2
xdotool type "$ADMIN_PWD"; xdotool key Return; sleep 2.5
shot admin-about
xdotool key Escape; sleep 1.5
BASE_KODAVI=$(count_named Kodavi)

# 4a. "Tipos Documento": the list's "+" (the code is the highest plus 1).
menu_general 162
shot document-types
click 727 393 1.5
click 669 474 0.3; xdotool type DNI; xdotool key Tab; sleep 0.3
click 518 645 1.5
[[ $(q "SELECT DocCod || ' ' || Docdescripcion FROM DOCUMENTO") == "1 DNI" ]] || fail "document type not added"
click 755 667 1    # close the list: the application menu comes back

# 4b. "Parametros de Sistema", reached again after the document-type entry
# gave the menu bar way: the filing periods and the single-dwelling act code.
menu_general 276
xdotool type "$ADMIN_PWD"; xdotool key Return; sleep 1.5   # the editor's password
field 576 385 101 0.5    # "Código Activación NUVIL"
field 864 505 15 0.5     # "Período Presentación en Días"
field 864 529 10 0.5     # "Período Presentación Doc."
shot parameters
click 496 762 1.5        # Confirmar
[[ $(q "SELECT ParametrosPeriodo || '/' || ParametrosPeriodoDoc || '/' || ParametrosAlicuota FROM PARAMETROS") == "15/10/1010000" ]] \
  || fail "filing periods not stored: $(q 'SELECT ParametrosPeriodo, ParametrosPeriodoDoc, ParametrosAlicuota FROM PARAMETROS')"
click 785 762 1          # Cerrar

# 4c. Regime 1, the one every agent line names: the main menu panel's
# "Regímenes", "+".
click 365 619 1.5
click 952 358 1.5
field 678 494 "REGIMEN GENERAL" 0.5
field 536 518 RG 0.5
field 543 542 30 0.5
shot regime
click 728 638 1.5
[[ $(q "SELECT RegimenesSellosId || ' ' || RegimenesSellosClave FROM REGIMENESSELLOS") == "1 RG" ]] || fail "regime 1 not added"
click 886 716 1

# 4d. The two parties through "Personas" and its "+". Their names are typed
# with capitals (Shift+P in "PEREZ" stays a letter of the name).
person() { # cuit name street door
  click 820 366 1.5
  field 550 380 "$1"
  field 697 416 "$2"
  street "$3"
  field 513 580 "$4"
  shot person
  click 773 724 1.5
  xdotool key Return; sleep 1   # "El registro se ha ingresado correctamente"
  xdotool key Escape; sleep 1   # "Desea ingresar un registro nuevo?": No
}
click 912 342 1.5
person 27250000001 "GOMEZ ANA" BELGRANO 200
person 20260000005 "PEREZ LUIS" ALBERDI 300
shot persons
[[ $(q "SELECT COUNT(*) FROM CONTRIBUYENTESSELLOS WHERE ContribuyentesSellosNombreRs IN ('GOMEZ ANA', 'PEREZ LUIS')") == 2 ]] \
  || fail "persons not stored: $(q 'SELECT ContribuyentesSellosNombreRs FROM CONTRIBUYENTESSELLOS')"
click 872 754 1

# 4e. "Salir": the program ends (its backup copy speaks only when it fails).
click 639 719 3
wait_kodavi_exit; KOD_PID=

# 5. The holder's session: her login makes her the active agent.
start_kodavi
field 674 475 JROMERO 0.2
xdotool type clave1; xdotool key Return; sleep 2.5
shot about
xdotool key Escape; sleep 1.5
shot main-menu
[[ $(q "SELECT MIN(ParametrosAgente = 10000) FROM PARAMETROS") == 1 ]] || fail "the holder is not the active agent"
BASE_KODAVI=$(count_named Kodavi)

# 6. The declarations administrator ("Escrituras"), then "+".
click 365 342 2
shot administrator
click 1008 344 2
shot new-deed

# 7. Header: number and deed date (a week ago).
field 430 297 123 0.3
DEED_DATE=$(date -d "-7 days" +%d/%m/%Y)
field 549 297 "$DEED_DATE" 1.2
[[ $(count_named Kodavi) -le $BASE_KODAVI ]] || { shot header-message; fail "message after the deed date"; }
shot header

# 8. Two parties: person prompt, then the capacity prompt.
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

# 9. The property.
click 1005 447 1.5
field 632 425 100123 0.4
field 655 469 2001 0.4
field 655 505 250000 0.4
field 655 549 3001 0.4
field 655 577 4001 0.4
shot property
click 684 635 1.2

# 10. Two acts through the act panel. When an act or fee compares with the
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

# 10b. DOLAR chosen in the currency list, then Return typed three times
# while the program is held (a machine too busy to run it for a moment):
# the first confirms and brings the rate question, which opens on
# "Cancelar"; the second answers it; the third arrives behind that answer,
# before the question's rule has put the currency back, and confirms
# nothing. Nothing is stored in dollars at rate 1: the deed is not stored
# yet, and the panel shows PESOS again.
click 420 330 0.8
xdotool type D; sleep 0.3; xdotool key Return; sleep 1
shot dollar
kill -STOP "$KOD_PID"
xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.3
kill -CONT "$KOD_PID"
sleep 3
shot typed-ahead
[[ $(count_named Kodavi) -le $BASE_KODAVI ]] || { shot typed-ahead-message; fail "a message after the typed-ahead Returns"; }
[[ $(q "SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS") == 0 ]] \
  || fail "the typed-ahead Returns stored the deed: $(q 'SELECT MonedaId, MonedaCotizacion FROM DECJURESCRIBANOSSELLOS')"

# 11. Confirm: "Datos guardados con éxito".
click 691 760 2
shot confirmed
accept_box
[[ $(q "SELECT COUNT(*) FROM DECJURESCRIBANOSSELLOS") -ge 1 ]] || fail "deed not stored"
# (Money is stored in ten-thousandths: PESOS, currency 1, at rate 1.)
[[ $(q "SELECT MIN(MonedaId = 10000 AND MonedaCotizacion = 10000) FROM DECJURESCRIBANOSSELLOS") == 1 ]] \
  || fail "the deed is not stored in pesos: $(q 'SELECT MonedaId, MonedaCotizacion FROM DECJURESCRIBANOSSELLOS')"
# A week after the deed is inside the filing period of 15 working days: the
# payment falls due after the deed date and no interest is charged (with the
# periods left at 0 it fell due on the deed date itself).
[[ $(q "SELECT DecJurEscribanosSellosVencimie > DecJurEscribanosSellosFechaEsc FROM DECJURESCRIBANOSSELLOS") == 1 ]] \
  || fail "the payment falls due on the deed date: $(q 'SELECT DecJurEscribanosSellosFechaEsc, DecJurEscribanosSellosVencimie FROM DECJURESCRIBANOSSELLOS')"
[[ $(q "SELECT DecJurEscribanosSellosInteresA + DecJurEscribanosSellosInteresT FROM DECJURESCRIBANOSSELLOS") == 0 ]] \
  || fail "interest charged inside the filing period: $(q 'SELECT DecJurEscribanosSellosInteresA, DecJurEscribanosSellosInteresT FROM DECJURESCRIBANOSSELLOS')"

# 12. Print: the report viewer, its print button, destination file (PDF).
click 811 760 1
wait_named "Vista previa - .*" 1
sleep 1.5
shot viewer
# The preview is placed whole on the screen, centred: its print button is
# found from the window's own corner.
VIEWER=$(xdotool search --onlyvisible --name "^Vista previa - " | head -1)
xdotool mousemove --window "$VIEWER" 661 19 click 1; sleep 1.5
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

# 13. Close the panel; the administrator lists the deed.
click 991 760 1.5
shot administrator-with-deed

# 14. "Ed": the deed opened again for modification.
# The deed's row is the current one (a click on its number would view it).
click 1008 516 2
shot reopened-M
click 991 760 1.5
shot closed
# Nothing was changed since it opened: closing asked nothing.
[[ $(count_named Kodavi) -le $BASE_KODAVI ]] || { shot closing-question; fail "closing an unchanged deed asked"; }

# 15. "Monedas" from the menu bar, DOLAR, its first rate and "-": the rate
# window asks as it opens. "Sí" and then the rate window's close box are
# clicked while the program is held: the close arrives while the deletion
# runs and is dropped. The program lives, the rate is deleted once and its
# window closes by itself.
click 949 724 1.5
click 107 27 1; click 110 117 2
click 634 420 1; click 560 421 1.5
shot currencies
RATES=$(q "SELECT COUNT(*) FROM COTIZACIONES WHERE MonedaId = 20000")
click 792 450 0.3
wait_named Kodavi $((BASE_KODAVI + 1)); sleep 0.5
shot rate-question
kill -STOP "$KOD_PID"
click 634 500 0.3; click 783 437 0.3
kill -CONT "$KOD_PID"
sleep 3
shot rate-deleted
kill -0 "$KOD_PID" 2>/dev/null || { KOD_PID=; fail "the program ended after Sí and the close box"; }
[[ $(count_named Kodavi) -le $BASE_KODAVI ]] || fail "a message after Sí and the close box"
[[ $(q "SELECT COUNT(*) FROM COTIZACIONES WHERE MonedaId = 20000") == $((RATES - 1)) ]] \
  || fail "not exactly one rate deleted: $RATES before, $(q 'SELECT COUNT(*) FROM COTIZACIONES WHERE MonedaId = 20000') after"

echo "notary-road: OK (PDF $SHOTS/$(basename "$PDF"), pictures in $SHOTS)"
