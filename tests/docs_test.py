#!/usr/bin/env python3
"""Checks both manual pages with both linters, that every message the program
shows stands, word for word, in the README and in the program's manual page,
and that the documents quote no message the program does not have."""

import argparse
import re
import subprocess
import sys
import unittest
from pathlib import Path

OPTIONS = None


LITERAL = r'"(?:[^"\\]|\\.)*"'


def messages_of(header, version):
    """Each line of each text in frontend/cli/messages.h, without its line end. A
    text may be made of several literals and the version's macro."""
    lines = []
    for value in re.findall(rf"std::string_view \w+ =\s*((?:{LITERAL}\s*|PLAYLIST2HTML_VERSION\s*)+);",
                            header.read_text()):
        pieces = re.findall(rf"{LITERAL}|PLAYLIST2HTML_VERSION", value)
        text = "".join(version if piece == "PLAYLIST2HTML_VERSION" else piece[1:-1] for piece in pieces)
        lines += [line.strip() for line in text.split("\\n") if line.strip()]
    return lines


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
        messages = messages_of(OPTIONS.messages, OPTIONS.version)
        self.assertGreaterEqual(len(messages), 11, "messages.h was not read")
        readme = OPTIONS.readme.read_text()
        manual = roff_text(OPTIONS.manual.read_text())
        for message in messages:
            with self.subTest(message=message):
                self.assertTrue(message in readme, "not in the README")
                self.assertTrue(message in manual, "not in the manual page")

    def test_every_line_fits_an_80_column_console(self):
        # The Windows console moves the cursor to the next line after the
        # 80th column, so that a line of 80 and its line end leave an empty one.
        for message in messages_of(OPTIONS.messages, OPTIONS.version):
            with self.subTest(message=message):
                self.assertLess(len(message), 80)

    def test_documents_quote_only_messages_the_program_has(self):
        messages = set(messages_of(OPTIONS.messages, OPTIONS.version))
        documents = {"README": OPTIONS.readme.read_text(),
                     "playlist2html(1)": roff_text(OPTIONS.manual.read_text()),
                     "playlist2html(5)": roff_text(OPTIONS.formats.read_text())}
        for name, text in documents.items():
            quoted = set(re.findall(r"Error [a-z ]+!\.?", text))
            with self.subTest(document=name):
                self.assertTrue(quoted, "quotes no message")
                self.assertEqual(quoted - messages, set(), "not a message of the program")


def see_also(manual):
    """The pages the SEE ALSO section of a manual page's source names."""
    section = manual.read_text().partition(".SH SEE ALSO\n")[2].partition("\n.SH ")[0]
    return set(re.findall(r"^\.BR (\S+) \((\d)\)", section, re.MULTILINE))


class ManualPages(unittest.TestCase):
    def pages(self):
        return ((OPTIONS.manual, "1"), (OPTIONS.formats, "5"))

    def test_linters_find_nothing(self):
        for manual, _ in self.pages():
            with self.subTest(manual=manual.name):
                assert_lints_clean(self, manual)

    def test_header_carries_the_section_and_the_version(self):
        for manual, section in self.pages():
            with self.subTest(manual=manual.name):
                header = manual.read_text().splitlines()[0]
                self.assertTrue(header.startswith(f".TH PLAYLIST2HTML {section} "), header)
                self.assertIn(f'"playlist2html {OPTIONS.version}"', header)

    def test_each_page_points_to_the_other(self):
        self.assertIn(("playlist2html", "5"), see_also(OPTIONS.manual))
        self.assertIn(("playlist2html", "1"), see_also(OPTIONS.formats))


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--manual", type=Path, required=True, help="the configured playlist2html(1)")
    parser.add_argument("--formats", type=Path, required=True, help="the configured playlist2html(5)")
    parser.add_argument("--readme", type=Path, required=True)
    parser.add_argument("--messages", type=Path, required=True, help="frontend/cli/messages.h")
    parser.add_argument("--version", required=True)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)
