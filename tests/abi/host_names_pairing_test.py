#!/usr/bin/python3
"""The pairing of scripts/tools/host_import_names.py on its own: names of one member pair up, and an
overloaded or a one-sided name is refused, whatever the probe's compilers made of the sources."""

import importlib.util
import sys
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[2] / "scripts" / "tools" / "host_import_names.py"
spec = importlib.util.spec_from_file_location("host_import_names", SCRIPT)
names = importlib.util.module_from_spec(spec)
spec.loader.exec_module(names)

GET_GAME = ("_ZN9SAMPFUNCS7getGameEv", "?getGame@SAMPFUNCS@@QAEPAVSFGame@@XZ")
KEY_DOWN = ("_ZN6SFGame9isKeyDownEh", "?isKeyDown@SFGame@@QAE_NE@Z")


class PairingTest(unittest.TestCase):
    def test_each_member_and_pointer_pairs_once(self):
        gcc = {GET_GAME[0]: "SAMPFUNCS::getGame", KEY_DOWN[0]: "SFGame::isKeyDown", "GAME": "GAME"}
        msvc = {KEY_DOWN[1]: "SFGame::isKeyDown", GET_GAME[1]: "SAMPFUNCS::getGame", "GAME": "GAME"}
        self.assertEqual(names.pair(gcc, msvc), [
            ("GAME", "GAME", "GAME"),
            ("SAMPFUNCS::getGame", *GET_GAME),
            ("SFGame::isKeyDown", *KEY_DOWN),
        ])

    def test_refusals(self):
        cases = {
            "overloaded": (
                {KEY_DOWN[0]: "SFGame::isKeyDown", "_ZN6SFGame9isKeyDownEi": "SFGame::isKeyDown"},
                {KEY_DOWN[1]: "SFGame::isKeyDown", "?isKeyDown@SFGame@@QAE_NH@Z":
                 "SFGame::isKeyDown"}),
            "unpaired": (
                {KEY_DOWN[0]: "SFGame::isKeyDown", GET_GAME[0]: "SAMPFUNCS::getGame"},
                {KEY_DOWN[1]: "SFGame::isKeyDown"}),
        }
        for reason, (gcc, msvc) in cases.items():
            with self.subTest(reason):
                with self.assertRaisesRegex(names.NamesError, reason):
                    names.pair(gcc, msvc)

    def test_qualified_names_from_both_manglings(self):
        self.assertEqual(names.qualified_gcc([KEY_DOWN[0], "PEDSELF"]),
                         {KEY_DOWN[0]: "SFGame::isKeyDown", "PEDSELF": "PEDSELF"})
        self.assertEqual(names.qualified_msvc([KEY_DOWN[1], "PEDSELF"]),
                         {KEY_DOWN[1]: "SFGame::isKeyDown", "PEDSELF": "PEDSELF"})


if __name__ == "__main__":
    sys.exit(unittest.main())
