#!/bin/sh
# The desktop host in a real X window: starts, shows the first scene, takes a mouse click on
# the button (the scene fades to the second colour), carries the application icon, and ends
# cleanly on SIGTERM with the conventional exit code 143.
#
# usage: window_test.sh HOST_EXECUTABLE WORK_DIR
#
# Starts its own Xvfb on a free display; every wait has a deadline, and whatever it started is
# stopped on the way out.
set -u

host=$1
work=$2
rm -rf "$work"
mkdir -p "$work"

fail() {
    echo "window test: $*" >&2
    for f in host.log log.txt audio.log; do
        [ -s "$work/$f" ] && { echo "--- $f" >&2; tail -n 30 "$work/$f" >&2; }
    done
    exit 1
}

for tool in Xvfb xdotool xprop import convert; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup installs it)"
done

xvfb_pid=""
host_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill -KILL "$host_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The window manager's icon (_NET_WM_ICON: width, height, then ARGB pixels row by row) is the
# application icon's 128 x 128 picture.
icon_png=$(dirname "$0")/../../Resources/icons/hicolor/128x128/apps/com.plumtide.Mossgrove.png

# A 720 x 960 frame shown at zoom 0.5, so that clicks are scaled back into frame pixels: the
# window is 360 x 480, 0.46875 window pixels per design point.
frame_w=720
frame_h=960
window_w=360
window_h=480
plain_x=70  # design point (150, 512)
plain_y=240
button_x=180  # design point (384, 512), the button's centre
button_y=240
ring_x=147  # 70 points left of the button's centre, where play.png is plain green
ring_colour="66,196,99"
first="20,110,70"
second="40,60,170"

display=""
n=90
while [ "$n" -lt 130 ] && [ -z "$display" ]; do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        Xvfb ":$n" -screen 0 800x1000x24 -nolisten tcp >"$work/xvfb-$n.log" 2>&1 &
        xvfb_pid=$!
        tries=0
        while [ "$tries" -lt 50 ] && kill -0 "$xvfb_pid" 2>/dev/null; do
            # The lock names the server that owns the display: ours, not one started meanwhile.
            if [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$n-lock")" = "$xvfb_pid" ] &&
                DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
                display=":$n"
                break
            fi
            sleep 0.1
            tries=$((tries + 1))
        done
        if [ -z "$display" ]; then
            kill -TERM "$xvfb_pid" 2>/dev/null
            wait "$xvfb_pid" 2>/dev/null
            xvfb_pid=""
        fi
    fi
    n=$((n + 1))
done
[ -n "$display" ] || fail "no Xvfb could be started on displays :90 to :129"
export DISPLAY="$display"

# A host built with AddressSanitizer: Mesa's driver, which SDL unloads as the window closes,
# still holds a few blocks that LeakSanitizer cannot trace once it is unmapped; preloading it
# (after the sanitizer's runtime, which must come first) keeps it mapped and them reachable.
# SDL's D-Bus connection is never freed; window_lsan.supp names it.
preload=""
asan_runtime=$(ldd "$host" 2>/dev/null | awk '/libasan\.so/ { print $3; exit }')
if [ -n "$asan_runtime" ]; then
    driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1)
    preload="$asan_runtime${driver:+:$driver}"
    LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/window_lsan.supp"
    export LSAN_OPTIONS
fi

# x11 only: without an X server SDL would quietly fall back to an off-screen driver.
env ${preload:+LD_PRELOAD="$preload"} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$host" --size "${frame_w}x${frame_h}" --zoom 0.5 \
    --data "$work/data" --log "$work/log.txt" --audio-log "$work/audio.log" \
    >"$work/host.log" 2>&1 &
host_pid=$!

window=$(timeout 20 xdotool search --sync --name '^Mossgrove$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window named Mossgrove appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq "$window_w" ] && [ "$HEIGHT" -eq "$window_h" ] ||
    fail "window is ${WIDTH}x${HEIGHT}, expected ${window_w}x${window_h}"

# The icon's centre pixel, as the window carries it and as the picture has it. The window is
# mapped before the host has loaded its icon, so wait for the property (a slow sanitizer build
# takes a while).
expected=$(convert "$icon_png" -crop 1x1+64+64 -depth 8 rgba:- | od -An -tu1 |
    awk '{ printf "128x128 %.0f\n", (($4 * 256 + $1) * 256 + $2) * 256 + $3 }')
[ -n "$expected" ] || fail "cannot read $icon_png"
icon=""
for _ in $(seq 1 100); do
    icon=$(xprop -id "$window" -notype -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null |
        sed -n 's/^_NET_WM_ICON = //p' | awk -F', ' '{ print $1 "x" $2, $(3 + 64 * 128 + 64) }')
    [ -n "$icon" ] && break
    sleep 0.1
done
[ "$icon" = "$expected" ] || fail "the window's icon is \"${icon:-none}\", expected \"$expected\""

# "r,g,b" of the screen pixel at window point ($1, $2); empty when the screen cannot be read.
pixel() {
    import -window root png:- 2>/dev/null |
        convert png:- -crop "1x1+$((X + $1))+$((Y + $2))" -depth 8 rgb:- 2>/dev/null |
        od -An -tu1 | awk 'NF == 3 { print $1 "," $2 "," $3 }'
}

# Whether "r,g,b" $1 is within ${3:-2} of $2 in every channel.
close_to() {
    [ -n "$1" ] || return 1
    echo "$1 $2" | awk -F'[ ,]' -v tolerance="${3:-2}" '{
        for (i = 1; i <= 3; i++) {
            d = $i - $(i + 3)
            if (d < -tolerance || d > tolerance) exit 1
        }
    }'
}

# Waits (up to $3 seconds) until the pixel at window point ($1, $2) shows colour $4.
wait_for_colour() {
    deadline=$(($(date +%s) + $3))
    while :; do
        seen=$(pixel "$1" "$2")
        [ -n "$seen" ] && close_to "$seen" "$4" && return 0
        kill -0 "$host_pid" 2>/dev/null || fail "the host ended early (last pixel ${seen:-none})"
        [ "$(date +%s)" -ge "$deadline" ] && fail "pixel ($1, $2) is ${seen:-none}, not $4"
        sleep 0.2
    done
}

wait_for_colour "$plain_x" "$plain_y" 20 "$first"
# Not just a clear: the button's picture is drawn where it belongs.
ring=$(pixel "$ring_x" "$button_y")
close_to "$ring" "$ring_colour" 8 || fail "the button is not drawn (its ring is ${ring:-none})"
import -window root "$work/first.png" 2>/dev/null

xdotool mousemove "$((X + button_x))" "$((Y + button_y))" click 1 ||
    fail "xdotool could not click"
wait_for_colour "$plain_x" "$plain_y" 20 "$second"
wait_for_colour "$button_x" "$button_y" 5 "$second"
import -window root "$work/second.png" 2>/dev/null
grep -q '^playEffect Music/button.ogg [1-9]' "$work/audio.log" ||
    fail "the button's sound was not played"

kill -TERM "$host_pid"
tries=0
while kill -0 "$host_pid" 2>/dev/null; do
    [ "$tries" -ge 100 ] && fail "the host did not quit within 10 s of SIGTERM"
    sleep 0.1
    tries=$((tries + 1))
done
wait "$host_pid"
code=$?
host_pid=""
[ "$code" -eq 143 ] || fail "the host exited with $code after SIGTERM, not 143"
echo "window test: passed on $display"
