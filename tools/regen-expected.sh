#!/bin/sh
# Remakes the parser's expected dumps from the receiver logs listed in
# tests/gps/expected/LOGS: NAME.jsonl with GPS alone, NAME.all.jsonl with
# every satellite system. Review the difference
# before keeping it: a changed line is a changed behaviour.
#
# Usage: tools/regen-expected.sh [PROGRAM]
#   PROGRAM  the built dravona (default: build/release/dravona)
#   DRAVONA_NMEA_DIR  the logs' folder (default: ../shared/nmea)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-"$root/build/release/dravona"}
logs=${DRAVONA_NMEA_DIR:-"$root/../shared/nmea"}
expected="$root/tests/gps/expected"

[ -x "$program" ] || { echo "regen-expected: no program at $program" >&2; exit 2; }
[ -d "$logs" ] || { echo "regen-expected: no log folder at $logs" >&2; exit 2; }

grep -v '^#' "$expected/LOGS" | while read -r name; do
    [ -n "$name" ] || continue
    # The same conversion as the test's (the parser reads bare LF alike).
    for talkers in gps all; do
        case $talkers in gps) out="$expected/$name.jsonl" ;; *) out="$expected/$name.all.jsonl" ;; esac
        perl -0777 -pe 's/(?<!\r)\n/\r\n/g' "$logs/$name" | "$program" dump --talkers $talkers - > "$out.new"
        mv "$out.new" "$out"
        echo "$name ($talkers): $(wc -l < "$out") lines"
    done
done
