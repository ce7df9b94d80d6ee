#!/usr/bin/env python3
"""Per-row cost of tarvo functions in SQL: legacy external function, UDR function, the bundled
UDF modules' function of the same purpose, built-in.

    bench/sql/run.py [--build DIR] [--rows N] [--repeat K] [--smoke] [--markdown] [FILE.sql ...]

Creates a scratch embedded database in which every function is declared twice (sql/tarvo.sql as
it stands, and the UDR declarations with the prefix UDR_), together with the functions of
Firebird's bundled ib_udf and fbudf modules (bench/sql/peers.sql, names IB_... and FB_...), fills
the table bench_rows with N rows (default 1 000 000), and times each statement of the bench files
(default bench/sql/*.sql but peers.sql) with isql's SET STATS, taking the fastest of K runs
(default 3), legacy, UDR, peer and built-in in turn. Prints one line per function: microseconds
per row for each form, gross and net of the plain scan (SELECT COUNT(id)), and how many times
faster UDR is than legacy; then the cheapest legacy call net of the scan, the engine's fixed cost
of a legacy call. --markdown prints the same as a Markdown table.

The engine runs in a private root of its own in which UDF modules may come from the build
directory and from the server's UDF directory (fb_config --udfdir), where the peers live.

--smoke runs a few hundred rows once and checks only that both forms answer alike (scripts/test.sh).
"""

import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(top, "tools"))
import catalog  # noqa: E402

PREFIX = "UDR_"
CALL = re.compile(r'@("?)([A-Za-z_][A-Za-z0-9_$]*)("?)\s*\(')
PEER_CALL = re.compile(r'\b(?:IB|FB)_[A-Z0-9_]+\s*\(', re.I)
PEERS = os.path.join(top, "bench", "sql", "peers.sql")


def load_bench(files, declared):
    """[(label, legacy_sql, udr_sql, builtin_sql or None, peer_sql or None)] for the declared
    functions: a statement without @ after one with @ is the peer's when it calls a function of
    peers.sql (IB_..., FB_...), else the built-in equivalent."""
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
                last = [label or names[0], legacy, udr, None, None]
                out.append(last)
            elif last is not None:
                slot = 4 if PEER_CALL.search(line) else 3
                if last[slot] is None:
                    last[slot] = line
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


def server_udf_dir():
    try:
        return subprocess.run(["fb_config", "--udfdir"], check=True, stdout=subprocess.PIPE,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def bench_root(root, build, work, udfdir):
    """A copy of the private root below work in which UDF modules may also come from the
    server's UDF directory, so that the bundled modules run beside tarvo."""
    mine = os.path.join(work, "fbroot")
    os.mkdir(mine)
    for entry in os.listdir(root):
        src, dst = os.path.join(root, entry), os.path.join(mine, entry)
        if entry == "lock":
            os.mkdir(dst)
        elif entry == "firebird.conf":
            conf = open(src, encoding="utf-8").read()
            conf, n = re.subn(r"^UdfAccess = Restrict .*$", "UdfAccess = Restrict %s;%s" % (build, udfdir),
                              conf, flags=re.M)
            if n != 1:
                raise RuntimeError("no UdfAccess line in %s" % src)
            open(dst, "w", encoding="utf-8").write(conf)
        elif os.path.islink(src):
            os.symlink(os.readlink(src), dst)
        elif os.path.isdir(src):
            shutil.copytree(src, dst)   # the character-set module must be a real file
        else:
            shutil.copy(src, dst)
    return mine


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
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--max-arg-bytes", type=int, default=0,
                    help="declare the UDR form's text arguments this short (tools/catalog.py)")
    ap.add_argument("files", nargs="*")
    opts = ap.parse_args(argv)
    if opts.smoke:
        opts.rows, opts.repeat = 500, 1
    files = opts.files or sorted(f for f in glob.glob(os.path.join(top, "bench", "sql", "*.sql"))
                                 if os.path.abspath(f) != PEERS)
    build = os.path.abspath(opts.build)
    shared_root = subprocess.run([os.path.join(top, "scripts", "fbroot.sh"), build], check=True,
                                 stdout=subprocess.PIPE, text=True).stdout.strip()
    legacy_sql = open(os.path.join(top, "sql", "tarvo.sql"), encoding="utf-8").read()
    cat = catalog.load(os.path.join(top, "catalog"))
    declared = {f.sql_name.strip('"') if f.sql_name.startswith('"') else f.sql_name.lower() for f in cat.functions}
    udr_sql = catalog.udr_sql(cat, "tarvo", PREFIX, opts.max_arg_bytes)
    bench = load_bench(files, declared)
    udfdir = server_udf_dir()
    peers = bool(udfdir) and all(os.path.exists(os.path.join(udfdir, m)) for m in ("ib_udf.so", "fbudf.so"))
    if not peers:
        print("note: ib_udf.so or fbudf.so not found in the server's UDF directory; bundled modules not measured")
        for b in bench:
            b[4] = None
    if not bench:
        print("no declared function in the bench files")
        return 1

    with tempfile.TemporaryDirectory() as work:
        root = bench_root(shared_root, build, work, udfdir) if peers else shared_root
        db = os.path.join(work, "bench.fdb")
        setup = os.path.join(work, "setup.sql")
        with open(setup, "w", encoding="utf-8") as f:
            f.write("SET NAMES UTF8;\nCREATE DATABASE '%s' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n" % db)
            f.write(legacy_sql + "\nCOMMIT;\n" + udr_sql + "\nCOMMIT;\n")
            if peers:
                f.write(open(PEERS, encoding="utf-8").read() + "\nCOMMIT;\n")
            f.write(fill_sql(opts.rows))
        out = run_isql(root, setup, 2048)
        if "Statement failed" in out:
            print(out)
            return 1

        # One session, every statement K times in turn: scan, legacy, UDR, built-in.
        queries = [("scan", "SELECT COUNT(id) FROM bench_rows;")]
        for label, legacy, udr, builtin, peer in bench:
            queries += [(label + "|legacy", legacy), (label + "|udr", udr)]
            if peer:
                queries.append((label + "|peer", peer))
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
    for label, _, _, _, _ in bench:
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
    net = lambda t: us(max(t - scan, 0))
    cell = lambda t: ("%.2f (%.2f)" % (us(t), net(t))) if t is not None else "-"
    print("%d rows, fastest of %d runs; microseconds per row (net of the plain scan of %.3f us/row)"
          % (rows, opts.repeat, us(scan)))
    heads = ("function", "legacy", "UDR", "bundled module", "built-in", "UDR gain")
    if opts.markdown:
        print("\n| " + " | ".join(heads) + " |\n|---|---:|---:|---:|---:|---:|")
    else:
        print("%-34s %15s %15s %15s %15s %9s" % heads)
    for label, _, _, builtin, peer in bench:
        leg, udr = best[label + "|legacy"], best[label + "|udr"]
        bi, pe = best.get(label + "|builtin"), best.get(label + "|peer")
        gain = (leg - scan) / (udr - scan) if udr > scan else float("inf")
        cells = (cell(leg), cell(udr), cell(pe), cell(bi), "%.1fx" % gain)
        if opts.markdown:
            print("| %s | %s |" % (label, " | ".join(cells)))
        else:
            print("%-34s %15s %15s %15s %15s %9s" % ((label[:34],) + cells))
    cheapest = min(bench, key=lambda b: best[b[0] + "|legacy"])[0]
    print("\nfixed cost of a legacy call (the cheapest, %s, net of the scan): %.2f us"
          % (cheapest, net(best[cheapest + "|legacy"])))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
