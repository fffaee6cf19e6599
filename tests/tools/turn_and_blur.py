#!/usr/bin/env python3
# Turns and blurs pictures with Pillow, as a user's general image tool would: bicubic turn onto white
# paper (the canvas grows to hold the turned picture), then a Gaussian blur (sigma in pixels).
# One job a line on standard input: SOURCE ANGLE BLUR:DESTINATION... (angle in degrees, counter-
# clockwise; blur 0 leaves the turned picture sharp). The source is turned once and blurred per
# destination. Exits non-zero at the first picture it cannot read or write.
import sys

from PIL import Image, ImageFilter


def main():
    for line in sys.stdin:
        fields = line.split()
        if not fields:
            continue
        source, angle, outputs = fields[0], float(fields[1]), fields[2:]
        with Image.open(source) as picture:
            grey = picture.convert("L")
        if angle != 0:
            grey = grey.rotate(angle, resample=Image.BICUBIC, expand=True, fillcolor=255)
        for output in outputs:
            blur, destination = output.split(":", 1)
            sigma = float(blur)
            shown = grey.filter(ImageFilter.GaussianBlur(sigma)) if sigma > 0 else grey
            shown.save(destination)
    return 0


if __name__ == "__main__":
    sys.exit(main())
