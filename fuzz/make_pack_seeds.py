#!/usr/bin/env python3
"""Writes the pack fuzzer's seed inputs (corpus/pack/): small HUD packs as players make them,
with zipfile, at the zip's top, under a folder and under the plug-in's folder, stored and
deflated, streamed (data descriptors), with a comment, a release with its plug-in, plus packs
the reader refuses."""
import io
import pathlib
import struct
import sys
import zlib
import zipfile

HERE = pathlib.Path(__file__).parent / "corpus" / "pack"
# The zip reader's corpus maker has the stream zipfile writes data descriptors to.
sys.path.insert(0, str(pathlib.Path(__file__).parent.parent / "tests" / "sim" / "zip_corpus"))
from make_corpus import Unseekable  # noqa: E402


def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(
            ">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xff\x00\x00\xff" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6,
                                                              0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


SETTINGS = b"[Components]\r\nbMoney=true\r\n[Money]\r\nfX=600\r\n"


def pack(name, files, method=zipfile.ZIP_DEFLATED, comment=b"", streamed=False):
    out = Unseekable() if streamed else io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        z.comment = comment
        for arcname, data in files:
            info = zipfile.ZipInfo(arcname, date_time=(1980, 1, 1, 0, 0, 0))  # the same bytes
            info.compress_type = method
            if streamed:
                with z.open(info, "w") as entry:
                    entry.write(data)
            else:
                z.writestr(info, data)
    data = out.data if streamed else out.getvalue()
    (HERE / name).write_bytes(bytes(data))


def main():
    HERE.mkdir(parents=True, exist_ok=True)
    pack("top.zip", [("Velomark.ini", SETTINGS), ("characters/0.png", png(2, 2))])
    pack("folder_stored.zip", [("My HUD/Velomark.ini", SETTINGS), ("My HUD/star/star.png",
                                                                     png(3, 1))],
         method=zipfile.ZIP_STORED, comment=b"a comment")
    pack("plugin_folder_streamed.zip",
         [("SAMPFUNCS/Velomark/crosshairs/pistol.png", png(1, 1)),
          ("SAMPFUNCS/Velomark/read me.txt", b"hello")], streamed=True)
    pack("program.zip", [("Velomark.ini", SETTINGS), ("x.asi", b"MZ\x90\x00")])
    pack("climbs_out.zip", [("../Velomark.ini", SETTINGS)])
    # A release as Velomark.zip lays it out: the plug-in beside its folder.
    pack("release.zip", [("SAMPFUNCS/Velomark.sf", b"MZ\x90\x00"),
                         ("SAMPFUNCS/Velomark/Velomark.ini", SETTINGS),
                         ("SAMPFUNCS/Velomark/Bundled textures.txt", b"0" * 64 + b"  star/star.png\r\n"),
                         ("SAMPFUNCS/Velomark/star/star.png", png(1, 1))])


if __name__ == "__main__":
    main()
