#!/usr/bin/env bash
# Holds the declaration script against the module: every declared ENTRY_POINT must be exported,
# and every exported symbol must be either declared or listed as an exported helper or datum.
#   check_exports.sh tarvo.so tarvo.sql exported_helpers.txt
set -euo pipefail
module=$1 script=$2 helpers=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -o "ENTRY_POINT '[^']*'" "$script" | sed "s/ENTRY_POINT '\(.*\)'/\1/" | sort > "$work/declared"
sort -u "$work/declared" > "$work/declared.u"
if ! cmp -s "$work/declared" "$work/declared.u"; then
    echo "entry points declared more than once:"; comm -23 "$work/declared" "$work/declared.u" | uniq; exit 1
fi
nm -D --defined-only "$module" | awk '{print $NF}' | sort -u > "$work/exported"
grep -v '^\s*\(#\|$\)' "$helpers" | awk '{print $1}' | sort -u > "$work/helpers"
cat "$work/declared.u" "$work/helpers" | sort -u > "$work/known"
status=0
missing=$(comm -23 "$work/declared.u" "$work/exported")
if [ -n "$missing" ]; then echo "declared but not exported:"; echo "$missing"; status=1; fi
stray=$(comm -13 "$work/known" "$work/exported")
if [ -n "$stray" ]; then echo "exported but neither declared nor a listed helper:"; echo "$stray"; status=1; fi
also=$(comm -12 "$work/declared.u" "$work/helpers")
if [ -n "$also" ]; then echo "listed as helpers but declared as SQL functions:"; echo "$also"; status=1; fi
count=$(wc -l < "$work/declared.u")
[ $status -eq 0 ] && echo "ok: $count entry points declared and exported"
exit $status
