#!/usr/bin/env python3
"""The font table generator's own gates: two runs write identical files, and --check fails, naming
the table, on one changed value, one changed rounding, a missing face, a changed package version
and raw measures too far from the quoted ones.

    check_test.py GENERATOR ROOT
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

generator, root = sys.argv[1], os.path.abspath(sys.argv[2])
tables = os.path.join(root, "decoder", "ocr", "fonts")
failures = []
gates = 0


def run(*args):
    p = subprocess.run([generator, *args], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def expect_failure(what, table, *args):
    global gates
    gates += 1
    code, out = run(*args)
    if code == 0 or table not in out:
        failures.append(f"{what}: exit {code}, output {out!r}")


with tempfile.TemporaryDirectory() as tmp:
    first, second = os.path.join(tmp, "first"), os.path.join(tmp, "second")
    for d in (first, second):
        os.mkdir(d)
        code, out = run(root, "--write", "--tables", d)
        if code != 0:
            failures.append(f"write into {d}: {out}")
    gates += 1
    for name in sorted(os.listdir(first)):
        with open(os.path.join(first, name), "rb") as a, open(os.path.join(second, name), "rb") as b:
            if a.read() != b.read():
                failures.append(f"two runs differ in {name}")

    changed = os.path.join(tmp, "changed")
    os.mkdir(changed)
    source = open(os.path.join(tables, "ocr_b.cpp")).read()
    # One profile value of the first block, one up.
    m = re.search(r"\{\{(-?\d+),", source)
    value = source[: m.start(1)] + str(int(m.group(1)) + 1) + source[m.end(1):]
    open(os.path.join(changed, "ocr_b.cpp"), "w").write(value)
    expect_failure("one changed value", "OCR_B", root, "--check", "--tables", changed, "--only", "OCR_B")
    # The '0' row's norm rounded up instead of down.
    rounding = source.replace(", 3293, 2328,", ", 3294, 2328,", 1)
    if rounding == source:
        failures.append("the OCR_B '0' row is not in the table")
    open(os.path.join(changed, "ocr_b.cpp"), "w").write(rounding)
    expect_failure("one changed rounding", "OCR_B", root, "--check", "--tables", changed, "--only", "OCR_B")

    # A manifest whose face is missing, and one made from another package version.
    manifest = open(os.path.join(root, "tools", "ocr_fontgen", "manifest.txt")).read()
    for what, text, needle in (
        ("missing face", manifest.replace("/OCRA.ttf", "/NoSuchFace.ttf"), "OCR_A: face"),
        ("changed version", manifest.replace("fonts-ocr-a 1.0-10", "fonts-ocr-a 1.0-11"), "OCR_A: package fonts-ocr-a"),
        # Raw measures too far from the quoted ones: the '0' proportions of the font's own face
        # (5%) and of a substitute (20%), and OCR-B's 'O' size (2%).
        ("own '0' proportions", manifest.replace("quote 0 11548 3336 5064", "quote 0 11548 3536 5064"),
         "OCR_B: the '0' width to height"),
        ("substitute '0' proportions", manifest.replace("quote 0 29044 6160 12129", "quote 0 29044 5000 12129"),
         "DOTCHAR3: the '0' width to height"),
        ("'O' size", manifest.replace("quote O 10558 ", "quote O 10858 "), "OCR_B: O size"),
    ):
        fake = os.path.join(tmp, what.replace(" ", "_"))
        os.makedirs(os.path.join(fake, "tools", "ocr_fontgen"))
        open(os.path.join(fake, "tools", "ocr_fontgen", "manifest.txt"), "w").write(text)
        expect_failure(what, needle, fake, "--check", "--tables", tables)

for f in failures:
    print("FAIL:", f)
print(f"{max(gates - len(failures), 0)} passed, {len(failures)} failed")
sys.exit(1 if failures else 0)
