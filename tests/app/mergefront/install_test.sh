#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed program, headless with the bot,
# from another folder: it must find its data beside itself, without --data.
# Usage: install_test.sh BUILD_DIR VERSION
set -euo pipefail
build="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/mergefront share/mergefront/scenes.json share/applications/mergefront.desktop \
         share/icons/hicolor/256x256/apps/mergefront.png; do
  [[ -f "$prefix/$f" ]] || { echo "not installed: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/mergefront.desktop"; fi
# The icon is a PNG of 256 x 256 (the header's width and height fields).
[[ "$(od -An -tx1 -j16 -N8 "$prefix/share/icons/hicolor/256x256/apps/mergefront.png" | tr -d ' \n')" == 0000010000000100 ]] \
  || { echo "the icon is not a 256x256 PNG"; exit 1; }

mkdir "$work/elsewhere"
cd "$work/elsewhere"
got="$("$prefix/bin/mergefront" --version)"
[[ "$got" == "mergefront $version" ]] || { echo "--version printed '$got'"; exit 1; }

"$prefix/bin/mergefront" --headless --autoplay --seed 1 --frames 120 --profile "$work/profile" --report r.json >out.txt 2>&1 \
  || { cat out.txt; echo "the installed program failed"; exit 1; }
grep -q '"seed"' r.json || { cat r.json; echo "no report"; exit 1; }

# Without its data, it says where it looked and stops with code 2.
mv "$prefix/share/mergefront" "$work/moved"
set +e
"$prefix/bin/mergefront" --headless --frames 1 --profile "$work/profile" >out.txt 2>&1
rc=$?
set -e
[[ $rc == 2 ]] || { cat out.txt; echo "exit code $rc without data"; exit 1; }
echo "installed and ran from $work/elsewhere"
