#!/usr/bin/env python3
"""Opens the page of each fixture of the end-to-end letters table in headless
Chromium and compares the text it renders, title and entries, with the
letters expected: the page is what a browser shows, not only its bytes.

Exits with status 77 (skipped) when no Chromium is installed."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from html.parser import HTMLParser
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from cli_test import FIXTURES, letters  # noqa: E402

SKIPPED = 77
EXE = None
CHROMIUM = None


class RenderedText(HTMLParser):
    """The title and the body's texts between line breaks of a serialized document."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ""
        self.entries = [""]
        self.inside = None

    def handle_starttag(self, tag, attrs):
        if tag in ("title", "body"):
            self.inside = tag
        elif tag == "br" and self.inside == "body":
            self.entries.append("")

    def handle_endtag(self, tag):
        if tag == self.inside:
            self.inside = None

    def handle_data(self, data):
        if self.inside == "title":
            self.title += data
        elif self.inside == "body":
            self.entries[-1] += data


def rendered(page):
    """What Chromium makes of the page: its title and its entries."""
    with tempfile.TemporaryDirectory() as profile:
        # As root Chromium runs only without its sandbox.
        result = subprocess.run([CHROMIUM, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                 f"--user-data-dir={profile}", "--dump-dom", page.as_uri()],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=120, check=True)
    text = RenderedText()
    text.feed(result.stdout.decode("utf-8"))
    return text.title, text.entries[:-1]


class Browser(unittest.TestCase):
    def test_every_fixture_reads_right(self):
        # Read as in the locale its player wrote it in, or in Windows-1252.
        for fixture in FIXTURES:
            code_page = fixture.meant[0] if fixture.meant else 1252
            name = os.fsdecode(fixture.name) if isinstance(fixture.name, bytes) else fixture.name
            with self.subTest(fixture=name), tempfile.TemporaryDirectory() as work:
                work = Path(work)
                (work / name).write_bytes(fixture.data)
                subprocess.run([EXE, f"--code-page={code_page}", name, "page.html"], cwd=work,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=60, check=True)
                title, entries = rendered(work / "page.html")
                self.assertEqual(title, " " + letters(os.fsencode(name), code_page))
                self.assertEqual(entries, [letters(raw, code_page) for raw in fixture.entries])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    options, rest = parser.parse_known_args()
    global EXE, CHROMIUM
    EXE = os.path.abspath(options.exe)
    CHROMIUM = shutil.which("chromium")
    if CHROMIUM is None:
        print("browser_test: skipped: no chromium (Debian's package chromium) is installed")
        sys.exit(SKIPPED)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
