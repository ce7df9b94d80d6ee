#!/usr/bin/env python3
"""Writes the table of every declared entry point for the all_functions harness.

    all_functions_table.py sql/tarvo.sql OUT.cpp

Each row holds the entry point's address (a reference the static linker binds to the library's own
definition, so a same-named C library function such as getrandom is never picked), the kinds of
its arguments, whether each was declared NULL, the most bytes a CSTRING argument can deliver, the
kind of the result and the position of the output blob record. The declarations are read with the
UDR generator's parser, so both see the same script.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import udr_gen  # noqa: E402

CSTRING = re.compile(r"\bCSTRING\s*\(\s*(\d+)\s*\)(?:\s+CHARACTER\s+SET\s+(\w+))?", re.I)


def main(argv):
    script, out_path = argv
    with open(script, encoding="utf-8") as f:
        text = f.read()
    rows = []
    for stmt in udr_gen.statements(udr_gen.strip_comments(text)):
        d = udr_gen.parse_declaration(stmt)
        if not d:
            continue
        # The CSTRINGs of a statement in order: its text arguments first, then a text result.
        sizes = [int(n) * udr_gen.BYTES_PER_CHAR.get((cs or "NONE").upper(), 1)
                 for n, cs in CSTRING.findall(stmt)]
        args = []
        for a in d["args"]:
            cap = 0
            if a["kind"] == "Text":
                cap = sizes.pop(0)
            args.append((a["kind"], a["nullable"], cap))
        rows.append((d["entry"], d["result"]["kind"], d["free_it"], d["blob_param"], args))

    out = ["// Generated from sql/tarvo.sql by fuzz/all_functions_table.py. Do not edit.",
           '#include "all_functions.h"', ""]
    for k, (entry, *_rest) in enumerate(rows):
        out.append('extern "C" void tarvo_fuzz_entry_%d() __asm__("%s");' % (k, entry))
    out += ["", "namespace tarvo_fuzz {", "", "const Entry kEntries[] = {"]
    for k, (entry, result, free_it, blob_param, args) in enumerate(rows):
        a = ", ".join("{Kind::%s, %s, %d}" % (kind, "true" if nullable else "false", cap)
                      for kind, nullable, cap in args)
        out.append('    {"%s", &tarvo_fuzz_entry_%d, Result::%s, %s, %d, %d, {%s}},' % (
            entry, k, result, "true" if free_it else "false", len(args), blob_param, a))
    out += ["};", "", "const std::size_t kEntryCount = %d;" % len(rows), "", "}  // namespace tarvo_fuzz", ""]
    text = "\n".join(out)
    try:
        with open(out_path, encoding="utf-8") as f:
            if f.read() == text:
                return 0
    except OSError:
        pass
    with open(out_path, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
