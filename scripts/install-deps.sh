#!/usr/bin/env bash
# Installs, from Debian's packages, everything Kodavi needs to build, run and
# test. Safe to run again: it only installs what is missing.
# p7zip-full is a test tool only: the tests open the export archive with 7z,
# a reader independent of the program's own (libarchive). openbox and xdotool
# drive the real-window tests (scripts/first-click-road.sh), which wait for
# openbox to manage the screen with xprop (x11-utils).
# locales holds the locale sources from which the decimal-comma tests make
# their locale with localedef. fusefat and dosfstools are test tools only:
# the copies onto a FAT file system (a USB stick's) are tested on an image
# made by mkfs.vfat and mounted by the user-space FAT driver. ntfs-3g is a
# test tool only: the copies onto an NTFS stick are tested on an image made
# by its mkntfs and mounted by its user-space driver. bindfs is a test
# tool only: a share whose files all show one fixed owner (a network share
# mounted for all users, a stick mounted without uid=) is tested on a bindfs
# mount that forces the owner. mount (mount and umount) makes the tests'
# overlay whose upper layer is a tmpfs, as on a live USB system with
# persistence (the kernel's own drivers; the tests run as root there).
#   --fuzz : also clang and its sanitizer and libFuzzer runtime (./kodavi.sh fuzz)
#   --road : also what scripts/notary-road.sh and scripts/stick-road.sh need
#            beyond the tests: the window grabber (ImageMagick's import) and
#            sqlite3
set -euo pipefail
PACKAGES=(cmake g++ make pkg-config qt6-base-dev libsqlite3-dev libpugixml-dev
  libsodium-dev libarchive-dev p7zip-full googletest libgtest-dev libbenchmark-dev
  fonts-liberation2 poppler-utils xdg-utils xauth xvfb qt6-translations-l10n
  openbox xdotool x11-utils locales fusefat dosfstools ntfs-3g bindfs mount)
case "${1:-}" in
  --fuzz) PACKAGES+=(clang libclang-rt-dev) ;;
  --road) PACKAGES+=(imagemagick sqlite3) ;;
esac
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
