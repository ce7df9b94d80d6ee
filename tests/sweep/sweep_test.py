#!/usr/bin/env python3
"""Tests of the sweep: its covering design, and a sweep of a module whose functions die, hang or
take a gigabyte for one argument (or one pair of arguments) each, which it must name.

    sweep_test.py FAULTY_BUILD_DIR

FAULTY_BUILD_DIR holds sweep_faulty.so, built from fixture/faulty.cpp.
"""

import itertools
import os
import subprocess
import sys
import unittest

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import sweep  # noqa: E402

FAULTY_BUILD = None


class CoveringDesign(unittest.TestCase):
    def assert_all_pairs(self, sizes, rows):
        for i, j in itertools.combinations(range(len(sizes)), 2):
            missing = set(itertools.product(range(sizes[i]), range(sizes[j]))) - {(r[i], r[j]) for r in rows}
            self.assertFalse(missing, "sizes %s: positions %d and %d never take %s" % (sizes, i, j, sorted(missing)[:5]))

    def test_pairwise_covers_every_pair(self):
        # Sizes sharing factors with the step of a further argument (4, 6), single values, many
        # arguments of two values, and the shapes of the widest declarations.
        for sizes in ([5], [3, 4], [10, 7, 5], [4, 4, 4, 4, 4, 4], [6, 6, 6, 6, 6, 6, 6], [2] * 10,
                      [1, 1, 3], [1, 9, 1, 4], [37, 22, 37, 37, 37, 22, 37], [150, 150, 20, 37, 37]):
            rows = sweep.pairwise(sizes)
            self.assertTrue(all(len(r) == len(sizes) and all(0 <= v < n for v, n in zip(r, sizes)) for r in rows))
            self.assert_all_pairs(sizes, rows)

    def test_design_is_the_product_where_small_else_pairs_and_every_hot_combination(self):
        rows, _ = sweep.design([10, 20], [[0], [0]])
        self.assertEqual(sorted(rows), list(itertools.product(range(10), range(20))))
        sizes = [30, 200, 200]
        hot = [[0, 1], [0, 5, 7], [0, 3]]
        rows, _ = sweep.design(sizes, hot)
        self.assert_all_pairs(sizes, rows)
        self.assertTrue(set(itertools.product(*hot)) <= set(rows))
        self.assertEqual(len(rows), len(set(rows)))


class FaultyModule(unittest.TestCase):
    """One sweep of fixture/faulty.json: three functions fail, each with the call that fails it."""

    expected = {
        "sweep_faulty_pair": ("died of SIG", ["'dd.MM.yyyy B'", "'@a=b;c'"]),
        "sweep_faulty_hang": ("still running after 5 s", ["sweep_faulty_hang(2147483647)"]),
        "sweep_faulty_hog": ("passed 256 MB of resident memory", ["sweep_faulty_hog(65536)"]),
    }

    @classmethod
    def setUpClass(cls):
        cls.sweep = subprocess.run(
            [sys.executable, os.path.join(here, "sweep.py"), "--build", FAULTY_BUILD, "--form", "legacy",
             "--manifest", os.path.join(here, "fixture", "faulty.json"), "--timeout", "5", "--rss-mb", "256",
             "--jobs", "5"], capture_output=True, text=True, timeout=600)
        cls.failures = {}
        name = None
        for line in cls.sweep.stdout.splitlines():
            if line.startswith("FAIL "):
                name = line.split()[1]
                cls.failures[name] = [line]
            elif line.startswith("    ") and name:
                cls.failures[name].append(line.strip())

    def test_fails_exactly_the_faulty_functions(self):
        self.assertEqual(self.sweep.returncode, 1, self.sweep.stdout + self.sweep.stderr)
        self.assertEqual(sorted(self.failures), sorted(self.expected), self.sweep.stdout)
        self.assertIn("sweep: 5 functions, legacy form", self.sweep.stdout)

    def test_names_the_failing_call_and_how_it_fails_alone(self):
        for name, (how, parts) in self.expected.items():
            with self.subTest(name=name):
                lines = self.failures.get(name, [])
                self.assertIn(how, lines[0] if lines else "", self.sweep.stdout)
                during = [line for line in lines if line.startswith(how.split(" of ")[0]) and " at: " in line]
                self.assertTrue(during, "\n".join(lines))
                for part in parts:
                    self.assertIn(part, during[0])
                self.assertTrue(any(line.startswith("alone, in a fresh process: " + how[:8]) for line in lines),
                                "\n".join(lines))
                repro = [line.split(None, 2)[2] for line in lines if line.startswith("reproduce: sh ")]
                self.assertTrue(repro and os.path.exists(repro[0]), "\n".join(lines))


if __name__ == "__main__":
    FAULTY_BUILD = os.path.abspath(sys.argv.pop(1))
    unittest.main()
