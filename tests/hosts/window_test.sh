#!/bin/sh
# The desktop host in a real X window: starts, carries the application icon, shows the first
# scene; made wider, shows the frame between black bars and maps clicks into it; unfocused (so
# in the background), takes a click on the button as a touch (the scene fades to the second
# colour); under a window manager, goes full screen with F11 and at the manager's request, the
# frame still whole between bars; and ends cleanly on SIGTERM with the conventional exit code
# 143. Opened with a landscape size, it shows the portrait frame between bars; with a zoom
# too large for the display, the window is made to fit it.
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

for tool in Xvfb xdotool xprop xclock openbox wmctrl import convert; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup installs it)"
done

xvfb_pid=""
host_pid=""
clock_pid=""
wm_pid=""
cleanup() {
    [ -n "$host_pid" ] && kill -KILL "$host_pid" 2>/dev/null
    [ -n "$clock_pid" ] && kill -TERM "$clock_pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill -TERM "$wm_pid" 2>/dev/null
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
black="0,0,0"
# Made 600 wide, the window shows the frame at the same scale from x = 120, with bars beside.
wide_w=600
wide_x=120
bar_x=60
# Full screen on the 800 x 1000 display: the frame is 750 x 1000, from x = 25.
screen_w=800
screen_h=1000

. "$(dirname "$0")/xvfb.sh"
start_xvfb 90 129 "${screen_w}x${screen_h}" "$work"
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

# Waits (up to 10 s) until the window is $1 x $2 ($3 says after what), and reads its place again.
wait_for_size() {
    tries=0
    while :; do
        eval "$(xdotool getwindowgeometry --shell "$window")"
        [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ] && return 0
        [ "$tries" -ge 100 ] && fail "window is ${WIDTH}x${HEIGHT} $3, expected $1x$2"
        sleep 0.1
        tries=$((tries + 1))
    done
}

xdotool windowsize "$window" "$wide_w" "$window_h" || fail "xdotool could not resize the window"
wait_for_size "$wide_w" "$window_h" "after resizing"
wait_for_colour "$bar_x" "$plain_y" 10 "$black"
wait_for_colour "$((wide_x + plain_x))" "$plain_y" 10 "$first"

# Another client takes the focus; the game goes to the background.
xclock >/dev/null 2>&1 &
clock_pid=$!
clock=$(timeout 10 xdotool search --sync --pid "$clock_pid" 2>/dev/null | head -n 1)
[ -n "$clock" ] || fail "xclock did not show a window"
xdotool windowfocus --sync "$window" && xdotool windowfocus --sync "$clock" ||
    fail "xdotool could not move the focus"
tries=0
until grep -q '^pauseBackgroundMusic' "$work/audio.log" 2>/dev/null; do
    [ "$tries" -ge 100 ] && fail "losing the focus did not send the game to the background"
    sleep 0.1
    tries=$((tries + 1))
done

# With no window manager to move the focus, the click reaches the still unfocused window.
xdotool mousemove "$((X + wide_x + button_x))" "$((Y + button_y))" click 1 ||
    fail "xdotool could not click"
wait_for_colour "$((wide_x + plain_x))" "$plain_y" 20 "$second"
wait_for_colour "$((wide_x + button_x))" "$button_y" 5 "$second"
import -window root "$work/second.png" 2>/dev/null
grep -q '^playEffect Music/button.ogg [1-9]' "$work/audio.log" ||
    fail "the button's sound was not played"
grep -q '^resumeBackgroundMusic' "$work/audio.log" || fail "the click did not bring the game back"

# A window manager, for full screen.
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
tries=0
until wmctrl -m >/dev/null 2>&1; do
    [ "$tries" -ge 100 ] && fail "openbox did not start"
    sleep 0.1
    tries=$((tries + 1))
done
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || fail "xdotool could not activate the window"
# F11 goes where the keyboard focus is, which the manager moves a moment after it activates.
tries=0
until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]; do
    [ "$tries" -ge 100 ] && fail "the window did not get the keyboard focus"
    sleep 0.1
    tries=$((tries + 1))
done
xdotool key F11 || fail "xdotool could not press F11"
wait_for_size "$screen_w" "$screen_h" "after F11"
wait_for_colour 10 500 10 "$black"
wait_for_colour 400 500 10 "$second"
import -window root "$work/full-screen.png" 2>/dev/null
xdotool key F11 || fail "xdotool could not press F11"
wait_for_size "$wide_w" "$window_h" "after the second F11"
# The manager's own full-screen request.
wmctrl -i -r "$window" -b add,fullscreen || fail "wmctrl could not ask for full screen"
wait_for_size "$screen_w" "$screen_h" "after the full-screen request"
wait_for_colour 10 500 10 "$black"
wait_for_colour 400 500 10 "$second"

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

# A landscape size is taken as the portrait frame between bars, and a zoom too large for the
# display is reduced until the window fits it (with no window manager, so that nothing else
# shrinks the window): 960 x 720 at 4 is 800 x 600 on the 800 x 1000 display, its 540 x 720
# frame shown 450 x 600 from x = 175.
kill -TERM "$wm_pid" && wait "$wm_pid" 2>/dev/null
wm_pid=""
env ${preload:+LD_PRELOAD="$preload"} SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
    "$host" --size 960x720 --zoom 4 --data "$work/data" --audio-log "$work/landscape-audio.log" \
    >"$work/landscape.log" 2>&1 &
host_pid=$!
window=$(timeout 20 xdotool search --sync --pid "$host_pid" --name '^Mossgrove$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window appeared for the landscape size"
wait_for_size 800 600 "at zoom 4"
wait_for_colour 80 300 20 "$black"
wait_for_colour 263 300 20 "$first"
# Given the frame's own shape, the window shows the frame alone, and clicks land in it.
xdotool windowsize "$window" 450 600 || fail "xdotool could not resize the window"
wait_for_size 450 600 "after resizing the landscape window"
wait_for_colour 10 300 10 "$first"
xdotool mousemove "$((X + 225))" "$((Y + 300))" click 1 || fail "xdotool could not click"
wait_for_colour 88 300 20 "$second"
kill -TERM "$host_pid"
wait "$host_pid"
code=$?
host_pid=""
[ "$code" -eq 143 ] || fail "the landscape host exited with $code after SIGTERM, not 143"
echo "window test: passed on $display"
