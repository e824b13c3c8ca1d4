#!/usr/bin/env bash
# Installs every Debian package that the build, the program and the tests need.
# Idempotent: when everything is there it only asks dpkg and returns.
set -euo pipefail
PKGS=(
  qt6-base-dev libqt6opengl6-dev libqt6sql6-mysql libqt6sql6-sqlite
  qt6-serialport-dev qt6-charts-dev qt6-multimedia-dev qt6-webengine-dev
  mariadb-server mariadb-client
  libssl-dev openssl libcurl4-openssl-dev libzip-dev libxlsxwriter-dev
  libgtest-dev cmake ninja-build pkg-config ccache g++ lld clang-format
  xvfb xauth fonts-dejavu-core fonts-liberation poppler-utils unzip python3 python3-aiosmtpd python3-pyftpdlib python3-openssl
  qt6-translations-l10n breeze-icon-theme libqt6svg6 sane-utils
)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Instalando paquetes: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
