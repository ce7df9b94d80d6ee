#!/usr/bin/env python3
"""A catalog row whose entry point has no body must fail the module's link.

Usage: missing_body.py CXX LINK_FLAG...

A catalog of two functions gives the list of exported names; a module that defines only one of
them is linked with the module's own link checks and must be refused, naming the missing one. The
same module with both bodies must link, so the refusal is the missing body's and not the fixture's.
"""
import os
import subprocess
import sys
import tempfile

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(TOP, "tools"))
import catalog  # noqa: E402

ROW = """[[section.function]]
name = "%s"
args = ["n INTEGER NULL"]
returns = "INTEGER BY VALUE"
doc = "d"
example = "e"
"""
CATALOG = 'title = "T"\n[[section]]\ntitle = "S"\n' + "".join(ROW % name for name in ("has_body", "lacks_body"))

BODY = 'extern "C" int %s(const int* n) { return n ? *n : 0; }\n'


def link(cxx, flags, tmp, names):
    src = os.path.join(tmp, "bodies.cpp")
    with open(src, "w") as f:
        f.write("".join(BODY % n for n in names))
    cmd = [cxx, "-shared", "-fPIC", src, "-o", os.path.join(tmp, "fixture.so"),
           "-Wl,--version-script=" + os.path.join(tmp, "exports.map")] + flags
    return subprocess.run(cmd, capture_output=True, text=True)


def main(argv):
    cxx, flags = argv[1], argv[2:]
    with tempfile.TemporaryDirectory() as tmp:
        with open(os.path.join(tmp, "exports.map"), "w") as f:
            f.write(catalog.exports_map(catalog.from_text(CATALOG)))
        missing = link(cxx, flags, tmp, ["has_body"])
        if missing.returncode == 0:
            print("FAIL: a module without a body for lacks_body linked")
            return 1
        if "lacks_body" not in missing.stderr:
            print("FAIL: the link failed without naming lacks_body:\n" + missing.stderr)
            return 1
        whole = link(cxx, flags, tmp, ["has_body", "lacks_body"])
        if whole.returncode != 0:
            print("FAIL: the module with every body did not link:\n" + whole.stderr)
            return 1
    print("ok: a missing body fails the link and names its entry point")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
