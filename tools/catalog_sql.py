"""The declaration scripts of both forms, and the manifest of every function, from the catalog."""

import json
import re

from catalog_model import *  # noqa: F401,F403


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
