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
     "decoder folder postal includes ocr/addon beside it without a SIDEWAYS entry"),
    ("the reverse of a declared sideways include", "decoder/datamatrix/src/data_matrix_decoder.cpp",
     '#include "aztec/aztec_mode.h"\n', "decoder folder datamatrix includes aztec beside it without a SIDEWAYS entry"),
    ("the engine includes a family above it", "decoder/engine/src/bar_code_searcher.cpp",
     '#include "linear/bar_code_decoder.h"\n', "decoder folder engine includes linear, a layer above it"),
    ("a new folder outside the layers", "decoder/extra/include/extra/x.h", "#pragma once\n",
     "decoder folder extra has no place in LAYERS"),
    ("an OCR library includes one above it", "decoder/ocr/measure/src/contour_walk.cpp",
     '#include "ocr/string_reader.h"\n', "decoder folder ocr/measure includes ocr/reader, a layer above it"),
    ("an OCR library includes one beside it", "decoder/ocr/reading/src/static_font.cpp", '#include "ocr/ocrg2_slot.h"\n',
     "decoder folder ocr/reading includes ocr/lines beside it without a SIDEWAYS entry"),
    ("a new OCR library outside the sub-layers", "decoder/ocr/extra/include/ocr/x.h", "#pragma once\n",
     "decoder folder ocr/extra has no place in SUB_LAYERS"),
    ("a source beside the OCR libraries", "decoder/ocr/loose.cpp", "int loose;\n",
     "decoder/ocr/loose.cpp belongs to no library"),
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
                created = None  # the outermost folder the plant adds
                folder = os.path.dirname(target)
                while not os.path.exists(folder):
                    created, folder = folder, os.path.dirname(folder)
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
                    if created is not None:
                        shutil.rmtree(created)
                    elif before is None:
                        os.remove(target)
                    else:
                        with open(target, "w", encoding="utf-8") as fh:
                            fh.write(before)


if __name__ == "__main__":
    unittest.main()
