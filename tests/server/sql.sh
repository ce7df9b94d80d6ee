#!/usr/bin/env bash
# Runs SQL tests in a database that already holds tarvo's functions, over whatever connection
# DATABASE names (localhost/PORT:/path/db.fdb), as the user of ISC_USER and ISC_PASSWORD, and
# compares what isql prints with NAME.out (for "udr", with NAME.udr.diff applied). ISQL names the
# isql (default isql-fb).
#   sql.sh DATABASE legacy|udr NAME.sql...
# Each script runs from a copy through INPUT, so error positions print as lines of NAME.sql, as in
# the embedded runs. Prints one line per script and a closing count; fails if any differs.
set -euo pipefail
db=$1 form=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
for script in "$@"; do
    name=$(basename "$script" .sql)
    dir=$work/$name
    mkdir "$dir"
    cp "$script" "$dir/$name.sql"
    printf "SET LIST ON;\nINPUT '%s';\n" "$name.sql" > "$dir/head.sql"
    expected=${script%.sql}.out
    if [ "$form" = udr ] && [ -f "${script%.sql}.udr.diff" ]; then
        patch -s -o "$dir/expected" "$expected" "${script%.sql}.udr.diff"
        expected=$dir/expected
    fi
    (cd "$dir" && "${ISQL:-isql-fb}" -q -ch UTF8 "$db" -i head.sql > out 2>&1) || true
    if diff -u --label "$name.out" --label "$name ($form, over $db)" "$expected" "$dir/out" > "$dir/diff"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL $name ($form)"
        head -n 60 "$dir/diff"
    fi
done
echo "sql: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
