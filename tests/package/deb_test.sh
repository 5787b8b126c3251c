#!/bin/sh
# The Debian package, as a family would get it: lintian finds no error in it; unpacked into a
# scratch root (dpkg-deb -x), its game plays the headless demo from another working directory;
# its desktop entry and AppStream metadata validate; dpkg-shlibdeps gave it its dependencies.
#
# usage: deb_test.sh PACKAGE_BUILD_DIR SOURCE_DIR WORK_DIR
set -u

build=$1
source=$2
work=$3
rm -rf "$work"
mkdir -p "$work/elsewhere"
work=$(cd "$work" && pwd)
build=$(cd "$build" && pwd)
source=$(cd "$source" && pwd)

fail() {
    echo "package test: $*" >&2
    exit 1
}

for tool in dpkg-deb lintian desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup installs it)"
done

set -- "$build"/mossgrove_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one mossgrove_*.deb in $build, found: $*"
deb=$1

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libegl1 libgles2 libpugixml1v5 libc6; do
    echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian finds errors: $(grep '^E:' "$work/lintian.log")"
grep '^W:' "$work/lintian.log" | sed 's/^/package test: lintian /'

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
game="$work/root/usr/games/mossgrove"
[ -x "$game" ] || fail "no executable at /usr/games/mossgrove"

cd "$work/elsewhere" || fail "cannot enter $work/elsewhere"
"$game" --headless --script "$source/demo/tour.script" --out out --data data --album album \
    --seed 7 --log log.txt 2>stderr.txt || fail "the demo exited with $?: $(tail -n 3 stderr.txt)"
shots=$(grep -c '^ *shot ' "$source/demo/tour.script")
[ "$(ls out | wc -l)" -eq "$shots" ] || fail "the demo wrote $(ls out | wc -l) of $shots screenshots"
! grep -q '^E/' log.txt || fail "the demo logged errors: $(grep -m 3 '^E/' log.txt)"
[ "$(find album -name '*.jpg' | wc -l)" -ge 1 ] || fail "the demo saved no photo"

desktop-file-validate "$work/root/usr/share/applications/com.plumtide.Mossgrove.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/com.plumtide.Mossgrove.metainfo.xml" \
    >appstream.log 2>&1 || fail "appstreamcli rejects the metainfo: $(cat appstream.log)"

echo "package test: $(basename "$deb") passed"
