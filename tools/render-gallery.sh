#!/bin/sh
# Draws every window that `dravona render --window` knows into OUT/NAME.png,
# with the demo drive recorded as the old Trak and the waypoints, route and
# alarms of demo/gallery.
#
# Usage: tools/render-gallery.sh [DRAVONA] [OUT]   (from the repository's top)
set -eu
BIN=${1:-build/release/dravona}
OUT=${2:-docs/gallery}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
export XDG_CONFIG_HOME="$T/config" XDG_DATA_HOME="$T/data" DRAVONA_REGISTRY="$T/registry"
export DRAVONA_UI=stderr QT_QPA_PLATFORM=offscreen
# The Trips window shows local times: the same pictures on every machine.
export TZ=UTC
"$BIN" --register >/dev/null
# A short run writes the configuration file; its remembered paths are then set.
"$BIN" --quit-after 0.2 >/dev/null 2>&1 || true
"$BIN" record demo/demo-drive.nmea "$T/drive.trk" >/dev/null
# The same drive kept, for the Trips window.
mkdir -p "$T/data/dravona/Traks"
cp "$T/drive.trk" "$T/data/dravona/Traks/2026-06-15_083000.trk"
CONF="$T/data/dravona/Data/Dravona.conf"
awk -v alm="$PWD/demo/gallery/demo.alm" -v wpt="$PWD/demo/gallery/demo.wpt" \
    -v trk="$T/drive.trk" -v rte="$PWD/demo/gallery/demo.rte" \
    'NR == 7 { print alm; next } NR == 8 { print wpt; next } NR == 9 { print trk; next }
     NR == 10 { print rte; next } { print }' "$CONF" > "$T/conf" && mv "$T/conf" "$CONF"
mkdir -p "$OUT"
WINDOWS=$("$BIN" render --window 2>&1 | sed -n 's/^Windows: //p')
for w in $WINDOWS; do
    "$BIN" render --window "$w" --out "$OUT/$w.png" 2>/dev/null
    echo "$OUT/$w.png"
done
