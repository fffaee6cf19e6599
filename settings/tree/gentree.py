#!/usr/bin/env python3
"""Settings tree generator.

Reads tree.def (the one description of the settings tree) and either checks its
whole-tree figures (--check) or writes the C++ sources of the tree: record types,
node classes, key table and factory-default writer (--out DIR).
"""
import argparse
import collections
import re
import sys

KINDS = ('banked', 'no-bank', 'hidden', 'no-bank-hidden', 'volatile', 'action')
NODE_KINDS = ('banked', 'no-bank', 'hidden', 'no-bank-hidden')

# Scalar type tokens: C++ spelling, width in bytes, signedness.
SCALARS = {
    'bool': ('bool', 1, False),
    'i8': ('signed char', 1, True),
    'u8': ('unsigned char', 1, False),
    'i16': ('short', 2, True),
    'u16': ('unsigned short', 2, False),
    'i32': ('int', 4, True),
    'u32': ('unsigned int', 4, False),
    'u64': ('unsigned long long', 8, False),
}


class DefError(Exception):
    pass


class Type:
    """A value type: scalar, enumeration ('enum'), text ('str') or list ('arr')."""

    def __init__(self, token):
        self.token = token
        if token in SCALARS:
            self.cat = 'scalar'
            self.cpp, self.width, self.signed = SCALARS[token]
        elif token.startswith('e:'):
            self.cat = 'enum'
            self.enum = token[2:]
            self.cpp = 'configuration::%s::Enum' % self.enum
            self.width = 4
        elif re.fullmatch(r's\d+', token):
            self.cat = 'str'
            self.cap = int(token[1:])
            self.cpp = 'string_t<%du>' % self.cap
        else:
            m = re.fullmatch(r'a(\d+):(.+)', token)
            if not m:
                raise DefError('unknown type ' + token)
            self.cat = 'arr'
            self.cap = int(m.group(1))
            self.elem = Type(m.group(2))
            if self.elem.cat == 'arr':
                raise DefError('list of lists ' + token)
            self.cpp = 'Array<%s, %du>' % (self.elem.cpp, self.cap)

    def __repr__(self):
        return self.token


# ---------------------------------------------------------------- default values

def parse_value(text, t):
    """Parses a default of type t; returns a Python value:
    bool, int, (name, number) for an enumeration, list of character codes for a text,
    list of element values for a list."""
    pos = [0]

    def skip():
        while pos[0] < len(text) and text[pos[0]] == ' ':
            pos[0] += 1

    def word():
        skip()
        m = re.compile(r'[A-Za-z0-9_=-]+').match(text, pos[0])
        if not m:
            raise DefError('value expected in ' + text)
        pos[0] = m.end()
        return m.group(0)

    def string():
        skip()
        if pos[0] >= len(text) or text[pos[0]] != '"':
            raise DefError('text expected in ' + text)
        pos[0] += 1
        codes = []
        while True:
            if pos[0] >= len(text):
                raise DefError('open text in ' + text)
            c = text[pos[0]]
            if c == '"':
                pos[0] += 1
                return codes
            if c == '\\':
                h = text[pos[0] + 1:pos[0] + 4]
                if not re.fullmatch(r'x[0-9A-F]{2}', h):
                    raise DefError('bad escape in ' + text)
                codes.append(int(h[1:], 16))
                pos[0] += 4
            else:
                codes.append(ord(c))
                pos[0] += 1

    def scalar(t):
        if t.cat == 'str':
            codes = string()
            if len(codes) > t.cap:
                raise DefError('text too long: ' + text)
            return codes
        w = word()
        if t.cat == 'enum':
            m = re.fullmatch(r'([A-Za-z0-9_]+)=(\d+)', w)
            if not m:
                raise DefError('enumeration default needs NAME=number: ' + w)
            return (m.group(1), int(m.group(2)))
        if t.token == 'bool':
            if w not in ('true', 'false'):
                raise DefError('bool expected: ' + w)
            return w == 'true'
        if not re.fullmatch(r'-?\d+', w):
            raise DefError('number expected: ' + w)
        v = int(w)
        lo = -(1 << (8 * t.width - 1)) if t.signed else 0
        hi = (1 << (8 * t.width - (1 if t.signed else 0))) - 1
        if not lo <= v <= hi:
            raise DefError('number out of range: ' + w)
        return v

    if t.cat == 'arr':
        skip()
        if text[pos[0]:pos[0] + 1] != '[':
            raise DefError('list expected: ' + text)
        pos[0] += 1
        items = []
        skip()
        if text[pos[0]:pos[0] + 1] == ']':
            pos[0] += 1
        else:
            while True:
                items.append(scalar(t.elem))
                skip()
                c = text[pos[0]:pos[0] + 1]
                pos[0] += 1
                if c == ']':
                    break
                if c != ',':
                    raise DefError('"," or "]" expected: ' + text)
        if len(items) > t.cap:
            raise DefError('list too long: ' + text)
        v = items
    else:
        v = scalar(t)
    skip()
    if pos[0] != len(text):
        raise DefError('trailing text: ' + text)
    return v


def is_zero(t, v):
    if t.cat == 'enum':
        return v[1] == 0
    if t.cat in ('str', 'arr'):
        return len(v) == 0
    return v in (0, False)


# ---------------------------------------------------------------- the tree

class Handle:
    def __init__(self, path, kind):
        self.path = path
        self.key = path.rsplit('/', 1)[1] if path else ''
        self.kind = kind
        self.parent = None


class Node(Handle):
    is_node = True

    def __init__(self, path, kind, cls):
        super().__init__(path, kind)
        self.cls = cls
        self.children = []


class Prop(Handle):
    is_node = False

    def __init__(self, path, kind, t, value):
        super().__init__(path, kind)
        self.type = t
        self.value = value


def load(path):
    root = Node('', 'banked', '')
    by_path = {'': root}
    with open(path, encoding='ascii') as f:
        for n, raw in enumerate(f, 1):
            s = raw.rstrip('\n')
            if not s.strip() or s.startswith('#'):
                continue
            try:
                parts = s.split(' ', 4)
                what, kind, p = parts[0], parts[1], parts[2]
                if not re.fullmatch(r'(/[a-z0-9_-]+)+', p):
                    raise DefError('bad path ' + p)
                if p in by_path:
                    raise DefError('duplicate path ' + p)
                if what == 'node':
                    if kind not in NODE_KINDS or len(parts) != 4:
                        raise DefError('bad node line')
                    h = Node(p, kind, parts[3])
                elif what == 'action':
                    if kind != 'action' or len(parts) != 3:
                        raise DefError('bad action line')
                    h = Prop(p, kind, None, None)
                elif what == 'prop':
                    if kind not in KINDS[:5] or len(parts) != 5:
                        raise DefError('bad property line')
                    t = Type(parts[3])
                    h = Prop(p, kind, t, parse_value(parts[4], t))
                else:
                    raise DefError('unknown line')
                parent = by_path.get(p.rsplit('/', 1)[0])
                if parent is None or not parent.is_node:
                    raise DefError('parent of %s not defined before it' % p)
                h.parent = parent
                parent.children.append(h)
                by_path[p] = h
            except DefError as e:
                raise DefError('%s:%d: %s' % (path, n, e))
    return root, by_path


def walk(node):
    for c in node.children:
        yield c
        if c.is_node:
            yield from walk(c)


def signature(node, memo):
    """Structure of a node: its kind and its children (keys, types, kinds, child structures)."""
    if node.path in memo:
        return memo[node.path]
    parts = []
    for c in node.children:
        if c.is_node:
            parts.append((c.key, 'node', signature(c, memo)))
        else:
            parts.append((c.key, c.kind, c.type.token if c.type else None))
    sig = (node.kind, tuple(parts))
    memo[node.path] = sig
    return sig


def structure_problems(root):
    """Nodes of one class must have equal structure; nodes of equal structure should share a class."""
    memo = {}
    by_cls = collections.defaultdict(list)
    by_sig = collections.defaultdict(set)
    problems = []
    for h in walk(root):
        if h.is_node:
            sig = signature(h, memo)
            by_cls[h.cls].append(h)
            by_sig[sig].add(h.cls)
    for cls, nodes in by_cls.items():
        sigs = {memo[n.path] for n in nodes}
        if len(sigs) != 1:
            problems.append('class %s serves nodes of different structure: %s'
                            % (cls, ', '.join(n.path for n in nodes)))
    for sig, classes in by_sig.items():
        if len(classes) > 1:
            problems.append('classes of equal structure: ' + ', '.join(sorted(classes)))
    return problems


# ---------------------------------------------------------------- figures

def figures(root):
    nodes = [h for h in walk(root) if h.is_node]
    props = [h for h in walk(root) if not h.is_node]
    f = collections.OrderedDict()
    f['nodes'] = len(nodes)
    f['properties'] = len(props)
    for k in KINDS:
        f['properties ' + k] = sum(1 for p in props if p.kind == k)
    for k in NODE_KINDS:
        f['nodes ' + k] = sum(1 for n in nodes if n.kind == k) + (1 if k == 'banked' else 0)
    per_cls = collections.Counter(n.cls for n in nodes)
    f['classes'] = len(per_cls)
    f['shared classes'] = sum(1 for c in per_cls.values() if c > 1)
    f['nodes of shared classes'] = sum(c for c in per_cls.values() if c > 1)
    f['non-zero defaults'] = sum(1 for p in props if p.type and not is_zero(p.type, p.value))
    f['longest key'] = max(len(h.key) for h in walk(root))
    f['longest path'] = max(len(h.path) for h in walk(root))
    f['root children'] = len(root.children)
    return f


EXPECTED = {
    'nodes': 980, 'properties': 3501,
    'properties banked': 1475, 'properties no-bank': 1993, 'properties hidden': 3,
    'properties no-bank-hidden': 2, 'properties volatile': 2, 'properties action': 26,
    'nodes banked': 430, 'nodes no-bank': 540, 'nodes hidden': 2, 'nodes no-bank-hidden': 9,
    'classes': 218, 'shared classes': 64, 'nodes of shared classes': 826,
    'non-zero defaults': 1918, 'longest key': 57, 'longest path': 125, 'root children': 58,
}

# Property instances per value type and handle template.
TEMPLATE = {'banked': 'PropertyHandle', 'no-bank': 'NoBankPropertyHandle', 'hidden': 'HiddenPropertyHandle',
            'no-bank-hidden': 'NoBankHiddenPropertyHandle', 'volatile': 'VolatilityPropertyHandle',
            'action': 'VolatilityPropertyHandle'}

EXPECTED_INSTANCES = {
    ('bool', 'PropertyHandle'): 512, ('bool', 'NoBankPropertyHandle'): 488,
    ('bool', 'HiddenPropertyHandle'): 3, ('bool', 'NoBankHiddenPropertyHandle'): 1,
    ('signed char', 'PropertyHandle'): 14,
    ('unsigned char', 'PropertyHandle'): 123, ('unsigned char', 'NoBankPropertyHandle'): 400,
    ('short', 'PropertyHandle'): 5,
    ('unsigned short', 'PropertyHandle'): 313, ('unsigned short', 'NoBankPropertyHandle'): 620,
    ('int', 'PropertyHandle'): 44, ('int', 'NoBankPropertyHandle'): 3,
    ('unsigned int', 'PropertyHandle'): 100, ('unsigned int', 'NoBankPropertyHandle'): 329,
    ('unsigned int', 'VolatilityPropertyHandle'): 2,
    ('unsigned long long', 'NoBankPropertyHandle'): 2,
    ('enum', 'PropertyHandle'): (37, 128), ('enum', 'NoBankPropertyHandle'): (39, 141),
    ('string_t<1u>', 'NoBankPropertyHandle'): 1,
    ('string_t<4u>', 'PropertyHandle'): 138,
    ('string_t<8u>', 'PropertyHandle'): 3, ('string_t<8u>', 'NoBankPropertyHandle'): 2,
    ('string_t<17u>', 'NoBankHiddenPropertyHandle'): 1,
    ('string_t<32u>', 'NoBankPropertyHandle'): 2,
    ('string_t<512u>', 'PropertyHandle'): 8,
    ('string_t<8192u>', 'PropertyHandle'): 1,
    ('Array<bool, 2u>', 'NoBankPropertyHandle'): 2,
    ('Array<unsigned char, 3u>', 'NoBankPropertyHandle'): 2,
    ('Array<unsigned char, 256u>', 'PropertyHandle'): 1,
    ('Array<unsigned short, 2u>', 'NoBankPropertyHandle'): 1,
    ('Array<unsigned short, 16u>', 'PropertyHandle'): 45,
    ('Array<unsigned short, 256u>', 'PropertyHandle'): 1,
    ('Array<unsigned long long, 256u>', 'PropertyHandle'): 3,
    ('Array<string_t<3u>, 10u>', 'PropertyHandle'): 2,
    ('Array<string_t<64u>, 64u>', 'PropertyHandle'): 16,
    ('Array<configuration::font::Enum, 16u>', 'PropertyHandle'): 1,
    ('Array<configuration::font::Enum, 33u>', 'PropertyHandle'): 7,
    ('Array<configuration::code::ocr::character_kind::type::Enum, 64u>', 'PropertyHandle'): 10,
    ('void', 'VolatilityPropertyHandle'): 26,
}


def instances(root):
    count = collections.Counter()
    enums = collections.defaultdict(set)
    for p in walk(root):
        if p.is_node:
            continue
        tpl = TEMPLATE[p.kind]
        if p.type is None:
            count[('void', tpl)] += 1
        elif p.type.cat == 'enum':
            count[('enum', tpl)] += 1
            enums[tpl].add(p.type.enum)
        else:
            count[(p.type.cpp, tpl)] += 1
    out = {}
    for k, v in count.items():
        out[k] = (len(enums[k[1]]), v) if k[0] == 'enum' else v
    return out


def layout(node, memo=None):
    """(size, alignment) of a node's record under the usual C layout rules; they hold alike on the
    32-bit target, since no member is pointer-sized or a long."""
    memo = {} if memo is None else memo
    if node.cls in memo:
        return memo[node.cls]

    def of_type(t):
        if t.cat == 'scalar':
            return t.width, t.width
        if t.cat == 'enum':
            return 4, 4
        if t.cat == 'str':
            return 4 + 4 * t.cap, 4
        es, ea = of_type(t.elem)
        a = max(4, ea)
        return align(align(4, ea) + es * t.cap, a), a

    size, al = 0, 1
    for c in node.children:
        if c.is_node:
            s, a = layout(c, memo)
        elif c.type is None:
            continue
        else:
            s, a = of_type(c.type)
        size = align(size, a) + s
        al = max(al, a)
    size = max(1, align(size, al))  # an empty record still takes a byte
    memo[node.cls] = (size, al)
    return size, al


def align(n, a):
    return (n + a - 1) // a * a


def check(root, by_path):
    bad = []
    f = figures(root)
    for k, v in f.items():
        exp = EXPECTED.get(k)
        mark = '' if exp is None or exp == v else '   <-- expected %d' % exp
        if mark:
            bad.append(k)
        print('%-28s %6d%s' % (k, v, mark))
    inst = instances(root)
    for k in sorted(set(inst) | set(EXPECTED_INSTANCES)):
        if inst.get(k) != EXPECTED_INSTANCES.get(k):
            bad.append(str(k))
            print('instances %s<%s>: %s, expected %s' % (k[1], k[0], inst.get(k), EXPECTED_INSTANCES.get(k)))
    for p in structure_problems(root):
        bad.append('structure')
        print('structure: ' + p)
    for p, n in (('/read', 81), ('/code', 29)):
        if len(by_path[p].children) != n:
            bad.append(p)
            print('%s has %d children, expected %d' % (p, len(by_path[p].children), n))
    print('settings record: %d bytes' % layout(root)[0])
    print('OK' if not bad else 'MISMATCH: ' + ', '.join(bad))
    return not bad


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('def_file')
    ap.add_argument('--check', action='store_true')
    ap.add_argument('--out')
    a = ap.parse_args()
    try:
        root, by_path = load(a.def_file)
    except DefError as e:
        print(e, file=sys.stderr)
        return 1
    if a.check:
        return 0 if check(root, by_path) else 1
    if a.out:
        sys.modules.setdefault('gentree', sys.modules[__name__])  # one module for emit and for us
        import emit
        try:
            emit.write_all(root, a.out)
        except DefError as e:
            print(e, file=sys.stderr)
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
