#!/usr/bin/env bash
# The Debian package, as a DBA on Debian uses it:
#   - a server-only build (GoogleTest, Google Benchmark and OpenSSL hidden from CMake: the tests
#     are off, said once) makes tarvo_VERSION_amd64.deb with `--target package`;
#   - `apt-get install ./tarvo_....deb` puts it into the machine's Firebird 3 folders;
#   - a private server of the system's Firebird (its own configuration, security database and lock
#     folder, a free loopback port, the system's plugins.conf and UDF folder) serves a database of
#     each form declared with the packaged /usr/share/tarvo/declare.sh, and buildinfo() there names
#     the build just made;
#   - `apt-get remove tarvo` leaves none of the package's files or folders behind.
#   run.sh BUILD_DIR
# Needs root (apt). Refuses to run where tarvo is installed already, by the package or by hand:
# its removal would take those files too. Leaves nothing running or installed: the server is
# stopped by its PID and the package removed on any exit.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)

step() { printf -- '-- %s\n' "$*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }
. "$top/tests/common/private_server.sh"
if [ "$(id -u)" -ne 0 ]; then sudo=sudo; else sudo=; fi
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -q -y -o DPkg::Lock::Timeout=600 "$@"; }

udfdir=$(fb_config --udfdir)
fbhome=$(dirname "$udfdir")
udrdir=$fbhome/plugins/udr
sharedir=/usr/share/tarvo
installed() { dpkg-query -W -f='${db:Status-Status}' tarvo 2>/dev/null | grep -qx installed; }
installed && fail "the tarvo package is installed already"
for f in "$udfdir/tarvo.so" "$udrdir/libtarvo.so" "$sharedir"; do
    [ ! -e "$f" ] || fail "$f exists already (installed by hand?): removing the package would remove it"
done

work=$(mktemp -d)
chmod 700 "$work"
server_pid= we_installed=
cleanup() {
    stop_server
    if [ -n "$we_installed" ] && installed; then apt_get remove tarvo > /dev/null 2>&1 || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# ---- the package, from a build that cannot find the test libraries
step "server-only configure and build of the package"
pkgbuild=$build/package
rm -rf "$pkgbuild"
cmake -S "$top" -B "$pkgbuild" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_SHAREDIR=$sharedir \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_OpenSSL=ON > "$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; fail "the server-only configure"; }
said=$(grep -c 'without tests' "$work/configure.log" || true)
[ "$said" = 1 ] || { cat "$work/configure.log"; fail "the configure said $said times that the tests are off"; }
grep -x -- '-- Building the modules only, without tests and benchmarks: GoogleTest, OpenSSL, Google Benchmark not found' \
    "$work/configure.log" > /dev/null || { cat "$work/configure.log"; fail "the configure did not name what is missing"; }
cmake --build "$pkgbuild" -j 8 --target package > "$work/build.log" 2>&1 || { tail -50 "$work/build.log"; fail "the package build"; }
[ ! -e "$pkgbuild/tests/tarvo_unit_tests" ] || fail "the server-only build made the unit tests"
ctest --test-dir "$pkgbuild" -N 2>/dev/null | grep -qx 'Total Tests: 0' || fail "the server-only build has tests"
deb=$(ls "$pkgbuild"/tarvo_*_amd64.deb)
expected_id=$(sed -n 's/.*kBuildId\[\] = "\(.*\)";/\1/p' "$pkgbuild/generated/tarvo/build_id.h")
[ -n "$expected_id" ] || fail "no build id in the package build"
echo "   $(basename "$deb"): $expected_id"

depends=$(dpkg-deb -f "$deb" Depends)
for p in firebird3.0-server-core firebird3.0-utils python3 libicu72 libib-util libfbclient2; do
    grep -Eq "(^|, )$p( |,|$)" <<< "$depends" || fail "the package does not depend on $p: $depends"
done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/contents"
for f in "$udfdir/tarvo.so" "$udrdir/libtarvo.so" $sharedir/{declare.sh,grants.sh,tarvo_decl.py,tarvo.json,tarvo.sql,tarvo-udr.sql,tarvo-1000.sql,tarvo-udr-1000.sql}; do
    grep -qx "$f" "$work/contents" || fail "the package has no $f"
done

# ---- installed with apt into the machine's Firebird 3
step "apt-get install ./$(basename "$deb")"
we_installed=1
apt_get install "$deb" > "$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install"; }
installed || fail "apt-get install did not install tarvo"
dpkg -L tarvo | sort > "$work/owned"
for f in "$udfdir/tarvo.so" "$udrdir/libtarvo.so" "$sharedir/declare.sh"; do
    [ -f "$f" ] || fail "$f is not there after the install"
done
[ -x "$sharedir/declare.sh" ] || fail "declare.sh is not executable"

# ---- a private server of the system's Firebird, serving the installed files
root=$work/root
mkdir -p "$root/intl" "$root/lock" "$root/tmp"
cp "$fbhome/intl/libfbintl.so" "$root/intl/"          # a real file: a link makes the character
cp -L "$fbhome/intl/fbintl.conf" "$root/intl/"        # sets beyond the built-in ones unknown
cp -L "$fbhome/plugins.conf" "$root/plugins.conf"     # Debian's own: the UDR path is plugins/udr
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
{
    sed -E '/^[[:space:]]*(UdfAccess|RemoteBindAddress|RemoteServicePort|SecurityDatabase)[[:space:]]*=/d' "$fbhome/firebird.conf"
    echo "UdfAccess = Restrict $udfdir"
    echo "RemoteBindAddress = 127.0.0.1"
    echo "RemoteServicePort = $port"
    echo "SecurityDatabase = $root/security.fdb"
} > "$root/firebird.conf"
: > "$root/databases.conf"
cp "$(fb_config --securedbdir)/security3.fdb" "$root/security.fdb"
chmod 600 "$root/security.fdb"
sysdba_password=$(head -c 48 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
set_sysdba "$root" isql-fb "$sysdba_password"

step "a private Firebird 3 server on 127.0.0.1:$port"
start_server "$root" "$port" "$(fb_config --sbindir)/firebird"

export ISC_USER=SYSDBA ISC_PASSWORD=$sysdba_password
sql() { isql-fb -q -b -ch UTF8 "$@"; }
count=$(grep -c '^DECLARE EXTERNAL FUNCTION' "$sharedir/tarvo.sql")
for form in legacy udr; do
    dsn=localhost/$port:$work/$form.fdb
    echo "CREATE DATABASE '$dsn' DEFAULT CHARACTER SET UTF8;" | sql || fail "creating $form.fdb"
    # No --sql-dir: the packaged declare.sh reads the declarations beside it.
    out=$("$sharedir/declare.sh" "$dsn" --form $form) || fail "declare.sh --form $form: $out"
    grep -qx "$dsn: done: declared $count" <<< "$out" || fail "declare.sh --form $form said: $out"
    got=$(printf "SET HEADING OFF;\nSELECT buildinfo(), version(), encryptmd5('abc'), u_stringlength(_UTF8 'Müller') FROM rdb\$database;\n" \
          | sql "$dsn" | awk 'NF { $1 = $1; print }')
    want="$expected_id tarvo 20101206 900150983cd24fb0d6963f7d28e17f72 6"
    [ "$got" = "$want" ] || fail "the $form form answered '$got', not '$want'"
    echo "   $form form: $got"
done
stop_server

# ---- removed with apt: nothing left
step "apt-get remove tarvo"
apt_get remove tarvo > "$work/apt-remove.log" 2>&1 || { cat "$work/apt-remove.log"; fail "apt-get remove"; }
we_installed=
! installed || fail "tarvo is still installed"
status=$(dpkg-query -W -f='${db:Status-Status}' tarvo 2>/dev/null || echo not-installed)
[ "$status" = not-installed ] || fail "dpkg keeps tarvo as '$status' (configuration files left?)"
left=()
while read -r f; do
    [ -n "$f" ] || continue
    [ ! -e "$f" ] && [ ! -L "$f" ] && continue
    # Folders the system shares (/usr, Firebird's own) stay; those the package brought must go.
    case $f in /.|/usr|/usr/lib|/usr/lib/x86_64-linux-gnu|/usr/share|"$fbhome"|"$fbhome/plugins"|"$udfdir"|/usr/lib/x86_64-linux-gnu/firebird) continue ;; esac
    left+=("$f")
done < "$work/owned"
[ ${#left[@]} -eq 0 ] || fail "left after apt-get remove: ${left[*]}"
[ ! -e "$sharedir" ] || fail "$sharedir is left after apt-get remove"
echo "package test: passed ($(basename "$deb"), both forms served, nothing left after removal)"
