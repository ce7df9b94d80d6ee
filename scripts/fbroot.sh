#!/usr/bin/env bash
# Prepares a private Firebird root for the embedded engine below a build directory and prints its
# path. Only that build directory may serve UDF modules there, whatever the system's firebird.conf
# allows, so the engine loads exactly the tarvo.so that was just built; a stale root is remade.
# Safe to call from several test processes at once.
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
if [ -z "$fb_tree" ]; then src=$(dirname "$(fb_config --udfdir)"); else src=$fb_tree; fi
# The configuration comes from the Firebird's own firebird.conf (TARVO_FIREBIRD_CONF: another file,
# for the test of a system file as a DBA leaves it), with this root's settings in place of its own.
conf=(python3 "$(dirname "$0")/fbconf.py" --base "${TARVO_FIREBIRD_CONF:-$src/firebird.conf}"
      --udf-access "$build" --udr "$build/udr")
# A root is stale when its configuration is not what it would be written as now (the system file
# changed, the build moved, a root of an older version of this script) or a part is missing.
fresh() { [ -d "$root/lock" ] && [ -d "$root/intl" ] && "${conf[@]}" --check "$root"; }
if ! fresh; then
    # One process remakes it; the others wait for it and then find it fresh.
    exec 9> "$build/fbroot.lock"
    flock 9
    if ! fresh; then
        tmp=$(mktemp -d "$build/fbroot.XXXXXX")
        if [ -z "$fb_tree" ]; then
            mkdir -p "$tmp/intl"
            for f in plugins lib firebird.msg; do ln -sfn "$src/$f" "$tmp/$f"; done
            # The character-set module must be a real file here: through a symbolic link every
            # character set beyond the built-in ones reports "not installed".
            cp "$src/intl/libfbintl.so" "$tmp/intl/"
            cp -L "$src/intl/fbintl.conf" "$tmp/intl/"
        else
            for f in bin lib tzdata firebird.msg; do [ -e "$src/$f" ] && ln -sfn "$src/$f" "$tmp/$f"; done
            # A tree's engine refuses a plugin reached through a symbolic link as it does a
            # character set: plugins/ and intl/ are real files (hard links where the file system
            # allows).
            for f in plugins intl; do
                cp -al "$src/$f" "$tmp/$f" 2> /dev/null || { rm -rf "${tmp:?}/$f"; cp -a "$src/$f" "$tmp/$f"; }
            done
        fi
        "${conf[@]}" "$tmp"
        mkdir -p "$tmp/lock"
        [ -e "$root" ] && mv -T "$root" "$tmp.stale"
        mv -T "$tmp" "$root"
        rm -rf "$tmp.stale"
    fi
    exec 9>&-
fi
echo "$root"
