#!/usr/bin/env bash
# Declarations of other sizes over a database that uses the functions: first redeclare.sql through
# the real embedded engine, from a database declared with the UDR script of before results were
# sized (generated with --full-results); then scripts/declare.sh bringing such a database to the
# sized declarations, to those of the 1000-byte limit and back, each run once more to change nothing.
#   redeclare.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

python3 "$top/tools/catalog.py" --udr-sql "$work/tarvo-udr-before.sql" --full-results
# isql reads an INPUT path from the directory of the script: redeclare.sql is given the build's.
mkdir "$work/script"
sed "s|^INPUT sql/|INPUT $build/sql/|" "$here/redeclare.sql" > "$work/script/redeclare.sql"
cp "$here/redeclare.out" "$work/script/"
"$top/tests/sql/run.sh" "$build" "$work/tarvo-udr-before.sql" "$work/script/redeclare.sql" || fail "redeclare.sql"
# With TARVO_SQL_UPDATE=1 run.sh has written the expected output instead: keep it.
[ "${TARVO_SQL_UPDATE:-0}" != 1 ] || cp "$work/script/redeclare.out" "$here/redeclare.out"

# declare.sh reads the scripts from one directory, as they are installed.
mkdir "$work/sql"
ln -s "$top/sql/tarvo.sql" "$build"/sql/tarvo-*.sql "$build/sql/tarvo.json" "$work/sql/"
# declare.sh given a path opens it with the engine's own isql (of a Firebird tree with
# TARVO_FIREBIRD_ROOT: the system's isql-fb cannot read a later version's database file).
. "$top/scripts/engine.sh"
root=$("$top/scripts/fbroot.sh" "$build")
export FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA ISQL=$fb_isql
db=$work/d.fdb
{
    echo "CREATE DATABASE '$db' DEFAULT CHARACTER SET UTF8;"
    cat "$work/tarvo-udr-before.sql"
    echo "COMMIT;"
    echo "CREATE TABLE d_rows (s VARCHAR(40) CHARACTER SET ISO8859_1);"
    echo "CREATE VIEW d_view AS SELECT keyup(s, 100) AS k FROM d_rows;"
    echo "COMMIT;"
} | "$fb_isql" -q -b > "$work/create.log" 2>&1 || { cat "$work/create.log"; fail "the database"; }
# declare.sh must say a line matching the pattern, and exit with status 0.
says() {
    local pattern=$1 out
    shift
    out=$("$top/scripts/declare.sh" "$db" --sql-dir "$work/sql" "$@") || fail "declare.sh $*: $out"
    grep -qE "^$db: $pattern\$" <<< "$out" || fail "declare.sh $* said: $out (expected: $pattern)"
}
says "done: resized [0-9]+" --form udr
says "nothing to change" --form udr
says "done: resized [0-9]+" --form udr --text-bytes 1000
says "nothing to change" --form udr --text-bytes 1000
# A view made on the 1000-byte declarations keeps a column of their size: growing the function
# back names it.
echo "CONNECT '$db'; CREATE VIEW d_short AS SELECT keyup(s, 100) AS k FROM d_rows; COMMIT;" | "$fb_isql" -q -b
says "  keyup is used by column D_SHORT.K" --form udr
says "nothing to change" --form udr
echo "redeclare: passed on $fb_label"
