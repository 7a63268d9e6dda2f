#!/usr/bin/python3
"""The names under which the plug-in imports the host framework, one .def file per architecture.

The module is compiled by MinGW GCC, whose names (_ZN9SAMPFUNCS7getGameEv) no host built with
Microsoft's compiler exports; that host exports Microsoft-decorated names
(?getGame@SAMPFUNCS@@QAEPAVSFGame@@XZ). Both sets are derived from the module's own declarations
in platform/: platform/abi/host_names_probe.cpp calls every host member and reads PEDSELF and
GAME, and is compiled once by clang++-14 for the *-pc-windows-msvc target and once by MinGW; the
undefined __imp_ symbols of each object are the names each compiler imports. Paired by their
qualified name, they make a .def file for GNU dlltool:

    <GCC name> == <Microsoft name>      a member: the module's reference, the host's export
    <name> DATA                          an exported pointer (extern "C": one name for both)

from which dlltool makes the import library every Windows build of the module links against.

Usage: host_import_names.py [--write] [--source-root DIR] [--def-dir DIR]
  default   regenerate and compare with the .def files kept in DEF_DIR; exit 1 on a difference
  --write   regenerate and write them into DEF_DIR
  --source-root DIR  the tree whose platform/ declarations are read (default: this repository)
  --def-dir DIR      where the .def files are kept (default: SOURCE_ROOT/platform/abi)
Exit status 1, with the reason, also when a name is overloaded (two members with one qualified
name), left unpaired (known to one compiler only), or a tool fails.
"""

import argparse
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
ARCHITECTURES = ("i686", "x86_64")
HOST_DLL = "SAMPFUNCS.dll"
PROBE = Path("platform/abi/host_names_probe.cpp")
FREESTANDING = REPO / "cmake" / "msvc-freestanding"


class NamesError(Exception):
    pass


def run(command):
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        raise NamesError(f"{' '.join(map(str, command))} failed:\n{result.stderr.strip()}")
    return result.stdout


def imports(nm, obj):
    """The object's undefined __imp_ symbols, without that prefix."""
    names = []
    for line in run([nm, "-u", obj]).splitlines():
        symbol = line.split()[-1] if line.split() else ""
        if symbol.startswith("__imp_"):
            names.append(symbol[len("__imp_"):])
    return names


def compile_probe(arch, root, work):
    """(GCC names, Microsoft names) of the probe for one architecture, as .def names: without
    the leading underscore that every C-level symbol carries on i686."""
    common = ["-std=c++20", "-O1", "-I", str(root), "-c", str(root / PROBE)]
    msvc_obj = work / f"probe-msvc-{arch}.obj"
    run(["clang++-14", f"--target={arch}-pc-windows-msvc", "-ffreestanding", "-nostdinc++",
         "-isystem", str(FREESTANDING), *common, "-o", msvc_obj])
    gcc_obj = work / f"probe-gcc-{arch}.o"
    run([f"{arch}-w64-mingw32-g++-posix", *common, "-o", gcc_obj])
    gcc = imports(f"{arch}-w64-mingw32-nm", gcc_obj)
    msvc = imports("llvm-nm-14", msvc_obj)
    if arch == "i686":
        gcc = [name[1:] for name in gcc]
        # Decorated C++ names carry no underscore; extern "C" data does.
        msvc = [name if name.startswith("?") else name[1:] for name in msvc]
    return gcc, msvc


def qualified_gcc(names):
    """SFGame::isKeyDown for _ZN6SFGame9isKeyDownEh; a C name is its own key."""
    mangled = [n for n in names if n.startswith("_Z")]
    demangled = run(["c++filt", "-n", *mangled]).splitlines() if mangled else []
    keys = dict(zip(mangled, (d.split("(")[0] for d in demangled)))
    return {name: keys.get(name, name) for name in names}


def qualified_msvc(names):
    """SFGame::isKeyDown for ?isKeyDown@SFGame@@QAE_NE@Z; a C name is its own key."""
    keys = {}
    for name in names:
        if not name.startswith("?"):
            keys[name] = name
            continue
        # One name per run: llvm-undname pads its output with blank lines.
        lines = [l for l in run(["llvm-undname-14", name]).splitlines() if l.strip()]
        # "public: bool __thiscall SFGame::isKeyDown(unsigned char)" -> "SFGame::isKeyDown"
        keys[name] = lines[-1].split("(")[0].split()[-1]
    return keys


def pair(gcc_keys, msvc_keys):
    """[(qualified name, GCC name, Microsoft name)], sorted; raises on an overloaded or an
    unpaired name."""
    by_key = {}
    for side, keys in (("gcc", gcc_keys), ("msvc", msvc_keys)):
        for name, key in keys.items():
            by_key.setdefault(key, {"gcc": [], "msvc": []})[side].append(name)
    problems = []
    for key, sides in sorted(by_key.items()):
        if len(sides["gcc"]) > 1 or len(sides["msvc"]) > 1:
            problems.append(f"{key} is overloaded ({', '.join(sides['gcc'] + sides['msvc'])}):"
                            " the host's members must have one signature each")
        elif not sides["gcc"] or not sides["msvc"]:
            known = "GCC" if sides["gcc"] else "the Microsoft ABI"
            problems.append(f"{key} is unpaired: only {known} names it"
                            f" ({(sides['gcc'] + sides['msvc'])[0]})")
    if problems:
        raise NamesError("\n".join(problems))
    return [(key, sides["gcc"][0], sides["msvc"][0]) for key, sides in sorted(by_key.items())]


def def_text(arch, pairs):
    lines = [
        f"; The host framework's names for {arch}, written by"
        " scripts/tools/host_import_names.py from",
        "; platform/ (do not edit; rerun it with --write after changing a declaration).",
        "; <name the module references> == <name a Microsoft-built host exports>; DATA: a pointer.",
        f"LIBRARY {HOST_DLL}",
        "EXPORTS",
    ]
    for _, gcc, msvc in pairs:
        if msvc.startswith("?"):
            lines.append(f"  {gcc} == {msvc}")
        elif gcc == msvc:
            lines.append(f"  {gcc} DATA")
        else:
            raise NamesError(f"{gcc} and {msvc}: a C name that the two compilers spell apart")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--write", action="store_true")
    parser.add_argument("--source-root", type=Path, default=REPO)
    parser.add_argument("--def-dir", type=Path)
    args = parser.parse_args()
    root = args.source_root.resolve()
    def_dir = args.def_dir or root / "platform" / "abi"

    differences = []
    with tempfile.TemporaryDirectory(prefix="velomark-names-") as work:
        for arch in ARCHITECTURES:
            gcc, msvc = compile_probe(arch, root, Path(work))
            text = def_text(arch, pair(qualified_gcc(gcc), qualified_msvc(msvc)))
            path = def_dir / f"SAMPFUNCS-{arch}.def"
            if args.write:
                path.write_text(text)
                print(f"host_import_names.py: wrote {path}")
                continue
            kept = path.read_text() if path.exists() else ""
            if kept != text:
                generated = Path(work) / path.name
                generated.write_text(text)
                diff = subprocess.run(["diff", "-u", "--label", f"{path} (kept)", "--label",
                                       f"{path.name} (from the declarations)", str(path)
                                       if path.exists() else "/dev/null", str(generated)],
                                      capture_output=True, text=True).stdout
                differences.append(diff)
    if differences:
        sys.stderr.write("".join(differences))
        sys.stderr.write("host_import_names.py: the host's import names no longer follow the "
                         "declarations in platform/; review the change of the binary interface "
                         "above and rerun scripts/tools/host_import_names.py --write\n")
        return 1
    if not args.write:
        print(f"host_import_names.py: {def_dir}/SAMPFUNCS-{{i686,x86_64}}.def follow the "
              "declarations")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except NamesError as error:
        sys.stderr.write(f"host_import_names.py: {error}\n")
        sys.exit(1)
