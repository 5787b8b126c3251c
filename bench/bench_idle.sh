#!/bin/sh
# CPU that the game burns while nothing happens, in the desktop window under its own Xvfb: the
# home menu left alone, the grooming screen left alone, and the window hidden (unmapped, as a
# window manager does on minimising; Xvfb has none to minimise with). Each figure is the
# process's user + system CPU time (every thread, Mesa's included) over a quiet stretch, as a
# percentage of one core; the median of the samples is printed with all of them.
#
# usage: bench_idle.sh MOSSGROVE_EXECUTABLE [SECONDS_PER_SAMPLE [SAMPLES]]
#
# Run it pinned to see a small machine:  LP_NUM_THREADS=2 taskset -c 0,1 bench_idle.sh ...
set -u

game=$1
seconds=${2:-5}
samples=${3:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_idle.XXXXXX")

fail() {
    echo "bench_idle: $*" >&2
    [ -s "$work/game.log" ] && tail -n 20 "$work/game.log" >&2
    exit 1
}

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (scripts/setup installs it)"
done

xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill -TERM "$xvfb_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

. "$(dirname "$0")/../tests/hosts/xvfb.sh"
start_xvfb 140 179 600x1000 "$work"
[ -n "$display" ] || fail "no Xvfb could be started on displays :140 to :179"
export DISPLAY="$display"

# A phone frame at half size: window pixels are half frame pixels.
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$game" --size 1080x1920 --zoom 0.5 \
    --data "$work/data" --album "$work/album" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^Mossgrove$' 2>/dev/null | head -n 1)
[ -n "$window" ] || fail "no window named Mossgrove appeared"
eval "$(xdotool getwindowgeometry --shell "$window")"

ticks_per_second=$(getconf CLK_TCK)
# utime + stime of the game, in clock ticks.
cpu_ticks() {
    awk '{ print $14 + $15 }' "/proc/$game_pid/stat"
}

# Prints "name median% (samples)" after letting the screen settle for $2 seconds.
measure() {
    sleep "$2"
    values=""
    i=0
    while [ "$i" -lt "$samples" ]; do
        kill -0 "$game_pid" 2>/dev/null || fail "the game ended during \"$1\""
        before=$(cpu_ticks)
        sleep "$seconds"
        after=$(cpu_ticks)
        values="$values $(echo "$before $after" |
            awk -v hz="$ticks_per_second" -v s="$seconds" '{ printf "%.1f", ($2 - $1) * 100 / hz / s }')"
        i=$((i + 1))
    done
    median=$(echo "$values" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    printf "%-16s %6s %% of a core   (samples:%s)\n" "$1" "$median" "$values"
}

# A click at frame pixel ($1, $2).
click() {
    xdotool mousemove "$((X + $1 / 2))" "$((Y + $2 / 2))" click 1 || fail "xdotool could not click"
}

measure "idle home" 3
click 721 1140 # play
sleep 2
click 295 1094 # the yellow man
measure "idle grooming" 3
xdotool windowunmap "$window" || fail "xdotool could not hide the window"
measure "hidden window" 2
