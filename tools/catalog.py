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
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The model and the emitters, each a module of its own; every name is also this module's, which
# the tests and the tools import.
from catalog_model import *  # noqa: E402,F401,F403
from catalog_sql import *  # noqa: E402,F401,F403
from catalog_cxx import *  # noqa: E402,F401,F403
from catalog_docs import *  # noqa: E402,F401,F403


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
