#!/usr/bin/env python3
"""Calls every declared function through the real embedded server, in both forms, with hostile
but legal arguments, and fails when a call kills, hangs or bloats the server process.

    sweep.py [--build DIR] [--form legacy|udr|both] [--only NAME[,NAME...]] [--jobs N]
             [--timeout S] [--mem-mb M] [--rss-mb R] [--verbose] [--list [--calls]]
             [--manifest FILE]

The functions, their argument types and their declarations in both forms are read from the
build's manifest, DIR/sql/tarvo.json (tools/catalog.py writes it). For each form one template database
is made (every function declared, a table of values per argument type, see values.py); each
function then runs in its own isql process on its own copy of it. The calls are the full product
of the argument values where it is small, otherwise every pair of values of every two arguments
plus the product of the hottest values of each argument (NULL, empty, extreme, longest). Each call
is an assignment of the result inside a guarded block, so that an ordinary SQL error (truncation,
overflow, a refused conversion) only counts as an error and the next call goes on.

A run fails when an isql process dies (signal, abort), loses its engine, is still running after
--timeout seconds, passes --rss-mb of resident memory (its address space is also limited to
--mem-mb, so a runaway allocation cannot take the machine), or when the engine turns a signal or
an exhausted memory into an error. For each failure the calls are run again one statement each,
the statement during which the process died is printed, tried alone, and kept with a script that
reproduces it under DIR/sweep/failures/.

--list prints what would be called (with --calls, every call as an SQL statement) and runs nothing.
"""

import argparse
import concurrent.futures
import itertools
import json
import math
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import threading
import time
from dataclasses import dataclass, field

here = os.path.dirname(os.path.abspath(__file__))
top = os.path.dirname(os.path.dirname(here))
sys.path.insert(0, here)
import values   # noqa: E402

# A full product of argument values larger than this is replaced by a covering design.
PRODUCT_LIMIT = 25000
# At most this many calls with hot values in every argument at once.
HOT_LIMIT = 4000
# The characters of the encoded call list in one EXECUTE BLOCK: a literal of a UTF8 connection
# holds at most 16383.
CHUNK_CHARS = 16000
# Fewer calls per transaction for blob results: each result blob lives until the commit.
BLOB_RESULT_CHUNK = 100
# Error codes by which the engine reports a signal caught in an external function, its own
# consistency check, or memory it could not get: each is a crash or a runaway, not an SQL error.
TRAP_CODES_SQL = "GDSCODE BETWEEN 335544768 AND 335544785 OR GDSCODE IN (335544333, 335544430)"
LOST = re.compile(r"connection lost|Error reading data from the connection|Error writing data to the "
                  r"connection|internal Firebird consistency check|connection shutdown|"
                  r"Unable to complete network request", re.I)


# ---- declarations -------------------------------------------------------------------------------

@dataclass(frozen=True)
class SqlType:
    kind: str                  # integer smallint bigint double timestamp date time text blob
    charset: str = ""
    length: int = 0            # characters of a text

    def __str__(self):
        if self.kind == "text":
            return "TEXT(%d) %s" % (self.length, self.charset)
        return self.kind.upper()


@dataclass
class Function:
    name: str                  # as called in SQL ("LEFT" keeps its quotes)
    args: list
    result: SqlType

    @property
    def key(self):
        return self.name.strip('"').lower()


def _sql_type(t):
    """A type of the manifest: a text without a character set has the database's, UTF8."""
    if t["kind"] == "text":
        return SqlType("text", (t.get("charset") or "UTF8").upper(), t["chars"])
    return SqlType(t["kind"])


def read_manifest(path, form, profile="full"):
    """The functions of the manifest (the build's sql/tarvo.json) as declared in one form, with
    the types of the arguments a caller passes and of the result, and the declarations as one
    script."""
    with open(path, encoding="utf-8") as f:
        manifest = json.load(f)
    out, statements = [], []
    for fn in manifest["functions"]:
        decl = fn["forms"][profile][form]
        name = fn["sql_name"]
        out.append(Function(name if name.startswith('"') else name.lower(),
                            [_sql_type(t) for t in decl["args"]], _sql_type(decl["result"])))
        statements.append(decl["statement"])
    return out, "\n".join(statements) + "\n"


# ---- values and calls ---------------------------------------------------------------------------

def table_of(t):
    return "sweep_text_%s" % t.charset.lower() if t.kind == "text" else "sweep_%s" % t.kind


VAR_TYPES = {"integer": "INTEGER", "smallint": "SMALLINT", "bigint": "BIGINT",
             "double": "DOUBLE PRECISION", "timestamp": "TIMESTAMP", "date": "DATE", "time": "TIME",
             "blob": "BLOB SUB_TYPE BINARY"}
POOLS = {"integer": values.integer_values, "smallint": values.smallint_values,
         "bigint": values.bigint_values, "double": values.double_values,
         "timestamp": values.timestamp_values, "date": values.date_values,
         "time": values.time_values, "blob": values.blob_values}


def var_type(t):
    """The PSQL variable an argument value or a result is held in."""
    if t.kind != "text":
        return VAR_TYPES[t.kind]
    if t.length * values.BYTES_PER_CHAR.get(t.charset, 1) <= 32765:
        return "VARCHAR(%d) CHARACTER SET %s" % (t.length, t.charset)
    return "BLOB SUB_TYPE TEXT CHARACTER SET %s" % t.charset


class ValueTables:
    """The value tables of one form: per table its values, ids 1..n in order."""

    def __init__(self, functions):
        self.tables = {}
        self.index = {}
        self.pooled = {}           # per table the ids of the pool's own values
        for fn in functions:
            for t in fn.args:
                self._need(t)

    def _add(self, table, value):
        known = self.index.setdefault(table, {})
        if value.sql not in known:
            self.tables[table].append(value)
            known[value.sql] = len(self.tables[table])

    def _need(self, t):
        table = table_of(t)
        if table not in self.tables:
            self.tables[table] = []
            pool = values.text_values(t.charset) if t.kind == "text" else POOLS[t.kind]()
            for v in pool:
                self._add(table, v)
            self.pooled[table] = set(range(1, len(self.tables[table]) + 1))
        if t.kind == "text":
            for v in values.sized_text_values(t.charset, t.length):
                self._add(table, v)

    def candidates(self, t):
        """The value ids for an argument of type t: for a text, those that fit its declared
        length, and the values made for exactly that length (one of them just beyond it)."""
        table = table_of(t)
        vals = self.tables[table]
        if t.kind != "text":
            return list(range(1, len(vals) + 1))
        limit = t.length * values.BYTES_PER_CHAR.get(t.charset, 1)
        fitting = [i for i in sorted(self.pooled[table])
                   if vals[i - 1].chars <= t.length and vals[i - 1].size <= limit]
        sized = [self.index[table][v.sql] for v in values.sized_text_values(t.charset, t.length)]
        return list(dict.fromkeys(fitting + sized))

    def value(self, t, ident):
        return self.tables[table_of(t)][ident - 1]

    def digits(self):
        return max(len(str(len(v))) for v in self.tables.values()) if self.tables else 1


def pairwise(sizes):
    """Rows of value positions in which every two arguments take every pair of their values
    together at least once. The rows are the product of the two largest value lists, with the
    k-th further argument at (a + m * b) mod its size n in the row of values a and b, m the k-th
    number prime to n: that alone pairs each further argument with both of the largest fully. The
    pairs it still misses (between two further arguments) get rows of their own, merged where they
    do not collide."""
    order = sorted(range(len(sizes)), key=lambda k: -sizes[k])
    s = [sizes[k] for k in order]
    if len(s) == 1:
        return [(v,) for v in range(s[0])]
    steps = [[m for m in range(1, 64 * len(s)) if math.gcd(m, n) == 1][k] for k, n in enumerate(s[2:])]
    rows = [[a, b] + [(a + m * b) % n for m, n in zip(steps, s[2:])]
            for a in range(s[0]) for b in range(s[1])]
    extra = []
    for i in range(2, len(s)):
        for j in range(2, i):
            seen = {(row[j], row[i]) for row in rows}
            for x in range(s[j]):
                for y in range(s[i]):
                    if (x, y) in seen:
                        continue
                    for row in extra:
                        if row[j] in (None, x) and row[i] in (None, y):
                            row[j], row[i] = x, y
                            break
                    else:
                        row = [None] * len(s)
                        row[j], row[i] = x, y
                        extra.append(row)
    rows += [[x if x is not None else (n + p) % s[p] for p, x in enumerate(row)] for n, row in enumerate(extra)]
    out = []
    for row in rows:
        back = [0] * len(sizes)
        for p, k in enumerate(order):
            back[k] = row[p]
        out.append(tuple(back))
    return out


def design(sizes, hot):
    """Rows of positions into value lists of the given sizes, and how they were chosen: the full
    product where it is small, else all pairs and the combinations of the hot positions."""
    if not sizes:
        return [()] * 3, "the same call 3 times"
    if math.prod(sizes) <= PRODUCT_LIMIT:
        return list(itertools.product(*(range(n) for n in sizes))), "full product"
    hot_rows = list(itertools.product(*hot))
    if len(hot_rows) > HOT_LIMIT:
        step = len(hot_rows) / HOT_LIMIT
        hot_rows = [hot_rows[int(k * step)] for k in range(HOT_LIMIT)]
    return list(dict.fromkeys(hot_rows + pairwise(sizes))), "all pairs and %d hot combinations" % len(hot_rows)


class Plan:
    """The calls of one function in one form: per argument the ids of its values, and the rows
    of positions into them (made when needed: all plans' rows together take much memory)."""

    def __init__(self, fn, form, tables):
        self.fn, self.form, self.tables = fn, form, tables
        self.lists = [tables.candidates(t) for t in fn.args]
        self.rows, self.how = None, ""

    def design(self):
        if self.rows is None:
            hot = [[p for p, ident in enumerate(l) if self.tables.value(t, ident).hot] or [0]
                   for l, t in zip(self.lists, self.fn.args)]
            self.rows, self.how = design([len(l) for l in self.lists], hot)
        return self.rows

    def release(self):
        self.rows = None

    def weight(self):
        """About the work of the calls, to start the longest first."""
        sizes = sorted((len(l) for l in self.lists), reverse=True)
        calls = math.prod(sizes) if math.prod(sizes) <= PRODUCT_LIMIT else sizes[0] * sizes[1] + HOT_LIMIT
        return calls * (1 + len(sizes))

    def call_values(self, row):
        return [self.tables.value(t, self.lists[k][p]) for k, (t, p) in enumerate(zip(self.fn.args, row))]

    def call_sql(self, row):
        return "%s(%s)" % (self.fn.name, ", ".join(v.sql for v in self.call_values(row)))


# ---- SQL ----------------------------------------------------------------------------------------

def template_sql(db, declarations, tables):
    """The template database: every function declared, a table of values per argument type.
    Texts and blobs keep the length the sweep expects of them beside them, and the script ends
    by naming every value whose length differs, so that the lengths by which values are matched
    to declared sizes are the server's own."""
    out = ["SET NAMES UTF8;", "SET BAIL ON;", "CREATE DATABASE '%s' DEFAULT CHARACTER SET UTF8;" % db]
    out.append(declarations)
    out.append("COMMIT;")
    for table, vals in sorted(tables.tables.items()):
        kind = table[len("sweep_"):]
        column = ("BLOB SUB_TYPE TEXT CHARACTER SET %s" % kind[5:].upper()) if kind.startswith("text_") \
            else VAR_TYPES[kind]
        measured = kind.startswith("text_") or kind == "blob"
        out.append("CREATE TABLE %s (id INTEGER NOT NULL PRIMARY KEY, v %s%s);"
                   % (table, column, ", chars INTEGER, bytes INTEGER" if measured else ""))
        out.append("COMMIT;")
        for ident, v in enumerate(vals, 1):
            lengths = ""
            if measured:
                lengths = ", NULL, NULL" if v.sql == "NULL" else ", %d, %d" % (v.chars, v.size)
            out.append("INSERT INTO %s VALUES (%d, %s%s);" % (table, ident, v.sql, lengths))
        out.append("COMMIT;")
        if measured:
            out.append("SELECT '%s' AS sweep_length_differs, id, CHAR_LENGTH(v) AS chars, OCTET_LENGTH(v) AS bytes "
                       "FROM %s WHERE CHAR_LENGTH(v) IS DISTINCT FROM chars OR OCTET_LENGTH(v) IS DISTINCT FROM bytes;"
                       % (table, table))
    return "\n".join(out) + "\n"


def block_sql(plan, rows, digits):
    """One EXECUTE BLOCK that makes the given calls: each row's value ids are written into a text
    of fixed-width numbers, read back one argument at a time from the value tables."""
    fn = plan.fn
    width = digits * len(fn.args) or 1
    code = "".join("".join("%0*d" % (digits, plan.lists[k][p]) for k, p in enumerate(row)) or "0"
                   for row in rows)
    out = ["EXECUTE BLOCK RETURNS (sweep_calls INTEGER, sweep_errors INTEGER, sweep_trap INTEGER, "
           "sweep_trap_at INTEGER) AS",
           "DECLARE s VARCHAR(%d) CHARACTER SET ASCII = '%s';" % (len(code), code),
           "DECLARE p INTEGER = 1;"]
    # Texts stay blobs until the call converts them: a value beyond the declared length is then
    # refused inside the guarded block, like any other SQL error of a call.
    out += ["DECLARE a%d %s;" % (k + 1, "BLOB SUB_TYPE TEXT CHARACTER SET " + t.charset if t.kind == "text"
                                 else var_type(t)) for k, t in enumerate(fn.args)]
    out += ["DECLARE r %s;" % var_type(fn.result),
            "BEGIN",
            "  sweep_calls = 0;",
            "  sweep_errors = 0;",
            "  WHILE (p < %d) DO" % (len(code) + 1),
            "  BEGIN"]
    for k, t in enumerate(fn.args):
        out.append("    SELECT v FROM %s WHERE id = CAST(SUBSTRING(:s FROM :p + %d FOR %d) AS INTEGER) INTO :a%d;"
                   % (table_of(t), k * digits, digits, k + 1))
    out += ["    p = p + %d;" % width,
            "    sweep_calls = sweep_calls + 1;",
            "    BEGIN",
            "      r = %s(%s);" % (fn.name, ", ".join("a%d" % (k + 1) for k in range(len(fn.args)))),
            "      WHEN ANY DO",
            "      BEGIN",
            "        sweep_errors = sweep_errors + 1;",
            "        IF (%s) THEN" % TRAP_CODES_SQL,
            "        BEGIN",
            "          sweep_trap = GDSCODE;",
            "          sweep_trap_at = sweep_calls;",
            "          SUSPEND;",
            "          EXIT;",
            "        END",
            "      END",
            "    END",
            "  END",
            "  SUSPEND;",
            "END^"]
    return "\n".join(out)


def chunks(plan, digits):
    per_row = digits * len(plan.fn.args) or 1
    size = max(1, CHUNK_CHARS // per_row)
    if plan.fn.result.kind == "blob":
        size = min(size, BLOB_RESULT_CHUNK)
    return [plan.rows[k:k + size] for k in range(0, len(plan.rows), size)]


def sweep_sql(db, plan, digits):
    out = ["SET NAMES UTF8;", "CONNECT '%s';" % db, "SET LIST ON;", "SET TERM ^;"]
    for rows in chunks(plan, digits):
        out += [block_sql(plan, rows, digits), "COMMIT^"]
    out += ["SET TERM ;^", "SELECT 'complete' AS sweep_end FROM rdb$database;"]
    return "\n".join(out) + "\n"


def one_by_one_sql(db, plan):
    """Every call as a statement of its own, echoed before it runs: the last one echoed is the
    one during which the process died."""
    out = ["SET NAMES UTF8;", "CONNECT '%s';" % db, "SET LIST ON;", "SET BLOB OFF;", "SET ECHO ON;"]
    out += ["SELECT %s IS NULL AS sweep_call FROM rdb$database;" % plan.call_sql(row) for row in plan.rows]
    return "\n".join(out) + "\n"


def statement(call):
    return "SELECT %s FROM rdb$database;" % call


# ---- processes ----------------------------------------------------------------------------------

@dataclass
class Outcome:
    status: int = 0            # exit status, or minus the signal
    reason: str = ""           # timeout, memory, stall when the sweep stopped the process
    seconds: float = 0.0
    peak_mb: float = 0.0
    output: str = ""
    bound: float = 0.0         # the time bound it ran under


class Runner:
    def __init__(self, opts, root):
        self.opts = opts
        self.root = root
        self.lock = threading.Lock()
        self.live = set()
        self.stopping = False

    def env(self, scratch):
        env = dict(os.environ)
        env.update(TZ=os.environ.get("TZ", "UTC"), LC_ALL=os.environ.get("LC_ALL", "C.UTF-8"), TMP=scratch,
                   TEMP=scratch, FIREBIRD=self.root, FIREBIRD_LOCK=os.path.join(self.root, "lock"),
                   ISC_USER="SYSDBA")
        env.pop("ISC_PASSWORD", None)
        return env

    def isql(self, script, scratch, timeout, stall=0.0):
        """Runs isql on a script within the time and memory bounds; the output goes beside it."""
        out_path = script + ".out"
        limit_kb = self.opts.mem_mb * 1024
        with self.lock, open(out_path, "wb") as out:
            if self.stopping:
                raise RuntimeError("the sweep is stopping")
            proc = subprocess.Popen(
                ["/bin/sh", "-c", 'ulimit -v %d && ulimit -c 0 && exec "$0" "$@"' % limit_kb, "isql-fb", "-q", "-i", script],
                stdout=out, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL, env=self.env(scratch),
                cwd=scratch, start_new_session=True)
            self.live.add(proc.pid)
        res = Outcome()
        res.bound = timeout
        start = time.monotonic()
        last_size, last_change = -1, start
        peak_kb = 0
        try:
            while True:
                pid, status, usage = os.wait4(proc.pid, os.WNOHANG)
                if pid:
                    break
                now = time.monotonic()
                peak_kb = max(peak_kb, _peak_resident_kb(proc.pid))
                if not res.reason:
                    if peak_kb > self.opts.rss_mb * 1024:
                        res.reason = "memory"
                    elif now - start > timeout:
                        res.reason = "timeout"
                    elif stall:
                        size = os.path.getsize(out_path)
                        if size != last_size:
                            last_size, last_change = size, now
                        elif now - last_change > stall:
                            res.reason = "stall"
                    if res.reason:
                        _kill(proc.pid)
                time.sleep(0.05 if now - start < 1 else 0.2)
        finally:
            with self.lock:
                self.live.discard(proc.pid)
        proc.returncode = status       # reaped by wait4 above
        res.seconds = time.monotonic() - start
        # A child's rusage counts the memory of this process at the spawn too: beyond that, it is
        # the child's own peak, which the polling may have missed in a short run.
        if usage.ru_maxrss > resource.getrusage(resource.RUSAGE_SELF).ru_maxrss:
            peak_kb = max(peak_kb, usage.ru_maxrss)
        res.peak_mb = peak_kb / 1024.0
        res.status = -os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status)
        if not res.reason and res.peak_mb > self.opts.rss_mb:
            res.reason = "memory"
        with open(out_path, encoding="utf-8", errors="replace") as f:
            res.output = f.read()
        return res

    def stop_all(self):
        with self.lock:
            self.stopping = True
            for pid in list(self.live):
                _kill(pid)


def _peak_resident_kb(pid):
    """The most resident memory the process has had since its exec."""
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except (OSError, ValueError):
        pass
    return 0


def _kill(pid):
    try:
        os.killpg(pid, signal.SIGKILL)
    except ProcessLookupError:
        pass


# A function that writes a result blob may store up to 1 GiB a call at the server's own pace (some
# 40 MB/s here), and its hostile values ask for many such results: its calls get this many times
# the time bound. A hang still fails it; a single call is also bounded on its own when the sweep
# looks for the culprit (stall).
BLOB_RESULT_TIME_FACTOR = 10


def time_bound(plan, opts):
    """Seconds the calls of one function and form may take together."""
    return opts.timeout * (BLOB_RESULT_TIME_FACTOR if plan.fn.result.kind == "blob" else 1)


def describe(res, opts):
    """Why a run failed, or '' when it did not."""
    if res.reason == "memory":
        return "passed %d MB of resident memory (peak %.0f MB)" % (opts.rss_mb, res.peak_mb)
    if res.reason == "timeout":
        return "still running after %d s" % res.bound
    if res.reason == "stall":                    # one call, in the calls one by one
        return "still running after %d s" % opts.timeout
    if res.status < 0:
        try:
            return "died of %s" % signal.Signals(-res.status).name
        except ValueError:
            return "died of signal %d" % -res.status
    lost = LOST.search(res.output)
    if lost:
        return "lost its engine: %s" % lost.group(0)
    return ""


# ---- one function -------------------------------------------------------------------------------

@dataclass
class Result:
    plan: Plan
    calls: int = 0
    errors: int = 0
    seconds: float = 0.0
    peak_mb: float = 0.0
    failure: str = ""
    details: list = field(default_factory=list)


ROW = re.compile(r"^SWEEP_(CALLS|ERRORS|TRAP|TRAP_AT)\s+(\S+)", re.M)


def sweep_one(plan, runner, work, templates, failures_dir):
    scratch = os.path.join(work, "worker-%d" % threading.get_ident())
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    try:
        plan.design()
        return _sweep_one(plan, runner, scratch, templates, failures_dir)
    finally:
        plan.release()
        shutil.rmtree(scratch, ignore_errors=True)


def _sweep_one(plan, runner, scratch, templates, failures_dir):
    opts = runner.opts
    db = os.path.join(scratch, "sweep.fdb")
    shutil.copyfile(templates[plan.form], db)
    digits = plan.tables.digits()
    script = os.path.join(scratch, "sweep.sql")
    with open(script, "w", encoding="utf-8") as f:
        f.write(sweep_sql(db, plan, digits))
    res = runner.isql(script, scratch, time_bound(plan, opts))
    result = Result(plan, seconds=res.seconds, peak_mb=res.peak_mb)
    fields = ROW.findall(res.output)
    blocks = [dict(fields[k:k + 4]) for k in range(0, len(fields) - 3, 4)]
    result.calls = sum(int(b.get("CALLS", 0)) for b in blocks)
    result.errors = sum(int(b.get("ERRORS", 0)) for b in blocks)
    result.failure = describe(res, opts)
    trap_row = None
    if not result.failure:
        for rows, b in zip(chunks(plan, digits), blocks):
            if b.get("TRAP", "<null>") != "<null>":
                trap_row = rows[int(b["TRAP_AT"]) - 1]
                result.failure = "the engine reported error %s (a trapped signal or exhausted memory)" % b["TRAP"]
                break
    if not result.failure and (len(blocks) < len(chunks(plan, digits)) or "SWEEP_END" not in res.output):
        failed = re.search(r"^Statement failed.*?^After line[^\n]*", res.output, re.S | re.M)
        result.failure = "ended before all calls were made (exit status %d)%s" % (
            res.status, ": " + " ".join(failed.group(0).split()) if failed else "")
    if not result.failure:
        return result

    keep = os.path.join(failures_dir, plan.form, plan.fn.key)
    shutil.rmtree(keep, ignore_errors=True)
    os.makedirs(keep)
    for name in ("sweep.sql", "sweep.sql.out"):
        if os.path.exists(os.path.join(scratch, name)):
            shutil.copy(os.path.join(scratch, name), keep)
    if trap_row is not None:
        culprit, how = plan.call_sql(trap_row), "the call that failed"
    else:
        culprit, how = find_culprit(plan, runner, scratch, templates, keep, res)
    if culprit:
        result.details.append("%s: %s" % (how, statement(culprit)))
        result.details.append(try_alone(plan, culprit, runner, templates, keep))
        result.details.append("reproduce: sh %s" % os.path.join(keep, "repro.sh"))
    else:
        result.details.append(how)
    result.details.append("rerun: python3 tests/sweep/sweep.py --build %s --form %s --only %s"
                          % (os.path.relpath(opts.build, top), plan.form, plan.fn.key))
    result.details.append("kept: %s" % keep)
    return result


def find_culprit(plan, runner, scratch, templates, keep, first):
    """Runs the calls again one statement each and names the one during which the run failed:
    (the call, how it failed), or (None, why no call is named)."""
    db = os.path.join(scratch, "sweep.fdb")
    shutil.copyfile(templates[plan.form], db)
    script = os.path.join(scratch, "one_by_one.sql")
    with open(script, "w", encoding="utf-8") as f:
        f.write(one_by_one_sql(db, plan))
    res = runner.isql(script, scratch, max(4 * runner.opts.timeout, 240), stall=runner.opts.timeout)
    shutil.copy(script + ".out", os.path.join(keep, "one_by_one.sql.out"))
    why = describe(res, runner.opts)
    echoed = re.findall(r"^SELECT (.*) IS NULL AS sweep_call FROM rdb\$database;$", res.output, re.M)
    if why and echoed:
        return echoed[-1], "%s at" % why
    if why:
        return None, "the calls one by one: %s before the first call" % why
    if first.reason == "timeout":
        return None, ("no call alone ran for more than %d s; one by one they took %.0f s"
                      % (runner.opts.timeout, res.seconds))
    if first.reason == "memory":
        return None, "no call alone passed %d MB (peak %.0f MB one by one)" % (runner.opts.rss_mb, res.peak_mb)
    return None, "each call ran through as a statement of its own: the failure needs the calls of one " \
                 "EXECUTE BLOCK together (see sweep.sql)"


def try_alone(plan, culprit, runner, templates, keep):
    """Runs the call alone in a fresh process and keeps a script that does the same."""
    db = os.path.join(keep, "repro.fdb")
    shutil.copyfile(templates[plan.form], db)
    script = os.path.join(keep, "repro.sql")
    with open(script, "w", encoding="utf-8") as f:
        f.write("SET NAMES UTF8;\nCONNECT '%s';\nSET LIST ON;\nSET BLOB OFF;\n%s\n" % (db, statement(culprit)))
    env = runner.env(keep)
    with open(os.path.join(keep, "repro.sh"), "w") as f:
        f.write("#!/bin/sh\n# %s of the %s form\n" % (plan.fn.key, plan.form))
        f.write("ulimit -v %d\n" % (runner.opts.mem_mb * 1024))
        f.write("TZ=%s LC_ALL=%s TMP=%s FIREBIRD=%s FIREBIRD_LOCK=%s ISC_USER=SYSDBA isql-fb -q -i %s\n"
                % (env["TZ"], env["LC_ALL"], keep, env["FIREBIRD"], env["FIREBIRD_LOCK"], script))
    res = runner.isql(script, keep, runner.opts.timeout)
    why = describe(res, runner.opts)
    return ("alone, in a fresh process: " + why) if why else "alone, in a fresh process, it does not fail"


# ---- main ---------------------------------------------------------------------------------------

def build_template(form, declarations, tables, runner, work):
    scratch = os.path.join(work, "template-" + form)
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    db = os.path.join(work, form + ".fdb")
    if os.path.exists(db):
        os.remove(db)
    script = os.path.join(scratch, "template.sql")
    with open(script, "w", encoding="utf-8") as f:
        f.write(template_sql(db, declarations, tables))
    res = runner.isql(script, scratch, 600)
    if res.status != 0 or describe(res, runner.opts) or "SWEEP_LENGTH_DIFFERS" in res.output:
        sys.exit("sweep: the %s template database could not be made (%s):\n%s"
                 % (form, describe(res, runner.opts) or "exit status %d" % res.status, res.output[-3000:]))
    shutil.rmtree(scratch, ignore_errors=True)
    return db


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    ap.add_argument("--build", default=os.path.join(top, "build"))
    ap.add_argument("--form", choices=("legacy", "udr", "both"), default="both")
    ap.add_argument("--manifest", help="the functions and their declarations (default BUILD/sql/tarvo.json)")
    ap.add_argument("--only", default="", help="comma-separated SQL names")
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--timeout", type=int, default=60, help="seconds per function and form")
    ap.add_argument("--mem-mb", type=int, default=4096, help="address space of each isql process")
    ap.add_argument("--rss-mb", type=int, default=1024, help="resident memory that fails a run")
    ap.add_argument("--verbose", action="store_true", help="a line for every function and form")
    ap.add_argument("--list", action="store_true", help="print what would be called, run nothing")
    ap.add_argument("--calls", action="store_true", help="with --list: every call as a statement")
    opts = ap.parse_args(argv)
    opts.build = os.path.abspath(opts.build)
    manifest = opts.manifest or os.path.join(opts.build, "sql", "tarvo.json")
    if not os.path.exists(manifest):
        sys.exit("sweep: %s is missing (build first)" % manifest)
    scripts = {}
    forms = ["legacy", "udr"] if opts.form == "both" else [opts.form]
    only = {n.strip().strip('"').lower() for n in opts.only.split(",") if n.strip()}
    plans = []
    declared = {}
    for form in forms:
        functions, scripts[form] = read_manifest(manifest, form)
        declared[form] = {fn.key: fn for fn in functions}
        tables = ValueTables(functions)
        for fn in functions:
            if only and fn.key not in only:
                continue
            plans.append(Plan(fn, form, tables))
    unknown = only - {k for d in declared.values() for k in d}
    if unknown:
        sys.exit("sweep: not declared: %s" % ", ".join(sorted(unknown)))
    if opts.list:
        signal.signal(signal.SIGPIPE, signal.SIG_DFL)     # quietly, into head or less
        total = 0
        for plan in plans:
            fn = plan.fn
            total += len(plan.design())
            print("%-7s %s(%s) -> %s: %s values, %s: %d calls" % (
                plan.form, fn.name, ", ".join(map(str, fn.args)), fn.result,
                " x ".join(str(len(l)) for l in plan.lists) or "no", plan.how, len(plan.rows)))
            if opts.calls:
                for row in plan.rows:
                    print("    " + statement(plan.call_sql(row)))
            plan.release()
        print("%d functions and forms, %d calls" % (len(plans), total))
        return 0

    started = time.monotonic()
    root = subprocess.run([os.path.join(top, "scripts", "fbroot.sh"), opts.build], check=True,
                          capture_output=True, text=True).stdout.strip()
    # The databases and scripts of this run in a directory of its own; the failures are kept
    # beside it, those of an earlier run of the same functions replaced.
    failures_dir = os.path.join(opts.build, "sweep", "failures")
    if not only:
        shutil.rmtree(failures_dir, ignore_errors=True)
    work = os.path.join(opts.build, "sweep", "run-%d" % os.getpid())
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    runner = Runner(opts, root)
    with concurrent.futures.ThreadPoolExecutor(len(forms)) as pool:
        made = {form: pool.submit(build_template, form, scripts[form],
                                  next(p.tables for p in plans if p.form == form), runner, work)
                for form in forms if any(p.form == form for p in plans)}
        templates = {form: f.result() for form, f in made.items()}
    # The longest runs first, so that the last ones to finish are short.
    plans.sort(key=lambda p: -p.weight())
    results = []
    pool = concurrent.futures.ThreadPoolExecutor(opts.jobs)
    try:
        futures = [pool.submit(sweep_one, p, runner, work, templates, failures_dir) for p in plans]
        for fut in concurrent.futures.as_completed(futures):
            r = fut.result()
            results.append(r)
            if opts.verbose:
                print("%-6s %-7s %-28s %7d calls %7d errors %6.1f s %5.0f MB" % (
                    "FAIL" if r.failure else "ok", r.plan.form, r.plan.fn.key, r.calls, r.errors,
                    r.seconds, r.peak_mb), flush=True)
            if r.failure:
                print("FAIL %s (%s): %s" % (r.plan.fn.name, r.plan.form, r.failure), flush=True)
                for line in r.details:
                    print("    " + line, flush=True)
    except BaseException:
        runner.stop_all()
        raise
    finally:
        pool.shutdown(wait=True, cancel_futures=True)
    failed = [r for r in results if r.failure]
    shutil.rmtree(work, ignore_errors=True)
    calls = sum(r.calls for r in results)
    errors = sum(r.errors for r in results)
    slowest = max(results, key=lambda r: r.seconds)
    biggest = max(results, key=lambda r: r.peak_mb)
    print("sweep: %d functions, %s form%s, %d calls (%d ordinary SQL errors), %d failed, %.0f s "
          "(slowest %s %s %.1f s, largest %s %s %.0f MB)" % (
              len({r.plan.fn.key for r in results}), " and ".join(templates), "s" if len(templates) > 1 else "",
              calls, errors, len(failed), time.monotonic() - started, slowest.plan.form, slowest.plan.fn.key,
              slowest.seconds, biggest.plan.form, biggest.plan.fn.key, biggest.peak_mb))
    if failed:
        print("sweep FAILED: " + ", ".join("%s (%s)" % (r.plan.fn.key, r.plan.form)
                                          for r in sorted(failed, key=lambda r: (r.plan.fn.key, r.plan.form))))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
