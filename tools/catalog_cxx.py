"""What the C++ build takes from the catalog: prototypes, the adapter's and the harness's tables,
the declared sizes, the exported names."""

from catalog_model import *  # noqa: F401,F403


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
