#!/usr/bin/env bash
# A long call of a blob function ends soon after its statement is cancelled, or after its client
# is killed: the server must not run on for minutes in a call nobody waits for.
#   cancel.sh DATABASE FORM
# DATABASE (localhost/PORT:/path/db.fdb) holds tarvo's functions in FORM (legacy or udr); ISC_USER
# and ISC_PASSWORD name an administrator, who may cancel any statement. The script makes a table
# with a blob of 64 MiB, built in the server by blobreplacestring, and, for each long call:
#   - runs it in one isql, and cancels it from a second attachment through MON$STATEMENTS;
#   - runs it in an isql that is then killed, and watches MON$STATEMENTS until the statement stops.
# Each must end within $limit seconds of the cancel or the kill.
set -euo pipefail
db=$1 form=$2
limit=${TARVO_CANCEL_LIMIT:-2}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
sql() { "${ISQL:-isql-fb}" -q -b -ch UTF8 "$db" "$@"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", b - a }'; }

# 1 024 x 1 024 letters, each replaced by 64 bytes of words: 67 108 864 bytes (64 MiB) of text, made
# by the server and stored in a table, so no client sends the blob and every call reads it from disk.
sql <<'EOF' || fail "making the large blob"
RECREATE TABLE cancel_blobs (id INTEGER, body BLOB SUB_TYPE TEXT CHARACTER SET UTF8);
COMMIT;
INSERT INTO cancel_blobs
    SELECT 1, blobreplacestring(blobreplacestring(CAST(RPAD('', 1024, 'x') AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8),
                                                  'x', RPAD('', 1024, 'y'), 1, 0),
                                'y', RPAD('', 63, 'abc Grusse ') || ASCII_CHAR(10), 1, 0)
    FROM rdb$database;
COMMIT;
EOF
size=$(printf 'SET HEADING OFF;\nSELECT blobsize(body) FROM cancel_blobs;\n' | sql | awk 'NF { print $1 }')
[ "$size" -gt 60000000 ] || fail "the large blob holds $size bytes"

# The long calls: each reads the whole blob and writes some 1 GiB into its result blob before the
# result is refused as too long (every search is linear, so only a large result keeps a call
# busy for seconds).
calls=(
    "u_blobreplacestring|SELECT blobsize(u_blobreplacestring(body, 'A', RPAD('', 200, 'x'), 1, 1)) FROM cancel_blobs;"
    "blobreplacestring|SELECT blobsize(blobreplacestring(body, 'a', RPAD('', 200, 'x'), 1, 1)) FROM cancel_blobs;"
)

# The attachment of the isql whose process is pid, once it has a statement running (empty if none).
running_attachment() {
    printf 'SET HEADING OFF;\nSELECT a.mon$attachment_id FROM mon$attachments a JOIN mon$statements s ON s.mon$attachment_id = a.mon$attachment_id WHERE a.mon$remote_pid = %s AND s.mon$state = 1;\n' "$1" \
        | sql | awk 'NF { print $1; exit }'
}
statements_running() {
    printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM mon$statements WHERE mon$attachment_id = %s AND mon$state = 1;\n' "$1" \
        | sql | awk 'NF { print $1 }'
}
wait_running() {
    local pid=$1 att=
    for _ in $(seq 100); do
        att=$(running_attachment "$pid")
        [ -n "$att" ] && { echo "$att"; return 0; }
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

for entry in "${calls[@]}"; do
    name=${entry%%|*} query=${entry#*|}

    # Cancelled through MON$STATEMENTS from a second attachment.
    echo "$query" > "$work/query.sql"
    "${ISQL:-isql-fb}" -q -ch UTF8 "$db" -i "$work/query.sql" > "$work/out" 2>&1 &
    pid=$!
    att=$(wait_running "$pid") || { wait "$pid" || true; fail "$name ($form) never ran: $(cat "$work/out")"; }
    sleep 1   # well inside the call
    kill -0 "$pid" 2>/dev/null || fail "$name ($form) ended within a second; make the blob larger: $(cat "$work/out")"
    start=$(now)
    printf 'DELETE FROM mon$statements WHERE mon$attachment_id = %s AND mon$state = 1;\nCOMMIT;\n' "$att" | sql \
        || fail "cancelling $name ($form)"
    deadline=$(awk -v s="$start" -v l="$limit" 'BEGIN { printf "%.3f", s + l }')
    while kill -0 "$pid" 2>/dev/null && awk -v n="$(now)" -v d="$deadline" 'BEGIN { exit !(n < d) }'; do sleep 0.05; done
    took=$(elapsed "$start" "$(now)")
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        fail "$name ($form) still ran $took s after its statement was cancelled"
    fi
    wait "$pid" 2>/dev/null || true
    grep -q 'operation was cancelled' "$work/out" || fail "$name ($form) was not cancelled: $(cat "$work/out")"
    echo "   $name ($form): cancelled through MON\$STATEMENTS, ended after $took s"

    # The client killed: the server notices the lost connection and stops the statement.
    "${ISQL:-isql-fb}" -q -ch UTF8 "$db" -i "$work/query.sql" > /dev/null 2>&1 &
    pid=$!
    att=$(wait_running "$pid") || { wait "$pid" || true; fail "$name ($form) never ran in the client to kill"; }
    sleep 1
    kill -0 "$pid" 2>/dev/null || fail "$name ($form) ended within a second in the client to kill"
    start=$(now)
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    deadline=$(awk -v s="$start" -v l="$limit" 'BEGIN { printf "%.3f", s + l }')
    while [ "$(statements_running "$att")" != 0 ] && awk -v n="$(now)" -v d="$deadline" 'BEGIN { exit !(n < d) }'; do
        sleep 0.1
    done
    took=$(elapsed "$start" "$(now)")
    if [ "$(statements_running "$att")" != 0 ]; then
        # Wait for it to end, so that the next call does not share the server with it.
        for _ in $(seq 300); do [ "$(statements_running "$att")" = 0 ] && break; sleep 1; done
        fail "$name ($form): the server ran the statement on $took s after its client was killed"
    fi
    echo "   $name ($form): client killed, the server's statement ended after $took s"
done
sql <<'EOF' || fail "dropping the large blob"
DROP TABLE cancel_blobs;
COMMIT;
EOF
