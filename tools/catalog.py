#!/usr/bin/env python3
"""Every SQL function of tarvo, from the catalog (catalog/*.toml), in each form the project needs.

    catalog.py [--catalog DIR] [outputs...]

Outputs (each option names the file to write; files whose text is unchanged are left alone):

  --sql FILE          the legacy declaration script (checked in as sql/tarvo.sql)
  --udr-sql FILE      the UDR declaration script, each text result sized by its function's rule
                      (result_size) against the declared arguments; --prefix P puts P before
                      every SQL name (the SQL benchmark declares both forms side by side),
                      --max-arg-bytes N declares text arguments of at most N bytes, --module M
                      names the UDR module, --full-results declares every text result at its full
                      size (as the UDR scripts did before results had rules)
  --text-bytes N      makes --sql and --udr-sql the scripts of a text limit: every text argument
                      at most N characters (so every text of up to N bytes is taken), every text
                      result sized by its rule against them (tarvo-N.sql, tarvo-udr-N.sql)
  --sizes-table FILE  the declared sizes of every text of the functions with a text result, in
                      the UDR scripts of the full size and of the limits of --sizes-limits (the
                      test that drives every function at them)
  --header FILE       the C++ prototype of every entry point (tarvo/entry_points.h)
  --conversions FILE  the table of paired unit conversions (tarvo/unit_conversions.h)
  --udr-table FILE    the UDR adapter's table of routines
  --fuzz-table FILE   the all_functions harness's table of entry points
  --exports FILE      the linker's version script: the module exports these names and no others
  --helpers FILE      the exported names that are not SQL functions (helpers and data)
  --readme FILE       rewrites the function reference (docs/functions.md) between its two markers

--check compares instead of writing and fails, naming the files that differ; the test suite runs
it over the checked-in sql/tarvo.sql and docs/functions.md.

Anything the catalog states that a declaration, the adapter or the harness cannot carry (an
unknown key or type, a BY DESCRIPTOR argument, a blob result that is not the last argument, more
than kMaxArgs arguments, a name twice) stops the generator with the function named, so the build
fails instead of a function going missing from one of the forms.
"""

import argparse
import fractions
import json
import math
import os
import re
import sys
import tomllib

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MODULE = "tarvo"

# The families in the order of the declaration script and the README. A catalog file that is not
# listed here is an error, so that no family is left out silently.
FAMILIES = (
    "call_frame",
    "date_functions",
    "string_functions",
    "blob_functions",
    "utf8_functions",
    "math_functions",
    "const_functions",
    "conv_functions",
    "checksum_functions",
    "uuid_functions",
    "diverse_functions",
)

MAX_ARGS = 10          # the most arguments the UDR adapter and the harness carry (kMaxEntryArgs)
MAX_VARCHAR_BYTES = 32765
BYTES_PER_CHAR = {"NONE": 1, "OCTETS": 1, "ASCII": 1, "ISO8859_1": 1, "WIN1251": 1, "WIN1252": 1,
                  "UNICODE_FSS": 3, "UTF8": 4}

# Why a declared SQL name differs from its entry point (or, for "hides", why it does not).
CLASHES = {
    "reserved": "reserved words",
    "uncallable": "declare as plain names but cannot be called",
    "keyword": "keywords of a later Firebird version",
    "shadows": "would shadow a built-in function of every text",
    "hides": "keeps its name and hides the built-in function of that name, which gives the same value",
}

FAMILY_KEYS = {"title", "sql_note", "readme", "section", "helper"}
SECTION_KEYS = {"title", "readme", "readme_after", "readme_columns", "function", "conversion"}
FUNCTION_KEYS = {"name", "sql_name", "clash", "cxx_name", "args", "returns", "doc", "example",
                 "shown_with", "result_size", "reads"}
# What a function may read besides its arguments, so that two calls with the same arguments may
# answer differently: its example is not checked, and load tests compare no answers of it.
READS = ("clock", "random", "environment")
CONVERSION_KEYS = {"divide", "multiply", "stored_as", "factor", "what"}
HELPER_KEYS = {"name", "note"}


class CatalogError(Exception):
    pass


# ---- types -------------------------------------------------------------------------------------

class Type:
    """One argument or result type as the legacy declaration states it."""

    def __init__(self, text, where):
        self.text = text
        words = text.split()
        self.kind = None
        self.charset = None
        self.size = 0
        self.udr = None
        self.clamped = False
        head = words[0] if words else ""
        simple = {"INTEGER": ("Integer", "INTEGER"), "SMALLINT": ("SmallInt", "SMALLINT"),
                  "BIGINT": ("BigInt", "BIGINT"), "TIMESTAMP": ("Timestamp", "TIMESTAMP"),
                  "DATE": ("Date", "DATE"), "TIME": ("Time", "TIME")}
        if head in simple:
            self.kind, self.udr = simple[head]
            rest = words[1:]
        elif words[:2] == ["DOUBLE", "PRECISION"]:
            self.kind, self.udr = "Double", "DOUBLE PRECISION"
            rest = words[2:]
        elif head.startswith("CSTRING"):
            m = re.fullmatch(r"CSTRING\((\d+)\)", head)
            if not m:
                raise CatalogError("%s: expected CSTRING(n) in %r" % (where, text))
            self.size = int(m.group(1))
            rest = words[1:]
            self.charset = "NONE"
            if rest[:2] == ["CHARACTER", "SET"] and len(rest) > 2:
                self.charset = rest[2]
                rest = rest[3:]
            bpc = BYTES_PER_CHAR.get(self.charset)
            if bpc is None:
                raise CatalogError("%s: unknown character set %s" % (where, self.charset))
            # A VARCHAR holds at most 32765 bytes; a longer CSTRING keeps as many characters as fit.
            self.udr_chars = min(self.size, MAX_VARCHAR_BYTES // bpc)
            self.kind = "Text"
            self.udr = self.varchar(self.udr_chars)
            self.clamped = self.udr_chars < self.size
        elif head == "BLOB":
            self.kind, self.udr = "Blob", "BLOB"
            rest = words[1:]
        else:
            raise CatalogError("%s: unsupported type %r" % (where, text))
        self.rest = rest

    @property
    def max_bytes(self):
        """The most bytes a text argument of this declaration delivers."""
        return self.size * self.width if self.kind == "Text" else 0

    @property
    def width(self):
        """The most bytes one character of this text takes."""
        return BYTES_PER_CHAR[self.charset]

    def chars(self, form):
        """The characters the declaration of this text holds: in the legacy form the CSTRING's, in
        the UDR form those of the VARCHAR it becomes."""
        return self.size if form == "legacy" else self.udr_chars

    def varchar(self, chars):
        return "VARCHAR(%d) CHARACTER SET %s" % (chars, self.charset)

    def cstring(self, chars):
        """This type as the legacy declaration writes it, with another number of characters."""
        return re.sub(r"^CSTRING\(\d+\)", "CSTRING(%d)" % chars, self.text)


class Arg:
    def __init__(self, decl, where):
        name, _, text = decl.partition(" ")
        if not re.fullmatch(r"[a-z_][a-z0-9_]*", name) or not text:
            raise CatalogError("%s: an argument is 'name TYPE [NULL]', not %r" % (where, decl))
        self.name = name
        self.text = text
        self.type = Type(text, where)
        rest = self.type.rest
        if rest[:1] == ["BY"]:
            raise CatalogError("%s: arguments BY DESCRIPTOR or BY VALUE are not carried" % where)
        self.nullable = rest == ["NULL"]
        if rest not in ([], ["NULL"]):
            raise CatalogError("%s: unexpected %r after the type of %s" % (where, " ".join(rest), name))

    @property
    def kind(self):
        return self.type.kind


class SizeRule:
    """The most characters a text result can have, from the characters its text arguments are
    declared with: result_size of a catalog row.

    'full' (also an absent rule) is the result's own declared size. Any other rule is a sum of
    terms joined by '+': a number of characters ('36'), the declared characters of the n-th SQL
    argument ('arg1'), a multiple of them ('2*arg1', '2.5*arg1', rounded up), or the largest of
    several ('max(arg4, arg5)'); a number may also be taken off ('arg1-1'). A declaration never
    exceeds the result's full size, nor falls below one character, whatever the rule gives."""

    TERM = re.compile(r"(-?\d+)|(?:(\d+(?:\.\d+)?)\*)?arg(\d+)|max\((arg\d+(?:,arg\d+)+)\)")

    def __init__(self, text, where):
        self.text = text
        self.terms = []   # (factor, [argument positions]) or (characters, [])
        if text == "full":
            return
        for part in text.replace(" ", "").replace("-", "+-").split("+"):
            m = self.TERM.fullmatch(part)
            if not m:
                raise CatalogError("%s: result_size %r: %r is not a number, argN, F*argN or max(argN, ...)"
                                   % (where, text, part))
            if m.group(1):
                self.terms.append((int(m.group(1)), []))
            elif m.group(3):
                self.terms.append((fractions.Fraction(m.group(2) or "1"), [int(m.group(3))]))
            else:
                self.terms.append((1, [int(a[3:]) for a in m.group(4).split(",")]))
        if not self.terms:
            raise CatalogError("%s: result_size %r says nothing" % (where, text))

    @property
    def full(self):
        return not self.terms

    @property
    def positions(self):
        return sorted({k for _, ks in self.terms for k in ks})

    def chars(self, arg_chars):
        """The bound for arguments of these declared characters (arg_chars[k - 1] for argument k)."""
        total = 0
        for factor, ks in self.terms:
            if not ks:
                total += factor
            else:
                total += math.ceil(factor * max(arg_chars[k - 1] for k in ks))
        return total


class Function:
    def __init__(self, row, family, section, where):
        unknown = set(row) - FUNCTION_KEYS
        if unknown:
            raise CatalogError("%s: unknown key %s" % (where, ", ".join(sorted(unknown))))
        self.family = family
        self.section = section
        self.name = row.get("name", "")
        where = "%s: %s" % (where, self.name or "a function without a name")
        if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", self.name):
            raise CatalogError("%s: the entry point must be a C identifier" % where)
        self.where = where
        self.sql_name = row.get("sql_name", self.name)
        self.clash = row.get("clash")
        if self.clash is not None and self.clash not in CLASHES:
            raise CatalogError("%s: clash is one of %s" % (where, ", ".join(CLASHES)))
        if (self.sql_name != self.name) != (self.clash not in (None, "hides")):
            raise CatalogError("%s: a SQL name other than the entry point needs its clash, and a "
                               "clash other than 'hides' its SQL name" % where)
        if not re.fullmatch(r'[a-z_][a-z0-9_]*|"[A-Z_][A-Z0-9_]*"', self.sql_name):
            raise CatalogError("%s: bad SQL name %r" % (where, self.sql_name))
        self.cxx_name = row.get("cxx_name", self.name)
        self.args = [Arg(a, where) for a in row.get("args", [])]
        if len({a.name for a in self.args}) != len(self.args):
            raise CatalogError("%s: two arguments of one name" % where)
        if len(self.args) > MAX_ARGS:
            raise CatalogError("%s: more than %d arguments" % (where, MAX_ARGS))
        self.returns = row.get("returns", "")
        self.doc = row.get("doc")
        self.example = row.get("example")
        self.shown_with = row.get("shown_with")
        self.reads = row.get("reads", [])
        if not isinstance(self.reads, list) or any(r not in READS for r in self.reads):
            raise CatalogError("%s: reads is a list of %s" % (where, ", ".join(READS)))
        self._result(where)
        self._size_rule(row.get("result_size", "full"), where)

    def _result(self, where):
        words = self.returns.split()
        self.blob_param = 0
        self.free_it = False
        self.by_value = False
        if words[:1] == ["PARAMETER"]:
            if len(words) != 2 or not words[1].isdigit():
                raise CatalogError("%s: bad RETURNS PARAMETER" % where)
            self.blob_param = int(words[1])
            if not 1 <= self.blob_param <= len(self.args):
                raise CatalogError("%s: bad RETURNS PARAMETER" % where)
            if self.args[self.blob_param - 1].kind != "Blob" or self.blob_param != len(self.args):
                raise CatalogError("%s: RETURNS PARAMETER must name the last argument, a BLOB" % where)
            self.result = self.args[-1].type
            self.result_kind = "Blob"
            return
        if words[-1:] == ["FREE_IT"]:
            self.free_it = True
            text = " ".join(words[:-1])
        elif words[-2:] == ["BY", "VALUE"]:
            self.by_value = True
            text = " ".join(words[:-2])
        else:
            text = self.returns
        self.result = Type(text, where)
        if self.result.rest:
            raise CatalogError("%s: unexpected %r in the result" % (where, " ".join(self.result.rest)))
        if self.result.kind == "Blob":
            raise CatalogError("%s: a BLOB result must be RETURNS PARAMETER n" % where)
        self.result_kind = self.result.kind
        if self.by_value:
            if self.result.kind != "Integer":
                raise CatalogError("%s: only INTEGER results are carried BY VALUE" % where)
            self.result_kind = "IntegerByValue"

    def _size_rule(self, text, where):
        if not isinstance(text, str):
            raise CatalogError("%s: result_size is a text, such as 'arg1' or '36'" % where)
        self.size_rule = SizeRule(text, where)
        if self.size_rule.full:
            return
        if self.result_kind != "Text":
            raise CatalogError("%s: result_size is for text results" % where)
        sql_args = self.sql_args
        for k in self.size_rule.positions:
            if not 1 <= k <= len(sql_args) or sql_args[k - 1].kind != "Text":
                raise CatalogError("%s: result_size %r: argument %d is no text" % (where, text, k))
            # Sizes count characters of the result's character set.
            if sql_args[k - 1].type.width != self.result.width:
                raise CatalogError("%s: result_size %r: argument %d counts characters of another width"
                                   % (where, text, k))

    def text_sizes(self, form, text_bytes=0, max_arg_bytes=0, sized=True):
        """The characters each SQL argument that is a text (None for the others) and the text
        result (None for other results) are declared with in a form ('legacy' or 'udr'): every
        text argument at most text_bytes characters and, as VARCHAR, max_arg_bytes bytes (0: no
        limit); the result by its rule against those arguments (sized), else at its full size."""
        args = []
        for a in self.sql_args:
            if a.kind != "Text":
                args.append(None)
                continue
            n = a.type.chars(form)
            if text_bytes:
                n = min(n, text_bytes)
            if max_arg_bytes:
                n = min(n, max(1, max_arg_bytes // a.type.width))
            args.append(n)
        if self.result_kind != "Text":
            return args, None
        full = self.result.chars(form)
        if not sized or self.size_rule.full:
            return args, full
        return args, min(full, max(1, self.size_rule.chars(args)))

    @property
    def sql_args(self):
        """The arguments an SQL caller passes (the output blob record is none)."""
        return [a for k, a in enumerate(self.args, 1) if k != self.blob_param]

    def declaration(self, text_bytes=0):
        """The legacy declaration; with a text limit its texts sized for it (text_sizes)."""
        types = [a.text for a in self.args]
        returns = self.returns
        if text_bytes:
            args, result = self.text_sizes("legacy", text_bytes)
            sizes = iter(args)
            types = []
            for k, a in enumerate(self.args, 1):
                n = None if k == self.blob_param else next(sizes)
                types.append(a.text if n is None else a.type.cstring(n))
            if result is not None:
                returns = self.result.cstring(result) + " FREE_IT"
        types = ", ".join(types)
        return "DECLARE EXTERNAL FUNCTION %s%s\n    RETURNS %s ENTRY_POINT '%s' MODULE_NAME '%s';" % (
            self.sql_name, " " + types if types else "", returns, self.name, MODULE)

    def call(self):
        return "%s(%s)" % (self.sql_name, ", ".join(a.name for a in self.sql_args))


class Section:
    def __init__(self, row, family, where):
        unknown = set(row) - SECTION_KEYS
        if unknown:
            raise CatalogError("%s: unknown key %s" % (where, ", ".join(sorted(unknown))))
        self.title = row.get("title")
        if not self.title:
            raise CatalogError("%s: a section without a title" % where)
        where = "%s, section %r" % (where, self.title)
        self.readme = row.get("readme")
        self.readme_after = row.get("readme_after")
        self.columns = row.get("readme_columns", ["Function", "Returns", "Example"])
        self.conversions = []
        self.functions = []
        for pair in row.get("conversion", []):
            unknown = set(pair) - CONVERSION_KEYS
            if unknown or set(pair) != CONVERSION_KEYS:
                raise CatalogError("%s: a conversion has exactly the keys %s" % (
                    where, ", ".join(sorted(CONVERSION_KEYS))))
            if pair["stored_as"] not in ("double", "float"):
                raise CatalogError("%s: %s: stored_as is double or float" % (where, pair["divide"]))
            self.conversions.append(pair)
            for name in (pair["divide"], pair["multiply"]):
                self.functions.append(Function(
                    {"name": name, "args": ["x DOUBLE PRECISION NULL"], "returns": "DOUBLE PRECISION FREE_IT",
                     "shown_with": None if name == pair["divide"] else pair["divide"]},
                    family, self, where))
                self.functions[-1].conversion = pair
        for f in row.get("function", []):
            fn = Function(f, family, self, where)
            fn.conversion = None
            self.functions.append(fn)
        names = set()
        for fn in self.functions:
            if fn.shown_with is None:
                if fn.conversion is None and (not fn.doc or not fn.example):
                    raise CatalogError("%s: needs doc and example (or shown_with)" % fn.where)
            else:
                if fn.shown_with not in names:
                    raise CatalogError("%s: shown_with names no earlier function of its section" % fn.where)
                if fn.doc or fn.example:
                    raise CatalogError("%s: shown with %s, so it has no doc or example of its own" % (
                        fn.where, fn.shown_with))
            names.add(fn.name)


class Family:
    def __init__(self, name, data, where):
        unknown = set(data) - FAMILY_KEYS
        if unknown:
            raise CatalogError("%s: unknown key %s" % (where, ", ".join(sorted(unknown))))
        self.name = name
        self.title = data.get("title", "")
        self.sql_note = data.get("sql_note")
        self.readme = data.get("readme")
        self.sections = [Section(s, self, where) for s in data.get("section", [])]
        self.helpers = []
        for h in data.get("helper", []):
            if set(h) != HELPER_KEYS:
                raise CatalogError("%s: a helper has exactly the keys name and note" % where)
            self.helpers.append(h)
        if self.sections and not self.title:
            raise CatalogError("%s: a family of functions needs a title" % where)

    @property
    def functions(self):
        return [f for s in self.sections for f in s.functions]


class Catalog:
    def __init__(self, families):
        self.families = families
        self.functions = [f for fam in families for f in fam.functions]
        self.helpers = [h for fam in families for h in fam.helpers]
        seen = {}
        for f in self.functions:
            for key in (("entry point", f.name), ("SQL name", f.sql_name.strip('"').lower()),
                        ("C++ name", f.cxx_name)):
                if key in seen:
                    raise CatalogError("%s: %s %s also in %s" % (f.where, key[0], key[1], seen[key]))
                seen[key] = f.where
        for h in self.helpers:
            if ("entry point", h["name"]) in seen:
                raise CatalogError("helper %s is also an SQL function" % h["name"])


def load(directory, names=None):
    """Reads the catalog; names restricts it to some families (tests)."""
    present = sorted(f[:-5] for f in os.listdir(directory) if f.endswith(".toml"))
    stray = [p for p in present if p not in FAMILIES]
    if stray:
        raise CatalogError("%s: not a family of the catalog: %s (see FAMILIES in tools/catalog.py)" % (
            directory, ", ".join(stray)))
    families = []
    for name in FAMILIES:
        if name not in present or (names is not None and name not in names):
            continue
        path = os.path.join(directory, name + ".toml")
        with open(path, "rb") as f:
            try:
                data = tomllib.load(f)
            except tomllib.TOMLDecodeError as e:
                raise CatalogError("%s: %s" % (path, e))
        families.append(Family(name, data, os.path.relpath(path, TOP)))
    return Catalog(families)


def from_text(text, family="date_functions"):
    """A catalog of one family from TOML text (tests)."""
    return Catalog([Family(family, tomllib.loads(text), family)])


# ---- text helpers -------------------------------------------------------------------------------

def wrap(words, width, first, rest):
    """Lines of at most width characters: first and rest are the prefixes of the lines."""
    lines, cur = [], first
    for w in words:
        if cur.strip() and len(cur) + 1 + len(w) > width:
            lines.append(cur)
            cur = rest + w
        else:
            cur = cur + (" " if cur.strip() else "") + w
    if cur.strip():
        lines.append(cur)
    return lines


def comment_block(paragraphs):
    """A /* */ comment of the paragraphs (lines kept as written)."""
    body = []
    for p in paragraphs:
        for line in p.rstrip("\n").split("\n"):
            body.append((" * " + line).rstrip())
    if not body:
        return []
    body[0] = "/*" + body[0][2:]
    return body + [" */"]


def clash_lines(functions, width=97):
    """The names whose SQL name differs from the entry point, grouped by reason, as comment lines."""
    out = []
    for reason, text in CLASHES.items():
        fs = [f for f in functions if f.clash == reason]
        if not fs:
            continue
        if reason == "hides":
            items = ["%s %s;" % (", ".join(f.sql_name for f in fs), text)]
        else:
            items = ["%s:" % text] + ["%s -> %s," % (f.sql_name, f.name) for f in fs]
            items[-1] = items[-1][:-1] + ";"
        out += wrap(items, width, "  ", "    ")
    if out:
        out[-1] = out[-1][:-1] + "."
    return out


# ---- the legacy declaration script ---------------------------------------------------------------

SQL_HEAD = """\
Generated from catalog/*.toml by tools/catalog.py --sql %s: change the catalog, not this.

tarvo: declarations of every SQL function of the module tarvo.so.

Run this script once in a database (isql-fb -i %s, after CONNECT) to declare the
functions. Each function is declared once; ENTRY_POINT is always the exported symbol of the
same name.

Conventions of this script:
 - Every argument that may be NULL carries the NULL keyword, so the server passes SQL NULL as a
   null pointer (without it the server would pass 0, '' or 17 November 1858 instead).
 - Single-byte texts are CHARACTER SET ISO8859_1 (one byte is one Latin-1 character; the server
   transliterates for the client), the Windows-1251 functions take WIN1251, and the u_ functions
   take UTF8.
 - Declared sizes hold the largest result each function can produce.
"""


def text_limit_note(text_bytes):
    """What a script made for a text limit says about it."""
    return ("Text limit: every text argument is declared with at most %d characters, so any text of\n"
            "up to %d bytes is taken (a UTF8 text of up to %d characters of any width). A longer\n"
            "text is refused with the server's string truncation error before the function runs.\n"
            "Each text result is declared as long as its largest result for such arguments, as its\n"
            "function's rule in the catalog derives it; the results that any argument can make\n"
            "long (a padding width, a repetition count) keep their full size.\n"
            % (text_bytes, text_bytes, text_bytes))


def legacy_sql(cat, text_bytes=0):
    """The legacy script; with a text limit, the one of that limit (text_sizes)."""
    out = []
    if text_bytes:
        name = "tarvo-%d.sql" % text_bytes
        head = SQL_HEAD % ("%s --text-bytes %d" % (name, text_bytes), name)
        head += "\n" + text_limit_note(text_bytes)
    else:
        head = SQL_HEAD % ("sql/tarvo.sql", "tarvo.sql")
    clashes = clash_lines(cat.functions)
    if clashes:
        head += ("\nNames the server refuses or shadows (declared SQL name -> entry point). Quoted names are\n"
                 "called with their quotes in dialect 3, e.g. \"LEFT\"('abc', 2):\n"
                 + "\n".join(clashes) + "\n"
                 "Each family's section repeats its own part of this list.\n")
    out += comment_block([head])
    for fam in cat.families:
        if not fam.sections:
            continue
        out += ["", "", "/* ==== %s ==== */" % fam.title]
        paragraphs = []
        lines = clash_lines(fam.functions)
        if lines:
            paragraphs.append("Names the server refuses or shadows (declared SQL name -> entry point):\n"
                              + "\n".join(lines))
        if fam.sql_note:
            paragraphs.append(fam.sql_note)
        if paragraphs:
            out += comment_block(["\n\n".join(p.rstrip("\n") for p in paragraphs)])
        for sec in fam.sections:
            out += ["", "/* ---- %s ---- */" % sec.title]
            out += [f.declaration(text_bytes) for f in sec.functions]
    out.append("")
    return "\n".join(out)


# ---- the UDR declaration script ---------------------------------------------------------------

def udr_sql(cat, module=MODULE, prefix="", max_arg_bytes=0, text_bytes=0, sized_results=True):
    """The UDR script: text arguments as their legacy declaration has them, or at most text_bytes
    characters and max_arg_bytes bytes; text results by their rules against those arguments, or
    all at their full size (sized_results False: the script as it was before results had rules)."""
    out = ["/* tarvo: the UDR form of every SQL function, generated from catalog/*.toml at build time.",
           " *",
           " * Each function has the SQL name, argument types and result type of its legacy",
           " * declaration (a CSTRING(n) becomes VARCHAR(n) of the same character set) and computes",
           " * through the same entry point of the module: EXTERNAL NAME '%s!<entry point>'." % module,
           " * Needs the module in the UDR directory of the server (plugins.conf, UDR_config path).",
           " * Do not edit: change the catalog and rebuild."]
    if sized_results:
        out += [" *",
                " * A text result is declared as long as the largest result its function can give for",
                " * the declared arguments (the function's rule in the catalog), never longer than the",
                " * legacy declaration: the server moves and clears the whole declared size on every call.",
                " * Running this script over a database declared with an older one changes the sizes in",
                " * place; views and routines that use the functions stay valid."]
    if text_bytes:
        out += [" *"] + [(" * " + line).rstrip() for line in text_limit_note(text_bytes).splitlines()]
    out += [" */", ""]
    out += [udr_declaration(f, module, prefix, max_arg_bytes, text_bytes, sized_results) for f in cat.functions]
    out.append("")
    return "\n".join(out)


def udr_declaration(f, module=MODULE, prefix="", max_arg_bytes=0, text_bytes=0, sized_results=True):
    """One function's CREATE FUNCTION of the UDR script (udr_sql)."""
    name = f.sql_name
    if prefix:
        name = ('"%s%s"' % (prefix.upper(), name[1:-1])) if name.startswith('"') else prefix + name
    args, result = f.text_sizes("udr", text_bytes, max_arg_bytes, sized_results)
    params = ", ".join("p%d %s" % (k, a.type.udr if n is None else a.type.varchar(n))
                       for k, (a, n) in enumerate(zip(f.sql_args, args), 1))
    return "\n".join(["CREATE OR ALTER FUNCTION %s (%s)" % (name, params),
                      "    RETURNS %s" % (f.result.udr if result is None else f.result.varchar(result)),
                      "    EXTERNAL NAME '%s!%s' ENGINE UDR;" % (module, f.name)])


# ---- the manifest -------------------------------------------------------------------------------

def manifest_type(t, chars):
    """A type as the tools read it: its kind, its character set (texts; null when the declaration
    names none, which gives the database's) and its declared characters."""
    out = {"kind": t.kind.lower()}
    if t.kind == "Text":
        out["charset"] = t.charset if "CHARACTER SET" in t.text else None
        out["chars"] = chars
    return out


def manifest_form(f, form, text_bytes):
    """One function's declaration in one form and text limit: the statement, the types a caller
    passes and gets, and the declared characters of its texts by the position the server's system
    tables give them (arguments from 1, the output blob record counted in the legacy form; the
    result at 0)."""
    # The full legacy declarations are the catalog's own, results at their declared size.
    args, result = f.text_sizes(form, text_bytes, sized=form == "udr" or bool(text_bytes))
    if form == "legacy":
        statement = f.declaration(text_bytes)
        positions = [k for k in range(1, len(f.args) + 1) if k != f.blob_param]
    else:
        statement = udr_declaration(f, text_bytes=text_bytes)
        positions = list(range(1, len(f.sql_args) + 1))
    sizes = {str(k): n for k, n in zip(positions, args) if n is not None}
    if result is not None:
        sizes["0"] = result
    if f.blob_param:
        result_type = {"kind": "blob"}
    else:
        result_type = manifest_type(f.result, result)
    return {"statement": statement,
            "args": [manifest_type(a.type, n) for a, n in zip(f.sql_args, args)],
            "result": result_type, "text_sizes": sizes}


def manifest(cat, text_limits=()):
    """Every function as the tools need it (JSON): its names, arguments, result and what it reads,
    and its declarations in both forms, at full size ("full") and for each text limit."""
    profiles = [("full", 0)] + [(str(n), n) for n in text_limits]
    functions = []
    for f in cat.functions:
        functions.append({
            "sql_name": f.sql_name,
            "entry_point": f.name,
            "family": f.family.name,
            # nullable: declared NULL, so SQL NULL arrives as a null pointer (else as a zero value)
            "args": [{"name": a.name, "type": a.text.replace(" NULL", ""), "kind": a.kind.lower(),
                      "nullable": a.nullable, "output": k == f.blob_param}
                     for k, a in enumerate(f.args, 1)],
            "result": {"type": f.returns, "kind": f.result_kind.lower() if not f.blob_param else "blob",
                       "free_it": f.free_it, "blob_param": f.blob_param},
            "reads": f.reads,
            "forms": {label: {form: manifest_form(f, form, n) for form in ("legacy", "udr")}
                      for label, n in profiles},
        })
    return json.dumps({"note": "Generated from catalog/*.toml by tools/catalog.py. Do not edit: change the catalog.",
                       "module": MODULE, "profiles": [label for label, _ in profiles], "functions": functions},
                      indent=1, ensure_ascii=False) + "\n"


# ---- C++ ----------------------------------------------------------------------------------------

GENERATED = "// Generated from catalog/*.toml by tools/catalog.py. Do not edit: change the catalog."

CXX_ARG = {"Integer": "const int*", "SmallInt": "const short*", "BigInt": "const ISC_INT64*",
           "Double": "const double*", "Timestamp": "const ISC_TIMESTAMP*", "Date": "const ISC_DATE*",
           "Time": "const ISC_TIME*", "Text": "const char*", "Blob": "const tarvo::Blob*"}
CXX_RESULT = {"Integer": "int*", "IntegerByValue": "int", "SmallInt": "short*", "BigInt": "ISC_INT64*",
              "Double": "double*", "Timestamp": "ISC_TIMESTAMP*", "Date": "ISC_DATE*", "Time": "ISC_TIME*",
              "Text": "char*", "Blob": "tarvo::Blob*"}


CXX_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else enum explicit export extern false
float for friend goto if inline int long mutable namespace new noexcept not not_eq nullptr operator or
or_eq private protected public register reinterpret_cast requires return short signed sizeof static
static_assert static_cast struct switch template this thread_local throw true try typedef typeid typename
union unsigned using virtual void volatile wchar_t while xor xor_eq""".split())


def prototype(f):
    params = []
    for k, a in enumerate(f.args, 1):
        t = "tarvo::Blob*" if k == f.blob_param else CXX_ARG[a.kind]
        # An argument named like a C++ keyword (aif's "else") gets a trailing underscore.
        params.append("%s %s" % (t, a.name + "_" if a.name in CXX_KEYWORDS else a.name))
    text = "TARVO_EXPORT %s %s(%s)" % (CXX_RESULT[f.result_kind], f.cxx_name, ", ".join(params))
    if f.cxx_name != f.name:
        text += ' __asm__("%s")' % f.name
    return text + ";"


def header(cat):
    out = [GENERATED,
           "//",
           "// The prototype of every SQL entry point of tarvo.so. The sources that define the entry points",
           "// include it, so the compiler holds each definition to the catalog's declaration, and so do the",
           "// tests, benchmarks and fuzzers that call them. A pointer argument that is null is SQL NULL.",
           "#pragma once",
           "",
           '#include "tarvo/blob.h"',
           "",
           "#include <cstddef>",
           "",
           "namespace tarvo {",
           "// The most arguments an entry point has (the output blob record counted): the UDR adapter and",
           "// the fuzz harness hold argument lists of this size.",
           "inline constexpr std::size_t kMaxEntryArgs = %d;" % MAX_ARGS,
           "}  // namespace tarvo",
           "",
           'extern "C" {']
    for fam in cat.families:
        for sec in fam.sections:
            out += ["", "// ---- %s: %s" % (fam.name, sec.title)]
            for f in sec.functions:
                if f.cxx_name != f.name:
                    out.append("// The C library has a function named %s: C++ code calls the entry point %s," % (
                        f.name, f.cxx_name))
                    out.append("// so that both can be declared in one source; the symbol stays %s." % f.name)
                out.append(prototype(f))
    out += ["", '}  // extern "C"', ""]
    return "\n".join(out)


def conversions_header(cat):
    out = [GENERATED,
           "//",
           "// The paired unit conversions, as data. Each row names two SQL functions and one factor: the",
           "// first function returns x / factor, the second x * factor, so the two are inverse to each other.",
           "// The factors are those this library has always used, also where one differs from the usual",
           "// definition of its unit (5359.237 g per hundredweight, 10000 g per tonne, 36.349 l per imperial",
           "// bushel); stored files and callers rely on them. A factor held as a float is a whole number, which",
           "// a float holds exactly.",
           "//",
           "// X(divide_name, multiply_name, storage_type, factor)",
           "#pragma once",
           "",
           "#define TARVO_PAIRED_CONVERSIONS(X) \\"]
    pairs = [p for fam in cat.families for s in fam.sections for p in s.conversions]
    rows = ["    X(%s, %s, %s, %s)" % (p["divide"], p["multiply"], p["stored_as"], factor_text(p["factor"]))
            for p in pairs]
    width = max([len(r) for r in rows] + [50]) + 1
    for k, r in enumerate(rows):
        out.append(r if k == len(rows) - 1 else r.ljust(width) + "\\")
    out.append("")
    return "\n".join(out)


def factor_text(x):
    return repr(float(x))


def udr_table(cat):
    out = [GENERATED,
           "//",
           "// The entry points of the UDR adapter: names only, which the adapter looks up in tarvo.so when",
           "// the module is loaded. A reference resolved by the dynamic linker could bind to a same-named",
           "// function of another library of the server process (the C library has a getrandom, for one).",
           '#include "tarvo/udr.h"',
           "",
           "namespace tarvo::udr {",
           "",
           "const Routine kRoutines[] = {"]
    for f in cat.functions:
        args = ", ".join("{Kind::%s, %s}" % (a.kind, cbool(a.nullable)) for a in f.args)
        out.append('    {"%s", nullptr, Result::%s, %s, %s, %d, %d, {%s}},' % (
            f.name, f.result_kind, cbool(f.free_it), cbool(f.result_kind == "Text" and f.result.clamped),
            len(f.args), f.blob_param, args))
    if not cat.functions:
        out.append('    {"", nullptr, Result::Integer, false, false, 0, 0, {}},')
    out += ["};", "", "const std::size_t kRoutineCount = %d;" % len(cat.functions), "",
            "}  // namespace tarvo::udr", ""]
    return "\n".join(out)


def sizes_table(cat, limits):
    """The declared characters of the texts of every function with a text result, in the UDR script
    of each text limit (0: the full script), for the test that drives each function at them."""
    out = [GENERATED,
           "//",
           "// For every function with a text result: the characters each text argument and the result",
           "// are declared with in the UDR script of a text limit (limit 0: the full script), and the",
           "// most bytes a character of each takes. The size test drives every function at these sizes.",
           "#pragma once",
           "",
           '#include "tarvo/entry_points.h"',
           "",
           "namespace tarvo::declared {",
           "",
           "struct Text {",
           "    unsigned chars;        // 0: the argument is no text",
           "    unsigned char width;   // bytes of the widest character: 1 single-byte, 4 UTF8",
           "};",
           "",
           "struct Sizes {",
           "    const char* name;      // the entry point",
           "    unsigned limit;        // the script's text limit, 0 for the full script",
           "    bool sized;            // the result is declared as its rule gives it (else at its full size)",
           "    Text result;",
           "    Text args[kMaxEntryArgs];   // one per SQL argument",
           "};",
           "",
           "inline constexpr Sizes kSizes[] = {"]
    for f in cat.functions:
        if f.result_kind != "Text":
            continue
        for limit in [0] + list(limits):
            args, result = f.text_sizes("udr", limit)
            texts = ", ".join("{%d, %d}" % ((n, a.type.width) if n is not None else (0, 0))
                              for a, n in zip(f.sql_args, args))
            sized = not f.size_rule.full and f.size_rule.chars(args) <= f.result.chars("udr")
            out.append('    {"%s", %d, %s, {%d, %d}, {%s}},' % (
                f.name, limit, cbool(sized), result, f.result.width, texts))
    out += ["};", "", "}  // namespace tarvo::declared", ""]
    return "\n".join(out)


def fuzz_table(cat):
    out = [GENERATED,
           "//",
           "// Every entry point for the all_functions harness: its address (taken through the prototypes,",
           "// so the static linker binds it to the library's own definition), the kinds of its arguments,",
           "// whether each is declared NULL, the most bytes a text argument can deliver, the kind of the",
           "// result and the position of the output blob record.",
           '#include "all_functions.h"',
           '#include "tarvo/entry_points.h"',
           "",
           "namespace tarvo_fuzz {",
           "",
           "const Entry kEntries[] = {"]
    for f in cat.functions:
        args = ", ".join("{Kind::%s, %s, %d}" % (a.kind, cbool(a.nullable), a.type.max_bytes) for a in f.args)
        out.append('    {"%s", reinterpret_cast<void (*)()>(&%s), Result::%s, %s, %d, %d, {%s}},' % (
            f.name, f.cxx_name, f.result_kind, cbool(f.free_it), len(f.args), f.blob_param, args))
    out += ["};", "", "const std::size_t kEntryCount = %d;" % len(cat.functions), "",
            "}  // namespace tarvo_fuzz", ""]
    return "\n".join(out)


def cbool(b):
    return "true" if b else "false"


# ---- exported names ---------------------------------------------------------------------------

def exports_map(cat):
    out = ["/* Generated from catalog/*.toml by tools/catalog.py. Do not edit: change the catalog.",
           "   The module's dynamic symbol table holds exactly these C names: the SQL entry points and the",
           "   exported helpers and data. Everything else, C++ template code pulled in from the standard",
           "   library included, stays local. */",
           "{",
           "  global:"]
    out += ["    %s;" % f.name for f in cat.functions]
    out += ["    %s;" % h["name"] for h in cat.helpers]
    out += ["  local: *;", "};", ""]
    return "\n".join(out)


def helpers_list(cat):
    out = ["# Generated from catalog/*.toml by tools/catalog.py. Do not edit: change the catalog.",
           "# Symbols the module exports that are not SQL entry points: shared helpers and data that other",
           "# code may link against. One name a line, with a note."]
    for fam in cat.families:
        if fam.helpers:
            out += ["", "# %s" % fam.name]
            width = max(len(h["name"]) for h in fam.helpers) + 2
            out += [h["name"].ljust(width) + h["note"] for h in fam.helpers]
    out.append("")
    return "\n".join(out)


# ---- the README's function reference -------------------------------------------------------------

# The reference is made of parts, each between two markers: the names that differ from their entry
# points, one part per family, the sizes of the text results. What lies between two parts is the
# document's own text (a family's known differences, right after its functions) and stays as it is.
# A part whose markers are missing (a new family) goes in after the part before it.
def part_begin(key):
    return "<!-- generated from catalog/*.toml by tools/catalog.py --readme: %s -->" % key


def part_end(key):
    return "<!-- end of generated part: %s -->" % key


PART_MARKER = re.compile(r"<!-- generated from catalog/\*\.toml by tools/catalog\.py --readme: (\S+) -->")


def cell(text):
    return text.replace("|", "\\|")


def readme_rows(sec):
    groups = []
    for f in sec.functions:
        if f.shown_with is None:
            groups.append([f])
        else:
            next(g for g in groups if g[0].name == f.shown_with).append(f)
    rows = []
    for g in groups:
        head = g[0]
        if head.conversion is not None:
            p = head.conversion
            x = factor_text(p["factor"])
            rows.append("| `%s(x)`, `%s(x)` | %s: x / %s; back: x × %s | `%s(1)` = %s |" % (
                p["divide"], p["multiply"], p["what"], x, x, p["multiply"], x))
            continue
        argnames = {tuple(a.name for a in f.sql_args) for f in g}
        # Three or more functions of the same arguments (two or more of them) share one argument list.
        if len(g) >= 3 and len(argnames) == 1 and len(next(iter(argnames))) >= 2:
            calls = ", ".join("`%s`" % f.sql_name for f in g) + " `(%s)`" % ", ".join(next(iter(argnames)))
        else:
            calls = ", ".join("`%s`" % f.call() for f in g)
        rows.append("| %s | %s | %s |" % (calls, cell(head.doc), cell(head.example)))
    return rows


def reference_parts(cat):
    """[(key, text)] of the function reference, in the order of the document."""
    head = ["### Names that differ from the entry point", "",
            "Some function names are reserved words of Firebird or would hide one of its built-in functions.",
            "They are declared under another SQL name; the exported symbol keeps its name:", "",
            "| SQL name | Entry point | Why |", "|---|---|---|"]
    why = {"reserved": "reserved words: call them quoted, `\"YEAR\"(ts)`",
           "uncallable": "declare as plain names but cannot be called",
           "keyword": "a keyword from Firebird 5 on, unquoted a syntax error there: call it quoted, `\"QUARTER\"(ts)`",
           "shadows": "a plain name would replace the built-in function of that name in the whole database",
           "hides": "keeps its name; it hides the built-in function of that name, which gives the same value"}
    for reason in CLASHES:
        fs = [f for f in cat.functions if f.clash == reason]
        if fs:
            head.append("| %s | %s | %s |" % (", ".join("`%s`" % f.sql_name for f in fs),
                                              ", ".join(f.name for f in fs), why[reason]))
    head += ["", "Quoted names need dialect 3 (the default of new databases).", "",
             "Each entry: the SQL call, what it returns, and an example."]
    parts = [("names", head)]
    for fam in cat.families:
        if not fam.sections:
            continue
        out = ["### %s" % fam.title]
        if fam.readme:
            out += ["", fam.readme.rstrip("\n")]
        for sec in fam.sections:
            out += ["", "#### %s" % sec.title, ""]
            if sec.readme:
                out += [sec.readme.rstrip("\n"), ""]
            out.append("| %s |" % " | ".join(sec.columns))
            out.append("|" + "---|" * len(sec.columns))
            out += readme_rows(sec)
            if sec.readme_after:
                out += ["", sec.readme_after.rstrip("\n")]
        parts.append((fam.name, out))
    parts.append(("sizes", readme_sizes(cat)[1:]))   # empty while no result has a rule
    return [(key, "\n".join(lines)) for key, lines in parts]


def readme_sizes(cat):
    """The rules of the text results, grouped by rule, for the README."""
    groups = {}
    for f in cat.functions:
        if not f.size_rule.full:
            groups.setdefault(" ".join(f.size_rule.text.split()), []).append(f)
    if not groups:
        return []
    out = ["", "### Text sizes of the UDR declarations", "",
           "The UDR scripts declare each of these text results as long as its largest result for the declared",
           "arguments can be, `argN` standing for the characters argument N is declared with in the same script;",
           "every other text result has the size of its legacy declaration, also in the scripts of a text limit.",
           "", "| Result declared as | Functions |", "|---|---|"]
    for rule, fs in sorted(groups.items(), key=lambda g: -len(g[1])):
        out.append("| `%s` | %s |" % (rule, ", ".join("`%s`" % f.sql_name for f in fs)))
    return out


def readme_with_reference(text, cat):
    """text with every generated part of the function reference made anew."""
    parts = reference_parts(cat)
    keys = {key for key, _ in parts}
    stray = [m.group(1) for m in PART_MARKER.finditer(text) if m.group(1) not in keys]
    if stray:
        raise CatalogError("the reference has parts the catalog does not make: %s (remove their markers)"
                           % ", ".join(stray))
    if PART_MARKER.search(text) is None:
        raise CatalogError("the reference has no generated parts (markers such as %s)" % part_begin("names"))
    out, pos, new = [], 0, []
    for key, body in parts:
        part = "%s\n%s\n%s" % (part_begin(key), body, part_end(key))
        begin = text.find(part_begin(key), pos)
        if begin < 0:
            new.append(part)   # goes in before the next part, after the text of the one before
            continue
        end = text.find(part_end(key), begin)
        if end < 0:
            raise CatalogError("the reference's part %s has no end marker (%s)" % (key, part_end(key)))
        out.append(text[pos:begin])
        out += [p + "\n\n" for p in new]
        new = []
        out.append(part)
        pos = end + len(part_end(key))
    out.append(text[pos:])
    out += ["\n" + p + "\n" for p in new]
    return "".join(out)


# ---- main -------------------------------------------------------------------------------------

def write(path, text, check, differs):
    try:
        with open(path, encoding="utf-8") as f:
            old = f.read()
    except OSError:
        old = None
    if old == text:
        return
    if check:
        differs.append(path)
        return
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--catalog", default=os.path.join(TOP, "catalog"))
    ap.add_argument("--sql")
    ap.add_argument("--udr-sql")
    ap.add_argument("--prefix", default="")
    ap.add_argument("--module", default=MODULE)
    ap.add_argument("--max-arg-bytes", type=int, default=0,
                    help="declare UDR text arguments of at most this many bytes (the server copies a "
                         "text argument's whole declared size on every call; longer texts are then "
                         "refused with a truncation error)")
    ap.add_argument("--text-bytes", type=int, default=0,
                    help="make --sql and --udr-sql for this text limit: every text argument at most "
                         "this many characters (so every text of up to this many bytes is taken), "
                         "every text result sized by its rule against them")
    ap.add_argument("--full-results", action="store_true",
                    help="declare every UDR text result at its full size, as the UDR scripts did "
                         "before results were sized by their rules")
    ap.add_argument("--sizes-table")
    ap.add_argument("--sizes-limits", default="8,1000",
                    help="the text limits of --sizes-table besides the full script (comma-separated)")
    ap.add_argument("--header")
    ap.add_argument("--conversions")
    ap.add_argument("--udr-table")
    ap.add_argument("--fuzz-table")
    ap.add_argument("--exports")
    ap.add_argument("--helpers")
    ap.add_argument("--readme")
    ap.add_argument("--manifest", help="the JSON manifest of every function")
    ap.add_argument("--manifest-limits", default="",
                    help="comma-separated text limits whose declarations the manifest also holds")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    opts = ap.parse_args(argv)
    if not 0 <= opts.text_bytes <= MAX_VARCHAR_BYTES:
        ap.error("--text-bytes is a number of bytes from 1 to %d" % MAX_VARCHAR_BYTES)
    try:
        cat = load(opts.catalog)
        outputs = []
        if opts.sql:
            outputs.append((opts.sql, legacy_sql(cat, opts.text_bytes)))
        if opts.udr_sql:
            outputs.append((opts.udr_sql, udr_sql(cat, opts.module, opts.prefix, opts.max_arg_bytes,
                                                  opts.text_bytes, not opts.full_results)))
        if opts.sizes_table:
            limits = [int(n) for n in opts.sizes_limits.split(",") if n.strip()]
            outputs.append((opts.sizes_table, sizes_table(cat, limits)))
        if opts.header:
            outputs.append((opts.header, header(cat)))
        if opts.conversions:
            outputs.append((opts.conversions, conversions_header(cat)))
        if opts.udr_table:
            outputs.append((opts.udr_table, udr_table(cat)))
        if opts.fuzz_table:
            outputs.append((opts.fuzz_table, fuzz_table(cat)))
        if opts.exports:
            outputs.append((opts.exports, exports_map(cat)))
        if opts.helpers:
            outputs.append((opts.helpers, helpers_list(cat)))
        if opts.manifest:
            limits = [int(n) for n in opts.manifest_limits.split(",") if n.strip()]
            outputs.append((opts.manifest, manifest(cat, limits)))
        if opts.readme:
            with open(opts.readme, encoding="utf-8") as f:
                outputs.append((opts.readme, readme_with_reference(f.read(), cat)))
    except CatalogError as e:
        print("catalog: %s" % e, file=sys.stderr)
        return 1
    if not outputs:
        sys.stdout.write(udr_sql(cat, opts.module, opts.prefix, opts.max_arg_bytes, opts.text_bytes,
                                 not opts.full_results))
        return 0
    differs = []
    for path, text in outputs:
        write(path, text, opts.check, differs)
    if differs:
        print("differs from the catalog (run tools/catalog.py with the same options, without --check): %s"
              % ", ".join(differs), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
