#!/usr/bin/env python3
"""The generator of the UDR declarations and table, on small declaration scripts."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import udr_gen  # noqa: E402


def one(decl):
    decls = udr_gen.parse_script(decl)
    assert len(decls) == 1, decls
    return decls[0]


class Declarations(unittest.TestCase):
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
                d = one("DECLARE EXTERNAL FUNCTION f %s RETURNS %s FREE_IT ENTRY_POINT 'f' MODULE_NAME 'tarvo';"
                        % (arg, arg.replace(" NULL", "") if kind != "Blob" else "INTEGER"))
                self.assertEqual(d["args"][0]["sql"], sql)
                self.assertEqual(d["args"][0]["kind"], kind)
                self.assertEqual(d["args"][0]["nullable"], arg.endswith("NULL"))
                if kind != "Blob":
                    self.assertEqual(d["result"]["sql"], sql)
                    self.assertEqual(bool(d["result"].get("clamped")), clamped)

    def test_comments_quotes_blob_results_and_by_value(self):
        script = """
            /* a comment; with a semicolon */ -- and another; here
            DECLARE EXTERNAL FUNCTION "LEFT" CSTRING(32767) CHARACTER SET ISO8859_1 NULL, INTEGER NULL
                RETURNS CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'left' MODULE_NAME 'tarvo';
            DECLARE EXTERNAL FUNCTION strblob CSTRING(32767) CHARACTER SET ISO8859_1 NULL, BLOB
                RETURNS PARAMETER 2 ENTRY_POINT 'strblob' MODULE_NAME 'tarvo';
            DECLARE EXTERNAL FUNCTION check_uuid CSTRING(64) CHARACTER SET ISO8859_1 NULL
                RETURNS INTEGER BY VALUE ENTRY_POINT 'check_uuid' MODULE_NAME 'tarvo';
            DECLARE EXTERNAL FUNCTION f_pi RETURNS DOUBLE PRECISION FREE_IT ENTRY_POINT 'pi' MODULE_NAME 'tarvo';
        """
        decls = udr_gen.parse_script(script)
        self.assertEqual([d["sql_name"] for d in decls], ['"LEFT"', "strblob", "check_uuid", "f_pi"])
        self.assertEqual(decls[1]["blob_param"], 2)
        self.assertEqual(decls[1]["result"]["kind"], "Blob")
        self.assertEqual(decls[2]["result"]["kind"], "IntegerByValue")
        self.assertEqual(decls[3]["args"], [])
        sql = udr_gen.udr_sql(decls, "tarvo", "", "x")
        self.assertIn('CREATE OR ALTER FUNCTION "LEFT" (p1 VARCHAR(32765) CHARACTER SET ISO8859_1, p2 INTEGER)\n'
                      '    RETURNS VARCHAR(32765) CHARACTER SET ISO8859_1\n'
                      "    EXTERNAL NAME 'tarvo!left' ENGINE UDR;", sql)
        # The output blob record is no SQL argument: it becomes the result.
        self.assertIn("CREATE OR ALTER FUNCTION strblob (p1 VARCHAR(32765) CHARACTER SET ISO8859_1)\n"
                      "    RETURNS BLOB\n", sql)
        self.assertIn("CREATE OR ALTER FUNCTION f_pi ()\n    RETURNS DOUBLE PRECISION\n"
                      "    EXTERNAL NAME 'tarvo!pi' ENGINE UDR;", sql)
        prefixed = udr_gen.udr_sql(decls, "tarvo", "UDR_", "x")
        self.assertIn('CREATE OR ALTER FUNCTION "UDR_LEFT" (', prefixed)
        self.assertIn("CREATE OR ALTER FUNCTION UDR_strblob (", prefixed)
        table = udr_gen.udr_table(decls, "x")
        self.assertIn('{"strblob", nullptr, Result::Blob, false, false, 2, 2, {{Kind::Text, true}, {Kind::Blob, false}}},',
                      table)
        self.assertIn("const std::size_t kRoutineCount = 4;", table)

    def test_short_text_arguments_on_request(self):
        d = one("DECLARE EXTERNAL FUNCTION f CSTRING(8191) CHARACTER SET UTF8 NULL, CSTRING(32767) CHARACTER SET "
                "ISO8859_1 NULL RETURNS CSTRING(32767) CHARACTER SET ISO8859_1 FREE_IT ENTRY_POINT 'f';")
        sql = udr_gen.udr_sql([d], "tarvo", "", "x", max_arg_bytes=100)
        self.assertIn("(p1 VARCHAR(25) CHARACTER SET UTF8, p2 VARCHAR(100) CHARACTER SET ISO8859_1)", sql)
        self.assertIn("RETURNS VARCHAR(32765) CHARACTER SET ISO8859_1", sql)   # results keep their size

    def test_what_the_adapter_cannot_carry_stops_the_build(self):
        cases = [
            ("unsupported type", "DECLARE EXTERNAL FUNCTION f FLOAT NULL RETURNS INTEGER FREE_IT ENTRY_POINT 'f';"),
            ("by descriptor", "DECLARE EXTERNAL FUNCTION f INTEGER BY DESCRIPTOR RETURNS INTEGER ENTRY_POINT 'f';"),
            ("blob result not last", "DECLARE EXTERNAL FUNCTION f BLOB, INTEGER NULL RETURNS PARAMETER 1 ENTRY_POINT 'f';"),
            ("blob result without RETURNS PARAMETER", "DECLARE EXTERNAL FUNCTION f INTEGER NULL RETURNS BLOB ENTRY_POINT 'f';"),
            ("double by value", "DECLARE EXTERNAL FUNCTION f INTEGER NULL RETURNS DOUBLE PRECISION BY VALUE ENTRY_POINT 'f';"),
            ("no entry point", "DECLARE EXTERNAL FUNCTION f INTEGER NULL RETURNS INTEGER FREE_IT MODULE_NAME 'tarvo';"),
            ("eleven arguments", "DECLARE EXTERNAL FUNCTION f %s RETURNS INTEGER FREE_IT ENTRY_POINT 'f';"
             % ", ".join(["INTEGER NULL"] * 11)),
            ("an entry point twice", "DECLARE EXTERNAL FUNCTION f RETURNS INTEGER FREE_IT ENTRY_POINT 'f';"
             "DECLARE EXTERNAL FUNCTION g RETURNS INTEGER FREE_IT ENTRY_POINT 'f';"),
        ]
        for what, script in cases:
            with self.subTest(what):
                with self.assertRaises(udr_gen.DeclError):
                    udr_gen.parse_script(script)


if __name__ == "__main__":
    unittest.main()
