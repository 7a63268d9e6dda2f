#!/usr/bin/env python3
"""The plug-in's texture files, read from the module's own list (kTextureFiles in
core/texture_files.h), so that no script keeps a copy: one per line, relative to the game's
folder, with / between folders, in the order the plug-in loads them. Fails when the list does not
hold kTextureFileCount names, as a change of the header's form would make it.

    texture_files.py            prints them (pack_plugin.sh); bundled_textures.py imports it
"""
import os
import re
import sys

HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "core",
                      "texture_files.h")


def texture_files(header=HEADER):
    with open(header, encoding="utf-8") as source:
        text = source.read()
    count = re.search(r"kTextureFileCount\s*=\s*(\d+)\s*;", text)
    listing = re.search(r"kTextureFiles\[kTextureFileCount\]\s*=\s*\{(.*?)\};", text, re.S)
    if not count or not listing:
        sys.exit("texture_files.py: %s no longer declares kTextureFileCount and kTextureFiles "
                 "as this script reads them" % header)
    files = [name.replace("\\\\", "/") for name in re.findall(r'"([^"]*)"', listing.group(1))]
    if len(files) != int(count.group(1)):
        sys.exit("texture_files.py: read %d names from kTextureFiles in %s, which says there are "
                 "%s" % (len(files), header, count.group(1)))
    return files


if __name__ == "__main__":
    print("\n".join(texture_files()))
