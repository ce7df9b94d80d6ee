#!/usr/bin/env bash
# tarvo in a real Firebird server, as an administrator installs it, called by real clients:
#   - a private server of its own (the firebird binary of Debian's firebird3.0-server, SuperServer)
#     on a free loopback port, with its own configuration, security database, lock and temporary
#     directories, and a SYSDBA password made for this run; the machine's /etc/firebird is only read;
#   - tarvo installed with `cmake --install` into a staged copy of the server's directories;
#   - databases made over TCP and declared with scripts/declare.sh in both forms, EXECUTE granted
#     to a plain user (legacy) and to a role (UDR);
#   - the SQL tests over TCP as that user; Perl DBI, PHP PDO_Firebird and Qt QIBASE clients with
#     bound parameters (clients.pl, clients_pdo.php, clients_qt.py);
#   - a database with a view, a procedure and a trigger switched from the legacy form to the UDR
#     form in place, to the declarations of the 1000-byte text limit and back, and back to the
#     legacy form, its objects and the SQL tests checked after each step;
#   - gbak backup and restore of both forms, grants to roles, users and stored code, revokes, and
#     every declaration dropped (dba.sh);
#   - long blob calls cancelled through MON$STATEMENTS and by killing their client, in both forms
#     (cancel.sh).
#   run.sh BUILD_DIR [--only-cancel]
# With --only-cancel only the databases of both forms are made and the cancels tried.
# With TARVO_FIREBIRD_ROOT naming a Firebird tree (scripts/engine.sh; an official Firebird 4 or 5),
# the server, isql and the client library are that tree's, and so is the server's root: its
# configuration with UdfAccess and the UDR path set, its empty security database.
# Leaves nothing running: the server is stopped by its PID on any exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
only_cancel=
[ "${2:-}" = --only-cancel ] && only_cancel=1
declare_sh=$top/scripts/declare.sh
. "$top/scripts/engine.sh"
# declare.sh and sql.sh use the same isql.
export ISQL=$fb_isql

step() { printf -- '-- %s\n' "$*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
. "$top/tests/common/private_server.sh"

# ---- packages: the full server and the client drivers (Perl, PHP, Qt), installed when missing
need=()
for p in firebird3.0-server libdbd-firebird-perl php8.2-cli php8.2-interbase python3-pyqt5.qtsql libqt5sql5-ibase; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
    step "installing ${need[*]}"
    if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
    # The package's scripts would start the machine's server; this test runs its own, so none is
    # started (policy-rc.d refuses every start while it exists, and goes again after the install).
    policy=/usr/sbin/policy-rc.d added_policy=
    if [ ! -e "$policy" ]; then
        printf '#!/bin/sh\nexit 101\n' | $sudo tee "$policy" > /dev/null
        $sudo chmod 755 "$policy"
        added_policy=1
    fi
    install_rc=0
    { $sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q \
        --no-install-recommends "${need[@]}"; } > /dev/null || install_rc=$?
    [ -z "$added_policy" ] || $sudo rm -f "$policy"
    [ "$install_rc" -eq 0 ] || fail "apt-get install ${need[*]}"
fi

work=$(mktemp -d)
chmod 700 "$work"
server_pid=
trap 'stop_server; rm -rf "$work"' EXIT

# ---- tarvo installed the way an administrator does, into a staged copy of the real directories
step "cmake --install into a staged server"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
stage=$work/stage
DESTDIR=$stage cmake --install "$build" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
udfdir=$(realpath -m "$stage$(cache_value TARVO_UDFDIR)")
udrdir=$(realpath -m "$stage$(cache_value TARVO_UDRDIR)")
text_bytes=$(cache_value TARVO_TEXT_BYTES)
for f in "$udfdir"/{tarvo.so,tarvo.sql,tarvo-udr.sql,tarvo-$text_bytes.sql,tarvo-udr-$text_bytes.sql} "$udrdir/libtarvo.so"; do
    [ -f "$f" ] || fail "the install did not put $(basename "$f") where expected"
done

# ---- the private server's root: configuration, character sets, security database
root=$work/root
mkdir -p "$root/intl" "$root/lock" "$root/tmp"
if [ -z "$fb_tree" ]; then
    fbhome=$(dirname "$(fb_config --udfdir)")
    cp "$fbhome/intl/libfbintl.so" "$root/intl/"          # a real file: a link makes the character
    cp -L "$fbhome/intl/fbintl.conf" "$root/intl/"        # sets beyond the built-in ones unknown
    server_bin=$(fb_config --sbindir)/firebird
    secdb=$(fb_config --securedbdir)/security3.fdb
else
    fbhome=$fb_tree
    for f in bin lib tzdata firebird.msg; do [ -e "$fbhome/$f" ] && ln -sfn "$fbhome/$f" "$root/$f"; done
    # The tree's engine refuses plugins and character sets reached through a symbolic link.
    rm -rf "$root/intl"
    for f in plugins intl; do cp -al "$fbhome/$f" "$root/$f" 2> /dev/null || cp -a "$fbhome/$f" "$root/$f"; done
    server_bin=$fbhome/bin/firebird
    secdb=$(ls "$fbhome"/security?.fdb | head -n 1)
fi
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 "$top/scripts/fbconf.py" --base "$fbhome/firebird.conf" --udf-access "$udfdir" --udr "$udrdir" \
    --set RemoteBindAddress=127.0.0.1 --set RemoteServicePort="$port" --set SecurityDatabase="$root/security.fdb" \
    "$root"
: > "$root/databases.conf"
cp "$secdb" "$root/security.fdb"
chmod 600 "$root/security.fdb"
password() { head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24; }
sysdba_password=$(password)
app_password=$(password)
# The passwords go to isql through a pipe, never a command line or a file. A tree's security
# database is empty: SYSDBA is made there.
set_sysdba "$root" "$fb_isql" "$sysdba_password"

# ---- the server
step "starting a private $fb_label server on 127.0.0.1:$port"
# The installed libtarvo.so finds tarvo.so through its run path, the real UDF directory; in the
# staged copy it must find the staged tarvo.so, hence LD_LIBRARY_PATH. The functions read the zone,
# the language and the UUID state directory from the server's environment (start_server).
LD_LIBRARY_PATH=$udfdir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH} start_server "$root" "$port" "$server_bin"

export ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password
dsn() { echo "localhost/$port:$work/$1.fdb"; }
as_app() { ISC_USER=TARVO_APP ISC_PASSWORD=$app_password "$@"; }
sql() { "$fb_isql" -q -b -ch UTF8 "$@"; }
create_db() { echo "CREATE DATABASE '$(dsn "$1")' DEFAULT CHARACTER SET UTF8;" | sql || fail "creating $1"; }
declare_tarvo() { "$declare_sh" "$(dsn "$1")" --sql-dir "$udfdir" "${@:2}"; }
# declare.sh must report `expected` (a line of its output, an extended regular expression) with
# exit status 0.
declare_says() {
    local db=$1 expected=$2 out said
    shift 2
    out=$(declare_tarvo "$db" "$@") || fail "declare.sh $db $*: $out"
    said=$(grep -xE "$(dsn "$db"): $expected" <<< "$out") || fail "declare.sh $db $* said: $out (expected: $expected)"
    echo "   declare.sh $* -> ${said#"$(dsn "$db"): "}"
}
function_forms() {
    printf 'SET HEADING OFF;\nSELECT COUNT(*), MIN(rdb$legacy_flag), MAX(rdb$legacy_flag) FROM rdb$functions WHERE rdb$system_flag = 0;\n' \
        | sql "$(dsn "$1")" | awk 'NF { print $1, $2, $3 }'
}
# Every function of the declaration script (the counts declare.sh reports).
n=$(grep -c '^DECLARE EXTERNAL FUNCTION' "$top/sql/tarvo.sql")
sql_tests=("$top"/tests/sql/*.sql)
mapfile -t ddl_tests < <(grep -l '^CREATE TABLE' "${sql_tests[@]}")
mapfile -t dml_tests < <(grep -L '^CREATE TABLE' "${sql_tests[@]}")
# Firebird 3 lets only a database's owner and administrators change its schema: the few SQL tests
# that make a table of their own run as SYSDBA, every other one as the user with the grants alone.
run_sql_tests() {
    local db=$1 form=$2
    as_app "$here/sql.sh" "$(dsn "$db")" "$form" "${dml_tests[@]}" || fail "SQL tests ($form) as TARVO_APP in $db"
    [ "${3:-}" = dml-only ] || "$here/sql.sh" "$(dsn "$db")" "$form" "${ddl_tests[@]}" || fail "SQL tests ($form) as SYSDBA in $db"
}

# ---- the legacy form, EXECUTE granted to a plain user
step "legacy form: declare, grant, idempotence"
create_db legacy
printf "CREATE USER TARVO_APP PASSWORD '%s';\nCOMMIT;\n" "$app_password" | sql "$(dsn legacy)" || fail "creating TARVO_APP"
declare_says legacy "done: declared $n" --form legacy
denied=$(echo "SELECT encryptmd5('abc') FROM rdb\$database;" | as_app "$fb_isql" -q "$(dsn legacy)" 2>&1 || true)
grep -q 'no permission for EXECUTE access to FUNCTION ENCRYPTMD5' <<< "$denied" || fail "a call without the grant: $denied"
declare_says legacy "done: granted $n" --form legacy --grant TARVO_APP
declare_says legacy "nothing to change" --form legacy --grant tarvo_app
[ "$(function_forms legacy)" = "$n 1 1" ] || fail "legacy.fdb holds $(function_forms legacy)"
step "legacy form: long blob calls cancelled, and their clients killed"
"$here/cancel.sh" "$(dsn legacy)" legacy || fail "cancelling blob calls (legacy)"
if [ -z "$only_cancel" ]; then
step "SQL tests over TCP, legacy form, as TARVO_APP (and as SYSDBA those that make tables)"
run_sql_tests legacy legacy
fi

# ---- the UDR form in a database of its own, EXECUTE granted to a role
step "UDR form: declare, grant to a role"
create_db udr
printf 'CREATE ROLE TARVO_CALLER;\nCOMMIT;\nGRANT TARVO_CALLER TO TARVO_APP;\nCOMMIT;\n' | sql "$(dsn udr)" || fail "the role"
declare_says udr "done: declared $n, granted $n" --form udr --grant TARVO_CALLER
declare_says udr "nothing to change" --form udr --grant TARVO_CALLER
[ "$(function_forms udr)" = "$n 0 0" ] || fail "udr.fdb holds $(function_forms udr)"
step "UDR form: long blob calls cancelled, and their clients killed"
"$here/cancel.sh" "$(dsn udr)" udr || fail "cancelling blob calls (UDR)"
if [ -n "$only_cancel" ]; then
    stop_server
    echo "server test (cancels only): passed"
    exit 0
fi
declare_tarvo udr --grant 'x; DROP DATABASE' > "$work/bad.out" 2>&1 && fail "declare.sh took a grantee that is no name"
grep -q 'not a user or role name' "$work/bad.out" || fail "declare.sh on a bad grantee: $(cat "$work/bad.out")"

# ---- Perl DBI clients with bound parameters, both forms
step "Perl DBI clients (DBD::Firebird), bound parameters"
for db in legacy:TARVO_APP udr:TARVO_CALLER; do
    printf 'CREATE TABLE client_blobs (id INTEGER, body BLOB SUB_TYPE TEXT CHARACTER SET ISO8859_1, ubody BLOB SUB_TYPE TEXT CHARACTER SET UTF8);\nCOMMIT;\nGRANT SELECT, INSERT, UPDATE, DELETE ON client_blobs TO %s;\nCOMMIT;\n' \
        "${db#*:}" | sql "$(dsn "${db%%:*}")" || fail "the clients' table in ${db%%:*}"
done
as_app perl "$here/clients.pl" "$port" "$work/legacy.fdb" "$work/udr.fdb" TARVO_CALLER || fail "Perl clients"
step "PHP clients (PDO_Firebird), bound parameters"
as_app php "$here/clients_pdo.php" "$port" "$work/legacy.fdb" "$work/udr.fdb" TARVO_CALLER || fail "PHP clients"
step "Qt clients (QIBASE through PyQt5), bound parameters"
as_app /usr/bin/python3 "$here/clients_qt.py" "$port" "$work/legacy.fdb" "$work/udr.fdb" TARVO_CALLER || fail "Qt clients"
declare_says udr "done: granted $n" --grant TARVO_APP   # --grant alone, to a user beside the role
# The script of grants.sh runs through this server's isql, and gives what declare.sh would.
"$top/scripts/grants.sh" TARVO_CALLER --sql-dir "$udfdir" | sql "$(dsn udr)" || fail "grants.sh through isql"
declare_says udr "nothing to change" --grant TARVO_CALLER

# ---- switching a database that uses the functions from a view, a procedure and a trigger
step "switching forms in place: legacy -> UDR -> legacy"
create_db switch
declare_says switch "done: declared $n, granted $n" --form legacy --grant TARVO_APP
sql "$(dsn switch)" -i "$here/dependents.sql" || fail "dependents.sql"
check_dependents() {   # LABEL [DATABASE, default switch]
    "$fb_isql" -q -ch UTF8 "$(dsn "${2:-switch}")" -i "$here/dependents_check.sql" > "$work/dependents.$1" 2>&1 || true
    diff -u "$here/dependents.out" "$work/dependents.$1" || fail "the view, procedure and trigger ($1)"
    echo "   view, procedure and trigger answer as expected ($1)"
}
check_dependents legacy
declare_says switch "done: switched $n" --form udr
[ "$(function_forms switch)" = "$n 0 0" ] || fail "switch.fdb holds $(function_forms switch)"
declare_says switch "nothing to change" --form udr --grant TARVO_APP   # the grants stayed
check_dependents udr
# The declarations of the text limit, in place, and back: the objects and the grants stay.
declare_says switch "done: resized [0-9]+" --form udr --text-bytes "$text_bytes"
declare_says switch "nothing to change" --form udr --text-bytes "$text_bytes" --grant TARVO_APP
check_dependents "udr-$text_bytes"
declare_says switch "done: resized [0-9]+" --form udr
check_dependents udr-again
step "SQL tests over TCP in the switched database, UDR form"
run_sql_tests switch udr
# Back: a routine cannot become a legacy declaration while anything uses it. declare.sh refuses,
# names what uses them and changes nothing; without the dependents it switches back and gives the
# grants again.
declare_tarvo switch --form legacy > "$work/back.out" 2>&1 && fail "switched back under a view: $(cat "$work/back.out")"
grep -q 'encryptmd5 is used by column DEP_VIEW.DIGEST, trigger DEP_ROWS_DIGEST' "$work/back.out" \
    || fail "the refusal does not name the dependents: $(cat "$work/back.out")"
[ "$(function_forms switch)" = "$n 0 0" ] || fail "a refused switch changed switch.fdb: $(function_forms switch)"
echo "   back to legacy refused while used, nothing changed"
sql "$(dsn switch)" -i "$here/dependents_drop.sql" || fail "dependents_drop.sql"
declare_says switch "done: switched $n, granted again $n" --form legacy
declare_says switch "nothing to change" --form legacy --grant TARVO_APP
[ "$(function_forms switch)" = "$n 1 1" ] || fail "switch.fdb holds $(function_forms switch)"
sql "$(dsn switch)" -i "$here/dependents.sql" || fail "dependents.sql again"
check_dependents legacy-again
run_sql_tests switch legacy dml-only
step "gbak backup and restore of both forms, grants and revokes, --drop (dba.sh)"; . "$here/dba.sh"

stop_server
grep -q . "$root/server.out" && { echo "the server wrote:"; cat "$root/server.out"; }
echo "server test: passed on $fb_label"
