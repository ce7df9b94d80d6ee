#!/usr/bin/env bash
# Declares the functions in a scratch embedded database and runs the load test against it.
#   run.sh BUILD_DIR DECLARATIONS.sql LOAD_TEST_PROGRAM SCRIPT_DIRS [threads] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 program=$3 scripts=$4
shift 4
# The engine: the system's Firebird 3 or the tree of TARVO_FIREBIRD_ROOT (scripts/engine.sh).
. "$here/../../scripts/engine.sh"
root=$("$here/../../scripts/fbroot.sh" "$build")
echo "load test on $fb_label"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA TZ=${TZ:-UTC} LC_ALL=${LC_ALL:-C.UTF-8}
{
    echo "SET NAMES UTF8;"
    echo "CREATE DATABASE '$work/load.fdb' DEFAULT CHARACTER SET UTF8;"
    cat "$decl"
    echo "COMMIT;"
} > "$work/create.sql"
"$fb_isql" -q -b -i "$work/create.sql" > "$work/create.log" 2>&1 || { cat "$work/create.log"; exit 1; }
# The functions the load test must see called, from the build's manifest; those of the UUID family
# that read the clock or randomness make a new UUID on every call, which must never repeat.
python3 - "$build/sql/tarvo.json" > "$work/functions.txt" <<'PY'
import json, sys
for f in json.load(open(sys.argv[1], encoding="utf-8"))["functions"]:
    uuid = f["family"] == "uuid_functions" and ({"clock", "random"} & set(f["reads"]))
    print(f["sql_name"].strip('"').lower() + (" uuid" if uuid else ""))
PY
"$program" "$work/load.fdb" "$work/functions.txt" "$scripts" "$@"
