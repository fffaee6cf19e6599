#!/usr/bin/env python3
"""scripts/check-decoder-graph's link check on small object files built here with the build's compiler and
read with its nm: libraries that call only downwards pass, each planted upward or sideways call fails it.

Arguments: the source tree, the C++ compiler, nm, and the build's list of decoder libraries (optional:
the real libraries are then checked as well)."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE, CXX, NM = (os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]) if len(sys.argv) > 3 else (None, "c++", "nm")
LIBRARIES = sys.argv[4] if len(sys.argv) > 4 else None
del sys.argv[1:]
CHECKER = os.path.join(SOURCE or "", "scripts", "check-decoder-graph")

# Source files of the fixture: name -> code. Each defines one function and may call others.
SOURCES = {
    "core": "int core_sum(int a) { return a + 1; }\n",
    "shared": "int core_sum(int);\nint shared_records(int a) { return core_sum(a) * 2; }\n",
    "maxi": ('extern "C" int puts(const char*);\nint shared_records(int);\n'
             'int maxi_register(int a) { puts("label"); return shared_records(a); }\n'),
    "driver": "int maxi_register(int);\nint driver_frame(int a) { return maxi_register(a) + 3; }\n",
    "dm": "int dm_backslashes(int a) { return a * 5; }\n",
    "aztec": "int dm_backslashes(int);\nint aztec_convert(int a) { return dm_backslashes(a); }\n",
    "ocr": "int ocr_cells(int a) { return a - 1; }\n",
    # Planted: MaxiCode calling the driver's table above it, a postal decoder calling OCR beside it.
    "maxi_up": "int driver_frame(int);\nint maxi_table(int a) { return driver_frame(a); }\n",
    "postal_beside": "int ocr_cells(int);\nint postal_read(int a) { return ocr_cells(a); }\n",
    # A symbol legacy_core defines as well as the driver: the library below resolves it.
    "shared_again": "int driver_frame(int a) { return a; }\n",
}
# The fixture's libraries: name -> (folder, sources).
BASE = {
    "fx_core": ("core", ["core"]),
    "fx_legacy_core": ("legacy_core", ["shared"]),
    "fx_maxicode": ("maxicode", ["maxi"]),
    "fx_legacy": ("legacy", ["driver"]),
    "fx_datamatrix": ("datamatrix", ["dm"]),
    "fx_aztec": ("aztec", ["aztec"]),
    "fx_ocr": ("ocr", ["ocr"]),
}
# (name, libraries changed from BASE, what the checker must say, or None where it must pass)
CASES = [
    ("downward and declared sideways calls pass", {}, None),
    ("a family calls the driver above it", {"fx_maxicode": ("maxicode", ["maxi", "maxi_up"])},
     "decoder library fx_maxicode (maxicode) links driver_frame(int), defined only in fx_legacy (legacy), a layer above it"),
    ("a family calls another beside it", {"fx_postal": ("postal", ["postal_beside"])},
     "decoder library fx_postal (postal) links ocr_cells(int), defined only in fx_ocr (ocr), beside it without a SIDEWAYS entry"),
    ("a call a library below resolves too passes",
     {"fx_maxicode": ("maxicode", ["maxi", "maxi_up"]), "fx_legacy_core": ("legacy_core", ["shared", "shared_again"])}, None),
    ("a library not built", {"fx_qr": ("qr", ["missing"])}, "decoder library fx_qr is not built"),
]


def links(stdout):
    """folder -> folders it links, from the checker's summary line."""
    for line in stdout.splitlines():
        if line.startswith("decoder folders link"):
            return {a: set(b.split(", ")) for a, b in (p.split(" -> ") for p in line.split(": ", 1)[1].split("; "))}
    return {}


@unittest.skipUnless(SOURCE, "run through CTest: source tree, compiler and nm")
class DecoderLinkChecker(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="decoder-links-")
        # The fixture's tree has no sources: the include check has nothing to read.
        cls.tree = os.path.join(cls.scratch, "tree")
        os.makedirs(os.path.join(cls.tree, "decoder"))
        for name, code in SOURCES.items():
            with open(os.path.join(cls.scratch, name + ".cpp"), "w", encoding="utf-8") as fh:
                fh.write(code)
        # One compiler run writes every NAME.o beside its source.
        subprocess.run([CXX, "-c", "-O1"] + [name + ".cpp" for name in SOURCES], cwd=cls.scratch, check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def check(self, libraries):
        listing = os.path.join(self.scratch, "libraries.txt")
        with open(listing, "w", encoding="utf-8") as fh:
            for name, (folder, sources) in sorted(libraries.items()):
                objects = ";".join(os.path.join(self.scratch, s + ".o") for s in sources)
                fh.write(f"{name}\t{os.path.join(self.tree, 'decoder', folder)}\t{objects}\n")
        return subprocess.run([sys.executable, CHECKER, self.tree, "--objects", listing, "--nm", NM],
                              capture_output=True, text=True)

    def test_each_case(self):
        for name, changes, message in CASES:
            with self.subTest(name):
                result = self.check({**BASE, **changes})
                if message is None:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(links(result.stdout)["maxicode"], {"legacy_core"})
                    self.assertEqual(links(result.stdout)["aztec"], {"datamatrix"})
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(message, result.stderr)

    @unittest.skipUnless(LIBRARIES, "no list of the build's decoder libraries")
    def test_the_build_links_only_downwards(self):
        result = subprocess.run([sys.executable, CHECKER, SOURCE, "--objects", LIBRARIES, "--nm", NM],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stderr)
        # The families' labels go into legacy_core's result table; the driver above calls them.
        graph = links(result.stdout)
        for family in ("maxicode", "hanxin"):
            self.assertIn("legacy_core", graph[family])
            self.assertNotIn("legacy", graph[family])
            self.assertIn(family, graph["legacy"])


if __name__ == "__main__":
    unittest.main()
