# Sourced by the scripts that need an X server of their own (the window test, the idle
# benchmark). start_xvfb FIRST LAST WIDTHxHEIGHT LOG_DIRECTORY starts Xvfb on the first free
# display from :FIRST to :LAST, waits (with a deadline) until it answers, and sets `display`
# (":N", or empty when none could be started) and `xvfb_pid` (for the caller's clean-up).
start_xvfb() {
    local n=$1 last=$2 size=$3 logs=$4 tries
    display=""
    xvfb_pid=""
    while [ "$n" -le "$last" ] && [ -z "$display" ]; do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >"$logs/xvfb-$n.log" 2>&1 &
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
}
