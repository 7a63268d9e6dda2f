#!/usr/bin/python3
"""Writes a corpus of awkward PNG files into a folder, for scripts/stages/test_png_corpus.sh.

Files named ok-*.png are sound PNGs of every colour type and bit depth, interlaced or not, from
1 x 1 to the readers' limit of 8192 pixels a side, with filters, transparency and ancillary
chunks; bad-*.png are broken files that every reader must refuse. The images are made here, byte
by byte, so the corpus is the same on every machine and nothing large is kept in the repository.

Usage: make_corpus.py FOLDER
"""
import random
import struct
import sys
import zlib
from pathlib import Path

SIGNATURE = b"\x89PNG\r\n\x1a\n"
# colour type: samples per pixel
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Adam7 passes: x start, y start, x step, y step
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def chunk(kind, data, damaged=False):
    crc = zlib.crc32(kind + data)
    if damaged:
        crc ^= 0x5A5A5A5A
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def ihdr(width, height, depth, colour, interlace=0):
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace))


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    per_byte = 8 // depth
    out = bytearray()
    for i in range(0, len(samples), per_byte):
        byte = 0
        for j, s in enumerate(samples[i:i + per_byte]):
            byte |= s << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filtered(rows, bpp, rng):
    """Each row behind a filter byte, the filter chosen at random among the five; no filter
    without rng."""
    if rng is None:
        return b"".join(b"\x00" + row for row in rows)
    out = bytearray()
    previous = bytes(len(rows[0])) if rows else b""
    for row in rows:
        kind = rng.randrange(5)
        line = bytearray()
        for i, x in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = previous[i]
            c = previous[i - bpp] if i >= bpp else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line.append((x - predictor) & 0xFF)
        out.append(kind)
        out += line
        previous = row
    return bytes(out)


def image_data(pixels, width, height, depth, colour, interlace, rng):
    """pixels[y][x] is a tuple of samples; the filtered, unpacked scanlines of the image."""
    bpp = max(1, CHANNELS[colour] * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    data = b""
    for x0, y0, dx, dy in passes:
        xs = range(x0, width, dx)
        ys = range(y0, height, dy)
        if not xs or not ys:
            continue
        rows = [pack_row([s for x in xs for s in pixels[y][x]], depth) for y in ys]
        data += filtered(rows, bpp, rng)
    return data


def png(pixels, width, height, depth, colour, interlace=0, before_data=b"", after_data=b"",
        level=6, seed=1, filters=True):
    rng = random.Random(seed) if filters else None
    raw = image_data(pixels, width, height, depth, colour, interlace, rng)
    compressed = zlib.compress(raw, level)
    # Image data split over several chunks, as some writers do.
    parts = [compressed[i:i + 8192] for i in range(0, len(compressed), 8192)] or [b""]
    return (SIGNATURE + ihdr(width, height, depth, colour, interlace) + before_data +
            b"".join(chunk(b"IDAT", p) for p in parts) + after_data + chunk(b"IEND", b""))


def random_pixels(width, height, channels, maximum, seed):
    rng = random.Random(seed)
    return [[tuple(rng.randint(0, maximum) for _ in range(channels)) for _ in range(width)]
            for _ in range(height)]


def gradient_pixels(width, height, channels, maximum):
    return [[tuple((x * 7 + y * 13 + c * 101) % (maximum + 1) for c in range(channels))
             for x in range(width)] for y in range(height)]


def palette(count, seed):
    rng = random.Random(seed)
    return bytes(rng.randrange(256) for _ in range(3 * count))


def large_rgb(width, height):
    """A large RGB image made row by row from one pattern, fast enough to make on every run."""
    pattern = bytes(i * 7 % 256 for i in range(width * 3 + 256))
    raw = b"".join(b"\x00" + pattern[y % 256:y % 256 + width * 3] for y in range(height))
    return (SIGNATURE + ihdr(width, height, 8, 2) + chunk(b"IDAT", zlib.compress(raw, 1)) +
            chunk(b"IEND", b""))


def sound_files():
    files = {}
    # Every colour type and bit depth, not interlaced and interlaced, at an odd size.
    for colour, depths in {0: [1, 2, 4, 8, 16], 2: [8, 16], 3: [1, 2, 4, 8], 4: [8, 16],
                           6: [8, 16]}.items():
        for depth in depths:
            for interlace in (0, 1):
                w, h = 37, 11
                maximum = (1 << depth) - 1
                extra = b""
                if colour == 3:
                    count = 1 << depth
                    extra = chunk(b"PLTE", palette(count, depth))
                    # Fewer alphas than colours: the rest are opaque.
                    extra += chunk(b"tRNS", bytes(range(0, 256, 256 // count))[:max(1, count - 1)])
                pixels = random_pixels(w, h, CHANNELS[colour], maximum, depth * 10 + colour)
                name = f"ok-type{colour}-{depth}bit{'-interlaced' if interlace else ''}.png"
                files[name] = png(pixels, w, h, depth, colour, interlace, extra)
    # Colour keys: one grey level or RGB colour is transparent.
    key_pixels = gradient_pixels(9, 9, 1, 255)
    files["ok-grey8-colour-key.png"] = png(key_pixels, 9, 9, 8, 0,
                                           before_data=chunk(b"tRNS", struct.pack(">H", 20)))
    grey16 = [[(v * 257 + 3,) for (v,) in row] for row in key_pixels]
    files["ok-grey16-colour-key.png"] = png(grey16, 9, 9, 16, 0,
                                            before_data=chunk(b"tRNS", struct.pack(">H", 20 * 257 + 3)))
    rgb = gradient_pixels(9, 9, 3, 255)
    key = rgb[2][3]
    files["ok-rgb8-colour-key.png"] = png(rgb, 9, 9, 8, 2,
                                          before_data=chunk(b"tRNS", struct.pack(">HHH", *key)))
    rgb16 = [[tuple(s * 257 for s in p) for p in row] for row in rgb]
    files["ok-rgb16-colour-key-interlaced.png"] = png(
        rgb16, 9, 9, 16, 2, 1, before_data=chunk(b"tRNS", struct.pack(">HHH", *(s * 257 for s in key))))
    files["ok-grey2-colour-key.png"] = png(random_pixels(9, 5, 1, 3, 7), 9, 5, 2, 0,
                                           before_data=chunk(b"tRNS", struct.pack(">H", 2)))
    # Every 16-bit sample value once, to hold the scaling to 8 bits to libpng's rounding.
    all16 = [[(y * 256 + x,) for x in range(256)] for y in range(256)]
    files["ok-grey16-every-value.png"] = png(all16, 256, 256, 16, 0)
    # Tiny.
    for colour, depth in [(0, 1), (3, 8), (4, 16), (6, 8)]:
        for interlace in (0, 1):
            extra = chunk(b"PLTE", b"\x10\x20\x30") + chunk(b"tRNS", b"\x80") if colour == 3 else b""
            pixels = [[tuple([1] * CHANNELS[colour])]] if colour != 3 else [[(0,)]]
            files[f"ok-1x1-type{colour}-{depth}bit{'-interlaced' if interlace else ''}.png"] = png(
                pixels, 1, 1, depth, colour, interlace, extra)
    # At the readers' limit, and large.
    files["ok-8192x1.png"] = png(gradient_pixels(8192, 1, 4, 255), 8192, 1, 8, 6)
    files["ok-1x8192-interlaced.png"] = png(gradient_pixels(1, 8192, 1, 255), 1, 8192, 8, 0, 1)
    files["ok-large-2400x1500.png"] = large_rgb(2400, 1500)
    # Ancillary chunks the readers ignore: gamma, colour space, text, an unknown one; and
    # damaged ones, which libpng drops with a warning (a damaged tRNS leaves the image opaque).
    small = gradient_pixels(6, 4, 4, 255)
    files["ok-ancillary-chunks.png"] = png(
        small, 6, 4, 8, 6,
        before_data=chunk(b"gAMA", struct.pack(">I", 45455)) + chunk(b"sRGB", b"\x00") +
        chunk(b"tEXt", b"Comment\x00hello") + chunk(b"vpAg", b"\x00" * 9),
        after_data=chunk(b"tEXt", b"After\x00data"))
    files["ok-damaged-text-chunk.png"] = png(small, 6, 4, 8, 6,
                                             before_data=chunk(b"tEXt", b"A\x00b", damaged=True))
    files["ok-damaged-transparency-chunk.png"] = png(
        gradient_pixels(6, 4, 3, 255), 6, 4, 8, 2,
        before_data=chunk(b"tRNS", struct.pack(">HHH", 0, 7, 14), damaged=True))
    files["ok-bytes-after-end.png"] = png(small, 6, 4, 8, 6) + b"trailing bytes"
    return files


def broken_files():
    good = png(gradient_pixels(8, 8, 3, 255), 8, 8, 8, 2)
    idat = good.index(b"IDAT") - 4
    damaged = good[:idat + 12] + bytes([good[idat + 12] ^ 0x55]) + good[idat + 13:]

    def bare(width, height, depth, colour, data):
        """A header, one image data chunk of exactly these bytes, the end."""
        return (SIGNATURE + ihdr(width, height, depth, colour) + chunk(b"IDAT", data) +
                chunk(b"IEND", b""))

    files = {
        "bad-empty.png": b"",
        "bad-text.png": b"this is not an image\n",
        "bad-signature-only.png": SIGNATURE,
        "bad-cut-in-header.png": good[:20],
        "bad-cut-in-image-data.png": good[:idat + 20],
        "bad-no-end-chunk.png": good[:-12],
        "bad-header-damaged.png": good[:16] + b"\x01" + good[17:],
        "bad-image-data-damaged.png": damaged,
        "bad-deflate-garbage.png": bare(8, 8, 8, 2, b"\x78\x9c" + bytes(range(7, 200, 3))),
        "bad-too-little-data.png": bare(8, 8, 8, 2, zlib.compress(b"\x00" * 25)),
        "bad-filter-type.png": bare(2, 1, 8, 0, zlib.compress(b"\x07\x01\x02")),
        "bad-zero-width.png": bare(0, 4, 8, 0, zlib.compress(b"\x00" * 4)),
        "bad-depth-for-colour.png": bare(2, 2, 4, 2, zlib.compress(b"\x00" * 8)),
        "bad-palette-missing.png": bare(1, 1, 8, 3, zlib.compress(b"\x00\x00")),
        "bad-8193-wide.png": png(gradient_pixels(8193, 1, 1, 255), 8193, 1, 8, 0, filters=False),
        "bad-first-chunk-not-header.png": SIGNATURE + chunk(b"IEND", b""),
    }
    return files


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in {**sound_files(), **broken_files()}.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
