#!/usr/bin/env bash
# Runs one SQL test through the real embedded Firebird engine and compares what isql prints with
# the expected output beside the script (NAME.sql prints NAME.out).
#   run.sh BUILD_DIR DECLARATIONS.sql NAME.sql
# With TARVO_SQL_UPDATE=1 the expected file is (re)written instead: review it before committing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 script=$3
expected=${script%.sql}.out
root=$("$here/../../scripts/fbroot.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo "SET NAMES UTF8;"
    echo "CREATE DATABASE '$work/t.fdb' DEFAULT CHARACTER SET UTF8;"
    cat "$decl"
    echo "COMMIT;"
    echo "SET LIST ON;"
    cat "$script"
} > "$work/all.sql"
# A fixed zone and locale: some functions read the time zone or the environment's language. TMP
# points into the scratch directory so that the UUID functions keep their state file there.
TZ=${TZ:-UTC} LC_ALL=${LC_ALL:-C.UTF-8} TMP=$work FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA \
    isql-fb -q -i "$work/all.sql" > "$work/out" 2>&1 || true
if [ "${TARVO_SQL_UPDATE:-0}" = 1 ]; then
    cp "$work/out" "$expected"
    echo "wrote $expected"
    exit 0
fi
diff -u "$expected" "$work/out"
