#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Dorvexa need.
# Quick when everything is present; stops with a clear message when it cannot install.
set -euo pipefail

packages=(
  # build
  g++ make cmake ninja-build pkg-config
  qt6-base-dev libgif-dev libjpeg-dev libxcb1-dev
  # the X input extension's events, which the window move reads as the server sent them
  libxcb-xinput-dev
  # sound: playback in the window and sound files
  qt6-multimedia-dev libsndfile1-dev libpulse-dev
  # Qt's own Czech texts (the boxes' context menu), read at run time
  qt6-translations-l10n
  # tests, fuzzing and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
  # end-to-end runs under a real X server and window manager
  xvfb xauth openbox xdotool x11-utils x11-xkb-utils imagemagick python3-pil xclip
  # a private sound server whose null output the sound tests record
  pulseaudio pulseaudio-utils
  # a screen reader's view of the program through AT-SPI
  at-spi2-core dbus-daemon python3-pyatspi
  # the metric-compatible stand-ins for Times New Roman and Courier New
  fonts-liberation2 fontconfig
  # desktop integration checks and packaging
  desktop-file-utils appstream dpkg-dev file
  # the command-line translator: its argument parser, its manual page's check
  libcli11-dev man-db
  # the peer the command-line benchmark times (BSD morse), for bench/ only
  bsdgames
  # the peer the hearing benchmark runs (its MORSE_CW demodulator), for bench/ only
  multimon-ng
  # LineBreak.txt, from which tools/char_classes makes the line breaking's table
  unicode-data
  # the launch benchmark's watcher of the screen (X Damage), for bench/ only
  libxcb-damage0-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these Debian packages are missing and I am neither root nor able to use sudo:" >&2
  echo "  ${missing[*]}" >&2
  echo "setup: install them as root (apt-get install ${missing[*]}) and run this again." >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get update -qq ||
  ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "setup: could not install: ${missing[*]}" >&2
  echo "setup: check the network and the package sources, then run this again." >&2
  exit 1
fi
