#!/usr/bin/env bash
# Declares tarvo's functions in an existing database, switches a database between the legacy and
# the UDR form or between the full declarations and those of a text limit, grants EXECUTE on every
# function to a user, role or stored object or revokes it, or drops every declaration. A second run
# with the same options changes nothing and says so.
#
#   declare.sh DATABASE [--form legacy|udr] [--text-bytes N] [--grant GRANTEE] [--revoke GRANTEE] [--sql-dir DIR]
#   declare.sh DATABASE --drop [--sql-dir DIR]
#
# A GRANTEE is an existing role of the database or user of the server (TARVO_USERS, or a quoted
# name such as '"Report Users"'), or a name after its kind: 'USER NAME' for a user the server
# knows other than from its security database, 'ROLE NAME', and 'PROCEDURE NAME', 'FUNCTION
# NAME', 'TRIGGER NAME' or 'PACKAGE NAME' for the stored code that calls the functions. A bare
# name that is neither a role nor a user is refused. --revoke takes the EXECUTE grants of the
# grantee away again (a bare name: those of the user or role of that name).
# --drop drops every declaration of tarvo, of either form, with their grants; it is refused,
# naming each of them, while views, procedures, triggers, functions, packages or computed columns
# use the functions.
#
# DATABASE is what isql-fb takes: localhost/3050:/path/db.fdb over TCP, or a path for the
# embedded engine. The user and password come from ISC_USER and ISC_PASSWORD (SYSDBA or the
# database's owner), never from the command line. --sql-dir holds tarvo.sql and tarvo-udr.sql
# (default: this script's folder when they lie beside it, as in the Debian package, else the
# installed UDF directory, $(fb_config --udfdir)); with --text-bytes N the
# declarations come from tarvo-N.sql and tarvo-udr-N.sql there, which take texts of up to N bytes,
# and functions of the form asked for that are declared with other text sizes get these.
#
# Every change of one run is one transaction: it is all made or, on any error, none of it.
# Exit status: 0 done or nothing to do; 1 refused or failed (nothing changed); 2 done, but
# functions of the same names that are not tarvo's were left alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

usage() {
    sed -n 's/^#   \(declare\.sh .*\)/usage: \1/p' "$0" >&2
    exit 1
}
db= form= grant= revoke= drop= sql_dir= text_bytes=
while [ $# -gt 0 ]; do
    case $1 in
        --form) [ $# -ge 2 ] || usage; form=$2; shift 2 ;;
        --text-bytes) [ $# -ge 2 ] || usage; text_bytes=$2; shift 2 ;;
        --grant) [ $# -ge 2 ] || usage; grant=$2; shift 2 ;;
        --revoke) [ $# -ge 2 ] || usage; revoke=$2; shift 2 ;;
        --drop) drop=1; shift ;;
        --sql-dir) [ $# -ge 2 ] || usage; sql_dir=$2; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "unknown option: $1" >&2; usage ;;
        *) [ -z "$db" ] || usage; db=$1; shift ;;
    esac
done
[ -n "$db" ] || usage
case $form in ''|legacy|udr) ;; *) echo "--form is legacy or udr" >&2; exit 1 ;; esac
[ -z "$drop" ] || [ -z "$form$grant$revoke$text_bytes" ] \
    || { echo "--drop goes alone: it drops every declaration and the grants on them" >&2; exit 1; }
[ -n "$form$grant$revoke$drop" ] || { echo "nothing asked: give --form, --grant, --revoke or --drop" >&2; exit 1; }
case $text_bytes in ''|[1-9]|[1-9][0-9]|[1-9][0-9][0-9]|[1-9][0-9][0-9][0-9]|[1-9][0-9][0-9][0-9][0-9]) ;;
    *) echo "--text-bytes is the text limit of installed scripts, such as 1000" >&2; exit 1 ;; esac
[ -z "$text_bytes" ] || [ -n "$form" ] || { echo "--text-bytes needs --form" >&2; exit 1; }
[ -n "${ISC_USER:-}" ] || { echo "set ISC_USER (and ISC_PASSWORD for a server)" >&2; exit 1; }
isql=${ISQL:-isql-fb}
command -v "$isql" > /dev/null || isql=isql

plan_args=()
[ -n "$form" ] && plan_args+=(--form "$form")
[ -n "$grant" ] && plan_args+=(--grant "$grant")
[ -n "$revoke" ] && plan_args+=(--revoke "$revoke")
[ -n "$drop" ] && plan_args+=(--drop)
[ -n "$sql_dir" ] && plan_args+=(--sql-dir "$sql_dir")
[ -n "$text_bytes" ] && plan_args+=(--text-bytes "$text_bytes")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# What the database holds: its functions (tarvo's or not), the characters their texts are declared
# with (a legacy declaration restored by gbak keeps only the bytes of its texts, so their
# characters are counted from the bytes and the character set's width), what depends on them (a
# column with its characters), who may execute them, its roles, the stored code that may be given
# grants, and who we are. One tagged line each, read by tarvo_decl.py.
cat > "$work/state.sql" <<'SQL'
SET HEADING OFF;
SELECT CAST('F|' || TRIM(rdb$function_name) || '|' || COALESCE(rdb$legacy_flag, 0) || '|'
       || COALESCE(TRIM(rdb$engine_name), '') || '|' || COALESCE(TRIM(rdb$module_name), '') || '|'
       || COALESCE(TRIM(rdb$entrypoint), '') || '|' || TRIM(rdb$owner_name) AS VARCHAR(1000))
    FROM rdb$functions WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$package_name IS NULL;
SELECT CAST('A|' || TRIM(a.rdb$function_name) || '|' || a.rdb$argument_position || '|'
       || COALESCE(a.rdb$character_length, f.rdb$character_length,
                   IIF(a.rdb$field_type IN (14, 37, 40),
                       a.rdb$field_length / COALESCE(NULLIF(cs.rdb$bytes_per_character, 0), 1), NULL),
                   '') AS VARCHAR(1000))
    FROM rdb$function_arguments a LEFT JOIN rdb$fields f ON f.rdb$field_name = a.rdb$field_source
    LEFT JOIN rdb$character_sets cs ON cs.rdb$character_set_id = a.rdb$character_set_id
    WHERE a.rdb$package_name IS NULL;
SELECT CAST('D|' || TRIM(d.rdb$depended_on_name) || '|'
       || COALESCE(TRIM(f.rdb$relation_name) || '.' || TRIM(f.rdb$field_name), TRIM(d.rdb$dependent_name))
       || '|' || d.rdb$dependent_type || '|' || COALESCE(c.rdb$character_length, '') AS VARCHAR(1000))
    FROM rdb$dependencies d
    LEFT JOIN rdb$relation_fields f ON d.rdb$dependent_type = 3 AND f.rdb$field_source = d.rdb$dependent_name
    LEFT JOIN rdb$fields c ON d.rdb$dependent_type = 3 AND c.rdb$field_name = d.rdb$dependent_name
    WHERE d.rdb$depended_on_type = 15;
SELECT CAST('G|' || TRIM(rdb$relation_name) || '|' || TRIM(rdb$user) || '|' || rdb$user_type || '|'
       || COALESCE(rdb$grant_option, 0) AS VARCHAR(1000))
    FROM rdb$user_privileges WHERE rdb$object_type = 15 AND rdb$privilege = 'X';
SELECT CAST('R|' || TRIM(rdb$role_name) AS VARCHAR(1000)) FROM rdb$roles;
SELECT CAST('O|PROCEDURE|' || TRIM(rdb$procedure_name) AS VARCHAR(1000)) FROM rdb$procedures
    WHERE COALESCE(rdb$system_flag, 0) = 0 AND rdb$package_name IS NULL;
SELECT CAST('O|TRIGGER|' || TRIM(rdb$trigger_name) AS VARCHAR(1000)) FROM rdb$triggers
    WHERE COALESCE(rdb$system_flag, 0) = 0;
SELECT CAST('O|PACKAGE|' || TRIM(rdb$package_name) AS VARCHAR(1000)) FROM rdb$packages
    WHERE COALESCE(rdb$system_flag, 0) = 0;
SELECT CAST('U|' || CURRENT_USER AS VARCHAR(1000)) FROM rdb$database;
SQL
if ! "$isql" -q -b -ch UTF8 "$db" -i "$work/state.sql" > "$work/state.raw" 2>&1; then
    echo "cannot read the catalog of $db:" >&2
    cat "$work/state.raw" >&2
    exit 1
fi
# The users of the server, which a bare grantee may name. Only an administrator sees them all;
# where they cannot be read at all, S- says so.
if [ -n "$grant" ]; then
    printf "SET HEADING OFF;\nSELECT CAST('S|' || TRIM(sec\$user_name) AS VARCHAR(1000)) FROM sec\$users;\n" > "$work/users.sql"
    "$isql" -q -b -ch UTF8 "$db" -i "$work/users.sql" >> "$work/state.raw" 2> /dev/null || echo "S-" >> "$work/state.raw"
fi
sed 's/^[[:space:]]*//; s/[[:space:]]*$//' "$work/state.raw" > "$work/state"

# Each line of the report, naming the database.
report() { while IFS= read -r line; do printf '%s: %s\n' "$db" "${line/#would change: /done: }"; done < "$work/report"; }

rc=0
python3 "$here/tarvo_decl.py" plan "${plan_args[@]}" "$work/state" > "$work/apply.sql" 2> "$work/report" || rc=$?
case $rc in
    0|5) ;;
    3|4) report; [ $rc = 3 ] && exit 0 || exit 2 ;;
    *) report >&2; exit 1 ;;
esac
{
    echo "SET AUTODDL OFF;"
    cat "$work/apply.sql"
    echo "COMMIT;"
} > "$work/apply.all.sql"
if ! "$isql" -q -b -ch UTF8 "$db" -i "$work/apply.all.sql" > "$work/apply.log" 2>&1; then
    echo "$db: failed, nothing was changed:" >&2
    cat "$work/apply.log" >&2
    exit 1
fi
report
[ $rc = 0 ] || exit 2
