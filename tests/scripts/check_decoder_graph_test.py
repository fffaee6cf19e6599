#!/usr/bin/env python3
"""scripts/check-decoder-graph on a copy of decoder/ and settings/: clean it passes, each planted include fails it."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(SOURCE, "scripts", "check-decoder-graph")

# (name, file of the copy, line appended, what the checker must say)
PLANTS = [
    ("a family includes another beside it", "decoder/postal/src/postal_decoder.cpp", '#include "ocr/ocr_addon.h"\n',
     "decoder folder postal includes ocr beside it without a SIDEWAYS entry"),
    ("the reverse of a declared sideways include", "decoder/datamatrix/src/data_matrix_decoder.cpp",
     '#include "aztec/aztec_mode.h"\n', "decoder folder datamatrix includes aztec beside it without a SIDEWAYS entry"),
    ("the engine includes a family above it", "decoder/engine/src/bar_code_searcher.cpp",
     '#include "linear/bar_code_decoder.h"\n', "decoder folder engine includes linear, a layer above it"),
    ("a new folder outside the layers", "decoder/extra/include/extra/x.h", "#pragma once\n",
     "decoder folder extra has no place in LAYERS"),
]


class DecoderGraphChecker(unittest.TestCase):
    def setUp(self):
        self.tree = tempfile.mkdtemp(prefix="decoder-graph-")
        for name in ("decoder", "settings"):
            shutil.copytree(os.path.join(SOURCE, name), os.path.join(self.tree, name))

    def tearDown(self):
        shutil.rmtree(self.tree)

    def check(self):
        return subprocess.run([sys.executable, CHECKER, self.tree], capture_output=True, text=True)

    def test_the_tree_as_it_stands_passes(self):
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout, r"handle -> [^;]*\bcore\b")

    def test_each_planted_include_fails(self):
        for name, path, line, message in PLANTS:
            with self.subTest(name):
                target = os.path.join(self.tree, path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                before = None
                if os.path.exists(target):
                    with open(target, encoding="utf-8") as fh:
                        before = fh.read()
                with open(target, "a", encoding="utf-8") as fh:
                    fh.write(line)
                try:
                    result = self.check()
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(message, result.stderr)
                finally:
                    if before is None:
                        shutil.rmtree(os.path.join(self.tree, "decoder", "extra"))
                    else:
                        with open(target, "w", encoding="utf-8") as fh:
                            fh.write(before)


if __name__ == "__main__":
    unittest.main()
