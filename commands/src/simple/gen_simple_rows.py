#!/usr/bin/env python3
"""Writes simple_rows.cpp from simple_rows.def, the one description of the simple commands' rows.

Run it after changing the description and commit both files; with --check it only compares the
committed file with what it would write, and checks what the lookups rely on: rows sorted by code
and sub-id without duplicates, coded tables sorted by code, and every table as long as simple_tree.h
declares it.
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from command_code import code_literal, code_value, mangle  # noqa: E402
SOURCES = {"const": "kConstant", "param": "kParameter", "nonzero": "kParameterNonZero",
           "times10": "kParameterTimes10", "negated": "kNegatedParameter", "default": "kFactoryDefault"}
problems = []


def accessor_name(path):
    return path.strip("/").replace("/", "_")


def parse(lines):
    rows, numbers, lists, coded = [], [], [], []
    for n, line in enumerate(lines, 1):
        line = line.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            continue
        word, rest = line.split(" ", 1)
        if word == "row":
            head, body = rest.split(": ", 1)
            code, sub = head.split(" ")
            steps = []
            for step in body.split("; "):
                form, path, source, param, value = step.split(" ")
                if form not in ("B", "NB") or source not in SOURCES:
                    problems.append(f"line {n}: unknown form or source in '{step}'")
                steps.append((form, path, source, int(param), value))
            rows.append((code, int(sub, 16), steps))
        elif word == "number":
            expr, value = rest.split(" ")
            numbers.append((expr, value))
        elif word == "list":
            name, *paths = rest.split(" ")
            lists.append((name, paths))
        elif word == "coded":
            name, *items = rest.split(" ")
            coded.append((name, list(zip(items[0::2], items[1::2]))))
        else:
            problems.append(f"line {n}: unknown entry '{word}'")
    return rows, numbers, lists, coded


def emit(rows, numbers, lists, coded):
    paths = []
    seen = set()

    def use(path):
        if path not in seen:
            seen.add(path)
            paths.append(path)
        return accessor_name(path)

    step_lines, row_lines = [], []
    for code, sub, steps in rows:
        name = "cmd_" + mangle(code) + (f"_{sub:X}" if sub else "")
        parts = []
        for form, path, source, param, value in steps:
            v = "configuration::" + value if "::" in value else value
            parts.append(f"{{{use(path)}, k{form}, ValueSource::{SOURCES[source]}, {param}, {v}}}")
        step_lines.append(f"const WriteStep {name}[] = {{{', '.join(parts)}}};")
        row_lines.append(f"    {{{code_literal(code)}, 0x{sub:X}u, {name}, {len(steps)}}},")
    list_lines = [f"SettingAccessor const {name}[{len(ps)}] = {{{', '.join(use(p) for p in ps)}}};" for name, ps in lists]
    coded_lines = []
    for name, items in coded:
        coded_lines.append(f"CodedSetting const {name}[{len(items)}] = {{")
        coded_lines += [f"    {{{code_literal(c)}, {use(p)}}}," for c, p in items]
        coded_lines.append("};")
    names = [accessor_name(p) for p in paths]
    if len(set(names)) != len(names):
        problems.append("two settings give the same accessor name")
    out = [
        "// Written by commands/src/simple/gen_simple_rows.py from simple_rows.def beside it: edit that and run the script.",
        "// The rows of the simple commands: which settings each command writes, in order, with which value.",
        "// The executors of their own are in simple_executors.cpp.",
        '#include "commands/command_code.h"',
        '#include "simple_tree.h"',
        "",
        "namespace zarn_configuration {",
        "namespace simple {",
        "",
        "namespace {",
        "",
        "constexpr WriteForm kB = WriteForm::kBanked;",
        "constexpr WriteForm kNB = WriteForm::kNoBank;",
        "",
        "// Each setting a row or table names, reached from the root of the tree.",
    ]
    out += [f"CommonPropertyHandle const& {accessor_name(p)}(CommonPropertyHandle& r) {{ return T(r).{p.strip('/').replace('/', '.')}; }}"
            for p in paths]
    out += ["", "// Each command's steps, named by its code (letters other than A-Z and 0-9 in hex) and sub-id."]
    out += step_lines
    out += [""]
    out += [f'static_assert(configuration::{e} == {v}, "a row writes this enumeration by its number");' for e, v in numbers]
    out += ["", "const WriteRow kRows[] = {"] + row_lines + ["};", "", "}  // namespace", "",
            "WriteTable const kSimpleRows{kRows, sizeof kRows / sizeof kRows[0]};", ""]
    out += list_lines + coded_lines
    out += ["", "}  // namespace simple", "}  // namespace zarn_configuration", ""]
    return "\n".join(out)


def check_order(rows, lists, coded):
    keys = [(code_value(c), s) for c, s, _ in rows]
    for a, b in zip(keys, keys[1:]):
        if not a < b:
            problems.append(f"rows out of order or twice at code 0x{b[0]:X} sub-id 0x{b[1]:X}")
    for name, items in coded:
        values = [code_value(c) for c, _ in items]
        if values != sorted(set(values)):
            problems.append(f"{name} is not sorted by code")
    with open(os.path.join(HERE, "simple_tree.h")) as f:
        declared = dict(re.findall(r"extern \w+ const (k\w+)\[(\d+)\];", f.read()))
    for name, items in lists + coded:
        if name not in declared or int(declared[name]) != len(items):
            problems.append(f"{name} has {len(items)} entries; simple_tree.h declares {declared.get(name)}")


def main():
    check = "--check" in sys.argv[1:]
    with open(os.path.join(HERE, "simple_rows.def")) as f:
        rows, numbers, lists, coded = parse(f.readlines())
    check_order(rows, lists, coded)
    text = emit(rows, numbers, lists, coded)
    target = os.path.join(HERE, "simple_rows.cpp")
    if check:
        with open(target) as f:
            if f.read() != text:
                problems.append("simple_rows.cpp is not what gen_simple_rows.py writes from simple_rows.def")
    elif not problems:
        with open(target, "w") as f:
            f.write(text)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
