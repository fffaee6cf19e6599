#!/usr/bin/env python3
"""Writes sin_table.cpp, the sine table of the fixed-point angles, from its formula: one turn in 1,024
steps, entry i = round(sin(2 pi i / 1024) * (2^32 - 1)).

Run it after changing the formula and commit the file it writes; with --check it only compares the
file with what it would write.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402

STEPS = 1024
SCALE = 2**32 - 1
PER_LINE = 4


def build():
    values = [round(math.sin(2 * math.pi * i / STEPS) * SCALE) for i in range(STEPS)]
    out = [first_line("decoder/core/src/gen_sin_table.py", "the formula in it"),
           "// One turn of the sine in 1,024 steps, scaled by 2^32 - 1 so that sin 90 degrees fits in 32 bits:",
           "// entry i = round(sin(2 pi i / 1024) * (2^32 - 1)). Read by the arc sine and arc cosine only.",
           '#include "core/dec_math.h"',
           "",
           "namespace DEC2DZarn {",
           "",
           f"const long long DecMath::sinTable[{STEPS}] = {{"]
    for at in range(0, STEPS, PER_LINE):
        out.append("    " + " ".join(f"{v}LL," for v in values[at:at + PER_LINE]))
    out += ["};", "", "}  // namespace DEC2DZarn"]
    return {os.path.join(HERE, "sin_table.cpp"): "\n".join(out) + "\n"}


if __name__ == "__main__":
    sys.exit(run(build, ROOT, []))
