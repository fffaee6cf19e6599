#!/usr/bin/env python3
"""Runs scripts/check-readme-paragraphs on small files: where a paragraph ends, what is not counted,
and that one word past the limit fails."""
import os
import subprocess
import sys
import tempfile

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "check-readme-paragraphs")


def words(n, word="w"):
    return " ".join([word] * n)


CASES = [
    # (name, text, limit, expected exit status)
    ("paragraph at the limit", words(10), 10, 0),
    ("paragraph one past the limit", words(11), 10, 1),
    ("continuation lines count with their paragraph", words(6) + "\n" + words(5), 10, 1),
    ("blank line ends a paragraph", words(6) + "\n\n" + words(5), 10, 0),
    ("list items count apart", "- " + words(9) + "\n- " + words(9) + "\n1. " + words(9), 10, 0),
    ("indented continuation counts with its item", "- " + words(6) + "\n  " + words(5), 10, 1),
    ("table rows count apart", "| " + words(4) + " |\n| " + words(4) + " |\n| " + words(4) + " |", 10, 0),
    ("a long table row fails", "| " + words(6) + " | " + words(6) + " |", 10, 1),
    ("headings are not counted", "## " + words(20) + "\n" + words(5), 10, 0),
    ("code blocks are not counted", "```\n" + words(30) + "\n```\n" + words(5), 10, 0),
    ("text after a code block counts", "```\nx\n```\n" + words(11), 10, 1),
]


def run(text, limit):
    with tempfile.NamedTemporaryFile("w", suffix=".md", delete=False) as f:
        f.write(text + "\n")
        path = f.name
    try:
        return subprocess.run([sys.executable, SCRIPT, "--max", str(limit), path], capture_output=True,
                              text=True).returncode
    finally:
        os.unlink(path)


def main():
    failed = 0
    for name, text, limit, expected in CASES:
        got = run(text, limit)
        if got != expected:
            print(f"FAIL {name}: exit {got}, expected {expected}")
            failed += 1
    print(f"{len(CASES) - failed} of {len(CASES)} cases pass")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
