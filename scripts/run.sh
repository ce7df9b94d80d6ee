#!/usr/bin/env bash
# Builds tarvo, creates a scratch embedded database with every function declared, and runs SQL in
# it through Firebird's own isql: the example script by default, or the file or query given.
#   scripts/run.sh                      the examples in examples/demo.sql
#   scripts/run.sh my.sql               a SQL file of yours
#   scripts/run.sh "SELECT dtime(CURRENT_TIMESTAMP) FROM rdb\$database"
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build
mkdir -p "$build"
"$top/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target tarvo > "$build/build.log" 2>&1 || { tail -50 "$build/build.log"; exit 1; }
root=$("$top/scripts/fbroot.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -eq 0 ]; then
    user="$top/examples/demo.sql"
elif [ -f "$1" ]; then
    user=$1
else
    printf '%s;\n' "${1%;}" > "$work/query.sql"
    user=$work/query.sql
fi
{
    echo "SET NAMES UTF8;"
    echo "CREATE DATABASE '$work/scratch.fdb' DEFAULT CHARACTER SET UTF8;"
    cat "$top/sql/tarvo.sql"
    echo "COMMIT;"
    echo "SET LIST ON;"
    cat "$user"
} > "$work/all.sql"
FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA isql-fb -q -i "$work/all.sql"
