# shellcheck shell=bash disable=SC2154  # sourced by run.sh, whose variables it uses
# What an administrator does with tarvo in a server's databases beyond declaring it, sourced by
# run.sh once its server runs and its databases are made (it uses run.sh's helpers and databases):
#   - gbak backup and restore of a database of each form (the legacy one with a view, a procedure
#     and a trigger that use the functions): declare.sh finds nothing to change in the restored
#     database, and the SQL tests and the stored objects answer there as before;
#   - grants: a bare grantee that is neither a role nor a user refused (a role of that name can
#     be made afterwards), the grant to the role once it exists, a user given by kind (which
#     blocks a role of that name until revoked), grants to a procedure and a trigger (which call
#     the functions with their own rights; a view needs none), and --revoke of each;
#   - declare.sh --drop: refused while anything uses the functions, naming each user of them, and
#     without them every declaration and grant gone in one run.
gbak_bin=gbak
[ -z "$fb_tree" ] || gbak_bin=$fb_tree/bin/gbak
# The user and password reach gbak through ISC_USER and ISC_PASSWORD, as they reach isql.
restore_copy() {
    "$gbak_bin" -b "$(dsn "$1")" "$work/$1.fbk" || fail "gbak backup of $1"
    "$gbak_bin" -c "$work/$1.fbk" "$(dsn "$2")" || fail "gbak restore of $1 as $2"
    echo "   $1 backed up and restored as $2"
}
function_count() {
    printf 'SET HEADING OFF;\nSELECT COUNT(*) FROM rdb$functions WHERE rdb$system_flag = 0;\nSELECT COUNT(*) FROM rdb$user_privileges WHERE rdb$object_type = 15 AND rdb$user <> CURRENT_USER;\n' \
        | sql "$(dsn "$1")" | awk 'NF { printf "%s%s", sep, $1; sep = " " }'
}
# declare.sh must refuse (exit status 1) and say each line of `expected` (fixed texts).
declare_refuses() {
    local db=$1 expected=$2 out line
    shift 2
    out=$(declare_tarvo "$db" "$@" 2>&1) && fail "declare.sh $db $* was not refused: $out"
    while IFS= read -r line; do
        grep -qF -- "$line" <<< "$out" || fail "declare.sh $db $* said: $out (expected: $line)"
    done <<< "$expected"
    line=$(head -n 1 <<< "$out")
    line=${line#"$(dsn "$db"): "}
    echo "   declare.sh $* -> refused: ${line:0:90}..."
}
# Runs SQL as the user TARVO_PROC; prints what isql says.
as_proc() { ISC_USER=TARVO_PROC ISC_PASSWORD=$proc_password "$fb_isql" -q -ch UTF8 "$(dsn "$1")" 2>&1 || true; }

# ---- gbak: a restored database is declared as the original was
restore_copy switch restored-legacy
declare_says restored-legacy "nothing to change" --form legacy --grant TARVO_APP
check_dependents restored-legacy restored-legacy
run_sql_tests restored-legacy legacy dml-only   # the others made their tables in the original
restore_copy udr restored-udr
declare_says restored-udr "nothing to change" --form udr --grant TARVO_CALLER
run_sql_tests restored-udr udr dml-only

# ---- grants and revokes
# A bare name before its role exists is refused; nothing is granted to a user of that name, so
# the role can then be made.
declare_refuses restored-legacy "APP_USERS is neither a role of this database nor a user of the server
CREATE ROLE APP_USERS" --grant APP_USERS
printf 'CREATE ROLE APP_USERS;\nCOMMIT;\n' | sql "$(dsn restored-legacy)" || fail "CREATE ROLE after a refused grant"
declare_says restored-legacy "done: granted $n" --grant APP_USERS
roles=$(printf "SET HEADING OFF;\nSELECT COUNT(*) FROM rdb\$user_privileges WHERE rdb\$user = 'APP_USERS' AND rdb\$user_type = 13;\n" \
    | sql "$(dsn restored-legacy)" | awk 'NF { print $1 }')
[ "$roles" = "$n" ] || fail "the grants to APP_USERS are not a role's: $roles"
declare_refuses restored-legacy "no role NO_SUCH_ROLE in this database" --grant 'ROLE no_such_role'
declare_refuses restored-legacy "no procedure NO_SUCH_PROC in this database" --grant 'PROCEDURE no_such_proc'
declare_refuses restored-legacy "APP_USERS is a role of this database, not a user" --grant 'USER APP_USERS'
# A user given by kind need not be known; a grant to a user blocks a role of that name until it
# is revoked.
declare_says restored-legacy "done: granted $n" --grant 'USER app_later'
said=$(printf 'CREATE ROLE APP_LATER;\nCOMMIT;\n' | sql "$(dsn restored-legacy)" 2>&1) && fail "CREATE ROLE over a user's grants"
grep -q 'user name APP_LATER could not be used for SQL role' <<< "$said" || fail "CREATE ROLE over a user's grants said: $said"
declare_says restored-legacy "done: revoked $n" --revoke 'USER APP_LATER'
printf 'CREATE ROLE APP_LATER;\nCOMMIT;\n' | sql "$(dsn restored-legacy)" || fail "CREATE ROLE after --revoke"
declare_says restored-legacy "done: revoked $n" --revoke APP_USERS
declare_says restored-legacy "nothing to change" --revoke APP_USERS
# Stored code calls the functions with its own rights: a user who may run a procedure, or fire a
# trigger, but holds no grant on the functions, runs them once the procedure or the trigger has
# the grants. A view needs none.
proc_password=$(password)
printf "CREATE USER TARVO_PROC PASSWORD '%s';\nCOMMIT;\nGRANT SELECT ON dep_view TO TARVO_PROC;\nGRANT INSERT, SELECT ON dep_rows TO TARVO_PROC;\nGRANT EXECUTE ON PROCEDURE dep_round TO TARVO_PROC;\nCOMMIT;\n" \
    "$proc_password" | sql "$(dsn restored-legacy)" || fail "the user TARVO_PROC"
through_view=$(echo "SELECT digest FROM dep_view WHERE id = 1;" | as_proc restored-legacy)
grep -qE '^ *[0-9a-f]{32} *$' <<< "$through_view" || fail "a view as a user without grants: $through_view"
call_proc() { echo "SELECT rounded FROM dep_round(2.675, 2);" | as_proc restored-legacy; }
fire_trigger() { printf 'INSERT INTO dep_rows (id, s) VALUES (%d, %s);\nSELECT digest FROM dep_rows WHERE id = %d;\n' "$1" "'abc'" "$1" | as_proc restored-legacy; }
grep -q 'no permission for EXECUTE access to FUNCTION' <<< "$(call_proc)" || fail "a procedure without grants: $(call_proc)"
grep -q 'no permission for EXECUTE access to FUNCTION ENCRYPTMD5' <<< "$(fire_trigger 10)" || fail "a trigger without grants: $(fire_trigger 10)"
echo "   as a user without grants: the view answers, the procedure and the trigger are refused"
declare_says restored-legacy "done: granted $n" --grant 'PROCEDURE dep_round'
declare_says restored-legacy "done: granted $n" --grant 'TRIGGER dep_rows_digest'
declare_says restored-legacy "nothing to change" --grant 'PROCEDURE DEP_ROUND'
grep -q '2\.68' <<< "$(call_proc)" || fail "the procedure with its grants: $(call_proc)"
grep -q '900150983cd24fb0d6963f7d28e17f72' <<< "$(fire_trigger 11)" || fail "the trigger with its grants: $(fire_trigger 11)"
echo "   with --grant 'PROCEDURE ...' and 'TRIGGER ...' both run"
declare_says restored-legacy "done: revoked $n" --revoke 'PROCEDURE dep_round'
grep -q 'no permission for EXECUTE access to FUNCTION' <<< "$(call_proc)" || fail "the procedure after --revoke: $(call_proc)"
# grants.sh writes the same revokes as a script.
"$top/scripts/grants.sh" --revoke 'TRIGGER dep_rows_digest' --sql-dir "$udfdir" | sql "$(dsn restored-legacy)" || fail "grants.sh --revoke through isql"
declare_says restored-legacy "nothing to change" --revoke 'TRIGGER dep_rows_digest'

# ---- --drop: refused while used, naming each user; then everything in one run
declare_refuses restored-legacy "cannot drop tarvo's functions while other objects use them
procedure DEP_ROUND uses cmonthlonglang, zahlrunden
trigger DEP_ROWS_DIGEST uses encryptmd5
column DEP_VIEW.DIGEST uses encryptmd5
column DEP_VIEW.UPPER_S uses \"UPPER\"" --drop
[ "$(function_count restored-legacy)" = "$n $n" ] || fail "a refused --drop changed restored-legacy: $(function_count restored-legacy)"
sql "$(dsn restored-legacy)" -i "$here/dependents_drop.sql" || fail "dependents_drop.sql"
declare_says restored-legacy "done: dropped $n" --drop
declare_says restored-legacy "nothing to change" --drop
[ "$(function_count restored-legacy)" = "0 0" ] || fail "--drop left in restored-legacy: $(function_count restored-legacy)"
declare_says restored-udr "done: dropped $n" --drop
[ "$(function_count restored-udr)" = "0 0" ] || fail "--drop left in restored-udr: $(function_count restored-udr)"
# Declared again afterwards as if it had never been there.
declare_says restored-udr "done: declared $n, granted $n" --form udr --grant TARVO_CALLER
