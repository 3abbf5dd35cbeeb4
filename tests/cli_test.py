#!/usr/bin/env python3
"""End-to-end cases run against the built playlist2html executable.

Each case runs in a fresh folder and checks standard output byte for byte,
the exit status, and every file the folder holds afterwards. The same table
serves the native and the Windows executable; where the hosts differ, the
Host class says so.
"""

import argparse
import atexit
import hashlib
import os
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from dataclasses import dataclass, field
from pathlib import Path

PROMPT = "Press any key to continue . . . \n"
WRONG_ARGUMENTS = "Error filename invalid or not given!.\n"
CANNOT_OPEN = "Error file could not be opened!\n"
CANNOT_READ = "Error file could not be read!\n"
CANNOT_WRITE = "Error file could not be written!\n"
CODE_PAGE_NOT_SUPPORTED = "Error code page not supported!\n"
PLAYLIST_NOT_FOUND = "Error playlist not found!\n"
UNEXPECTED = "Error exception thrown!.\n"
VERSION = None  # the project's, from the command line
USAGE = (
    "Usage: playlist2html [OPTION]... [--] PLAYLIST PAGE\n"
    "   or: playlist2html --help | --version\n"
    "Writes PAGE, an HTML page that lists the tracks of PLAYLIST, and echoes each\n"
    "entry, then waits for a key. Reads M3U (extended or plain, VirtualDJ's too),\n"
    "HLS, PLS, CUE, XSPF, WPL, ZPL, SMIL, ASX, B4S, PotPlayer, MPC-HC, Audacious,\n"
    "AIMP, DeaDBeeF and Serato playlists, iTunes and Apple Music exports, the\n"
    "libraries of Rhythmbox, Traktor and rekordbox, Spotify's data download, JSPF\n"
    "and playlist exports in CSV, in UTF-8, UTF-16 or the encoding an XML\n"
    "playlist declares.\n"
    "\n"
    "Options, before the paths, in any order:\n"
    "  --code-page=N    read an entry that is not UTF-8 in Windows code page N, not\n"
    "                   in the declared encoding or the system's ANSI code page\n"
    "  --playlist=NAME  of a file that holds several playlists, the one named NAME,\n"
    "                   not the first that gives an entry\n"
    "  --no-pause       end without waiting for a key\n"
    "  --verbose        on a failure, also say on standard error which file and why\n"
    "  --               end the options, as before a PLAYLIST that begins with --\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when the page was written and every entry echoed, else 1.\n"
    "The manual: man playlist2html, or MANUAL.txt beside the program.\n"
)

PLAYLIST = (
    b"#EXTM3U\r\n"
    b"#EXTINF:211,Simon & Garfunkel - The Boxer\r\n"
    b"Music/Simon, Garfunkel/The Boxer.mp3\r\n"
    b'#EXTINF:-1 tvg-name="News, 24h",<News> 24h\r\n'
    b"http://example.invalid/news\r\n"
)
ECHO = 'Simon & Garfunkel - The Boxer\n<News> 24h\n'


def references(text):
    """Text as the page writes it: characters outside ASCII as &#x...;."""
    return "".join(c if ord(c) < 0x80 else f"&#x{ord(c):X};" for c in text)


def page(title, body):
    """The page for an escaped title and body, which may hold characters outside ASCII."""
    return f"<HTML><TITLE> {references(title)}</TITLE><BODY>{references(body)}</BODY></HTML>".encode()


PAGE = page("list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")
OLD_PAGE = b"<p>a page the user already had</p>"


class Host:
    """What differs between running natively and running the Windows build."""

    def __init__(self, exe, emulator, memory_limit_usable, fault_library):
        self.exe = exe
        self.emulator = emulator
        self.windows = exe.lower().endswith(".exe")
        self.memory_limit_usable = memory_limit_usable
        # The loader ignores a preload it cannot find, which would pass every fault case.
        if fault_library and not os.path.isfile(fault_library):
            raise SystemExit(f"no fault library at {fault_library}")
        self.fault_library = fault_library

    def command(self, args, other_user=False):
        exe = self.exe_for_other_user() if other_user else self.exe
        return self.emulator + [exe] + args

    def exe_for_other_user(self):
        return self.shared(self.exe)

    def shared(self, path):
        """A copy of `path` where another user may read and run it: a build
        folder made by mkdtemp, as the source tarball's test makes one, is the
        owner's alone."""
        if not hasattr(self, "shared_folder"):
            self.shared_folder = tempfile.mkdtemp()
            atexit.register(shutil.rmtree, self.shared_folder, ignore_errors=True)
            os.chmod(self.shared_folder, 0o755)
        copy = os.path.join(self.shared_folder, os.path.basename(path))
        if not os.path.exists(copy):
            shutil.copy(path, copy)
        return copy

    def other_user_can_run(self):
        """Whether another user may start the program here at all: under a root
        folder that only its owner may enter, as in a fresh chroot, no one can."""
        if not hasattr(self, "other_user_runs"):
            try:
                subprocess.run(self.command(["--version"], other_user=True), stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, timeout=60, preexec_fn=become_nobody)
                self.other_user_runs = True
            except PermissionError:
                self.other_user_runs = False
        return self.other_user_runs

    @staticmethod
    def environment():
        # Wine turns the arguments' bytes into wide names in the locale's
        # character set; names in every language need a UTF-8 one.
        return dict(os.environ, LC_ALL="C.UTF-8")

    def console(self, text):
        # The Windows console stream writes "\n" as "\r\n".
        return text.replace("\n", "\r\n") if self.windows else text

    def status_after(self, number):
        """The exit status a process ended by the signal `number` shows: the
        Windows build's Ctrl-C status, STATUS_CONTROL_C_EXIT, under Wine as its
        low byte."""
        return 0xC000013A & 0xFF if self.windows else -number

    def check_standard_error(self, test, shown, expected):
        """Standard error holds `expected` and nothing else. Wine may add lines
        of its own, so under Wine it only ends with it."""
        if isinstance(expected, SystemWords):
            if self.windows:
                last = shown.decode(errors="replace").rstrip("\r\n").rpartition("\n")[2]
                test.assertTrue(last.startswith(expected.before) and len(last) > len(expected.before),
                                f"stderr {shown!r}")
                return
            expected = expected.before + expected.posix + "\n"
        expected = self.console(expected).encode()
        if not self.windows:
            test.assertEqual(shown, expected, "stderr")
        elif expected:
            test.assertTrue(shown.endswith(expected), f"stderr {shown!r}")

    def runs(self, case):
        if case.posix_only and self.windows:
            return False
        if case.windows_only and not self.windows:
            return False
        if case.faults and not self.fault_library:
            return False
        if case.as_root and (self.windows or os.geteuid() != 0):
            return False
        if case.unemulated and self.emulator:
            return False
        return self.memory_limit_usable or not case.limit_memory

    def fault_environment(self, faults, other_user=False):
        """Preloads the library that makes the calls `faults` names fail."""
        if not faults:
            return {}
        library = self.shared(self.fault_library) if other_user else self.fault_library
        # A sanitized program must not refuse a library loaded before its runtime.
        return dict(faults, LD_PRELOAD=library, ASAN_OPTIONS="verify_asan_link_order=0")


@dataclass
class SystemWords:
    """A line on standard error that ends with the system's words for its
    error: strerror's on POSIX, and on Windows FormatMessage's, in the host's
    language, whatever they are."""
    before: str
    posix: str


@dataclass
class Case:
    name: str
    args: list
    stdout: str  # what comes before the pause prompt, or all of it when it does not pause
    status: int
    files: dict = field(default_factory=dict)  # made before the run
    after: dict = field(default_factory=dict)  # files made or changed by the run
    prepare: object = None  # makes links, folders and the like in the folder
    stdout_to: str = None  # "closed pipe", "closed", a path, or ">>" and a file in the folder
    stderr_to: str = None  # ">>" and a file in the folder
    env: dict = field(default_factory=dict)  # more of the environment; "{folder}" is the case's folder
    stdout_bytes: bool = False  # stdout holds bytes that are not UTF-8
    stdout_tail: bool = False  # stdout only ends with `stdout`, after entries of no set number
    limit_memory: int = 0  # the address space allowed, in MiB
    faults: dict = None  # the calls made to fail (tests/fault_injection.cpp)
    other_user: bool = False  # run as nobody when the tests run as root
    as_root: bool = False  # runs only when the tests run as root (on Linux)
    unemulated: bool = False  # runs only without an emulator, which may need what the case takes away
    check: object = None  # checks what the folder's FIFOs took
    posix_only: bool = False
    windows_only: bool = False
    pauses: bool = True
    cwd: str = "."  # the folder the program runs in, inside the case's
    stderr: object = ""  # all of standard error: text, or SystemWords


def symlink(target, name):
    return lambda folder: os.symlink(target, folder / name)


def hardlink(target, name):
    return lambda folder: os.link(folder / target, folder / name)


def folder(name):
    return lambda folder: (folder / name).mkdir()


def sparse_line(name, start, size, after=b""):
    """A line of `size` bytes that fills no disk, then `after`. Its first block
    is `start`: a NUL byte there would make it no text."""
    def make(folder):
        with open(folder / name, "wb") as f:
            f.write(start)
            f.truncate(size)
            f.seek(size)
            f.write(after)
    return make


def blocks_of(data):
    """`data` in blocks of about 1 MiB: bytes, runs of (bytes, times), or a function
    that yields the blocks, so that a playlist of many megabytes is never held whole."""
    if isinstance(data, bytes):
        yield data
        return
    if callable(data):
        yield from data()
        return
    for piece, times in data:
        per_block = max(1, (1 << 20) // len(piece))
        while times > 0:
            yield piece * min(times, per_block)
            times -= per_block


def numbered_lines(head, line, numbers, tail=b""):
    """A function that yields `head`, then `line` (with one %d) for each of `numbers`,
    in blocks, then `tail`."""
    def blocks():
        yield head
        block = []
        size = 0
        for number in numbers:
            block.append(line % number)
            size += len(block[-1])
            if size >= 1 << 20:
                yield b"".join(block)
                block = []
                size = 0
        yield b"".join(block) + tail
    return blocks


def fifo_writer(name, data):
    """A FIFO that a thread fills with `data` once the program opens it, as
    blocks_of takes it: for more than memory should hold."""
    def make(folder):
        os.mkfifo(folder / name)
        def write():
            try:
                with open(folder / name, "wb") as f:
                    for block in blocks_of(data):
                        f.write(block)
            except BrokenPipeError:
                pass
        threading.Thread(target=write, daemon=True).start()
    return make


class FifoPage:
    """A FIFO as the page, read to its end by a thread."""

    def __init__(self, name, expected):
        self.name = name
        self.expected = expected

    def prepare(self, folder):
        os.mkfifo(folder / self.name)
        self.taken = []
        self.reader = threading.Thread(target=lambda: self.taken.append((folder / self.name).read_bytes()),
                                       daemon=True)
        self.reader.start()

    def check(self, test, folder):
        self.reader.join(timeout=30)
        test.assertEqual(self.taken, [self.expected], "what the FIFO page took")


def folder_taking_no_file(name, page_name, data):
    """A folder that takes no new file, holding a page anyone may write."""
    def make(folder):
        folder.chmod(0o755)
        (folder / name).mkdir()
        (folder / name / page_name).write_bytes(data)
        (folder / name / page_name).chmod(0o666)
        (folder / name).chmod(0o555)
    return make


def world_writable_folder(name):
    def make(folder):
        (folder / name).mkdir()
        (folder / name).chmod(0o777)
    return make


def steps(*makers):
    """Prepares a case's folder with each of `makers` in turn."""
    return lambda folder: [make(folder) for make in makers]


def owned(name, uid, gid, mode):
    """Gives the file another owner and group, and `mode`."""
    def make(folder):
        os.chown(folder / name, uid, gid)
        os.chmod(folder / name, mode)
    return make


def owned_still(name, uid, gid, mode):
    def check(test, folder):
        status = (folder / name).stat()
        test.assertEqual((status.st_uid, status.st_gid, status.st_mode & 0o7777), (uid, gid, mode),
                         "owner, group and mode")
    return check


def many_tracks(count):
    return b"".join(b"#EXTINF:1,Track %d\ntrack%d.mp3\n" % (i, i) for i in range(count))


# Outputs of many full buffers, which a writer thread writes while the
# conversion goes on; a file this large is compared by its digest.
LONG_PLAYLIST = many_tracks(200_000)
LONG_ECHO = "".join(f"Track {i}\n" for i in range(200_000))
LONG_PAGE = ("digest", hashlib.sha256(page("list.m3u", "".join(f"Track {i}<br>" for i in range(200_000)))).hexdigest())

FIFO_PAGE = FifoPage("page.fifo", page("list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>"))
CLOSING_FIFO_PAGE = FifoPage("page.fifo", FIFO_PAGE.expected)

# The name the new page beside page.html takes when its random part is zero.
FIRST_REPLACEMENT = ".page.html.0000000000000000.tmp"
# A page's name that, with what the new page's name adds, passes the longest
# name a folder takes (255 bytes).
LONG_PAGE_NAME = "p" * 245 + ".html"
BROKEN_XSPF = b"<playlist><trackList><track><title>Done</title></track><track><title>a < b"
LOG = b"an earlier line of the log\n"
# How playlists' names end, in mixed letter case: a page so named that exists
# is a playlist, not replaced.
PLAYLIST_NAMES = ["b.m3u", "b.M3U8", "b.Pls", "b.xSPF", "b.wpl", "b.ZPL", "b.asx", "b.Cue", "b.b4s", "b.smil",
                  "b.dpl", "b.MPCPL", "b.audpl", "b.aimppl", "b.AIMPPL4", "b.nml", "b.dbpl", "b.crate", "b.jspf",
                  ".m3u"]


APPLE_PLAYLIST = (
    b"#EXTM3U\r"
    b"#EXTINF:250,Bj\xc3\xb6rk - J\xc3\xb3ga\r"
    b"/Users/me/Music/Bj\xc3\xb6rk/03 J\xc3\xb3ga.m4a\r"
    b"#EXTINF:180,Sigur R\xc3\xb3s - Hopp\xc3\xadpolla\r"
    b"/Users/me/Music/Sigur R\xc3\xb3s/04 Hopp\xc3\xadpolla.m4a\r"
)
PLAIN_PLAYLIST = (
    b"Music/Bj\xc3\xb6rk/03 J\xc3\xb3ga.flac\n"
    b"D:\\Rips\\Earth, Wind & Fire\\September.mp3\n"
    b"\n"
    b"http://radio.example.invalid/live?a=1\n"
)
# Titles a stranger's playlist may hold to drive a terminal.
CONTROL_TITLES = [
    b"\x1b]2;renamed\x07Window title",
    b"\x1b[2JCleared",
    b"C1 \xc2\x9b31mred\xc2\x85 \x7fdel \x00nul",
    b"Tab\tand Bj\xc3\xb6rk\xc2\xa0stay",
    b"In Windows-1252 \x9b and \x85 are letters",
]
# The echo is UTF-8: the last title is read in Windows-1252.
CONTROL_ECHO = b"".join(title + b"\n" for title in CONTROL_TITLES[:-1]) + \
    "In Windows-1252 \u203a and \u2026 are letters\n".encode()
# The page keeps C0 controls and DEL; C1 controls are characters outside ASCII.
CONTROL_PAGE = (b"<HTML><TITLE> controls.m3u</TITLE><BODY>\x1b]2;renamed\x07Window title<br>\x1b[2JCleared<br>"
                b"C1 &#x9B;31mred&#x85; \x7fdel \x00nul<br>Tab\tand Bj&#xF6;rk&#xA0;stay<br>"
                b"In Windows-1252 &#x203A; and &#x2026; are letters<br></BODY></HTML>")
# A NUL byte in the first block would make the file no text; past it, it is
# a byte of a title like any other.
FIRST_BLOCK_COMMENT = b"#" + b"=" * 4096 + b"\n"
CONTROL_PLAYLIST = FIRST_BLOCK_COMMENT + b"".join(b"#EXTINF:1," + title + b"\ntrack.mp3\n" for title in CONTROL_TITLES)
CONTROL_SHOWN = (
    b"?]2;renamed?Window title\n"
    b"?[2JCleared\n"
    b"C1 ?31mred? ?del ?nul\n"
    b"Tab\tand Bj\xc3\xb6rk\xc2\xa0stay\n"
    b"In Windows-1252 \xe2\x80\xba and \xe2\x80\xa6 are letters\n"
)
# As Windows PowerShell 5.1 writes `Get-ChildItem -Name *.mp3 > list.m3u`.
POWERSHELL_PLAYLIST = "\ufeff\u0414\u0414\u0422 - \u041e\u0441\u0435\u043d\u044c.mp3\r\n" \
    "\u041a\u0438\u043d\u043e - \u041a\u0443\u043a\u0443\u0448\u043a\u0430.mp3\r\n".encode("utf-16-le")
RADIO_PLS = (
    b"[playlist]\r\nnumberofentries=3\r\n"
    b"File2=http://radio.example.invalid:8000/stream2\r\nTitle2=(#2 - 80/500) Night <Radio>\r\nLength2=-1\r\n"
    b"File1=http://radio.example.invalid:8000/stream1\r\nTitle1=(#1 - 12/500) Night & Day\r\nLength1=-1\r\n"
    b"File3=http://radio.example.invalid:8000/stream3\r\nLength3=-1\r\nVersion=2\r\n"
)
INDENTED_IPTV = (
    b"#EXTM3U\n"
    b"\t\t#EXTINF:-1 tvg-id=\"news.example\" group-title=\"News, World\",World News HD\n"
    b"\t\thttp://iptv.example.invalid/news/index.m3u8\n"
    b"  #EXTINF:-1 tvg-name=\"Radio, Live\" group-title=\"Radio\"\n"
    b"  http://iptv.example.invalid/radio.aac  \n"
    b"#EXTINF:-1,Doubled\n#EXTINF:-1,Kids TV\nhttp://iptv.example.invalid/kids\n"
    b"#EXTINF:-1,Dangling\n"
)
VLC_PLAYLIST = (
    b"#EXTM3U\n"
    b"#EXTINF:215,RED - Invisible\nfile:///D:/Music/01%20Invisible%20(RED).mp3\n"
    b"#EXTINF:-1,\nfile:///home/me/Music/Bj%C3%B6rk/03%20J%C3%B3ga.flac\n"
    b"file:///home/me/Music/100%25%20Pure.ogg\n"
)
VLC_XSPF = (
    b'<?xml version="1.0" encoding="UTF-8"?>\n'
    b'<playlist xmlns="http://xspf.org/ns/0/" xmlns:vlc="http://www.videolan.org/vlc/playlist/ns/0/" version="1">\n'
    b"\t<title>Playlist</title>\n\t<trackList>\n"
    b"\t\t<track>\n\t\t\t<location>file:///D:/Music/01%20Invisible%20(RED).mp3</location>\n"
    b"\t\t\t<duration>215000</duration>\n\t\t</track>\n"
    b"\t\t<track>\n\t\t\t<location>http://radio.example.invalid/live</location>\n"
    b"\t\t\t<title>Night &amp; Day &lt;Live&gt;</title>\n\t\t</track>\n"
    b"\t</trackList>\n</playlist>\n"
)
WMP_WPL = (
    b'<?wpl version="1.0"?>\r\n<smil>\r\n    <head>\r\n        <title>Mix</title>\r\n    </head>\r\n'
    b"    <body>\r\n        <seq>\r\n"
    b'            <media src="..\\Music\\Bj\xc3\xb6rk\\01 J\xc3\xb3ga.wma" trackTitle="J\xc3\xb3ga &amp; more"/>\r\n'
    b'            <media src="..\\Music\\Artist\\02 Song.wma"/>\r\n'
    b"        </seq>\r\n    </body>\r\n</smil>\r\n"
)
RADIO_ASX = (
    b'<ASX version="3.0">\r\n  <Entry>\r\n    <Title>Morning Show</Title>\r\n    <Abstract>news</abstract>\r\n'
    b'    <Ref href="http://radio.example.invalid/live?a=1&b=2" />\r\n  </entry>\r\n</asx>\r\n'
)
CYRILLIC = "\u0421\u0431\u043e\u0440\u043d\u0438\u043a"  # Сборник
CJK = "\u6b4c\u66f2"  # 歌曲
EMOJI = "\U0001f3b9"  # 🎹
FULLWIDTH_C = "\uff23"  # Ｃ, which best-fit mapping turns into C
FULLWIDTH_P = "\uff30"  # Ｐ


# Playlists shaped as each player writes them, with the entries each gives.
EAC_CUE = (
    b'REM GENRE "Alternative Rock"\r\nREM DATE 1991\r\nREM COMMENT "ExactAudioCopy v1.6"\r\n'
    b'PERFORMER "Nirvana"\r\nTITLE "Nevermind"\r\nFILE "Nirvana - Nevermind.wav" WAVE\r\n'
    b'  TRACK 01 AUDIO\r\n    TITLE "Smells Like Teen Spirit"\r\n    PERFORMER "Nirvana"\r\n'
    b"    INDEX 01 00:00:00\r\n"
    b'  TRACK 02 AUDIO\r\n    TITLE "In Bloom & <more>"\r\n    PERFORMER "Guest"\r\n    INDEX 00 04:59:00\r\n'
    b"    INDEX 01 05:01:25\r\n"
    b"  TRACK 03 AUDIO\r\n    INDEX 01 09:16:11\r\n"
)
HLS_MEDIA = (
    b"#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:2680\n"
    + b"".join(b"#EXTINF:9.97667,\nhttps://cdn.example.invalid/live/%d.ts\n" % n for n in range(2680, 2690))
)
HLS_MASTER = (
    b"#EXTM3U\r\n#EXT-X-STREAM-INF:BANDWIDTH=1280000,AVERAGE-BANDWIDTH=1000000\r\nhttp://example.invalid/low.m3u8\r\n"
    b"#EXT-X-STREAM-INF:BANDWIDTH=2560000,AVERAGE-BANDWIDTH=2000000\r\nhttp://example.invalid/mid.m3u8\r\n"
)
SAVED_STREAM_PLS = (
    b"HTTP/1.0 200 OK\r\nContent-Type: audio/x-scpls\r\nFile1=http://not.an.entry.invalid/\r\n\r\n"
    b"[playlist]\r\nNumberOfEntries=2\r\nFile1=http://radio.example.invalid:8000/\r\nTitle1=Night Radio\r\n"
    b"File2=http://radio.example.invalid:8002/\r\nLength2=-1\r\nVersion=2\r\n"
)
WMP_INI_ASX = b"[Reference]\r\nRef1=http://radio.example.invalid/live?MSWMExt=.asf\r\nRef2=mms://radio.example.invalid/live\r\n"
POTPLAYER_DPL = (
    b"\xef\xbb\xbfDAUMPLAYLIST\r\nplayname=C:\\Music\\02 Two.mp3\r\ntopindex=0\r\nsaveplaypos=0\r\n"
    b"1*file*C:\\Music\\01 One.mp3\r\n1*duration2*215000\r\n1*played*0\r\n"
    b"2*file*C:\\Music\\02 Two.mp3\r\n2*title*Artist - Two\r\n2*duration2*180000\r\n"
)
MPCHC_PLAYLIST = (
    b"MPCPLAYLIST\r\n1,type,0\r\n1,filename,D:\\Videos\\Holiday 2019.mkv\r\n"
    b"2,type,0\r\n2,label,Radio & TV\r\n2,filename,http://tv.example.invalid/live\r\n"
)
WINAMP_B4S = (
    b'<?xml version="1.0" encoding=\'UTF-8\' standalone="yes"?>\r\n<WinampXML>\r\n'
    b"<!-- Generated by: Nullsoft Winamp3 version 3.0d -->\r\n"
    b'  <playlist num_entries="2" label="Playlist 001">\r\n'
    b'    <entry Playstring="file:C:\\Music\\Artist - Song.mp3">\r\n      <Name>Artist - Song</Name>\r\n'
    b"      <Length>240000</Length>\r\n    </entry>\r\n"
    b'    <entry Playstring="file:C:\\Music\\02%20Other.mp3"/>\r\n  </playlist>\r\n</WinampXML>\r\n'
)
ITUNES_LIBRARY = (
    b'<?xml version="1.0" encoding="UTF-8"?>\n'
    b'<!DOCTYPE plist PUBLIC "-//Apple Computer//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
    b'<plist version="1.0">\n<dict>\n\t<key>Major Version</key><integer>1</integer>\n'
    b"\t<key>Application Version</key><string>12.9.5.5</string>\n\t<key>Tracks</key>\n\t<dict>\n"
    b"\t\t<key>1788</key>\n\t\t<dict>\n\t\t\t<key>Track ID</key><integer>1788</integer>\n"
    b"\t\t\t<key>Name</key><string>Suite: Judy Blue Eyes</string>\n"
    b"\t\t\t<key>Artist</key><string>Crosby, Stills &#38; Nash</string>\n"
    b"\t\t\t<key>Location</key><string>file://localhost/C:/Users/me/Music/01%20Suite.m4a</string>\n\t\t</dict>\n"
    b"\t\t<key>1790</key>\n\t\t<dict>\n\t\t\t<key>Track ID</key><integer>1790</integer>\n"
    b"\t\t\t<key>Location</key><string>file://localhost/Users/me/Music/02%20Untitled.m4a</string>\n\t\t</dict>\n"
    b"\t</dict>\n\t<key>Playlists</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>Name</key><string>Road Trip</string>\n"
    b"\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n"
    b"\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>1790</integer>\n\t\t\t\t</dict>\n"
    b"\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>1788</integer>\n\t\t\t\t</dict>\n"
    b"\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n"
)
# The same library with a second playlist, as iTunes exports the whole library.
ITUNES_TWO_PLAYLISTS = ITUNES_LIBRARY.replace(
    b"\t\t</dict>\n\t</array>\n</dict>\n</plist>\n",
    b"\t\t</dict>\n\t\t<dict>\n\t\t\t<key>Name</key><string>\xd0\xa1\xd0\xb1\xd0\xbe\xd1\x80\xd0\xbd\xd0\xb8\xd0\xba</string>\n"
    b"\t\t\t<key>Playlist Items</key>\n\t\t\t<array>\n"
    b"\t\t\t\t<dict>\n\t\t\t\t\t<key>Track ID</key><integer>1788</integer>\n\t\t\t\t</dict>\n"
    b"\t\t\t</array>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n")
APP_PLIST = (
    b'<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
    b"\t<key>CFBundleName</key><string>Player</string>\n</dict>\n</plist>\n"
)
# "Unicode Text": UTF-16 little-endian with a byte-order mark, CR line ends.
ITUNES_TEXT = "\ufeffName\tArtist\tComposer\tAlbum\tGenre\tSize\tTime\tLocation\r" \
    "The Weight\tThe Band\tRobbie Robertson\tMusic from Big Pink\tRock\t9123456\t274\t" \
    "C:\\Users\\me\\Music\\The Band\\05 The Weight.m4a\r" \
    "\t\t\t\t\t1\t2\tC:\\Users\\me\\Music\\06 Untitled.m4a\r".encode("utf-16-le")
SMIL_PLAYLIST = (
    b'<smil xmlns="http://www.w3.org/ns/SMIL">\n<head><meta name="title" content="Mix"/></head>\n<body>\n<seq>\n'
    b'  <audio src="Music/01 One.mp3" title="One"/>\n'
    b'  <switch>\n    <audio src="high/02 Two.ogg" systemBitrate="256000"/>\n'
    b'    <audio src="low/02 Two.ogg" systemBitrate="64000"/>\n  </switch>\n'
    b'  <video src="http://tv.example.invalid/clip.mp4"/>\n</seq>\n</body>\n</smil>\n'
)
ENTRYREF_ASX = (
    b'<ASX version="3.0">\r\n  <ENTRY>\r\n    <TITLE>Morning Show</TITLE>\r\n'
    b'    <REF HREF="http://radio.example.invalid/live"/>\r\n  </ENTRY>\r\n'
    b'  <ENTRYREF HREF="http://radio.example.invalid/more.asx"/>\r\n</ASX>\r\n'
)
# Spotify's data download: Playlist1.json, pretty-printed as Spotify writes it.
SPOTIFY_PLAYLISTS = """{
  "playlists": [
    {
      "name": "Empty",
      "lastModifiedDate": "2025-08-29",
      "collaborators": [
      ],
      "items": [
      ],
      "description": null,
      "numberOfFollowers": 0
    },
    {
      "name": "Road Trip",
      "lastModifiedDate": "2025-08-29",
      "collaborators": [
      ],
      "items": [
        {
          "track": {
            "trackName": "Twist & Shout",
            "artistName": "The Beatles",
            "albumName": "Please Please Me",
            "trackUri": "spotify:track:5ZBeML7Lf3FMEVviTyvi8l"
          },
          "episode": null,
          "audiobook": null,
          "localTrack": null,
          "addedDate": "2025-08-29"
        },
        {
          "track": null,
          "episode": {
            "episodeName": "Bj\u00f6rk, live <2024>",
            "showName": "Music Talk",
            "episodeUri": "spotify:episode:4rOoJ6Egrf8K2IrywzwOMk"
          },
          "audiobook": null,
          "localTrack": null,
          "addedDate": "2025-08-30"
        },
        {
          "track": null,
          "episode": null,
          "audiobook": null,
          "localTrack": {
            "uri": "spotify:local:Daft+Punk:Discovery:One+More+Time%3A+Edit:320"
          }
        }
      ],
      "description": null,
      "numberOfFollowers": 0
    }
  ]
}
""".encode()
SPOTIFY_LIBRARY = """{
  "tracks": [
    {
      "artist": "Acoustic Heartstrings",
      "album": "Acoustic Guitar Renditions of Disney Classics",
      "track": "How Far I'll Go (From \\"Moana\\")",
      "uri": "spotify:track:1uzlv4kbOZbVnwOM0qbRqR"
    },
    {
      "artist": "Sigur R\u00f3s",
      "album": "Takk...",
      "track": "Hopp\u00edpolla",
      "uri": "spotify:track:6eTGxxQxiTFE6LfZHC33Wm"
    },
    {
      "artist": "Crosby, Stills & Nash",
      "album": "Crosby, Stills & Nash",
      "track": "Suite: Judy Blue Eyes",
      "uri": "spotify:track:2PfHp4ylt4mSyzFbA8V2u1"
    }
  ],
  "albums": [
    {
      "artist": "Sigur R\u00f3s",
      "album": "Takk...",
      "uri": "spotify:album:0hyjBZkPDQbLlUaDH7uiaz"
    }
  ],
  "shows": [
  ],
  "episodes": [
  ],
  "bannedTracks": [
  ],
  "artists": [
  ],
  "bannedArtists": [
  ],
  "other": [
  ]
}
""".encode()
JSPF = (
    b'{"playlist": {"title": "Mix", "creator": "Me", "date": "2024-01-01T00:00:00Z", "track": [\n'
    b'  {"location": ["file:///D:/Music/01%20Invisible%20(RED).mp3", "http://example.invalid/1.ogg"], "duration": 215000},\n'
    b'  {"location": "http://radio.example.invalid/night.ogg", "title": "Night & Day", "creator": "Radio"},\n'
    b'  {"location": ["C:\\\\Music\\\\03 Three.flac"], "title": " "}\n'
    b']}}\n'
)
# As Exportify writes Liked_Songs.csv: a byte-order mark, every field quoted, CR LF.
EXPORTIFY_CSV = (
    b'\xef\xbb\xbf"Track URI","Track Name","Artist URI(s)","Artist Name(s)","Album URI","Album Name",'
    b'"Album Artist URI(s)","Album Artist Name(s)","Album Release Date","Album Image URL","Disc Number","Track Number",'
    b'"Track Duration (ms)","Track Preview URL","Explicit","Popularity","ISRC","Added By","Added At"\r\n'
    b'"spotify:track:1zQ6","Say ""Hi"", Bye","spotify:artist:7jy3","Simon, Garfunkel","","","","","","","1","1",'
    b'"180000","","false","51","","","2020-03-19T17:11:39Z"\r\n'
    b'"spotify:track:2xYz","J\xc3\xb3ga\r\n(Live)","spotify:artist:3","Bj\xc3\xb6rk","","","","","","","1","2",'
    b'"300000","","false","40","","","2020-03-20T10:00:00Z"\r\n'
    b'"spotify:local:Afrospin::Unnamed:231","","","","","","","","","","0","0","231000","","false","0","","",""\r\n'
)
# Google Takeout's YouTube Music playlist: video IDs alone.
TAKEOUT_CSV = b"Video ID,Playlist Video Creation Timestamp\ns1FkO7Tr70A,2023-12-19T00:03:12+00:00\n"
# Navidrome's smart playlist: rules, not tracks.
SMART_PLAYLIST = (
    b'/*\n  Top Level Comment\n*/\n{\n  "name": "Recently Played",\n  "comment": "Recently played tracks",\n'
    b'  "all": [\n    // This is an inline comment\n    {"inTheLast": {"lastPlayed": 30}}\n  ],\n'
    b'  "sort": "lastPlayed",\n  "order": "desc",\n  "limit": 100\n}'
)
APP_JSON = b'{\n  "version": 3,\n  "volume": 0.8,\n  "playlist": "default",\n  "shuffle": false\n}\n'
FOOBAR_FPL = b"\xe1\xa0\xb0\x00\x00\x00\x00\x00" + b"\x10\x00\x00\x00file://C:\\Music\\a.mp3\x00" * 4
# A WPL written by a Windows tool in Big5, which it declares. The path's
# last name, 功夫, holds the byte of a backslash (A5 5C): the path is read in
# Big5 before its name is taken.
BIG5_WPL = (
    '<?xml version="1.0" encoding="big5"?>\r\n<?wpl version="1.0"?>\r\n<smil>\r\n<head><title>\u570b\u8a9e</title>'
    '</head>\r\n<body>\r\n<seq>\r\n<media src="C:\\\u97f3\u6a02\\\u529f\u592b.mp3"/>\r\n'
    '<media src="C:\\\u97f3\u6a02\\a.mp3" trackTitle="\u8b1b\u6771\u8b1b\u897f"/>\r\n'
    "</seq>\r\n</body>\r\n</smil>\r\n"
).encode("big5")
# As Rhythmbox 3 writes ~/.local/share/rhythmbox/playlists.xml.
RHYTHMBOX_PLAYLISTS = (
    b'<?xml version="1.0"?>\n<rhythmdb-playlists>\n'
    b'  <playlist name="My Top Rated" show-browser="false" browser-position="180" search-type="search-match" '
    b'type="automatic" sort-key="Rating" sort-direction="1">\n'
    b'    <conjunction>\n      <equals prop="type">song</equals>\n      <greater prop="rating">4</greater>\n'
    b"    </conjunction>\n  </playlist>\n"
    b'  <playlist name="Road &amp; Trip" show-browser="false" browser-position="180" search-type="search-match" '
    b'type="static">\n'
    b"    <location>file:///home/me/Music/Sigur%20R%C3%B3s/04%20Hopp%C3%ADpolla.ogg</location>\n"
    b"    <location>http://radio.example.invalid/stream.ogg</location>\n  </playlist>\n"
    b'  <playlist name="Party" show-browser="true" browser-position="180" search-type="search-match" type="static">\n'
    b"    <location>file:///home/me/Music/The%20Band/05%20The%20Weight.mp3</location>\n  </playlist>\n"
    b'  <playlist name="Play Queue" show-browser="false" browser-position="180" search-type="search-match" '
    b'type="queue"/>\n'
    b"</rhythmdb-playlists>\n"
)


def traktor_entry(title, artist, volume, folder, file):
    """A track of a Traktor collection, with the attributes and children Traktor 3 writes."""
    named = (f' TITLE="{title}"' if title else "") + (f' ARTIST="{artist}"' if artist else "")
    return (f'<ENTRY MODIFIED_DATE="2024/7/30" MODIFIED_TIME="64041" AUDIO_ID="AYMAEiEzRGZ3"{named}>'
            f'<LOCATION DIR="{folder}" FILE="{file}" VOLUME="{volume}" VOLUMEID="{volume}"></LOCATION>\r\n'
            '<ALBUM TRACK="1" TITLE="Album"></ALBUM><MODIFICATION_INFO AUTHOR_TYPE="user"></MODIFICATION_INFO>\r\n'
            '<INFO BITRATE="320000" GENRE="House" PLAYTIME="301" PLAYTIME_FLOAT="300.5" IMPORT_DATE="2024/2/11" '
            'FLAGS="12" FILESIZE="9884"></INFO><TEMPO BPM="124.000000" BPM_QUALITY="100.000000"></TEMPO>\r\n'
            '<MUSICAL_KEY VALUE="19"></MUSICAL_KEY><CUE_V2 NAME="AutoGrid" DISPL_ORDER="0" TYPE="4" START="43.96" '
            'LEN="0.0" REPEATS="-1" HOTCUE="0"></CUE_V2>\r\n</ENTRY>\r\n')


def traktor_key(key, history=False):
    data = ('<EXTENDEDDATA DECK="1" DURATION="241.7" EXTENDEDTYPE="HistoryData" PLAYEDPUBLIC="1" '
            'STARTDATE="132319762" STARTTIME="68839"></EXTENDEDDATA>' if history else "")
    return f'<ENTRY><PRIMARYKEY TYPE="TRACK" KEY="{key}"></PRIMARYKEY>{data}</ENTRY>\r\n'


def traktor_nml(playlists):
    """A Traktor NML file: its head, its collection, and `playlists`."""
    return ('<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\r\n<NML VERSION="19">'
            '<HEAD COMPANY="www.native-instruments.com" PROGRAM="Traktor"></HEAD>\r\n'
            '<MUSICFOLDERS></MUSICFOLDERS>\r\n<COLLECTION ENTRIES="3">\r\n'
            + traktor_entry("The Global Village", "Nickodemus", "Music", "/:Music to Spin/:Nickodemus/:",
                            "12 The Global Village.m4a")
            + traktor_entry("Caf\u00e9 &amp; Bar", "", "C:", "/:Users/:me/:Music/:", "cafe.mp3")
            + traktor_entry("", "", "C:", "/:Users/:me/:Music/:", "03 Untitled.mp3")
            + '</COLLECTION>\r\n<SETS ENTRIES="0"></SETS>\r\n' + playlists
            + "<INDEXING></INDEXING>\r\n</NML>\r\n").encode()


TRAKTOR_COLLECTION = traktor_nml(
    '<PLAYLISTS><NODE TYPE="FOLDER" NAME="$ROOT"><SUBNODES COUNT="3">\r\n'
    '<NODE TYPE="PLAYLIST" NAME="_LOOPS"><PLAYLIST ENTRIES="0" TYPE="LIST" UUID="a1"></PLAYLIST></NODE>\r\n'
    '<NODE TYPE="FOLDER" NAME="Gigs"><SUBNODES COUNT="1">\r\n'
    '<NODE TYPE="PLAYLIST" NAME="Warmup"><PLAYLIST ENTRIES="3" TYPE="LIST" UUID="b2">\r\n'
    + traktor_key("C:/:Users/:me/:Music/:03 Untitled.mp3")
    + traktor_key("Music/:Music to Spin/:Nickodemus/:12 The Global Village.m4a")
    + traktor_key("D:/:Old/:Missing Track.mp3")
    + '</PLAYLIST></NODE>\r\n</SUBNODES></NODE>\r\n'
    '<NODE TYPE="PLAYLIST" NAME="Peak Time"><PLAYLIST ENTRIES="1" TYPE="LIST" UUID="c3">\r\n'
    + traktor_key("C:/:Users/:me/:Music/:cafe.mp3")
    + '</PLAYLIST></NODE>\r\n'
    '<NODE TYPE="SMARTLIST" NAME="House"><SMARTLIST UUID="d4"><SEARCH_EXPRESSION VERSION="1" '
    'QUERY="$GENRE % &quot;House&quot;"></SEARCH_EXPRESSION></SMARTLIST></NODE>\r\n'
    "</SUBNODES></NODE></PLAYLISTS>\r\n")
TRAKTOR_HISTORY = traktor_nml(
    '<PLAYLISTS><NODE TYPE="FOLDER" NAME="$ROOT"><SUBNODES COUNT="1"><NODE TYPE="PLAYLIST" NAME="HISTORY">'
    '<PLAYLIST ENTRIES="2" TYPE="PROTOCOL" UUID="e5">\r\n'
    + traktor_key("C:/:Users/:me/:Music/:cafe.mp3", history=True)
    + traktor_key("Music/:Music to Spin/:Nickodemus/:12 The Global Village.m4a", history=True)
    + "</PLAYLIST></NODE></SUBNODES></NODE></PLAYLISTS>\r\n")
# rekordbox 6's File > Export Collection in xml format.
REKORDBOX_XML = (
    b'<?xml version="1.0" encoding="UTF-8"?>\n\n<DJ_PLAYLISTS Version="1.0.0">\n'
    b'  <PRODUCT Name="rekordbox" Version="6.8.4" Company="AlphaTheta"/>\n  <COLLECTION Entries="3">\n'
    b'    <TRACK TrackID="80536457" Name="Song &amp; Dance" Artist="Band" Composer="" Album="Al" Grouping="" '
    b'Genre="House" Kind="MP3 File" Size="7331218" TotalTime="183" DiscNumber="0" TrackNumber="1" Year="2019" '
    b'AverageBpm="124.00" DateAdded="2024-01-01" BitRate="320" SampleRate="44100" Comments="" PlayCount="7" '
    b'Rating="204" Location="file://localhost/C:/Users/me/Music/a.mp3" Remixer="" Tonality="Am" Label="" Mix="">\n'
    b'      <TEMPO Inizio="0.025" Bpm="124.00" Metro="4/4" Battito="1"/>\n'
    b'      <POSITION_MARK Name="" Type="0" Start="12.3" Num="-1"/>\n    </TRACK>\n'
    b'    <TRACK TrackID="80536458" Name="" Artist="Nobody" Kind="WAV File" '
    b'Location="file://localhost/Users/dj/Music/02%20Untitled%20%26%20Raw.wav"/>\n'
    b'    <TRACK TrackID="80536459" Name="Bj\xc3\xb6rk Remix" Artist="DJ &lt;X&gt;" '
    b'Location="file://localhost/C:/Users/me/Music/c.mp3"/>\n'
    b"  </COLLECTION>\n  <PLAYLISTS>\n"
    b'    <NODE Type="0" Name="ROOT" Count="2">\n      <NODE Type="0" Name="Gigs" Count="1">\n'
    b'        <NODE Name="Warmup" Type="1" KeyType="0" Entries="3">\n'
    b'          <TRACK Key="80536459"/>\n          <TRACK Key="1"/>\n          <TRACK Key="80536457"/>\n'
    b"        </NODE>\n      </NODE>\n"
    b'      <NODE Name="By Path" Type="1" KeyType="1" Entries="1">\n'
    b'        <TRACK Key="file://localhost/Users/dj/Music/02%20Untitled%20%26%20Raw.wav"/>\n      </NODE>\n'
    b"    </NODE>\n  </PLAYLISTS>\n</DJ_PLAYLISTS>\n"
)
UNKNOWN_ENCODING_XSPF = (
    b'<?xml version="1.0" encoding="x-unknown"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/">'
    b"<trackList><track><title>Caf\xe9</title></track></trackList></playlist>\n"
)
# As Audacious saves a playlist: LF line ends, the playlist's title first,
# each track's fields in the order of its tuple, values percent-encoded.
AUDACIOUS_PLAYLIST = (
    b"title=Road%20Trip%20%26%20More\n"
    b"uri=file:///home/me/Music/The%20Band/05%20The%20Weight.flac\n"
    b"title=The%20Weight\nartist=The%20Band\nalbum=Music%20from%20Big%20Pink\nyear=1968\ntrack-number=5\n"
    b"length=274000\nbitrate=902\ncodec=Free%20Lossless%20Audio%20Codec%20%28FLAC%29\nquality=lossless\n"
    b"uri=file:///home/me/Music/Bj%C3%B6rk/03%20J%C3%B3ga.ogg\n"
    b"title=J%C3%B3ga%20%3CLive%3E\nartist=Bj%C3%B6rk\nlength=305000\n"
    b"uri=http://radio.example.invalid/stream.mp3\nstate=failed\n"
    b"uri=file:///home/me/Music/06%20Untitled.mp3\nlength=1000\n"
)
# As AIMP 5 saves a playlist: UTF-16 little-endian with a byte-order mark,
# CRLF, a group heading per folder, tracks of twenty fields and more.
AIMP_PLAYLIST = (
    "\ufeff#-----SUMMARY-----#\r\nID={6F1D3C0A-2B4E-4F5A-9C8D-7E6F5A4B3C2D}\r\nName=Road Trip\r\n"
    "NameIsAutoSet=0\r\nContentDuration=469750\r\nContentFiles=2\r\nContentSize=17802271\r\n"
    "PlaybackCursor=0\r\n\r\n#-----SETTINGS-----#\r\nFlags=2047\r\n"
    "FormatMainLine=%IF(%Artist,%Artist - %Title,%Title)\r\nGroupFormatLine=%FileDir\r\n\r\n"
    "#-----CONTENT-----#\r\n-C:\\Music\\\u041a\u0438\u043d\u043e\r\n"
    "C:\\Music\\\u041a\u0438\u043d\u043e\\01 \u041a\u0443\u043a\u0443\u0448\u043a\u0430.mp3|"
    "\u041a\u0443\u043a\u0443\u0448\u043a\u0430|\u041a\u0438\u043d\u043e|\u0427\u0451\u0440\u043d\u044b\u0439 "
    "\u0430\u043b\u044c\u0431\u043e\u043c|||1990|1||||320|2|44100|274000|9929339|0|1|0||||0||||\r\n"
    "-C:\\Music\\Quevedo\r\n"
    "C:\\Music\\Quevedo\\CAPRICHOSO.mp3||Quevedo & DJ|||||||||320|4098|44100|195750|7872932|0|1|1||||0||||\r\n"
).encode("utf-16-le")
# A VirtualDJ history: no #EXTM3U, CRLF, a line of its tags before each
# path; '&' as VirtualDJ leaves it, a streaming track by its service's key.
VIRTUALDJ_HISTORY = (
    b"#EXTVDJ:<time>21:17</time><lastplaytime>1793733460</lastplaytime><filesize>4495565</filesize>"
    b"<artist>311</artist><title>All Mixed Up</title><songlength>120.047</songlength>\r\n"
    b"C:\\Users\\dj\\Music\\311\\01 All Mixed Up.mp3\r\n"
    b"#EXTVDJ:<time>21:19</time><lastplaytime>1793733580</lastplaytime><artist>311</artist>"
    b"<title>Down</title><remix>Live</remix><songlength>172.3</songlength>\r\n"
    b"C:\\Users\\dj\\Music\\311\\02 Down.mp3\r\n"
    b"#EXTVDJ:<time>21:39</time><artist>j. period</artist><title>Buddy [Remix] & more</title>\r\n"
    b"netsearch://dz715352532\r\n"
    b"#EXTVDJ:<time>21:44</time><filesize>1</filesize>\r\n"
    b"C:\\Users\\dj\\Music\\untagged.mp3\r\n"
)
# An enhanced CD ripped to images, as Redump lays it out: the data track
# last, in a second session.
ENHANCED_CD_CUE = (
    b'REM SESSION 01\r\nPERFORMER "Band"\r\nTITLE "Album"\r\nFILE "Album (Track 01).bin" BINARY\r\n'
    b'  TRACK 01 AUDIO\r\n    TITLE "Opening"\r\n    INDEX 01 00:00:00\r\nFILE "Album (Track 02).bin" BINARY\r\n'
    b'  TRACK 02 AUDIO\r\n    TITLE "Closing"\r\n    INDEX 00 00:00:00\r\n    INDEX 01 00:02:00\r\n'
    b'REM SESSION 02\r\nFILE "Album (Track 03).bin" BINARY\r\n  TRACK 03 MODE2/2352\r\n    INDEX 01 00:00:00\r\n'
)


def deadbeef_track(uri, tags):
    """A track as DeaDBeeF 1.x writes it (version 1.2): little-endian, each
    string after its length, the tags last."""
    def sized(text):
        return struct.pack("<H", len(text)) + text
    return (sized(uri) + b"\x06stdmpg" + struct.pack("<hiif", 0, 0, -1, 215.0) + b"\x03MP3" + bytes(16)
            + struct.pack("<Ih", 0, len(tags)) + b"".join(sized(key) + sized(value) for key, value in tags))


DEADBEEF_TRACKS = [
    deadbeef_track(b"/home/me/Music/Nirvana/01 Smells Like Teen Spirit.mp3",
                   [(b"artist", b"Nirvana"), (b"title", b"Smells Like Teen Spirit"), (b"album", b"Nevermind"),
                    (b":FILETYPE", b"MP3"), (b":URI", b"/home/me/Music/Nirvana/01 Smells Like Teen Spirit.mp3")]),
    deadbeef_track(b"/home/me/Music/Duets/02 Duet.flac",
                   [(b"artist", b"Simon\0Garfunkel"), (b"title", b"The Boxer & <Live>")]),
    deadbeef_track(b"/home/me/Music/03 Untitled.ogg", [(b":URI", b"/home/me/Music/03 Untitled.ogg")]),
]
DEADBEEF_PLAYLIST = (b"DBPL\x01\x02" + struct.pack("<I", len(DEADBEEF_TRACKS)) + b"".join(DEADBEEF_TRACKS)
                     + struct.pack("<hH", 1, 5) + b"title" + struct.pack("<H", 4) + b"Road")


def serato_record(tag, body):
    return tag + struct.pack(">I", len(body)) + body


def serato_column(name):
    return serato_record(b"ovct", serato_record(b"tvcn", name.encode("utf-16-be"))
                         + serato_record(b"tvcw", "0".encode("utf-16-be")))


# A crate as Serato DJ writes one: its version, the sort column, the
# columns shown, then a record for each track holding its path.
SERATO_CRATE = (
    serato_record(b"vrsn", "1.0/Serato ScratchLive Crate".encode("utf-16-be"))
    + serato_record(b"osrt", serato_record(b"tvcn", "song".encode("utf-16-be")) + serato_record(b"brev", b"\x00"))
    + b"".join(serato_column(name) for name in ("song", "artist", "bpm", "key", "length"))
    + b"".join(serato_record(b"otrk", serato_record(b"ptrk", path.encode("utf-16-be"))) for path in (
        "Users/dj/Music/DnB/Alix Perez - Good To Me.mp3", "Users/dj/Music/Bj\u00f6rk - J\u00f3ga.flac"))
)


def html_text(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


def converts(what, name, data, entries):
    """A case that converts the playlist `name` into the page, showing `entries`."""
    return Case(what, [name, "page.html"], "".join(entry + "\n" for entry in entries), 0, files={name: data},
                after={"page.html": page(html_text(name), "".join(html_text(entry) + "<br>" for entry in entries))})


def refuses(what, name, data):
    """A case whose playlist is no playlist: the page already there stays as it was."""
    return Case(what, [name, "page.html"], CANNOT_READ, 1, files={name: data, "page.html": OLD_PAGE})


PLAYER_CASES = [
    converts("CUE sheet from EAC", "Nevermind.cue", EAC_CUE,
             ["Nirvana - Smells Like Teen Spirit", "Guest - In Bloom & <more>", "Track 03"]),
    converts("HLS media playlist: one stream", "live.m3u8", HLS_MEDIA, ["live"]),
    converts("HLS master playlist: one stream", "news.channel.m3u8", HLS_MASTER, ["news.channel"]),
    converts("PLS saved with the stream's response header", "radio.pls", SAVED_STREAM_PLS,
             ["Night Radio", "http://radio.example.invalid:8002/"]),
    converts("INI-style ASX from Windows Media Player", "radio.asx", WMP_INI_ASX,
             ["http://radio.example.invalid/live?MSWMExt=.asf", "mms://radio.example.invalid/live"]),
    converts("PotPlayer DPL", "list.dpl", POTPLAYER_DPL, ["01 One", "Artist - Two"]),
    converts("MPC-HC playlist", "list.mpcpl", MPCHC_PLAYLIST, ["Holiday 2019", "Radio & TV"]),
    converts("Winamp B4S", "list.b4s", WINAMP_B4S, ["Artist - Song", "02 Other"]),
    converts("iTunes library XML", "Library.xml", ITUNES_LIBRARY,
             ["02 Untitled", "Crosby, Stills & Nash - Suite: Judy Blue Eyes"]),
    converts("iTunes Unicode Text export", "Road Trip.txt", ITUNES_TEXT, ["The Band - The Weight", "06 Untitled"]),
    converts("SMIL with a switch", "mix.smil", SMIL_PLAYLIST, ["One", "02 Two", "http://tv.example.invalid/clip.mp4"]),
    converts("ASX with an ENTRYREF", "radio.asx", ENTRYREF_ASX,
             ["Morning Show", "http://radio.example.invalid/more.asx"]),
    converts("XSPF after 5,000 blank lines", "list.xspf",
             b"\r\n" * 5000 + b'<playlist version="1"><trackList><track><title>T</title></track></trackList></playlist>',
             ["T"]),
    refuses("a foobar2000 FPL is no playlist and leaves the page alone", "list.fpl", FOOBAR_FPL),
    refuses("an MP3 given by mistake leaves the page alone", "song.mp3",
            b"ID3\x04\x00\x00\x00\x00\x00\x00\xff\xfb\x90\x64" + bytes(range(256)) * 8),
    refuses("a plist that is no library leaves the page alone", "Info.plist", APP_PLIST),
    converts("Rhythmbox playlists.xml: the first static playlist", "playlists.xml", RHYTHMBOX_PLAYLISTS,
             ["04 Hopp\u00edpolla", "http://radio.example.invalid/stream.ogg"]),
    converts("Traktor collection.nml: the first playlist that gives an entry", "collection.nml", TRAKTOR_COLLECTION,
             ["03 Untitled", "Nickodemus - The Global Village", "Missing Track"]),
    converts("Traktor history file", "history_2025y02m28d_14h47m09s.nml", TRAKTOR_HISTORY,
             ["Caf\u00e9 & Bar", "Nickodemus - The Global Village"]),
    converts("Traktor collection without playlists: the whole collection", "collection.nml", traktor_nml(""),
             ["Nickodemus - The Global Village", "Caf\u00e9 & Bar", "03 Untitled"]),
    converts("rekordbox XML: the first playlist that gives an entry", "rekordbox.xml", REKORDBOX_XML,
             ["DJ <X> - Bj\u00f6rk Remix", "Band - Song & Dance"]),
    converts("WPL in the Big5 it declares, a name with a backslash's byte", "\u6b4c.wpl", BIG5_WPL,
             ["\u529f\u592b", "\u8b1b\u6771\u8b1b\u897f"]),
    converts("Audacious playlist", "0001.audpl", AUDACIOUS_PLAYLIST,
             ["The Band - The Weight", "Bj\u00f6rk - J\u00f3ga <Live>", "http://radio.example.invalid/stream.mp3",
              "06 Untitled"]),
    converts("AIMP playlist in UTF-16", "Road Trip.aimppl4", AIMP_PLAYLIST,
             ["\u041a\u0438\u043d\u043e - \u041a\u0443\u043a\u0443\u0448\u043a\u0430", "CAPRICHOSO"]),
    converts("VirtualDJ history", "2026-11-03.m3u", VIRTUALDJ_HISTORY,
             ["311 - All Mixed Up", "311 - Down", "j. period - Buddy [Remix] & more", "untagged"]),
    converts("CUE sheet of an enhanced CD: its data track is no song", "Album.cue", ENHANCED_CD_CUE,
             ["Band - Opening", "Band - Closing"]),
    converts("DeaDBeeF playlist", "0.dbpl", DEADBEEF_PLAYLIST,
             ["Nirvana - Smells Like Teen Spirit", "Simon, Garfunkel - The Boxer & <Live>", "03 Untitled"]),
    converts("Serato crate", "Drum & Bass.crate", SERATO_CRATE, ["Alix Perez - Good To Me", "Bj\u00f6rk - J\u00f3ga"]),
    converts("Serato smart crate's rules: no track", "Smart.crate", SERATO_CRATE[:SERATO_CRATE.index(b"otrk")], []),
    refuses("a DeaDBeeF playlist of a version DeaDBeeF does not load leaves the page alone", "future.dbpl",
            b"DBPL\x02\x00" + DEADBEEF_PLAYLIST[6:]),
    Case("a DeaDBeeF playlist cut short leaves the page alone", ["cut.dbpl", "page.html"],
         "Nirvana - Smells Like Teen Spirit\n" + CANNOT_READ, 1,
         files={"cut.dbpl": DEADBEEF_PLAYLIST[:10 + len(DEADBEEF_TRACKS[0]) + 20], "page.html": OLD_PAGE}),
    refuses("an iTunes library with two stray bytes before its start leaves the page alone", "Library.xml",
            b"\xc2\xa0" + ITUNES_LIBRARY),
    refuses("the Serato database is no playlist", "database V2",
            serato_record(b"vrsn", "2.0/Serato Scratch LIVE Database".encode("utf-16-be"))
            + serato_record(b"otrk", serato_record(b"pfil", "a.mp3".encode("utf-16-be")))),
    converts("Spotify playlists: the first that has entries", "Playlist1.json", SPOTIFY_PLAYLISTS,
             ["The Beatles - Twist & Shout", "Music Talk - Bj\u00f6rk, live <2024>", "Daft Punk - One More Time: Edit"]),
    converts("Spotify library: the liked songs", "YourLibrary.json", SPOTIFY_LIBRARY,
             ["Acoustic Heartstrings - How Far I'll Go (From \"Moana\")", "Sigur R\u00f3s - Hopp\u00edpolla",
              "Crosby, Stills & Nash - Suite: Judy Blue Eyes"]),
    converts("JSPF: locations as an array and as a string", "mix.jspf", JSPF,
             ["01 Invisible (RED)", "Night & Day", "03 Three"]),
    converts("Exportify CSV", "Liked_Songs.csv", EXPORTIFY_CSV,
             ["Simon, Garfunkel - Say \"Hi\", Bye", "Bj\u00f6rk - J\u00f3ga (Live)",
              "spotify:local:Afrospin::Unnamed:231"]),
    refuses("Google Takeout's video IDs leave the page alone", "Mix-videos.csv", TAKEOUT_CSV),
    refuses("a smart playlist leaves the page alone", "Recently Played.nsp", SMART_PLAYLIST),
    refuses("an app's JSON leaves the page alone", "settings.json", APP_JSON),
    refuses("JSON broken before its kind is told leaves the page alone", "Playlist1.json",
            b'{\n  "playlists" [\n    {\n      "name": "Mix",\n      "items": [\n        {"track": {"trackName": "A"}}\n'),
    Case("JSON broken after entries leaves the old page", ["Playlist1.json", "page.html"],
         "The Beatles - Twist & Shout\n" + CANNOT_READ, 1,
         files={"Playlist1.json": SPOTIFY_PLAYLISTS[:SPOTIFY_PLAYLISTS.index(b'"episodeName"')], "page.html": OLD_PAGE}),
]



def read_only(name):
    """A file that only root may write, in a folder anyone may enter."""
    def make(folder):
        folder.chmod(0o755)
        (folder / name).chmod(0o444)
    return make


def converts_list(what, args):
    """A case whose options, `args` before the paths, change nothing of the page and the echo."""
    return Case(what, [*args, "list.m3u", "page.html"], ECHO, 0, files={"list.m3u": PLAYLIST},
                after={"page.html": PAGE}, pauses="--no-pause" not in args)


# The options before the paths, in any order, and `--`, which ends them.
OPTION_CASES = [
    converts_list("--no-pause: no prompt", ["--no-pause"]),
    converts_list("--verbose: nothing on standard error when the page is written", ["--verbose"]),
    converts_list("options in any order", ["--verbose", "--no-pause", "--code-page=1252"]),
    converts_list("options in another order", ["--code-page=1252", "--no-pause", "--verbose"]),
    converts_list("-- after the options", ["--no-pause", "--"]),
    converts_list("-- alone", ["--"]),
    Case("--no-pause on a failure", ["--no-pause", "missing.m3u", "page.html"], CANNOT_OPEN, 1, pauses=False),
    Case("--no-pause with the argument error", ["--no-pause", "list.m3u"], WRONG_ARGUMENTS, 1,
         files={"list.m3u": PLAYLIST}, pauses=False),
    Case("the last --code-page=N counts", ["--code-page=1252", "--code-page=1251", "list.m3u", "page.html"],
         "\u0416\n", 0, files={"list.m3u": b"#EXTINF:1,\xc6\nx.mp3\n"},
         after={"page.html": page("list.m3u", "\u0416<br>")}),
    Case("-- before a playlist named --x", ["--no-pause", "--", "--x", "page.html"], ECHO, 0,
         files={"--x": PLAYLIST}, pauses=False,
         after={"page.html": page("--x", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")}),
    Case("-- before a playlist named as an option", ["--", "--verbose", "page.html"], ECHO, 0,
         files={"--verbose": PLAYLIST},
         after={"page.html": page("--verbose", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")}),
    Case("an option and one path is the argument error", ["--verbose", "page.html"], WRONG_ARGUMENTS, 1,
         files={"--verbose": PLAYLIST}),
    Case("a playlist named --x needs no -- when no option comes first", ["--x", "page.html"], ECHO, 0,
         files={"--x": PLAYLIST},
         after={"page.html": page("--x", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")}),
    Case("an unknown option before the paths is the argument error", ["--x", "list.m3u", "page.html"],
         WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("an unknown option among the options is the argument error",
         ["--no-pause", "--pause", "list.m3u", "page.html"], WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST},
         pauses=False),
    Case("an option after -- is a path", ["--", "--no-pause", "list.m3u", "page.html"], WRONG_ARGUMENTS, 1,
         files={"list.m3u": PLAYLIST}),
    Case("an option after the paths is the argument error", ["list.m3u", "page.html", "--no-pause"],
         WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("--help after an option is the argument error", ["--no-pause", "--help"], WRONG_ARGUMENTS, 1,
         pauses=False),
]


def verbose(what, paths, stdout, stderr, **fixture):
    """A failure run with --verbose: the fixed message, and the line that tells which file and why."""
    return Case(f"--verbose: {what}", ["--verbose", *paths], stdout, 1, stderr=stderr, **fixture)


# Each cause of a failure, with its line on standard error.
VERBOSE_CASES = [
    verbose("no such playlist", ["missing.m3u", "page.html"], CANNOT_OPEN,
            SystemWords("playlist2html: cannot open 'missing.m3u': ", "No such file or directory"),
            files={"page.html": OLD_PAGE}),
    verbose("a folder as playlist", ["sub", "page.html"], CANNOT_OPEN,
            SystemWords("playlist2html: cannot open 'sub': ", "Is a directory"), prepare=folder("sub")),
    verbose("a page in a missing folder", ["list.m3u", "missing/page.html"], CANNOT_OPEN,
            SystemWords("playlist2html: cannot open 'missing/page.html': ", "No such file or directory"),
            files={"list.m3u": PLAYLIST}),
    verbose("a read-only page", ["list.m3u", "page.html"], CANNOT_OPEN,
            SystemWords("playlist2html: cannot open 'page.html': ", "Permission denied"),
            files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, prepare=read_only("page.html"), other_user=True,
            posix_only=True),
    verbose("the page is the playlist", ["list.m3u", "list.m3u"], CANNOT_OPEN,
            "playlist2html: cannot open 'list.m3u': the page is the playlist\n", files={"list.m3u": PLAYLIST}),
    verbose("broken XML", ["list.xspf", "page.html"], "Done\n" + CANNOT_READ,
            "playlist2html: cannot read 'list.xspf' line 1, column 72: < in text\n",
            files={"list.xspf": b"<playlist><trackList><track><title>Done</title></track><track><title>a < b",
                   "page.html": OLD_PAGE}),
    verbose("a control character in the path shows as \\x1B", ["list\x1b]2;x\x07.m3u", "page.html"], CANNOT_OPEN,
            SystemWords("playlist2html: cannot open 'list\\x1B]2;x\\x07.m3u': ", "No such file or directory"),
            posix_only=True),
]


CASES = [
    Case("converts a playlist", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}),
    Case("replaces an existing page", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, after={"page.html": PAGE}),
    Case("empty playlist", ["empty.m3u", "page.html"], "", 0,
         files={"empty.m3u": b""}, after={"page.html": page("empty.m3u", "")}),
    Case("title is the escaped playlist path", ["R&B.m3u", "page.html"], "x\n", 0,
         files={"R&B.m3u": b"#EXTINF:1,x\nx.mp3\n"}, after={"page.html": page("R&amp;B.m3u", "x<br>")}),
    Case("markup in the path stays text", ['<i>"x".m3u', "page.html"], "", 0,
         files={'<i>"x".m3u': b""},
         after={"page.html": page("&lt;i&gt;&quot;x&quot;.m3u", "")}, posix_only=True),
    Case("Apple Music playlist with CR line ends", ["Apple.m3u8", "page.html"],
         "Bj\u00f6rk - J\u00f3ga\nSigur R\u00f3s - Hopp\u00edpolla\n", 0,
         files={"Apple.m3u8": APPLE_PLAYLIST},
         after={"page.html": page("Apple.m3u8", "Bj\u00f6rk - J\u00f3ga<br>Sigur R\u00f3s - Hopp\u00edpolla<br>")}),
    Case("plain playlist: tracks by their names", ["plain.m3u", "page.html"],
         "03 J\u00f3ga\nSeptember\nhttp://radio.example.invalid/live?a=1\n", 0,
         files={"plain.m3u": PLAIN_PLAYLIST},
         after={"page.html": page("plain.m3u", "03 J\u00f3ga<br>September<br>http://radio.example.invalid/live?a=1<br>")}),
    Case("PowerShell UTF-16 playlist with Cyrillic names", ["list.m3u", "page.html"],
         "\u0414\u0414\u0422 - \u041e\u0441\u0435\u043d\u044c\n\u041a\u0438\u043d\u043e - \u041a\u0443\u043a\u0443\u0448\u043a\u0430\n", 0,
         files={"list.m3u": POWERSHELL_PLAYLIST},
         after={"page.html": page("list.m3u", "\u0414\u0414\u0422 - \u041e\u0441\u0435\u043d\u044c<br>"
                                  "\u041a\u0438\u043d\u043e - \u041a\u0443\u043a\u0443\u0448\u043a\u0430<br>")}),
    Case("radio PLS", ["radio.pls", "page.html"],
         "(#1 - 12/500) Night & Day\n(#2 - 80/500) Night <Radio>\nhttp://radio.example.invalid:8000/stream3\n", 0,
         files={"radio.pls": RADIO_PLS},
         after={"page.html": page("radio.pls", "(#1 - 12/500) Night &amp; Day<br>(#2 - 80/500) Night &lt;Radio&gt;<br>"
                                  "http://radio.example.invalid:8000/stream3<br>")}),
    Case("indented IPTV list", ["iptv.m3u", "page.html"],
         "World News HD\nhttp://iptv.example.invalid/radio.aac\nKids TV\n", 0,
         files={"iptv.m3u": INDENTED_IPTV},
         after={"page.html": page("iptv.m3u", "World News HD<br>http://iptv.example.invalid/radio.aac<br>Kids TV<br>")}),
    Case("VLC playlist with file URIs", ["vlc.m3u", "page.html"],
         "RED - Invisible\n03 J\u00f3ga\n100% Pure\n", 0,
         files={"vlc.m3u": VLC_PLAYLIST},
         after={"page.html": page("vlc.m3u", "RED - Invisible<br>03 J\u00f3ga<br>100% Pure<br>")}),
    Case("XSPF from VLC", ["list.xspf", "page.html"], "01 Invisible (RED)\nNight & Day <Live>\n", 0,
         files={"list.xspf": VLC_XSPF},
         after={"page.html": page("list.xspf", "01 Invisible (RED)<br>Night &amp; Day &lt;Live&gt;<br>")}),
    Case("WPL from Windows Media Player", ["mix.wpl", "page.html"], "J\u00f3ga & more\n02 Song\n", 0,
         files={"mix.wpl": WMP_WPL}, after={"page.html": page("mix.wpl", "J\u00f3ga &amp; more<br>02 Song<br>")}),
    Case("ASX from a radio station", ["radio.asx", "page.html"], "Morning Show\n", 0,
         files={"radio.asx": RADIO_ASX}, after={"page.html": page("radio.asx", "Morning Show<br>")}),
    *PLAYER_CASES,
    Case("an RSS feed is no playlist and leaves the page alone", ["feed.xml", "page.html"], CANNOT_READ, 1,
         files={"feed.xml": b'<?xml version="1.0"?><rss version="2.0"><channel/></rss>', "page.html": OLD_PAGE}),
    Case("broken XML leaves the old page", ["list.xspf", "page.html"], "Done\n" + CANNOT_READ, 1,
         files={"list.xspf": b"<playlist><trackList><track><title>Done</title></track><track><title>a < b",
                "page.html": OLD_PAGE}),
    Case("broken XML creates no page", ["list.xspf", "page.html"], "Done\n" + CANNOT_READ, 1,
         files={"list.xspf": b"<playlist><trackList><track><title>Done</title></track><track><title>a < b"}),
    Case("control characters reach a pipe byte for byte", ["controls.m3u", "page.html"],
         CONTROL_ECHO.decode(), 0, files={"controls.m3u": CONTROL_PLAYLIST}, after={"page.html": CONTROL_PAGE}),
    Case("names in Cyrillic, CJK and emoji", [f"{CYRILLIC} {CJK} {EMOJI}.m3u", f"{CJK}.html"], ECHO, 0,
         files={f"{CYRILLIC} {CJK} {EMOJI}.m3u": PLAYLIST},
         after={f"{CJK}.html": page(references(f"{CYRILLIC} {CJK} {EMOJI}.m3u"),
                                    "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")}),
    Case("a look-alike playlist name converts the file named", [f"{FULLWIDTH_C}.m3u", "page.html"],
         "x\n", 0, files={f"{FULLWIDTH_C}.m3u": b"#EXTINF:1,x\nx.mp3\n", "C.m3u": b"#EXTINF:1,wrong\nw.mp3\n"},
         after={"page.html": page(references(f"{FULLWIDTH_C}.m3u"), "x<br>")}),
    Case("a look-alike page name leaves the other page alone", ["list.m3u", f"{FULLWIDTH_P}.html"],
         ECHO, 0, files={"list.m3u": PLAYLIST, "P.html": OLD_PAGE},
         after={f"{FULLWIDTH_P}.html": PAGE}),
    Case("same file named in Cyrillic", [f"{CYRILLIC}.m3u", f"./{CYRILLIC}.m3u"], CANNOT_OPEN, 1,
         files={f"{CYRILLIC}.m3u": PLAYLIST}),
    Case("no arguments", [], WRONG_ARGUMENTS, 1),
    Case("--help", ["--help"], USAGE, 0, pauses=False),
    Case("-h", ["-h"], USAGE, 0, pauses=False),
    Case("/? on Windows", ["/?"], USAGE, 0, pauses=False, windows_only=True),
    Case("/? elsewhere is a path", ["/?"], WRONG_ARGUMENTS, 1, posix_only=True),
    Case("--version", ["--version"], lambda: f"playlist2html {VERSION}\n", 0, pauses=False),
    Case("--help with a page is a playlist path", ["--help", "page.html"], CANNOT_OPEN, 1),
    Case("--version with more is the argument error", ["--version", "a", "b"], WRONG_ARGUMENTS, 1),
    Case("--help on a full disk", ["--help"], "", 1, stdout_to="/dev/full", posix_only=True),
    Case("one argument", ["list.m3u"], WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("three arguments", ["list.m3u", "page.html", "more"], WRONG_ARGUMENTS, 1,
         files={"list.m3u": PLAYLIST}),
    Case("--code-page=N before the paths", ["--code-page=1251", "list.m3u", "page.html"], "\u0416\n", 0,
         files={"list.m3u": b"#EXTINF:1,\xc6\nx.mp3\n"}, after={"page.html": page("list.m3u", "\u0416<br>")}),
    Case("--playlist=NAME chooses a later playlist, named in any language",
         [f"--playlist={CYRILLIC}", "Library.xml", "page.html"], "Crosby, Stills & Nash - Suite: Judy Blue Eyes\n", 0,
         files={"Library.xml": ITUNES_TWO_PLAYLISTS},
         after={"page.html": page("Library.xml", "Crosby, Stills &amp; Nash - Suite: Judy Blue Eyes<br>")}),
    Case("--playlist=NAME and --code-page=N in either order",
         ["--playlist= Road Trip ", "--code-page=1251", "Library.xml", "page.html"],
         "02 Untitled\nCrosby, Stills & Nash - Suite: Judy Blue Eyes\n", 0, files={"Library.xml": ITUNES_TWO_PLAYLISTS},
         after={"page.html": page("Library.xml", "02 Untitled<br>Crosby, Stills &amp; Nash - Suite: Judy Blue Eyes<br>")}),
    Case("--playlist=NAME in the code page", ["--code-page=1251", "--playlist=\udcd1\udce1\udcee\udcf0\udced\udce8\udcea",
                                              "Library.xml", "page.html"],
         "Crosby, Stills & Nash - Suite: Judy Blue Eyes\n", 0, files={"Library.xml": ITUNES_TWO_PLAYLISTS},
         after={"page.html": page("Library.xml", "Crosby, Stills &amp; Nash - Suite: Judy Blue Eyes<br>")},
         posix_only=True),
    *[Case(f"--playlist=NAME chooses a playlist of {what}", [f"--playlist={name}", file, "page.html"],
           "".join(entry + "\n" for entry in entries), 0, files={file: data},
           after={"page.html": page(file, "".join(html_text(entry) + "<br>" for entry in entries))})
      for what, file, data, name, entries in [
          ("Rhythmbox", "playlists.xml", RHYTHMBOX_PLAYLISTS, "Party", ["05 The Weight"]),
          ("Traktor", "collection.nml", TRAKTOR_COLLECTION, "Peak Time", ["Caf\u00e9 & Bar"]),
          ("rekordbox", "rekordbox.xml", REKORDBOX_XML, "By Path", ["02 Untitled & Raw"]),
          ("Spotify's data download, one that gives none", "Playlist1.json", SPOTIFY_PLAYLISTS, "Empty", [])]],
    *[Case(f"--playlist=NAME naming no playlist of {what} leaves the page alone", ["--playlist=House", file, "page.html"],
           PLAYLIST_NOT_FOUND, 1, files={file: data, "page.html": OLD_PAGE})
      for what, file, data in [("Rhythmbox", "playlists.xml", RHYTHMBOX_PLAYLISTS),
                               ("Traktor", "collection.nml", TRAKTOR_COLLECTION), ("rekordbox", "rekordbox.xml", REKORDBOX_XML),
                               ("Spotify's data download", "Playlist1.json", SPOTIFY_PLAYLISTS)]],
    Case("--playlist=NAME naming no playlist leaves the page alone and echoes nothing",
         ["--playlist=road trip", "Library.xml", "page.html"], PLAYLIST_NOT_FOUND, 1,
         files={"Library.xml": ITUNES_TWO_PLAYLISTS, "page.html": OLD_PAGE}),
    Case("--playlist=NAME naming no playlist creates no page", ["--playlist=Nothing", "Library.xml", "page.html"],
         PLAYLIST_NOT_FOUND, 1, files={"Library.xml": ITUNES_TWO_PLAYLISTS}),
    Case("--playlist=NAME in a playlist of one playlist is ignored", ["--playlist=Nothing", "list.m3u", "page.html"],
         ECHO, 0, files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}),
    Case("--playlist=NAME given twice: the last counts, as of every option",
         ["--playlist=Nothing", f"--playlist={CYRILLIC}", "Library.xml", "page.html"],
         "Crosby, Stills & Nash - Suite: Judy Blue Eyes\n", 0, files={"Library.xml": ITUNES_TWO_PLAYLISTS},
         after={"page.html": page("Library.xml", "Crosby, Stills &amp; Nash - Suite: Judy Blue Eyes<br>")}),
    Case("--playlist=NAME after the paths is the argument error", ["list.m3u", "page.html", "--playlist=a"],
         WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("--playlist=NAME with one path is the argument error", ["--playlist=a", "list.m3u"], WRONG_ARGUMENTS, 1,
         files={"list.m3u": PLAYLIST}),
    Case("an XML encoding the host cannot read leaves the page alone", ["list.xspf", "page.html"],
         CODE_PAGE_NOT_SUPPORTED, 1, files={"list.xspf": UNKNOWN_ENCODING_XSPF, "page.html": OLD_PAGE}),
    Case("--code-page=N wins over the encoding an XML document declares", ["--code-page=1252", "list.xspf", "page.html"],
         "Caf\u00e9\n", 0, files={"list.xspf": UNKNOWN_ENCODING_XSPF}, after={"page.html": page("list.xspf", "Caf&#xE9;<br>")}),
    Case("--code-page=N after the paths is the argument error", ["list.m3u", "page.html", "--code-page=1251"],
         WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    Case("--code-page=N with one path is the argument error", ["--code-page=1251", "list.m3u"],
         WRONG_ARGUMENTS, 1, files={"list.m3u": PLAYLIST}),
    *OPTION_CASES,
    Case("--help after --code-page=N is a playlist path", ["--code-page=1251", "--help", "page.html"],
         CANNOT_OPEN, 1),
    *[Case(f"--code-page={number} is not supported and opens nothing",
           [f"--code-page={number}", "list.m3u", "page.html"], CODE_PAGE_NOT_SUPPORTED, 1,
           files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE})
      for number in ["", "x", "12x", "-1251", "+1251", "0", "1", "37", "1200", "99999", "4294968547", "\u0661\u0662"]],
    *VERBOSE_CASES,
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
    Case("read error at the start leaves the page alone", ["/proc/self/mem", "page.html"], CANNOT_READ, 1,
         files={"page.html": OLD_PAGE}, posix_only=True),
    Case("standard output on a full disk", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}, stdout_to="/dev/full",
         posix_only=True),
    Case("empty playlist, standard output on a full disk", ["empty.m3u", "page.html"], "", 1,
         files={"empty.m3u": b""}, after={"page.html": page("empty.m3u", "")}, stdout_to="/dev/full",
         posix_only=True),
    Case("empty playlist, page on a full disk", ["empty.m3u", "/dev/full"], CANNOT_WRITE, 1,
         files={"empty.m3u": b""}, posix_only=True),
    Case("standard output a closed pipe", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}, stdout_to="closed pipe"),
    Case("out of memory leaves the old page", ["huge.m3u", "page.html"], UNEXPECTED, 1,
         files={"page.html": OLD_PAGE}, prepare=sparse_line("huge.m3u", b"#EXTINF:1," + b"t" * 8192, 512 << 20),
         limit_memory=256, posix_only=True),
    Case("a line over 1 GiB is unreadable", ["huge.m3u", "page.html"], CANNOT_READ, 1,
         prepare=sparse_line("huge.m3u", b"#EXTINF:1," + b"t" * 8192, (1 << 30) + 4096), limit_memory=3 << 10,
         posix_only=True),
    # The JSON library holds such bytes twice: half as many are too many.
    Case("a JSON stretch of 512 MiB without a string is unreadable", ["huge.fifo", "page.html"], CANNOT_READ, 1,
         prepare=fifo_writer("huge.fifo", lambda: [b'{"tracks": [', *[b" " * (1 << 20)] * 513, b"]}"]),
         limit_memory=3 << 10, posix_only=True),
    Case("an XML text over 1 GiB is unreadable", ["huge.xspf", "page.html"], CANNOT_READ, 1,
         prepare=sparse_line("huge.xspf", b"<playlist><trackList><track><title>" + b"t" * 8192, (1 << 30) + 4096),
         limit_memory=3 << 10, posix_only=True),
    # The limit is exact: 1 GiB is too long, one byte less reads, its line end
    # beyond the block however it falls.
    Case("a line of exactly 1 GiB is unreadable", ["huge.m3u", "page.html"], CANNOT_READ, 1,
         prepare=sparse_line("huge.m3u", b"#EXTVLCOPT:" + b"t" * 8192, 1 << 30, b"\na.mp3\n"), limit_memory=3 << 10,
         posix_only=True),
    Case("a last line of exactly 1 GiB is unreadable", ["huge.m3u", "page.html"], CANNOT_READ, 1,
         prepare=sparse_line("huge.m3u", b"a.mp3\n#EXTVLCOPT:" + b"t" * 8192, (1 << 30) + 6), limit_memory=3 << 10,
         stdout_tail=True, posix_only=True),
    Case("a line one byte short of 1 GiB reads", ["huge.m3u", "page.html"], "a\n", 0,
         prepare=sparse_line("huge.m3u", b"#EXTVLCOPT:" + b"t" * 8192, (1 << 30) - 1, b"\r\na.mp3\r\n"),
         after={"page.html": page("huge.m3u", "a<br>")}, limit_memory=3 << 10, posix_only=True),
    Case("an XML text of exactly 1 GiB is unreadable", ["huge.xspf", "/dev/null"], CANNOT_READ, 1,
         prepare=sparse_line("huge.xspf", b"<playlist><trackList><track><title>" + b"t" * 8192,
                             (1 << 30) + len(b"<playlist><trackList><track><title>"), b"</title></track></trackList></playlist>"),
         limit_memory=3 << 10, posix_only=True),
    Case("an XML text one byte short of 1 GiB reads", ["huge.xspf", "/dev/null"], "", 0, stdout_to="/dev/null",
         prepare=sparse_line("huge.xspf", b"<playlist><trackList><track><title>" + b"t" * 8192,
                             (1 << 30) - 1 + len(b"<playlist><trackList><track><title>"),
                             b"</title></track></trackList></playlist>"),
         limit_memory=3 << 10, posix_only=True),
    # Memory stays within its bound, however long what is read: each case
    # would run out of the address space it is given if the text were held
    # more than once.
    Case("a title waiting over 512 MiB of directives holds no more than the line being read",
         ["list.m3u", "page.html"], "Waiting\n", 0,
         prepare=fifo_writer("list.m3u", [(b"#EXTINF:1,Waiting\n", 1),
                                          (b"#EXTVLCOPT:network-caching=1000\n", (512 << 20) // 32),
                                          (b"a.mp3\n", 1)]),
         after={"page.html": page("list.m3u", "Waiting<br>")}, limit_memory=64, posix_only=True),
    # 52 MiB of lines: the entries are held in 1.5 times that and 8 MiB, and the
    # address space has 32 MiB more for the program and its threads' stacks.
    Case("a PLS holds its entries in less than 1.5 times its size", ["list.pls", "/dev/null"], "", 0,
         stdout_to="/dev/null",
         prepare=fifo_writer("list.pls", numbered_lines(b"[playlist]\n", b"File%d=a\n", range(1, 4_000_001))),
         limit_memory=118, posix_only=True),
    Case("a PLS that lists its entries backwards holds them so too", ["list.pls", "/dev/null"], "", 0,
         stdout_to="/dev/null",
         prepare=fifo_writer("list.pls", numbered_lines(b"[playlist]\n", b"File%d=a\n", range(4_000_000, 0, -1))),
         limit_memory=118, posix_only=True),
    Case("a PLS whose entries would be held in 1 GiB or more is unreadable", ["list.pls", "page.html"], CANNOT_READ,
         1, prepare=fifo_writer("list.pls", [(b"[playlist]\n", 1), (b"Title1=" + b"t" * (200 << 10) + b"\n", 6000)]),
         limit_memory=1536, posix_only=True),
    Case("an iTunes library whose track table would be held in 1 GiB or more is unreadable",
         ["library.xml", "page.html"], CANNOT_READ, 1,
         prepare=fifo_writer("library.xml", numbered_lines(
             b"<plist><dict><key>Tracks</key><dict>",
             b"<key>x</key><dict><key>Track ID</key><integer>%d</integer><key>Name</key><string>" + b"t" * (200 << 10) +
             b"</string></dict>", range(6000), b"</dict></dict></plist>")),
         limit_memory=1536, posix_only=True),
    Case("a title of 200 MiB in Windows-1252 is never held decoded", ["list.m3u", "/dev/null"], "", 0,
         stdout_to="/dev/null", prepare=fifo_writer("list.m3u", [(b"#EXTINF:1,\xe9", 1), (b"a", 200 << 20),
                                                                (b"\na.mp3\n", 1)]),
         limit_memory=320, posix_only=True),
    # A text grows as a string does, so its peak is half as much again as its
    # last doubling: 128 MiB and 256 MiB.
    Case("an XSPF title of 200 MiB is held once", ["list.xspf", "/dev/null"], "", 0, stdout_to="/dev/null",
         prepare=fifo_writer("list.xspf", [(b"<playlist><trackList><track><title>", 1), (b"t", 200 << 20),
                                           (b"</title></track></trackList></playlist>", 1)]),
         limit_memory=448, posix_only=True),
    Case("a WPL attribute of 200 MiB is read where it stands", ["list.wpl", "/dev/null"], "", 0, stdout_to="/dev/null",
         prepare=fifo_writer("list.wpl", [(b"<smil><body><seq><media src='a.mp3' trackTitle='", 1), (b"t", 200 << 20),
                                          (b"'/></seq></body></smil>", 1)]),
         limit_memory=320, posix_only=True),
    # A reader that copies a long value out of its line holds it there and
    # in the entry, never also in the block the line grew to: each would run
    # out of its address space if the value were held three times.
    Case("a CUE title of 200 MiB is held twice at most", ["list.cue", "/dev/null"], "", 0, stdout_to="/dev/null",
         prepare=fifo_writer("list.cue", [(b'FILE "a.wav" WAVE\n  TRACK 01 AUDIO\n    PERFORMER "Band"\n    TITLE "', 1),
                                          (b"t", 200 << 20), (b'"\n    INDEX 01 00:00:00\n', 1)]),
         limit_memory=600, posix_only=True),
    Case("an Audacious title of 200 MiB is held twice at most", ["list.audpl", "/dev/null"], "", 0,
         stdout_to="/dev/null", prepare=fifo_writer("list.audpl", [(b"title=List\nuri=file:///a.mp3\ntitle=", 1),
                                                                  (b"t", 200 << 20), (b"\nartist=Band\n", 1)]),
         limit_memory=600, posix_only=True),
    Case("a CSV title of 200 MiB is held twice at most", ["list.csv", "/dev/null"], "", 0, stdout_to="/dev/null",
         prepare=fifo_writer("list.csv", [(b"Track Name,Artist Name(s)\n", 1), (b"t", 200 << 20), (b",Band\n", 1)]),
         limit_memory=600, posix_only=True),
    Case("a quoted CSV title of 200 MiB is held twice at most", ["list.csv", "/dev/null"], "", 0,
         stdout_to="/dev/null", prepare=fifo_writer("list.csv", [(b'Artist Name(s),Track Name\nBand,"', 1),
                                                                (b"t", 200 << 20), (b'"\n', 1)]),
         limit_memory=600, posix_only=True),
    Case("an XSPF title in Windows-1252 whose bytes and letters come to 1 GiB is unreadable", ["list.xspf", "page.html"],
         CANNOT_READ, 1,
         prepare=fifo_writer("list.xspf", [(b"<playlist><trackList><track><title>", 1), (b"\xe9", 512 << 20),
                                           (b"</title></track></trackList></playlist>", 1)]),
         limit_memory=2048, posix_only=True),
    # Wine hands a program a standard output it inherited with no identity.
    Case("the echo appended to the playlist is refused", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, stdout_to=">>list.m3u", posix_only=True),
    Case("the echo into the playlist through a link is refused", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, prepare=hardlink("list.m3u", "echo.txt"), stdout_to=">>echo.txt",
         posix_only=True),
    Case("a FIFO as playlist and page is refused", ["list.fifo", "list.fifo"], CANNOT_OPEN, 1,
         prepare=fifo_writer("list.fifo", PLAYLIST), posix_only=True),
    Case("a FIFO as playlist is read as a stream", ["list.fifo", "page.html"], ECHO, 0,
         prepare=fifo_writer("list.fifo", PLAYLIST),
         after={"page.html": page("list.fifo", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")},
         posix_only=True),
    Case("a FIFO as page is written directly", ["list.m3u", "page.fifo"], ECHO, 0,
         files={"list.m3u": PLAYLIST}, prepare=FIFO_PAGE.prepare, check=FIFO_PAGE.check, posix_only=True),
    Case("a symbolic link as page: its target is replaced", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "target.html": OLD_PAGE}, prepare=symlink("target.html", "page.html"),
         after={"target.html": PAGE}, posix_only=True),
    Case("a dangling symbolic link as page: its target is made", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST}, prepare=symlink("target.html", "page.html"),
         after={"target.html": PAGE}, posix_only=True),
    Case("closed standard input and output", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": PLAYLIST}, after={"page.html": PAGE}, stdout_to="closed", posix_only=True),
    Case("a read failure after the first block leaves the old page", ["list.m3u", "page.html"], CANNOT_READ, 1,
         files={"list.m3u": many_tracks(2000), "page.html": OLD_PAGE}, stdout_tail=True,
         faults={"FAULT_READ_PATH": "list.m3u", "FAULT_READ_FROM": str(16 << 10)}),
    Case("a read failure after the first block creates no page", ["list.m3u", "page.html"], CANNOT_READ, 1,
         files={"list.m3u": many_tracks(2000)}, stdout_tail=True,
         faults={"FAULT_READ_PATH": "list.m3u", "FAULT_READ_FROM": str(16 << 10)}),
    Case("a read failure in the part of a long playlist read ahead leaves the old page", ["list.m3u", "page.html"],
         CANNOT_READ, 1, files={"list.m3u": LONG_PLAYLIST, "page.html": OLD_PAGE}, stdout_tail=True,
         faults={"FAULT_READ_PATH": "list.m3u", "FAULT_READ_FROM": str(3 << 20)}),
    Case("a full disk leaves the old page", ["list.m3u", "page.html"], ECHO + CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, faults={"FAULT_WRITE_FILES": "1"}),
    Case("a long playlist: page and echo whole", ["list.m3u", "page.html"], LONG_ECHO, 0,
         files={"list.m3u": LONG_PLAYLIST}, after={"page.html": LONG_PAGE}),
    Case("a long playlist's page on a full disk", ["list.m3u", "/dev/full"], CANNOT_WRITE, 1,
         files={"list.m3u": LONG_PLAYLIST}, stdout_tail=True, posix_only=True),
    Case("a long playlist: a full disk leaves the old page", ["list.m3u", "page.html"], CANNOT_WRITE, 1,
         files={"list.m3u": LONG_PLAYLIST, "page.html": OLD_PAGE}, stdout_tail=True,
         faults={"FAULT_WRITE_FILES": "1"}),
    Case("a long playlist, standard output on a full disk", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": LONG_PLAYLIST}, after={"page.html": LONG_PAGE}, stdout_to="/dev/full",
         posix_only=True),
    Case("a long playlist, standard output a closed pipe", ["list.m3u", "page.html"], "", 1,
         files={"list.m3u": LONG_PLAYLIST}, after={"page.html": LONG_PAGE}, stdout_to="closed pipe"),
    Case("a page that cannot be replaced gets the finished page copied in", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, after={"page.html": PAGE},
         faults={"FAULT_RENAME": "1"}),
    Case("a page that cannot be replaced, its copy closed with a failure, fails", ["list.m3u", "page.html"],
         ECHO + CANNOT_WRITE, 1, files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, after={"page.html": PAGE},
         faults={"FAULT_RENAME": "1", "FAULT_CLOSE_AFTER_RENAME": "1"}),
    Case("a failed close of standard output fails", ["--version"], lambda: f"playlist2html {VERSION}\n", 1,
         pauses=False, faults={"FAULT_CLOSE_STDOUT": "1"}),
    Case("a page in a folder that takes no new file is made aside and copied in", ["../list.m3u", "page.html"],
         ECHO, 0, files={"list.m3u": PLAYLIST}, prepare=folder_taking_no_file("ro", "page.html", OLD_PAGE),
         after={"ro/page.html": page("../list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")},
         cwd="ro", other_user=True, posix_only=True),
    Case("a page in a folder that takes no new file: a broken playlist leaves the old page",
         ["../list.xspf", "page.html"], "Done\n" + CANNOT_READ, 1, files={"list.xspf": BROKEN_XSPF},
         prepare=folder_taking_no_file("ro", "page.html", OLD_PAGE), cwd="ro", other_user=True, posix_only=True),
    Case("a page in a folder that takes no new file: the temporary folder keeps nothing",
         ["../list.m3u", "page.html"], ECHO, 0, files={"list.m3u": PLAYLIST},
         prepare=steps(folder_taking_no_file("ro", "page.html", OLD_PAGE), world_writable_folder("tmp")),
         env={"TMPDIR": "{folder}/tmp"},
         after={"ro/page.html": page("../list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")},
         cwd="ro", other_user=True, posix_only=True),
    Case("a page in a folder that takes no new file, and no temporary folder: the old page stays",
         ["../list.m3u", "page.html"], CANNOT_WRITE, 1, files={"list.m3u": PLAYLIST},
         prepare=folder_taking_no_file("ro", "page.html", OLD_PAGE), env={"TMPDIR": "{folder}/missing"},
         cwd="ro", other_user=True, posix_only=True, unemulated=True),  # valgrind's files go to $TMPDIR
    Case("a page in a folder that takes no new file, closed with a failure", ["../list.m3u", "page.html"],
         ECHO + CANNOT_WRITE, 1, files={"list.m3u": PLAYLIST},
         prepare=folder_taking_no_file("ro", "page.html", OLD_PAGE),
         after={"ro/page.html": page("../list.m3u", "Simon &amp; Garfunkel - The Boxer<br>&lt;News&gt; 24h<br>")},
         faults={"FAULT_CLOSE_FILES": "1"}, cwd="ro", other_user=True, posix_only=True),
    Case("the new page closed with a failure leaves the old page", ["list.m3u", "page.html"], ECHO + CANNOT_WRITE,
         1, files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, faults={"FAULT_CLOSE_FILES": "1"}),
    Case("the new page closed with a failure creates no page", ["list.m3u", "page.html"], ECHO + CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST}, faults={"FAULT_CLOSE_FILES": "1"}),
    Case("a FIFO page closed with a failure fails", ["list.m3u", "page.fifo"], ECHO + CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST}, prepare=CLOSING_FIFO_PAGE.prepare, check=CLOSING_FIFO_PAGE.check,
         faults={"FAULT_CLOSE_FILES": "1"}, posix_only=True),
    Case("/dev/stdout as page closed with a failure fails", ["list.m3u", "/dev/stdout"],
         PAGE.decode() + CANNOT_WRITE, 1, files={"list.m3u": PLAYLIST}, faults={"FAULT_CLOSE_FILES": "1"},
         posix_only=True),
    Case("a full disk when the new page is made leaves the old page", ["list.m3u", "page.html"], CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, faults={"FAULT_CREATE": "1"}),
    Case("a full disk when the new page is made creates no page", ["list.m3u", "page.html"], CANNOT_WRITE, 1,
         files={"list.m3u": PLAYLIST}, faults={"FAULT_CREATE": "1"}),
    Case("a link at the new page's name is not followed", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE, "victim.txt": OLD_PAGE},
         prepare=symlink("victim.txt", FIRST_REPLACEMENT), after={"page.html": PAGE},
         faults={"FAULT_RANDOM_FIXED": "1"}),
    Case("a file at the new page's name is not overwritten", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE, FIRST_REPLACEMENT: b"someone's file"},
         after={"page.html": PAGE}, faults={"FAULT_RANDOM_FIXED": "1"}),
    Case("a page's name of 250 bytes", ["list.m3u", LONG_PAGE_NAME], ECHO, 0,
         files={"list.m3u": PLAYLIST, LONG_PAGE_NAME: OLD_PAGE}, after={LONG_PAGE_NAME: PAGE}),
    Case("a page's name of 250 bytes: a broken playlist leaves the old page", ["list.xspf", LONG_PAGE_NAME],
         "Done\n" + CANNOT_READ, 1, files={"list.xspf": BROKEN_XSPF, LONG_PAGE_NAME: OLD_PAGE}),
    *[Case(f"an existing page named {name} is a playlist: refused", ["list.m3u", name], CANNOT_OPEN, 1,
           files={"list.m3u": PLAYLIST, name: RADIO_PLS}) for name in PLAYLIST_NAMES],
    Case("a link as page to a file named like a playlist is refused", ["list.m3u", "page.html"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST, "other.xspf": VLC_XSPF}, prepare=symlink("other.xspf", "page.html"),
         posix_only=True),
    Case("a page named like a playlist that does not exist yet is made", ["list.m3u", "new.m3u"], ECHO, 0,
         files={"list.m3u": PLAYLIST}, after={"new.m3u": PAGE}),
    Case("the old page's owner, group and mode are kept", ["list.m3u", "page.html"], ECHO, 0,
         files={"list.m3u": PLAYLIST, "page.html": OLD_PAGE}, prepare=owned("page.html", 4242, 4343, 0o640),
         after={"page.html": PAGE}, check=owned_still("page.html", 4242, 4343, 0o640), as_root=True),
    *[Case(f"{name} as page into a pipe: the page on the pipe, and no echo", ["list.m3u", name], PAGE.decode(), 0,
           files={"list.m3u": PLAYLIST}, posix_only=True) for name in ["/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"]],
    Case("/dev/stdout as page appended to a log", ["list.m3u", "/dev/stdout"], "", 0,
         files={"list.m3u": PLAYLIST, "log.txt": LOG}, stdout_to=">>log.txt",
         after={"log.txt": LOG + PAGE + PROMPT.encode()}, posix_only=True),
    Case("/dev/stderr as page appended to a log keeps the log and adds the page", ["list.m3u", "/dev/stderr"], ECHO,
         0, files={"list.m3u": PLAYLIST, "log.txt": LOG}, stderr_to=">>log.txt", after={"log.txt": LOG + PAGE},
         posix_only=True),
    Case("a descriptor not open as page is refused", ["list.m3u", "/dev/fd/9"], CANNOT_OPEN, 1,
         files={"list.m3u": PLAYLIST}, posix_only=True),
]


def windows_1252(data):
    """Windows-1252 as browsers read it: its five unassigned bytes are their own code points."""
    return "".join(chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else bytes([b]).decode("cp1252") for b in data)


def letters(raw, code_page):
    """What an entry is: its text, or its bytes as UTF-8 when they are UTF-8 and else in the code page."""
    if isinstance(raw, str):
        return raw
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return windows_1252(raw) if code_page == 1252 else raw.decode(f"cp{code_page}", "replace")


def html(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


@dataclass
class Fixture:
    """A playlist as a player writes it, and what each entry is: a text the same in every
    code page, or bytes read in the code page. `meant` holds the letters the player meant,
    in the code page it wrote in."""
    name: object  # str, or bytes that are not UTF-8
    data: bytes
    entries: list
    meant: tuple = None  # (code page, [letters])
    posix_only: bool = False
    declared: int = None  # the code page of the encoding an XML document declares, read unless one is asked for


FIXTURES = [
    Fixture("polish.pls",
            b"[playlist]\r\nNumberOfEntries=2\r\nFile1=http://radio.example.invalid/1\r\n"
            b"Title1=Myslovitz - Sprzedawcy Marze\xc5\x84\r\nFile2=C:\\Muzyka\\Kult - Arahja.mp3\r\n",
            ["Myslovitz - Sprzedawcy Marze\u0144", "Kult - Arahja"]),
    Fixture("danish.m3u",
            b"#EXTM3U\r\n#EXTINF:245,Gasolin' - Kvinde v\xe6r dig selv\r\nMusik\\01.mp3\r\n"
            b"#EXTINF:198,Kim Larsen - Bl\xe5b\xe6rgr\xf8d\r\nMusik\\02.mp3\r\n",
            [b"Gasolin' - Kvinde v\xe6r dig selv", b"Kim Larsen - Bl\xe5b\xe6rgr\xf8d"],
            (1252, ["Gasolin' - Kvinde v\u00e6r dig selv", "Kim Larsen - Bl\u00e5b\u00e6rgr\u00f8d"])),
    Fixture("cyrillic.m3u", "#EXTM3U\r\n#EXTINF:280,\u041a\u0418\u041d\u041e - \u0413\u0420\u0423\u041f\u041f\u0410 "
            "\u041a\u0420\u041e\u0412\u0418\r\nkino.mp3\r\n".encode("cp1251"),
            ["\u041a\u0418\u041d\u041e - \u0413\u0420\u0423\u041f\u041f\u0410 \u041a\u0420\u041e\u0412\u0418"
             .encode("cp1251")],
            (1251, ["\u041a\u0418\u041d\u041e - \u0413\u0420\u0423\u041f\u041f\u0410 \u041a\u0420\u041e\u0412\u0418"])),
    Fixture("japanese.m3u", "#EXTM3U\r\n#EXTINF:240,\u6771\u4eac - \u3055\u304f\u3089\r\nsakura.mp3\r\n".encode("cp932"),
            ["\u6771\u4eac - \u3055\u304f\u3089".encode("cp932")], (932, ["\u6771\u4eac - \u3055\u304f\u3089"])),
    Fixture("kodi.xspf",
            b'<?xml version="1.0" encoding="UTF-8"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/">\n'
            b"  <trackList>\n    <track><title>Don&#146;t Stop</title><location>a.mp3</location></track>\n"
            b"    <track><title>&#x80;uro &#x81;</title><location>b.mp3</location></track>\n"
            b"  </trackList>\n</playlist>\n",
            ["Don\u2019t Stop", "\u20acuro \x81"]),
    Fixture(b"Caf\xe9.m3u", b"#EXTINF:1,x\nx.mp3\n", ["x"], posix_only=True),
    # Far longer than what is decoded at once: the pieces cut characters of two bytes.
    Fixture("long.m3u", b"#EXTINF:1,x" + "\u6771\u4eac\u3055\u304f\u3089".encode("cp932") * 20000 + b"\r\nlong.mp3\r\n",
            [b"x" + "\u6771\u4eac\u3055\u304f\u3089".encode("cp932") * 20000],
            (932, ["x" + "\u6771\u4eac\u3055\u304f\u3089" * 20000])),
    Fixture("blanks.m3u", b'#EXTM3U\r\n#EXTINF:-1 tvg-id="x", Channel One \t\r\nhttp://tv.example.invalid/1\r\n',
            ["Channel One"]),
    Fixture("mixed.m3u",
            b"#EXTINF:1,Bj\xc3\xb6rk - J\xc3\xb3ga\r\na.mp3\r\n#EXTINF:2,Sigur R\xf3s - Hopp\xedpolla\r\nb.mp3\r\n",
            ["Bj\u00f6rk - J\u00f3ga", b"Sigur R\xf3s - Hopp\xedpolla"]),
    Fixture("big5.smil",
            '<?xml version="1.0" encoding="big5"?>\r\n<smil>\r\n<head><title>\u570b\u8a9e\u6b4c</title></head>\r\n'
            '<body>\r\n<seq>\r\n<media src="C:/Music/a.mp3" title="\u8b1b\u6771\u8b1b\u897f"/>\r\n'
            '<media src="C:/Music/\u6b4c\u66f2.mp3"/>\r\n</seq>\r\n</body>\r\n</smil>\r\n'.encode("big5"),
            ["\u8b1b\u6771\u8b1b\u897f".encode("big5"), "\u6b4c\u66f2".encode("big5")],
            (950, ["\u8b1b\u6771\u8b1b\u897f", "\u6b4c\u66f2"]), declared=950),
    Fixture("cyrillic.xspf",
            '<?xml version="1.0" encoding="windows-1251"?>\n<playlist version="1" xmlns="http://xspf.org/ns/0/">\n'
            "  <title>\u0421\u0431\u043e\u0440\u043d\u0438\u043a</title>\n  <trackList>\n"
            "    <track><location>file:///C:/Music/kino.mp3</location>"
            "<title>\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438</title></track>\n"
            "    <track><location>file:///C:/\u041c\u0443\u0437\u044b\u043a\u0430/\u041f\u0435\u0441\u043d\u044f.mp3</location></track>\n"
            "  </trackList>\n</playlist>\n".encode("cp1251"),
            ["\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438".encode("cp1251"),
             "\u041f\u0435\u0441\u043d\u044f".encode("cp1251")],
            (1251, ["\u041a\u0438\u043d\u043e - \u0413\u0440\u0443\u043f\u043f\u0430 \u043a\u0440\u043e\u0432\u0438",
                    "\u041f\u0435\u0441\u043d\u044f"]), declared=1251),
]

# The locale (whose language gives the code page on Linux, and Wine's ANSI code page), and any
# code page asked for: each with the code page it reads in. The option wins over the locale.
LETTER_SETTINGS = [
    ("C", None, 1252),
    ("ru_RU.UTF-8", None, 1251),
    ("ja_JP.UTF-8", None, 932),
    ("pl_PL.UTF-8", None, 1250),
    ("C", 850, 850),
    ("ja_JP.UTF-8", 1251, 1251),
]


def snapshot(root):
    """Every file and folder below root, with the bytes of each file (of a
    large one, their digest)."""
    found = {}
    for path in sorted(root.rglob("*")):
        name = path.relative_to(root).as_posix()
        if path.is_symlink():
            found[name] = ("link", os.readlink(path))
        elif path.is_dir():
            found[name] = ("folder",)
        elif path.is_fifo():
            found[name] = ("fifo",)
        elif path.stat().st_size > 1 << 20:
            with open(path, "rb") as f:
                found[name] = ("digest", hashlib.file_digest(f, "sha256").hexdigest())
        else:
            found[name] = path.read_bytes()
    return found


def read_until(stream, wanted, timeout):
    """Reads `stream` until it has shown `wanted`, and returns what it read."""
    import select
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


def hold_fifo(path, data, release):
    """A thread that writes `data` into the FIFO `path` once it is opened and
    holds it open until `release` is set."""
    def write():
        try:
            with open(path, "wb") as fifo:
                fifo.write(data)
                release.wait()
        except BrokenPipeError:
            pass
    writer = threading.Thread(target=write, daemon=True)
    writer.start()
    return writer


def wait_for(condition, timeout, what):
    """Waits until `condition()` holds."""
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            raise AssertionError(f"waited in vain for {what}")
        time.sleep(0.05)


def open_terminal(test):
    """A pseudo-terminal, closed with the test: its controller and its terminal."""
    import pty
    controller, terminal = pty.openpty()
    test.addCleanup(os.close, controller)
    test.addCleanup(os.close, terminal)
    return controller, terminal


def wait_for_mode_change(terminal, mode, timeout):
    """Waits until the terminal's mode is no longer `mode`: the program waits for a key."""
    import termios
    deadline = time.monotonic() + timeout
    while termios.tcgetattr(terminal) == mode:
        if time.monotonic() >= deadline:
            raise AssertionError("the terminal's mode never changed")
        time.sleep(0.05)


def pending_input(terminal):
    """The bytes a read of the terminal would find now, lines whole or not."""
    import termios
    mode = termios.tcgetattr(terminal)
    raw = list(mode)
    raw[3] &= ~(termios.ICANON | termios.ECHO)
    raw[6] = list(raw[6])
    raw[6][termios.VMIN] = 0
    raw[6][termios.VTIME] = 0
    termios.tcsetattr(terminal, termios.TCSANOW, raw)
    try:
        return os.read(terminal, 4096)
    finally:
        termios.tcsetattr(terminal, termios.TCSANOW, mode)


def read_until_end(controller, ended, timeout):
    """What a pseudo-terminal showed until `ended()` and nothing more is there to read."""
    import select
    shown = b""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        readable, _, _ = select.select([controller], [], [], 0.1)
        if readable:
            try:
                shown += os.read(controller, 4096)
            except OSError:  # Linux ends a pty whose last writer closed with EIO
                break
        elif ended():
            break
    return shown


def child_setup(case):
    """What the program's process does before it starts."""
    def setup():
        if case.limit_memory:
            import resource
            limit = case.limit_memory << 20
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
        if case.stdout_to == "closed":
            os.close(0)
            os.close(1)
        if case.other_user and os.geteuid() == 0:
            become_nobody()
    return setup


def become_nobody():
    os.setgid(65534)
    os.setuid(65534)


class CommandLineCases(unittest.TestCase):
    host = None

    def run_case(self, case, work):
        if case.other_user and os.geteuid() == 0 and not self.host.other_user_can_run():
            self.skipTest("another user cannot start programs here")
        for name, data in case.files.items():
            (work / name).write_bytes(data)
        if case.prepare:
            case.prepare(work)
        before = snapshot(work)
        environment = dict(self.host.environment(), **self.host.fault_environment(case.faults, case.other_user),
                           **{name: value.format(folder=work) for name, value in case.env.items()})
        options = dict(cwd=work / case.cwd, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=60,
                       env=environment, preexec_fn=child_setup(case))
        if case.stderr_to:
            options["stderr"] = open(work / case.stderr_to[2:], "ab")
        if case.stdout_to == "closed pipe":
            reader, writer = os.pipe()
            os.close(reader)
            try:
                result = subprocess.run(self.host.command(case.args), stdout=writer, **options)
            finally:
                os.close(writer)
            stdout = None
        elif case.stdout_to == "closed":
            result = subprocess.run(self.host.command(case.args), **options)
            stdout = None
        elif case.stdout_to and case.stdout_to.startswith(">>"):
            with open(work / case.stdout_to[2:], "ab") as sink:
                result = subprocess.run(self.host.command(case.args), stdout=sink, **options)
            stdout = None
        elif case.stdout_to:
            with open(case.stdout_to, "wb") as sink:
                result = subprocess.run(self.host.command(case.args), stdout=sink, **options)
            stdout = None
        else:
            result = subprocess.run(self.host.command(case.args, case.other_user), stdout=subprocess.PIPE,
                                    **options)
            stdout = result.stdout
        if case.stderr_to:
            options["stderr"].close()
        if stdout is not None:
            encoding = "latin-1" if case.stdout_bytes else "utf-8"
            expected = case.stdout() if callable(case.stdout) else case.stdout
            expected += PROMPT if case.pauses else ""
            expected = self.host.console(expected).encode(encoding)
            if case.stdout_tail:
                self.assertTrue(stdout.endswith(expected), f"stdout ends {stdout[-100:]!r}")
            else:
                self.assertEqual(stdout, expected, "stdout")
        self.assertEqual(result.returncode, case.status, "exit status")
        if not case.stderr_to:
            self.host.check_standard_error(self, result.stderr, case.stderr)
        if case.check:
            case.check(self, work)
        expected = dict(before)
        expected.update(case.after)
        self.assertEqual(snapshot(work), expected, "files afterwards")

    def test_help_names_every_option_in_80_columns(self):
        result = subprocess.run(self.host.command(["--help"]), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                timeout=60)
        shown = result.stdout.decode().replace("\r\n", "\n")
        for line in shown.splitlines():
            self.assertLessEqual(len(line), 80, line)
        for option in ("--code-page=N", "--no-pause", "--verbose", "--help", "--version", "Exit status"):
            self.assertIn(option, shown)

    def test_table(self):
        for case in CASES:
            if not self.host.runs(case):
                continue
            with self.subTest(case.name), tempfile.TemporaryDirectory() as work:
                self.run_case(case, Path(work))


class Letters(unittest.TestCase):
    """Every fixture in every setting: the page in ASCII, the echo in UTF-8, the letters right.
    An XML document's entries are read in the encoding it declares, in every locale, unless a
    code page is asked for."""

    host = None

    def test_fixtures_in_every_code_page(self):
        for locale, option, code_page in LETTER_SETTINGS:
            for fixture in FIXTURES:
                if fixture.posix_only and self.host.windows:
                    continue
                reading = fixture.declared if fixture.declared and not option else code_page
                shown = [letters(raw, reading) for raw in fixture.entries]
                if fixture.meant and fixture.meant[0] == reading:
                    self.assertEqual(shown, fixture.meant[1], "the table's own letters")
                name = fixture.name if isinstance(fixture.name, str) else os.fsdecode(fixture.name)
                with self.subTest(fixture=name, locale=locale, code_page=option), \
                        tempfile.TemporaryDirectory() as work:
                    self.check(Path(work), fixture, locale, option, code_page, shown)

    def check(self, work, fixture, locale, option, code_page, shown):
        name = os.fsdecode(fixture.name) if isinstance(fixture.name, bytes) else fixture.name
        (work / name).write_bytes(fixture.data)
        args = ([f"--code-page={option}"] if option else []) + [name, "page.html"]
        result = subprocess.run(self.host.command(args), cwd=work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, timeout=120,
                                env=dict(os.environ, LC_ALL=locale))
        title = letters(os.fsencode(name), code_page)
        self.assertEqual(result.stdout, self.host.console("".join(s + "\n" for s in shown) + PROMPT).encode())
        self.assertEqual(result.returncode, 0)
        expected = page(html(title), "".join(html(s) + "<br>" for s in shown))
        self.assertEqual((work / "page.html").read_bytes(), expected)


class Pause(unittest.TestCase):
    host = None

    def test_returns_at_once_at_end_of_input(self):
        started = time.monotonic()
        result = subprocess.run(self.host.command([]), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(result.stdout, self.host.console(WRONG_ARGUMENTS + PROMPT).encode())
        self.assertLess(time.monotonic() - started, 30)

    def test_leaves_piped_input_for_the_next_reader(self):
        # As in `while read f; do playlist2html "$f" "$f.html"; done < names`.
        script = [sys.executable, "-c",
                  "import subprocess, sys; subprocess.run(sys.argv[1:]);"
                  "sys.stdout.buffer.write(sys.stdin.buffer.read())"] + self.host.command([])
        result = subprocess.run(script, input=b"abc", stdout=subprocess.PIPE, timeout=60)
        self.assertEqual(result.stdout,
                         self.host.console(WRONG_ARGUMENTS + PROMPT).encode() + b"abc")

    def test_takes_the_whole_key_press_on_a_terminal(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console")
        import select
        import termios
        # A key sends one byte or several at once; none of them is left for
        # the shell to read after the program.
        for key in (b"k", b"\x1b[A", b"\x1bOP", b"a pasted line\n"):
            with self.subTest(key=key):
                controller, terminal = open_terminal(self)
                mode_before = termios.tcgetattr(terminal)
                process = subprocess.Popen(self.host.command([]), stdin=terminal, stdout=subprocess.PIPE)
                expected = (WRONG_ARGUMENTS + PROMPT).encode()
                try:
                    shown = read_until(process.stdout, expected[:-1], timeout=60)
                    wait_for_mode_change(terminal, mode_before, timeout=60)
                    self.assertIsNone(process.poll(), "ended without a key")
                    os.write(controller, key)
                    rest, _ = process.communicate(timeout=10)
                finally:
                    process.kill()
                    process.wait()
                self.assertEqual(process.returncode, 1)
                self.assertEqual(shown + rest, expected)
                self.assertEqual(termios.tcgetattr(terminal), mode_before, "terminal mode restored")
                self.assertEqual(pending_input(terminal), b"", "left unread")
                readable, _, _ = select.select([controller], [], [], 0)
                self.assertEqual(readable, [], "the key was echoed")

    def test_a_signal_during_the_pause_puts_the_terminal_mode_back(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console")
        import signal
        import termios
        for number in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
            with self.subTest(signal=number.name):
                controller, terminal = open_terminal(self)
                mode_before = termios.tcgetattr(terminal)
                process = subprocess.Popen(self.host.command([]), stdin=terminal, stdout=subprocess.DEVNULL)
                try:
                    wait_for_mode_change(terminal, mode_before, timeout=60)
                    process.send_signal(number)
                    process.wait(timeout=60)
                finally:
                    process.kill()
                    process.wait()
                self.assertEqual(process.returncode, -number, "ended by the signal")
                self.assertEqual(termios.tcgetattr(terminal), mode_before, "terminal mode restored")

    def test_a_background_job_ends_without_stopping(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console")
        # A session whose controlling terminal is a pseudo-terminal, and the
        # program in a process group of its own, as a shell starts `playlist2html ... &`:
        # the job stops should the program change the terminal's mode.
        job = (
            "import fcntl, os, sys, termios\n"
            "fcntl.ioctl(0, termios.TIOCSCTTY, 0)\n"
            "pid = os.fork()\n"
            "if pid == 0:\n"
            "    os.setpgid(0, 0)\n"
            "    os.execvp(sys.argv[1], sys.argv[1:])\n"
            "_, status = os.waitpid(pid, os.WUNTRACED)\n"
            "if os.WIFSTOPPED(status):\n"
            "    os.kill(pid, 9)\n"
            "    os._exit(100)\n"
            "os._exit(os.waitstatus_to_exitcode(status))\n")
        controller, terminal = open_terminal(self)
        shell = subprocess.Popen([sys.executable, "-c", job] + self.host.command([]), stdin=terminal,
                                 stdout=terminal, stderr=subprocess.DEVNULL, start_new_session=True)
        try:
            shown = read_until_end(controller, lambda: shell.poll() is not None, timeout=60)
        finally:
            shell.kill()
            shell.wait()
        self.assertNotEqual(shell.returncode, 100, "the job stopped")
        self.assertEqual(shell.returncode, 1)
        self.assertEqual(shown, (WRONG_ARGUMENTS + PROMPT).replace("\n", "\r\n").encode())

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


class Interrupt(unittest.TestCase):
    """An interrupt in the middle of a conversion."""

    host = None

    def test_leaves_the_old_page_and_no_new_file(self):
        import signal
        # Wine turns SIGINT into the console's Ctrl-C event; it has no way to
        # send Ctrl-Break or the console's close.
        numbers = [signal.SIGINT] if self.host.windows else [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
        for number in numbers:
            with self.subTest(signal=number.name), tempfile.TemporaryDirectory() as work:
                self.interrupt(Path(work), number)

    def interrupt(self, work, number):
        (work / "page.html").write_bytes(OLD_PAGE)
        os.mkfifo(work / "list.m3u")
        before = snapshot(work)
        # The playlist's first part, then its FIFO held open: the conversion
        # waits for the rest, its new page begun beside the old.
        release = threading.Event()
        self.addCleanup(release.set)
        writer = hold_fifo(work / "list.m3u", LONG_PLAYLIST, release)
        process = subprocess.Popen(self.host.command(["list.m3u", "page.html"]), cwd=work,
                                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, env=self.host.environment())
        try:
            wait_for(lambda: list(work.glob(".page.html.*.tmp")), timeout=120, what="the new page")
            process.send_signal(number)
            process.wait(timeout=60)
        finally:
            process.kill()
            process.wait()
            release.set()
        writer.join(timeout=60)
        self.assertEqual(process.returncode, self.host.status_after(number), "ended by the signal")
        self.assertEqual(snapshot(work), before, "files afterwards")


def run_on_terminal(command, cwd):
    """Runs `command` with standard output on a pseudo-terminal; returns what it showed."""
    import pty
    import select
    controller, terminal = pty.openpty()
    try:
        process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=terminal,
                                   env=Host.environment())
        os.close(terminal)
        shown = b""
        while True:
            readable, _, _ = select.select([controller], [], [], 60)
            if not readable:
                process.kill()
                raise AssertionError(f"no end of output; got {shown!r}")
            try:
                chunk = os.read(controller, 4096)
            except OSError:  # Linux ends a pty whose last writer closed with EIO
                chunk = b""
            if not chunk:
                break
            shown += chunk
        process.wait(timeout=60)
        return shown
    finally:
        os.close(controller)


class HeldFifo:
    """A FIFO whose writer sends `first` once the program opens it, then holds
    it open, sending nothing, until released; then it sends `rest` and closes."""

    def __init__(self, path, first, rest=b""):
        os.mkfifo(path)
        self.released = threading.Event()

        def write():
            try:
                with open(path, "wb") as f:
                    f.write(first)
                    f.flush()
                    self.released.wait(120)
                    f.write(rest)
            except BrokenPipeError:
                pass

        self.thread = threading.Thread(target=write, daemon=True)
        self.thread.start()

    def release(self):
        self.released.set()
        self.thread.join(timeout=30)


# An XSPF past what a file on a disk would have read directly before
# reading ahead, broken, and then just over the 256 bytes the XML reader
# holds ahead of where it reads: so little that a read which waited to fill
# its block would wait for the writer.
BROKEN_LONG_XSPF = (b"<playlist><trackList>" + b"<track><title>T</title></track>" * 40_000 +
                    b"<track><title>a < b" + b" " * 300)
# What the conversion has when the writer stops sending, past the first
# block, and the outcome it then gives at once.
WRITER_STOPS = [
    ("an XSPF broken before the writer stops", BROKEN_LONG_XSPF, "page.html", CANNOT_READ),
    ("a UTF-16 XSPF broken before the writer stops", b"\xff\xfe" + BROKEN_LONG_XSPF.decode().encode("utf-16-le"),
     "page.html", CANNOT_READ),
    ("an M3U on a page that fails, its writer stopped", many_tracks(800), "/dev/full", CANNOT_WRITE),
]


class FifoPlaylists(unittest.TestCase):
    """A FIFO playlist is read as its bytes come, never ahead on a thread."""

    host = None

    def setUp(self):
        if self.host.windows:
            self.skipTest("FIFOs are Linux's")
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)

    def start(self, playlist, page_name):
        return subprocess.Popen(self.host.command([playlist, page_name]), cwd=self.work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, env=self.host.environment())

    def test_what_has_come_is_converted_while_the_writer_stops(self):
        for what, data, page_name, message in WRITER_STOPS:
            with self.subTest(what):
                (self.work / "page.html").write_bytes(OLD_PAGE)
                writer = HeldFifo(self.work / "list.fifo", data)
                process = self.start("list.fifo", page_name)
                try:
                    shown, _ = process.communicate(timeout=30)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.communicate()
                    self.fail("the run waited for the writer")
                finally:
                    writer.release()
                    os.unlink(self.work / "list.fifo")
                self.assertEqual(process.returncode, 1)
                self.assertTrue(shown.endswith((message + PROMPT).encode()), shown[-100:])
                self.assertEqual((self.work / "page.html").read_bytes(), OLD_PAGE)

    def test_two_runs_at_once_on_one_page_both_end_whole(self):
        lists = {name: [f"{name} {n}" for n in range(600)] for name in ("A", "B")}
        writers = {}
        runs = {}
        replacements = lambda: list(self.work.glob(".page.html.*.tmp"))
        for name, titles in lists.items():
            data = b"".join(b"#EXTINF:1,%s\nt.mp3\n" % title.encode() for title in titles)
            writers[name] = HeldFifo(self.work / f"{name}.fifo", data[:len(data) // 2], data[len(data) // 2:])
            runs[name] = self.start(f"{name}.fifo", "page.html")
            # Each run has made its new page, and waits for the rest of its playlist.
            wait_for(lambda: len(replacements()) == len(runs) or runs[name].poll() is not None,
                     30, f"the new page of run {name}")
        for name, titles in lists.items():
            writers[name].release()
            shown, _ = runs[name].communicate(timeout=60)
            self.assertEqual((runs[name].returncode, shown),
                             (0, ("".join(t + "\n" for t in titles) + PROMPT).encode()), name)
            self.assertEqual((self.work / "page.html").read_bytes(),
                             page(f"{name}.fifo", "".join(t + "<br>" for t in titles)), name)
        self.assertEqual(replacements(), [])


class TerminalEcho(unittest.TestCase):
    host = None

    def test_control_characters_show_as_question_marks(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console; the Screen cases cover it")
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "controls.m3u").write_bytes(CONTROL_PLAYLIST)
            shown = run_on_terminal(self.host.command(["controls.m3u", "page.html"]), work)
            page_bytes = (Path(work) / "page.html").read_bytes()
        # The terminal's own line discipline shows "\n" as "\r\n".
        self.assertEqual(shown, (CONTROL_SHOWN + PROMPT.encode()).replace(b"\n", b"\r\n"))
        self.assertIn(CONTROL_TITLES[0] + b"<br>", page_bytes,
                      "the page keeps the bytes")

    def test_a_long_title_is_shown_whole_and_safe(self):
        if self.host.windows:
            self.skipTest("a pseudo-terminal is no Windows console")
        # Longer than the echo's pieces, so that C1 controls (C2 9B) and other
        # bytes fall on every side of the places where it is cut.
        title = b"ab\xc2\x9b\xc3\xa9\x1b" * 300000
        with tempfile.TemporaryDirectory() as work:
            (Path(work) / "long.m3u").write_bytes(b"#EXTINF:1," + title + b"\nlong.mp3\n")
            shown = run_on_terminal(self.host.command(["long.m3u", "page.html"]), work)
        self.assertEqual(shown, b"ab?\xc3\xa9?" * 300000 + b"\r\n" + PROMPT.encode().replace(b"\n", b"\r\n"))


class Screen(unittest.TestCase):
    """The echo as a person sees it, in a real terminal drawn by tmux."""

    host = None
    session = "playlist2html-screen-test"

    def setUp(self):
        if shutil.which("tmux") is None:
            self.fail("tmux is missing")
        self.work = Path(tempfile.mkdtemp())
        self.addCleanup(shutil.rmtree, self.work)
        self.socket = str(self.work / "tmux.socket")
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", self.session, "-x", "120", "-y", "30",
                  "sh")
        self.addCleanup(self.tmux, "kill-server")
        self.tmux("select-pane", "-t", self.session, "-T", "before the run")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-S", self.socket, *args], check=True, stdout=subprocess.PIPE,
                              env=Host.environment(), timeout=60).stdout.decode()

    def screen_showing(self, text, timeout):
        """The pane's screen once it shows `text`, or as it is after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            screen = self.tmux("capture-pane", "-p", "-t", self.session)
            if text in screen or time.monotonic() >= deadline:
                return screen
            time.sleep(0.2)

    def show(self, playlist_bytes):
        """Runs the converter in the pane and returns the screen at its prompt."""
        (self.work / "list.m3u").write_bytes(playlist_bytes)
        environment = " ".join(f"{name}={shlex.quote(value)}" for name, value in os.environ.items()
                               if name.startswith("WINE"))
        command = " ".join(shlex.quote(part) for part in self.host.command(["list.m3u", "page.html"]))
        self.tmux("send-keys", "-t", self.session,
                  f"cd {shlex.quote(str(self.work))} && clear && echo marker && "
                  f"env LC_ALL=C.UTF-8 {environment} {command}; echo status $?", "Enter")
        screen = self.screen_showing(PROMPT.strip(), timeout=120)
        self.assertIn(PROMPT.strip(), screen, "no prompt on the screen")
        self.tmux("send-keys", "-t", self.session, "k")
        screen = self.screen_showing("status 0", timeout=60)
        self.assertIn("status 0", screen, "the key ended the run")
        return [line.rstrip() for line in screen.splitlines()]

    def test_escape_sequences_cannot_drive_the_terminal(self):
        if self.host.windows:
            self.skipTest("the Windows console is checked by its own case")
        lines = self.show(CONTROL_PLAYLIST)
        self.assertIn("marker", lines, "the screen was cleared")
        for shown in CONTROL_SHOWN.decode("utf-8", "replace").splitlines()[:3]:
            self.assertIn(shown, lines)
        self.assertEqual(self.tmux("display-message", "-p", "-t", self.session, "#{pane_title}"),
                         "before the run\n", "the window was renamed")

    def test_windows_console_shows_utf8_and_ansi_titles_as_letters(self):
        if not self.host.windows:
            self.skipTest("a Windows console case")
        # The second title is in the ANSI code page, Windows-1252 here: the conversion reads it,
        # and the console shows the echo, UTF-8, as its letters.
        lines = self.show(b"#EXTINF:1,Bj\xc3\xb6rk - J\xc3\xb3ga\r\na.mp3\r\n#EXTINF:1,Caf\xe9 \x96 cr\xe8me\r\n"
                          b"b.mp3\r\n#EXTINF:1,Esc \x1b[2Jgone\r\nc.mp3\r\n")
        self.assertIn("marker", lines, "the screen was cleared")
        self.assertIn("Bj\u00f6rk - J\u00f3ga", lines)
        self.assertIn("Caf\u00e9 \u2013 cr\u00e8me", lines)
        self.assertIn("Esc ?[2Jgone", lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--emulator", default="", help="program that runs the executable")
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--no-memory-limit", action="store_true",
                        help="skip the cases that run under an address-space limit")
    parser.add_argument("--fault-library", help="tests/fault_injection.cpp built, for the cases that make calls fail")
    options, rest = parser.parse_known_args()
    global VERSION
    VERSION = options.version
    host = Host(os.path.abspath(options.exe), options.emulator.split(";") if options.emulator else [],
                not options.no_memory_limit,
                os.path.abspath(options.fault_library) if options.fault_library else None)
    for case in (CommandLineCases, Letters, Pause, Interrupt, FifoPlaylists, TerminalEcho, Screen):
        case.host = host
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
