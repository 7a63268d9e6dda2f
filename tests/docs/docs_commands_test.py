#!/usr/bin/env python3
"""Runs every command a page shows that runs our tools, and holds what it prints to what the page
shows, so that a page cannot drift from the code it describes.

  tests/docs/docs_commands_test.py SOURCE BUILD PAGE          runs PAGE's marked blocks
  tests/docs/docs_commands_test.py --planted SOURCE BUILD PAGE   shows that a drift and an
      unmarked command are caught: PAGE's first block with shown output, alone on a page of its
      own with one output line changed, must fail naming the command and the difference; the
      same block without its mark must fail as unmarked, and with a command in the prose before
      it that no block runs, as such

SOURCE is the source tree, BUILD a native build folder of it holding velomark-sim (any build of
the targets velomark and velomark-sim: ctest passes its own).

The marking, in the page's markdown. A fenced block whose lines run one of our tools (velomark-sim
by any spelling, velomark-sim.exe, a .cmd tool, anything under scripts/) must have an HTML
comment right before it (blank lines between are fine), which readers of the page do not see:

  <!-- run -->                         run the block as it is
  <!-- run
  game: my-game                        first a fresh copy of the bundled game folder, as
                                       `cp -r assets my-game` makes it (repeatable)
  before: SHELL COMMAND                then this, unseen by the reader (repeatable): the setup
                                       the page describes in words, such as a broken setting
  exit: 1                              every command of the block must end with this status
  -->                                  (default 0)
  <!-- run game: my-game -->           the same on one line

In a block where some lines start with "$ ", those lines are the commands and the lines after
each, up to the next command, are what it prints (standard output and error together); a line
ending in a backslash goes on on the next. In a block without "$ " every line is a command whose
output the page does not show, as is a "$ " command with no lines after it: it must still run and
end with the block's status. In shown
output "…" stands for any text within its line (a time, a path, a port), and a line holding only
"…" for any number of lines. A command's "# comment" is the shell's. After `--edit`, a line "^C"
is where the reader presses Ctrl+C (the terminal's echo, not compared).

Where the commands run: a private scratch folder laid out as the source tree's root, since the
pages show commands run from there: scripts/, sim/ and the rest are links to SOURCE, assets/ is a
copy of the bundled game folder (so `cp -r assets my-game` copies files, not a link), out/ is the
scratch folder's own, build/release is BUILD, and velomark-sim by its bare name (packs.md) is
BUILD's. The blocks of a page run in order in one scratch folder, as a reader goes down it. The
players' scripts (scripts/demo.sh, build_sim.sh, check_settings.sh) build as they always do, but
with VELOMARK_PLAYER_BUILD=BUILD (scripts/lib/build_dirs.sh) they bring BUILD up to date, already
built, rather than configuring build/release. HOME, TMPDIR and the browser are the scratch
folder's: xdg-open is a stand-in that opens nothing.

Shown but not run, and why:
  - scripts/test.sh: it is the command that runs these tests (and needs root and an hour);
  - the test stages (scripts/stages/*), scripts/bench.sh, scripts/fuzz.sh and
    scripts/build_windows.sh: each is a stage of scripts/test.sh, which runs it with the tools it
    needs (wine, qemu, the sanitizers' build, a cross build of minutes);
  - scripts/install_deps.sh: it installs Debian packages as root, the test command's first stage;
  - scripts/update_docs.sh and scripts/update_golden.sh: they rewrite committed files, which
    DocsPagesTest and GoldenTraceTest hold to the sources;
  - Windows spellings (velomark-sim.exe, a path with a backslash, a .cmd tool, wine running an
    .exe): this machine runs Linux; the wine64 stages of scripts/test.sh run the Windows tools.
  - `--edit` serves until Ctrl+C: it is run, and once it has printed its first line it gets
    Ctrl+C (SIGINT to its process group) and must stop with the block's status.

Commands in the prose: inline code that runs the Linux simulator by a path (such as
`build/release/sim/velomark-sim --check --game-dir my-game`) or a script of scripts/ ending in
.sh, with arguments, is copied by players as it is, so unless it is one of those not run above it
must be one of the commands of a marked block of the same page. A bare `velomark-sim --option` in
the prose names an option's syntax. A page written from the sources by scripts/update_docs.sh
(settings.md, test-stages.md) is held to them by DocsPagesTest, so its prose is not looked at.
"""

import difflib
import os
import re
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import time

COMMAND_TIMEOUT_S = 600  # a stuck command fails its page rather than holding ctest
FIRST_LINE_TIMEOUT_S = 60

# Programs shown but not run, each with why (the header says the same at more length).
NOT_RUN = [
    (re.compile(r"^(\./)?scripts/test\.sh$"), "the command that runs these tests"),
    (re.compile(r"^(\./)?scripts/stages/"), "a stage of scripts/test.sh"),
    (re.compile(r"^(\./)?scripts/(bench|fuzz|build_windows)\.sh$"), "a stage of scripts/test.sh"),
    (re.compile(r"^(\./)?scripts/install_deps\.sh$"), "installs packages as root"),
    (re.compile(r"^(\./)?scripts/update_(docs|golden)\.sh$"), "rewrites committed files"),
    (re.compile(r"(\.exe|\.cmd)$|\\", re.IGNORECASE), "Windows only"),
    (re.compile(r"^wine(64)?$"), "Windows only"),
]


# A line that runs one of our tools, by any spelling, before its "# comment".
TOOL = re.compile(r"""(^|[\s/\\"'])(velomark-sim(\.exe)?|[^\s"'/\\]+\.cmd)($|[\s"'])"""
                  r"""|(^|[\s"'])(\./)?scripts/""", re.IGNORECASE)


def runs_a_tool(line):
    return TOOL.search(re.split(r"(?:^|\s)#", line, maxsplit=1)[0]) is not None


def words_of(line):
    try:
        return shlex.split(line, comments=True)
    except ValueError:  # not a command line
        return []


def why_not_run(command):
    try:  # not posix: a Windows path keeps its backslashes
        words = shlex.split(command, comments=True, posix=False)
    except ValueError:
        return None
    for pattern, why in NOT_RUN:
        if words and pattern.search(words[0].strip("\"'")):
            return why
    return None


class Block:
    """A fenced block of a page: its first line's number, its lines and its mark, if any."""

    def __init__(self, line_number, lines, mark):
        self.line_number = line_number
        self.lines = lines
        self.mark = mark  # the text of "<!-- run ... -->" after "run", or None
        self.parsed_mark = None  # (games, setup commands, exit status), once read
        self.parsed_commands = None

    def commands(self):
        """[line number, command, shown output lines or None] in order."""
        prompted = any(line.startswith("$ ") for line in self.lines)
        found = []
        going_on = False  # the last command's line ended in a backslash
        for offset, line in enumerate(self.lines):
            number = self.line_number + 1 + offset
            if going_on:
                found[-1][1] += "\n" + line
            elif prompted and not line.startswith("$ "):
                if not found:
                    raise PageError(f"line {number}: output before any command")
                found[-1][2].append(line)
                continue
            elif (line[2:] if prompted else line).strip():
                found.append([number, line[2:] if prompted else line, [] if prompted else None])
            else:
                continue
            going_on = line.endswith("\\")
        for command in found:
            command[2] = command[2] or None  # a command followed by no lines: output not shown
        return found


class PageError(Exception):
    pass


FENCE = re.compile(r"^(\s*)(`{3,}|~{3,})")


def read_blocks(text):
    lines = text.split("\n")
    blocks = []
    index = 0
    while index < len(lines):
        opening = FENCE.match(lines[index])
        if not opening:
            index += 1
            continue
        indent, fence = opening.group(1), opening.group(2)
        start = index
        body = []
        index += 1
        while index < len(lines) and not lines[index].strip().startswith(fence):
            line = lines[index]
            body.append(line[len(indent):] if line.startswith(indent) else line.lstrip())
            index += 1
        blocks.append(Block(start + 1, [line.rstrip() for line in body], mark_before(lines, start)))
        index += 1
    return blocks


def mark_before(lines, fence_index):
    """The text after "run" of the <!-- run ... --> comment right before a fence, or None."""
    end = fence_index - 1
    while end >= 0 and not lines[end].strip():
        end -= 1
    if end < 0 or not lines[end].rstrip().endswith("-->"):
        return None
    start = end
    while start > 0 and "<!--" not in lines[start]:
        start -= 1
    comment = "\n".join(line.strip() for line in lines[start:end + 1])
    found = re.match(r"^<!--\s*run\b(.*)-->$", comment, re.DOTALL)
    return found.group(1) if found else None


def read_mark(mark):
    """The mark's games, setup commands and exit status."""
    games, before, status = [], [], 0
    for line in mark.split("\n"):
        line = line.strip()
        if not line:
            continue
        key, _, value = line.partition(":")
        value = value.strip()
        if key == "game" and value:
            games.append(value)
        elif key == "before" and value:
            before.append(value)
        elif key == "exit" and value.isdigit():
            status = int(value)
        else:
            raise PageError(f"the run mark's line \"{line}\" is not game:, before: or exit:")
    return games, before, status


INLINE_CODE = re.compile(r"(?<!`)`([^`\n]+)`(?!`)")


def inline_commands(text):
    """(line number, command) of the prose's inline code that players would copy and run."""
    found = []
    in_fence = None
    for number, line in enumerate(text.split("\n"), 1):
        opening = FENCE.match(line)
        if opening:
            in_fence = None if in_fence else opening.group(2)
            continue
        if in_fence:
            continue
        for span in INLINE_CODE.findall(line):
            words = words_of(span)
            if len(words) < 2:
                continue
            program = words[0]
            if (re.search(r"/velomark-sim$", program)
                    or re.match(r"^(\./)?scripts/.*\.sh$", program)):
                found.append((number, span))
    return found


def line_pattern(line):
    """A shown line as a pattern, "…" standing for any text; None for a line of "…" alone."""
    if line.strip() == "…":
        return None
    return re.compile(".*".join(re.escape(part) for part in line.split("…")) + "$")


def matches(shown, printed):
    """Whether printed lines fit shown ones, "…" standing for any text or, alone, any lines."""
    patterns = [line_pattern(line) for line in shown]
    memo = {}

    def fit(i, j):
        if (i, j) not in memo:
            if i == len(patterns):
                memo[(i, j)] = j == len(printed)
            elif patterns[i] is None:
                memo[(i, j)] = fit(i + 1, j) or (j < len(printed) and fit(i, j + 1))
            else:
                memo[(i, j)] = (j < len(printed) and patterns[i].match(printed[j]) is not None
                                and fit(i + 1, j + 1))
        return memo[(i, j)]

    return fit(0, 0)


class Scratch:
    """The private folder a page's commands run in, laid out as the source tree's root."""

    def __init__(self, source, build):
        self.folder = tempfile.mkdtemp(prefix="velomark-docs-")
        self.root = os.path.join(self.folder, "root")
        os.mkdir(self.root)
        for name in os.listdir(source):
            if name in ("build", "out", "assets") or name.startswith("."):
                continue
            os.symlink(os.path.join(source, name), os.path.join(self.root, name))
        shutil.copytree(os.path.join(source, "assets"), os.path.join(self.root, "assets"),
                        symlinks=True)
        os.makedirs(os.path.join(self.root, "build"))
        os.symlink(build, os.path.join(self.root, "build", "release"))
        bin_folder = os.path.join(self.folder, "bin")
        os.mkdir(bin_folder)
        os.symlink(os.path.join(build, "sim", "velomark-sim"), os.path.join(bin_folder,
                                                                          "velomark-sim"))
        # The editor's browser opens nothing; not a shell script, which would complain when the
        # editor it outlives has removed the folder it was started in.
        os.symlink(shutil.which("true"), os.path.join(bin_folder, "xdg-open"))
        for name in ("home", "tmp"):
            os.mkdir(os.path.join(self.folder, name))
        self.environment = dict(os.environ)
        for name in ("XDG_PICTURES_DIR", "XDG_CONFIG_HOME", "DISPLAY", "BROWSER", "CDPATH"):
            self.environment.pop(name, None)
        self.environment.update({
            "PATH": bin_folder + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(self.folder, "home"),
            "TMPDIR": os.path.join(self.folder, "tmp"),
            "VELOMARK_PLAYER_BUILD": build,
            "LC_ALL": "C.UTF-8",
        })

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def fresh_game(self, name):
        game = os.path.join(self.root, name)
        shutil.rmtree(game, ignore_errors=True)
        shutil.copytree(os.path.join(self.root, "assets"), game, symlinks=True)

    def run(self, command):
        """(status, printed lines); a command with --edit is stopped after its first line."""
        process = subprocess.Popen(["bash", "-c", command], cwd=self.root, env=self.environment,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        try:
            if "--edit" in words_of(command):
                printed = first_line(process)
                os.killpg(process.pid, signal.SIGINT)
                rest, _ = process.communicate(timeout=COMMAND_TIMEOUT_S)
                printed += rest
            else:
                printed, _ = process.communicate(timeout=COMMAND_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            printed = b"(stopped: no end after %d s)" % COMMAND_TIMEOUT_S
        finally:
            try:
                os.killpg(process.pid, signal.SIGKILL)  # whatever it left behind
            except ProcessLookupError:
                pass
            process.wait()
        text = printed.decode("utf-8", "replace")
        return process.returncode, [line.rstrip() for line in text.rstrip("\n").split("\n")
                                    ] if text.strip() else []


def first_line(process):
    """What the process prints up to its first line's end; raises TimeoutExpired past the wait."""
    printed = b""
    deadline = time.monotonic() + FIRST_LINE_TIMEOUT_S
    while b"\n" not in printed:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([process.stdout], [], [], left)[0]:
            raise subprocess.TimeoutExpired("--edit", FIRST_LINE_TIMEOUT_S)
        chunk = os.read(process.stdout.fileno(), 4096)
        if not chunk:
            break
        printed += chunk
    return printed


def shown_path(page, source):
    """The page's path from the source tree's root, or as given for a page elsewhere."""
    inside = os.path.relpath(page, source)
    return page if inside.startswith("..") else inside


def check_page(page_path, source, build, shown_name=None):
    """Every failure of the page, as messages; runs its marked blocks in a scratch folder."""
    name = shown_name or shown_path(page_path, source)
    with open(page_path, encoding="utf-8") as page:
        text = page.read()
    failures = []
    blocks = read_blocks(text)
    run_commands = set()
    for block in blocks:
        shows_tool = any(runs_a_tool(line[2:] if line.startswith("$ ") else line)
                         for line in block.lines)
        if block.mark is None:
            if shows_tool:
                failures.append(f"{name}:{block.line_number}: this block runs our tools but is not "
                                "marked: put <!-- run --> before it (see the opening comment of "
                                "tests/docs/docs_commands_test.py)")
            continue
        try:
            block.parsed_mark = read_mark(block.mark)
            block.parsed_commands = block.commands()
        except PageError as error:
            failures.append(f"{name}:{block.line_number}: {error}")
            block.mark = None
            continue
        run_commands.update(tuple(words_of(command)) for _, command, _ in block.parsed_commands)
    # A page written from the sources (its opening comment says so) says in its prose what the
    # sources say, which DocsPagesTest holds it to.
    written = "<!-- Written by scripts/update_docs.sh" in text
    for number, command in [] if written else inline_commands(text):
        if why_not_run(command) is None and tuple(words_of(command)) not in run_commands:
            failures.append(f"{name}:{number}: the prose shows `{command}`, which no marked block "
                            "runs: show it in a block marked <!-- run --> too")
    marked = [block for block in blocks if block.mark is not None]
    if not marked:
        return failures
    scratch = Scratch(source, build)
    try:
        for block in marked:
            failures += run_block(block, scratch, name)
    finally:
        scratch.remove()
    return failures


def run_block(block, scratch, name):
    games, before, status = block.parsed_mark
    for game in games:
        scratch.fresh_game(game)
    for command in before:
        code, printed = scratch.run(command)
        if code != 0:
            return [f"{name}:{block.line_number}: the mark's `before: {command}` ended with "
                    f"{code}:\n" + "\n".join(printed)]
    failures = []
    for number, command, shown in block.parsed_commands:
        why = why_not_run(command)
        if why:
            print(f"{name}:{number}: not run ({why}): {command}")
            continue
        code, printed = scratch.run(command)
        if shown is not None and "--edit" in words_of(command):
            shown = [line for line in shown if line != "^C"]
        where = f"{name}:{number}: {command}"
        if code != status:
            failures.append(f"{where}\n  ended with status {code}, the page implies {status}; it "
                            "printed:\n" + "\n".join("    " + line for line in printed))
        elif shown is not None and not matches(shown, printed):
            # A shown line that its printed one fits stands as printed, so that the difference
            # holds only the lines that differ.
            shown_as_fitting = [printed[index] if index < len(printed) and line_pattern(line)
                                and line_pattern(line).match(printed[index]) else line
                                for index, line in enumerate(shown)]
            difference = difflib.unified_diff(shown_as_fitting, printed, "as the page shows it",
                                              "as the command prints it", lineterm="")
            failures.append(f"{where}\n  prints other than the page shows:\n" + "\n".join(
                "    " + line for line in difference))
        else:
            print(f"{name}:{number}: ran as shown: {command}")
    return failures


def planted(page_path, source, build):
    """Failures of the planted pages that were not caught, as messages."""
    with open(page_path, encoding="utf-8") as page:
        lines = page.read().split("\n")
    shown = next((block for block in read_blocks("\n".join(lines)) if block.mark is not None
                  and any(output for _, _, output in block.commands())), None)
    if shown is None:
        return [f"{page_path}: no marked block shows output to plant a drift in"]
    # The block alone with its mark, which makes what the block needs (game:, before:).
    fence = shown.line_number - 1
    mark = fence - 1
    while "<!--" not in lines[mark]:
        mark -= 1
    alone = lines[mark:fence + len(shown.lines) + 2]
    output = next(index for index in range(fence - mark + 1, len(alone))
                  if alone[index].strip()
                  and not alone[index].strip().startswith(("$ ", "```", "~~~")))
    drifted = list(alone)
    drifted[output] += " (planted drift)"
    cases = [  # what the page holds, and what its failure must say
        ("a changed output line", drifted, ["prints other than the page shows", "(planted drift)"]),
        ("a block without its mark", alone[fence - mark:], ["is not marked"]),
        ("a command in the prose that no block runs",
         ["Or run `build/release/sim/velomark-sim --check --game-dir elsewhere`.", ""] + alone,
         ["which no marked block runs"]),
    ]
    missed = []
    folder = tempfile.mkdtemp(prefix="velomark-docs-planted-")
    try:
        for number, (what, page_lines, said) in enumerate(cases):
            planted_page = os.path.join(folder, f"planted-{number}.md")
            with open(planted_page, "w", encoding="utf-8") as page:
                page.write("\n".join(page_lines) + "\n")
            failures = check_page(planted_page, source, build, f"planted-{number}.md")
            for failure in failures:
                print(failure)
            if not any(all(words in failure for words in said) for failure in failures):
                missed.append(f"{what} was not caught")
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    return missed


def main(arguments):
    planting = arguments[:1] == ["--planted"]
    if planting:
        arguments = arguments[1:]
    if len(arguments) != 3:
        print(__doc__.split("\n\n")[1], file=sys.stderr)
        return 2
    source, build, page = (os.path.abspath(argument) for argument in arguments)
    if not os.access(os.path.join(build, "sim", "velomark-sim"), os.X_OK):
        print(f"docs_commands_test.py: {build} holds no sim/velomark-sim", file=sys.stderr)
        return 2
    if planting:
        missed = planted(page, source, build)
        for message in missed:
            print("docs_commands_test.py: " + message, file=sys.stderr)
        if not missed:
            print("docs_commands_test.py: the planted drift, the unmarked block and the command in "
                  "the prose were caught")
        return 1 if missed else 0
    failures = check_page(page, source, build)
    for failure in failures:
        print(failure, file=sys.stderr)
    name = shown_path(page, source)
    if failures:
        print(f"docs_commands_test.py: {name} drifts from the code ({len(failures)} above)",
              file=sys.stderr)
        return 1
    print(f"docs_commands_test.py: {name} shows what its commands do")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
