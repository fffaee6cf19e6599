#!/usr/bin/env python3
"""Writes the symbology numbers and the rows built on them from symbologies.def (its head says which
files and what each field means).

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write.
"""
import os
import re
import shlex
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from generated_files import first_line, run  # noqa: E402

SCRIPT = "decoder/core/src/gen_symbologies.py"
SOURCE = "decoder/core/src/symbologies.def"
KINDS = {"none": "kNone", "bars": "kBars", "postal": "kPostal", "stacked": "kStacked", "matrix": "kMatrix",
         "maxicode": "kMaxiCode", "dots": "kDots", "text": "kText"}
ID_COUNT = 99  # the formatter's numbers 0-98

problems = []


def field(value):
    return None if value == "-" else value


def parse():
    symbologies, ids, families, identifiers = [], [], [], []
    with open(os.path.join(HERE, "symbologies.def")) as f:
        for n, line in enumerate(f, 1):
            words = shlex.split(line, comments=True)
            if not words:
                continue
            where = f"symbologies.def:{n}"
            if words[0] == "symbology" and len(words) in (7, 8):
                number, name, kind, aim, identifier, human = words[1:7]
                if kind not in KINDS:
                    problems.append(f"{where}: unknown candidate kind {kind}")
                if aim != "-" and (len(aim) != 2 or aim[0] != "]"):
                    problems.append(f"{where}: an AIM identifier is ] and a letter")
                symbologies.append(dict(number=int(number), name=field(name), kind=kind, aim=field(aim),
                                        identifier=field(identifier), human=human,
                                        note=words[7] if len(words) == 8 else None))
            elif words[0] == "id" and len(words) == 7:
                number, name, prefix, flat, source, when = words[1:7]
                if flat not in ("-", "2d"):
                    problems.append(f"{where}: the 2D field is 2d or -")
                if when != "-" and not re.fullmatch(r"\d+(\|\d+)*|&\d+=\d+", when):
                    problems.append(f"{where}: the test is N|N... (any of these bits) or &MASK=VALUE")
                ids.append(dict(number=int(number), name=field(name), prefix=field(prefix), two_d=flat == "2d",
                                source=field(source), when=field(when)))
            elif words[0] == "identifier" and len(words) == 4:
                cls, aim, code = words[1:4]
                if aim not in ("-", RULE) and (len(aim) != 3 or aim[0] != "]"):
                    problems.append(f"{where}: the AIM field is -, ], a letter and a digit, or {RULE}")
                if code != RULE and len(code) != 1:
                    problems.append(f"{where}: the code ID is one character or {RULE}")
                identifiers.append(dict(cls=cls, aim=aim, code=code))
            elif words[0] == "family" and len(words) in (5, 6, 7):
                cls, member, key, letter = words[1:5]
                if len(letter) != 1:
                    problems.append(f"{where}: the length-code letter is one character")
                getter = words[5] if len(words) > 5 else None
                also = None
                if len(words) == 7:
                    also_getter, _, also_key = words[6].partition("=")
                    if not also_key:
                        problems.append(f"{where}: the second switch is GETTER=KEY or GETTER=-")
                    also = (also_getter, field(also_key))
                families.append(dict(cls=cls, member=member, key=key, letter=letter, getter=getter, also=also))
            else:
                problems.append(f"{where}: not a symbology, id or family row")
    return symbologies, ids, families, identifiers


# Identifier classes written by hand in core/decoded_label.h.
HAND_WRITTEN_IDENTIFIERS = {"CommonSymbologyIdentifier", "MenuCodeIdentifier", "TriOpticIdentifier"}
# The stored form, which keeps no rule of its own: a number that names it gets the empty identifier.
STORED_IDENTIFIER = "CommonSymbologyIdentifier"
RULE = "rule"
RULES_SOURCE = "symbology_identifiers.cpp"
SLOTS = {"aim": "GetAIMIdentifier", "code": "GetZarnIdentifier"}


def rule_slots(identifiers):
    return {f"{i['cls']}::{SLOTS[slot]}" for i in identifiers for slot in SLOTS if i[slot] == RULE}


def validate_identifiers(symbologies, identifiers):
    known = {i["cls"] for i in identifiers}
    if len(known) != len(identifiers):
        problems.append("two identifier rows share a class")
    for s in symbologies:
        c = s["identifier"]
        if c is not None and c not in known and c not in HAND_WRITTEN_IDENTIFIERS:
            problems.append(f"symbology {s['number']}: no identifier row {c}")
    # Every rule the table promises is written in the rules' source, and no other.
    with open(os.path.join(HERE, RULES_SOURCE)) as f:
        written = set(re.findall(r"^(?:int|char) (\w+::Get(?:AIM|Zarn)Identifier)\(", f.read(), re.M))
    promised = rule_slots(identifiers)
    for slot in sorted(promised - written):
        problems.append(f"{RULES_SOURCE}: no {slot}, which the table marks {RULE}")
    for slot in sorted(written - promised):
        problems.append(f"{RULES_SOURCE}: {slot} is written, but the table does not mark it {RULE}")


def char_literal(c):
    return "'\\''" if c == "'" else ("'\\\\'" if c == "\\" else f"'{c}'")


def identifiers_header(symbologies, identifiers):
    out = [first_line(SCRIPT, SOURCE),
           "// The identifier classes: what turns a label's symbology and modifier bits into its AIM identifier and",
           f"// code ID. The slots declared without a body are written in decoder/core/src/{RULES_SOURCE}.",
           "// Included by core/decoded_label.h inside namespace DEC2DZarn.",
           "#pragma once",
           ""]
    first = {}
    for s in symbologies:
        if s["identifier"] is not None:
            first.setdefault(s["identifier"], s["number"])
    shared = {}
    for i in identifiers:
        if i["aim"] == "-" and len(i["code"]) == 1:
            shared[i["code"]] = shared.get(i["code"], 0) + 1
    for i in identifiers:
        code = i["code"]
        if i["aim"] == "-" and len(code) == 1:
            number = f", {first[i['cls']]}" if shared[code] > 1 and i["cls"] in first else ""
            out.append(f"using {i['cls']} = CodeIdOnly<{char_literal(code)}{number}>;")
        elif i["aim"].startswith("]") and len(code) == 1:
            out.append(f"using {i['cls']} = FixedIdentifier<{char_literal(i['aim'][1])}, {char_literal(i['aim'][2])}, "
                       f"{char_literal(code)}>;")
        else:
            aim_slot = "  int GetAIMIdentifier(char* buffer, unsigned length) const override"
            if i["aim"] == "-":
                aim = None
            elif i["aim"] == RULE:
                aim = f"{aim_slot};"
            else:
                aim = (f"{aim_slot} {{ return Aim(buffer, length, {char_literal(i['aim'][1])}, "
                       f"{char_literal(i['aim'][2])}); }}")
            code_slot = "  char GetZarnIdentifier() const override"
            body = f"{code_slot};" if code == RULE else f"{code_slot} {{ return {char_literal(code)}; }}"
            out += [f"class {i['cls']} : public SymbologyIdentifier {{",
                    " public:",
                    "  using SymbologyIdentifier::SymbologyIdentifier;"]
            if aim is not None:
                out.append(aim)
            out += [body, "};"]
    return "\n".join(out) + "\n"


def identifier_of(symbologies):
    out = [first_line(SCRIPT, SOURCE),
           "// The identifier a label of a symbology number and modifier stores: its symbology row's class.",
           "CommonSymbologyIdentifier IdentifierOf(tagSymbology symbology, unsigned modifier) {",
           "  switch (static_cast<int>(symbology)) {"]
    by_class = {}
    for s in symbologies:
        if s["identifier"] is not None and s["identifier"] != STORED_IDENTIFIER:
            by_class.setdefault(s["identifier"], []).append(s)
    for cls, rows in by_class.items():
        cases = [f"    case {('SYMBOLOGY_' + r['name']) if r['name'] else r['number']}:" for r in rows]
        out += cases[:-1]
        out.append(f"{cases[-1]} return {cls}(symbology, modifier);")
    out += [f"    default: return {STORED_IDENTIFIER}(symbology);", "  }", "}"]
    return "\n".join(out) + "\n"


def validate_families(ids, families):
    for f in families:
        if not [r for r in ids if r["prefix"] == f["key"]]:
            problems.append(f"family {f['cls']}: no id row has the settings node {f['key']}")
        if not all(r["two_d"] for r in ids if r["prefix"] == f["key"]):
            problems.append(f"family {f['cls']}: its ids count as two-dimensional (2d)")
        if f["also"] is not None and f["getter"] is None:
            problems.append(f"family {f['cls']}: a second switch needs the getter of the first")


def validate(symbologies, ids):
    for i, s in enumerate(symbologies):
        if s["number"] != i:
            problems.append(f"symbology {s['number']}: the numbers run from 0 without a gap (expected {i})")
    names = {s["name"] for s in symbologies if s["name"]}
    if len(names) != sum(1 for s in symbologies if s["name"]):
        problems.append("two symbologies share a name")
    last = -1
    for r in ids:
        if not 0 <= r["number"] < ID_COUNT or r["number"] <= last:
            problems.append(f"id {r['number']}: ids ascend within 0-{ID_COUNT - 1}")
        last = r["number"]
        if r["source"] is not None and r["source"] not in names:
            problems.append(f"id {r['number']}: no symbology {r['source']}")
        if r["source"] is not None and r["name"] is None:
            problems.append(f"id {r['number']}: an assigned id needs a name")
        if r["source"] is None and r["when"] is not None:
            problems.append(f"id {r['number']}: a test without a symbology")
    for s in symbologies:
        if s["name"] is None:
            continue
        plain = [r for r in ids if r["source"] == s["name"] and r["when"] is None]
        if len(plain) > 1:
            problems.append(f"symbology {s['name']}: more than one id without a test")
        tested = [r for r in ids if r["source"] == s["name"] and r["when"] is not None]
        if tested and not plain:
            problems.append(f"symbology {s['name']}: tested ids need one without a test")


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def core_header(symbologies):
    out = [first_line(SCRIPT, SOURCE),
           "// The decoder's symbology numbers, carried by every label, and what the system knows of each. The",
           "// numbers are part of the library's interface: the application maps them.",
           "#pragma once",
           "",
           "#include <cstdint>",
           "",
           "enum tagSymbology : std::int32_t {"]
    for s in symbologies:
        if s["name"] is None:
            continue
        line = f"  SYMBOLOGY_{s['name']} = {s['number']},"
        out.append(line + (f"  // {s['note']}" if s["note"] else ""))
    out += ["};",
            "",
            "namespace DEC2DZarn {",
            "",
            "// The candidate the code search finds a symbol on.",
            "enum class CandidateKind : std::uint8_t { " + ", ".join(dict.fromkeys(KINDS.values())) + " };",
            "",
            "struct SymbologyFacts {",
            "  char const* name;  // as the host tools print it",
            "  char const* aim;   // the AIM identifier's first two characters for modifier 0; empty for no label",
            "  CandidateKind kind;",
            "};",
            "",
            "// Indexed by the decoder's number, the OCR G2 slots included.",
            f"constexpr unsigned kSymbologyCount = {len(symbologies)};",
            "constexpr SymbologyFacts kSymbologyFacts[kSymbologyCount] = {"]
    for s in symbologies:
        out.append(f"    {{{c_string(s['human'])}, {c_string(s['aim'] or '')}, CandidateKind::{KINDS[s['kind']]}}},"
                   f"  // {s['number']}")
    out += ["};", "", "}  // namespace DEC2DZarn"]
    return "\n".join(out) + "\n"


def id_name(r):
    return f"SYMBOLOGY_ID_{r['name']}" if r["name"] else str(r["number"])


def formatting_header(ids):
    out = [first_line(SCRIPT, SOURCE),
           "// The application's own symbology numbers, derived by the formatter from the decoder's symbology and",
           "// modifier. The _ALTn numbers are further numbers an option object owns; the formatter never assigns them.",
           "#pragma once",
           "",
           "#include <cstdint>",
           "",
           "enum SymbologyIdentifier : std::uint8_t {"]
    for r in ids:
        if r["name"] is not None:
            out.append(f"  SYMBOLOGY_ID_{r['name']} = {r['number']},")
    out += [f"  SYMBOLOGY_ID_MAX = {ID_COUNT - 1},  // the highest number", "};"]
    return "\n".join(out) + "\n"


def modifier_test(when):
    """The C++ test of an id row's WHEN over the modifier word m and its bit(n)."""
    if when.startswith("&"):
        mask, value = when[1:].split("=")
        return f"(m & {mask}) == {value}"
    return " || ".join(f"bit({n})" for n in when.split("|"))


def formatter_numbers(symbologies, ids):
    out = [first_line(SCRIPT, SOURCE),
           "// The formatter's number of a label of the decoder's symbology and modifier m; 0 for none.",
           "SymbologyIdentifier FormatterNumber(std::uint32_t symbology, std::uint32_t m) {",
           "  auto bit = [m](unsigned n) { return ((m >> n) & 1u) != 0; };",
           "  switch (symbology) {"]
    for s in symbologies:
        mine = [r for r in ids if s["name"] is not None and r["source"] == s["name"]]
        if not mine:
            continue
        tested = [r for r in mine if r["when"] is not None]
        plain = [r for r in mine if r["when"] is None][0]
        expr = "".join(f"({modifier_test(r['when'])}) ? {id_name(r)} : " for r in tested) + id_name(plain)
        out.append(f"    case SYMBOLOGY_{s['name']}: return {expr};")
    out += ["    default: return SYMBOLOGY_ID_NONE;", "  }", "}", "",
            "// The numbers whose length the formatter writes in the two-dimensional form.",
            f"constexpr bool kTwoDimensional[{ID_COUNT}] = {{"]
    flags = [False] * ID_COUNT
    for r in ids:
        flags[r["number"]] = r["two_d"]
    for at in range(0, ID_COUNT, 10):
        out.append("    " + " ".join(f"{'true' if v else 'false'}," for v in flags[at:at + 10])
                   + f"  // {at}-{min(at + 9, ID_COUNT - 1)}")
    out.append("};")
    return "\n".join(out) + "\n"


def prefix_rows(ids):
    out = [first_line(SCRIPT, SOURCE),
           "// Rows {settings node string/KEY, the formatter numbers whose prefix and suffix it holds}."]
    nodes = {}
    for r in ids:
        if r["prefix"] is not None:
            nodes.setdefault(r["prefix"], []).append(id_name(r))
    for node, names in nodes.items():
        out.append(f"{{&s.{node}, {{{', '.join(names)}}}}},")
    return "\n".join(out) + "\n"


def test_rows(symbologies):
    out = [first_line(SCRIPT, SOURCE),
           "// Rows {number, maker of its identifier class, the AIM identifier's first two characters for modifier 0}."]
    for s in symbologies:
        if s["identifier"] is None:
            continue
        number = f"SYMBOLOGY_{s['name']}" if s["name"] else f"static_cast<tagSymbology>({s['number']})"
        out.append(f"{{{number}, Build<{s['identifier']}>, {c_string(s['aim'])}}},")
    return "\n".join(out) + "\n"


def family_ids(ids, family):
    return [id_name(r) for r in ids if r["prefix"] == family["key"]]


def families_header(families):
    out = [first_line(SCRIPT, SOURCE),
           "// The two-dimensional families whose option objects differ only in their settings nodes: each reads",
           "// read/KEY, string/KEY and fixed_length/KEY, some a second switch of their own. Included by",
           "// formatting/symbology.h where TwoDimensionalSymbol is known.",
           "#pragma once",
           ""]
    for f in families:
        out += [f"class {f['cls']} : public TwoDimensionalSymbol {{",
                " public:",
                f"  {f['cls']}();"]
        if f["getter"] is not None:
            out.append(f"  virtual bool {f['getter']}() {{ return GetEnable(); }}")
        if f["also"] is not None:
            getter, key = f["also"]
            if key is None:
                out.append(f"  virtual bool {getter}() {{ return false; }}  // a switch no label of this family follows")
            else:
                out.append(f"  virtual bool {getter}() {{ return Flag(also_); }}")
            out.append(f"  bool IsEnabled() override {{ return {f['getter']}() || {getter}(); }}")
            if key is not None:
                out += ["", " private:", "  Handle const* also_;"]
        out += ["};", ""]
    out.append("// The families' objects, as members of SymbologyObjects: X(class, member).")
    out.append("#define READERD_TWO_DIMENSIONAL_FAMILIES(X) \\")
    for i, f in enumerate(families):
        out.append(f"  X({f['cls']}, {f['member']})" + (" \\" if i + 1 < len(families) else ""))
    return "\n".join(out) + "\n"


def families_source(ids, families):
    out = [first_line(SCRIPT, SOURCE),
           "// The two-dimensional families' constructors; T() is the settings tree, TEXT(key) its prefix and suffix."]
    for f in families:
        key = f["key"]
        head = f"{f['cls']}::{f['cls']}()"
        base = f"TwoDimensionalSymbol(&T().read.{key}, TEXT({key}), &T().fixed_length.{key}, '{f['letter']}')"
        if f["also"] is not None and f["also"][1] is not None:
            out.append(f"{head}\n    : {base},\n      also_(&T().read.{f['also'][1]}) {{")
        else:
            out.append(f"{head}\n    : {base} {{")
        out += [f"  AddSymbols({{{', '.join(family_ids(ids, f))}}});", "}"]
    return "\n".join(out) + "\n"


def build():
    symbologies, ids, families, identifiers = parse()
    validate(symbologies, ids)
    validate_identifiers(symbologies, identifiers)
    validate_families(ids, families)
    if problems:
        return {}
    return {
        os.path.join(ROOT, "decoder/core/include/core/symbologies.h"): core_header(symbologies),
        os.path.join(ROOT, "decoder/core/include/core/symbology_identifiers.h"): identifiers_header(symbologies, identifiers),
        os.path.join(ROOT, "decoder/core/src/identifier_of.inc"): identifier_of(symbologies),
        os.path.join(ROOT, "formatting/include/formatting/symbology_ids.h"): formatting_header(ids),
        os.path.join(ROOT, "formatting/src/formatter_numbers.inc"): formatter_numbers(symbologies, ids),
        os.path.join(ROOT, "formatting/src/prefix_suffix_rows.inc"): prefix_rows(ids),
        os.path.join(ROOT, "tests/decoder/core/symbology_rows.inc"): test_rows(symbologies),
        os.path.join(ROOT, "formatting/include/formatting/two_dimensional_families.h"): families_header(families),
        os.path.join(ROOT, "formatting/src/two_dimensional_families.inc"): families_source(ids, families),
    }


if __name__ == "__main__":
    sys.exit(run(build, ROOT, problems))
