#!/usr/bin/env python3
"""Calls every function of the build's manifest by the name it is declared with, through the real
embedded engine (the system's Firebird 3, or the tree of TARVO_FIREBIRD_ROOT): a name that became a
keyword of the engine's version ("Token unknown"), or one the engine resolves to something else,
fails here and names the function.

    called_by_name.py BUILD_DIR [FORM...]      (forms: legacy, udr; default both)

Each function is called once with NULL of each argument's declared type, in one isql session per
form; every call must print its name and no statement may fail.
"""

import os
import subprocess
import sys
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
top = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, os.path.join(top, "tests", "sweep"))
sys.path.insert(0, os.path.join(top, "scripts"))
import engine  # noqa: E402
import sweep  # noqa: E402  (the reader of the manifest)


def null_of(t):
    if t.kind == "text":
        return "CAST(NULL AS VARCHAR(1) CHARACTER SET %s)" % t.charset
    if t.kind == "blob":
        return "CAST(NULL AS BLOB SUB_TYPE TEXT)"
    if t.kind == "double":
        return "CAST(NULL AS DOUBLE PRECISION)"
    return "CAST(NULL AS %s)" % t.kind.upper()


def main(argv):
    if len(argv) < 2 or any(f not in ("legacy", "udr") for f in argv[2:]):
        print(__doc__, file=sys.stderr)
        return 2
    build, forms = os.path.abspath(argv[1]), argv[2:] or ["legacy", "udr"]
    fb = engine.engine()
    isql, label = fb.isql, fb.label
    root = engine.embedded_root(build)
    env = dict(fb.env, FIREBIRD=root, FIREBIRD_LOCK=os.path.join(root, "lock"), ISC_USER="SYSDBA",
               TZ=os.environ.get("TZ", "UTC"), LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"))
    failed = 0
    for form in forms:
        functions, declarations = sweep.read_manifest(os.path.join(build, "sql", "tarvo.json"), form)
        with tempfile.TemporaryDirectory() as work:
            env["TMP"] = work
            path = os.path.join(work, "declarations.sql")
            with open(path, "w", encoding="utf-8") as out:
                out.write(declarations)
            lines = ["SET NAMES UTF8;", "CREATE DATABASE '%s/n.fdb' DEFAULT CHARACTER SET UTF8;" % work,
                     "INPUT '%s';" % os.path.abspath(path), "COMMIT;", "SET HEADING OFF;"]
            for f in functions:
                call = "%s(%s)" % (f.name, ", ".join(null_of(a) for a in f.args))
                # Both branches print the name: whatever the call returns, it was called.
                lines.append("SELECT IIF(%s IS NULL, 'called %s', 'called %s') FROM rdb$database;"
                             % (call, f.key, f.key))
            script = os.path.join(work, "names.sql")
            with open(script, "w", encoding="utf-8") as out:
                out.write("\n".join(lines) + "\n")
            res = subprocess.run([isql, "-q", "-i", script], env=env, capture_output=True, text=True,
                                 errors="replace")
        said = res.stdout + res.stderr
        called = {w.split()[1] for w in said.splitlines() if w.startswith("called ")}
        missing = [f for f in functions if f.key not in called]
        for f in missing:
            print("FAIL %s: %s cannot be called by its declared name %s" % (label, f.key, f.name))
        if missing or "Statement failed" in said:
            print("isql said:\n" + "\n".join(l for l in said.splitlines() if l and not l.startswith("called ")))
            failed += 1
        else:
            print("%s: all %d functions of the %s form called by their declared names"
                  % (label, len(functions), form))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
