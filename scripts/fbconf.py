#!/usr/bin/env python3
"""Writes the configuration of a private Firebird root: firebird.conf and plugins.conf.

    fbconf.py --base SYSTEM_CONF --udf-access DIR[;DIR...] --udr DIR [--set KEY=VALUE]... ROOT
    fbconf.py --check ... ROOT     exit 1, writing nothing, when ROOT's files differ from that

firebird.conf is the system file with every active line of a key this root sets taken out and the
root's own settings appended, so a system file with any UdfAccess (None, Full, "Restrict UDF" as a
DBA sets it for an installed module) or several of them never decides which module the root's
engine loads: UdfAccess names exactly the directories given. Commented lines stay as they were.
plugins.conf points the UDR engine at the one UDR directory given.

Files are replaced by a rename, so a process that reads them sees the old text or the new one.
Imported by bench/sql/run.py; called by scripts/fbroot.sh and tests/server/run.sh.
"""
import argparse
import os
import re
import sys


HEAD = "# The settings of this private root, whatever the system file holds."


def firebird_conf(base_text, settings):
    """base_text without its active lines of the keys in settings (Firebird's keys are not case
    sensitive), then the settings, one line each, in their order."""
    keys = {k.lower() for k, _ in settings}
    kept = []
    for line in base_text.splitlines():
        m = re.match(r"\s*([A-Za-z0-9_]+)\s*=", line)
        if (m and m.group(1).lower() in keys) or line == HEAD:
            continue   # (the head of the settings, when the base is such a file itself)
        kept.append(line)
    out = "\n".join(kept).rstrip("\n") + "\n\n" + HEAD + "\n"
    out += "".join("%s = %s\n" % (k, v) for k, v in settings)
    return out


def plugins_conf(udr_dir):
    return ("Plugin = UDR {\n\tModule = $(dir_plugins)/udr_engine\n\tConfig = UDR_config\n}\n\n"
            "Config = UDR_config {\n\tpath = %s\n}\n" % udr_dir)


def root_files(base_path, udf_access, udr_dir, extra=()):
    """{file name: text} of a root whose UDF modules come from udf_access (a list of directories)
    and whose UDR modules come from udr_dir."""
    with open(base_path, encoding="utf-8", errors="surrogateescape") as f:
        base = f.read()
    settings = [("UdfAccess", "Restrict " + ";".join(udf_access))] + list(extra)
    return {"firebird.conf": firebird_conf(base, settings), "plugins.conf": plugins_conf(udr_dir)}


def differs(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        if os.path.islink(path):
            return True
        try:
            with open(path, encoding="utf-8", errors="surrogateescape") as f:
                if f.read() != text:
                    return True
        except OSError:
            return True
    return False


def write(root, files):
    for name, text in files.items():
        path = os.path.join(root, name)
        tmp = "%s.%d.tmp" % (path, os.getpid())
        with open(tmp, "w", encoding="utf-8", errors="surrogateescape") as f:
            f.write(text)
        os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--base", required=True, help="the firebird.conf to start from")
    ap.add_argument("--udf-access", required=True, help="the UDF module directories, separated by ;")
    ap.add_argument("--udr", required=True, help="the UDR module directory")
    ap.add_argument("--set", action="append", default=[], metavar="KEY=VALUE", help="one more setting")
    ap.add_argument("--check", action="store_true", help="only say whether ROOT is up to date")
    ap.add_argument("root")
    a = ap.parse_args(argv[1:])
    extra = []
    for s in a.set:
        key, eq, value = s.partition("=")
        if not eq or not key:
            ap.error("--set %s: not KEY=VALUE" % s)
        extra.append((key.strip(), value.strip()))
    files = root_files(a.base, [d for d in a.udf_access.split(";") if d], a.udr, extra)
    if a.check:
        return 1 if differs(a.root, files) else 0
    write(a.root, files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
