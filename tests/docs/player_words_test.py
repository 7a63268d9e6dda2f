#!/usr/bin/env python3
"""Holds the pages and read-me files players read to a player's words: no word of the code's
inside (the host framework, the module, a trace, a CRC, ...) where a player reads. That detail
belongs to the contributors' part of a page, after its heading "## For contributors", or to the
contributors' pages (CONTRIBUTING.md, docs/windows.md, docs/release.md, ...).

  tests/docs/player_words_test.py SOURCE             checks the player pages of SOURCE
  tests/docs/player_words_test.py --planted SOURCE   shows that a word planted in a player's part
      is caught, naming its page, line and word, and that one in the contributors' part is not

Fails naming each page, line and word found.
"""

import os
import re
import sys
import tempfile

# The words, each with the pattern that finds it in any case and form; what a player reads
# instead is said beside it.
WORDS = [
    ("host framework", r"host framework"),        # the plug-in loader (the SAMPFUNCS folder)
    ("module", r"\bmodules?\b"),                  # the plug-in
    ("trace", r"\btrac(e|es|ed|ing)\b"),          # (contributors only)
    ("CRC", r"\bcrcs?\b"),                        # a damaged zip
    ("zip64", r"zip64"),                          # a zip meant for archives over 4 GB
    ("loopback", r"loop-?back"),                  # your own computer, 127.0.0.1
    ("byte-order mark", r"byte[- ]order[- ]marks?|\bBOM\b"),  # the mark of the file's encoding
]

# The player pages: the path, and the part of it players read: from the line that starts with
# `start` (None: the top) to the line before the one that starts with `end` (None: the end).
CONTRIBUTORS = "## For contributors"
PAGES = [
    ("README.md", None, CONTRIBUTORS),
    ("docs/packs.md", None, CONTRIBUTORS),
    ("docs/check.md", None, CONTRIBUTORS),
    ("docs/preview.md", None, CONTRIBUTORS),
    ("docs/editor.md", None, CONTRIBUTORS),
    ("docs/settings.md", None, CONTRIBUTORS),
    ("assets/tools/Read me.txt", None, None),
    ("assets/player/Read me.txt", None, None),
    # Players get the change log as Changelog.txt; what was released stays as it was written.
    ("CHANGELOG.md", "## Unreleased", "## 0."),
]


def player_lines(text, start, end):
    """The (line number, line) of the player's part of a page."""
    lines = text.split("\n")
    first = 0
    if start is not None:
        starts = [i for i, line in enumerate(lines) if line.startswith(start)]
        if not starts:
            return None
        first = starts[0]
    last = len(lines)
    ends = [i for i, line in enumerate(lines) if i > first and end and line.startswith(end)]
    if ends:
        last = ends[0]
    return [(i + 1, lines[i]) for i in range(first, last)]


def found_words(source, pages):
    """Every (page, line number, word) of a player's part; a page or start missing is a fault."""
    found = []
    for path, start, end in pages:
        try:
            with open(os.path.join(source, path), encoding="utf-8") as page:
                text = page.read()
        except OSError as error:
            found.append((path, 0, f"cannot be read ({error.strerror})"))
            continue
        lines = player_lines(text, start, end)
        if lines is None:
            found.append((path, 0, f"has no line starting {start!r}"))
            continue
        for number, line in lines:
            for word, pattern in WORDS:
                if re.search(pattern, line, re.IGNORECASE):
                    found.append((path, number, word))
    return found


def report(found):
    for path, number, word in found:
        if number == 0:
            print(f"{path}: {word}", file=sys.stderr)
        else:
            print(f"{path}:{number}: \"{word}\" where a player reads; say it in a player's words "
                  f"or move it after \"{CONTRIBUTORS}\" or to a contributor's page",
                  file=sys.stderr)


def planted():
    """A page with each word in its player's part and again in its contributors' part."""
    with tempfile.TemporaryDirectory() as folder:
        lines = ["# A page", ""]
        for word, _ in WORDS:
            lines.append(f"The {word} is here.")
        lines += ["", CONTRIBUTORS, ""]
        for word, _ in WORDS:
            lines.append(f"The {word} is here too.")
        with open(os.path.join(folder, "page.md"), "x", encoding="utf-8") as page:
            page.write("\n".join(lines) + "\n")
        found = found_words(folder, [("page.md", None, CONTRIBUTORS)])
        expected = [("page.md", 3 + i, word) for i, (word, _) in enumerate(WORDS)]
        if found != expected:
            print(f"planted words: found {found}, expected {expected}", file=sys.stderr)
            return 1
        missing = found_words(folder, [("page.md", "## Not there", None)])
        if len(missing) != 1 or "has no line starting" not in missing[0][2]:
            print(f"a part that starts nowhere was not named: {missing}", file=sys.stderr)
            return 1
    print(f"player_words_test.py: each of the {len(WORDS)} words planted in a player's part was "
          "caught at its line, none in the contributors' part")
    return 0


def main(arguments):
    if arguments[:1] == ["--planted"]:
        return planted()
    if len(arguments) != 1:
        print(__doc__, file=sys.stderr)
        return 2
    found = found_words(arguments[0], PAGES)
    if found:
        report(found)
        return 1
    print(f"player_words_test.py: {len(PAGES)} player pages hold none of {len(WORDS)} "
          "contributors' words")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
