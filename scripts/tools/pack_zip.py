#!/usr/bin/env python3
"""Packs a folder into a zip that depends on nothing but the files' paths and bytes and the
date SOURCE_DATE_EPOCH (seconds since 1970, from the environment; the packing scripts take the
commit's): the entries sorted by path, folders before what they hold, every entry dated
SOURCE_DATE_EPOCH (in UTC, as zip dates have no time zone), files readable by everyone and
folders browsable (whatever the umask of the checkout), compressed at deflate's level 9, no
extra fields. Two builds of one commit thus pack the same bytes.

Usage: pack_zip.py ZIP FOLDER   (ZIP is replaced; the entries are FOLDER's contents)
"""
import os
import sys
import time
import zipfile

FILE_MODE = 0o100644
FOLDER_MODE = 0o40755
MS_DOS_FOLDER = 0x10
EARLIEST_ZIP_DATE = 315532800  # 1980-01-01, the first date a zip entry can hold


def entries(folder):
    """Every path below FOLDER, relative, with "/" between its parts, in a fixed order."""
    paths = []
    for parent, folders, files in os.walk(folder):
        relative = os.path.relpath(parent, folder)
        prefix = "" if relative == "." else relative.replace(os.sep, "/") + "/"
        paths += [(prefix + name + "/").split("/") for name in folders]
        paths += [(prefix + name).split("/") for name in files]
    return ["/".join(parts) for parts in sorted(paths)]


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    zip_path, folder = arguments
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        print("pack_zip.py: SOURCE_DATE_EPOCH must be set to the seconds since 1970",
              file=sys.stderr)
        return 2
    date = time.gmtime(max(int(epoch), EARLIEST_ZIP_DATE))[:6]
    if os.path.exists(zip_path):
        os.remove(zip_path)
    with zipfile.ZipFile(zip_path, "w") as archive:
        for name in entries(folder):
            info = zipfile.ZipInfo(name, date)
            info.create_system = 3  # Unix, so that unzip applies the modes below
            if name.endswith("/"):
                info.external_attr = FOLDER_MODE << 16 | MS_DOS_FOLDER
                archive.writestr(info, b"")
                continue
            info.external_attr = FILE_MODE << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(os.path.join(folder, name), "rb") as file:
                archive.writestr(info, file.read(), compresslevel=9)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
