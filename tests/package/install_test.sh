#!/bin/sh
# The installed layout: `cmake --install` into a scratch root, then the installed game is run
# from another working directory. It must find its data beside itself (also after the whole
# tree is moved), play the demo exactly as the build tree's copy does, and refuse to run, with
# exit code 1 and one line, when copied away from its data. The desktop entry, the AppStream
# metadata, the icons and the manual page that come with it are checked too.
#
# usage: install_test.sh BUILD_DIR SOURCE_DIR WORK_DIR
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
    echo "install test: $*" >&2
    exit 1
}

for tool in desktop-file-validate appstreamcli identify; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup installs it)"
done

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -n 3 "$work/install.log")"
root="$work/root/usr"
game="$root/bin/mossgrove"
app=com.plumtide.Mossgrove
[ -x "$game" ] || fail "no executable at bin/mossgrove"

cd "$work/elsewhere" || fail "cannot enter $work/elsewhere"

version=$("$game" --version) || fail "--version failed"
expected="mossgrove $(sed -n 's/^project(Mossgrove VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")"
[ "$version" = "$expected" ] || fail "--version says \"$version\", not \"$expected\""

# The demo, from the installed copy and from the build tree's, with the same seed.
play() { # $1: executable, $2: output folder
    mkdir -p "$2"
    "$1" --headless --script "$source/demo/tour.script" --out "$2/out" --data "$2/data" \
        --album "$2/album" --seed 7 --log "$2/log.txt" 2>"$2.stderr"
}
play "$game" installed || fail "the installed demo exited with $?: $(tail -n 3 installed.stderr)"
play "$build/mossgrove" built || fail "the build tree's demo exited with $?"
shots=$(grep -c '^ *shot ' "$source/demo/tour.script")
[ "$(ls installed/out | wc -l)" -eq "$shots" ] ||
    fail "the installed demo wrote $(ls installed/out | wc -l) of $shots screenshots"
for shot in built/out/*.png; do
    cmp -s "$shot" "installed/out/$(basename "$shot")" ||
        fail "$(basename "$shot") differs between the installed and the build tree's copy"
done
! grep -q '^E/' installed/log.txt || fail "the installed demo logged errors: $(grep -m 3 '^E/' installed/log.txt)"

# Moved as a whole, it still finds its data beside itself.
printf 'wait 0.2\nshot a.png\n' >short.script
mv "$work/root" "$work/moved"
"$work/moved/usr/bin/mossgrove" --headless --script short.script --out moved-out --data data \
    >/dev/null 2>moved.stderr || fail "the moved copy exited with $?: $(tail -n 2 moved.stderr)"
mv "$work/moved" "$work/root"

# Alone, it says where it looked and what to pass, and stops.
mkdir -p alone
cp "$game" alone/mossgrove
alone/mossgrove --headless --script short.script --out alone-out >alone.stdout 2>alone.stderr
code=$?
[ "$code" -eq 1 ] || fail "the copy without data exited with $code, not 1"
[ "$(wc -l <alone.stderr)" -eq 1 ] || fail "the copy without data said more than one line"
grep -q "no game data found in \".*/share/mossgrove\" or in \".*/alone/Resources\"; pass --resources DIR" alone.stderr ||
    fail "unexpected message: $(cat alone.stderr)"
[ ! -e alone-out ] || fail "the copy without data started playing"
alone/mossgrove --headless --script short.script --out alone-out --resources "$root/share/mossgrove" \
    >/dev/null 2>&1 || fail "the copy without data did not play with --resources"

# Desktop integration.
desktop="$root/share/applications/$app.desktop"
metainfo="$root/share/metainfo/$app.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $app.desktop"
appstreamcli validate --no-net "$metainfo" >appstream.log 2>&1 ||
    fail "appstreamcli rejects the metainfo: $(cat appstream.log)"
grep -q '<content_rating type="oars-1.1">' "$metainfo" || fail "the metainfo has no OARS rating"
grep -q '<screenshot type="default">' "$metainfo" || fail "the metainfo has no screenshot"
grep -q "^Icon=$app\$" "$desktop" || fail "the desktop entry names another icon"
for size in 16 24 32 48 64 128 256 512; do
    icon="$root/share/icons/hicolor/${size}x${size}/apps/$app.png"
    [ "$(identify -format '%wx%h' "$icon" 2>/dev/null)" = "${size}x${size}" ] ||
        fail "no ${size}x${size} icon at $icon"
done
[ -f "$root/share/icons/hicolor/scalable/apps/$app.svg" ] || fail "no scalable icon"

# The manual page describes every option that --help lists.
manual="$root/share/man/man6/mossgrove.6.gz"
gzip -t "$manual" 2>/dev/null || fail "no compressed manual page at $manual"
for option in $("$game" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    gzip -dc "$manual" | grep -q -- "$(echo "$option" | sed 's/-/\\\\-/g')" ||
        fail "the manual page does not describe $option"
done
[ -f "$root/share/doc/mossgrove/copyright" ] || fail "no copyright file"

echo "install test: passed"
