#!/usr/bin/env python3
"""Writes command_tables.cpp from command_tables.def, the one description of the command grammar.

Run it after changing the description and commit both files; with --check it only compares the
committed file with what it would write, and checks what the lookups rely on: pairs of code and
sub-id sorted without duplicates, every shape in use defined, and every allowed sub-id of a code
dispatched.
"""
import os
import sys

from command_code import code_literal, code_value, mangle

HERE = os.path.dirname(os.path.abspath(__file__))
FAMILIES = {"action": "kAction", "none": "kNoExecutor", "fixed": "kFixedValue", "setter": "kSetter",
            "other": "kOtherShare", "composite": "kComposite"}
problems = []

HEAD = """\
// Written by commands/src/gen_command_tables.py from command_tables.def beside it: edit that and run the script.
// The grammar of the command set as tables.
#include "commands/command_code.h"
#include "commands/command_tables.h"

namespace zarn_configuration {

namespace {

constexpr ParameterShape Text(unsigned minimum, unsigned maximum) { return {true, minimum, maximum, 0, 0, 0}; }
constexpr ParameterShape Digits(unsigned minimum, unsigned maximum, long long low, long long high,
                                long long initial = 0) {
  return {false, minimum, maximum, low, high, initial};
}
"""

TAIL = """\
template <typename T, unsigned N>
constexpr unsigned CountOf(T const (&)[N]) { return N; }

}  // namespace

SubIdSchema const* FindSubIdSchema(std::uint32_t code) {
  for (SubIdSchema const& schema : kSubIds) {
    if (schema.code == code) return &schema;
  }
  return nullptr;
}

ParameterSchema const* FindParameterSchema(std::uint32_t code, std::uint32_t subId) {
  SchemaEntry const* entry = FindSorted(kSchemas, CountOf(kSchemas), code, subId);
  return entry != nullptr ? &kShapes[entry->shape] : nullptr;
}

DispatchEntry const* FindDispatchEntry(std::uint32_t code, std::uint32_t subId) {
  if (FindSubIdSchema(code) == nullptr) subId = 0;
  return FindSorted(kDispatch, CountOf(kDispatch), code, subId);
}

DispatchEntry const* DispatchTable(unsigned& count) {
  count = CountOf(kDispatch);
  return kDispatch;
}

SubIdSchema const* SubIdTable(unsigned& count) {
  count = CountOf(kSubIds);
  return kSubIds;
}

}  // namespace zarn_configuration
"""


def parameter(text):
    kind, *numbers = text.split(" ")
    if kind == "text" and len(numbers) == 2:
        return f"Text({', '.join(numbers)})"
    if kind == "digits" and len(numbers) in (4, 5):
        return f"Digits({', '.join(numbers)})"
    problems.append(f"unknown parameter '{text}'")
    return ""


def main():
    check = "--check" in sys.argv[1:]
    shapes, subids, commands = [], [], []
    with open(os.path.join(HERE, "command_tables.def")) as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            word, rest = line.split(" ", 1)
            if word == "shape":
                number, body = rest.split(": ", 1)
                if int(number) != len(shapes):
                    problems.append(f"line {n}: shape {number} out of order")
                shapes.append([parameter(p) for p in body.split("; ")])
            elif word == "subids":
                head, body = rest.split(": ", 1)
                code, low, high = head.split(" ")
                subids.append((code, int(low), int(high), [int(x, 16) for x in body.split(" ")]))
            elif word == "command":
                parts = rest.split(" ")
                code, sub, family = parts[0], int(parts[1], 16), parts[2]
                shape = int(parts[4]) if len(parts) == 5 and parts[3] == "shape" else None
                if family not in FAMILIES or len(parts) not in (3, 5):
                    problems.append(f"line {n}: cannot read '{line}'")
                elif shape is not None and shape >= len(shapes):
                    problems.append(f"line {n}: no shape {shape}")
                commands.append((code, sub, family, shape))
            else:
                problems.append(f"line {n}: unknown entry '{word}'")

    keys = [(code_value(c), s) for c, s, _, _ in commands]
    for a, b in zip(keys, keys[1:]):
        if not a < b:
            problems.append(f"commands out of order or twice at code 0x{b[0]:X} sub-id 0x{b[1]:X}")
    dispatched = set(keys)
    for code, _, _, allowed in subids:
        for s in allowed:
            if (code_value(code), s) not in dispatched:
                problems.append(f"sub-id 0x{s:X} of {code} is allowed but not dispatched")

    out = [HEAD, '// Allowed sub-ids per code, each digit d as the nibble d + 3; 0 is "no sub-id".']
    for code, _, _, allowed in subids:
        out.append(f"const unsigned k{mangle(code)}[] = {{{', '.join('0x%X' % s for s in allowed)}}};")
    out += ["", "const SubIdSchema kSubIds[] = {"]
    for code, low, high, _ in subids:
        name = "k" + mangle(code)
        out.append(f"    {{{code_literal(code)}, {low}, {high}, {name}, sizeof({name}) / sizeof(unsigned)}},")
    out += ["};", "", "const ParameterSchema kShapes[] = {"]
    for params in shapes:
        out.append(f"    {{{len(params)}, {{{', '.join(params)}}}}},")
    out += ["};", "", "struct SchemaEntry {", "  std::uint32_t code;", "  std::uint32_t subId;", "  unsigned shape;",
            "};", "", "// Codes (with sub-id) that take parameters, sorted.", "const SchemaEntry kSchemas[] = {"]
    for code, sub, _, shape in commands:
        if shape is not None:
            out.append(f"    {{{code_literal(code)}, 0x{sub:X}u, {shape}}},")
    out += ["};", "", "// Every pair of code and sub-id with its executor, sorted.", "const DispatchEntry kDispatch[] = {"]
    for code, sub, family, _ in commands:
        out.append(f"    {{{code_literal(code)}, 0x{sub:X}u, ExecutorFamily::{FAMILIES[family]}}},")
    out += ["};", "", TAIL]
    text = "\n".join(out)

    target = os.path.join(HERE, "command_tables.cpp")
    if check:
        with open(target) as f:
            if f.read() != text:
                problems.append("command_tables.cpp is not what gen_command_tables.py writes from command_tables.def")
    elif not problems:
        with open(target, "w") as f:
            f.write(text)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
