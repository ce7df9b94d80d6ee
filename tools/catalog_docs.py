"""The function reference of docs/functions.md, made from the catalog in parts."""

import re

from catalog_model import *  # noqa: F401,F403
from catalog_cxx import factor_text  # noqa: F401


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
