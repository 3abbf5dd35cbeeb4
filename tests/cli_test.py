#!/usr/bin/env python3
"""End-to-end cases run against the built playlist2html executable.

Each case runs in a fresh folder and checks standard output byte for byte,
the exit status, and every file the folder holds afterwards. The same table
serves the native and the Windows executable; where the hosts differ, the
Host class says so.
"""

import argparse
import os
import pty
import select
import subprocess
import sys
import tempfile
import termios
import time
import unittest
from dataclasses import dataclass, field
from pathlib import Path

PROMPT = "Press any key to continue . . . \n"
WRONG_ARGUMENTS = "Error filename invalid or not given!.\n"
CANNOT_OPEN = "Error file could not be opened!\n"
CANNOT_READ = "Error file could not be read!\n"
CANNOT_WRITE = "Error file could not be written!\n"
UNEXPECTED = "Error exception thrown!.\n"

PLAYLIST = (
    b"#EXTM3U\r\n"
    b"#EXTINF:211,Simon & Garfunkel - The Boxer\r\n"
    b"Music/Simon, Garfunkel/The Boxer.mp3\r\n"
    b'#EXTINF:-1 tvg-name="News, 24h",<News> 24h\r\n'
    b"http://example.invalid/news\r\n"
)
ECHO = 'Simon & Garfunkel - The Boxer\n<News> 24h\n'


def page(title, body):
    return f"<HTML><TITLE> {title}</TITLE><BODY>{body}</BODY></HTML>".encode()


PAGE = page("list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")
OLD_PAGE = b"<p>a page the user already had</p>"


class Host:
    """What differs between running natively and running the Windows build."""

    def __init__(self, exe, emulator, memory_limit_usable):
        self.exe = exe
        self.emulator = emulator
        self.windows = exe.lower().endswith(".exe")
        self.memory_limit_usable = memory_limit_usable

    def command(self, args):
        return self.emulator + [self.exe] + args

    def console(self, text):
        # The Windows console stream writes "\n" as "\r\n".
        return text.replace("\n", "\r\n") if self.windows else text

    def runs(self, case):
        if case.posix_only and self.windows:
            return False
        if case.windows_only and not self.windows:
            return False
        return self.memory_limit_usable or not case.limit_memory


@dataclass
class Case:
    name: str
    args: list
    stdout: str  # what comes before the pause prompt
    status: int
    files: dict = field(default_factory=dict)  # made before the run
    after: dict = field(default_factory=dict)  # files made or changed by the run
    prepare: object = None  # makes links, folders and the like in the folder
    stdout_to: str = None  # "closed pipe" or a path, instead of a captured pipe
    limit_memory: bool = False
    posix_only: bool = False
    windows_only: bool = False


def symlink(target, name):
    return lambda folder: os.symlink(target, folder / name)


def hardlink(target, name):
    return lambda folder: os.link(folder / target, folder / name)


def folder(name):
    return lambda folder: (folder / name).mkdir()


def sparse_long_line(folder):
    # A 1 GiB title that fills no disk: the conversion runs out of memory.
    with open(folder / "huge.m3u", "wb") as f:
        f.write(b"#EXTINF:1,")
        f.truncate(1 << 30)


CASES = [
    Case("converts a playlist", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}),
    Case("replaces an existing page", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, after={"page.html": PAGE}),
    Case("empty playlist", ["empty.m3u", "page.html"], "", 0,
         files={"empty.m3u": b""}, after={"page.html": page("empty.m3u", "")}),
    Case("title is the escaped playlist path", ["R&B.m3u", "page.html"], "x\n", 0,
         files={"R&B.m3u": b"#EXTINF:1,x\n"}, after={"page.html": page("R&amp;B.m3u", "x<br>")}),
    Case("markup in the path stays text", ['<i>"x".m3u', "page.html"], "", 0,
         files={'<i>"x".m3u': b""},
         after={"page.html": page("&lt;i&gt;&quot;x&quot;.m3u", "")}, posix_only=True),
    Case("no arguments", [], WRONG_ARGUMENTS, 1),
    Case("one argument", ["list.m3u"], WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("three arguments", ["list.m3u", "page.html", "more"], WRONG_ARGUMENTS, 1,
         files={"list.m3u": PLAYLIST}),
    Case("empty playlist argument", ["", "page.html"], CANNOT_OPEN, 1),
    Case("empty page argument", ["list.m3u", ""], CANNOT_OPEN, 1, files={"list.m3u": PLAYLIST}),
    Case("missing playlist leaves the page alone", ["missing.m3u", "page.html"], CANNOT_OPEN, 1,
         files={"page.html": OLD_PAGE}),
    Case("missing playlist creates no page", ["missing.m3u", "page.html"], CANNOT_OPEN, 1),
    Case("folder as playlist", ["sub", "page.html"], CANNOT_OPEN, 1, prepare=folder("sub")),
    Case("page in a missing folder", ["list.m3u", "missing/page.html"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}),
    Case("folder as page", ["list.m3u", "sub"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, prepare=folder("sub")),
    Case("same file twice", ["list.m3u", "list.m3u"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}),
    Case("same file through a symbolic link", ["list.m3u", "link.m3u"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, prepare=symlink("list.m3u", "link.m3u"), posix_only=True),
    Case("same file through a hard link", ["list.m3u", "other.m3u"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, prepare=hardlink("list.m3u", "other.m3u"), posix_only=True),
    Case("same file with a ./ prefix", ["list.m3u", "./list.m3u"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}),
    Case("same file in another letter case", ["list.m3u", "LIST.M3U"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, windows_only=True),
    Case("same file with a .\\ prefix", ["list.m3u", ".\\list.m3u"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, windows_only=True),
    Case("page on a full disk", ["list.m3u", "/dev/full"], ECHO + CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST}, posix_only=True),
    Case("read error", ["/proc/self/mem", "page.html"], CANNOT_READ, 1,
         after={"page.html": b"<HTML><TITLE> /proc/self/mem</TITLE><BODY>"}, posix_only=True),
    Case("standard output on a full disk", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}, stdout_to="/dev/full",
         posix_only=True),
    Case("standard output a closed pipe", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}, stdout_to="closed pipe"),
    Case("out of memory", ["huge.m3u", "page.html"], UNEXPECTED, 1,
         after={"page.html": b"<HTML><TITLE> huge.m3u</TITLE><BODY>"},
         prepare=sparse_long_line, limit_memory=True, posix_only=True),
]


def snapshot(root):
    """Every file and folder below root, with the bytes of each file."""
    found = {}
    for path in sorted(root.rglob("*")):
        name = path.relative_to(root).as_posix()
        if path.is_symlink():
            found[name] = ("link", os.readlink(path))
        elif path.is_dir():
            found[name] = ("folder",)
        else:
            found[name] = path.read_bytes()
    return found


def read_until(stream, wanted, timeout):
    """Reads `stream` until it has shown `wanted`, and returns what it read."""
    shown = b""
    deadline = time.monotonic() + timeout
    while not shown.endswith(wanted):
        left = deadline - time.monotonic()
        readable, _, _ = select.select([stream], [], [], max(left, 0))
        if not readable:
            raise AssertionError(f"waited in vain for {wanted!r}; got {shown!r}")
        chunk = os.read(stream.fileno(), 4096)
        if not chunk:
            raise AssertionError(f"ended before {wanted!r}; got {shown!r}")
        shown += chunk
    return shown


def limit_address_space():
    import resource
    limit = 256 << 20
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


class CommandLineCases(unittest.TestCase):
    host = None

    def run_case(self, case, work):
        for name, data in case.files.items():
            (work / name).write_bytes(data)
        if case.prepare:
            case.prepare(work)
        before = snapshot(work)
        options = dict(cwd=work, stdin=subprocess.DEVNULL, timeout=60,
                       preexec_fn=limit_address_space if case.limit_memory else None)
        if case.stdout_to == "closed pipe":
            reader, writer = os.pipe()
            os.close(reader)
            try:
                result = subprocess.run(self.host.command(case.args), stdout=writer, **options)
            finally:
                os.close(writer)
            stdout = None
        elif case.stdout_to:
            with open(case.stdout_to, "wb") as sink:
                result = subprocess.run(self.host.command(case.args), stdout=sink, **options)
            stdout = None
        else:
            result = subprocess.run(self.host.command(case.args), stdout=subprocess.PIPE,
                                    **options)
            stdout = result.stdout
        if stdout is not None:
            self.assertEqual(stdout, self.host.console(case.stdout + PROMPT).encode(), "stdout")
        self.assertEqual(result.returncode, case.status, "exit status")
        expected = dict(before)
        expected.update(case.after)
        self.assertEqual(snapshot(work), expected, "files afterwards")

    def test_table(self):
        for case in CASES:
            if not self.host.runs(case):
                continue
            with self.subTest(case.name), tempfile.TemporaryDirectory() as work:
                self.run_case(case, Path(work))


class Pause(unittest.TestCase):
    host = None

    def test_returns_at_once_at_end_of_input(self):
        started = time.monotonic()
        result = subprocess.run(self.host.command([]), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(result.stdout, self.host.console(WRONG_ARGUMENTS + PROMPT).encode())
        self.assertLess(time.monotonic() - started, 30)

    def test_reads_one_byte_of_piped_input(self):
        script = [sys.executable, "-c",
                  "import subprocess, sys; subprocess.run(sys.argv[1:]);"
                  "sys.stdout.buffer.write(sys.stdin.buffer.read())"] + self.host.command([])
        result = subprocess.run(script, input=b"abc", stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(result.stdout,
                         self.host.console(WRONG_ARGUMENTS + PROMPT).encode() + b"bc")

    def test_waits_for_one_key_on_a_terminal(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console")
        controller, terminal = pty.openpty()
        mode_before = termios.tcgetattr(terminal)
        process = subprocess.Popen(self.host.command([]), stdin=terminal,
                                   stdout=subprocess.PIPE)
        expected = (WRONG_ARGUMENTS + PROMPT).encode()
        try:
            shown = read_until(process.stdout, expected[:-1], timeout=60)
            time.sleep(1)
            self.assertIsNone(process.poll(), "ended without a key")
            os.write(controller, b"k")
            rest, _ = process.communicate(timeout=10)
        finally:
            process.kill()
        self.assertEqual(process.returncode, 1)
        self.assertEqual(shown + rest, expected)
        self.assertEqual(termios.tcgetattr(terminal), mode_before, "terminal mode restored")
        readable, _, _ = select.select([controller], [], [], 0)
        self.assertEqual(readable, [], "the key was echoed")
        os.close(controller)
        os.close(terminal)

    def test_runs_no_shell_command(self):
        if self.host.windows:
            # Wine takes COMSPEC from its registry. A cmd.exe PAUSE would show
            # its own prompt, which the byte-exact output of every case rules out.
            self.skipTest("COMSPEC cannot be pointed elsewhere under Wine")
        # Were the pause handed to a shell, a PAUSE program found on the path
        # or named by COMSPEC would leave a mark.
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            for name in ("PAUSE", "pause"):
                program = work / name
                program.write_text("#!/bin/sh\ntouch mark\n")
                program.chmod(0o755)
            environment = dict(os.environ, PATH=f"{work}{os.pathsep}{os.environ['PATH']}",
                               COMSPEC=str(work / "PAUSE"))
            subprocess.run(self.host.command([]), stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, env=environment, cwd=work, timeout=60)
            self.assertFalse((work / "mark").exists())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", default="", help="program that runs the executable")
    parser.add_argument("--no-memory-limit", action="store_true",
                        help="skip the case that runs out of memory under an address-space limit")
    options, rest = parser.parse_known_args()
    host = Host(os.path.abspath(options.exe), options.emulator.split(";") if options.emulator else [],
                not options.no_memory_limit)
    CommandLineCases.host = host
    Pause.host = host
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
