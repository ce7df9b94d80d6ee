# Sourced by the scripts that run the embedded engine or a server: which Firebird they use.
# TARVO_FIREBIRD_ROOT names a Firebird tree (the folder holding bin/firebird, bin/isql, lib/,
# plugins/, intl/), such as an official Firebird 4 or 5 installed at /opt/firebird; unset or empty,
# the system's Firebird 3 (Debian's packages, isql-fb). Sets:
#   fb_tree     the tree, or empty for the system's Firebird
#   fb_isql     the isql of that Firebird
#   fb_version  its version (3.0.11, 5.0.4 ...), fb_major its first number
#   fb_label    a name for messages: "Firebird 5.0.4 (/path/to/tree)"
# With a tree, the tree's lib/ comes first in LD_LIBRARY_PATH, so that the test programs (linked
# against whichever client library the build found) talk to the tree's own client library.
fb_tree=${TARVO_FIREBIRD_ROOT:-}
if [ -n "$fb_tree" ]; then
    fb_tree=$(cd "$fb_tree" && pwd -P)
    [ -x "$fb_tree/bin/isql" ] && [ -x "$fb_tree/bin/firebird" ] \
        || { echo "TARVO_FIREBIRD_ROOT=$fb_tree is no Firebird tree: no bin/isql or bin/firebird" >&2; exit 1; }
    fb_isql=$fb_tree/bin/isql
    export LD_LIBRARY_PATH=$fb_tree/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
else
    fb_isql=isql-fb
fi
fb_version=$("$fb_isql" -z -q < /dev/null 2> /dev/null | sed -n 's/^ISQL Version: [A-Z]*-V\([0-9][0-9.]*\)\..*/\1/p' | head -n 1)
[ -n "$fb_version" ] || { echo "$fb_isql -z names no version" >&2; exit 1; }
fb_major=${fb_version%%.*}
fb_label="Firebird $fb_version${fb_tree:+ ($fb_tree)}"
