#!/usr/bin/env bash
# Remakes the README's gallery: one picture of every upper screen, every lower
# screen and every band mode, each drawn by `dravona render` from the demo
# drive at the same moment of the drive. Builds nothing.
#
# usage: tools/make-gallery.sh [DRAVONA] [OUT_DIR]
#   DRAVONA  the program (default build/release/dravona)
#   OUT_DIR  where the pictures go (default docs/gallery)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bin=${1:-$here/build/release/dravona}
out=${2:-$here/docs/gallery}
log=$here/demo/demo-drive.nmea
# Well into the drive: on the open road after the climb, with a history to graph.
epochs=640

[[ -x $bin ]] || { echo "make-gallery: $bin is not an executable" >&2; exit 2; }
[[ -r $log ]] || { echo "make-gallery: cannot read $log" >&2; exit 2; }
mkdir -p "$out"

# The same pictures on every machine: local time is UTC, no display is used.
runtime=$(mktemp -d /tmp/dravona-gallery.XXXXXX)
trap 'rm -rf "$runtime"' EXIT
export TZ=UTC QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime

upper_names=(satellites map speed acceleration clock)
lower_names=(satellites speed-history altitude-history date heading)
band_names=(local-time speed route)

render() {
    local name=$1
    shift
    "$bin" render "$log" --epochs "$epochs" "$@" --out "$out/$name.png"
    echo "$out/$name.png"
}

# Each upper screen over the lower Satellites screen, each lower screen under
# the upper Satellites screen, each band mode between Speed and Speed history.
for n in 1 2 3 4 5; do
    render "upper-$n-${upper_names[n - 1]}" --upper "$n" --lower 1 --band 1
done
for n in 1 2 3 4 5; do
    render "lower-$n-${lower_names[n - 1]}" --upper 1 --lower "$n" --band 1
done
for n in 1 2 3; do
    render "band-$n-${band_names[n - 1]}" --upper 3 --lower 2 --band "$n"
done
# The main screens on two common panels, drawn at the panel's own scale: a
# landscape 800 x 480 (side by side) and a portrait 480 x 800 (stacked).
render panel-800x480 --upper 3 --lower 2 --band 1 --size 800x480
render panel-480x800 --upper 1 --lower 1 --band 3 --size 480x800
