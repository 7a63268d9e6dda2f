#!/usr/bin/env python3
"""Writes the SHA-256 of every version of each bundled texture that the source tree's history
holds, and of the textures as they are now, in sha256sum's format ("<hash>  characters/0.png",
Windows' line ends, one comment line first), sorted. Velomark.zip carries it as
SAMPFUNCS/Velomark/Bundled textures.txt: velomark-sim --install-release replaces a player's
texture only when it is one of these under its name, so a texture the player drew is kept. Every
commit counts, released or not: a texture committed between two releases is no player's. The
history is the commit's, so two clones of one commit write the same list; a shallow clone,
which lacks it, is refused.

Usage: bundled_textures.py OUTPUT [SOURCE_TREE]   (default: the tree this script lies in)
"""
import hashlib
import os
import subprocess
import sys

PLUGIN_FOLDER = "assets/SAMPFUNCS/Velomark/"
TEXTURE_FOLDERS = ("characters/", "crosshairs/", "star/")


def git(tree, *arguments):
    return subprocess.run(["git", "-C", tree, *arguments], check=True,
                          capture_output=True).stdout


def is_texture(name):
    return name.endswith(".png") and name.startswith(TEXTURE_FOLDERS)


def current_textures(tree):
    textures = {}
    for folder in TEXTURE_FOLDERS:
        path = os.path.join(tree, PLUGIN_FOLDER, folder)
        for file in os.listdir(path):
            name = folder + file
            if is_texture(name):
                with open(os.path.join(path, file), "rb") as texture:
                    textures[name] = hashlib.sha256(texture.read()).hexdigest()
    return textures


def historical_textures(tree, names):
    """(name, sha256) of each version of the named textures in the history of HEAD."""
    if git(tree, "rev-parse", "--is-shallow-repository").strip() == b"true":
        sys.exit("bundled_textures.py: %s is a shallow clone, without the history of the "
                 "textures that releases bundled" % tree)
    versions = set()
    blobs = {}
    for commit in git(tree, "log", "--format=%H", "HEAD", "--", PLUGIN_FOLDER).split():
        listing = git(tree, "ls-tree", "-r", "-z", commit.decode(), "--", PLUGIN_FOLDER)
        for entry in listing.split(b"\0"):
            if not entry:
                continue
            header, path = entry.split(b"\t", 1)
            name = path.decode()[len(PLUGIN_FOLDER):]
            if name in names:
                blob = header.split()[2].decode()
                if blob not in blobs:
                    blobs[blob] = hashlib.sha256(git(tree, "cat-file", "blob", blob)).hexdigest()
                versions.add((name, blobs[blob]))
    return versions


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    tree = sys.argv[2] if len(sys.argv) == 3 else os.path.join(os.path.dirname(__file__), "..", "..")
    current = current_textures(tree)
    versions = set(current.items()) | historical_textures(tree, set(current))
    lines = ["# SHA-256 of every texture Velomark has bundled, for velomark-sim --install-release"]
    lines += ["%s  %s" % (sha256, name) for name, sha256 in sorted(versions)]
    with open(sys.argv[1], "w", newline="") as output:
        output.write("".join(line + "\r\n" for line in lines))


main()
