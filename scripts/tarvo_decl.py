#!/usr/bin/env python3
"""The declarations of tarvo's SQL functions in both forms, and the SQL that brings a database to
one of them. Used by declare.sh and grants.sh.

    tarvo_decl.py grants [--sql-dir DIR] [--revoke] GRANTEE
        prints a script that grants EXECUTE on every function to GRANTEE (or revokes it);
    tarvo_decl.py plan [--sql-dir DIR] [--text-bytes N] [--form legacy|udr] [--grant GRANTEE]
                       [--revoke GRANTEE] [--drop] STATE
        reads what a database holds (STATE, as declare.sh queries it) and prints the statements
        that declare every function in the form asked for, switch those of the other form, give
        those of the form asked for whose texts are declared with other sizes the sizes of the
        script, grant what is missing and revoke what is asked; or, with --drop, that drop every
        function of tarvo. Exit status 0: statements printed; 3: nothing to change; 4 and 5: as 3
        and 0, but functions of the same names that are not tarvo's were left alone; 1: refused
        (the reason on standard error).

A GRANTEE is a user or role name (TARVO_USERS, or '"Report Users"' quoted), or such a name after
the kind of object it names: USER, ROLE, PROCEDURE, FUNCTION, TRIGGER or PACKAGE ('PROCEDURE
people_p').

The declarations come from the manifest tarvo.json in --sql-dir (the installed UDF directory by
default, where `cmake --install` puts it beside tarvo.sql; the folder of this script when it lies
beside it, as in the Debian package): the statements of both forms at full size and at each text
limit the build made scripts for (--text-bytes N, as tarvo-N.sql and tarvo-udr-N.sql).
"""

import argparse
import json
import os
import re
import subprocess
import sys


MODULE = "tarvo"
MANIFEST = "tarvo.json"   # every function and its declarations, written by the build

# RDB$USER_TYPE of a grantee -> the word GRANT puts before its name.
GRANTEE_KINDS = {1: "VIEW", 2: "TRIGGER", 5: "PROCEDURE", 8: "USER", 13: "ROLE", 15: "FUNCTION",
                 18: "PACKAGE"}
# The kinds a grantee may be given as on the command line -> their RDB$USER_TYPE.
GRANTEE_CODES = {"USER": 8, "ROLE": 13, "PROCEDURE": 5, "FUNCTION": 15, "TRIGGER": 2, "PACKAGE": 18}
# RDB$DEPENDENT_TYPE -> what an administrator calls that object.
DEPENDENT_KINDS = {0: "table", 1: "view", 2: "trigger", 3: "column", 4: "check constraint",
                   5: "procedure", 15: "function", 18: "package header", 19: "package body"}


class Refused(Exception):
    pass


def catalog_name(sql_name):
    """The name as RDB$FUNCTIONS keeps it: a quoted identifier as written, a plain one upper case."""
    if sql_name.startswith('"'):
        return sql_name[1:-1].replace('""', '"')
    return sql_name.upper()


def quoted(name):
    return '"%s"' % name.replace('"', '""')


def shown(name):
    """A name as an administrator would write it in SQL: bare when it can be, else quoted."""
    return name if re.fullmatch(r"[A-Z][A-Z0-9_$]*", name) else quoted(name)


def parse_name(text):
    """An identifier as given on the command line -> the name as the catalog keeps it, or None.

    Only identifiers pass: plain ones (letters, digits, _ and $, starting with a letter) or one
    double-quoted identifier with its inner quotes doubled. Anything else could carry SQL into
    the GRANT statements, so it is refused rather than escaped."""
    if re.fullmatch(r"[A-Za-z][A-Za-z0-9_$]{0,30}", text):
        return text.upper()
    m = re.fullmatch(r'"((?:[^"]|"")+)"', text)
    if m:
        name = m.group(1).replace('""', '"')
        if len(name) <= 31 and name.strip() and all(" " <= c <= "~" for c in name):
            return name
    return None


def parse_grantee(text):
    """A grantee as given on the command line -> (its kind or None, its name)."""
    kind, name = None, parse_name(text)
    m = re.fullmatch(r"(?i)(%s)\s+(\S.*)" % "|".join(GRANTEE_CODES), text.strip())
    if name is None and m:
        kind, name = m.group(1).upper(), parse_name(m.group(2).strip())
    if name is None:
        raise Refused("not a user or role name: %r (a plain identifier such as TARVO_USERS, a "
                      "double-quoted one such as '\"Report Users\"', or one of them after its kind: "
                      "%s)" % (text, ", ".join(GRANTEE_CODES)))
    return kind, name


def resolve_grantee(grantee, state):
    """(kind, RDB$USER_TYPE) of a grantee to be given grants in this database, or Refused.

    A bare name must be a role of the database or a user of the server: GRANT takes any other
    name as a user's, and a role of that name can then no longer be made."""
    kind, name = grantee
    roles, users = state["roles"], state["users"]
    if kind is None:
        if name in roles:
            return "ROLE", 13
        if users is not None and name in users:
            return "USER", 8
        seen = ("nor a user of the server" if users is not None else
                "and the server's users cannot be read here to find a user of that name")
        raise Refused("%s is neither a role of this database %s; nothing was changed. Create the "
                      "role first (CREATE ROLE %s, then GRANT %s TO a user), or give the kind for "
                      "a user the server knows some other way: --grant 'USER %s'"
                      % (shown(name), seen, shown(name), shown(name), shown(name)))
    if kind == "USER":
        if name in roles:
            raise Refused("%s is a role of this database, not a user; nothing was changed"
                          % shown(name))
    elif kind == "ROLE":
        if name not in roles:
            raise Refused("no role %s in this database; nothing was changed. Create it first: "
                          "CREATE ROLE %s" % (shown(name), shown(name)))
    elif name not in state["objects"].get(kind, set()):
        raise Refused("no %s %s in this database; nothing was changed" % (kind.lower(), shown(name)))
    return kind, GRANTEE_CODES[kind]


def load(sql_dir, text_bytes=0):
    """[(catalog name, SQL name, entry point, {form: (statement, text sizes)})] of every function,
    from the manifest the build writes beside the declaration scripts. Text sizes are {argument
    position: characters} of the texts a declaration declares: its arguments from 1 on, its
    result at 0 (as RDB$FUNCTION_ARGUMENTS numbers them)."""
    path = os.path.join(sql_dir, MANIFEST)
    try:
        with open(path, encoding="utf-8") as f:
            manifest = json.load(f)
    except OSError as e:
        raise Refused("%s: %s (install the build's declarations)" % (path, e.strerror))
    except ValueError as e:
        raise Refused("%s: not a manifest: %s" % (path, e))
    profile = str(text_bytes) if text_bytes else "full"
    if profile not in manifest["profiles"]:
        raise Refused("%s: no declarations for --text-bytes %d (there are: %s)" % (
            path, text_bytes, ", ".join(p for p in manifest["profiles"] if p != "full") or "none"))
    out = []
    for fn in manifest["functions"]:
        forms = fn["forms"][profile]
        out.append((catalog_name(fn["sql_name"]), fn["sql_name"], fn["entry_point"],
                    {form: (forms[form]["statement"], {int(k): n for k, n in forms[form]["text_sizes"].items()})
                     for form in ("legacy", "udr")}))
    if not out:
        raise Refused("%s declares no function" % path)
    return out


def grant_statement(sql_name, kind, grantee, option=False, revoke=False):
    kind = "" if kind is None else kind + " "
    if revoke:
        return "REVOKE EXECUTE ON FUNCTION %s FROM %s%s;" % (sql_name, kind, quoted(grantee))
    return "GRANT EXECUTE ON FUNCTION %s TO %s%s%s;" % (sql_name, kind, quoted(grantee),
                                                        " WITH GRANT OPTION" if option else "")


def read_state(path):
    """The lines declare.sh writes: F|name|legacy flag|engine|module|entry point|owner,
    A|function|argument position|characters (empty for no text),
    D|function|dependent|type|characters of a dependent column (empty for the others),
    G|function|grantee|grantee type|grant option, R|role, U|user, O|kind|name of a procedure,
    trigger or package, S|user of the server (S- alone: the server's users could not be read)."""
    state = {"functions": {}, "sizes": {}, "deps": {}, "grants": {}, "roles": set(), "user": "",
             "objects": {}, "users": set()}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip().split("|")
            tag = parts[0]
            if tag == "F" and len(parts) == 7:
                state["functions"][parts[1]] = {"legacy": parts[2] == "1", "engine": parts[3],
                                                "module": parts[4], "entry": parts[5], "owner": parts[6]}
            elif tag == "A" and len(parts) == 4:
                sizes = state["sizes"].setdefault(parts[1], {})
                if parts[3]:
                    sizes[int(parts[2])] = int(parts[3])
            elif tag == "D" and len(parts) == 5:
                state["deps"].setdefault(parts[1], []).append(
                    (parts[2], int(parts[3]), int(parts[4]) if parts[4] else None))
            elif tag == "G" and len(parts) == 5:
                state["grants"].setdefault(parts[1], []).append((parts[2], int(parts[3]), parts[4] == "1"))
            elif tag == "R" and len(parts) == 2:
                state["roles"].add(parts[1])
            elif tag == "U" and len(parts) == 2:
                state["user"] = parts[1]
            elif tag == "O" and len(parts) == 3:
                state["objects"].setdefault(parts[1], set()).add(parts[2])
            elif tag == "S" and len(parts) == 2 and state["users"] is not None:
                state["users"].add(parts[1])
            elif tag == "S-":
                state["users"] = None
    state["objects"]["FUNCTION"] = set(state["functions"])
    return state


def form_of(fn, entry):
    """'legacy' or 'udr' for a declaration of ours with the expected entry point, else None."""
    if fn["legacy"] and fn["module"].lower() == MODULE and fn["entry"] == entry:
        return "legacy"
    if not fn["legacy"] and fn["engine"].upper() == "UDR" and fn["entry"] == "%s!%s" % (MODULE, entry):
        return "udr"
    return None


def used_by(functions):
    """'name is used by view V, trigger T' for each (SQL name, dependents)."""
    return ["%s is used by %s" % (name, ", ".join("%s %s" % (DEPENDENT_KINDS.get(t, "object"), d)
                                                   for d, t, _ in deps))
            for name, deps in functions]


def plan_drop(decls, state):
    """(statements, report lines, foreign) that drop every function of tarvo, in either form."""
    sql, foreign, users = [], [], {}
    for key, sql_name, entry, _ in decls:
        fn = state["functions"].get(key)
        if not fn:
            continue
        if not form_of(fn, entry):
            foreign.append(sql_name)
            continue
        for dependent, kind, _ in state["deps"].get(key, []):
            users.setdefault((DEPENDENT_KINDS.get(kind, "object"), dependent), []).append(sql_name)
        # Dropping a function drops the grants on it as well.
        sql.append("DROP FUNCTION %s;" % sql_name)
    if users:
        raise Refused("cannot drop tarvo's functions while other objects use them; nothing was "
                      "changed. Drop these objects first (or change them not to use tarvo):\n  "
                      + "\n  ".join("%s %s uses %s" % (kind, name, ", ".join(fns))
                                     for (kind, name), fns in sorted(users.items())))
    report = []
    if foreign:
        report.append("warning: left alone, declared in this database by another module or by hand: "
                      + ", ".join(foreign))
    report.append(("would change: dropped %d" % len(sql)) if sql else "nothing to change")
    return sql, report, foreign


def plan(decls, state, form, grantee, revokee=None):
    """(statements, report lines) that bring the database to `form`, grant `grantee` and revoke
    `revokee`."""
    sql, report, foreign, blocked, outgrown = [], [], [], [], []
    counts = {"declared": 0, "switched": 0, "resized": 0, "granted": 0, "granted again": 0,
              "revoked": 0}
    present = set()
    for key, sql_name, entry, stmts in decls:
        fn = state["functions"].get(key)
        have = form_of(fn, entry) if fn else None
        if fn and not have:
            foreign.append(sql_name)
            continue
        if have:
            present.add(key)
        if form is None:
            continue
        stmt, sizes = stmts[form]
        old_sizes = state["sizes"].get(key, {})
        if have == form and old_sizes == sizes:
            continue
        present.add(key)
        change = "switched" if have else "declared"
        if have == form:
            # The same form with texts of other sizes: the script of another text limit, or one
            # whose results are sized otherwise.
            change = "resized"
            # A view's column (or a computed one) took the result's size when it was made.
            short = [d for d in state["deps"].get(key, []) if d[2] is not None and d[2] < sizes.get(0, 0)]
            if short:
                outgrown.append((sql_name, short))
        counts[change] += 1
        if have is None or form == "udr":
            # CREATE OR ALTER turns a legacy declaration into a routine in place, and gives a
            # routine its new sizes in place: views, procedures and triggers that call it stay
            # valid, and its grants stay.
            sql.append(stmt)
        elif state["deps"].get(key):
            blocked.append((sql_name, state["deps"][key]))
        else:
            # A legacy declaration cannot be made from a routine, nor given other sizes, in place:
            # the function is dropped and declared again, which drops its grants, so they are given
            # again afterwards.
            sql.append("DROP FUNCTION %s;" % sql_name)
            sql.append(stmt)
            for who, kind, option in state["grants"].get(key, []):
                if who in (fn["owner"], state["user"]) and kind == 8:
                    continue
                if kind not in GRANTEE_KINDS:
                    report.append("warning: a grant on %s to %s (grantee type %d) is not given again"
                                  % (sql_name, who, kind))
                    continue
                sql.append(grant_statement(sql_name, GRANTEE_KINDS[kind], who, option))
                counts["granted again"] += 1
    if blocked:
        raise Refused("cannot declare the legacy functions again (to switch back from the routines, "
                      "or to give them other text sizes) while other objects use them (a legacy "
                      "declaration cannot be changed in place; drop these objects, run again, and "
                      "create them again); nothing was changed:\n  " + "\n  ".join(used_by(blocked)))
    if outgrown:
        report.append("warning: these results are now declared longer than the columns made from them, "
                      "which keep their sizes (a longer result fails there as string truncation) until "
                      "they are created again:\n  " + "\n  ".join(used_by(outgrown)))
    if foreign:
        report.append("warning: left alone, declared in this database by another module or by hand: "
                      + ", ".join(foreign))
    if grantee is not None:
        kind, code = resolve_grantee(grantee, state)
        name = grantee[1]
        for key, sql_name, *_ in decls:
            if key in present and (name, code) not in \
                    [(w, k) for w, k, _ in state["grants"].get(key, [])]:
                sql.append(grant_statement(sql_name, kind, name))
                counts["granted"] += 1
    if revokee is not None:
        # A bare name is the user's or the role's, whichever holds the grants.
        kind, name = revokee
        codes = (GRANTEE_CODES[kind],) if kind else (8, 13)
        for key, sql_name, *_ in decls:
            if key not in present:
                continue
            for code in sorted({k for w, k, _ in state["grants"].get(key, []) if w == name and k in codes}):
                sql.append(grant_statement(sql_name, GRANTEE_KINDS[code], name, revoke=True))
                counts["revoked"] += 1
    done = ["%s %d" % (what, n) for what, n in counts.items() if n]
    report.append(("would change: " + ", ".join(done)) if done else "nothing to change")
    return sql, report, foreign


def default_sql_dir():
    # An installed copy of the scripts (the Debian package's /usr/share/tarvo) has the
    # declarations beside it; a checkout's scripts read those of the UDF directory.
    here = os.path.dirname(os.path.abspath(__file__))
    if os.path.isfile(os.path.join(here, MANIFEST)):
        return here
    try:
        return subprocess.run(["fb_config", "--udfdir"], check=True, capture_output=True,
                              text=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "/usr/lib/x86_64-linux-gnu/firebird/3.0/UDF"


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    g = sub.add_parser("grants")
    g.add_argument("--revoke", action="store_true")
    g.add_argument("grantee")
    p = sub.add_parser("plan")
    p.add_argument("--form", choices=("legacy", "udr"))
    p.add_argument("--grant")
    p.add_argument("--revoke")
    p.add_argument("--drop", action="store_true")
    p.add_argument("state")
    for s in (g, p):
        s.add_argument("--sql-dir", default=None)
        s.add_argument("--text-bytes", type=int, default=0)
    opts = ap.parse_args(argv)
    try:
        decls = load(opts.sql_dir or default_sql_dir(), opts.text_bytes)
        if opts.command == "grants":
            kind, name = parse_grantee(opts.grantee)
            who = ("%s " % kind if kind else "") + quoted(name)
            if opts.revoke:
                print("/* EXECUTE on every function of tarvo (either form) revoked from %s. */" % who)
            else:
                print("/* EXECUTE on every function of tarvo (either form) to %s. A bare name is "
                      "a role's if the database has that role, else a user's: create a role "
                      "before this runs. */" % who)
            for _, sql_name, *_ in decls:
                print(grant_statement(sql_name, kind, name, revoke=opts.revoke))
            print("COMMIT;")
            return 0
        state = read_state(opts.state)
        if opts.drop:
            sql, report, foreign = plan_drop(decls, state)
        else:
            grantee = parse_grantee(opts.grant) if opts.grant is not None else None
            revokee = parse_grantee(opts.revoke) if opts.revoke is not None else None
            if grantee and revokee and grantee[1] == revokee[1]:
                raise Refused("--grant and --revoke name the same grantee")
            sql, report, foreign = plan(decls, state, opts.form, grantee, revokee)
    except (Refused, OSError) as e:
        print("%s" % e, file=sys.stderr)
        return 1
    for line in report:
        print(line, file=sys.stderr)
    if not sql:
        return 4 if foreign else 3
    print("\n".join(sql))
    return 5 if foreign else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
