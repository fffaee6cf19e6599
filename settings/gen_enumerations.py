#!/usr/bin/env python3
"""Writes the settings' enumerations (include/settings/enumerations.h, src/enumerations.cpp) from
enumerations.def, their one description.

Run it after changing the description and commit the files it writes; with --check it only compares
them with what it would write, and checks that no enumeration has a name or a number twice.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
problems = []


def read():
    enums = []
    with open(os.path.join(HERE, "enumerations.def")) as f:
        for n, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            word, rest = line.split(" ", 1)
            if word != "enum":
                problems.append(f"line {n}: unknown entry '{word}'")
                continue
            path, body = rest.split(": ", 1)
            values = [(v.split("=")[0], int(v.split("=")[1])) for v in body.split(" ")]
            names = [v[0] for v in values]
            numbers = [v[1] for v in values]
            if len(set(names)) != len(names) or len(set(numbers)) != len(numbers):
                problems.append(f"line {n}: {path} has a name or a number twice")
            enums.append((path.split("/"), values))
    return enums


def opening(parts):
    return " ".join(f"namespace {p} {{" for p in parts)


def closing(parts):
    return " ".join("}" for _ in parts)


def header(enums):
    out = ["// Written by settings/gen_enumerations.py from settings/enumerations.def: edit that and run the script.",
           "// The enumerations of the settings tree with the numbers they are stored as. Their JSON form is",
           "// always the name of the value, matched exactly (see NamesOf).",
           "#pragma once", "", '#include "settings/enum_names.h"', "",
           "namespace zarn_configuration {", "namespace configuration {", ""]
    for parts, values in enums:
        out.append(opening(parts))
        out.append("enum Enum : unsigned int {")
        out += [f"  {name} = {number}," for name, number in values]
        out += ["};", "EnumNames const& NamesOf(Enum);", f"{closing(parts)}  // namespace {'::'.join(parts)}", ""]
    out += ["}  // namespace configuration", "}  // namespace zarn_configuration", ""]
    return "\n".join(out)


def source(enums):
    out = ["// Written by settings/gen_enumerations.py from settings/enumerations.def: edit that and run the script.",
           "// Names of every enumeration value, in listing order.",
           '#include "settings/enumerations.h"', "",
           "namespace zarn_configuration {", "namespace configuration {", ""]
    for parts, values in enums:
        out += [opening(parts), "namespace {", "constexpr EnumName kNames[] = {"]
        out += [f'    {{{number}, "{name}"}},' for name, number in values]
        out += ["};", "constexpr EnumNames kTable(kNames);", "}  // namespace",
                "EnumNames const& NamesOf(Enum) { return kTable; }", closing(parts), ""]
    out += ["}  // namespace configuration", "}  // namespace zarn_configuration", ""]
    return "\n".join(out)


def main():
    check = "--check" in sys.argv[1:]
    enums = read()
    files = {os.path.join(HERE, "include", "settings", "enumerations.h"): header(enums),
             os.path.join(HERE, "src", "enumerations.cpp"): source(enums)}
    for path, text in files.items():
        if check:
            with open(path) as f:
                if f.read() != text:
                    problems.append(f"{os.path.relpath(path, HERE)} is not what gen_enumerations.py writes")
        elif not problems:
            with open(path, "w") as f:
                f.write(text)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
