#!/usr/bin/env python3
"""Writes Licences.txt for a zip of a Windows build: the copyright notices and licences of the
code of others that the build links into the files the zip ships, taken from the copyright files
of the Debian packages it was built from (/usr/share/doc/PACKAGE/copyright), nothing fetched.

Which code is in a file is read from the symbols it keeps before it is stripped (the build's own
FILEs, through NM): each library of the table below leaves names of its own. A library the table
knows is named only where it is linked in; the MinGW-w64 C runtime's start-up is in every
program and DLL that MinGW links, and always named. The text depends only on the packages
installed and the files, so two builds of one commit write the same bytes.

Usage: licence_notices.py NM OUT FILE...
"""
import re
import subprocess
import sys
import textwrap

DOC = "/usr/share/doc"

# What each library is, the symbol names that show it is linked in (a regular expression over
# nm's names; i686 C names start with "_"), its Debian package, and the "Files:" patterns of that
# package's copyright file that cover what is compiled in. An empty pattern list means the
# package's licence text alone (its sources are all under it).
LIBRARIES = [
    {
        "name": "MinGW-w64 runtime",
        "what": "the C runtime's start-up code and helpers of every Windows program and DLL",
        "marker": r"^_*mingw_",
        "package": "mingw-w64-common",
        "files": ["*", "mingw-w64-crt/crt/*"],
    },
    {
        "name": "winpthreads (MinGW-w64)",
        "what": "threads and locks for the C++ runtime",
        "marker": r"^_*pthread_mutex_lock$",
        "package": "mingw-w64-common",
        "files": ["mingw-w64-libraries/winpthreads/*",
                  "mingw-w64-libraries/winpthreads/include/pthread.h",
                  "mingw-w64-libraries/winpthreads/src/clock.c",
                  "mingw-w64-libraries/winpthreads/src/libgcc/dll_math.c"],
    },
    {
        "name": "nlohmann/json",
        "what": "the layout editor's messages",
        "marker": r"nlohmann",
        "package": "nlohmann-json3-dev",
        "files": ["*", "include/nlohmann/detail/conversions/to_chars.hpp",
                  "include/nlohmann/detail/output/serializer.hpp"],
    },
    {
        "name": "stb_image and stb_image_write",
        "what": "reading and writing PNG pictures",
        "marker": r"^_*stbi_",
        "package": "libstb-dev",
        "files": ["*"],
    },
    {
        "name": "zlib",
        "what": "the compression of zip files",
        "marker": r"^_*deflate$",
        "package": "libz-mingw-w64-dev",
        "files": ["*"],
    },
    {
        "name": "Boost.Beast and Boost.Asio",
        "what": "the layout editor's web server",
        "marker": r"boost",
        "package": "libboost1.74-dev",
        "files": ["*"],
    },
]

GCC_RUNTIME = """GCC's C++ runtime and libgcc (linked in) are under the GNU General Public
License, version 3, with the GCC Runtime Library Exception, which puts no terms
on a program compiled with them: see /usr/share/doc/gcc-mingw-w64-base/copyright
in Debian."""


def paragraphs(path):
    """The copyright file's paragraphs, each a dict of field name to its lines (the first line
    being the text after the colon)."""
    with open(path, encoding="utf-8") as file:
        text = file.read()
    result = []
    for block in re.split(r"\n\s*\n", text):
        fields, current = {}, None
        for line in block.splitlines():
            if line[:1] in (" ", "\t") and current:
                fields[current].append(line[1:] if line.strip() != "." else "")
            elif ":" in line:
                current, value = line.split(":", 1)
                fields[current] = [value.strip()]
        if fields:
            result.append(fields)
    return result


def licence_texts(paragraph_list):
    """The licences' texts by short name, from the stand-alone License paragraphs and from
    those given inside a Files paragraph."""
    texts = {}
    for fields in paragraph_list:
        lines = fields.get("License")
        if lines and len(lines) > 1:
            texts.setdefault(lines[0], "\n".join(lines[1:]).strip("\n"))
    return texts


def notice(library):
    path = f"{DOC}/{library['package']}/copyright"
    found = paragraphs(path)
    texts = licence_texts(found)
    parts = []
    for fields in found:
        files = " ".join(fields.get("Files", [])).split()
        if not files or not any(pattern in files for pattern in library["files"]):
            continue
        copyright_lines = [line.strip() for line in fields.get("Copyright", []) if line.strip()]
        licence = fields["License"][0]
        parts.append((copyright_lines, licence))
    if not parts:
        raise SystemExit(f"licence_notices.py: {path} has none of {library['files']}")
    out = [f"{library['name']}: {library['what']}",
           f"(from Debian's {library['package']}, {path})", ""]
    licences = []
    for copyright_lines, licence in parts:
        out += ["Copyright: " + line for line in copyright_lines]
        out.append(f"License: {licence}")
        for name in re.split(r"\s+or\s+|\s+and\s+", licence):
            if name not in licences:
                licences.append(name)
    for name in licences:
        if name not in texts:
            raise SystemExit(f"licence_notices.py: {path} gives no text of the licence {name}")
        out += ["", f"{name}:", "", texts[name]]
    return "\n".join(out)


def symbols(nm, files):
    names = set()
    for path in files:
        listing = subprocess.run([nm, "--defined-only", path], capture_output=True, text=True,
                                 check=True).stdout
        names.update(line.split()[-1] for line in listing.splitlines() if line.strip())
    return names


def main(arguments):
    if len(arguments) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    nm, out_path, files = arguments[0], arguments[1], arguments[2:]
    names = symbols(nm, files)
    linked = [library for library in LIBRARIES
              if any(re.search(library["marker"], name) for name in names)]
    if not any(library["package"] == "mingw-w64-common" for library in linked):
        print("licence_notices.py: no MinGW-w64 start-up code in the files: are they the "
              "unstripped ones?", file=sys.stderr)
        return 1
    sections = ["Licences of the code of others in these files",
                "==============================================", "",
                "Velomark is under the MIT licence. Its Windows files also hold code of others,",
                "each under a licence that allows it, with the notices below.", "",
                *textwrap.wrap("Linked in: " + ", ".join(library["name"] for library in linked)
                               + ".", 78), "",
                GCC_RUNTIME]
    for library in linked:
        sections += ["", "-" * 78, "", notice(library)]
    with open(out_path, "w", encoding="utf-8", newline="\n") as file:
        file.write("\n".join(sections) + "\n")
    print(f"licence_notices.py: {out_path}: " + ", ".join(l["name"] for l in linked))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
