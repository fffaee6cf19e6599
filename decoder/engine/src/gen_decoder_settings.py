#!/usr/bin/env python3
"""Writes the decoder families' settings structs, their fill from the decoder property record and the
route test's rows from decoder_settings.def, their one description.

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write. It checks that every record member the description names is one the
record has (as the record's member listing, tests/decoder/core/dec2d_property_layout.h, lists it, with
its settings path), and that no family or member is named twice.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402
SCRIPT = "decoder/engine/src/gen_decoder_settings.py"
SOURCE = "decoder/engine/src/decoder_settings.def"
LAYOUT = os.path.join(ROOT, "tests", "decoder", "core", "dec2d_property_layout.h")
HEADER = os.path.join(ROOT, "decoder", "core", "include", "core", "decoder_settings.h")
FILL = os.path.join(ROOT, "decoder", "core", "property", "decoder_settings_fill.inc")
ROWS = os.path.join(ROOT, "tests", "decoder", "handle", "decoder_settings_rows.inc")
FIRST_LINE = first_line(SCRIPT, SOURCE)
problems = []


def record_members():
    """Record member -> settings path (None for a constant word)."""
    members = {}
    with open(LAYOUT) as f:
        for m in re.finditer(r'Addr\(p\.([\w.]+)\), Kind::(kHandle|kConstant), (?:"([^"]+)"|nullptr)', f.read()):
            members[m.group(1)] = m.group(3) if m.group(2) == "kHandle" else None
    if not members:
        problems.append("dec2d_property_layout.h: no record members found")
    return members


def read():
    """[(struct, bundle member, comment, [(member, is_array, record member, constant, comment)])]"""
    families = []
    comment = []
    with open(os.path.join(HERE, "decoder_settings.def")) as f:
        for n, raw in enumerate(f, 1):
            text, _, note = raw.partition("#")
            text, note = text.strip(), note.strip()
            if not text:
                # Comment lines right above a family describe it; a blank line ends them.
                comment = comment + [note] if note else []
                continue
            fields = text.split()
            if fields[0] == "family":
                if len(fields) != 3:
                    problems.append(f"decoder_settings.def line {n}: want family STRUCT MEMBER")
                    continue
                families.append((fields[1], fields[2], comment, []))
                comment = []
                continue
            if len(fields) != 2 or not families:
                problems.append(f"decoder_settings.def line {n}: want a member and its record member under a family")
                continue
            member, source = fields
            array = member.endswith("[]")
            constant = source.startswith("=")
            # "-": a member this family's symbology lacks; unbacked, it reads as zero.
            source = None if source == "-" else source.lstrip("=")
            families[-1][3].append((member[:-2] if array else member, array, source, constant, note))
    return families


def layout(rows):
    return [(member, array) for member, array, *_ in rows]


def check(families, members):
    seen = set()
    shapes = {}
    for struct, bundle, _, rows in families:
        # A struct named again is the same struct for another bundle member: its members must match.
        if struct in shapes:
            if shapes[struct] != layout(rows):
                problems.append(f"decoder_settings.def: {struct} again with other members")
        else:
            shapes[struct] = layout(rows)
        if "bundle " + bundle in seen:
            problems.append(f"decoder_settings.def: bundle {bundle} twice")
        seen.add("bundle " + bundle)
        names = set()
        for member, array, source, constant, _ in rows:
            if member in names and not array:
                problems.append(f"decoder_settings.def: {struct}.{member} twice")
            names.add(member)
            if source is None:
                continue
            if source not in members:
                problems.append(f"decoder_settings.def: {struct}.{member}: the record has no member {source}")
            elif (members[source] is None) != constant:
                want = "a constant word (=...)" if members[source] is None else "a setting, not a constant word"
                problems.append(f"decoder_settings.def: {struct}.{member}: {source} is {want}")


def arrays(rows):
    """Array member -> its row count, in first-row order."""
    counts = {}
    for member, array, *_ in rows:
        if array:
            counts[member] = counts.get(member, 0) + 1
    return counts


def count_name(member):
    return "k" + member[:1].upper() + member[1:] + "Count"


def header(families):
    out = [FIRST_LINE,
           "// The settings of every decoder family: each member names one setting of the decoder property",
           "// record and yields its value in the current bank at the moment of use (see SettingRef).",
           "#pragma once",
           "",
           '#include "core/setting_ref.h"',
           "",
           "namespace DEC2DZarn {",
           ""]
    written = set()
    for struct, _, comment, rows in families:
        if struct in written:
            continue
        written.add(struct)
        out += [f"// {c}" for c in comment]
        out.append(f"struct {struct} {{")
        counts = arrays(rows)
        for member, count in counts.items():
            out.append(f"  static constexpr unsigned {count_name(member)} = {count};")
        done = set()
        for member, array, _, _, note in rows:
            if array:
                if member not in done:
                    out.append(f"  SettingRef {member}[{count_name(member)}];")
                    done.add(member)
                continue
            out.append(f"  SettingRef {member};" + (f"  // {note}" if note else ""))
        out += ["};", ""]
    out.append("// Every family's settings, as a decoder handle holds them.")
    out.append("struct DecoderSettings {")
    for struct, bundle, _, _ in families:
        out.append(f"  {struct} {bundle};")
    out += ["};", "", "}  // namespace DEC2DZarn"]
    return "\n".join(out) + "\n"


def fill(families):
    out = [FIRST_LINE,
           "// The body of DecoderSettingsFromRecord: every family member from the record r into s."]
    for _, bundle, _, rows in families:
        index = {}
        for member, array, source, constant, _ in rows:
            if source is None:
                continue
            target = f"s.{bundle}.{member}"
            if array:
                target += f"[{index.get(member, 0)}]"
                index[member] = index.get(member, 0) + 1
            value = f"SettingRef::Constant(&r.{source}.value)" if constant else f"Ref(r.{source})"
            out.append(f"{target} = {value};")
    return "\n".join(out) + "\n"


def test_rows(families, members):
    out = [FIRST_LINE,
           "// Every setting of every family: its name, its settings tree path and the family member."]
    for _, bundle, _, rows in families:
        index = {}
        for member, array, source, constant, _ in rows:
            if constant or source is None:
                continue
            name = f"{bundle}.{member}"
            if array:
                name += f"[{index.get(member, 0)}]"
                index[member] = index.get(member, 0) + 1
            out.append(f'{{"{name}", "{members[source]}", [](const DecoderSettings& s) -> const SettingRef& '
                       f'{{ return s.{name}; }}}},')
    return "\n".join(out) + "\n"


def build():
    members = record_members()
    families = read()
    check(families, members)
    if problems:
        return {}
    return {HEADER: header(families), FILL: fill(families), ROWS: test_rows(families, members)}


if __name__ == "__main__":
    sys.exit(run(build, ROOT, problems))
