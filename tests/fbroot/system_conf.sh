#!/usr/bin/env bash
# The private root of the embedded engine over a system firebird.conf that allows other modules,
# as a DBA leaves it for an installed tarvo.so ("UdfAccess = Restrict UDF", or a directory named in
# full): the root must allow the build's folder only, so its engine loads the build's tarvo.so. A
# decoy tarvo.so in the allowed directory answers check_uuid with 42, the build's with 1.
# Each system file makes the root stale: fbroot.sh must remake it. Before that, the system file is
# put into the root unchanged, to show that the decoy is what such a root would load.
#   system_conf.sh BUILD_DIR CXX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$here/../..
build=$(cd "$1" && pwd)
cxx=$2
. "$top/scripts/engine.sh"
if [ -n "$fb_tree" ]; then src=$fb_tree; else src=$(dirname "$(fb_config --udfdir)"); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A build folder of its own (the root lives below it), holding the build's module, and the decoy.
mkdir -p "$work/build/udr" "$work/dba-udf"
cp "$build/tarvo.so" "$work/build/"
echo 'extern "C" int check_uuid(const char*) { return 42; }' > "$work/decoy.cpp"
"$cxx" -shared -fPIC "$work/decoy.cpp" -o "$work/dba-udf/tarvo.so"

call() {   # ROOT: what check_uuid answers in a new database, or isql's messages
    rm -f "$work/t.fdb"
    printf '%s\n' "CREATE DATABASE '$work/t.fdb';" \
        "DECLARE EXTERNAL FUNCTION check_uuid CSTRING(256) CHARACTER SET ISO8859_1 NULL" \
        "    RETURNS INTEGER BY VALUE ENTRY_POINT 'check_uuid' MODULE_NAME 'tarvo';" \
        "COMMIT;" "SET LIST ON;" \
        "SELECT check_uuid('6ba7b810-9dad-11d1-80b4-00c04fd430c8') AS R FROM RDB\$DATABASE;" > "$work/t.sql"
    { TMP=$work FIREBIRD=$1 FIREBIRD_LOCK=$1/lock ISC_USER=SYSDBA "$fb_isql" -q -i "$work/t.sql" 2>&1 || true; } \
        | awk '$1 == "R" {print $2; next} NF {print "isql: " $0}'
}

root=$("$top/scripts/fbroot.sh" "$work/build")
got=$(call "$root")
[ "$got" = 1 ] || fail "a root over the system's own file: check_uuid gave $got"

# The system's UdfAccess line, and whether the decoy lies where it points (a relative UDF is the
# system's own UDF directory, which this test cannot write to).
cases=("Restrict UDF|" "Restrict $work/dba-udf|decoy")
for c in "${cases[@]}"; do
    access=${c%|*}
    sed -E "s|^[[:space:]]*UdfAccess[[:space:]]*=.*|UdfAccess = $access|" "$src/firebird.conf" > "$work/dba.conf"
    grep -qx "UdfAccess = $access" "$work/dba.conf" || echo "UdfAccess = $access" >> "$work/dba.conf"
    if [ "${c#*|}" = decoy ]; then
        cp "$work/dba.conf" "$root/firebird.conf"
        got=$(call "$root")
        [ "$got" = 42 ] || fail "UdfAccess = $access: the unchanged file does not load the decoy ($got); the test shows nothing"
    fi
    [ "$(TARVO_FIREBIRD_CONF=$work/dba.conf "$top/scripts/fbroot.sh" "$work/build")" = "$root" ] || fail "the root moved"
    active=$(grep -Ei '^[[:space:]]*UdfAccess[[:space:]]*=' "$root/firebird.conf")
    [ "$active" = "UdfAccess = Restrict $work/build" ] || fail "UdfAccess = $access: the remade root allows: $active"
    got=$(call "$root")
    [ "$got" = 1 ] || fail "UdfAccess = $access: the remade root's check_uuid gave $got"
    echo "ok: UdfAccess = $access in the system's file, the build's module loaded"
done
