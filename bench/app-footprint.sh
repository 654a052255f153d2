#!/usr/bin/env bash
# Processor use and peak memory of the whole program in five situations (at
# rest, replays on the satellite screens and replays cycling through every
# screen, each at 1 and 10 epochs per second), and an upper bound on its
# start-up time. Builds nothing; run it on a release build. Not part of the
# test suite: it takes minutes and its figures depend on the machine.
#
# usage: bench/app-footprint.sh [DRAVONA] [--seconds N] [--settle N] [--runs N] [--screens U,L,B] [--log FILE]
#                               [--cases C,...] [--keep-drives 0|1] [--record 0|1] [--keep]
#                               [--platform NAME] [--args "ARGS"]
#   DRAVONA    the program (default build/release/dravona)
#   --cases    which of rest, replay-1, replay-10, cycle-1, cycle-10 to run
#              (default all)
#   --keep-drives  the registry's KeepDrives switch for every run (default:
#              as registered, which keeps drives)
#   --record   the registry's RecordReceiver switch for every run (default: as
#              registered, which records what the receiver sends)
#   --screens  upper screen, lower screen and band mode of the replays
#              (default 1,1,1: both Satellites screens; 3,1,2 shows the Speed
#              screen and the band's speed)
#   --seconds  length of each measured window (default 60)
#   --settle   seconds left to start-up before the window opens (default 2)
#   --runs     runs per case; the median is printed (default 3)
#   --log      the receiver log replayed (default demo/demo-drive.nmea), for
#              instance a receiver of several satellite systems
#   --keep     keep the scratch folder (logs, snapshots) for inspection
#   --platform the Qt platform of every run (default offscreen; xcb under a
#              virtual server measures the paints on an X server too)
#   --args     more options for the measured runs, split at blanks (for
#              instance "--fullscreen" or "--geometry 800x480")
#
# Each run ends through --quit-after, seconds after the window closes, the way
# the user's Exit ends it (a SIGTERM would too), so the measured window never
# includes a kill.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=""
seconds=60
settle=2
runs=3
screens=1,1,1
keep=0
log=""
only=""
keep_drives=""
record=""
platform=offscreen
extra=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seconds) seconds=$2; shift 2 ;;
        --settle) settle=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --screens) screens=$2; shift 2 ;;
        --log) log=$(realpath "$2"); shift 2 ;;
        --keep) keep=1; shift ;;
        --cases) only=$2; shift 2 ;;
        --keep-drives) keep_drives=$2; shift 2 ;;
        --record) record=$2; shift 2 ;;
        --platform) platform=$2; shift 2 ;;
        --args) read -r -a extra <<<"$2"; shift 2 ;;
        -h|--help) sed -n '2,34p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "app-footprint: unknown option $1" >&2; exit 2 ;;
        *) bin=$1; shift ;;
    esac
done
bin=${bin:-$here/build/release/dravona}
bin=$(realpath "$bin")
log=${log:-$here/demo/demo-drive.nmea}
[[ -x $bin ]] || { echo "app-footprint: $bin is not an executable" >&2; exit 2; }
[[ -r $log ]] || { echo "app-footprint: cannot read $log" >&2; exit 2; }
[[ -z $keep_drives || $keep_drives == 0 || $keep_drives == 1 ]] ||
    { echo "app-footprint: --keep-drives takes 0 or 1" >&2; exit 2; }
[[ -z $record || $record == 0 || $record == 1 ]] ||
    { echo "app-footprint: --record takes 0 or 1" >&2; exit 2; }

ticks=$(getconf CLK_TCK)
scratch=$(mktemp -d /tmp/dravona-footprint.XXXXXX)
if [[ $keep -eq 0 ]]; then
    trap 'rm -rf "$scratch"' EXIT
fi

# A private registry and data folder, registered once, copied fresh for each
# run so that no run sees what the previous one saved.
template=$scratch/template
mkdir -p "$template/data" "$template/config" "$scratch/runtime"
chmod 700 "$scratch/runtime"
env XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM=offscreen DRAVONA_UI=stderr DRAVONA_REGISTRY="$template/registry" \
    XDG_DATA_HOME="$template/data" XDG_CONFIG_HOME="$template/config" \
    "$bin" --register >"$scratch/register.log" 2>&1 ||
    { echo "app-footprint: dravona --register failed:" >&2; cat "$scratch/register.log" >&2; exit 1; }

# A number value (name, value), put under the user key of a registered home.
set_user_number() {
    [[ -n $3 ]] || return 0
    awk -v n="$2" -v v="$3" '{ print } /^key\tuser\t/ { print "number\t" n "\t" v }' "$1/registry" \
        >"$1/registry.new" && mv "$1/registry.new" "$1/registry"
    grep -q "^number	$2	$3\$" "$1/registry" ||
        { echo "app-footprint: could not set $2 in $1/registry" >&2; exit 1; }
}
set_keep_drives() {
    set_user_number "$1" KeepDrives "$keep_drives"
    set_user_number "$1" RecordReceiver "$record"
}
set_keep_drives "$template"

fresh_home() {
    local from=${2:-$template}
    rm -rf "$1"
    cp -a "$from" "$1"
    # The registry names the installation folder: the copy's own, so that what
    # a run saves there (configuration, kept drives) stays in its copy.
    sed -i "s|	$from/data/|	$1/data/|" "$1/registry"
    grep -q "	$1/data/" "$1/registry" || { echo "app-footprint: no installation folder in $1/registry" >&2; exit 1; }
}

# Replaces the calling (sub)shell, so that a background call's $! is the
# program's own process id.
run_env() {
    local dir=$1
    shift
    exec env XDG_RUNTIME_DIR="$scratch/runtime" QT_QPA_PLATFORM="$platform" DRAVONA_UI=stderr DRAVONA_REGISTRY="$dir/registry" \
        XDG_DATA_HOME="$dir/data" XDG_CONFIG_HOME="$dir/config" "$@"
}

# The same home with every screen selected and cycling on at one second, so
# that a replay passes through all ten screens: registered on its own (the
# registry names its installation folder), one short run writes the
# configuration file, whose fourth line then gets cycling flag 1 and period 1.
cycling=$scratch/cycling
mkdir -p "$cycling/data" "$cycling/config"
(run_env "$cycling" "$bin" --register >"$scratch/cycling.log" 2>&1) &&
    (run_env "$cycling" "$bin" --quit-after 0.3 >>"$scratch/cycling.log" 2>&1) ||
    { echo "app-footprint: writing the cycling configuration failed" >&2; exit 1; }
set_keep_drives "$cycling"
conf=$cycling/data/dravona/Data/Dravona.conf
sed -i -E '4s/^(([0-9]+ ){11})[0-9]+ [0-9]+ /\11 1 /' "$conf"
[[ $(sed -n 4p "$conf" | cut -d' ' -f1-13) == "1 1 1 1 1 1 1 1 1 1 1 1 1" ]] ||
    { echo "app-footprint: unexpected configuration line: $(sed -n 4p "$conf")" >&2; exit 1; }

# utime + stime of every thread, in clock ticks; the fields after the command
# name, which may itself hold spaces.
cpu_ticks() {
    local stat
    stat=$(<"/proc/$1/stat")
    stat=${stat##*) }
    awk '{ print $12 + $13 }' <<<"$stat"
}

hwm_kb() {
    awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"
}

alive() {
    [[ -r /proc/$1/stat ]] && [[ $(awk '{ print $3 }' <<<"$(sed 's/.*) //' "/proc/$1/stat")") != Z ]]
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print "n/a"; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.4f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# One run: prints "cpu_s_per_min peak_mb exit_status".
measure() {
    local name=$1 n=$2
    shift 2
    local dir=$scratch/$name-$n
    if [[ $name == cycle-* ]]; then
        fresh_home "$dir" "$cycling"
    else
        fresh_home "$dir"
    fi
    local quit
    # Five seconds to spare: on a loaded machine the steps around the window
    # take time of their own, and the run must not end inside it.
    quit=$(awk -v a="$settle" -v b="$seconds" 'BEGIN { print a + b + 5 }')
    run_env "$dir" "$bin" "$@" --quit-after "$quit" --snapshot "$dir/final.png" \
        >"$dir/stdout.log" 2>"$dir/stderr.log" &
    local pid=$!
    sleep "$settle"
    alive "$pid" || { echo "app-footprint: $name run $n ended during start-up" >&2; wait "$pid" || true; return 1; }
    [[ $(readlink "/proc/$pid/exe") == "$bin" ]] ||
        { echo "app-footprint: process $pid is not $bin" >&2; kill "$pid"; return 1; }
    local t0 c0
    t0=$(date +%s.%N)
    c0=$(cpu_ticks "$pid")
    sleep "$seconds"
    local hwm t1 c1
    hwm=$(hwm_kb "$pid")
    c1=$(cpu_ticks "$pid")
    t1=$(date +%s.%N)
    alive "$pid" || { echo "app-footprint: $name run $n ended before the window closed" >&2; wait "$pid" || true; return 1; }
    local status=0
    wait "$pid" || status=$?
    awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v kb="$hwm" -v st="$status" \
        'BEGIN { printf "%.3f %.1f %d\n", (c1 - c0) / hz / (t1 - t0) * 60, kb / 1024, st }'
}

declare -A cpu mem notes
cases=(rest replay-1 replay-10 cycle-1 cycle-10)
if [[ -n $only ]]; then
    IFS=, read -r -a cases <<<"$only"
fi
for c in "${cases[@]}"; do
    case $c in
        rest) args=() ;;
        replay-1) args=(--replay "$log" --rate 1 --main-screens --screens "$screens") ;;
        replay-10) args=(--replay "$log" --rate 10 --main-screens --screens "$screens") ;;
        cycle-1) args=(--replay "$log" --rate 1 --main-screens) ;;
        cycle-10) args=(--replay "$log" --rate 10 --main-screens) ;;
        *) echo "app-footprint: unknown case $c" >&2; exit 2 ;;
    esac
    : >"$scratch/$c.results"
    for ((n = 1; n <= runs; n++)); do
        measure "$c" "$n" ${args[@]+"${args[@]}"} ${extra[@]+"${extra[@]}"} >>"$scratch/$c.results"
        echo "  $c run $n: $(tail -1 "$scratch/$c.results")  (cpu s/min, peak MB, exit status)" >&2
    done
    cpu[$c]=$(awk '{ print $1 }' "$scratch/$c.results" | median)
    mem[$c]=$(awk '{ print $2 }' "$scratch/$c.results" | median)
    notes[$c]=$(awk '$3 != 0 { bad++ } END { print bad ? bad " run(s) exited non-zero" : "all exited 0" }' \
        "$scratch/$c.results")
done

# Start to home screen: the whole process's wall time with an exit requested
# 0.1 s in. It includes that 0.1 s, the teardown and the settings save, so it
# is an upper bound on the time the home screen takes to come up.
: >"$scratch/start.results"
for ((n = 1; n <= runs; n++)); do
    dir=$scratch/start-$n
    fresh_home "$dir"
    t0=$(date +%s.%N)
    (run_env "$dir" "$bin" --quit-after 0.1 >"$dir/stdout.log" 2>"$dir/stderr.log") || true
    t1=$(date +%s.%N)
    awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.3f\n", b - a }' >>"$scratch/start.results"
done
start=$(median <"$scratch/start.results")

printf '\n%s, %s s windows after %s s of start-up, median of %d runs, replays on screens %s, KeepDrives %s\n' \
    "$(basename "$bin")" "$seconds" "$settle" "$runs" "$screens" "${keep_drives:-as registered}"
printf 'platform %s, options: %s\n' "$platform" "${extra[*]:-none}"
printf '%-28s %14s %14s  %s\n' case "cpu s / min" "peak MB" notes
for c in "${cases[@]}"; do
    case $c in
        rest) label="at rest (home, no receiver)" ;;
        replay-1) label="replay 1 epoch/s" ;;
        replay-10) label="replay 10 epochs/s" ;;
        cycle-1) label="every screen, 1 epoch/s" ;;
        cycle-10) label="every screen, 10 epochs/s" ;;
    esac
    printf '%-28s %14s %14s  %s\n' "$label" "${cpu[$c]}" "${mem[$c]}" "${notes[$c]}"
done
printf '%-28s %14s s  (upper bound: wall time of a run that exits 0.1 s in; runs: %s)\n' \
    "start to home" "$start" "$(paste -sd' ' "$scratch/start.results")"
printf 'peak MB is VmHWM in MiB, read while the program ran; cpu is utime+stime of all threads\n'
[[ $keep -eq 1 ]] && printf 'logs and final snapshots kept in %s\n' "$scratch"
exit 0
