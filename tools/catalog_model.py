"""The catalog's model: the families, sections, functions and types of catalog/*.toml, read
and checked (tools/catalog.py makes every output from it)."""

import fractions
import math
import os
import re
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
