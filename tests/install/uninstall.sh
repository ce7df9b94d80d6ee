#!/usr/bin/env bash
# `cmake --install` of a build into a staging folder, then its uninstall target: every installed
# file goes, the server's folders stay. An install over a module puts a new file in place (a new
# inode): a server that has the old one loaded keeps its mapping of the old file intact.
#   uninstall.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
exec 3>&-
trap 'exec 3>&-; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
stage=$work/stage
DESTDIR=$stage cmake --install "$build" > "$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
module=$(find "$stage" -name tarvo.so)
[ -f "$module" ] || fail "no tarvo.so was installed"

# The old file held open like a loaded module: the second install must not write into it.
exec 3< "$module"
old=$(stat -L -c %i /proc/self/fd/3)
old_sum=$(sha256sum < /proc/self/fd/3)
touch "$build/tarvo.so"   # newer than the installed copy: installed again
DESTDIR=$stage cmake --install "$build" > "$work/install2.log" || { cat "$work/install2.log"; fail "cmake --install again"; }
grep -q "Installing: .*/tarvo.so" "$work/install2.log" || fail "the second install did not install tarvo.so again"
[ "$(stat -c %i "$module")" != "$old" ] || fail "the second install wrote into the file in place"
[ "$(sha256sum < /proc/self/fd/3)" = "$old_sum" ] || fail "the open old file changed"
exec 3>&-

installed=$(find "$stage" -type f | wc -l)
[ "$installed" -ge 6 ] || fail "only $installed files installed"
DESTDIR=$stage cmake --build "$build" --target uninstall > "$work/uninstall.log" \
    || { cat "$work/uninstall.log"; fail "the uninstall target"; }
grep -q "Removed $installed files" "$work/uninstall.log" || { cat "$work/uninstall.log"; fail "uninstall did not say it removed $installed files"; }
left=$(find "$stage" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
[ -d "$(dirname "$module")" ] || fail "the module's folder was removed"
# Once more: nothing there is no error.
DESTDIR=$stage cmake --build "$build" --target uninstall > "$work/uninstall2.log" \
    || { cat "$work/uninstall2.log"; fail "a second uninstall"; }
echo "install and uninstall: passed ($installed files)"
