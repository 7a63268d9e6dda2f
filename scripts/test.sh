#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test. Fails on the first failure.
# This file is the one list of the test stages: the comment above each stage says what it
# proves, and docs/test-stages.md is written from them and from the paragraphs below
# (scripts/update_docs.sh; the test DocsPagesTest.TestStagesPageIsCurrent fails while the page
# is stale).
#
# Each stage's script can also be run alone; most take the native build folder, default
# build/test.
#
# What a run needs, and how long it takes, is in README.md and in the measured times at the end of
# docs/test-stages.md, which the command itself writes there at its end (scripts/update_docs.sh
# --times): each stage's time, the machine's processor count, the date, and whether the run found
# the caches it keeps outside the clone (warm) or made them (fresh). What is made once per
# machine and kept in ${VELOMARK_CACHE:-/var/cache/velomark}: the compiler cache (every build but
# the reproducibility rebuild), the clean files of clang-tidy, the fresh roots and the wine32
# guest's images. On a machine without them, the roots and the guest's system are made in the
# background from the start, while the builds run. It needs root (through sudo if it is not root)
# on every run: the native stage and the last one work in a chroot.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
# Each stage's time, for the table printed at the end and written into docs/test-stages.md.
times=$(mktemp -d)
current_stage=
current_started=
end_stage() {
  [ -z "$current_stage" ] || printf '%s\t%s\n' "$((SECONDS - current_started))" "$current_stage" \
    >>"$times/stages.tsv"
  current_stage=
}
stage() {
  end_stage
  current_stage=$*
  current_started=$SECONDS
  echo
  echo "=== $* ($((SECONDS - started)) s)"
}
# Warm: the caches kept outside the clone were there when the run started.
cache_folder=${VELOMARK_CACHE:-/var/cache/velomark}
run_kind=fresh
[ -d "$cache_folder/ccache" ] && run_kind=warm

# The Debian packages that are missing, and the browser test's driver (playwright-core, from the
# npm registry as tests/browser/package-lock.json pins it).
stage "installing what the build needs"
scripts/install_deps.sh

# The fresh roots and the wine32 guest's system are made once per machine, and making them is
# mostly downloading and unpacking: on a machine that lacks them they are made in the background
# from here on, while the builds use the processors. The stages that use them wait for them (the
# caches' locks), and make what is still missing themselves, saying why. Only as root (or with
# sudo needing no password): a password asked in the background would never be answered.
preparing=$(mktemp -d)
preparing_pid=
stop_preparing() {
  [ -z "$preparing_pid" ] || kill -- -"$preparing_pid" 2>/dev/null || true
  rm -rf "$preparing" "$times"
}
trap stop_preparing EXIT
if [ "$(id -u)" -eq 0 ] || sudo -n true 2>/dev/null; then
  setsid -w bash -c 'scripts/fresh_root/cached_dev_root.sh &&
    scripts/win32_guest/images.sh --system-only' >"$preparing/log" 2>&1 &
  preparing_pid=$!
fi
# Waits for the background making, if any; its log is shown when it failed.
wait_for_images() {
  [ -n "$preparing_pid" ] || return 0
  if ! wait "$preparing_pid"; then
    echo "making the images in the background failed; the stage tries again:"
    tail -n 20 "$preparing/log"
  fi
  preparing_pid=
}

# Every C++ file laid out as `.clang-format` says, checked by clang-format-14 (`--fix` rewrites
# the files).
stage "the C++ files laid out as .clang-format says"
scripts/stages/check_format.sh

# The 32-bit product DLL, its header and binding check (which must refuse the same DLL bound by
# GCC's names) and its zip, the 32-bit simulator beside it and the players' tools' zip, every
# shipped file stripped and its version resource read back (docs/windows.md).
stage "the 32-bit Windows product DLL"
scripts/build_windows.sh

# A second build of the same sources in a second clone, at another path, later, in another time
# zone and with another umask, without the compiler cache, whose zips must be the first build's
# byte for byte (docs/release.md).
stage "two builds of one commit, in two clones, pack the same zips"
scripts/stages/test_reproducible.sh --first-built

# The whole test suite again, built by clang with AddressSanitizer and
# UndefinedBehaviorSanitizer (in `build/sanitizers`), any report fatal.
stage "the whole test suite under clang's AddressSanitizer and UndefinedBehaviorSanitizer"
scripts/stages/test_sanitizers.sh

# The module and its unit, module and allocation tests built as 32-bit x86 Linux code with the
# shipped DLL's flags, run under qemu-i386 (docs/windows.md).
stage "the module in 32 bits, under qemu-i386"
scripts/stages/test_32bit.sh

# The fuzzers under the sanitizers, each for the time in which it was measured to stop finding
# new paths (scripts/fuzz.sh lists them), one per processor at a time: any bytes as the settings
# file, any text through the number conversions against an independent reference, any sequence
# of game states (NaN, infinities, extreme integers, missing character or weapon, screen sizes 0
# and huge, clock jumps) through the main loop and frames, any bytes as requests to the layout
# editor (its HTTP parser, its answers, its saves: the game folder may change only by a save it
# reports), and any bytes as a HUD pack (read, checked and tried in a private folder: nothing
# written outside it, no memory beyond the pack limits). An input that fails is kept in
# `build/fuzz/findings/`.
stage "fuzzers under the sanitizers"
scripts/fuzz.sh

# The native build, warnings as errors, with the benchmarks (the benchmark stage runs them from
# this build), and every test of its ctest, in a fresh Debian 12 root that holds nothing but
# `minbase` and what `scripts/install_deps.sh` installed there (Debian's own Node.js and npm
# among it), so a package missing from that list fails here; the root is made once per change of
# the list (scripts/fresh_root/cached_dev_root.sh). Among the tests, the layout editor driven in
# that root's headless Chromium through playwright-core (`tests/browser/`, ctest label
# `browser`; its screenshots are left in `build/test/tests/browser/artifacts/`). A skipped test
# fails the stage.
stage "native build and tests, optimised (Release), in a fresh Debian 12 root"
build=build/test
scripts/stages/test_native.sh "$build"

# As root, another user (nobody) plants links, files and FIFOs under every temporary name the
# tools used to take and under their present prefix; the check, a preview, a scenario and the
# editor with one save then work, nothing hangs, and no file outside the tools' own folders
# changes.
stage "another user's links, files and FIFOs under the tools' temporary names change nothing"
scripts/stages/test_planted_names.sh "$build"

# clang-tidy-14 over the module's and the simulator's sources, with the checks of `.clang-tidy`
# (bug patterns and needless copies; the file says which are left out and why), any finding
# fatal; a file found clean before with the same preprocessed source, flags and checks is not
# checked again.
stage "clang-tidy over the module and the simulator"
scripts/stages/tidy.sh "$build"

# The demo and the settings check under valgrind's memcheck: no memory error, no leak.
stage "the demo and the settings check under valgrind's memcheck"
scripts/stages/memcheck.sh "$build"

# The module built by g++ and by clang (the sanitizer stage's build) plays the demo, and their
# traces, the module's queries of the host included, must be identical line for line: which
# argument of a call is worked out first is each compiler's own choice, so the module asks the
# host nothing inside a call's arguments.
stage "the module built by g++ and by clang: the same queries of the host, in the same order"
scripts/stages/test_query_order.sh "$build" build/sanitizers

# The simulator built for 64-bit Windows, with the plug-in bound to a host framework built in
# Microsoft's C++ ABI, played under wine64 against the native traces (queries included) and
# snapshots; its layout editor asked for its page, a preview (by request and over its frames'
# WebSocket) and a save on a game folder with Cyrillic and accented letters (byte for byte as
# the native editor saves), and refusing a read-only settings file and a game folder it may not
# write.
stage "the simulator under Windows (x86_64, wine64) against the native one"
scripts/stages/test_windows_sim.sh "$build"

# The PNG reader and writer of the Windows build (Debian's stb headers) against libpng's on a
# corpus of awkward and broken files, natively and under wine64.
stage "PNG files: libpng, stb and stb under wine64 read a corpus of awkward files alike"
scripts/stages/test_png_corpus.sh "$build"

# The zip reader of the Windows build, under wine64, against Python's zipfile on the archives that
# Info-ZIP zip, 7-Zip, bsdtar and zipfile make of one folder (natively, `ZipReaderTest` holds it
# to zipfile and libzip on the same archives).
stage "zips of every maker: the Windows build under wine64 reads what zipfile reads"
scripts/stages/test_zip_corpus.sh

# The players' tools of `VelomarkTools.zip` under wine64, run by cmd.exe on game folders with
# spaces, Cyrillic and accented letters, other drives and long paths, against the native check
# and preview; unzipped into a game folder beside its own `SAMPFUNCS.dll`, changing nothing
# outside their folder; sharing, trying and installing a HUD pack, undoing, and updating.
stage "the players' tools (.cmd files and velomark-sim.exe) under wine64 against the native ones"
scripts/stages/test_windows_tools.sh "$build"

# Our settings reader against Windows' own on a corpus of awkward INI files
# (`tests/profile_corpus/`; `--update` records Windows' answers after adding to it).
stage "the settings reader against Windows' own"
scripts/stages/test_profile_reader.sh

# The shipped 32-bit DLL itself, played under wine32 in an emulated guest
# (`scripts/win32_guest/`) against the native traces (docs/windows.md): the scenarios that reach
# each widget and the demo, the x87 and GCC-names builds that must fail, and each of the players'
# 32-bit tools run once. Every other case is played under wine64 above, where a program starts in
# a fraction of the time.
stage "the shipped 32-bit DLL under wine32, in an emulated guest"
wait_for_images
scripts/stages/test_win32.sh "$build"

# The benchmarks against their floors (docs/benchmarks.md), built with the native build: the
# figures are printed, and the test that each floor makes exactly the module's host calls must
# pass.
stage "benchmarks against their floors (figures only; the floors' host calls are tested)"
scripts/bench.sh "$build"

# The player's commands on a fresh Debian 12: in a minimal root made by
# `mmdebstrap --variant=minbase` from this machine's own apt sources, with nothing added but
# `sudo` and a user who may use it, a clean clone of the committed tree runs, as that user,
# `scripts/demo.sh` (its snapshots written, its trace the golden one) and then, with the sudo
# rights taken away, `scripts/check_settings.sh assets` (`settings OK`). Before that, the demo
# with `libboost-dev` dropped from the player's packages must stop at configure, so a package
# missing from that list cannot pass unseen (`--without PACKAGE` tries another). The root is made
# once per machine (under 2 minutes, 180 MB) and kept, with the packages the runs downloaded
# (115 MB), in `${VELOMARK_CACHE:-/var/cache/velomark}/fresh-root-*` (made anew when
# `scripts/fresh_root/make_root.sh` changes); each run extracts it afresh.
stage "the player's commands on a fresh Debian 12 root, and without a package of theirs"
wait_for_images
scripts/stages/test_fresh_root.sh

end_stage
echo
echo "=== all passed ($((SECONDS - started)) s; $run_kind: the caches outside the clone were"\
  "$([ "$run_kind" = warm ] && echo there || echo made) at the start)"
while IFS=$'\t' read -r seconds title; do
  printf '%6s s  %s\n' "$seconds" "$title"
done <"$times/stages.tsv"
# The times into docs/test-stages.md, their one home, with what they were measured on.
{
  echo "# total $((SECONDS - started))"
  echo "# processors $(nproc)"
  echo "# date $(date -u +%Y-%m-%d)"
  echo "# kind $run_kind"
  echo "# disk $(du -sm build | cut -f1) $(du -sm "$cache_folder" 2>/dev/null | cut -f1 || echo 0)"
  cat "$times/stages.tsv"
} >"$times/measured.tsv"
scripts/update_docs.sh --times "$times/measured.tsv" "$build" >/dev/null
echo "docs/test-stages.md now holds these times: commit it to keep them"
