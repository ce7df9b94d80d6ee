#!/usr/bin/env bash
# The load test through the UDR declarations. The scripts whose UDR run refuses a statement (an
# argument longer than a VARCHAR holds, written down in NAME.udr.diff) are left out: the load test
# wants every query answered.
#   udr_load.sh BUILD_DIR UDR_DECLARATIONS.sql LOAD_TEST_PROGRAM SCRIPT_DIR[:SCRIPT_DIR...] [threads] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 program=$3 scripts=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
IFS=: read -r -a dirs <<< "$scripts"
for dir in "${dirs[@]}"; do
    for f in "$dir"/*.sql; do
        p=${f%.sql}.udr.diff
        if [ -f "$p" ] && grep -q '^+Statement failed' "$p"; then
            echo "left out: $(basename "$f")"
            continue
        fi
        cp "$f" "$work/"
    done
done
"$here/../load/run.sh" "$build" "$decl" "$program" "$work" "$@"
