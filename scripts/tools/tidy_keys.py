#!/usr/bin/env python3
"""Lists the files of a compile_commands.json that clang-tidy checks, each with the hash under
which scripts/stages/tidy.sh remembers it found clean: of what clang-tidy sees of the file (its
source preprocessed by the build's own compiler and flags, so every header it includes), the
command, the compiler's and clang-tidy's versions and .clang-tidy. One line each: FILE<TAB>KEY;
KEY is empty when the file cannot be preprocessed, so it is always checked.

    scripts/tools/tidy_keys.py COMPILE_COMMANDS OWN_PATTERN [--no-keys]
"""
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys


def preprocessor(words):
    """The compile command with its output and -c taken out: the source to standard output."""
    out, skip = [], False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            out.append(word)
    return out + ["-E", "-o", "-"]


def version_of(program):
    return subprocess.run([program, "--version"], capture_output=True, check=False).stdout


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: tidy_keys.py COMPILE_COMMANDS OWN_PATTERN [--no-keys]")
    with open(sys.argv[1], encoding="utf-8") as commands:
        entries = json.load(commands)
    own = re.compile(sys.argv[2])
    files = [entry for entry in entries if own.match(entry["file"])]
    if sys.argv[3:] == ["--no-keys"]:
        for entry in files:
            print(f"{entry['file']}\t")
        return
    with open(".clang-tidy", "rb") as checks:
        common = [version_of("clang-tidy-14"), checks.read()]
    compilers = {}

    def key(entry):
        words = entry.get("arguments") or shlex.split(entry["command"])
        if words[0] not in compilers:
            compilers[words[0]] = version_of(words[0])
        source = subprocess.run(preprocessor(words), cwd=entry["directory"],
                                capture_output=True, check=False)
        if source.returncode != 0:
            return ""
        # The clone's own path is left out, so that a clone elsewhere finds what this one did.
        here = os.getcwd().encode()
        command = "\0".join(words).encode().replace(here, b"@")
        digest = hashlib.sha256()
        for part in common + [compilers[words[0]], command, source.stdout.replace(here, b"@")]:
            digest.update(hashlib.sha256(part).digest())
        return digest.hexdigest()[:40]

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        keys = list(pool.map(key, files))
    for entry, digest in zip(files, keys):
        print(f"{entry['file']}\t{digest}")


if __name__ == "__main__":
    main()
