#!/usr/bin/env bash
# UUIDs made by several processes at once that share the UUID state folder, as embedded clients,
# Classic servers or two servers of one user do: every isql process below runs its own embedded
# engine, half of them through the legacy declarations and half through the UDR ones, all with
# the same TMP. Then a second round after the first has ended, as after a restart. No value of any
# kind may be made twice.
#   processes.sh BUILD_DIR LEGACY.sql UDR.sql [PER_PROCESS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 legacy=$2 udr=$3 n=${4:-20000}
root=$("$here/../../scripts/fbroot.sh" "$build")
work=$(mktemp -d)
# TARVO_KEEP=1 keeps what the processes printed, in the folder named on stderr.
if [ -n "${TARVO_KEEP:-}" ]; then echo "keeping $work" >&2; else trap 'rm -rf "$work"' EXIT; fi
mkdir "$work/state"
chmod 700 "$work/state"

make_uuids() {   # make_uuids NAME DECLARATIONS
    {
        echo "SET NAMES UTF8;"
        echo "CREATE DATABASE '$work/$1.fdb' DEFAULT CHARACTER SET UTF8;"
        cat "$2"
        echo
        echo "COMMIT;"
        echo "SET HEADING OFF;"
        echo "SET TERM ^;"
        # Each kind in a run of its own: a process that alternates the kinds changes its node on
        # every call, which hides what the MAC kind does alone.
        echo "EXECUTE BLOCK RETURNS (u VARCHAR(36)) AS DECLARE i INTEGER = 0; BEGIN"
        echo "  WHILE (i < $n) DO BEGIN u = uuid1mac(); SUSPEND; i = i + 1; END"
        echo "  WHILE (i < 2 * $n) DO BEGIN u = expanduuidcompr(uuid1maccompr()); SUSPEND; i = i + 1; END"
        echo "  WHILE (i < 3 * $n) DO BEGIN u = uuid1rand(); SUSPEND; i = i + 1; END"
        echo "  WHILE (i < 4 * $n) DO BEGIN u = uuid4(); SUSPEND; i = i + 1; END"
        echo "END^"
    } > "$work/$1.sql"
    TMP=$work/state FIREBIRD=$root FIREBIRD_LOCK=$root/lock ISC_USER=SYSDBA \
        isql-fb -q -i "$work/$1.sql" 2>&1 | sed 's/ *$//' > "$work/$1.out"
}

status=0
round() {   # round NAME...: the processes at once
    local pids=() name
    for name in "$@"; do
        case $name in *udr*) make_uuids "$name" "$udr" & ;; *) make_uuids "$name" "$legacy" & ;; esac
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || { echo "an isql process failed"; status=1; }; done
}
round legacy1 legacy2 udr1 udr2
round legacy3 udr3

for f in "$work"/*.out; do
    made=$(grep -cE '^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$' "$f" || true)
    if [ "$made" -ne $((4 * n)) ]; then
        echo "$(basename "$f" .out): $made UUIDs instead of $((4 * n)):"; head -n 20 "$f"; status=1
    fi
done
repeats=$(grep -hE '^[0-9a-f]{8}-' "$work"/*.out | sort | uniq -d | wc -l)
echo "6 processes, $((24 * n)) UUIDs, $repeats made twice"
[ "$repeats" -eq 0 ] || status=1
[ -f "$work/state/uuid.state" ] || { echo "no state file in the shared folder"; status=1; }
exit $status
