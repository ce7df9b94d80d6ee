#!/usr/bin/env python3
"""Per-row cost of tarvo functions in SQL: legacy external function, UDR function (in one or more
declarations side by side), the bundled UDF modules' function of the same purpose, built-in.

    bench/sql/run.py [--build DIR] [--rows N] [--repeat K] [--udr-sql NAME=PATH ...]
                     [--max-arg-bytes N] [--smoke] [--scaling] [--markdown] [FILE.sql ...]

Creates a scratch embedded database in which every function is declared as sql/tarvo.sql declares
it (legacy) and once more for each UDR declaration script, each under a prefix of its own, together
with the functions of Firebird's bundled ib_udf and fbudf modules (bench/sql/peers.sql, names IB_...
and FB_...); fills the table bench_rows with N rows (default 1 000 000); and times each statement of
the bench files (default bench/sql/*.sql but peers.sql) with isql's SET STATS.

--udr-sql NAME=PATH (repeatable) declares the UDR script PATH with every function name prefixed by
U1_, U2_, ... in the order given, and shows it in a column NAME; a statement calls what the script declares, so a script that
lacks a function leaves its cell empty. Without --udr-sql there is one, UDR: the UDR declarations
the catalog generates (tools/catalog.py), with text arguments of at most --max-arg-bytes bytes when
that is given.

Every round (K rounds, default 5) runs, for each function in turn, the plain scan (SELECT
COUNT(id)), the legacy call, each UDR call, the peer and the built-in, all in one session, so the
forms of a function are timed side by side and a busy machine disturbs them alike. Each cell is the
median over the rounds: microseconds per row, and in parentheses net of the scan timed just before
it; the gain of a UDR form is the legacy call's net cost over its own. The last lines give the
cheapest legacy and UDR calls net of the scan: the engine's fixed cost of a call of each form.
--markdown prints the table in Markdown.

The engine runs in a private root of its own in which UDF modules may come from the build directory
and from the server's UDF directory (fb_config --udfdir), where the peers live. The page cache of the
scratch database is set in its header (gfix -buffers) to hold the whole database: the engine here
ignores the page buffers that a connection asks for (isql's -c, CONNECT ... CACHE), and with its
default of 2048 pages a scan of 1 000 000 rows would read pages on every run.

With TARVO_FIREBIRD_ROOT naming a Firebird tree (an official Firebird 4 or 5), the embedded engine,
isql and gfix are that tree's; it ships no ib_udf or fbudf, so the bundled modules are not measured.

--scaling times instead a few text and blob functions over inputs of growing size (texts of 10 B to
32 KB, UTF-8 texts of 10 to 7 000 characters, blobs of 1 KB to --max-blob bytes, default 100 MB):
prose, one byte repeated, the near miss of a search ('a' repeated, 'aaaaaaab' looked for), a letter
followed by blanks and blanks followed by a letter, French and German, Russian and Greek. Each
input is a table of its own whose rows all hold the same value, each call made SCALE_REPS times a
row for texts; a cell is nanoseconds per byte of input, the median over the rounds net of the plain
scan of the same rows, in each form beside ib_udf (where its CSTRING(255) holds the input) and the
built-in. At the small sizes the cell is mostly the fixed cost of a call spread over few bytes. A
row "the floor" times a call that returns its text through u_upper's declaration: the engine's
cost of that declaration. The scratch database runs without forced writes here, so that result
blobs that outgrow the page cache cost their writes to the file but not a wait for the disk.

--smoke runs a few hundred rows once and checks only that every form answers alike (the tests);
with --scaling, the smallest blob only and one round.
"""

import argparse
import glob
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

top = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(top, "tools"))
sys.path.insert(0, os.path.join(top, "scripts"))
import catalog  # noqa: E402
import engine  # noqa: E402
import fbconf  # noqa: E402

# The engine: the system's Firebird 3, or the tree of TARVO_FIREBIRD_ROOT (scripts/engine.sh).
FB = engine.engine()

CALL = re.compile(r'@("?)([A-Za-z_][A-Za-z0-9_$]*)("?)\s*\(')
PEER_CALL = re.compile(r'\b(?:IB|FB)_[A-Z0-9_]+\s*\(', re.I)
PEERS = os.path.join(top, "bench", "sql", "peers.sql")
# The name of a function a declaration script creates, at the start of a line.
CREATE = re.compile(r'^(\s*CREATE\s+(?:OR\s+ALTER\s+)?FUNCTION\s+)("(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_$]*)',
                    re.I | re.M)
FORM_NAME = re.compile(r'^[A-Za-z][A-Za-z0-9]*$')


def key(name):
    """How a statement names a function: a quoted name as it stands, a plain one in lower case."""
    return name[1:-1].replace('""', '"') if name.startswith('"') else name.lower()


def prefixed(name, prefix):
    """name with prefix before it; inside the quotes for a quoted name, where case counts."""
    return '"%s%s' % (prefix.upper(), name[1:]) if name.startswith('"') else prefix + name


class Form:
    """One declaration of the functions: legacy (no prefix) or a UDR script under its prefix."""

    def __init__(self, name, prefix, sql, declared):
        self.name, self.prefix, self.sql, self.declared = name, prefix, sql, declared

    def call(self, line):
        """The bench statement with every @name( turned into a call of this form's function."""
        return CALL.sub(lambda m: prefixed("%s%s%s" % m.groups(), self.prefix) + "(", line)


def udr_form(name, prefix, sql, legacy):
    """The UDR script sql, every function it creates renamed with prefix (short: a name holds at
    most 31 characters, and the longest function name has 26)."""
    declared = {key(m.group(2)) for m in CREATE.finditer(sql)}
    if not declared:
        raise SystemExit("run.py: %s declares no function (CREATE [OR ALTER] FUNCTION)" % name)
    clash = sorted(k for k in declared if key(prefixed(k, prefix)) in legacy.declared)
    if clash:
        raise SystemExit("run.py: with the prefix %s, %s would shadow a legacy function" % (prefix, clash[0]))
    return Form(name, prefix, CREATE.sub(lambda m: m.group(1) + prefixed(m.group(2), prefix), sql), declared)


def load_bench(files, forms):
    """[(label, {form name: statement}, builtin_sql or None, peer_sql or None)] for the functions the
    legacy form declares: a statement without @ after one with @ is the peer's when it calls a
    function of peers.sql (IB_..., FB_...), else the built-in equivalent."""
    out = []
    legacy = forms[0]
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
                keys = [key("%s%s%s" % (m.group(1), m.group(2), m.group(3))) for m in CALL.finditer(line)]
                if not all(k in legacy.declared for k in keys):
                    last = None
                    continue
                calls = {f.name: f.call(line) for f in forms if all(k in f.declared for k in keys)}
                last = [label or keys[0], calls, None, None]
                out.append(last)
            elif last is not None:
                slot = 3 if PEER_CALL.search(line) else 2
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
    if FB.tree:
        return ""   # Firebird 4 and later ship neither ib_udf nor fbudf
    try:
        return subprocess.run(["fb_config", "--udfdir"], check=True, stdout=subprocess.PIPE,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return ""


def bench_root(root, build, work, udfdir):
    """A copy of the private root below work in which UDF modules may also come from the
    server's UDF directory (udfdir, when given), so that the bundled modules run beside tarvo, and
    whose UDR engine finds the build's modules."""
    mine = os.path.join(work, "fbroot")
    os.mkdir(mine)
    udr = os.path.join(work, "udr")
    os.mkdir(udr)
    for lib in glob.glob(os.path.join(build, "udr", "lib*.so")):
        shutil.copy(lib, udr)
    for entry in os.listdir(root):
        src, dst = os.path.join(root, entry), os.path.join(mine, entry)
        if entry == "lock":
            os.mkdir(dst)
        elif entry in ("firebird.conf", "plugins.conf"):
            pass   # written below, from the root's own
        elif os.path.islink(src):
            os.symlink(os.readlink(src), dst)
        elif os.path.isdir(src):
            shutil.copytree(src, dst)   # the character-set module must be a real file
        else:
            shutil.copy(src, dst)
    access = [build, udfdir] if udfdir else [build]
    fbconf.write(mine, fbconf.root_files(os.path.join(root, "firebird.conf"), access, udr))
    return mine


def engine_env(root):
    return dict(FB.env, FIREBIRD=root, FIREBIRD_LOCK=os.path.join(root, "lock"), ISC_USER="SYSDBA",
                TZ=os.environ.get("TZ", "UTC"), LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"))


def run_isql(root, script):
    p = subprocess.run([FB.isql, "-q", "-i", script], env=engine_env(root),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return p.stdout


def query(root, work, db, sql):
    """The values of a one-row query, in SET LIST form."""
    path = os.path.join(work, "query.sql")
    with open(path, "w", encoding="utf-8") as f:
        f.write("SET NAMES UTF8;\nCONNECT '%s';\nSET LIST ON;\n%s\n" % (db, sql))
    out = run_isql(root, path)
    return {m.group(1): m.group(2) for m in re.finditer(r"^(\S+)\s+(\S+)$", out, re.M)}


def gfix(root, db, *args):
    p = subprocess.run([FB.tool("gfix")] + list(args) + [db], env=engine_env(root),
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if p.returncode != 0:
        raise SystemExit("run.py: gfix %s failed: %s" % (" ".join(args), p.stdout))


def cache_whole_database(root, work, db):
    """Sets the database's page cache to hold every page it has, with room to spare, and returns
    (pages of the database, page buffers the engine now uses)."""
    pages = int(query(root, work, db, "SELECT MON$PAGES AS PAGES FROM MON$DATABASE;")["PAGES"])
    buffers = max(2048, pages + pages // 4)
    gfix(root, db, "-buffers", str(buffers))
    used = int(query(root, work, db, "SELECT MON$PAGE_BUFFERS AS BUFFERS FROM MON$DATABASE;")["BUFFERS"])
    if used != buffers:
        raise SystemExit("run.py: the page cache is %d pages, not the %d set" % (used, buffers))
    return pages, used


# The scaling mode. Each input is a table of its own of one column v, every row holding the same
# value of one size: so a call's cost per byte is its time net of the plain scan of that table,
# over the bytes of all its rows. The rows of a table hold about SCALE_BYTES bytes in all (at most
# SCALE_ROWS rows), so that small values are timed over enough calls and large ones over few.
TEXT_SIZES = [10, 100, 1000, 10000, 32000]
# UTF-8 texts, in characters: a u_ function takes and gives at most 8 191 of them (an upper-cased
# German text of 8 000 would pass that: each "ß" becomes "SS").
UTF8_SIZES = [10, 100, 1000, 7000]
BLOB_SIZES = [1000, 64000, 1000000, 10000000, 100000000]
SCALE_BYTES = {"text": 4000000, "utf8": 4000000, "blob": 16000000}
SCALE_ROWS = 5000
# A call is repeated this many times a row (a join with as many rows of scale_reps), so that the
# timings, given in milliseconds, resolve a fraction of a nanosecond per byte.
SCALE_REPS = 16
# How each kind of input repeats: prose; one byte repeated (a 2-byte search stops everywhere);
# 'a' repeated, the near miss of a search for 'aaaaaaab'; one letter, then blanks (the padding of
# a CHAR value).
PROSE = "The quick brown fox jumps over the lazy dog. "
KINDS = {"prose": PROSE, "same": "b", "amiss": "a", "padded": " ", "led": " ",
         # UTF-8 prose: French and German (letters of U+0080-U+00FF among ASCII ones), Russian
         # (two bytes a letter) and Greek with a capital sigma (whose lower case depends on the
         # letters around it).
         "accented": "D\u00e9j\u00e0 vu: \u00dcberm\u00e4\u00dfig gro\u00dfe \u00c4pfel, \u00e7a co\u00fbte tr\u00e8s cher. ",
         "cyrillic": "\u0421\u044a\u0435\u0448\u044c \u0436\u0435 \u0435\u0449\u0451 \u044d\u0442\u0438\u0445 "
                     "\u043c\u044f\u0433\u043a\u0438\u0445 \u0431\u0443\u043b\u043e\u043a. ",
         "greek": "\u0397 \u03b3\u03c1\u03ae\u03b3\u03bf\u03c1\u03b7 \u0391\u039b\u0395\u03a0\u039f\u03a5 "
                  "\u03a3\u039f\u03a6\u0399\u0391\u03a3 \u03c0\u03b7\u03b4\u03ac. "}
# (label, input kind, text or blob, tarvo call, ib_udf call or None, built-in or None). The
# bundled module's texts are CSTRING(255): it is timed only where the input fits.
SCALING = [
    ("lower(v)", "prose", "text", '@"LOWER"(v)', "ib_lower(v)", "LOWER(v)"),
    ("upper(v)", "prose", "text", '@"UPPER"(v)', None, "UPPER(v)"),
    ("rtrim(v), one letter then blanks", "padded", "text", "@rtrim(v)", "ib_rtrim(v)", "TRIM(TRAILING FROM v)"),
    ("ltrim(v), blanks then one letter", "led", "text", "@ltrim(v)", "ib_ltrim(v)", "TRIM(LEADING FROM v)"),
    ("stringlength(v)", "prose", "text", "@stringlength(v)", "ib_strlen(v)", "CHAR_LENGTH(v)"),
    ("strpos('lazy cat', v), prose", "prose", "text", "@strpos('lazy cat', v)", None, "POSITION('lazy cat' IN v)"),
    ("strpos('ab', v), 'b' repeated", "same", "text", "@strpos('ab', v)", None, "POSITION('ab' IN v)"),
    ("strpos('aaaaaaab', v), 'a' repeated", "amiss", "text", "@strpos('aaaaaaab', v)", None,
     "POSITION('aaaaaaab' IN v)"),
    ("replacestring(v, 'e', 'E', 1, 0)", "prose", "text", "@replacestring(v, 'e', 'E', 1, 0)", None,
     "REPLACE(v, 'e', 'E')"),
    ("b_strpos('lazy cat', v), prose", "prose", "blob", "@b_strpos('lazy cat', v)", None,
     "POSITION('lazy cat' IN v)"),
    ("b_strpos('ab', v), 'b' repeated", "same", "blob", "@b_strpos('ab', v)", None, "POSITION('ab' IN v)"),
    ("b_strpos('aaaaaaab', v), 'a' repeated", "amiss", "blob", "@b_strpos('aaaaaaab', v)", None,
     "POSITION('aaaaaaab' IN v)"),
    ("blobreplacestring(v, 'e', 'E', 1, 0)", "prose", "blob", "@blobreplacestring(v, 'e', 'E', 1, 0)", None,
     "REPLACE(v, 'e', 'E')"),
    ("u_upper(v), French and German", "accented", "utf8", "@u_upper(v)", None, "UPPER(v)"),
    ("u_upper(v), Russian", "cyrillic", "utf8", "@u_upper(v)", None, "UPPER(v)"),
    ("u_upper(v), Greek", "greek", "utf8", "@u_upper(v)", None, "UPPER(v)"),
    ("u_lower(v), French and German", "accented", "utf8", "@u_lower(v)", None, "LOWER(v)"),
    ("u_lower(v), Russian", "cyrillic", "utf8", "@u_lower(v)", None, "LOWER(v)"),
    ("u_lower(v), Greek", "greek", "utf8", "@u_lower(v)", None, "LOWER(v)"),
    ("the floor: a call that returns its text, Russian", "cyrillic", "utf8", "@floor_utf8(v)", None, None),
    ("bloblinecount(v)", "prose", "blob", "@bloblinecount(v)", None, None),
    ("blobleft(v, 100)", "prose", "blob", "@blobleft(v, 100)", None, "SUBSTRING(v FROM 1 FOR 100)"),
]


# The engine's own cost of a call with u_upper's declaration, whatever the function does: rtrim's
# entry point (which returns a text without its trailing blanks, here all of it) declared as
# u_upper is, in each form.
FLOOR_UTF8 = {
    "legacy": "DECLARE EXTERNAL FUNCTION floor_utf8 CSTRING(8191) CHARACTER SET UTF8 NULL\n"
              "    RETURNS CSTRING(8191) CHARACTER SET UTF8 FREE_IT ENTRY_POINT 'rtrim' MODULE_NAME 'tarvo';",
    "udr": "CREATE FUNCTION %sfloor_utf8 (p1 VARCHAR(8191) CHARACTER SET UTF8)\n"
           "    RETURNS VARCHAR(8191) CHARACTER SET UTF8 EXTERNAL NAME 'tarvo!rtrim' ENGINE UDR;",
}


def declare_floor(form):
    form.sql += "\n" + (FLOOR_UTF8["legacy"] if not form.prefix else FLOOR_UTF8["udr"] % form.prefix) + "\n"
    form.declared = form.declared | {"floor_utf8"}


def scaling_sizes(family, max_blob):
    if family == "blob":
        return [n for n in BLOB_SIZES if n <= max_blob]
    return UTF8_SIZES if family == "utf8" else TEXT_SIZES


def scaling_value(kind, n):
    """The value of every row of a text table: n characters of the kind's text (one letter, then
    the blanks, for padded; blanks, then one letter, for led)."""
    if kind == "padded":
        return ("x" + " " * n)[:n]
    if kind == "led":
        return " " * (n - 1) + "x"
    return (KINDS[kind] * (n // len(KINDS[kind]) + 1))[:n]


def scaling_bytes(kind, family, n):
    """Bytes of one row's value: n but for UTF-8 texts, whose n counts characters."""
    return len(scaling_value(kind, n).encode("utf-8")) if family == "utf8" else n


def scaling_rows(family, n):
    return max(1, min(SCALE_ROWS, SCALE_BYTES[family] // n))


def scaling_reps(family, n):
    if family != "blob":
        return SCALE_REPS
    return max(1, min(4, 4 * SCALE_BYTES[family] // (scaling_rows(family, n) * n)))


def scaling_table(kind, family, n):
    return "scale_%s_%s_%d" % (family, kind, n)


def scaling_fill_sql(max_blob):
    """The tables of the inputs the scaling cases read, each filled with its rows."""
    inputs = sorted({(kind, family) for _, kind, family, _, _, _ in SCALING})
    out = ["CREATE TABLE scale_reps (i INTEGER);", "SET TERM ^;",
           "EXECUTE BLOCK AS DECLARE i INTEGER = 0; BEGIN WHILE (i < %d) DO BEGIN "
           "INSERT INTO scale_reps VALUES (:i); i = i + 1; END END^\nCOMMIT^" % SCALE_REPS]
    for kind, family in inputs:
        for n in scaling_sizes(family, max_blob):
            table = scaling_table(kind, family, n)
            head = "x" if kind == "padded" else ""
            charset = "UTF8" if family == "utf8" else "ISO8859_1"
            column = ("BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1" if family == "blob"
                      else "VARCHAR(%d) CHARACTER SET %s" % (n, charset))
            out.append("CREATE TABLE %s (v %s)^\nCOMMIT^" % (table, column))
            if family != "blob":
                pad = "LPAD(_%s 'x'" % charset if kind == "led" else "RPAD(_%s '%s'" % (charset, head)
                value = "%s, %d, _%s '%s')" % (pad, n, charset, KINDS[kind])
                declare = "DECLARE v %s;" % column
                build = "v = %s;" % value
            else:
                # Doubling a piece of 23 sentences (1035 bytes) keeps the prose whole and makes a
                # blob of 100 MB in 17 steps; the engine writes such blobs in small segments.
                piece = 1035 if kind == "prose" else 1000
                declare = "DECLARE v BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1;"
                build = ("v = CAST(RPAD(_ISO8859_1 '%s', %d, _ISO8859_1 '%s') AS BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1);\n"
                         "    WHILE (OCTET_LENGTH(v) < %d) DO v = v || v;\n"
                         "    v = SUBSTRING(v FROM 1 FOR %d);" % (head, piece, KINDS[kind], n, n))
            out.append("""EXECUTE BLOCK AS
    DECLARE i INTEGER = 0;
    %s
BEGIN
    %s
    WHILE (i < %d) DO
    BEGIN
        INSERT INTO %s VALUES (:v);
        i = i + 1;
    END
END^
COMMIT^""" % (declare, build, scaling_rows(family, n), table))
    out.append("SET TERM ;^")
    return "\n".join(out) + "\n"


def scaling(root, work, db, forms, peers, opts):
    """Times every scaling case at every size in every form and prints ns per byte."""
    queries = []   # (case, size, column, sql)
    for c, (label, kind, family, call, peer, builtin) in enumerate(SCALING):
        keys = [key("%s%s%s" % m.groups()) for m in CALL.finditer(call)]
        for n in scaling_sizes(family, opts.max_blob):
            table = scaling_table(kind, family, n)
            source = "%s CROSS JOIN (SELECT i FROM scale_reps WHERE i < %d)" % (table, scaling_reps(family, n))
            select = "SELECT COUNT(%s) FROM " + source + ";"
            queries.append((c, n, "scan", select % "v" if family != "blob" else
                            "SELECT COUNT(*) FROM %s;" % source))
            for form in forms:
                if all(k in form.declared for k in keys):
                    queries.append((c, n, form.name, select % form.call(call)))
            if peer and peers and n <= 255:
                queries.append((c, n, "peer", select % peer))
            if builtin:
                queries.append((c, n, "builtin", select % builtin))
    timing = os.path.join(work, "scaling.sql")
    with open(timing, "w", encoding="utf-8") as f:
        f.write("SET NAMES UTF8;\nCONNECT '%s';\nSET LIST ON;\n" % db)
        for _, kind, family, _, _, _ in SCALING:   # reads every page once
            for n in scaling_sizes(family, opts.max_blob):
                f.write("SELECT COUNT(*) AS warm, SUM(OCTET_LENGTH(v)) AS warm_bytes FROM %s;\n"
                        % scaling_table(kind, family, n))
        f.write("SET STATS ON;\n")
        for _ in range(opts.repeat):
            for k, (_, _, _, sql) in enumerate(queries):
                f.write("SELECT %d AS MARK FROM RDB$DATABASE;\n%s\n" % (k, sql))
    out = run_isql(root, timing)
    # Each statement's output follows its mark: the mark's own statistics, then the statement's
    # answer and its statistics. A statement that fails has no answer, and its cell stays empty.
    times, answers, failed = {}, {}, {}
    for chunk in re.split(r"^MARK\s+", out, flags=re.M)[1:]:
        k = int(chunk.split(None, 1)[0])
        count = re.search(r"^COUNT\s+(\d+)", chunk, re.M)
        elapsed = re.findall(r"Elapsed time\s*=\s*([0-9.]+)", chunk)
        if not count or len(elapsed) < 2:
            failed[k] = chunk.strip().splitlines()[1:4]
            continue
        times.setdefault(k, []).append(float(elapsed[-1]))
        answers.setdefault(k, count.group(1))
    for k, why in sorted(failed.items()):
        print("failed: %s: %s" % (queries[k][3], " ".join(why)))
    index = {(c, n, col): k for k, (c, n, col, _) in enumerate(queries)}
    status = 1 if failed else 0
    for (c, n, col), k in index.items():
        legacy = index[(c, n, "legacy")]
        if col not in ("scan", "peer", "builtin") and k in answers and answers[k] != answers.get(legacy):
            print("DIFFERENT ANSWERS: %s, %d bytes: legacy %s, %s %s"
                  % (SCALING[c][0], n, answers.get(legacy), col, answers[k]))
            status = 1
    if opts.smoke:
        if status == 0:
            print("ok: %d scaling statements ran, every form answers alike" % len(queries))
        return status
    med = {k: statistics.median(ts) for k, ts in times.items()}
    cols = [f.name for f in forms] + ["peer", "builtin"]
    heads = ["function, input", "bytes"] + [f.name for f in forms] + ["ib_udf", "built-in"]
    print("ns per byte net of the plain scan (a call's fixed cost included), median of %d rounds"
          % opts.repeat)
    if opts.markdown:
        print("\n| " + " | ".join(heads) + " |\n|---|" + "---:|" * (len(heads) - 1))
    else:
        print(("%-40s %10s" + " %9s" * (len(heads) - 2)) % tuple(heads))
    for c, (label, kind, family, _, _, _) in enumerate(SCALING):
        for n in scaling_sizes(family, opts.max_blob):
            scan = med.get(index[(c, n, "scan")])
            cells = []
            for col in cols:
                k = index.get((c, n, col))
                if k is None or k not in med or scan is None:
                    cells.append("-" if k is None else "failed")
                    continue
                per = (max(med[k] - scan, 0.0) * 1e9
                       / (scaling_rows(family, n) * scaling_reps(family, n) * scaling_bytes(kind, family, n)))
                cells.append("%.3g" % per)
            size = "%d" % scaling_bytes(kind, family, n)
            if opts.markdown:
                print("| %s | %s | %s |" % (label, size, " | ".join(cells)))
            else:
                print(("%-40s %10s" + " %9s" * len(cells)) % ((label[:40], size) + tuple(cells)))
    return status


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--rows", type=int, default=1000000)
    ap.add_argument("--repeat", type=int, default=5, help="rounds; each cell is the median over them")
    ap.add_argument("--udr-sql", action="append", default=[], metavar="NAME=PATH",
                    help="a UDR declaration script, declared under a prefix of its own and shown as NAME")
    ap.add_argument("--smoke", action="store_true")
    ap.add_argument("--scaling", action="store_true",
                    help="ns per byte over growing texts and blobs instead of the per-row table")
    ap.add_argument("--max-blob", type=int, default=100000000,
                    help="with --scaling: the largest blob, in bytes")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--max-arg-bytes", type=int, default=0,
                    help="without --udr-sql: declare the UDR form's text arguments this short (tools/catalog.py)")
    ap.add_argument("files", nargs="*")
    opts = ap.parse_args(argv)
    if opts.smoke:
        opts.rows, opts.repeat = 500, 1
        opts.max_blob = min(opts.max_blob, BLOB_SIZES[0])
        SCALE_BYTES.update(text=100000, utf8=100000, blob=100000)
    files = opts.files or sorted(f for f in glob.glob(os.path.join(top, "bench", "sql", "*.sql"))
                                 if os.path.abspath(f) != PEERS)
    build = os.path.abspath(opts.build)
    shared_root = engine.embedded_root(build)
    print("engine: %s" % FB.label)
    cat = catalog.load(os.path.join(top, "catalog"))
    legacy_sql = open(os.path.join(top, "sql", "tarvo.sql"), encoding="utf-8").read()
    legacy = Form("legacy", "", legacy_sql, {key(f.sql_name) for f in cat.functions})
    scripts = [("UDR", catalog.udr_sql(cat, "tarvo", "", opts.max_arg_bytes))] if not opts.udr_sql else []
    for spec in opts.udr_sql:
        name, sep, path = spec.partition("=")
        if not sep or not FORM_NAME.match(name) or name.lower() in ("legacy", "scan", "peer", "builtin"):
            raise SystemExit("run.py: --udr-sql takes NAME=PATH, NAME a plain name (not legacy, scan, peer, builtin)")
        if any(n.upper() == name.upper() for n, _ in scripts):
            raise SystemExit("run.py: two UDR scripts named %s" % name)
        scripts.append((name, open(path, encoding="utf-8").read()))
    forms = [legacy] + [udr_form(name, "U%d_" % i, sql, legacy) for i, (name, sql) in enumerate(scripts, 1)]
    udrs = forms[1:]
    if opts.scaling:
        # Only where u_upper has the full declaration: sql/tarvo.sql and the catalog's full UDR
        # script (a --udr-sql script may declare it shorter).
        for form in forms if not opts.udr_sql else forms[:1]:
            declare_floor(form)
    bench = load_bench(files, forms)
    udfdir = server_udf_dir()
    peers = bool(udfdir) and all(os.path.exists(os.path.join(udfdir, m)) for m in ("ib_udf.so", "fbudf.so"))
    if not peers:
        print("note: ib_udf.so or fbudf.so not found in the server's UDF directory; bundled modules not measured")
        for b in bench:
            b[3] = None
    if not bench:
        print("no declared function in the bench files")
        return 1

    with tempfile.TemporaryDirectory() as work:
        root = bench_root(shared_root, build, work, udfdir if peers else "")
        db = os.path.join(work, "bench.fdb")
        setup = os.path.join(work, "setup.sql")
        with open(setup, "w", encoding="utf-8") as f:
            f.write("SET NAMES UTF8;\nCREATE DATABASE '%s' PAGE_SIZE 16384 DEFAULT CHARACTER SET UTF8;\n" % db)
            for form in forms:
                f.write(form.sql + "\nCOMMIT;\n")
            if peers:
                f.write(open(PEERS, encoding="utf-8").read() + "\nCOMMIT;\n")
            f.write(scaling_fill_sql(opts.max_blob) if opts.scaling else fill_sql(opts.rows))
        out = run_isql(root, setup)
        if "Statement failed" in out:
            print(out)
            return 1
        pages, buffers = cache_whole_database(root, work, db)
        if opts.scaling:
            # The result blobs of one statement live until its transaction ends, so the large
            # ones outgrow the page cache and their pages go to the database file: with forced
            # writes (the default) each page is written synchronously, whatever function made the
            # blob, and the cell would time the disk and whatever else writes to it.
            gfix(root, db, "-write", "async")
            return scaling(root, work, db, forms, peers, opts)

        # One session; every round times each function's forms one after the other, each group
        # after a scan of its own.
        scan = "SELECT COUNT(id) FROM bench_rows;"
        groups = []
        for i, (_, calls, builtin, peer) in enumerate(bench):
            group = [(i, "scan", scan)]
            group += [(i, name, sql) for name, sql in calls.items()]
            if peer:
                group.append((i, "peer", peer))
            if builtin:
                group.append((i, "builtin", builtin))
            groups.append(group)
        queries = [q for g in groups for q in g]
        timing = os.path.join(work, "timing.sql")
        with open(timing, "w", encoding="utf-8") as f:
            f.write("SET NAMES UTF8;\nCONNECT '%s';\nSET LIST ON;\n" % db)
            # Reads every page once, the blobs' too, so that no round reads from the disk.
            f.write("SELECT COUNT(*) AS warm, SUM(OCTET_LENGTH(b)) AS warm_blobs FROM bench_rows;\nSET STATS ON;\n")
            for _ in range(opts.repeat):
                for _, _, sql in queries:
                    f.write(sql + "\n")
        out = run_isql(root, timing)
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

    gross, net, answer = {}, {}, {}
    for k, (i, form, _) in enumerate(queries * opts.repeat):
        if form == "scan":
            scan_time = times[k]
        gross.setdefault((i, form), []).append(times[k])
        net.setdefault((i, form), []).append(max(times[k] - scan_time, 0.0))
        answer.setdefault((i, form), counts[k])

    status = 0
    for i, (label, calls, _, _) in enumerate(bench):
        for form in calls:
            if answer[(i, form)] != answer[(i, "legacy")]:
                print("DIFFERENT ANSWERS: %s: legacy %s, %s %s" % (label, answer[(i, "legacy")], form, answer[(i, form)]))
                status = 1
    if opts.smoke:
        if status == 0:
            print("ok: %d functions answer alike in %s" % (len(bench), ", ".join(f.name for f in forms)))
        return status

    rows = opts.rows
    us = lambda t: t * 1e6 / rows
    med = lambda cell: statistics.median(cell)
    def cell(i, form):
        if (i, form) not in gross:
            return "-"
        return "%.2f (%.2f)" % (us(med(gross[(i, form)])), us(med(net[(i, form)])))
    def gain(i, form):
        if (i, form) not in net:
            return "-"
        own = med(net[(i, form)])
        return "%.1fx" % (med(net[(i, "legacy")]) / own) if own > 0 else "inf"
    scans = [t for (_, form), ts in gross.items() if form == "scan" for t in ts]
    print("%d rows, median of %d rounds; microseconds per row, in parentheses net of the plain scan "
          "(median %.3f us/row); page cache %d pages for a database of %d"
          % (rows, opts.repeat, us(med(scans)), buffers, pages))
    heads = (["function", "legacy"] + [f.name for f in udrs] + ["bundled module", "built-in"]
             + ["%s gain" % f.name for f in udrs])
    if opts.markdown:
        print("\n| " + " | ".join(heads) + " |\n|---|" + "---:|" * (len(heads) - 1))
    else:
        print(("%-34s" + " %15s" * (len(heads) - 1 - len(udrs)) + " %11s" * len(udrs)) % tuple(heads))
    for i, (label, _, _, _) in enumerate(bench):
        cells = ([cell(i, "legacy")] + [cell(i, f.name) for f in udrs]
                 + [cell(i, "peer"), cell(i, "builtin")] + [gain(i, f.name) for f in udrs])
        if opts.markdown:
            print("| %s | %s |" % (label, " | ".join(cells)))
        else:
            print(("%-34s" + " %15s" * (len(cells) - len(udrs)) + " %11s" * len(udrs))
                  % ((label[:34],) + tuple(cells)))
    print()
    for form in forms:
        timed = [i for i, (_, calls, _, _) in enumerate(bench) if form.name in calls]
        cheapest = min(timed, key=lambda i: med(net[(i, form.name)]))
        print("fixed cost of a %s call (the cheapest, %s, net of the scan): %.2f us"
              % (form.name, bench[cheapest][0], us(med(net[(cheapest, form.name)]))))
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
