#!/usr/bin/env bash
# Installs what building and testing need from Debian's packages, only what is missing.
set -euo pipefail

packages=(cmake g++ make python3 mingw-w64 wine wine32:i386 xvfb x11-apps imagemagick
          fonts-wine googletest libgtest-dev libgmock-dev clang libclang-rt-14-dev clang-format
          zlib1g-dev libz-mingw-w64-dev libssl-dev libcli11-dev nlohmann-json3-dev unzip
          help2man lintian dpkg-dev file man-db bsdextrautils strace nginx-light libcurl4-openssl-dev openssl curl
          libboost-dev)

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture (for 32-bit Wine)"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
  "${sudo_cmd[@]}" apt-get update -q
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi
echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
