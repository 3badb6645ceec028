#!/bin/sh
# package_test.sh BUILD_DIR SAMPLES VERSION BUILT_TRELMO_CLI
set -eu
build="$1" samples="$2" version="$3" built_cli="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

arch="$(dpkg --print-architecture)"
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
deb="$work/out/scorvale_${version}_${arch}.deb"
[ -f "$deb" ] || { ls "$work/out" >&2; fail "no $deb"; }

# lintian: no errors (warnings are shown, not failed on).
lintian --tag-display-limit 0 "$deb" > "$work/lintian.txt" 2>&1 || true
cat "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian reports errors"; fi

# Dependencies from the built programs.
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for lib in libqt6widgets6 libc6 libstdc++6 qt6-qpa-plugins; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib"
done

# The files where they belong.
dpkg -x "$deb" "$work/root"
for f in usr/bin/trelmo usr/bin/trelmo-cli \
         usr/share/applications/scorvale.desktop \
         usr/share/icons/hicolor/scalable/apps/scorvale.svg \
         usr/share/metainfo/example.scorvale.Scorvale.metainfo.xml \
         usr/share/scorvale/TRELMO.TXT \
         usr/share/doc/scorvale/copyright usr/share/doc/scorvale/changelog.gz; do
  [ -f "$work/root/$f" ] || fail "missing /$f"
done
[ -x "$work/root/usr/bin/trelmo" ] && [ -x "$work/root/usr/bin/trelmo-cli" ] || fail "programs not executable"
[ ! -e "$work/root/usr/share/scorvale/scorvale-uninstall" ] || fail "the plain installation's uninstaller is in the package"
if ldd "$work/root/usr/bin/trelmo" | grep -q 'not found'; then fail "trelmo needs a library that is not there"; fi

# The packaged trelmo-cli on a copy of the sample league gives what the built one gives.
mkdir "$work/league"
cp "$samples"/GOLF.* "$work/league/"
"$work/root/usr/bin/trelmo-cli" handicaps "$work/league/GOLF" --today 08-20-2026 > "$work/packaged.txt"
"$built_cli" handicaps "$work/league/GOLF" --today 08-20-2026 > "$work/built.txt"
[ "$(wc -l < "$work/packaged.txt")" -gt 10 ] || fail "packaged trelmo-cli listed too few players"
cmp "$work/packaged.txt" "$work/built.txt" || fail "packaged and built trelmo-cli differ"
"$work/root/usr/bin/trelmo-cli" export "$work/league/GOLF" --what games --output "$work/games.csv"
[ -s "$work/games.csv" ] || fail "packaged trelmo-cli exported nothing"
echo "package test: $deb passes"
