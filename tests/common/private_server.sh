# A private Firebird server on loopback for the tests that need one: bash functions, sourced.
# The caller defines fail MESSAGE (it must not return) and calls stop_server on exit.

# set_sysdba ROOT ISQL PASSWORD: SYSDBA with PASSWORD in ROOT/security.fdb (an empty security
# database), made through the embedded engine before any server runs.
set_sysdba() {
    printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" "$3" \
        | FIREBIRD=$1 FIREBIRD_LOCK=$1/lock ISC_USER=SYSDBA ISC_PASSWORD= "$2" -q -b "$1/security.fdb" \
        || fail "setting the SYSDBA password"
}

# start_server ROOT PORT SERVER: starts the server binary with ROOT as its Firebird root, sets
# server_pid and waits until it listens on 127.0.0.1:PORT. The functions read the zone, the language
# and the UUID state folder from the server's environment, so these are fixed; variables given
# before the call (LD_LIBRARY_PATH=...) reach the server too. It dies with the calling shell.
start_server() {
    local root=$1 port=$2 server=$3
    FIREBIRD=$root FIREBIRD_LOCK=$root/lock FIREBIRD_TMP=$root/tmp TMP=$root/tmp TZ=UTC LC_ALL=C.UTF-8 \
        setpriv --pdeathsig TERM -- "$server" > "$root/server.out" 2>&1 &
    server_pid=$!
    for _ in $(seq 100); do
        kill -0 "$server_pid" 2>/dev/null || { cat "$root/server.out"; fail "the server stopped at once"; }
        (exec 3<> "/dev/tcp/127.0.0.1/$port") 2>/dev/null && return 0
        sleep 0.2
    done
    fail "the server does not listen on $port"
}

# stop_server: the server of start_server stopped by its PID (TERM, then KILL after ten seconds);
# nothing when none runs.
stop_server() {
    [ -n "${server_pid:-}" ] || return 0
    kill -TERM "$server_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$server_pid" 2>/dev/null || break; sleep 0.2; done
    kill -KILL "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
    server_pid=
}
