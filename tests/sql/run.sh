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
# The engine is the system's Firebird 3, or the tree TARVO_FIREBIRD_ROOT names (scripts/engine.sh).
# Where a later version's engine prints other messages, NAME.FORM.fbN.diff (NAME.fbN.diff for the
# legacy form) takes the place of NAME.FORM.diff from version N on (the one of the highest N up to
# the engine's); TARVO_SQL_UPDATE=1 on version N writes it only where the output differs from what
# the earlier versions' patches give.
# A script whose first line is "-- needs Firebird N" is skipped (exit status 77) on older versions.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 script=$3 form=${4:-legacy}
. "$here/../../scripts/engine.sh"
needs=$(sed -n '1s/^-- needs Firebird \([0-9]*\)$/\1/p' "$script")
if [ -n "$needs" ] && [ "$fb_major" -lt "$needs" ]; then
    echo "skipped: $(basename "$script") needs Firebird $needs, this is $fb_label"
    exit 77
fi
expected=${script%.sql}.out
patchfile=${script%.sql}.$form.diff
version_patch() {   # NAME[.FORM].fbN.diff
    if [ "$form" = legacy ]; then echo "${script%.sql}.fb$1.diff"; else echo "${script%.sql}.$form.fb$1.diff"; fi
}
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
    "$fb_isql" -q -i "$work/all.sql" > "$work/raw" 2>&1 || true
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
# The expected output: NAME.out, with the patch of the form and of the latest version up to this
# one (for writing version N's patch: up to N - 1).
apply_patch() {
    if ! patch -s -o "$work/expected" "$expected" "$1" > "$work/patch.log" 2>&1; then
        echo "$1 no longer applies to $(basename "$expected"):"
        cat "$work/patch.log"
        exit 1
    fi
}
if [ "${TARVO_SQL_UPDATE:-0}" = 1 ] && [ ! -f "$expected" ]; then
    [ "$form" = legacy ] || { echo "write $(basename "$expected") in the legacy form first"; exit 1; }
    cp "$work/out" "$expected"
    echo "wrote $expected"
    exit 0
fi
# The first version a script runs on writes its NAME.out and NAME.FORM.diff; later ones their own.
first=${needs:-3}
if [ "${TARVO_SQL_UPDATE:-0}" != 1 ] || [ "$fb_major" -gt "$first" ]; then
    upto=$fb_major
    [ "${TARVO_SQL_UPDATE:-0}" != 1 ] || upto=$((fb_major - 1))
    chosen=
    [ "$form" = legacy ] || [ ! -f "$patchfile" ] || chosen=$patchfile
    for ((v = 4; v <= upto; v++)); do [ ! -f "$(version_patch "$v")" ] || chosen=$(version_patch "$v"); done
    if [ -n "$chosen" ]; then apply_patch "$chosen"; else cp "$expected" "$work/expected"; fi
fi
if [ "${TARVO_SQL_UPDATE:-0}" = 1 ] && [ "$fb_major" -gt "$first" ]; then
    own=$(version_patch "$fb_major")
    if cmp -s "$work/expected" "$work/out"; then
        rm -f "$own"
        echo "$fb_label prints what the earlier versions do: no $own"
    else
        diff -u --label "$(basename "$expected")" --label "$(basename "$expected") ($form, Firebird $fb_major and later)" \
            "$expected" "$work/out" > "$own" || true
        echo "wrote $own"
    fi
    exit 0
fi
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
diff -u --label "$(basename "$expected")" --label "$(basename "$script" .sql) ($form, $fb_label)" "$work/expected" "$work/out"
