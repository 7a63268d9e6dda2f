#!/usr/bin/env python3
"""Keeps assets/bundled-textures.txt, the SHA-256 of every version of each texture Velomark has
bundled ("<hash>  characters/0.png", as sha256sum writes it, sorted, one comment line first).
Velomark.zip carries it as SAMPFUNCS/Velomark/Bundled textures.txt: velomark-sim
--install-release replaces a player's texture only when it is one of these under its name, so a
texture the player drew is kept. The list is committed and only ever grows: a release is built
from the tree alone, without its history.

    bundled_textures.py --update [TREE]   adds the textures as they are now (and, the first
                                          time, every version the history holds)
    bundled_textures.py --check [TREE]    fails, naming --update, while a texture is not listed
"""
import hashlib
import os
import subprocess
import sys

from texture_files import texture_files

PLUGIN_FOLDER = "assets/SAMPFUNCS/Velomark/"
LIST = "assets/bundled-textures.txt"
# The folders of the plug-in's textures, as the module lists them (core/texture_files.h).
TEXTURE_FOLDERS = tuple(sorted({os.path.dirname(name)[len("SAMPFUNCS/Velomark/"):] + "/"
                                for name in texture_files()}))
COMMENT = "# SHA-256 of every texture Velomark has bundled, for velomark-sim --install-release"


def current_textures(tree):
    textures = set()
    for folder in TEXTURE_FOLDERS:
        path = os.path.join(tree, PLUGIN_FOLDER, folder)
        for file in sorted(os.listdir(path)):
            if file.endswith(".png"):
                with open(os.path.join(path, file), "rb") as texture:
                    textures.add((folder + file, hashlib.sha256(texture.read()).hexdigest()))
    return textures


def historical_textures(tree, names):
    """(name, sha256) of each version of the named textures the history holds, if any."""
    def git(*arguments):
        return subprocess.run(["git", "-C", tree, *arguments], check=True,
                              capture_output=True).stdout
    try:
        commits = git("log", "--format=%H", "HEAD", "--", PLUGIN_FOLDER).split()
    except (OSError, subprocess.CalledProcessError):
        return set()
    versions = set()
    for commit in commits:
        listing = git("ls-tree", "-r", "-z", commit.decode(), "--", PLUGIN_FOLDER)
        for entry in filter(None, listing.split(b"\0")):
            header, path = entry.split(b"\t", 1)
            name = path.decode()[len(PLUGIN_FOLDER):]
            if name in names:
                blob = git("cat-file", "blob", header.split()[2].decode())
                versions.add((name, hashlib.sha256(blob).hexdigest()))
    return versions


def read_list(path):
    listed = set()
    if os.path.exists(path):
        with open(path, encoding="ascii") as lines:
            for line in lines:
                line = line.rstrip("\r\n")
                if line and not line.startswith("#"):
                    sha256, name = line.split("  ", 1)
                    listed.add((name, sha256))
    return listed


def main():
    if len(sys.argv) not in (2, 3) or sys.argv[1] not in ("--update", "--check"):
        sys.exit(__doc__)
    tree = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "..")
    path = os.path.join(tree, LIST)
    listed = read_list(path)
    current = current_textures(tree)
    if sys.argv[1] == "--check":
        missing = sorted(current - listed)
        for name, sha256 in missing:
            print("bundled_textures.py: %s (%s) is not in %s" % (name, sha256, LIST),
                  file=sys.stderr)
        if missing:
            sys.exit("bundled_textures.py: run scripts/tools/bundled_textures.py --update and "
                     "commit the list, so that an update knows these textures as bundled ones")
        return
    if not listed:
        listed = historical_textures(tree, {name for name, _ in current})
    listed |= current
    with open(path, "w", encoding="ascii", newline="\n") as output:
        output.write(COMMENT + "\n")
        output.write("".join("%s  %s\n" % (sha256, name) for name, sha256 in sorted(listed)))


main()
