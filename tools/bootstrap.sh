#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Safe to run again: it only
# installs what is missing, never asks a question, and says what it did.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libopenal-dev libsndfile1-dev
  libsqlite3-dev libpugixml-dev nlohmann-json3-dev libfribidi-dev libcurl4-openssl-dev libssl-dev
  libunibreak-dev libthai-dev
  libfontconfig-dev fontconfig fonts-noto-core fonts-droid-fallback fonts-nanum
  libglib2.0-dev gsettings-desktop-schemas
  libgtest-dev libgmock-dev libbenchmark-dev
  libsystemd-dev
  xvfb xauth
  dbus-daemon dbus-bin dunst systemd
  clang-14 libclang-rt-14-dev
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "bootstrap: all build and test packages are installed"
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo=(sudo -n)
else
  echo "bootstrap: these packages are missing: ${missing[*]}" >&2
  echo "bootstrap: installing them needs root; run this script as root or with sudo available," >&2
  echo "bootstrap: or install them yourself: apt-get install ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
echo "bootstrap: done"
