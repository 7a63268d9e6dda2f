#!/usr/bin/env python3
"""Writes docs/test-stages.md from scripts/test.sh, the one list of the test stages: the opening
comment's paragraphs after its first become the page's opening, and each `stage "TITLE"` line
one item of the list: the commands below it (the script's own variables, such as $build, written
out) and the comment above it. The test DocsPagesTest.TestStagesPageIsCurrent
fails while the committed page differs from what this writes; scripts/update_docs.sh writes it.

    scripts/tools/test_stages_page.py scripts/test.sh    the page on standard output
"""
import re
import sys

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


def page(lines):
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
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: test_stages_page.py scripts/test.sh")
    with open(sys.argv[1], encoding="utf-8") as script:
        lines = script.read().splitlines()
    sys.stdout.write(page(lines))


if __name__ == "__main__":
    main()
