#!/usr/bin/env bash
# Runs one SQL test through the real embedded Firebird engine and compares what isql prints with
# the expected output beside the script (NAME.sql prints NAME.out).
#   run.sh BUILD_DIR DECLARATIONS.sql NAME.sql [FORM]
# With a fourth argument other than "legacy" the declarations are another form's ("udr", or
# "udr-1000" for the UDR declarations of the 1000-byte text limit), and the expected output is
# NAME.out with NAME.FORM.diff applied when that file exists: the few answers that differ between
# the forms by the nature of the server's types (see the README), written down as a patch.
# With TARVO_SQL_UPDATE=1 the expected file is (re)written instead (for another form, the patch,
# or no patch when both forms print alike): review it before committing.
# Error positions print as lines of NAME.sql ("After line 12 in file NAME.sql"), whatever the
# declarations before it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 script=$3 form=${4:-legacy}
expected=${script%.sql}.out
patchfile=${script%.sql}.$form.diff
root=$("$here/../../scripts/fbroot.sh" "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo "SET NAMES UTF8;"
    echo "CREATE DATABASE '$work/t.fdb' DEFAULT CHARACTER SET UTF8;"
    cat "$decl"
    echo
    echo "COMMIT;"
    echo "SET LIST ON;"
} > "$work/head.sql"
head_lines=$(wc -l < "$work/head.sql")
cat "$work/head.sql" "$script" > "$work/all.sql"
# A fixed zone and locale: some functions read the time zone or the environment's language. TMP
# points into the scratch directory so that the UUID functions keep their state file there.
TZ=${TZ:-UTC} LC_ALL=${LC_ALL:-C.UTF-8} TMP=$work FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA \
    isql-fb -q -i "$work/all.sql" > "$work/raw" 2>&1 || true
awk -v file="$work/all.sql" -v head="$head_lines" -v name="$(basename "$script")" '
    {
        n = split($0, w, " ")
        if (n == 6 && (w[1] == "After" || w[1] == "At") && w[2] == "line" && w[4] == "in" && w[5] == "file" && w[6] == file) {
            if (w[3] >= head) print w[1] " line " (w[3] - head) " in file " name
            else print w[1] " line " w[3] " of the declarations"
            next
        }
        print
    }' "$work/raw" > "$work/out"
if [ "${TARVO_SQL_UPDATE:-0}" = 1 ]; then
    if [ "$form" != legacy ]; then
        if diff -u --label "$(basename "$expected")" --label "$(basename "$expected") ($form)" "$expected" "$work/out" > "$work/patch"; then
            rm -f "$patchfile"
            echo "both forms print alike: no $patchfile"
        else
            cp "$work/patch" "$patchfile"
            echo "wrote $patchfile"
        fi
    else
        cp "$work/out" "$expected"
        echo "wrote $expected"
    fi
    exit 0
fi
if [ "$form" != legacy ] && [ -f "$patchfile" ]; then
    if ! patch -s -o "$work/expected" "$expected" "$patchfile" > "$work/patch.log" 2>&1; then
        echo "$patchfile no longer applies to $(basename "$expected"):"
        cat "$work/patch.log"
        exit 1
    fi
    expected=$work/expected
fi
diff -u "$expected" "$work/out"
