#!/usr/bin/env python3
"""Writes the decoder families' settings structs, their fill from the decoder property record and the
route test's rows from decoder_settings.def, their one description.

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write. It checks that every record member the description names is one the
record has (as the record's member listing, tests/decoder/core/dec2d_property_layout.h, lists it, with
its settings path), and that no family or member is named twice; and, for the code search, writes
which read switches belong to each candidate kind: "reads SYMBOLOGY MEMBER" rows name a family member
as a read switch of a symbology of decoder/core/src/symbologies.def, whose kind it takes. A member backed by "-" has no
setting in the record and reads as zero.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402
SCRIPT = "decoder/core/property/gen_decoder_settings.py"
SOURCE = "decoder/core/property/decoder_settings.def"
LAYOUT = os.path.join(ROOT, "tests", "decoder", "core", "dec2d_property_layout.h")
HEADER = os.path.join(ROOT, "decoder", "core", "include", "core", "decoder_settings.h")
FILL = os.path.join(HERE, "decoder_settings_fill.inc")
ROWS = os.path.join(ROOT, "tests", "decoder", "handle", "decoder_settings_rows.inc")
SYMBOLOGIES = os.path.join(ROOT, "decoder", "core", "src", "symbologies.def")
FIRST_LINE = first_line(SCRIPT, SOURCE)
# The candidate kinds of symbologies.def, in CandidateKind's order.
KINDS = {"none": "kNone", "bars": "kBars", "postal": "kPostal", "stacked": "kStacked", "matrix": "kMatrix",
         "maxicode": "kMaxiCode", "dots": "kDots", "text": "kText"}
problems = []
reads = []  # (symbology, bundle, member, index or None, line)


def symbology_kinds():
    """Symbology name -> its candidate kind, from symbologies.def."""
    kinds = {}
    with open(SYMBOLOGIES) as f:
        for raw in f:
            fields = raw.split("#")[0].split()
            if len(fields) >= 4 and fields[0] == "symbology" and fields[2] != "-":
                kinds[fields[2]] = fields[3]
    if not kinds:
        problems.append("symbologies.def: no symbologies found")
    return kinds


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
    in_record = False
    with open(os.path.join(HERE, "decoder_settings.def")) as f:
        for n, raw in enumerate(f, 1):
            text, _, note = raw.partition("#")
            text, note = text.strip(), note.strip()
            if not text:
                # Comment lines right above a family describe it; a blank line ends them.
                comment = comment + [note] if note else []
                continue
            fields = text.split()
            if fields[0] == "record":
                in_record = True  # the record's own section, dec2d_property_gen.py's to read
                continue
            if fields[0] in ("family", "reads"):
                in_record = False
            if in_record:
                continue
            if fields[0] == "reads":
                m = re.fullmatch(r"(\w+)\.(\w+)(?:\[(\d+)\])?", fields[2]) if len(fields) == 3 else None
                if m is None:
                    problems.append(f"decoder_settings.def line {n}: want reads SYMBOLOGY BUNDLE.MEMBER")
                    continue
                reads.append((fields[1], m.group(1), m.group(2), None if m.group(3) is None else int(m.group(3)), n))
                continue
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
            # "-": a member nothing backs (a family's symbology lacks it); it reads as zero.
            source = source.lstrip("=")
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
            if source == "-":
                continue
            if source not in members:
                problems.append(f"decoder_settings.def: {struct}.{member}: the record has no member {source}")
            elif (members[source] is None) != constant:
                want = "a constant word (=...)" if members[source] is None else "a setting, not a constant word"
                problems.append(f"decoder_settings.def: {struct}.{member}: {source} is {want}")


def check_reads(families, kinds):
    bundles = {bundle: rows for _, bundle, _, rows in families}
    seen = set()
    for symbology, bundle, member, index, n in reads:
        where = f"decoder_settings.def line {n}"
        if kinds.get(symbology, "none") == "none":
            problems.append(f"{where}: {symbology} is no symbology of symbologies.def with a candidate kind")
        rows = bundles.get(bundle)
        count = None if rows is None else arrays(rows).get(member)
        if rows is None or not any(r[0] == member for r in rows):
            problems.append(f"{where}: no family member {bundle}.{member}")
        elif (index is None) != (count is None) or (index is not None and index >= count):
            problems.append(f"{where}: {bundle}.{member} wants {'an index below ' + str(count) if count else 'no index'}")
        if (bundle, member, index) in seen:
            problems.append(f"{where}: {bundle}.{member} read twice")
        seen.add((bundle, member, index))


def switch_function(kinds):
    out = ["// Whether a read switch of a symbology the code search finds on `kind` is on.",
           "inline bool ReadSwitchOn(const DecoderSettings& s, CandidateKind kind) {",
           "  switch (kind) {"]
    for kind, enumerator in KINDS.items():
        rows = [r for r in reads if kinds.get(r[0]) == kind]
        if not rows:
            continue
        out.append(f"    case CandidateKind::{enumerator}:")
        for i, (symbology, bundle, member, index, _) in enumerate(rows):
            ref = f"s.{bundle}.{member}" + ("" if index is None else f"[{index}]")
            head = "      return " if i == 0 else "             "
            tail = ";" if i == len(rows) - 1 else " ||"
            out.append(f"{head}{ref}.Bool(){tail}  // {symbology}")
    out += ["    default:", "      return false;", "  }", "}"]
    return out


def arrays(rows):
    """Array member -> its row count, in first-row order."""
    counts = {}
    for member, array, *_ in rows:
        if array:
            counts[member] = counts.get(member, 0) + 1
    return counts


def count_name(member):
    return "k" + member[:1].upper() + member[1:] + "Count"


def header(families, kinds):
    out = [FIRST_LINE,
           "// The settings of every decoder family: each member names one setting of the decoder property",
           "// record and yields its value in the current bank at the moment of use (see SettingRef).",
           "#pragma once",
           "",
           '#include "core/setting_ref.h"',
           '#include "core/symbologies.h"',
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
    out += ["};", ""]
    out += switch_function(kinds)
    out += ["", "}  // namespace DEC2DZarn"]
    return "\n".join(out) + "\n"


def fill(families):
    out = [FIRST_LINE,
           "// The body of DecoderSettingsFromRecord: every family member from the record r into s."]
    for _, bundle, _, rows in families:
        index = {}
        for member, array, source, constant, _ in rows:
            target = f"s.{bundle}.{member}"
            if array:
                target += f"[{index.get(member, 0)}]"
                index[member] = index.get(member, 0) + 1
            if source == "-":
                continue  # no setting backs it: the default reference reads zero
            value = f"SettingRef::Constant(&r.{source}.value)" if constant else f"Ref(r.{source})"
            out.append(f"{target} = {value};")
    return "\n".join(out) + "\n"


def test_rows(families, members):
    out = [FIRST_LINE,
           "// Every setting of every family: its name, its settings tree path and the family member."]
    for _, bundle, _, rows in families:
        index = {}
        for member, array, source, constant, _ in rows:
            name = f"{bundle}.{member}"
            if array:
                name += f"[{index.get(member, 0)}]"
                index[member] = index.get(member, 0) + 1
            if constant or source == "-":
                continue
            out.append(f'{{"{name}", "{members[source]}", [](const DecoderSettings& s) -> const SettingRef& '
                       f'{{ return s.{name}; }}}},')
    return "\n".join(out) + "\n"


def build():
    members = record_members()
    families = read()
    kinds = symbology_kinds()
    check(families, members)
    check_reads(families, kinds)
    if problems:
        return {}
    return {HEADER: header(families, kinds), FILL: fill(families), ROWS: test_rows(families, members)}


if __name__ == "__main__":
    sys.exit(run(build, ROOT, problems))
