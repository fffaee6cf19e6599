#!/usr/bin/env python3
# Frames that hold more than one thing, drawn from outside: zint's command line draws the symbols,
# Pillow lays them on grey 640 x 480 paper (uneven light, texture, ink of some darkness, a blur and
# noise), and readerd-decode reads every frame twice: as drawn, and with each good symbol alone on
# the same spot of the same paper. What reads alone must read in the crowd, and no label may be
# data that no symbol of the frame holds.
#
#   collective_frames.py draw --out DIR [--zint PATH] [--jobs N]
#       draws the frames into DIR (kept: drawn again only when this script or zint changes) and
#       writes DIR/manifest.json, what each frame holds.
#   collective_frames.py check --frames DIR --decode READERD_DECODE [--settings factory,every]
#                              [--paths as-is,camera] [--jobs N] [--results FILE] [--tree TREE_DEF]
#                              [--against RESULTS] [--peer ZXING_READS] [--only PATTERN]
#       reads every frame with that readerd-decode and prints, per case and family, the symbols
#       read alone and lost in their frame, then each lost symbol and each wrong label. Exit
#       status 1 when a symbol was lost or a label was wrong, 0 when none, 2 when it could not run.
#       --against: what changed from another build's --results file; --peer: zxing-cpp's reads of
#       the same frames (readerd_decode_collective_test writes them) in a table beside.
#   collective_frames.py every [--tree TREE_DEF]
#       prints the every-family command the check gives readerd-decode -c.
#
# The cases:
#   mixed   4-20 good symbols of mixed families at random spots, 2-4 px a module, each with its
#           quiet zone free of the others.
#   damaged one good symbol of a family at each region of the frame (corners, edges, middle) with
#           0-8 symbols of the same family whose data was scribbled over (finders, start and stop
#           patterns kept).
#   clutter one good symbol beside one item of print (ruled grid, text, grating, random bars, dot
#           screen) 3-12 modules beyond its quiet zone.
# Every frame comes from a seed of its own, so the same frames are drawn on every machine.
import argparse
import fnmatch
import hashlib
import json
import multiprocessing
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont, ImageOps

W, H = 640, 480
VERSION = "c1"  # bumped when the frames change for the same script in a way its digest does not show

DIGITS = "0123456789"
UPPER = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
ALNUM = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"


# A generator of its own (Python's random.random() is the same from a seed on every version; the
# helpers here do not lean on randrange's method, which has changed).
class Rng:
    def __init__(self, *seed):
        self.r = random.Random(int(hashlib.sha256(repr(seed).encode()).hexdigest()[:16], 16))

    def below(self, n):
        return min(n - 1, int(self.r.random() * n))

    def between(self, lo, hi):  # inclusive
        return lo + self.below(hi - lo + 1)

    def uniform(self, lo, hi):
        return lo + (hi - lo) * self.r.random()

    def pick(self, seq):
        return seq[self.below(len(seq))]

    def text(self, alphabet, n):
        return "".join(alphabet[self.below(len(alphabet))] for _ in range(n))

    def chance(self, p):
        return self.r.random() < p

    def gauss(self, sigma):
        return self.r.gauss(0, sigma)


def gs1_check(digits):
    total = 0
    for i, c in enumerate(reversed(digits)):
        total += (3 if i % 2 == 0 else 1) * int(c)
    return str((10 - total % 10) % 10)


def plessey_check(hexdigits):
    grid = [1, 1, 1, 1, 0, 1, 0, 0, 1]
    bits = [0] * (len(hexdigits) * 4 + 8)
    for i, c in enumerate(hexdigits):
        v = int(c, 16)
        for b in range(4):
            bits[4 * i + b] = (v >> b) & 1
    for i in range(len(hexdigits) * 4):
        if bits[i]:
            for j in range(9):
                bits[i + j] ^= grid[j]
    out = ""
    for nibble in range(2):
        v = 0
        for b in range(4):
            v |= bits[len(hexdigits) * 4 + 4 * nibble + b] << b
        out += "0123456789ABCDEF"[v]
    return out


def upce_to_upca(six):
    last = six[5]
    if last <= "2":
        return "0" + six[0:2] + last + "0000" + six[2:5]
    if last == "3":
        return "0" + six[0:3] + "00000" + six[3:5]
    if last == "4":
        return "0" + six[0:4] + "00000" + six[4]
    return "0" + six[0:5] + "0000" + last


# --- The families ----------------------------------------------------------------------------------
# make(rng) -> (zint's data, what readerd-decode prints). kind: "bars" (one row of bars), "stacked",
# "grid" (square modules: the scribble flips modules), "dots" (the scribble draws strokes).
# quiet: the quiet zone kept free, in modules. keep: the modules of a bar row the scribble leaves
# (start and row indicators on the left, stop on the right, and any guard inside).

def m_code128(r):
    d = r.text(UPPER + "abcdefghijklmnopqrstuvwxyz-.", r.between(4, 10))
    return d, d


def m_gs1_128(r):
    gtin = "0" + r.text(DIGITS, 12)
    batch = r.text(UPPER, r.between(1, 6))
    return "[01]" + gtin + gs1_check(gtin) + "[10]" + batch, "01" + gtin + gs1_check(gtin) + "10" + batch


def m_code39(r):
    d = r.text(UPPER + "-.", r.between(4, 9))
    return d, d


def m_code93(r):
    d = r.text(UPPER + "-.", r.between(4, 10))
    return d, d


def m_codabar(r):
    d = r.text(DIGITS + "-", r.between(4, 10))
    return "A" + d + "B", d


def m_digits(lo, hi, even=False):
    def make(r):
        n = r.between(lo, hi)
        d = r.text(DIGITS, 2 * n if even else n)
        return d, d
    return make


def m_itf14(r):
    d = r.text(DIGITS, 13)
    return d, d + gs1_check(d)


def m_uk_plessey(r):
    d = r.text("0123456789ABCDEF", r.between(4, 8))
    return d, d + plessey_check(d)


def m_ean13(r):
    # Not a leading 0 (a UPC-A) nor 978/979 (an ISBN when that family is on).
    while True:
        d = r.text("123456789", 1) + r.text(DIGITS, 11)
        if not d.startswith(("978", "979")):
            return d, d + gs1_check(d)


def m_ean8(r):
    d = r.text(DIGITS, 7)
    return d, d + gs1_check(d)


def m_upca(r):
    d = r.text(DIGITS, 11)
    return d, d + gs1_check(d)


def m_upce(r):
    six = r.text(DIGITS, 4) + r.text("123456789", 1) + r.text("56789", 1)
    return "0" + six, six + gs1_check(upce_to_upca(six))


def m_databar(limited=False):
    def make(r):
        gtin = (r.text("01", 1) if limited else r.text(DIGITS, 1)) + r.text(DIGITS, 12)
        return gtin, "01" + gtin + gs1_check(gtin)
    return make


def m_text(lo, hi):
    def make(r):
        d = r.text(ALNUM, r.between(lo, hi))
        return d, d
    return make


FAMILIES = [
    # key, name, zint options, kind, make, quiet, keep (left, right[, an inner range kept])
    dict(key="code128", name="Code 128", zint="-b CODE128", kind="bars", make=m_code128, quiet=10, keep=(11, 13)),
    dict(key="gs1_128", name="GS1-128", zint="-b GS1_128 --gs1", kind="bars", make=m_gs1_128, quiet=10),
    dict(key="code39", name="Code 39", zint="-b CODE39", kind="bars", make=m_code39, quiet=10, keep=(13, 12)),
    dict(key="code93", name="Code 93", zint="-b CODE93", kind="bars", make=m_code93, quiet=10),
    dict(key="codabar", name="Codabar", zint="-b CODABAR", kind="bars", make=m_codabar, quiet=10),
    dict(key="code11", name="Code 11", zint="-b CODE11 --vers=1", kind="bars", make=m_digits(4, 9), quiet=10),
    dict(key="i2of5", name="Interleaved 2 of 5", zint="-b C25INTER", kind="bars", make=m_digits(3, 6, True), quiet=10),
    dict(key="itf14", name="ITF-14", zint="-b ITF14 --box --border=0", kind="bars", make=m_itf14, quiet=10),
    dict(key="industrial2of5", name="Industrial 2 of 5", zint="-b C25IND", kind="bars", make=m_digits(4, 8), quiet=10),
    dict(key="iata2of5", name="IATA 2 of 5", zint="-b C25IATA", kind="bars", make=m_digits(4, 8), quiet=10),
    dict(key="matrix2of5", name="Matrix 2 of 5", zint="-b C25STANDARD", kind="bars", make=m_digits(4, 8), quiet=10),
    dict(key="msi", name="MSI Plessey", zint="-b MSI_PLESSEY --vers=1", kind="bars", make=m_digits(4, 9), quiet=10),
    dict(key="uk_plessey", name="UK Plessey", zint="-b PLESSEY", kind="bars", make=m_uk_plessey, quiet=10),
    dict(key="telepen", name="Telepen numeric", zint="-b TELEPEN_NUM", kind="bars", make=m_digits(2, 5, True),
         quiet=10),
    dict(key="ean13", name="EAN-13", zint="-b EANX", kind="bars", make=m_ean13, quiet=10, keep=(3, 3, (45, 50))),
    dict(key="ean8", name="EAN-8", zint="-b EANX", kind="bars", make=m_ean8, quiet=10),
    dict(key="upca", name="UPC-A", zint="-b UPCA", kind="bars", make=m_upca, quiet=10),
    dict(key="upce", name="UPC-E", zint="-b UPCE", kind="bars", make=m_upce, quiet=10),
    dict(key="databar", name="GS1 DataBar", zint="-b DBAR_OMN", kind="bars", make=m_databar(), quiet=4),
    dict(key="databar_stacked", name="GS1 DataBar Stacked", zint="-b DBAR_STK", kind="stacked", make=m_databar(),
         quiet=4),
    dict(key="databar_stacked_omni", name="GS1 DataBar Stacked Omni", zint="-b DBAR_OMNSTK", kind="stacked",
         make=m_databar(), quiet=4),
    dict(key="databar_limited", name="GS1 DataBar Limited", zint="-b DBAR_LTD", kind="bars", make=m_databar(True),
         quiet=4),
    dict(key="databar_expanded", name="GS1 DataBar Expanded", zint="-b DBAR_EXP --gs1", kind="bars", make=m_gs1_128,
         quiet=4),
    dict(key="databar_expanded_stacked", name="GS1 DataBar Expanded Stacked", zint="-b DBAR_EXPSTK --gs1 --cols=2",
         kind="stacked", make=m_gs1_128, quiet=4),
    dict(key="pdf417", name="PDF417", zint="-b PDF417", kind="stacked", make=m_text(8, 30), quiet=2, keep=(34, 35)),
    dict(key="micro_pdf417", name="MicroPDF417", zint="-b MICROPDF417", kind="stacked", make=m_text(5, 16), quiet=2,
         keep=(10, 11)),
    dict(key="codablock_f", name="Codablock F", zint="-b CODABLOCKF", kind="stacked", make=m_text(8, 24), quiet=10,
         keep=(22, 24)),
    dict(key="qr", name="QR Code", zint="-b QRCODE", kind="grid", make=m_text(5, 30), quiet=4),
    dict(key="micro_qr", name="Micro QR", zint="-b MICROQR", kind="grid", make=m_text(3, 9), quiet=2),
    dict(key="data_matrix", name="Data Matrix", zint="-b DATAMATRIX --square", kind="grid", make=m_text(5, 30),
         quiet=2),
    dict(key="aztec", name="Aztec", zint="-b AZTEC", kind="grid", make=m_text(5, 30), quiet=2),
    dict(key="han_xin", name="Han Xin", zint="-b HANXIN", kind="grid", make=m_text(5, 30), quiet=3),
    dict(key="dotcode", name="DotCode", zint="-b DOTCODE", kind="dots", make=m_text(5, 20), quiet=3),
    dict(key="maxicode", name="MaxiCode", zint="-b MAXICODE", kind="dots", make=m_text(5, 30), quiet=2),
]
BY_KEY = {f["key"]: f for f in FAMILIES}
# The families of the damaged case: every 2D family and three linear ones.
DAMAGED = ["qr", "micro_qr", "data_matrix", "aztec", "pdf417", "micro_pdf417", "dotcode", "maxicode", "han_xin",
           "codablock_f", "code128", "code39", "ean13"]
CLUTTER = ["grid", "text", "grating", "bars", "dots"]
REGIONS = ["top-left", "top", "top-right", "left", "middle", "right", "bottom-left", "bottom", "bottom-right"]
# How many frames each case draws.
MIXED_FRAMES = 48
DENSE_FRAMES = 8  # mixed frames of twenty symbols, the factory's most labels a frame
CLUTTER_ROUNDS = 3  # frames a (family, item) pair


# --- Drawing a symbol --------------------------------------------------------------------------------

class Drawer:
    def __init__(self, zint, work):
        self.zint = zint
        self.work = work
        self.count = 0

    # zint's drawing of the data as an ink mask (255: ink), cropped to its ink for bars and stacked
    # codes (zint's own margins and box dropped: the quiet zone is the frame's paper).
    def draw(self, family, data, px, rng, text, short=False):
        opts = family["zint"].split()
        if family["key"] == "maxicode":
            scale = 1  # zint draws MaxiCode's hexagons out of place below about 0.7: made smaller after
        elif family["key"] == "dotcode":
            scale = {2: 1.5, 3: 1.5, 4: 2}[px]  # dots 2 px apart read nowhere alone: 3 px at least
        else:
            scale = px / 2
        opts += ["--scale=%g" % scale]
        if family["kind"] == "bars" and not family["key"].startswith("databar"):
            opts += ["--height=%d" % (rng.between(8, 14) if short else rng.between(10, 24))]
        if family["kind"] in ("bars", "stacked") and not text:
            opts += ["--notext"]
        self.count += 1
        path = os.path.join(self.work, "s%d.png" % self.count)
        cmd = [self.zint] + opts + ["-o", path, "-d", data]
        run = subprocess.run(cmd, capture_output=True, text=True)
        if run.returncode >= 5 or not os.path.exists(path):
            raise RuntimeError("zint failed: %s: %s" % (" ".join(cmd), run.stdout + run.stderr))
        with Image.open(path) as im:
            mask = ImageOps.invert(im.convert("L"))
        os.unlink(path)
        if family["key"] == "maxicode":
            width = {2: 90, 3: 105, 4: 120}[px]
            mask = mask.resize((width, round(width * mask.size[1] / mask.size[0])), Image.Resampling.LANCZOS)
        if family["kind"] in ("bars", "stacked"):
            mask = mask.crop(mask.getbbox())
        return mask


# Scribbles over a symbol's data, keeping what finds it: bar rows get random modules between their
# start and stop patterns; square modules are redrawn at random outside the finders, timing and
# format areas; dots and hexagons get strokes of ink and of paper.
def scribble(family, mask, px, rng):
    kind = family["kind"]
    w, h = mask.size
    out = mask.copy()
    draw = ImageDraw.Draw(out)
    if kind in ("bars", "stacked"):
        left, right = family["keep"][0], family["keep"][1]
        inner = family["keep"][2] if len(family["keep"]) > 2 else None
        modules = w // px
        # Rows of the symbol: runs of pixel rows with the same pattern; a row nearly all ink is a separator.
        rows, start = [], 0
        line = lambda y: mask.crop((0, y, w, y + 1)).tobytes()
        previous = line(0)
        for y in range(1, h + 1):
            current = line(y) if y < h else None
            if current != previous:
                rows.append((start, y, previous))
                start, previous = y, current
        for y0, y1, pattern in rows:
            if sum(1 for b in pattern if b > 127) > 0.85 * w or y1 - y0 < 2:
                continue
            for m in range(left, modules - right):
                if inner and inner[0] <= m < inner[1]:
                    continue
                if rng.chance(0.7):
                    draw.rectangle((m * px, y0, m * px + px - 1, y1 - 1), fill=255 if rng.chance(0.5) else 0)
        return out
    if kind == "grid":
        cols, rows = w // px, h // px
        key = family["key"]

        def kept(r, c):
            if key == "qr":
                return ((r < 9 and c < 9) or (r < 9 and c >= cols - 8) or (r >= rows - 8 and c < 9) or r == 6
                        or c == 6)
            if key == "micro_qr":
                return (r < 9 and c < 9) or r == 0 or c == 0
            if key == "data_matrix":
                return r == 0 or c == 0 or r == rows - 1 or c == cols - 1
            if key == "aztec":
                return abs(r - rows // 2) <= 7 and abs(c - cols // 2) <= 7
            if key == "han_xin":
                return (r < 9 or r >= rows - 9) and (c < 9 or c >= cols - 9)
            return False

        for r in range(rows):
            for c in range(cols):
                if not kept(r, c) and rng.chance(0.6):
                    draw.rectangle((c * px, r * px, c * px + px - 1, r * px + px - 1),
                                   fill=255 if rng.chance(0.5) else 0)
        return out
    # Dots: strokes across all but the middle (MaxiCode's bullseye and its orientation hexagons).
    keep = (w * 0.28, h * 0.28, w * 0.72, h * 0.72) if family["key"] == "maxicode" else None
    strokes = rng.between(10, 18)
    for i in range(strokes):
        for _ in range(20):
            x0, y0 = rng.uniform(0, w), rng.uniform(0, h)
            x1, y1 = x0 + rng.uniform(-w / 2, w / 2), y0 + rng.uniform(-h / 2, h / 2)
            if keep is None or not segment_meets_box((x0, y0, x1, y1), keep):
                break
        else:
            continue
        draw.line((x0, y0, x1, y1), fill=255 if i % 2 == 0 else 0, width=max(2, int(px * rng.uniform(0.8, 1.6))))
    return out


def segment_meets_box(seg, box):
    x0, y0, x1, y1 = seg
    for k in range(21):
        t = k / 20
        x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
        if box[0] - 4 <= x <= box[2] + 4 and box[1] - 4 <= y <= box[3] + 4:
            return True
    return False


def turn(mask, quarter, angle):
    if quarter:
        mask = mask.transpose([None, Image.Transpose.ROTATE_90, Image.Transpose.ROTATE_180,
                               Image.Transpose.ROTATE_270][quarter])
    if angle:
        mask = mask.rotate(angle, resample=Image.Resampling.BICUBIC, expand=True, fillcolor=0)
    return mask


# --- Other print -----------------------------------------------------------------------------------

def clutter_item(kind, px, rng):
    w, h = rng.between(90, 200), rng.between(70, 150)
    item = Image.new("L", (w, h), 0)
    d = ImageDraw.Draw(item)
    if kind == "grid":
        step = rng.between(6, 18)
        thick = rng.between(1, 2)
        for x in range(0, w, step):
            d.rectangle((x, 0, x + thick - 1, h - 1), fill=255)
        for y in range(0, h, step):
            d.rectangle((0, y, w - 1, y + thick - 1), fill=255)
    elif kind == "text":
        font = ImageFont.load_default()
        small = Image.new("L", ((w + 1) // 2, (h + 1) // 2), 0)
        sd = ImageDraw.Draw(small)
        y = 0
        while y < small.size[1] - 8:
            words = " ".join(rng.text("abcdefghijklmnopqrstuvwxyzABCDEFGH0123456789", rng.between(2, 8))
                             for _ in range(6))
            sd.text((0, y), words, fill=255, font=font)
            y += 11
        item = small.resize((w, h), Image.Resampling.NEAREST)
    elif kind == "grating":
        period = rng.between(max(3, px), 3 * px + 4)
        bar = max(1, period // 2)
        angle = rng.pick([0, 0, 90, 45, 30, 60])
        big = Image.new("L", (w * 2, h * 2), 0)
        bd = ImageDraw.Draw(big)
        for x in range(0, 2 * w, period):
            bd.rectangle((x, 0, x + bar - 1, 2 * h - 1), fill=255)
        big = big.rotate(angle, resample=Image.Resampling.BICUBIC)
        item = big.crop((w // 2, h // 2, w // 2 + w, h // 2 + h))
    elif kind == "bars":
        x = 0
        while x < w:
            bw = px * rng.between(1, 4)
            d.rectangle((x, 0, min(w, x + bw) - 1, h - 1), fill=255)
            x += bw + px * rng.between(1, 4)
    else:  # a dot screen
        pitch = rng.between(4, 9)
        radius = rng.uniform(0.8, pitch / 2.5)
        for y in range(0, h, pitch):
            for x in range(0, w, pitch):
                off = pitch / 2 if (y // pitch) % 2 else 0
                d.ellipse((x + off - radius, y - radius, x + off + radius, y + radius), fill=255)
    return item


# --- Paper and frames --------------------------------------------------------------------------------

class Paper:
    """The ground a frame's symbols lie on, and how the camera sees them: every frame and its alone
    frames share one of these."""

    def __init__(self, rng, noise_tiles):
        base = rng.between(170, 232)
        amp = rng.between(0, 22)
        grad = Image.linear_gradient("L").resize((W, H), Image.Resampling.BILINEAR)
        if rng.chance(0.5):
            grad = grad.transpose(Image.Transpose.FLIP_TOP_BOTTOM)
        if rng.chance(0.5):
            grad = grad.rotate(90, expand=True).resize((W, H), Image.Resampling.BILINEAR)
        paper = grad.point(lambda v: max(0, min(255, int(base + (v - 128) * amp / 128))))
        # A soft texture: a coarse random field enlarged.
        coarse = Image.new("L", (W // 16, H // 16))
        coarse.putdata([128 + int(rng.gauss(3)) for _ in range((W // 16) * (H // 16))])
        texture = coarse.resize((W, H), Image.Resampling.BICUBIC)
        self.paper = ImageChops.add(paper, texture, 1.0, -128)
        ratio = rng.uniform(0.08, 0.35)
        self.ink = self.paper.point(lambda v: int(v * ratio))
        self.blur = rng.pick([0, 0.4, 0.6, 0.8])
        tile = rng.below(len(noise_tiles))
        self.shown = dict(paper=base, light=amp, ink=round(ratio, 2), blur=self.blur, noise=[0, 2, 4, 6][tile])
        self.noise = ImageChops.offset(noise_tiles[tile], rng.below(W), rng.below(H)) if noise_tiles[tile] else None

    def frame(self, mask):
        shown = Image.composite(self.ink, self.paper, mask)
        if self.blur:
            shown = shown.filter(ImageFilter.GaussianBlur(self.blur))
        if self.noise is not None:
            shown = ImageChops.add(shown, self.noise, 1.0, -128)
        return shown


def noise_tiles():
    tiles = [None]
    for k, sigma in enumerate((2, 4, 6)):
        r = random.Random(1000 + k)
        tile = Image.new("L", (W, H))
        tile.putdata([max(0, min(255, int(round(128 + r.gauss(0, sigma))))) for _ in range(W * H)])
        tiles.append(tile)
    return tiles


class Layout:
    """Spots of a frame: a symbol's box with its quiet zone is kept free of every other's."""

    def __init__(self):
        self.boxes = []

    def free(self, box):
        if box[0] < 0 or box[1] < 0 or box[2] > W or box[3] > H:
            return False
        return all(box[2] <= b[0] or b[2] <= box[0] or box[3] <= b[1] or b[3] <= box[1] for b in self.boxes)

    def take(self, box):
        self.boxes.append(box)


class Builder:
    def __init__(self, out, zint):
        self.out = out
        self.work = tempfile.mkdtemp(prefix=".zint-", dir=out)
        self.drawer = Drawer(zint, self.work)
        self.tiles = noise_tiles()
        self.used = set()

    def data(self, family, rng):
        while True:
            raw, expected = family["make"](rng)
            # Distinct data in a frame: a label tells its symbol. The product-key reading ends the
            # search at a 15-byte Code 128 when every family is on: no such symbol.
            if expected not in self.used and not (family["key"] == "code128" and len(expected) == 15):
                self.used.add(expected)
                return raw, expected

    def symbol(self, family, px, rng, damaged=False, turned=True, short=False):
        raw, expected = self.data(family, rng)
        mask = self.drawer.draw(family, raw, px, rng, text=not damaged and not short and rng.chance(0.5), short=short)
        if damaged:
            mask = scribble(family, mask, px, rng)
        quarter = rng.below(4) if turned and rng.chance(0.3) else 0
        # A small turn of 2 px modules leaves a grid few readers read: such symbols turn by quarters only.
        angle = rng.uniform(-4, 4) if turned and rng.chance(0.4) and px >= 3 else 0
        mask = turn(mask, quarter, angle)
        return dict(family=family["key"], data=expected, px=px, damaged=damaged, mask=mask,
                    quiet=family["quiet"] * px, angle=round(quarter * 90 + angle, 1))

    def place(self, layout, s, rng, region=None, tries=300):
        w, h = s["mask"].size
        q = s["quiet"]
        for _ in range(tries):
            if region is None:
                x = rng.between(q, W - w - q) if W - w - 2 * q >= 0 else -1
                y = rng.between(q, H - h - q) if H - h - 2 * q >= 0 else -1
            else:
                x, y = region_spot(region, w, h, q, rng)
            box = (x - q, y - q, x + w + q, y + h + q)
            if x >= 0 and y >= 0 and layout.free(box):
                layout.take(box)
                s["box"] = (x, y, x + w, y + h)
                return True
        return False

    def emit(self, name, case, paper, symbols, items, info):
        mask = Image.new("L", (W, H), 0)
        for s in symbols:
            mask.paste(s["mask"], s["box"][:2], s["mask"])
        for item, (x, y) in items:
            mask.paste(item, (x, y), item)
        paper.frame(mask).save(os.path.join(self.out, name + ".png"))
        listed = []
        for i, s in enumerate(symbols):
            entry = dict(family=s["family"], data=s["data"], px=s["px"], angle=s["angle"], box=list(s["box"]),
                         damaged=s["damaged"])
            if not s["damaged"]:
                alone = Image.new("L", (W, H), 0)
                alone.paste(s["mask"], s["box"][:2], s["mask"])
                entry["alone"] = "%s_alone%02d" % (name, i)
                paper.frame(alone).save(os.path.join(self.out, entry["alone"] + ".png"))
            listed.append(entry)
        self.used = set()
        return dict(frame=name, case=case, symbols=listed, look=paper.shown, **info)

    def mixed(self, n):
        rng = Rng("mixed", n)
        paper = Paper(rng, self.tiles)
        dense = n >= MIXED_FRAMES
        want = 20 if dense else 4 + n % 17  # 4 to 20 in turn, then frames of 20
        layout, symbols = Layout(), []
        # The families in turn from a place of the frame's own; a dense frame passes over a family
        # that finds no room and takes the next, until it holds twenty.
        order = [FAMILIES[(n * 7 + k) % len(FAMILIES)] for k in range(2 * len(FAMILIES) if dense else want)]
        for family in order:
            if len(symbols) == want:
                break
            for attempt in range(2 if dense else 6):
                # Bars at 2-3 px a module mostly, and everything small in a crowd: more of them fit.
                bars = family["kind"] in ("bars", "stacked")
                if attempt >= 2:
                    px = 2
                elif want >= 12:
                    px = 2 if bars else 3
                else:
                    px = rng.pick([2, 2, 3, 4]) if bars else rng.between(2, 4)
                s = self.symbol(family, px, rng, short=want >= 12 or attempt >= 2)
                if self.place(layout, s, rng):
                    symbols.append(s)
                    break
        return self.emit("mixed%02d" % n, "mixed", paper, symbols, [], dict(want=want))

    def damaged(self, key, k):
        family, region = BY_KEY[key], REGIONS[k]
        rng = Rng("damaged", key, region)
        paper = Paper(rng, self.tiles)
        layout = Layout()
        px = 2 + k % 3
        good = self.symbol(family, px, rng, turned=family["kind"] != "bars" or rng.chance(0.5))
        for _ in range(20):
            if self.place(layout, good, rng, region):
                break
            px = max(2, px - 1)
            good = self.symbol(family, px, rng)
        else:
            raise RuntimeError("no room for %s at %s" % (key, region))
        symbols = [good]
        broken = (k * 4 + len(key)) % 9  # 0 to 8 over the regions
        for _ in range(broken):
            s = self.symbol(family, rng.between(2, 4), rng, damaged=True)
            if self.place(layout, s, rng):
                symbols.append(s)
        return self.emit("damaged_%s_%s" % (key, region), "damaged", paper, symbols, [],
                         dict(family=key, region=region, scribbled=len(symbols) - 1))

    def clutter(self, key, kind, round_):
        family = BY_KEY[key]
        rng = Rng("clutter", key, kind, round_)
        paper = Paper(rng, self.tiles)
        for _ in range(50):
            px = rng.between(2, 4)
            s = self.symbol(family, px, rng)
            layout = Layout()
            if not self.place(layout, s, rng):
                continue
            item = clutter_item(kind, px, rng)
            gap = s["quiet"] + px * rng.between(3, 12)
            spot = beside(s["box"], item.size, gap, rng)
            if spot is not None:
                break
        else:
            raise RuntimeError("no room for %s beside %s" % (kind, key))
        x, y, iw, ih, side = spot
        return self.emit("clutter_%s_%s_%d" % (key, kind, round_), "clutter", paper, [s],
                         [(item.crop((0, 0, iw, ih)), (x, y))],
                         dict(family=key, item=kind, gap_modules=(gap - s["quiet"]) // px, side=side))


def region_spot(region, w, h, q, rng):
    j = lambda: rng.between(0, 12)
    xs = {"left": q + j(), "middle": (W - w) // 2 + rng.between(-20, 20), "right": W - w - q - j()}
    ys = {"top": q + j(), "middle": (H - h) // 2 + rng.between(-20, 20), "bottom": H - h - q - j()}
    if region == "middle":
        return xs["middle"], ys["middle"]
    if region in ("top", "bottom"):
        return xs["middle"], ys[region]
    if region in ("left", "right"):
        return xs[region], ys["middle"]
    v, u = region.split("-")
    return xs[u], ys[v]


def beside(box, size, gap, rng):
    """A spot for an item `gap` pixels from the symbol's box on one side, within the frame (the item
    cut down where the frame ends, to no less than 24 px)."""
    x0, y0, x1, y1 = box
    iw, ih = size
    sides = ["left", "right", "above", "below"]
    start = rng.below(4)
    for k in range(4):
        side = sides[(start + k) % 4]
        if side == "left":
            x, y = x0 - gap - iw, (y0 + y1 - ih) // 2
        elif side == "right":
            x, y = x1 + gap, (y0 + y1 - ih) // 2
        elif side == "above":
            x, y = (x0 + x1 - iw) // 2, y0 - gap - ih
        else:
            x, y = (x0 + x1 - iw) // 2, y1 + gap
        # Cut the item to the frame.
        cx0, cy0 = max(0, x), max(0, y)
        cx1, cy1 = min(W, x + iw), min(H, y + ih)
        if cx1 - cx0 >= 24 and cy1 - cy0 >= 24:
            return cx0, cy0, cx1 - cx0, cy1 - cy0, side
    return None


builder = None


def start_builder(out, zint):
    global builder
    builder = Builder(out, zint)


def build(task):
    return getattr(builder, task[0])(*task[1:])


def digest(zint):
    # The drawing code of this script: a change to its head or to the reading part keeps the frames.
    me = open(os.path.abspath(__file__), "rb").read()
    me = me[me.index(b"\nW, H = "):me.index(b"# --- Reading them")]
    version = subprocess.run([zint, "--version"], capture_output=True, text=True).stdout
    import PIL
    return hashlib.sha256(me + version.encode() + PIL.__version__.encode() + VERSION.encode()).hexdigest()[:16]


def draw(args):
    stamp = digest(args.zint)
    manifest = os.path.join(args.out, "manifest.json")
    if os.path.exists(manifest):
        with open(manifest) as f:
            if json.load(f).get("digest") == stamp:
                print("frames kept in %s" % args.out)
                return 0
    os.makedirs(args.out, exist_ok=True)
    for name in os.listdir(args.out):
        if name.endswith(".png") or name == "manifest.json":
            os.unlink(os.path.join(args.out, name))
    tasks = [("mixed", n) for n in range(MIXED_FRAMES + DENSE_FRAMES)]
    tasks += [("damaged", key, k) for key in DAMAGED for k in range(len(REGIONS))]
    tasks += [("clutter", f["key"], kind, r) for f in FAMILIES for kind in CLUTTER for r in range(CLUTTER_ROUNDS)]
    with multiprocessing.Pool(args.jobs, initializer=start_builder, initargs=(args.out, args.zint)) as pool:
        frames = pool.map(build, tasks, chunksize=4)
    for name in os.listdir(args.out):
        if name.startswith(".zint-"):
            shutil.rmtree(os.path.join(args.out, name))
    with open(manifest + ".new", "w") as f:
        json.dump(dict(digest=stamp, frames=frames), f, indent=0)
    os.replace(manifest + ".new", manifest)
    alone = sum(1 for fr in frames for s in fr["symbols"] if "alone" in s)
    print("drew %d frames and %d alone frames in %s" % (len(frames), alone, args.out))
    return 0


# --- Reading them ------------------------------------------------------------------------------------

LABEL = re.compile(r"^(?P<path>.+?): (?P<head>.*?) \((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\) \((-?\d+),(-?\d+)\) "
                   r"\((-?\d+),(-?\d+)\) (?P<data>.*)$")
# Labels of the text families (readerd-decode's OCR reads the human-readable lines and the text
# items): counted apart, not as wrong.
TEXT_NAMES = {"Passport", "Visa A", "Visa B", "Travel document 1", "Travel document 2", "ISBN",
              "Japanese book price", "Japanese driving licence", "Japanese personal number", "Free line OCR",
              "Japanese street address", "OCR-B", "OCR-A", "MS Gothic", "MS Mincho", "MICR E-13B", "Payment slip",
              "OCR", "OCR G2 slot 1", "OCR G2 slot 2", "OCR G2 slot 3", "OCR G2 slot 4", "OCR G2 date",
              "OCR G2 dot date", "OCR G2 delivery slip"}


def default_tree():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../settings/tree/tree.def")


def every_family(tree):
    """scripts/cost-bench's every-family command, without the switches that make a UPC/EAN symbol
    need an add-on or a composite part (with them no EAN or UPC drawn here reads at all)."""
    switches = []
    for line in open(tree):
        f = line.split()
        if len(f) >= 4 and f[0] == "prop" and re.fullmatch(r"/read/[a-z0-9_]+", f[2]) and f[3] == "bool":
            name = f[2][len("/read/"):]
            if "addon" not in name and name != "composite_ean":
                switches.append('"%s":true' % name)
    return 'set "read":{%s}' % ",".join(switches)


def decode(binary, commands, as_is, frames_dir, names, jobs):
    """Labels of each picture: {name: [(symbology name, data, centre x, centre y)]}."""
    chunks = [names[i:i + 40] for i in range(0, len(names), 40)]

    def run(chunk):
        cmd = [binary]
        for c in commands:
            cmd += ["-c", c]
        if as_is:
            cmd.append("--as-is")
        cmd += [os.path.join(frames_dir, n + ".png") for n in chunk]
        if len(chunk) == 1:
            cmd += cmd[-1:]  # two paths: every label line names its picture
        p = subprocess.run(cmd, capture_output=True)
        if p.returncode not in (0, 1):
            raise RuntimeError("%s ended with status %d on %s: %s" % (binary, p.returncode, " ".join(chunk),
                                                                      p.stderr.decode(errors="replace")[-400:]))
        labels = {n: [] for n in chunk}
        seen = set()
        for line in p.stdout.decode("latin-1").splitlines():
            m = LABEL.match(line)
            if not m:
                continue
            if len(chunk) == 1:
                if line in seen:
                    continue
                seen.add(line)
            name = os.path.basename(m.group("path"))[:-4]
            xy = [int(v) for v in m.groups()[2:10]]
            labels[name].append((m.group("head").rsplit(" ", 2)[0], unescape(m.group("data")),
                                 sum(xy[0::2]) / 4, sum(xy[1::2]) / 4))
        return labels

    out = {}
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for labels in pool.map(run, chunks):
            out.update(labels)
    return out


def unescape(text):
    return re.sub(r"\\x([0-9A-F]{2})", lambda m: chr(int(m.group(1), 16)), text)


def inside(x, y, box):
    return box[0] <= x <= box[2] and box[1] <= y <= box[3]


def sort_labels(frame, labels, symbols):
    """The labels of a picture that are no symbol's data (text and Codablock F rows apart)."""
    wrong, rows, text = [], 0, 0
    allowed = {s["data"] for s in frame["symbols"]}
    for name, data, x, y in labels:
        if name in TEXT_NAMES:
            text += 1
        elif data in allowed:
            pass
        elif name == "Code 128" and any(s["family"] == "codablock_f" and inside(x, y, s["box"]) for s in symbols):
            rows += 1  # a row of a Codablock F read as Code 128 while Codablock F is off
        else:
            wrong.append((name, data, x, y))
    return wrong, rows, text


def check(args):
    with open(os.path.join(args.frames, "manifest.json")) as f:
        frames = [fr for fr in json.load(f)["frames"] if fnmatch.fnmatchcase(fr["frame"], args.only)]
    if not frames:
        raise ValueError("no frame matches %s" % args.only)
    names = []
    for fr in frames:
        names.append(fr["frame"])
        names += [s["alone"] for s in fr["symbols"] if "alone" in s]
    tree = args.tree or default_tree()
    settings = {"factory": [], "every": [every_family(tree)]}
    results = []  # (setting, path, case, frame, family, detail, data, alone, crowd, px, angle)
    wrong = []  # (setting, path, case, picture, symbology, data, x, y, where)
    aside = {}  # (setting, path) -> [Codablock F rows, text labels]
    report = []
    for setting in args.settings.split(","):
        for path in args.paths.split(","):
            labels = decode(args.decode, settings[setting], path == "as-is", args.frames, names, args.jobs)
            tally = aside.setdefault((setting, path), [0, 0])
            for fr in frames:
                detail = fr.get("region") or fr.get("item") or "%d symbols" % len(fr["symbols"])
                alone_labels = set()
                for s in fr["symbols"]:
                    if "alone" not in s:
                        continue
                    got = labels[s["alone"]]
                    bad, rows, text = sort_labels(dict(symbols=[s]), got, [s])
                    tally[0] += rows
                    tally[1] += text
                    for name, data, x, y in bad:
                        wrong.append((setting, path, fr["case"], s["alone"], name, data, x, y, "alone"))
                    alone_labels |= {(n, d) for n, d, _, _ in got}
                    alone = any(d == s["data"] for _, d, _, _ in got)
                    crowd = any(d == s["data"] for _, d, _, _ in labels[fr["frame"]])
                    results.append((setting, path, fr["case"], fr["frame"], s["family"], detail, s["data"],
                                    alone, crowd, s["px"], s["angle"]))
                bad, rows, text = sort_labels(fr, labels[fr["frame"]], fr["symbols"])
                tally[0] += rows
                tally[1] += text
                for name, data, x, y in bad:
                    where = "also alone" if (name, data) in alone_labels else "frame only"
                    wrong.append((setting, path, fr["case"], fr["frame"], name, data, x, y, where))
            report.append(table(setting, path, results, wrong, aside[(setting, path)]))
    if args.peer:
        report.append(peer_table(args.peer, frames))
    lost = [r for r in results if r[7] and not r[8]]
    text = "\n".join(report)
    text += "\nLost (read alone, not in their frame): %d\n" % len(lost)
    looks = {fr["frame"]: fr.get("look", {}) for fr in frames}
    for r in lost:
        look = looks[r[3]]
        text += "  %s %s %s: %s \"%s\" (%s px, %s deg; blur %s, noise %s)\n" % (
            r[0], r[1], os.path.join(args.frames, r[3] + ".png"), BY_KEY[r[4]]["name"], r[6], r[9], r[10],
            look.get("blur", "?"), look.get("noise", "?"))
    text += "Wrong labels (no symbol's data): %d\n" % len(wrong)
    for w in wrong:
        text += "  %s %s %s: %s \"%s\" at (%d,%d), %s\n" % (w[0], w[1], os.path.join(args.frames, w[3] + ".png"), w[4],
                                                          w[5], w[6], w[7], w[8])
    for (setting, path), (rows, texts) in aside.items():
        read = [r for r in results if r[0] == setting and r[1] == path and r[7]]
        kept = sum(1 for r in read if r[8])
        nw = sum(1 for w in wrong if w[0] == setting and w[1] == path)
        text += "SUMMARY %s %s: %d of %d read alone read in their frame (%.1f %%), lost %d, wrong labels %d\n" % (
            setting, path, kept, len(read), 100.0 * kept / max(1, len(read)), len(read) - kept, nw)
    if args.against:
        text += against(args.against, results, wrong)
    print(text, end="")
    if args.results:
        with open(args.results, "w") as f:
            for r in results:
                f.write("symbol\t%s\n" % "\t".join(str(int(v)) if isinstance(v, bool) else str(v) for v in r))
            for w in wrong:
                f.write("wrong\t%s\n" % "\t".join(str(v) for v in w))
    return 1 if lost or wrong else 0


def against(path, results, wrong):
    """What changed from another build's --results file, over the runs both measured."""
    before, before_wrong = {}, set()
    for line in open(path):
        f = line.rstrip("\n").split("\t")
        if f[0] == "symbol":
            before[(f[1], f[2], f[4], f[7])] = (f[8] == "1", f[9] == "1")
        elif f[0] == "wrong":
            before_wrong.add(tuple(f[1:7]))
    runs = {(k[0], k[1]) for k in before}
    out = "\nAgainst %s:\n" % path
    for run in sorted({(r[0], r[1]) for r in results} & runs):
        mine = [r for r in results if (r[0], r[1]) == run and (r[0], r[1], r[3], r[6]) in before]
        newly_lost = [r for r in mine if r[7] and not r[8] and before[(r[0], r[1], r[3], r[6])][1]]
        newly_kept = [r for r in mine if r[7] and r[8] and before[(r[0], r[1], r[3], r[6])] == (True, False)]
        alone_lost = [r for r in mine if not r[7] and before[(r[0], r[1], r[3], r[6])][0]]
        new_wrong = [w for w in wrong if (w[0], w[1]) == run and tuple(str(v) for v in w[:6]) not in before_wrong]
        out += "  %s %s: %d read in their frame now and not before, %d lost now that read before, %d no longer " \
               "read alone, %d new wrong labels\n" % (run[0], run[1], len(newly_kept), len(newly_lost),
                                                      len(alone_lost), len(new_wrong))
        for r in newly_lost:
            out += "    lost now: %s %s \"%s\"\n" % (r[3], BY_KEY[r[4]]["name"], r[6])
        for r in alone_lost:
            out += "    no longer read alone: %s %s \"%s\"\n" % (r[3], BY_KEY[r[4]]["name"], r[6])
    return out


def peer_text(fmt, text):
    """zxing-cpp's text in the form readerd-decode prints: no bracketed AIs or group separators, a
    DataBar's GTIN with its AI, Codabar without its start and stop, UPC-E without its number system."""
    plain = "".join(c for c in unescape(text) if c not in "()\x1d ")
    if fmt == "DataBar" and len(plain) == 14:
        plain = "01" + plain
    if fmt == "Codabar" and len(plain) >= 2 and plain[0] in "ABCDabcd" and plain[-1] in "ABCDabcd":
        plain = plain[1:-1]
    if fmt == "UPC-E" and len(plain) == 8:
        plain = plain[1:]
    return plain


def peer_table(path, frames):
    """zxing-cpp's reads of the same frames (a file of PICTURE, FORMAT, TEXT lines): the measure of
    what a reader that reads every symbol it finds keeps."""
    reads = {}
    for line in open(path):
        f = line.rstrip("\n").split("\t")
        if len(f) == 3:
            reads.setdefault(f[0], set()).add(peer_text(f[1], f[2]))
    out = ["== zxing-cpp 1.4 (ReadBarcodes, every format it has), the same frames =="]
    for case in ("mixed", "damaged", "clutter"):
        tally = {}
        for fr in frames:
            if fr["case"] != case:
                continue
            for s in fr["symbols"]:
                if "alone" not in s:
                    continue
                t = tally.setdefault(s["family"], [0, 0, 0])
                t[0] += 1
                if s["data"] in reads.get(s["alone"], ()):
                    t[1] += 1
                    t[2] += s["data"] not in reads.get(fr["frame"], ())
        alone = sum(t[1] for t in tally.values())
        lost = sum(t[2] for t in tally.values())
        out.append("%s: %d read alone, %d of them lost in their frame (%.1f %% kept)" % (
            case, alone, lost, 100.0 * (alone - lost) / max(1, alone)))
        out.append("  " + ", ".join("%s %d/%d lost %d" % (BY_KEY[k]["name"], t[1], t[0], t[2])
                                    for k, t in sorted(tally.items(), key=lambda kv: FAMILIES.index(BY_KEY[kv[0]]))
                                    if t[1]))
    return "\n".join(out) + "\n"


def table(setting, path, results, wrong, aside):
    mine = [r for r in results if r[0] == setting and r[1] == path]
    how = "readerd-decode --as-is" if path == "as-is" else "readerd-decode, camera path"
    out = ["== %s settings, %s ==" % ("factory" if setting == "factory" else "every family on", how)]
    for case in ("mixed", "damaged", "clutter"):
        rows = [r for r in mine if r[2] == case]
        alone = [r for r in rows if r[7]]
        lost = [r for r in alone if not r[8]]
        nw = sum(1 for w in wrong if w[0] == setting and w[1] == path and w[2] == case)
        out.append("%s: %d good symbols, %d read alone, %d of them lost in their frame (%.1f %% kept); "
                   "%d wrong labels" % (case, len(rows), len(alone), len(lost),
                                        100.0 * (len(alone) - len(lost)) / max(1, len(alone)), nw))
        out.append("  %-29s %9s %5s %5s  %s" % ("family", "alone/all", "lost", "kept",
                                                 {"mixed": "lost in frames of", "damaged": "lost at",
                                                  "clutter": "lost beside"}[case]))
        for f in FAMILIES:
            drawn = [r for r in rows if r[4] == f["key"]]
            if not drawn:
                continue
            fr = [r for r in drawn if r[7]]
            fl = [r for r in fr if not r[8]]
            where = {}
            for r in fl:
                where[r[5]] = where.get(r[5], 0) + 1
            # "5 symbols" before "12 symbols".
            order = lambda kv: (int(kv[0].split()[0]) if kv[0][0].isdigit() else 0, kv[0])
            shown = ", ".join("%s %d" % kv for kv in sorted(where.items(), key=order))
            out.append("  %-29s %4d/%-4d %5d %4.0f%%  %s" % (f["name"], len(fr), len(drawn), len(fl),
                                                            100.0 * (len(fr) - len(fl)) / max(1, len(fr)), shown))
        if case != "mixed":
            where = {}
            for r in alone:
                w = where.setdefault(r[5], [0, 0])
                w[0] += 1
                w[1] += not r[8]
            out.append("  lost by %s: %s" % ("region" if case == "damaged" else "item",
                                             ", ".join("%s %d/%d" % (k, v[1], v[0]) for k, v in sorted(where.items()))))
    out.append("aside: %d Codablock F rows read as Code 128 (Codablock F off), %d text labels" % tuple(aside))
    return "\n".join(out) + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = p.add_subparsers(dest="command", required=True)
    d = sub.add_parser("draw", help="draw the frames into a folder")
    d.add_argument("--out", required=True)
    d.add_argument("--zint", default="zint")
    d.add_argument("--jobs", type=int, default=2)
    c = sub.add_parser("check", help="read the frames with a readerd-decode and print what was lost")
    c.add_argument("--frames", required=True, help="the folder draw wrote")
    c.add_argument("--decode", required=True, help="the readerd-decode to measure")
    c.add_argument("--settings", default="factory,every", help="factory, every (every family on) or both")
    c.add_argument("--paths", default="as-is", help="as-is (readerd-decode --as-is), camera, or both")
    c.add_argument("--jobs", type=int, default=2)
    c.add_argument("--results", help="a file for every symbol's verdict and every wrong label")
    c.add_argument("--tree", help="settings/tree/tree.def (default: this tree's)")
    c.add_argument("--against", help="another build's --results file: what changed from it")
    c.add_argument("--peer", help="zxing-cpp's reads of the frames (the test writes them): its table too")
    c.add_argument("--only", default="*", help="only the frames whose name matches this shell pattern "
                                               "(e.g. 'mixed*', 'damaged_aztec_*', 'clutter_*_grid_*')")
    e = sub.add_parser("every", help="print the every-family command (for readerd-decode -c) the check uses")
    e.add_argument("--tree", help="settings/tree/tree.def (default: this tree's)")
    args = p.parse_args()
    if args.command == "every":
        print(every_family(args.tree or default_tree()))
        return 0
    try:
        return draw(args) if args.command == "draw" else check(args)
    except (OSError, RuntimeError, ValueError) as e:
        # Status 1 is the check's verdict: a check that could not run says 2.
        print("collective_frames.py: %s" % e, file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main())
