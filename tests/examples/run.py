#!/usr/bin/env python3
"""Every catalog example of the form "`call` = value" (or < or >), run through the embedded
engine with the given declarations: a wrong example fails. Examples of any other form, and those
whose answer changes from call to call or depends on the environment, are skipped, each named in
the output with the reason.

    run.py BUILD_DIR DECLARATIONS.sql
"""
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(TOP, "tools"))
import catalog  # noqa: E402

FORM = re.compile(r"`([^`]*)`\s*(=|<|>)\s*(.*)")
NOTE = re.compile(r"\s*\((?:default \"\w+\"|LC_ALL=C|UTC)\)$")   # said of the answer, true here
QUOTED = re.compile(r"'(?:[^']|'')*'")
DATE = r"\d{4}-\d{2}-\d{2}"
TIME = r"\d{2}:\d{2}(?::\d{2})?"
CONTROL = {"CR": "ASCII_CHAR(13)", "LF": "ASCII_CHAR(10)"}


def controls(sql):
    """CR and LF outside string literals, as the examples write line breaks, in SQL."""
    out, at = [], 0
    for m in QUOTED.finditer(sql):
        out.append(re.sub(r"\b(CR|LF)\b", lambda w: CONTROL[w.group(1)], sql[at:m.start()]))
        out.append(m.group(0))
        at = m.end()
    out.append(re.sub(r"\b(CR|LF)\b", lambda w: CONTROL[w.group(1)], sql[at:]))
    return "".join(out)


def value_sql(text):
    """The SQL of an example's answer and whether it is compared with a tolerance, or None."""
    text = NOTE.sub("", text.strip()).replace("\u2212", "-")
    if text == "NULL":
        return "NULL", False
    if re.fullmatch(r"-?\d+", text):
        return text, False
    if re.fullmatch(r"-?\d+\.\d+(?:e-?\d+)?", text):
        return text, True
    if re.fullmatch(DATE, text):
        return "DATE '%s'" % text, False
    if re.fullmatch(DATE + " " + TIME, text):
        return "TIMESTAMP '%s'" % text, False
    if re.fullmatch(TIME, text):
        return "TIME '%s'" % text, False
    parts = re.findall(r"'(?:[^']|'')*'|\bCR\b|\bLF\b|\S+", text)
    if parts and all(p.startswith("'") or p in CONTROL for p in parts):
        return " || ".join(CONTROL.get(p, p) for p in parts), False
    return None


def split_args(text):
    """The arguments of a call's argument list, split at its top-level commas."""
    args, depth, at, quoted = [], 0, 0, False
    for i, c in enumerate(text):
        if c == "'":
            quoted = not quoted
        elif not quoted and c == "(":
            depth += 1
        elif not quoted and c == ")":
            depth -= 1
        elif not quoted and c == "," and depth == 0:
            args.append(text[at:i])
            at = i + 1
    return args + [text[at:]]


def blob_arguments(call, by_name):
    """The call with each text given where the function takes a blob made a text blob, as a
    column of the database would hand it over (the examples write a blob's content as a text)."""
    m = re.match(r"(\w+)\((.*)\)$", call.strip(), re.S)
    f = by_name.get(m.group(1).lower()) if m else None
    if not f or not any(a.kind == "Blob" for a in f.args):
        return call
    args = split_args(m.group(2))
    sql_args = [a for a in f.args if a.kind != "Blob" or f.blob_param == 0 or a is not f.args[f.blob_param - 1]]
    if len(args) != len(sql_args):
        return call
    return "%s(%s)" % (m.group(1), ", ".join(
        "CAST(%s AS BLOB SUB_TYPE TEXT)" % v.strip() if a.kind == "Blob" else v.strip()
        for v, a in zip(args, sql_args)))


def unescape(text):
    """An example's text as Markdown writes it: a backslash keeps the next character literal."""
    return re.sub(r"\\([\\`*_|])", r"\1", text)


def cases(cat):
    """(function, SQL condition, example) to check, and (function, example, reason) skipped."""
    checked, skipped = [], []
    by_name = {f.sql_name.strip('"').lower(): f for f in cat.functions}
    for f in cat.functions:
        if not f.example:
            continue
        if f.reads:
            skipped.append((f.sql_name, f.example, "its answer depends on " + ", ".join(f.reads)))
            continue
        m = FORM.fullmatch(unescape(f.example))
        v = value_sql(m.group(3)) if m else None
        if not v:
            skipped.append((f.sql_name, f.example, "not of the form `call` = value"))
            continue
        call, op, (value, tolerant) = blob_arguments(controls(m.group(1)), by_name), m.group(2), v
        if value == "NULL" and op == "=":
            cond = "(%s) IS NULL" % call
        elif tolerant and op == "=":
            cond = "ABS((%s) - (%s)) <= 1e-12 * ABS(%s)" % (call, value, value)
        else:
            cond = "(%s) %s (%s)" % (call, op, value)
        checked.append((f.sql_name, cond, f.example, call))
    return checked, skipped


def main(argv):
    build, decl = argv[1], argv[2]
    checked, skipped = cases(catalog.load(os.path.join(TOP, "catalog")))
    root = subprocess.run([os.path.join(TOP, "scripts", "fbroot.sh"), build], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.strip()
    with tempfile.TemporaryDirectory() as work:
        lines = ["SET NAMES UTF8;", "CREATE DATABASE '%s/t.fdb' DEFAULT CHARACTER SET UTF8;" % work]
        with open(decl, encoding="utf-8") as f:
            lines += f.read().splitlines()
        lines += ["COMMIT;", "SET LIST ON;"]
        starts = []
        for k, (_, cond, _, call) in enumerate(checked):
            starts.append(len(lines) + 1)
            lines.append("SELECT %d AS I, IIF(%s, 'ok', 'wrong') AS R, CAST((%s) AS VARCHAR(200)) AS GOT "
                         "FROM RDB$DATABASE;" % (k, cond, call))
        script = os.path.join(work, "examples.sql")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        env = dict(os.environ, FIREBIRD=root, FIREBIRD_LOCK=os.path.join(root, "lock"), ISC_USER="SYSDBA",
                   TZ="UTC", LC_ALL="C.UTF-8", TMP=work)
        isql = subprocess.run(["bash", "-c", '. "$1/scripts/engine.sh" && exec "$fb_isql" -q -m -i "$2"',
                               "isql", TOP, script], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = isql.stdout.decode("utf-8", "replace")
    seen, errors = {}, {}
    row = None
    for line in out.splitlines():
        m = re.match(r"(I|R|GOT)\s+(.*)$", line)
        if m and m.group(1) == "I":
            row = int(m.group(2))
            seen[row] = {}
        elif m and row is not None:
            seen[row][m.group(1)] = m.group(2).strip()
        at = re.search(r"After line (\d+) in file", line)
        if at:
            n = int(at.group(1))
            k = max((i for i, s in enumerate(starts) if s <= n), default=None)
            if k is not None and k not in seen:
                errors[k] = True
    failed = 0
    for k, (name, _, example, _) in enumerate(checked):
        got = seen.get(k)
        if got is None:
            print("FAIL %s: %s: the call failed" % (name, example))
            failed += 1
        elif got.get("R") != "ok":
            print("FAIL %s: %s: the call gives %s" % (name, example, got.get("GOT")))
            failed += 1
    if failed:
        print("isql printed:\n" + "\n".join(l for l in out.splitlines() if not re.match(r"(I|R|GOT)\s", l) and l.strip()))
    for name, example, why in skipped:
        print("skipped %s: %s (%s)" % (name, example, why))
    print("%d examples checked, %d wrong, %d skipped" % (len(checked), failed, len(skipped)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
