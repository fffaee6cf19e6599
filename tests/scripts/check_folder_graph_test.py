#!/usr/bin/env python3
"""scripts/check-folder-graph on a copy of the tree: clean it passes, each planted fault fails it."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(SOURCE, "scripts", "check-folder-graph")


def append(path, text):
    with open(path, "a", encoding="utf-8") as fh:
        fh.write(text)


def replace(path, old, new):
    with open(path, encoding="utf-8") as fh:
        text = fh.read()
    assert old in text, f"{old!r} not in {path}"
    with open(path, "w", encoding="utf-8") as fh:
        fh.write(text.replace(old, new, 1))


# (name, file of the copy, text appended to it or (old, new) replaced in it, what the checker must say)
PLANTS = [
    ("device header includes the application", "devices/include/devices/buzzer.h", '#include "app/channels.h"\n',
     "devices reaches up to app: devices/include/devices/buzzer.h includes app/channels.h"),
    ("host stand-in includes a tool", "platform/hostsim/hostsim.cpp", '#include "tools/decode_reader.h"\n',
     "platform reaches up to tools"),
    ("base includes the platform", "base/src/timed_event.cpp", '#include "platform/platform.h"\n',
     "base reaches up to platform"),
    ("settings library links the decoder", "settings/CMakeLists.txt", "target_link_libraries(settings PUBLIC decoder_core)\n",
     "settings reaches up to decoder: settings/CMakeLists.txt: settings links decoder_core"),
    ("devices link the platform implementation", "devices/CMakeLists.txt", ("DEPS platform_api ", "DEPS platform "),
     "library devices links the platform implementation platform"),
    ("a folder outside the layers", "extra/x.cpp", "int x;\n", "folder extra has code but no place in the layers"),
    ("a decoder family includes another beside it", "decoder/qr/src/qr_decoder.cpp", '#include "dotcode/dotcode_decoder.h"\n',
     "decoder folder qr includes dotcode beside it without a SIDEWAYS entry"),
]


def plant(tree, path, change):
    target = os.path.join(tree, path)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if isinstance(change, tuple):
        replace(target, *change)
    else:
        append(target, change)


def copy_tree(target):
    ignore = shutil.ignore_patterns("build", ".git", "__pycache__")
    for name in os.listdir(SOURCE):
        src = os.path.join(SOURCE, name)
        if os.path.isdir(src) and name not in ("build", ".git"):
            shutil.copytree(src, os.path.join(target, name), ignore=ignore)


def check(tree):
    return subprocess.run([sys.executable, CHECKER, tree], capture_output=True, text=True)


class FolderGraphChecker(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="folder-graph-")
        cls.pristine = os.path.join(cls.scratch, "pristine")
        os.mkdir(cls.pristine)
        copy_tree(cls.pristine)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def test_the_tree_as_it_stands_passes(self):
        result = check(self.pristine)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("devices -> base", result.stdout)
        self.assertIn("decoder folders: ", result.stdout)

    def test_each_planted_fault_fails(self):
        for name, path, change, message in PLANTS:
            with self.subTest(name):
                tree = os.path.join(self.scratch, "planted")
                shutil.copytree(self.pristine, tree)
                try:
                    plant(tree, path, change)
                    result = check(tree)
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(message, result.stderr)
                finally:
                    shutil.rmtree(tree)

    def test_an_upward_include_that_closes_a_cycle_names_the_cycle(self):
        tree = os.path.join(self.scratch, "cycle")
        shutil.copytree(self.pristine, tree)
        try:
            append(os.path.join(tree, "settings/include/settings/enum_names.h"), '#include "commands/evaluator.h"\n')
            result = check(tree)
            self.assertEqual(result.returncode, 1)
            self.assertIn("folders form a cycle: commands -> settings -> commands", result.stderr)
        finally:
            shutil.rmtree(tree)


if __name__ == "__main__":
    unittest.main()
