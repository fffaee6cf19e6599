"""Shared by the table generators: write the files a generator makes, or with --check only compare them.

A generator builds {path: text} and calls emit(); every file that differs (or is missing) under --check
becomes a problem naming it. Generated files begin with a line naming the script and its source.
"""
import os
import sys


def first_line(script, source):
    return f"// Written by {script} from {source}: edit that and run the script."


def emit(files, check, root, problems):
    for path, text in files.items():
        if check:
            try:
                with open(path) as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                problems.append(f"{os.path.relpath(path, root)} is not what the script writes: run it")
        else:
            with open(path, "w") as f:
                f.write(text)


def run(build, root, problems):
    """A generator's main: build() makes {path: text} (adding to problems what is wrong in its source);
    the files are written, or compared under --check, only when nothing is wrong. Answers the exit code."""
    check = "--check" in sys.argv[1:]
    files = build()
    if not problems:
        emit(files, check, root, problems)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0
