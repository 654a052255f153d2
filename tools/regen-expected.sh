#!/bin/sh
# Remakes the parser's expected dumps (tests/gps/expected/NAME.jsonl) from the
# receiver logs listed in tests/gps/expected/LOGS. Review the difference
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
    # Only CR LF ends a line for the parser; the same conversion as the test's.
    perl -0777 -pe 's/(?<!\r)\n/\r\n/g' "$logs/$name" | "$program" dump - > "$expected/$name.jsonl.new"
    mv "$expected/$name.jsonl.new" "$expected/$name.jsonl"
    echo "$name: $(wc -l < "$expected/$name.jsonl") lines"
done
