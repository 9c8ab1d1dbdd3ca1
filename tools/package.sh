#!/usr/bin/env bash
# Makes the desktop package: a release build without the checkout's assets as a fallback (so the
# installed game finds only its own), then a Debian package with CPack, checked with
# desktop-file-validate and appstreamcli. Prints the package's path.
#
#   tools/package.sh          then: sudo apt install ./build/package/deb/bananorbit_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/bootstrap.sh
cmake --preset package >/dev/null
cmake --build --preset package -j6
rm -rf build/package/deb
cpack --config build/package/CPackConfig.cmake -B build/package/deb
deb="$(ls build/package/deb/*.deb)"
# The installed files, validated where they are in the package.
check="$(mktemp -d /tmp/bananorbit-package-XXXXXX)"
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
desktop-file-validate "$check/usr/share/applications/org.bananorbit.Bananorbit.desktop"
appstreamcli validate --no-net "$check/usr/share/metainfo/org.bananorbit.Bananorbit.metainfo.xml"
echo "package: $deb"
