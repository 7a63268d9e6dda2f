#!/usr/bin/env python3
"""Makes zips of one folder with the zip makers players use, and what Python's zipfile reads
from each: the corpus the zip reader is held to (tests/sim/zip_reader_test.cpp).

    make_corpus.py FOLDER

Writes FOLDER/zips/*.zip, FOLDER/expected/<zip>.<index> (each entry's bytes as zipfile unpacks
them) and FOLDER/manifest.txt, one line per entry: zip, index, F or D, name. Fails when a maker
is missing: scripts/install_deps.sh installs zip, p7zip-full and libarchive-tools.

Names: zipfile reads a name without the UTF-8 flag as code page 437, as the format says. Info-ZIP
zip and bsdtar on Linux store the maker's UTF-8 names without that flag; the reader takes such a
name, from an archive made on a Unix-like system, as UTF-8 when it is valid UTF-8. The manifest
applies that rule to zipfile's names, so the comparison holds everything else to zipfile.
"""
import io
import os
import random
import subprocess
import sys
import zipfile

UNIX_SYSTEMS = (3, 19)


def make_source(source):
    rng = random.Random(25)
    files = {
        "Velomark.ini": b"[Money]\r\nbEnabled=1\r\n; a comment\r\n" * 40,
        "characters/0.png": bytes(rng.getrandbits(8) for _ in range(70000)),  # incompressible
        "empty.txt": b"",
        "Привет/écran.txt": "текст и café\n".encode("utf-8") * 100,
        "deep/a/b/c.txt": b"x" * 5000,
    }
    for name, data in files.items():
        path = os.path.join(source, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    os.makedirs(os.path.join(source, "empty folder"), exist_ok=True)


def run(arguments, cwd, stdout=None):
    subprocess.run(arguments, cwd=cwd, check=True, stdout=stdout or subprocess.DEVNULL,
                   stderr=subprocess.PIPE, env=dict(os.environ, LC_ALL="C.UTF-8"))


class Unseekable(io.RawIOBase):
    """A stream without tell or seek: zipfile then writes data descriptors."""

    def __init__(self):
        self.data = bytearray()

    def writable(self):
        return True

    def write(self, b):
        self.data += b
        return len(b)


def python_zips(source, zips):
    names = []
    for root, dirs, files in os.walk(source):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            names.append((path, os.path.relpath(path, source)))
    for label, method in (("python_deflated", zipfile.ZIP_DEFLATED),
                          ("python_stored", zipfile.ZIP_STORED)):
        with zipfile.ZipFile(os.path.join(zips, label + ".zip"), "w", method) as z:
            z.comment = b"made by zipfile"
            for path, arcname in names:
                z.write(path, arcname)
            z.writestr(zipfile.ZipInfo("a folder/"), b"")
    stream = Unseekable()
    with zipfile.ZipFile(stream, "w", zipfile.ZIP_DEFLATED) as z:
        for path, arcname in names:
            with open(path, "rb") as f:
                data = f.read()
            with z.open(arcname, "w") as entry:
                entry.write(data)
    with open(os.path.join(zips, "python_streamed.zip"), "wb") as f:
        f.write(stream.data)


def tool_zips(source, zips):
    def out(name):
        return os.path.join(zips, name)

    run(["zip", "-qr", out("infozip.zip"), "."], source)
    run(["zip", "-qr0", out("infozip_stored.zip"), "."], source)
    with open(out("infozip_streamed.zip"), "wb") as f:  # to a pipe: data descriptors
        pipe = subprocess.Popen(["zip", "-qr", "-", "."], cwd=source, stdout=subprocess.PIPE)
        f.write(pipe.stdout.read())
        if pipe.wait() != 0:
            raise SystemExit("zip to a pipe failed")
    subprocess.run(["zip", "-qz", out("infozip.zip")], input=b"a comment\n", check=True)
    run(["7z", "a", "-tzip", out("7z.zip"), "."], source)
    run(["7z", "a", "-tzip", "-mx0", out("7z_stored.zip"), "."], source)
    run(["7z", "a", "-tzip", "-mcu=on", out("7z_utf8.zip"), "."], source)
    run(["bsdtar", "--format", "zip", "-cf", out("bsdtar.zip"), "."], source)
    run(["bsdtar", "--format", "zip", "--options", "zip:compression=store", "-cf",
         out("bsdtar_stored.zip"), "."], source)


def name_of(info):
    name = info.filename
    if not info.flag_bits & 0x800 and info.create_system in UNIX_SYSTEMS:
        try:
            name = info.orig_filename.encode("cp437").decode("utf-8")
        except UnicodeDecodeError:
            pass
    return name


def main():
    folder = sys.argv[1]
    source, zips, expected = (os.path.join(folder, name) for name in ("source", "zips",
                                                                          "expected"))
    for path in (source, zips, expected):
        os.makedirs(path)
    make_source(source)
    python_zips(source, zips)
    tool_zips(source, zips)
    with open(os.path.join(folder, "manifest.txt"), "w", encoding="utf-8") as manifest:
        for zip_name in sorted(os.listdir(zips)):
            with zipfile.ZipFile(os.path.join(zips, zip_name)) as z:
                bad = z.testzip()
                if bad is not None:
                    raise SystemExit(f"{zip_name}: zipfile finds {bad} damaged")
                for index, info in enumerate(z.infolist()):
                    kind = "D" if info.is_dir() else "F"
                    manifest.write(f"{zip_name}\t{index}\t{kind}\t{name_of(info)}\n")
                    with open(os.path.join(expected, f"{zip_name}.{index}"), "wb") as f:
                        f.write(z.read(info))


if __name__ == "__main__":
    main()
