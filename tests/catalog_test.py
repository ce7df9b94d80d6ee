#!/usr/bin/env python3
"""The catalog's generator (tools/catalog.py), on small catalogs and on the real one."""
import json
import os
import sys
import tempfile
import unittest

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(TOP, "tools"))
import catalog  # noqa: E402


def toml_string(s):
    return '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


def function(name, args, returns, sql_name=None, clash=None, extra=""):
    """One [[section.function]] row in TOML."""
    lines = ["[[section.function]]", "name = %s" % toml_string(name)]
    if sql_name:
        lines.append("sql_name = %s" % toml_string(sql_name))
    if clash:
        lines.append("clash = %s" % toml_string(clash))
    lines.append("args = [%s]" % ", ".join(toml_string(a) for a in args))
    lines.append("returns = %s" % toml_string(returns))
    lines.append(extra or 'doc = "d"\nexample = "e"')
    return "\n".join(lines) + "\n"


def family(*functions, head='title = "T"\n'):
    return head + '[[section]]\ntitle = "S"\n' + "".join(functions)


def one_function(args, returns, **kw):
    """A catalog of one function f."""
    return catalog.from_text(family(function("f", args, returns, **kw)))


def one(args, returns, **kw):
    return one_function(args, returns, **kw).functions[0]


SAMPLE = family(
    function("left", ["s CSTRING(32767) CHARACTER SET ISO8859_1 NULL", "n INTEGER NULL"],
             "CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT", sql_name='"LEFT"', clash="reserved"),
    function("strblob", ["s CSTRING(32767) CHARACTER SET ISO8859_1 NULL", "result BLOB"], "PARAMETER 2"),
    function("check_uuid", ["t CSTRING(64) CHARACTER SET ISO8859_1 NULL"], "INTEGER BY VALUE"),
    function("pi", [], "DOUBLE PRECISION FREE_IT", sql_name="f_pi", clash="shadows"),
)


class Types(unittest.TestCase):
    def test_types_become_the_udr_types(self):
        cases = [
            # argument declaration, UDR type, kind, clamped
            ("INTEGER NULL", "INTEGER", "Integer", False),
            ("SMALLINT NULL", "SMALLINT", "SmallInt", False),
            ("BIGINT NULL", "BIGINT", "BigInt", False),
            ("DOUBLE PRECISION NULL", "DOUBLE PRECISION", "Double", False),
            ("TIMESTAMP NULL", "TIMESTAMP", "Timestamp", False),
            ("DATE NULL", "DATE", "Date", False),
            ("TIME NULL", "TIME", "Time", False),
            ("CSTRING(64) CHARACTER SET WIN1251 NULL", "VARCHAR(64) CHARACTER SET WIN1251", "Text", False),
            ("CSTRING(32765) CHARACTER SET ISO8859_1 NULL", "VARCHAR(32765) CHARACTER SET ISO8859_1", "Text", False),
            ("CSTRING(32767) CHARACTER SET ISO8859_1 NULL", "VARCHAR(32765) CHARACTER SET ISO8859_1", "Text", True),
            ("CSTRING(8191) CHARACTER SET UTF8 NULL", "VARCHAR(8191) CHARACTER SET UTF8", "Text", False),
            ("CSTRING(9000) CHARACTER SET UTF8 NULL", "VARCHAR(8191) CHARACTER SET UTF8", "Text", True),
            ("CSTRING(10) NULL", "VARCHAR(10) CHARACTER SET NONE", "Text", False),
            ("BLOB", "BLOB", "Blob", False),
        ]
        for arg, sql, kind, clamped in cases:
            with self.subTest(arg=arg):
                result = arg.replace(" NULL", "") + " FREE_IT" if kind != "Blob" else "INTEGER FREE_IT"
                f = one(["a " + arg], result)
                self.assertEqual(f.args[0].type.udr, sql)
                self.assertEqual(f.args[0].kind, kind)
                self.assertEqual(f.args[0].nullable, arg.endswith("NULL"))
                if kind != "Blob":
                    self.assertEqual(f.result.udr, sql)
                    self.assertEqual(f.result.clamped, clamped)

    def test_text_arguments_deliver_their_declared_bytes(self):
        # The harness makes texts up to this size: four bytes a character in UTF8.
        cases = [("CSTRING(8191) CHARACTER SET UTF8 NULL", 32764), ("CSTRING(64) CHARACTER SET ISO8859_1 NULL", 64),
                 ("CSTRING(10) NULL", 10), ("INTEGER NULL", 0)]
        for arg, size in cases:
            with self.subTest(arg=arg):
                cat = one_function(["a " + arg], "INTEGER FREE_IT")
                kind = cat.functions[0].args[0].kind
                self.assertIn("{Kind::%s, true, %d}" % (kind, size), catalog.fuzz_table(cat))


class Forms(unittest.TestCase):
    def setUp(self):
        self.cat = catalog.from_text(SAMPLE)

    def test_quotes_blob_results_and_by_value(self):
        decls = self.cat.functions
        self.assertEqual([f.sql_name for f in decls], ['"LEFT"', "strblob", "check_uuid", "f_pi"])
        self.assertEqual(decls[1].blob_param, 2)
        self.assertEqual(decls[1].result_kind, "Blob")
        self.assertEqual(decls[2].result_kind, "IntegerByValue")
        self.assertEqual(decls[3].args, [])

    def test_legacy_declarations(self):
        sql = catalog.legacy_sql(self.cat)
        for text in [
            'DECLARE EXTERNAL FUNCTION "LEFT" CSTRING(32767) CHARACTER SET ISO8859_1 NULL, INTEGER NULL\n'
            "    RETURNS CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'left' MODULE_NAME 'tarvo';",
            "DECLARE EXTERNAL FUNCTION strblob CSTRING(32767) CHARACTER SET ISO8859_1 NULL, BLOB\n"
            "    RETURNS PARAMETER 2 ENTRY_POINT 'strblob' MODULE_NAME 'tarvo';",
            "DECLARE EXTERNAL FUNCTION check_uuid CSTRING(64) CHARACTER SET ISO8859_1 NULL\n"
            "    RETURNS INTEGER BY VALUE ENTRY_POINT 'check_uuid' MODULE_NAME 'tarvo';",
            "DECLARE EXTERNAL FUNCTION f_pi\n    RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'pi' MODULE_NAME 'tarvo';",
        ]:
            self.assertIn(text, sql)
        # The names that differ from their entry point are listed in the script's head comment.
        self.assertIn('reserved words: "LEFT" -> left;', sql)
        self.assertIn("would shadow a built-in function of every text: f_pi -> pi.", sql)

    def test_udr_declarations(self):
        sql = catalog.udr_sql(self.cat)
        self.assertIn('CREATE OR ALTER FUNCTION "LEFT" (p1 VARCHAR(32765) CHARACTER SET ISO8859_1, p2 INTEGER)\n'
                      '    RETURNS VARCHAR(32765) CHARACTER SET ISO8859_1\n'
                      "    EXTERNAL NAME 'tarvo!left' ENGINE UDR;", sql)
        # The output blob record is no SQL argument: it becomes the result.
        self.assertIn("CREATE OR ALTER FUNCTION strblob (p1 VARCHAR(32765) CHARACTER SET ISO8859_1)\n"
                      "    RETURNS BLOB\n", sql)
        self.assertIn("CREATE OR ALTER FUNCTION f_pi ()\n    RETURNS DOUBLE PRECISION\n"
                      "    EXTERNAL NAME 'tarvo!pi' ENGINE UDR;", sql)
        prefixed = catalog.udr_sql(self.cat, prefix="UDR_")
        self.assertIn('CREATE OR ALTER FUNCTION "UDR_LEFT" (', prefixed)
        self.assertIn("CREATE OR ALTER FUNCTION UDR_strblob (", prefixed)

    def test_udr_table(self):
        table = catalog.udr_table(self.cat)
        self.assertIn('{"strblob", nullptr, Result::Blob, false, false, 2, 2, {{Kind::Text, true}, {Kind::Blob, false}}},',
                      table)
        self.assertIn('{"left", nullptr, Result::Text, true, true, 2, 0, {{Kind::Text, true}, {Kind::Integer, true}}},',
                      table)
        self.assertIn("const std::size_t kRoutineCount = 4;", table)

    def test_short_text_arguments_on_request(self):
        cat = catalog.from_text(family(function(
            "f", ["a CSTRING(8191) CHARACTER SET UTF8 NULL", "b CSTRING(32767) CHARACTER SET ISO8859_1 NULL"],
            "CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT")))
        sql = catalog.udr_sql(cat, max_arg_bytes=100)
        self.assertIn("(p1 VARCHAR(25) CHARACTER SET UTF8, p2 VARCHAR(100) CHARACTER SET ISO8859_1)", sql)
        self.assertIn("RETURNS VARCHAR(32765) CHARACTER SET ISO8859_1", sql)   # results keep their size

    def test_prototypes(self):
        cat = catalog.from_text(SAMPLE.replace('[[section.function]]\nname = "check_uuid"',
                                               '[[section.function]]\nname = "check_uuid"\ncxx_name = "tarvo_check_uuid"'))
        h = catalog.header(cat)
        self.assertIn("TARVO_EXPORT char* left(const char* s, const int* n);", h)
        self.assertIn("TARVO_EXPORT tarvo::Blob* strblob(const char* s, tarvo::Blob* result);", h)
        # A C++ name of its own keeps the exported name through the assembler label.
        self.assertIn('TARVO_EXPORT int tarvo_check_uuid(const char* t) __asm__("check_uuid");', h)
        self.assertIn("TARVO_EXPORT double* pi();", h)
        self.assertIn('reinterpret_cast<void (*)()>(&tarvo_check_uuid)', catalog.fuzz_table(cat))
        keyword = catalog.from_text(family(function("aif", ["then CSTRING(9) NULL", "else CSTRING(9) NULL"],
                                                    "CSTRING(9) FREE_IT")))
        self.assertIn("char* aif(const char* then, const char* else_);", catalog.header(keyword))

    def test_exported_names(self):
        cat = catalog.from_text(SAMPLE.replace('title = "T"\n', 'title = "T"\n[[helper]]\nname = "md5"\nnote = "digest"\n', 1))
        exports = catalog.exports_map(cat)
        for name in ("left", "strblob", "check_uuid", "pi", "md5"):
            self.assertIn("    %s;\n" % name, exports)
        self.assertIn("local: *;", exports)
        self.assertIn("md5  digest", catalog.helpers_list(cat))

    def test_readme_rows(self):
        cat = catalog.from_text(family(
            function("addsecond", ["ts TIMESTAMP NULL", "n INTEGER NULL"], "TIMESTAMP FREE_IT",
                     extra='doc = "ts moved by n units"\nexample = "`addday(x, 1)` | y"'),
            function("addminute", ["ts TIMESTAMP NULL", "n INTEGER NULL"], "TIMESTAMP FREE_IT",
                     extra='shown_with = "addsecond"'),
            function("addhour", ["ts TIMESTAMP NULL", "n INTEGER NULL"], "TIMESTAMP FREE_IT",
                     extra='shown_with = "addsecond"'),
            function("ltrim", ["s CSTRING(9) NULL"], "CSTRING(9) FREE_IT"),
            function("rtrim", ["s CSTRING(9) NULL"], "CSTRING(9) FREE_IT", extra='shown_with = "ltrim"'),
        ) + '[[section.conversion]]\ndivide = "m2ft"\nmultiply = "ft2m"\nstored_as = "double"\n'
            'factor = 0.3048\nwhat = "metres to feet"\n')
        rows = catalog.readme_rows(cat.families[0].sections[0])
        self.assertEqual(rows, [
            "| `m2ft(x)`, `ft2m(x)` | metres to feet: x / 0.3048; back: x × 0.3048 | `ft2m(1)` = 0.3048 |",
            "| `addsecond`, `addminute`, `addhour` `(ts, n)` | ts moved by n units | `addday(x, 1)` \\| y |",
            "| `ltrim(s)`, `rtrim(s)` | d | e |",
        ])
        self.assertIn("X(m2ft, ft2m, double, 0.3048)", catalog.conversions_header(cat))

    def test_reference_parts_between_their_markers(self):
        # The text between two parts is the document's own (a family's known differences) and stays.
        cat = catalog.from_text(SAMPLE)
        parts = "".join("%s\nold\n%s\n\nown text of %s\n\n" % (catalog.part_begin(k), catalog.part_end(k), k)
                        for k in ("names", "date_functions", "sizes"))
        out = catalog.readme_with_reference("# R\n\nbefore\n" + parts + "after\n", cat)
        self.assertTrue(out.startswith("# R\n\nbefore\n" + catalog.part_begin("names")))
        self.assertTrue(out.endswith("own text of sizes\n\nafter\n"))
        self.assertNotIn("old", out)
        self.assertIn('| `"LEFT"(s, n)` | d | e |', out)
        fam = out.index(catalog.part_begin("date_functions"))
        self.assertLess(out.index("own text of names"), fam)
        self.assertLess(fam, out.index('| `"LEFT"(s, n)`'), out.index("own text of date_functions"))

    def test_a_new_family_goes_in_after_the_text_of_the_one_before(self):
        cat = catalog.from_text(SAMPLE)
        text = "%s\n%s\n\nown text\n\n%s\n%s\n" % (catalog.part_begin("names"), catalog.part_end("names"),
                                                 catalog.part_begin("sizes"), catalog.part_end("sizes"))
        out = catalog.readme_with_reference(text, cat)
        self.assertLess(out.index("own text"), out.index(catalog.part_begin("date_functions")))
        self.assertLess(out.index(catalog.part_end("date_functions")), out.index(catalog.part_begin("sizes")))

    def test_markers_of_parts_the_catalog_does_not_make_are_refused(self):
        cases = ["no markers at all\n",
                 "%s\n%s\n" % (catalog.part_begin("gone_functions"), catalog.part_end("gone_functions"))]
        for text in cases:
            with self.subTest(text=text):
                with self.assertRaises(catalog.CatalogError):
                    catalog.readme_with_reference(text, catalog.from_text(SAMPLE))


class ResultSizes(unittest.TestCase):
    ARGS = ["s CSTRING(32767) CHARACTER SET ISO8859_1 NULL", "n INTEGER NULL", "t CSTRING(100) CHARACTER SET ISO8859_1 NULL"]
    RETURNS = "CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT"

    def sized(self, rule):
        return one(self.ARGS, self.RETURNS, extra="result_size = %s\ndoc = 'd'\nexample = 'e'" % toml_string(rule))

    def test_rules_against_the_declared_arguments(self):
        cases = [
            # rule, result in the UDR script, ... with a text limit of 50, ... in the legacy one of 50
            ("arg1", 32765, 50, 50),
            ("arg3", 100, 50, 50),
            ("2*arg1", 32765, 100, 100),
            ("2.5*arg3", 250, 125, 125),
            ("arg1+arg3", 32765, 100, 100),
            ("2*arg3+2", 202, 102, 102),
            ("max(arg1, arg3)", 32765, 50, 50),
            ("max(arg3,arg3)+arg3", 200, 100, 100),
            ("arg3-1", 99, 49, 49),
            ("36", 36, 36, 36),
            ("full", 32765, 32765, 32767),
            ("arg3-200", 1, 1, 1),   # never less than one character
        ]
        for rule, udr, udr_50, legacy_50 in cases:
            with self.subTest(rule):
                f = self.sized(rule)
                self.assertEqual(f.text_sizes("udr")[1], udr)
                self.assertEqual(f.text_sizes("udr", 50), ([50, None, 50], udr_50))
                self.assertEqual(f.text_sizes("legacy", 50)[1], legacy_50)
                self.assertEqual(f.text_sizes("udr", 50, sized=False)[1], 32765)
        # Arguments cut to bytes (the benchmark's short declarations) size the result alike; a UTF8
        # argument holds a quarter as many characters.
        f = one(["s CSTRING(8191) CHARACTER SET UTF8 NULL"], "CSTRING(8191) CHARACTER SET UTF8 FREE_IT",
                extra="result_size = '3*arg1'\ndoc = 'd'\nexample = 'e'")
        self.assertEqual(f.text_sizes("udr", max_arg_bytes=100), ([25], 75))
        self.assertEqual(f.text_sizes("udr", 1000), ([1000], 3000))

    def test_the_scripts_of_a_text_limit(self):
        cat = catalog.from_text(family(
            function("f", self.ARGS, self.RETURNS, extra="result_size = 'arg3+1'\ndoc = 'd'\nexample = 'e'"),
            function("strblob", ["s CSTRING(32767) CHARACTER SET ISO8859_1 NULL", "result BLOB"], "PARAMETER 2")))
        legacy = catalog.legacy_sql(cat, 50)
        self.assertIn("DECLARE EXTERNAL FUNCTION f CSTRING(50) CHARACTER SET ISO8859_1 NULL, INTEGER NULL, "
                      "CSTRING(50) CHARACTER SET ISO8859_1 NULL\n"
                      "    RETURNS CSTRING(51) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'f' MODULE_NAME 'tarvo';", legacy)
        self.assertIn("DECLARE EXTERNAL FUNCTION strblob CSTRING(50) CHARACTER SET ISO8859_1 NULL, BLOB\n"
                      "    RETURNS PARAMETER 2 ", legacy)
        self.assertIn("--sql tarvo-50.sql --text-bytes 50", legacy)
        # Without a limit the legacy script is the one databases were declared with: no rule applies.
        self.assertIn("RETURNS CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'f'", catalog.legacy_sql(cat))
        udr = catalog.udr_sql(cat, text_bytes=50)
        self.assertIn("CREATE OR ALTER FUNCTION f (p1 VARCHAR(50) CHARACTER SET ISO8859_1, p2 INTEGER, "
                      "p3 VARCHAR(50) CHARACTER SET ISO8859_1)\n    RETURNS VARCHAR(51) CHARACTER SET ISO8859_1\n", udr)
        self.assertIn("at most 50 characters", udr)
        self.assertIn("RETURNS VARCHAR(101) CHARACTER SET ISO8859_1\n", catalog.udr_sql(cat))
        self.assertIn("RETURNS VARCHAR(32765) CHARACTER SET ISO8859_1\n", catalog.udr_sql(cat, sized_results=False))
        table = catalog.sizes_table(cat, [50])
        self.assertIn('{"f", 0, true, {101, 1}, {{32765, 1}, {0, 0}, {100, 1}}},', table)
        self.assertIn('{"f", 50, true, {51, 1}, {{50, 1}, {0, 0}, {50, 1}}},', table)
        self.assertNotIn('"strblob"', table)

    def test_rules_that_cannot_hold_are_refused(self):
        cases = [
            ("an unknown word", self.ARGS, self.RETURNS, "twice(arg1)"),
            ("an argument that is no text", self.ARGS, self.RETURNS, "arg2"),
            ("an argument that is not there", self.ARGS, self.RETURNS, "arg4"),
            ("a result that is no text", self.ARGS, "INTEGER FREE_IT", "arg1"),
            ("characters of another width", ["s CSTRING(8191) CHARACTER SET UTF8 NULL"], self.RETURNS, "arg1"),
            ("nothing", self.ARGS, self.RETURNS, ""),
        ]
        for what, args, returns, rule in cases:
            with self.subTest(what):
                with self.assertRaises(catalog.CatalogError):
                    one(args, returns, extra="result_size = %s\ndoc = 'd'\nexample = 'e'" % toml_string(rule))
        with self.assertRaises(catalog.CatalogError):
            one(self.ARGS, self.RETURNS, extra="result_size = 36\ndoc = 'd'\nexample = 'e'")


class Refused(unittest.TestCase):
    def test_what_the_forms_cannot_carry_stops_the_build(self):
        eleven = ["a%d INTEGER NULL" % k for k in range(11)]
        cases = [
            ("unsupported type", family(function("f", ["a FLOAT NULL"], "INTEGER FREE_IT"))),
            ("by descriptor", family(function("f", ["a INTEGER BY DESCRIPTOR"], "INTEGER FREE_IT"))),
            ("blob result not last", family(function("f", ["r BLOB", "a INTEGER NULL"], "PARAMETER 1"))),
            ("blob result without RETURNS PARAMETER", family(function("f", ["a INTEGER NULL"], "BLOB"))),
            ("double by value", family(function("f", ["a INTEGER NULL"], "DOUBLE PRECISION BY VALUE"))),
            ("no entry point", family(function("", ["a INTEGER NULL"], "INTEGER FREE_IT"))),
            ("entry point no C identifier", family(function("f-g", [], "INTEGER FREE_IT"))),
            ("eleven arguments", family(function("f", eleven, "INTEGER FREE_IT"))),
            ("an entry point twice", family(function("f", [], "INTEGER FREE_IT"), function("f", [], "INTEGER FREE_IT"))),
            ("a SQL name twice", family(function("f", [], "INTEGER FREE_IT"),
                                        function("g", [], "INTEGER FREE_IT", sql_name="f", clash="shadows"))),
            ("a misspelt key", family(function("f", [], "INTEGER FREE_IT", extra='doc = "d"\nexampel = "e"'))),
            ("no doc", family(function("f", [], "INTEGER FREE_IT", extra='example = "e"'))),
            ("shown with nothing", family(function("f", [], "INTEGER FREE_IT", extra='shown_with = "g"'))),
            ("another SQL name without its reason", family(function("f", [], "INTEGER FREE_IT", sql_name="g"))),
            ("an unknown reason", family(function("f", [], "INTEGER FREE_IT", sql_name="g", clash="other"))),
            ("an argument without a name", family(function("f", ["INTEGER NULL"], "INTEGER FREE_IT"))),
            ("two arguments of one name", family(function("f", ["a INTEGER NULL", "a INTEGER NULL"], "INTEGER FREE_IT"))),
        ]
        for what, text in cases:
            with self.subTest(what):
                with self.assertRaises(catalog.CatalogError):
                    catalog.from_text(text)

    def test_a_file_outside_the_families_is_refused(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "date_fuctions.toml"), "w") as f:
                f.write(family(function("f", [], "INTEGER FREE_IT")))
            with self.assertRaises(catalog.CatalogError):
                catalog.load(d)


class Manifest(unittest.TestCase):
    def setUp(self):
        self.m = json.loads(catalog.manifest(catalog.from_text(SAMPLE), [1000]))
        self.by_name = {f["entry_point"]: f for f in self.m["functions"]}

    def test_statements_are_those_of_the_scripts(self):
        cat = catalog.from_text(SAMPLE)
        for profile, n in (("full", 0), ("1000", 1000)):
            for f in self.m["functions"]:
                with self.subTest(profile=profile, function=f["entry_point"]):
                    self.assertIn(f["forms"][profile]["legacy"]["statement"], catalog.legacy_sql(cat, n))
                    self.assertIn(f["forms"][profile]["udr"]["statement"], catalog.udr_sql(cat, text_bytes=n))

    def test_text_sizes_count_positions_as_the_system_tables_do(self):
        # The legacy form counts the output blob record among the arguments; the result is at 0.
        left, strblob = self.by_name["left"], self.by_name["strblob"]
        cases = [
            (left, "full", "legacy", {"1": 32767, "0": 32767}),
            (left, "full", "udr", {"1": 32765, "0": 32765}),
            (left, "1000", "legacy", {"1": 1000, "0": 32767}),
            (strblob, "full", "legacy", {"1": 32767}),
            (strblob, "1000", "udr", {"1": 1000}),
        ]
        for f, profile, form, sizes in cases:
            with self.subTest(function=f["entry_point"], profile=profile, form=form):
                self.assertEqual(f["forms"][profile][form]["text_sizes"], sizes)

    def test_types_nulls_and_reads(self):
        left = self.by_name["left"]
        self.assertEqual(left["sql_name"], '"LEFT"')
        self.assertEqual([(a["kind"], a["nullable"]) for a in left["args"]], [("text", True), ("integer", True)])
        self.assertEqual(left["forms"]["full"]["udr"]["args"][0], {"kind": "text", "charset": "ISO8859_1", "chars": 32765})
        self.assertEqual(self.by_name["strblob"]["forms"]["full"]["legacy"]["result"], {"kind": "blob"})
        self.assertEqual(self.by_name["check_uuid"]["result"]["kind"], "integerbyvalue")
        self.assertEqual(self.by_name["pi"]["reads"], [])


class Reads(unittest.TestCase):
    def test_reads_names_what_a_function_reads_besides_its_arguments(self):
        cases = [("", []), ('reads = ["clock", "random"]\n', ["clock", "random"])]
        for extra, reads in cases:
            with self.subTest(extra=extra):
                f = one([], "INTEGER FREE_IT", extra=extra + 'doc = "d"\nexample = "e"')
                self.assertEqual(f.reads, reads)
        for bad in ('reads = ["moon"]\n', 'reads = "clock"\n'):
            with self.subTest(bad=bad):
                with self.assertRaises(catalog.CatalogError):
                    one([], "INTEGER FREE_IT", extra=bad + 'doc = "d"\nexample = "e"')


class RealCatalog(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.cat = catalog.load(os.path.join(TOP, "catalog"))

    def test_the_seeds_of_the_harness_name_a_function_of_the_catalog(self):
        # A seed opens with the name of the function it calls, up to a NUL; an unknown name would
        # quietly call a neighbour. Seeds are named after their function.
        names = {f.name for f in self.cat.functions}
        seeds = os.path.join(TOP, "fuzz", "corpus", "all_functions")
        for seed in sorted(os.listdir(seeds)):
            with self.subTest(seed):
                with open(os.path.join(seeds, seed), "rb") as f:
                    name = f.read().split(b"\0", 1)[0].decode("ascii", "replace")
                self.assertIn(name, names)
                self.assertTrue(seed.startswith(name + "_"), "%s calls %s" % (seed, name))

    def test_every_exported_helper_has_a_note(self):
        self.assertTrue(self.cat.helpers)
        for h in self.cat.helpers:
            self.assertTrue(h["note"].strip(), h["name"])


if __name__ == "__main__":
    unittest.main()
