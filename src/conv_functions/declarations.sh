#!/usr/bin/env bash
# Prints the SQL declarations of the unit conversions, for pasting into sql/tarvo.sql: the paired
# conversions from their table in include/tarvo/unit_conversions.h (both functions of each row, in
# table order), then the eight conversions that are not a single scaling. The block between
# "unit conversions" and "end of unit conversions" in sql/tarvo.sql is this script's output.
# The declaration check of the test suite (every export declared, every declaration exported)
# catches a row added to the table but not pasted here.
#   src/conv_functions/declarations.sh > /tmp/units.sql
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
declare_one() {
    printf "DECLARE EXTERNAL FUNCTION %s DOUBLE PRECISION NULL\n" "$1"
    printf "    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT '%s' MODULE_NAME 'tarvo';\n" "$1"
}
echo "/* ---- unit conversions (printed by src/conv_functions/declarations.sh) ---- */"
sed -n 's/^ *X(\([a-z0-9_]*\), *\([a-z0-9_]*\),.*/\1 \2/p' "$top/include/tarvo/unit_conversions.h" |
    while read -r divide multiply; do
        declare_one "$divide"
        declare_one "$multiply"
    done
for name in mpgbgal2lp100km mpusgal2lp100km f2c c2f m2in in2m radtodeg degtorad; do
    declare_one "$name"
done
echo "/* ---- end of unit conversions ---- */"
