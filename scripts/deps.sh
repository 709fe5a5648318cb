#!/usr/bin/env bash
# Installs the Debian packages Tolvara needs to build, test and run, when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config locales libjpeg62-turbo-dev libpng-dev libtiff-dev libgtest-dev libgmock-dev libeigen3-dev nlohmann-json3-dev
  qt6-base-dev xvfb xdotool xclip x11-apps imagemagick fonts-dejavu-core fonts-liberation2
  dbus-daemon at-spi2-core python3-gi gir1.2-atspi-2.0 desktop-file-utils qt6-translations-l10n
  dpkg-dev file lintian appstream librsvg2-bin)
if [ "${TOLVARA_WITH_FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-14-dev); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
