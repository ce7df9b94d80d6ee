#!/usr/bin/env bash
# Prepares a private Firebird root for the embedded engine below a build directory and prints its
# path. Only that build directory may serve UDF modules there, so the engine loads exactly the
# tarvo.so that was just built. Safe to call from several test processes at once.
#   fbroot.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
root=$build/fbroot
if [ ! -f "$root/firebird.conf" ]; then
    src=$(dirname "$(fb_config --udfdir)")
    tmp=$(mktemp -d "$build/fbroot.XXXXXX")
    mkdir -p "$tmp/intl"
    for f in plugins lib firebird.msg; do ln -sfn "$src/$f" "$tmp/$f"; done
    # The character-set module must be a real file here: through a symbolic link every
    # character set beyond the built-in ones reports "not installed".
    cp "$src/intl/libfbintl.so" "$tmp/intl/"
    cp -L "$src/intl/fbintl.conf" "$tmp/intl/"
    sed "s|^UdfAccess = None|UdfAccess = Restrict $build|" "$src/firebird.conf" > "$tmp/firebird.conf"
    mkdir -p "$tmp/lock"
    mv -T "$tmp" "$root" 2>/dev/null || rm -rf "$tmp"   # another process may have won the race
fi
# The UDR engine loads EXTERNAL NAME 'tarvo!...' as libtarvo.so from the path of its configuration
# in plugins.conf: a real plugins.conf here points it at the build's udr directory. Brought up to
# date in place, with an atomic rename, also in a root made by an older version of this script.
if [ -L "$root/plugins.conf" ] || ! grep -qs "path = $build/udr\$" "$root/plugins.conf"; then
    conf=$root/.plugins.conf.$$
    {
        echo 'Plugin = UDR {'
        echo '	Module = $(dir_plugins)/udr_engine'
        echo '	Config = UDR_config'
        echo '}'
        echo ''
        echo 'Config = UDR_config {'
        echo "	path = $build/udr"
        echo '}'
    } > "$conf"
    mv -fT "$conf" "$root/plugins.conf"
fi
echo "$root"
