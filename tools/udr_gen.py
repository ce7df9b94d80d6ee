#!/usr/bin/env python3
"""Derives the UDR form of the module from the legacy declaration script.

    udr_gen.py sql/tarvo.sql --sql OUT.sql --table OUT.cpp [--prefix P] [--module M]

Reads every DECLARE EXTERNAL FUNCTION statement of the script and writes

  --sql    the UDR declaration script: one CREATE OR ALTER FUNCTION ... ENGINE UDR per statement,
           same SQL name, same argument and result types (a CSTRING becomes the VARCHAR of the same
           length and character set, since routines take no CSTRING), EXTERNAL NAME 'module!entry';
  --table  the C++ table of the adapter: for each entry point its name, the kinds of its
           arguments (and whether each was declared NULL), the kind of its result (and whether its
           VARCHAR holds less than the CSTRING did), and where its output blob record goes.

--prefix puts a prefix before every SQL name (the benchmarks declare both forms side by side in one
database). --max-arg-bytes N declares text arguments of at most N bytes: the server copies the whole
declared size of a text argument on every call, so short declarations are much faster where the
texts are short (longer ones are then refused with a truncation error). Anything the adapter cannot carry stops the generator with the statement named, so the
build fails rather than a function silently missing from the UDR form.
"""

import argparse
import re
import sys

MAX_ARGS = 10          # must match tarvo::udr::kMaxArgs
MAX_VARCHAR_BYTES = 32765
BYTES_PER_CHAR = {"NONE": 1, "OCTETS": 1, "ASCII": 1, "ISO8859_1": 1, "WIN1251": 1, "WIN1252": 1,
                  "UNICODE_FSS": 3, "UTF8": 4}


class DeclError(Exception):
    pass


def strip_comments(text):
    """Removes /* */ and -- comments outside quoted strings and identifiers."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "'\"":
            j = i + 1
            while j < n:
                if text[j] == c:
                    if j + 1 < n and text[j + 1] == c:
                        j += 2
                        continue
                    break
                j += 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            if j < 0:
                raise DeclError("unterminated comment")
            out.append(" ")
            i = j + 2
        elif text.startswith("--", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def statements(text):
    """Splits on semicolons outside quotes."""
    cur, quote = [], None
    for c in text:
        if quote:
            cur.append(c)
            if c == quote:
                quote = None   # a doubled quote reopens on the next character
        elif c in "'\"":
            quote = c
            cur.append(c)
        elif c == ";":
            yield "".join(cur).strip()
            cur = []
        else:
            cur.append(c)
    rest = "".join(cur).strip()
    if rest:
        yield rest


TOKEN = re.compile(r"""\s*(?:("(?:[^"]|"")*")|('(?:[^']|'')*')|(\d+)|([A-Za-z_$][A-Za-z0-9_$]*)|(.))""")


def tokenize(stmt):
    toks, pos = [], 0
    while pos < len(stmt):
        m = TOKEN.match(stmt, pos)
        if not m or m.end() == pos:
            break
        pos = m.end()
        qid, qstr, num, word, other = m.groups()
        if qid is not None:
            toks.append(("qid", qid))
        elif qstr is not None:
            toks.append(("str", qstr[1:-1].replace("''", "'")))
        elif num is not None:
            toks.append(("num", int(num)))
        elif word is not None:
            toks.append(("word", word.upper()))
        elif other is not None and not other.isspace():
            toks.append(("sym", other))
    return toks


class Parser:
    def __init__(self, toks, stmt):
        self.t, self.i, self.stmt = toks, 0, stmt

    def peek(self, k=0):
        return self.t[self.i + k] if self.i + k < len(self.t) else (None, None)

    def next(self):
        tok = self.peek()
        self.i += 1
        return tok

    def accept_word(self, *words):
        kind, val = self.peek()
        if kind == "word" and val in words:
            self.i += 1
            return val
        return None

    def expect_word(self, word):
        if not self.accept_word(word):
            self.fail("expected %s" % word)

    def accept_sym(self, s):
        if self.peek() == ("sym", s):
            self.i += 1
            return True
        return False

    def fail(self, what):
        raise DeclError("%s near token %d in: %s" % (what, self.i, " ".join(self.stmt.split())))

    def sql_type(self):
        """One argument or result type; returns a dict with kind, sql (UDR type text)."""
        w = self.accept_word("INTEGER", "INT", "SMALLINT", "BIGINT", "DOUBLE", "TIMESTAMP", "DATE", "TIME",
                             "CSTRING", "BLOB")
        if w in ("INTEGER", "INT"):
            return {"kind": "Integer", "sql": "INTEGER"}
        if w == "SMALLINT":
            return {"kind": "SmallInt", "sql": "SMALLINT"}
        if w == "BIGINT":
            return {"kind": "BigInt", "sql": "BIGINT"}
        if w == "DOUBLE":
            self.expect_word("PRECISION")
            return {"kind": "Double", "sql": "DOUBLE PRECISION"}
        if w == "TIMESTAMP":
            return {"kind": "Timestamp", "sql": "TIMESTAMP"}
        if w == "DATE":
            return {"kind": "Date", "sql": "DATE"}
        if w == "TIME":
            return {"kind": "Time", "sql": "TIME"}
        if w == "CSTRING":
            if not self.accept_sym("("):
                self.fail("expected ( after CSTRING")
            kind, n = self.next()
            if kind != "num" or not self.accept_sym(")"):
                self.fail("expected CSTRING(n)")
            cs = "NONE"
            if self.accept_word("CHARACTER"):
                self.expect_word("SET")
                kind, cs = self.next()
                if kind != "word":
                    self.fail("expected a character set")
            bpc = BYTES_PER_CHAR.get(cs)
            if bpc is None:
                self.fail("unknown character set %s" % cs)
            # A VARCHAR holds at most 32765 bytes; a longer CSTRING keeps as many characters as fit.
            chars = min(n, MAX_VARCHAR_BYTES // bpc)
            return {"kind": "Text", "sql": "VARCHAR(%d) CHARACTER SET %s" % (chars, cs), "clamped": chars < n}
        if w == "BLOB":
            parts = ["BLOB"]
            if self.accept_word("SUB_TYPE"):
                kind, st = self.next()
                parts += ["SUB_TYPE", str(st)]
            if self.accept_word("SEGMENT"):
                self.expect_word("SIZE")
                kind, sz = self.next()
                parts += ["SEGMENT SIZE", str(sz)]
            if self.accept_word("CHARACTER"):
                self.expect_word("SET")
                kind, cs = self.next()
                parts += ["CHARACTER SET", cs]
            return {"kind": "Blob", "sql": " ".join(parts)}
        self.fail("unsupported type %r" % (self.peek()[1],))


def parse_declaration(stmt):
    toks = tokenize(stmt)
    p = Parser(toks, stmt)
    if not (p.accept_word("DECLARE") and p.accept_word("EXTERNAL") and p.accept_word("FUNCTION")):
        return None
    kind, name = p.next()
    if kind == "qid":
        sql_name = name                       # kept quoted, exactly as declared
    elif kind == "word":
        sql_name = name.lower()
    else:
        p.fail("expected a function name")
    args = []
    if p.peek() != ("word", "RETURNS"):
        while True:
            arg = p.sql_type()
            arg["nullable"] = bool(p.accept_word("NULL"))
            if p.accept_word("BY"):
                p.fail("arguments BY DESCRIPTOR or BY VALUE are not carried")
            args.append(arg)
            if not p.accept_sym(","):
                break
    p.expect_word("RETURNS")
    blob_param = 0
    if p.accept_word("PARAMETER"):
        kind, blob_param = p.next()
        if kind != "num" or not 1 <= blob_param <= len(args):
            p.fail("bad RETURNS PARAMETER")
        if args[blob_param - 1]["kind"] != "Blob" or blob_param != len(args):
            p.fail("RETURNS PARAMETER must name the last argument, a BLOB")
        result = {"kind": "Blob", "sql": args[blob_param - 1]["sql"]}
        free_it = False
    else:
        result = p.sql_type()
        if result["kind"] == "Blob":
            p.fail("a BLOB result must be RETURNS PARAMETER n")
        free_it = False
        if p.accept_word("FREE_IT"):
            free_it = True
        elif p.accept_word("BY"):
            p.expect_word("VALUE")
            if result["kind"] != "Integer":
                p.fail("only INTEGER results are carried BY VALUE")
            result["kind"] = "IntegerByValue"
    entry = module = None
    while p.peek()[0] is not None:
        if p.accept_word("ENTRY_POINT"):
            kind, entry = p.next()
        elif p.accept_word("MODULE_NAME"):
            kind, module = p.next()
        else:
            p.fail("unexpected token")
    if not entry:
        p.fail("no ENTRY_POINT")
    if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", entry):
        p.fail("entry point %r is not a C identifier" % entry)
    if len(args) > MAX_ARGS:
        p.fail("more than %d arguments" % MAX_ARGS)
    return {"sql_name": sql_name, "args": args, "result": result, "free_it": free_it,
            "blob_param": blob_param, "entry": entry, "module": module}


def parse_script(text):
    decls = []
    for stmt in statements(strip_comments(text)):
        d = parse_declaration(stmt)
        if d:
            decls.append(d)
    seen = set()
    for d in decls:
        if d["entry"] in seen:
            raise DeclError("entry point %s declared twice" % d["entry"])
        seen.add(d["entry"])
    return decls


def capped(sql, max_bytes):
    """A VARCHAR(n) argument type cut down to at most max_bytes bytes (0: as it is)."""
    m = re.fullmatch(r"VARCHAR\((\d+)\) CHARACTER SET (\w+)", sql)
    if not max_bytes or not m:
        return sql
    chars = min(int(m.group(1)), max(1, max_bytes // BYTES_PER_CHAR[m.group(2)]))
    return "VARCHAR(%d) CHARACTER SET %s" % (chars, m.group(2))


def udr_sql(decls, module, prefix, source, max_arg_bytes=0):
    out = ["/* tarvo: the UDR form of every SQL function, made from %s at build time." % source,
           " *",
           " * Each function has the SQL name, argument types and result type of its legacy",
           " * declaration (a CSTRING(n) becomes VARCHAR(n) of the same character set) and computes",
           " * through the same entry point of the module: EXTERNAL NAME '%s!<entry point>'." % module,
           " * Needs the module in the UDR directory of the server (plugins.conf, UDR_config path).",
           " * Do not edit: change the legacy declaration and rebuild.",
           " */", ""]
    for d in decls:
        name = d["sql_name"]
        if prefix:
            name = ('"%s%s"' % (prefix.upper(), name[1:-1])) if name.startswith('"') else prefix + name
        inputs = [a for k, a in enumerate(d["args"], 1) if k != d["blob_param"]]
        params = ", ".join("p%d %s" % (k, capped(a["sql"], max_arg_bytes)) for k, a in enumerate(inputs, 1))
        out.append("CREATE OR ALTER FUNCTION %s (%s)" % (name, params))
        out.append("    RETURNS %s" % d["result"]["sql"])
        out.append("    EXTERNAL NAME '%s!%s' ENGINE UDR;" % (module, d["entry"]))
    out.append("")
    return "\n".join(out)


def udr_table(decls, source):
    out = ["// Generated from %s by tools/udr_gen.py: the entry points of the UDR adapter." % source,
           "// Do not edit.",
           "//",
           "// Names only: the adapter looks each one up in tarvo.so when the module is loaded. A",
           "// reference resolved by the dynamic linker could bind to a same-named function of another",
           "// library of the server process (the C library has a getrandom, for one).",
           '#include "tarvo/udr.h"',
           "",
           "namespace tarvo::udr {",
           "",
           "const Routine kRoutines[] = {"]
    for d in decls:
        args = ", ".join("{Kind::%s, %s}" % (a["kind"], "true" if a["nullable"] else "false")
                         for a in d["args"])
        out.append('    {"%s", nullptr, Result::%s, %s, %s, %d, %d, {%s}},' % (
            d["entry"], d["result"]["kind"], "true" if d["free_it"] else "false",
            "true" if d["result"].get("clamped") else "false", len(d["args"]), d["blob_param"], args))
    if not decls:
        out.append('    {"", nullptr, Result::Integer, false, false, 0, 0, {}},')
    out += ["};", "", "const std::size_t kRoutineCount = %d;" % len(decls), "", "}  // namespace tarvo::udr", ""]
    return "\n".join(out)


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("script")
    ap.add_argument("--sql")
    ap.add_argument("--table")
    ap.add_argument("--prefix", default="")
    ap.add_argument("--module", default="tarvo")
    ap.add_argument("--max-arg-bytes", type=int, default=0,
                    help="declare text arguments of at most this many bytes (the server copies a "
                         "text argument's whole declared size on every call; longer texts are "
                         "then refused with a truncation error)")
    opts = ap.parse_args(argv)
    with open(opts.script, encoding="utf-8") as f:
        text = f.read()
    try:
        decls = parse_script(text)
    except DeclError as e:
        print("%s: %s" % (opts.script, e), file=sys.stderr)
        return 1
    source = "sql/tarvo.sql"
    if opts.sql:
        write_if_changed(opts.sql, udr_sql(decls, opts.module, opts.prefix, source, opts.max_arg_bytes))
    if opts.table:
        write_if_changed(opts.table, udr_table(decls, source))
    if not opts.sql and not opts.table:
        sys.stdout.write(udr_sql(decls, opts.module, opts.prefix, source, opts.max_arg_bytes))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
