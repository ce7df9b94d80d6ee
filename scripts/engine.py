"""The Firebird the Python test and bench tools run against: what scripts/engine.sh says (the
system's Firebird 3, or the tree of TARVO_FIREBIRD_ROOT), for tools written in Python."""

import os
import subprocess
from dataclasses import dataclass

here = os.path.dirname(os.path.abspath(__file__))


@dataclass(frozen=True)
class Engine:
    tree: str        # the Firebird tree, or "" for the system's Firebird 3
    isql: str
    version: str
    major: int
    label: str       # "Firebird 5.0.4 (/path/to/tree)"
    env: dict        # the environment engine.sh leaves (LD_LIBRARY_PATH for a tree)

    def tool(self, name):
        """A command-line tool of this Firebird (gfix, gbak ...): the tree's own, or the system's."""
        return os.path.join(self.tree, "bin", name) if self.tree else name


def engine():
    out = subprocess.run(
        ["bash", "-c", '. "$0" && printf "%s\\n" "$fb_tree" "$fb_isql" "$fb_version" "$fb_major" '
         '"$fb_label" "${LD_LIBRARY_PATH:-}"', os.path.join(here, "engine.sh")],
        check=True, capture_output=True, text=True).stdout.split("\n")
    env = dict(os.environ)
    if out[5]:
        env["LD_LIBRARY_PATH"] = out[5]
    return Engine(out[0], out[1], out[2], int(out[3]), out[4], env)


def embedded_root(build):
    """The private root of the embedded engine for a build directory (scripts/fbroot.sh)."""
    return subprocess.run([os.path.join(here, "fbroot.sh"), build], check=True, capture_output=True,
                          text=True).stdout.strip()
