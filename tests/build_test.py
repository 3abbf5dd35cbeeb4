#!/usr/bin/env python3
"""The build as a user or a packager configures it, without the project's
presets: it needs no test tools, warnings stay warnings, and the packager's
own hardening level is kept."""

import argparse
import json
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

OPTIONS = None


def compile_commands(*flags):
    """Configures the sources in a new folder, as `cmake -S . -B build` does,
    and returns the compile command of every source and the cache."""
    with tempfile.TemporaryDirectory() as build:
        subprocess.run(["cmake", "-S", str(OPTIONS.source), "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                        "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", "-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON",
                        "-DCMAKE_DISABLE_FIND_PACKAGE_Python3=ON", *flags],
                       check=True, capture_output=True, text=True)
        commands = json.loads((Path(build) / "compile_commands.json").read_text())
        cache = (Path(build) / "CMakeCache.txt").read_text()
    return [entry["command"] for entry in commands], cache


class UserBuild(unittest.TestCase):
    def test_needs_no_test_tools_and_keeps_warnings_as_warnings(self):
        commands, cache = compile_commands()
        self.assertIn("BUILD_TESTING:BOOL=OFF", cache)
        self.assertTrue(any("main.cpp" in command for command in commands))
        self.assertFalse(any("_test.cpp" in command for command in commands), "tests were configured")
        for command in commands:
            self.assertNotIn("-Werror", command)

    def test_sets_fortify_source_only_without_a_level_of_the_packagers(self):
        commands, _ = compile_commands()
        self.assertTrue(all("-D_FORTIFY_SOURCE=2" in command for command in commands))
        commands, _ = compile_commands("-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=3")
        for command in commands:
            self.assertIn("-D_FORTIFY_SOURCE=3", command)
            self.assertNotIn("-D_FORTIFY_SOURCE=2", command)
            self.assertNotIn("-U_FORTIFY_SOURCE", command)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", type=Path, required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
