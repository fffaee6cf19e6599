#!/usr/bin/env python3
"""Checks the JSON of the factory settings against the tree description.

Usage: check_tree_json.py DUMP_PROGRAM TREE_DEF
The listing with hidden values and the one without must each be the same on every run, parse as
JSON, and hold exactly the listed members of the description, in child order, with their factory
defaults.
"""
import json
import os
import re
import subprocess
import sys

dump, tree_def = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.dirname(os.path.abspath(tree_def)))
import gentree  # noqa: E402

HIDDEN = ('hidden', 'no-bank-hidden')


def value(t, v):
    if t.cat == 'arr':
        return [value(t.elem, e) for e in v]
    if t.cat == 'enum':
        return v[0]
    if t.cat == 'str':
        return ''.join(chr(c & 0xFF) for c in v)  # a marked byte is written as its low byte
    return v


def expected(node, hidden):
    pairs = []
    for c in node.children:
        if c.kind in ('volatile', 'action') or (not hidden and c.kind in HIDDEN):
            continue
        pairs.append((c.key, expected(c, hidden) if c.is_node else value(c.type, c.value)))
    return tuple(pairs)


def parse(text):
    # The dialect writes a byte it cannot print as \xHH, which JSON spells \u00HH.
    text = re.sub(r'\\(\\|x([0-9A-Fa-f]{2}))',
                  lambda m: '\\\\' if m.group(1) == '\\' else '\\u00' + m.group(2), text)
    # Objects become tuples of (key, value) pairs, so member order counts.
    return json.loads(text, object_pairs_hook=tuple)


def first_difference(a, b, path=''):
    if isinstance(a, tuple) and isinstance(b, tuple):
        for (ka, va), (kb, vb) in zip(a, b):
            if ka != kb:
                return '%s: member %r where %r was expected' % (path or '/', ka, kb)
            d = first_difference(va, vb, path + '/' + ka)
            if d:
                return d
        if len(a) != len(b):
            return '%s: %d members, %d expected' % (path or '/', len(a), len(b))
        return None
    return None if a == b else '%s: %r, expected %r' % (path, a, b)


def count_values(v):
    return sum(count_values(x) for _, x in v) if isinstance(v, tuple) else 1


root, _ = gentree.load(tree_def)
ok = True
for flags, hidden in (('10', True), ('0', False)):
    runs = [subprocess.run([dump, flags], check=True, stdout=subprocess.PIPE).stdout for _ in range(2)]
    if runs[0] != runs[1]:
        print('flags %s: two listings differ' % flags)
        ok = False
    got = parse(runs[0].decode('latin-1'))
    want = expected(root, hidden)
    diff = first_difference(got, want)
    if diff:
        print('flags %s: %s' % (flags, diff))
        ok = False
    print('flags %s: %d bytes, %d values, %d top-level members' % (flags, len(runs[0]), count_values(got), len(got)))
sys.exit(0 if ok else 1)
