#!/usr/bin/python3
"""Compares the PNG files of two folders pixel by pixel, as 8-bit RGBA: the same names in both,
each pair the same size and pixels. The files' bytes may differ (the builds' PNG writers
compress differently). Prints each difference and exits 1 if there is any.

Usage: same_pixels.py FOLDER_A FOLDER_B [LABEL_A LABEL_B]
"""
import sys
from pathlib import Path

from PIL import Image


def main():
    a, b = Path(sys.argv[1]), Path(sys.argv[2])
    label_a, label_b = (sys.argv[3:5] if len(sys.argv) >= 5 else (str(a), str(b)))
    names_a = {p.name for p in a.glob("*.png")}
    names_b = {p.name for p in b.glob("*.png")}
    differences = [f"only in {label_a}: {n}" for n in sorted(names_a - names_b)]
    differences += [f"only in {label_b}: {n}" for n in sorted(names_b - names_a)]
    for name in sorted(names_a & names_b):
        with Image.open(a / name) as image_a, Image.open(b / name) as image_b:
            if image_a.size != image_b.size:
                differences.append(f"{name}: {image_a.size} in {label_a}, {image_b.size} in {label_b}")
                continue
            pixels_a = image_a.convert("RGBA").tobytes()
            pixels_b = image_b.convert("RGBA").tobytes()
            if pixels_a != pixels_b:
                first = next(i for i in range(len(pixels_a)) if pixels_a[i] != pixels_b[i]) // 4
                x, y = first % image_a.size[0], first // image_a.size[0]
                differences.append(f"{name}: pixels differ, first at ({x}, {y})")
    for line in differences:
        print(f"same_pixels.py: {line}", file=sys.stderr)
    if not names_a and not names_b:
        print(f"same_pixels.py: no PNG files in {label_a} nor {label_b}", file=sys.stderr)
        return 1
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
