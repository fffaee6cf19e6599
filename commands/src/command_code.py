"""Command codes in the generators: the packed value, the C++ literal through the Code helper, and a
name-safe spelling (letters other than A-Z, a-z and 0-9 as x and two hex digits)."""


def code_value(text):
    v = 0
    for ch in text:
        v = (v << 8) | ord(ch)
    return v


def code_literal(text):
    return 'Code("' + text.replace("\\", "\\\\").replace('"', '\\"') + '")'


def mangle(text):
    return "".join(ch if ch.isalnum() else "x%02X" % ord(ch) for ch in text)
