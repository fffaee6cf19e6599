#!/usr/bin/env python3
"""Writes the engine's key-to-handle table (record_settings_handles.inc) and its test's key-to-path rows
(tests/decoder/engine/record_settings_rows.inc) from record_settings.def, their one description.

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write. It also checks that the description lists the keys of PropertyKey up to
the constant words, in that order, and that no member or path is named twice.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402
HEADER = os.path.join(HERE, "..", "include", "engine", "decoder_property.h")
FIRST_CONSTANT = "kCode39Always"
FIRST_LINE = first_line("decoder/engine/src/gen_record_settings.py", "record_settings.def beside it")
problems = []


def read():
    rows = []
    with open(os.path.join(HERE, "record_settings.def")) as f:
        for n, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 3:
                problems.append(f"record_settings.def line {n}: want key, member and path")
                continue
            key, member, path = fields
            if (member == "-") != (path == "-"):
                problems.append(f"record_settings.def line {n}: {key} needs both a member and a path, or neither")
            elif path != "-" and not path.startswith("/"):
                problems.append(f"record_settings.def line {n}: {key}: path '{path}' is not absolute")
            rows.append((key, None if member == "-" else member, None if path == "-" else path))
    return rows


def keys_of_header():
    with open(HEADER) as f:
        text = f.read()
    m = re.search(r"enum class PropertyKey\s*:\s*int\s*\{(.*?)\};", text, re.S)
    if m is None:
        problems.append("decoder_property.h: no PropertyKey enumeration")
        return []
    body = re.sub(r"//[^\n]*", "", m.group(1))
    keys = [k.strip() for k in body.split(",") if k.strip()]
    if FIRST_CONSTANT not in keys:
        problems.append(f"decoder_property.h: PropertyKey has no {FIRST_CONSTANT}")
        return keys
    return keys[:keys.index(FIRST_CONSTANT)]


def check_rows(rows):
    keys = [r[0] for r in rows]
    want = keys_of_header()
    if keys != want:
        for i, (have, need) in enumerate(zip(keys, want)):
            if have != need:
                problems.append(f"record_settings.def: entry {i + 1} is {have}, PropertyKey has {need} there")
                break
        else:
            problems.append(f"record_settings.def lists {len(keys)} keys, PropertyKey has {len(want)} "
                            f"before {FIRST_CONSTANT}")
    for column, name in ((1, "member"), (2, "path")):
        seen = set()
        for r in rows:
            if r[column] is not None and r[column] in seen:
                problems.append(f"record_settings.def: {name} {r[column]} twice")
            seen.add(r[column])


def handles(rows):
    out = [FIRST_LINE,
           "// One entry per key up to the constant words, in key order."]
    for key, member, _ in rows:
        if member is None:
            out.append(f"nullptr,  // {key}: not in the record")
        else:
            out.append(f"[](const DEC2DProperty& p) -> const Handle* {{ return p.{member}; }},")
    return "\n".join(out) + "\n"


def test_rows(rows):
    out = [FIRST_LINE,
           "// Every key with the settings tree path of its handle (nullptr: not in the record)."]
    for key, _, path in rows:
        out.append(f"{{K::{key}, {'nullptr' if path is None else chr(34) + path + chr(34)}}},")
    return "\n".join(out) + "\n"


def build():
    rows = read()
    check_rows(rows)
    return {os.path.join(HERE, "record_settings_handles.inc"): handles(rows),
            os.path.join(ROOT, "tests", "decoder", "engine", "record_settings_rows.inc"): test_rows(rows)}


if __name__ == "__main__":
    sys.exit(run(build, ROOT, problems))
