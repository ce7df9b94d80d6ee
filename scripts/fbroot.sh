#!/usr/bin/env bash
# Prepares a private Firebird root for the embedded engine below a build directory and prints its
# path. Only that build directory may serve UDF modules there, so the engine loads exactly the
# tarvo.so that was just built. Safe to call from several test processes at once.
# With TARVO_FIREBIRD_ROOT naming a Firebird tree (scripts/engine.sh) the root is one of that tree,
# a folder of its own per tree.
#   fbroot.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
. "$(dirname "$0")/engine.sh"
if [ -z "$fb_tree" ]; then
    root=$build/fbroot
else
    root=$build/fbroot-$fb_version-$(printf '%s' "$fb_tree" | cksum | cut -d ' ' -f 1)
fi
if [ ! -f "$root/firebird.conf" ]; then
    tmp=$(mktemp -d "$build/fbroot.XXXXXX")
    if [ -z "$fb_tree" ]; then
        src=$(dirname "$(fb_config --udfdir)")
        mkdir -p "$tmp/intl"
        for f in plugins lib firebird.msg; do ln -sfn "$src/$f" "$tmp/$f"; done
        # The character-set module must be a real file here: through a symbolic link every
        # character set beyond the built-in ones reports "not installed".
        cp "$src/intl/libfbintl.so" "$tmp/intl/"
        cp -L "$src/intl/fbintl.conf" "$tmp/intl/"
    else
        src=$fb_tree
        for f in bin lib tzdata firebird.msg; do [ -e "$src/$f" ] && ln -sfn "$src/$f" "$tmp/$f"; done
        # A tree's engine refuses a plugin reached through a symbolic link as it does a character
        # set: plugins/ and intl/ are real files (hard links where the file system allows).
        for f in plugins intl; do
            cp -al "$src/$f" "$tmp/$f" 2> /dev/null || { rm -rf "${tmp:?}/$f"; cp -a "$src/$f" "$tmp/$f"; }
        done
    fi
    sed -E "s|^#?[[:space:]]*UdfAccess[[:space:]]*=.*|UdfAccess = Restrict $build|" "$src/firebird.conf" > "$tmp/firebird.conf"
    grep -q "^UdfAccess = Restrict $build\$" "$tmp/firebird.conf" || echo "UdfAccess = Restrict $build" >> "$tmp/firebird.conf"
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
