#!/usr/bin/env python3
"""Per-row cost of tarvo functions in SQL: legacy external function, UDR function, built-in.

    bench/sql/run.py [--build DIR] [--rows N] [--repeat K] [--smoke] [FILE.sql ...]

Creates a scratch embedded database in which every function is declared twice (sql/tarvo.sql as
it stands, and the UDR declarations with the prefix UDR_), fills the table bench_rows with N rows
(default 1 000 000), and times each statement of the bench files (default bench/sql/*.sql) with
isql's SET STATS, taking the fastest of K runs (default 3), legacy, UDR and built-in in turn. Prints
one line per function: microseconds per row for each form, gross and net of the plain scan
(SELECT COUNT(id)), and how many times faster UDR is than legacy.

--smoke runs a few hundred rows once and checks only that both forms answer alike (scripts/test.sh).
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(top, "tools"))
import udr_gen  # noqa: E402

PREFIX = "UDR_"
CALL = re.compile(r'@("?)([A-Za-z_][A-Za-z0-9_$]*)("?)\s*\(')


def load_bench(files, declared):
    """[(label, legacy_sql, udr_sql, builtin_sql or None)] for the declared functions."""
    out = []
    for path in files:
        text = open(path, encoding="utf-8").read()
        label, last = None, None
        for line in text.splitlines():
            line = line.strip()
            if line.startswith("--"):
                label = line[2:].strip()
                continue
            if not line.upper().startswith("SELECT"):
                continue
            if "@" in line:
                names = [m.group(2) for m in CALL.finditer(line)]
                quoted = [m.group(1) == '"' for m in CALL.finditer(line)]
                keys = [n if q else n.lower() for n, q in zip(names, quoted)]
                if not all(k in declared for k in keys):
                    last = None
                    continue
                legacy = CALL.sub(lambda m: "%s%s%s(" % (m.group(1), m.group(2), m.group(3)), line)
                udr = CALL.sub(lambda m: ('"%s%s"(' % (PREFIX, m.group(2))) if m.group(1)
                               else "%s%s(" % (PREFIX, m.group(2)), line)
                last = [label or names[0], legacy, udr, None]
                out.append(last)
            elif last is not None and last[3] is None:
                last[3] = line
    return out


def fill_sql(rows):
    return """
CREATE TABLE bench_rows (id INTEGER, ts TIMESTAMP, ts2 TIMESTAMP, d DOUBLE PRECISION, n INTEGER,
    s VARCHAR(40) CHARACTER SET ISO8859_1, u VARCHAR(40) CHARACTER SET UTF8, b BLOB SUB_TYPE TEXT);
COMMIT;
SET TERM ^;
EXECUTE BLOCK AS
    DECLARE i INTEGER = 0;
BEGIN
    WHILE (i < %d) DO
    BEGIN
        INSERT INTO bench_rows VALUES (:i,
            DATEADD(MOD(:i * 7919, 40000) DAY TO TIMESTAMP '1950-01-01 00:00:00') + MOD(:i, 86400) / 86400e0,
            DATEADD(MOD(:i * 104729, 40000) DAY TO TIMESTAMP '1950-01-01 12:00:00'),
            (MOD(:i * 31, 100000) - 50000) / 7e0, :i * 13,
            'Zeile ' || :i || ' März', 'Zeile ' || :i || ' März ✓', 'Blob ' || :i);
        i = i + 1;
    END
END^
SET TERM ;^
COMMIT;
""" % rows


def run_isql(root, script, cache_pages):
    env = dict(os.environ, FIREBIRD=root, FIREBIRD_LOCK=os.path.join(root, "lock"), ISC_USER="SYSDBA",
               TZ=os.environ.get("TZ", "UTC"), LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"))
    p = subprocess.run(["isql-fb", "-q", "-c", str(cache_pages), "-i", script], env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return p.stdout


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--rows", type=int, default=1000000)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--max-arg-bytes", type=int, default=0,
                    help="declare the UDR form's text arguments this short (tools/udr_gen.py)")
    ap.add_argument("files", nargs="*")
    opts = ap.parse_args(argv)
    if opts.smoke:
        opts.rows, opts.repeat = 500, 1
    files = opts.files or sorted(glob.glob(os.path.join(top, "bench", "sql", "*.sql")))
    build = os.path.abspath(opts.build)
    root = subprocess.run([os.path.join(top, "scripts", "fbroot.sh"), build], check=True,
                          stdout=subprocess.PIPE, text=True).stdout.strip()
    legacy_sql = open(os.path.join(top, "sql", "tarvo.sql"), encoding="utf-8").read()
    decls = udr_gen.parse_script(legacy_sql)
    declared = {d["sql_name"] if d["sql_name"].startswith('"') else d["sql_name"].lower() for d in decls}
    declared = {k.strip('"') if k.startswith('"') else k for k in declared}
    udr_sql = udr_gen.udr_sql(decls, "tarvo", PREFIX, "sql/tarvo.sql", opts.max_arg_bytes)
    bench = load_bench(files, declared)
    if not bench:
        print("no declared function in the bench files")
        return 1

    with tempfile.TemporaryDirectory() as work:
        db = os.path.join(work, "bench.fdb")
        setup = os.path.join(work, "setup.sql")
        with open(setup, "w", encoding="utf-8") as f:
            f.write("SET NAMES UTF8;\nCREATE DATABASE '%s' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n" % db)
            f.write(legacy_sql + "\nCOMMIT;\n" + udr_sql + "\nCOMMIT;\n" + fill_sql(opts.rows))
        out = run_isql(root, setup, 2048)
        if "Statement failed" in out:
            print(out)
            return 1

        # One session, every statement K times in turn: scan, legacy, UDR, built-in.
        queries = [("scan", "SELECT COUNT(id) FROM bench_rows;")]
        for label, legacy, udr, builtin in bench:
            queries += [(label + "|legacy", legacy), (label + "|udr", udr)]
            if builtin:
                queries.append((label + "|builtin", builtin))
        timing = os.path.join(work, "timing.sql")
        with open(timing, "w", encoding="utf-8") as f:
            f.write("SET NAMES UTF8;\nCONNECT '%s';\nSET LIST ON;\n" % db)
            f.write("SELECT COUNT(*) AS warm FROM bench_rows;\nSET STATS ON;\n")
            for _ in range(opts.repeat):
                for _, sql in queries:
                    f.write(sql + "\n")
        out = run_isql(root, timing, 40000)
        if "Statement failed" in out:
            print(out)
            return 1
        times = [float(x) for x in re.findall(r"Elapsed time\s*=\s*([0-9.]+)", out)]
        counts = re.findall(r"^COUNT\s+(\d+)", out, re.M)
        n = len(queries)
        if len(times) < n * opts.repeat or len(counts) < n * opts.repeat:
            print(out)
            print("could not read the timings")
            return 1
        best = {}
        answer = {}
        for k, (name, _) in enumerate(queries * opts.repeat):
            best[name] = min(best.get(name, float("inf")), times[k])
            answer[name] = counts[k]

    status = 0
    for label, _, _, _ in bench:
        if answer[label + "|legacy"] != answer[label + "|udr"]:
            print("DIFFERENT ANSWERS: %s: legacy %s, UDR %s" % (label, answer[label + "|legacy"],
                                                                  answer[label + "|udr"]))
            status = 1
    if opts.smoke:
        if status == 0:
            print("ok: %d functions answer alike in both forms" % len(bench))
        return status

    rows = opts.rows
    scan = best["scan"]
    us = lambda t: t * 1e6 / rows
    print("%d rows, fastest of %d runs; microseconds per row (net of the plain scan of %.3f us/row)"
          % (rows, opts.repeat, us(scan)))
    print("%-34s %15s %15s %15s %9s" % ("function", "legacy", "UDR", "built-in", "UDR gain"))
    for label, _, _, builtin in bench:
        leg, udr = best[label + "|legacy"], best[label + "|udr"]
        bi = best.get(label + "|builtin")
        cell = lambda t: "%6.2f (%6.2f)" % (us(t), us(max(t - scan, 0)))
        gain = (leg - scan) / (udr - scan) if udr > scan else float("inf")
        print("%-34s %15s %15s %15s %8.1fx" % (label[:34], cell(leg), cell(udr), cell(bi) if bi else "-", gain))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
