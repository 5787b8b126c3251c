#!/bin/bash
# The screens' figures as one table: bench_screens run RUNS times on every core and RUNS times
# as a small phone (two cores: taskset -c 0,1 with LP_NUM_THREADS=2), then bench_idle once in
# each, each figure the median over the runs (each run's figures are medians themselves).
# Ratios are against plain-GL replays drawn in the same run.
#
# usage: bench/report.sh [BUILD_DIR [RUNS]]     (default build/release, 3 runs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/bench_report.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The median of the numbers on stdin.
median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%.2f", v[int((NR + 1) / 2)]; else print "-" }'
}

# The median of the number right after the text $3 (a sed pattern) on the lines of file $1
# that start with $2.
field() {
    grep "^$2" "$1" | sed -n "s/^$2.*$3 *\(-\{0,1\}[0-9][0-9.]*\).*/\1/p" | median
}

# The median of the third word (the first figure) on the lines of file $1 that start with $2.
first_figure() {
    grep "^$2" "$1" | awk '{ print $3 }' | median
}

run_config() {
    local name=$1
    shift
    local out="$work/$name"
    : >"$out"
    for _ in $(seq "$runs"); do
        "$@" "$build/bench_screens" 2>/dev/null >>"$out"
    done
    echo
    echo "### $name (medians of $runs runs)"
    echo
    echo "| screen | frame ms | full list ms | now ms | frame / full list | frame / now |"
    echo "|---|---|---|---|---|---|"
    for screen in grooming dress-up show; do
        echo "| $screen | $(first_figure "$out" "$screen") |" \
            "$(field "$out" "$screen" "full list") | $(field "$out" "$screen" "| now") |" \
            "$(field "$out" "$screen" "frame\/full")x | $(field "$out" "$screen" "frame\/now")x |"
    done
    echo
    echo "| photo | window (changed frames only) | phone (every frame drawn but the photo's step) |"
    echo "|---|---|---|"
    for row in "tap frame ms|tap frame" "over an ordinary frame ms|over an ordinary frame" \
        "worst frame after the tap ms|worst frame after it" "tap to file on disk ms|tap to disk" \
        "on disk / read-back + encode + write alone|disk\/alone" \
        "on disk / (canvas drawn + that) alone|disk\/(draw+alone)"; do
        echo "| ${row%%|*} | $(field "$out" "photo window" "${row#*|}") |" \
            "$(field "$out" "photo phone" "${row#*|}") |"
    done
    echo
    echo "An ordinary show frame $(field "$out" "photo  " "an ordinary frame") ms; the photo's" \
        "canvas drawn alone $(field "$out" "photo  " "drawn alone") ms; read-back + encode +" \
        "write alone $(field "$out" "photo  " "encode alone") ms."
    echo
    echo "First finished frame: $(first_figure "$out" "first frame") ms after start" \
        "($(field "$out" "first frame" "start (") ms of CPU)."
    echo
    echo "Idle window (bench_idle, % of a core):"
    echo
    "$@" bench/bench_idle.sh "$build/mossgrove" 5 3 | sed 's/^/    /'
}

run_config "all cores" env
run_config "two cores" env LP_NUM_THREADS=2 taskset -c 0,1
