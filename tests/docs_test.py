#!/usr/bin/env python3
"""Checks the manual page with both linters, and that every message the
program shows stands, word for word, in the README and in the manual page."""

import argparse
import re
import subprocess
import sys
import unittest
from pathlib import Path

OPTIONS = None


def messages_of(header):
    """The texts of frontend/messages.h, without their line ends."""
    found = re.findall(r'std::string_view \w+ = "((?:[^"\\]|\\.)*)";', header.read_text())
    return [text.removesuffix("\\n").strip() for text in found]


def roff_text(source):
    """The manual page's source with the escapes it uses undone."""
    for escape, plain in (("\\-", "-"), ("\\e", "\\"), ("\\&", ""), ("\\(dq", '"')):
        source = source.replace(escape, plain)
    return source


def assert_lints_clean(test, manual):
    """Both linters run on the manual page `manual` and print nothing."""
    for linter in (["mandoc", "-Tlint"], ["groff", "-man", "-ww", "-z"]):
        with test.subTest(linter=linter[0]):
            result = subprocess.run(linter + [str(manual)], capture_output=True, text=True)
            test.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""), linter)


class Messages(unittest.TestCase):
    def test_every_message_stands_in_readme_and_manual(self):
        messages = messages_of(OPTIONS.messages)
        self.assertGreaterEqual(len(messages), 6, "messages.h was not read")
        readme = OPTIONS.readme.read_text()
        manual = roff_text(OPTIONS.manual.read_text())
        for message in messages:
            with self.subTest(message=message):
                self.assertIn(message, readme)
                self.assertIn(message, manual)


class ManualPage(unittest.TestCase):
    def test_linters_find_nothing(self):
        assert_lints_clean(self, OPTIONS.manual)

    def test_header_carries_the_version(self):
        header = OPTIONS.manual.read_text().splitlines()[0]
        self.assertIn(f'"playlist2html {OPTIONS.version}"', header)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--manual", type=Path, required=True, help="the configured manual page")
    parser.add_argument("--readme", type=Path, required=True)
    parser.add_argument("--messages", type=Path, required=True, help="frontend/messages.h")
    parser.add_argument("--version", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
