#!/usr/bin/env bash
# The text of buildinfo() as the build makes it, on a small git checkout of its own: the commit
# built, "-modified" for changed tracked files only, "unknown" outside a checkout, a commit given
# at configure time taken as it is, anything else refused, and the header left untouched (so
# nothing recompiles) while the text stays the same.
#   build_id.sh SOURCE_DIR
set -euo pipefail
script=$1/cmake/build_id.cmake
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
header=$work/build_id.h
make_id() { cmake -DSOURCE_DIR="$1" -DOUTPUT="$header" -DRELEASE=2.3.4 "${@:2}" -P "$script"; }
id_is() {
    local got
    got=$(sed -n 's/.*kBuildId\[\] = "\(.*\)";/\1/p' "$header")
    [ "$got" = "$1" ] || fail "expected '$1', the header says '$got'"
}

repo=$work/repo
mkdir "$repo"
git -C "$repo" init -q
printf 'one\n' > "$repo/a.txt"
git -C "$repo" add a.txt
git -C "$repo" -c user.name=t -c user.email=t@t commit -qm one
head=$(git -C "$repo" rev-parse --short=12 HEAD)

make_id "$repo"; id_is "tarvo 2.3.4 $head"
before=$(stat -c %Y.%i "$header")
sleep 1.1
make_id "$repo"; id_is "tarvo 2.3.4 $head"
[ "$(stat -c %Y.%i "$header")" = "$before" ] || fail "the header was written again with the same text"

printf 'scratch\n' > "$repo/untracked.txt"
make_id "$repo"; id_is "tarvo 2.3.4 $head"
printf 'two\n' > "$repo/a.txt"
make_id "$repo"; id_is "tarvo 2.3.4 $head-modified"
git -C "$repo" -c user.name=t -c user.email=t@t commit -qam two
make_id "$repo"; id_is "tarvo 2.3.4 $(git -C "$repo" rev-parse --short=12 HEAD)"

mkdir "$work/export"
GIT_CEILING_DIRECTORIES=$work make_id "$work/export"; id_is "tarvo 2.3.4 unknown"
make_id "$work/export" -DCOMMIT=0123456789abcdef0123456789abcdef01234567
id_is "tarvo 2.3.4 0123456789abcdef0123456789abcdef01234567"

for bad in 'abc"; int x; //' 0123 XYZ1234567; do
    make_id "$work/export" -DCOMMIT="$bad" > /dev/null 2>&1 && fail "the commit '$bad' was taken"
done
cmake -DSOURCE_DIR="$repo" -DOUTPUT="$header" -DRELEASE='1.0"' -P "$script" > /dev/null 2>&1 \
    && fail "a release with a quote was taken"
echo "build id: passed"
