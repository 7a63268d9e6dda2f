#!/usr/bin/env python3
"""Says how two zips differ: the entries only one holds, a different order, and for each entry
held by both whatever differs among its date, attributes, compression, size, checksum and extra
fields. Exits 0 when the two files are the same bytes, 1 otherwise (also when the entries'
records alone show no difference), 2 when a file is not a zip.

Usage: zip_differences.py A.zip B.zip
"""
import sys
import zipfile

FIELDS = ("date_time", "external_attr", "create_system", "create_version", "extract_version",
          "flag_bits", "compress_type", "file_size", "compress_size", "CRC", "extra", "comment")


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    first, second = arguments
    with open(first, "rb") as a, open(second, "rb") as b:
        if a.read() == b.read():
            return 0
    try:
        entries = [zipfile.ZipFile(path).infolist() for path in arguments]
    except zipfile.BadZipFile as error:
        print(f"zip_differences.py: {error}", file=sys.stderr)
        return 2
    names = [[entry.filename for entry in listed] for listed in entries]
    for name in sorted(set(names[0]) ^ set(names[1])):
        print(f"{name}: only in {first if name in names[0] else second}")
    common = [name for name in names[0] if name in names[1]]
    if common != [name for name in names[1] if name in names[0]]:
        print("the entries they share stand in another order")
    by_name = [{entry.filename: entry for entry in listed} for listed in entries]
    for name in common:
        a, b = by_name[0][name], by_name[1][name]
        for field in FIELDS:
            if getattr(a, field) != getattr(b, field):
                print(f"{name}: {field} {getattr(a, field)!r} in {first},"
                      f" {getattr(b, field)!r} in {second}")
    print(f"{first} and {second} are not the same bytes")
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
