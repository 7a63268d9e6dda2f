#!/usr/bin/env python3
"""Writes docs/test-stages.md from scripts/test.sh, the one list of the test stages: the opening
comment's paragraphs after its first become the page's opening, and each `stage "TITLE"` line
one item of the list: the commands below it (the script's own variables, such as $build, written
out) and the comment above it. The test DocsPagesTest.TestStagesPageIsCurrent
fails while the committed page differs from what this writes; scripts/update_docs.sh writes it.

The page ends with the times of the last whole run, which scripts/test.sh measures and hands over
(--times, a file of lines SECONDS<TAB>STAGE TITLE after "# total|processors|date|kind VALUE"
lines); without it they are taken over from the page as it is (--page), their one home.

    scripts/tools/test_stages_page.py scripts/test.sh [--page PAGE] [--times FILE]
        the page on standard output
"""
import argparse
import re
import sys

MEASURED = "## Measured times"
KINDS = {
    "warm": "warm: the caches the command keeps outside the clone were there from an earlier run",
    "fresh": "fresh: it made the caches it keeps outside the clone (compiler cache, roots, images)",
}

STAGE = re.compile(r'^stage "(.*)"$')
ASSIGNMENT = re.compile(r"^([a-z_]+)=(\S+)$")


def comment_text(line):
    return line[1:].removeprefix(" ")


def read_stages(lines):
    """The opening comment's paragraphs and the stages: (title, comment lines, commands)."""
    opening = []
    at = 1  # past the #! line
    while at < len(lines) and lines[at].startswith("#"):
        opening.append(comment_text(lines[at]))
        at += 1
    opening = opening[opening.index("") + 1 :] if "" in opening else []
    variables = {}
    stages = []
    comment = []
    current = None
    for line in lines[at:]:
        match = STAGE.match(line)
        if match:
            current = (match.group(1), comment, [])
            stages.append(current)
            comment = []
        elif line.startswith("#"):
            comment.append(comment_text(line))
            current = None
        elif not line.strip():
            comment = []
            current = None
        elif ASSIGNMENT.match(line):
            name, value = ASSIGNMENT.match(line).groups()
            variables[name] = value
        elif current is not None and line.startswith(("scripts/", "test_build ")):
            for name, value in variables.items():
                line = line.replace(f'"${name}"', value)
            current[2].append(line)
    # The closing "all passed" runs nothing.
    return opening, [stage for stage in stages if stage[2]]


def measured_section(times_text, titles):
    """The section of the measured times, from the file scripts/test.sh writes."""
    facts, rows = {}, []
    for line in times_text.splitlines():
        if line.startswith("# "):
            name, _, value = line[2:].partition(" ")
            facts[name] = value
        elif line.strip():
            seconds, _, title = line.partition("\t")
            rows.append((int(seconds), title))
    total = int(facts["total"])
    out = [
        MEASURED,
        "",
        f"The last whole run took {total:,} s ({total / 60:.0f} minutes), on {facts['date']}, on a "
        f"machine with {facts['processors']} processors; it was "
        f"{KINDS.get(facts['kind'], facts['kind'])}.",
    ]
    if "disk" in facts:
        build, cache = (int(size) for size in facts["disk"].split())
        out += [
            "",
            f"It left {build / 1024:.1f} GB in `build/` and {cache / 1024:.1f} GB in what it keeps "
            "once per machine (`${VELOMARK_CACHE:-/var/cache/velomark}`: the compiler cache, the "
            "fresh roots, the wine32 guest's images).",
        ]
    out += [
        "",
        "| stage | seconds |",
        "|---|---:|",
    ]
    for seconds, title in rows:
        number = f"{titles.index(title) + 1}. " if title in titles else ""
        out.append(f"| {number}{title} | {seconds:,} |")
    return out


def section_of(page_text):
    """The measured times as the page holds them, or a line saying there are none yet."""
    if MEASURED in page_text:
        return page_text[page_text.index(MEASURED) :].rstrip("\n").split("\n")
    return [MEASURED, "", "Not measured yet: `scripts/test.sh` writes them at its end."]


def page(lines, measured=None):
    opening, stages = read_stages(lines)
    out = [
        "# The test stages",
        "",
        "<!-- Written by scripts/update_docs.sh from scripts/test.sh; edit the comments there, "
        "not this page. -->",
        "",
        "`scripts/test.sh` builds everything and runs these stages in this order, stopping at the",
        "first failure.",
        "",
    ]
    out += opening
    out.append("")
    for number, (_, comment, commands) in enumerate(stages, 1):
        runs = " and ".join(f"`{command}`" for command in commands)
        out.append(f"{number}. {runs}:")
        out += [f"   {line}" if line else "" for line in comment]
    out.append("")
    out += measured if measured is not None else section_of("")
    return "\n".join(out) + "\n"


def all_titles(lines):
    return [title for title, _, _ in read_stages(lines)[1]]


def main():
    parser = argparse.ArgumentParser(description="Writes docs/test-stages.md.")
    parser.add_argument("script")
    parser.add_argument("--page", help="the page as it is, whose measured times are kept")
    parser.add_argument("--times", help="the measured times scripts/test.sh wrote")
    arguments = parser.parse_args()
    with open(arguments.script, encoding="utf-8") as script:
        lines = script.read().splitlines()
    if arguments.times:
        with open(arguments.times, encoding="utf-8") as times:
            measured = measured_section(times.read(), all_titles(lines))
    elif arguments.page:
        try:
            with open(arguments.page, encoding="utf-8") as current:
                measured = section_of(current.read())
        except FileNotFoundError:
            measured = section_of("")
    else:
        measured = section_of("")
    sys.stdout.write(page(lines, measured))


if __name__ == "__main__":
    main()
