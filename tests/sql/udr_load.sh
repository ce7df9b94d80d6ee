#!/usr/bin/env bash
# The load test through the UDR declarations. The statements that the UDR form refuses (an argument
# longer than a VARCHAR holds, written down in NAME.udr.diff as an error in place of their columns)
# are left out of the scripts: the load test wants every query answered.
#   udr_load.sh BUILD_DIR UDR_DECLARATIONS.sql LOAD_TEST_PROGRAM SCRIPT_DIR[:SCRIPT_DIR...] [threads] [rounds]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1 decl=$2 program=$3 scripts=$4
shift 4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$scripts" "$work" <<'PY'
import os, re, sys
dirs, out = sys.argv[1].split(":"), sys.argv[2]
for d in dirs:
    for name in sorted(os.listdir(d)):
        if not name.endswith(".sql"):
            continue
        text = open(os.path.join(d, name), encoding="utf-8").read()
        diff = os.path.join(d, name[:-4] + ".udr.diff")
        refused = set()
        if os.path.exists(diff):
            for hunk in open(diff, encoding="utf-8").read().split("\n@@")[1:]:
                if "\n+Statement failed" in hunk:
                    refused |= {m.group(1).lower() for m in re.finditer(r"^-(\w+)\s", hunk, re.M)}
        if refused:
            kept = []
            for stmt in text.split(";"):
                aliases = {a.lower() for a in re.findall(r"\bAS\s+(\w+)", stmt, re.I)}
                if aliases & refused:
                    print("left out of %s: %s" % (name, " ".join(sorted(aliases & refused))))
                    continue
                kept.append(stmt)
            text = ";".join(kept)
        open(os.path.join(out, name), "w", encoding="utf-8").write(text)
PY
"$here/../load/run.sh" "$build" "$decl" "$program" "$work" "$@"
