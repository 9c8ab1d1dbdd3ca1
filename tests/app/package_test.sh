#!/usr/bin/env bash
# The desktop package as a player gets it: the .deb made from this build (cpack), unpacked into a
# temporary root (dpkg-deb -x) instead of installed, its desktop entry and AppStream metadata
# validated, and the installed binary run headless from there, finding its assets in its own
# install prefix without --assets.
#
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$1"
for tool in cpack dpkg-deb desktop-file-validate appstreamcli python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "package_test: $tool is missing (tools/bootstrap.sh installs desktop-file-utils and appstream)" >&2
    exit 1
  fi
done
work="$(mktemp -d /tmp/bananorbit-package-test-XXXXXX)"
trap 'rm -rf "$work"' EXIT
id=org.bananorbit.Bananorbit

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "package_test: cpack failed" >&2
  exit 1
fi
debs=("$work"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package_test: expected one .deb, got: ${debs[*]}" >&2; exit 1; }
deb="${debs[0]}"
depends="$(dpkg-deb -f "$deb" Depends)"
for needed in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libopenal1 libsqlite3-0 fonts-noto-core; do
  case ", $depends," in
    *", $needed"[,\ ]*) ;;
    *) echo "package_test: the package does not depend on $needed: $depends" >&2; exit 1 ;;
  esac
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/bananorbit usr/share/bananorbit/assets/bananorbit-assets usr/share/bananorbit/assets/levels.json \
            "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
            "usr/share/icons/hicolor/scalable/apps/$id.svg"; do
  [ -f "$root/$file" ] || { echo "package_test: the package has no $file" >&2; exit 1; }
done
for size in 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
  # A PNG of exactly that size: the signature, then the IHDR chunk's width and height.
  python3 - "$icon" "$size" <<'PY' || exit 1
import struct, sys
data = open(sys.argv[1], "rb").read(24)
size = int(sys.argv[2])
if data[:8] != b"\x89PNG\r\n\x1a\n" or struct.unpack(">II", data[16:24]) != (size, size):
    sys.exit(f"package_test: {sys.argv[1]} is not a {size}x{size} PNG")
PY
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 || {
  cat "$work/appstream.log" >&2
  exit 1
}
grep -q '^Exec=bananorbit$' "$root/usr/share/applications/$id.desktop"

# Run from another folder, with no --assets: the binary must take the assets of its own prefix.
cd "$work"
status=0
"$root/usr/bin/bananorbit" --headless --frames 30 --data-dir "$work/data" >"$work/out.txt" 2>"$work/err.txt" || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/err.txt" >&2
  echo "package_test: the installed game exited with status $status" >&2
  exit 1
fi
if ! grep -qF "assets in $root/usr/share/bananorbit/assets" "$work/data/bananorbit.log"; then
  grep -F "starting" "$work/data/bananorbit.log" >&2 || true
  echo "package_test: the installed game did not take the assets of its own prefix" >&2
  exit 1
fi
echo "package_test: $(basename "$deb") ($(stat -c %s "$deb") bytes) installs and runs"
