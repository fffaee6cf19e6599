#!/usr/bin/env python3
"""Writes the engine's settings keys (PropertyKey up to the constant words, engine/property_keys.inc),
its key-to-handle table (record_settings_handles.inc) and its test's key-to-path rows
(tests/decoder/engine/record_settings_rows.inc) from record_settings.def, their one description.

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write. It also checks that no key, member or path is named twice.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402
FIRST_LINE = first_line("decoder/engine/src/gen_record_settings.py", "decoder/engine/src/record_settings.def")
problems = []


def read():
    """[(key, member, path, note, heading lines)]"""
    rows = []
    heading = []
    with open(os.path.join(HERE, "record_settings.def")) as f:
        for n, raw in enumerate(f, 1):
            line, _, note = raw.partition("#")
            line, note = line.strip(), note.strip()
            if not line:
                # Comment lines right above a row head it in PropertyKey (the file's own head stands
                # apart, before a blank line).
                heading = heading + [note] if note else []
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
            rows.append((key, None if member == "-" else member, None if path == "-" else path, note, heading))
            heading = []
    return rows


def check_rows(rows):
    keys = [r[0] for r in rows]
    if len(set(keys)) != len(keys):
        problems.append("record_settings.def: a key twice")
    for column, name in ((1, "member"), (2, "path")):
        seen = set()
        for r in rows:
            if r[column] is not None and r[column] in seen:
                problems.append(f"record_settings.def: {name} {r[column]} twice")
            seen.add(r[column])


def handles(rows):
    out = [FIRST_LINE,
           "// One entry per key up to the constant words, in key order."]
    for key, member, *_ in rows:
        if member is None:
            out.append(f"nullptr,  // {key}: not in the record")
        else:
            out.append(f"[](const DEC2DProperty& p) -> const Handle* {{ return p.{member}; }},")
    return "\n".join(out) + "\n"


def test_rows(rows):
    out = [FIRST_LINE,
           "// Every key with the settings tree path of its handle (nullptr: not in the record)."]
    for key, _, path, *_ in rows:
        out.append(f"{{K::{key}, {'nullptr' if path is None else chr(34) + path + chr(34)}}},")
    return "\n".join(out) + "\n"


def keys(rows):
    out = [FIRST_LINE,
           "// PropertyKey's keys up to the constant words, in the description's order."]
    for key, _, _, note, heading in rows:
        out += [f"// {h}" for h in heading]
        out.append(f"{key},{'  // ' + note if note else ''}")
    return "\n".join(out) + "\n"


def build():
    rows = read()
    check_rows(rows)
    return {os.path.join(HERE, "..", "include", "engine", "property_keys.inc"): keys(rows),
            os.path.join(HERE, "record_settings_handles.inc"): handles(rows),
            os.path.join(ROOT, "tests", "decoder", "engine", "record_settings_rows.inc"): test_rows(rows)}


if __name__ == "__main__":
    sys.exit(run(build, ROOT, problems))
