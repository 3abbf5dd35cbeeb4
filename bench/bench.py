#!/usr/bin/env python3
"""Times playlist2html against `cat PLAYLIST > COPY` in interleaved rounds
(every command once a round, in shuffled order) on tmpfs, and prints for each
playlist the median and the minimum of the rounds' ratios, then the peak
memory of one run on each. With --reference, a second build is timed in the
same rounds, so that before and after are compared on the same machine."""

import argparse
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent


def make_playlists(work):
    """The playlists to time, by what they are, and for each library the same
    library of half its tracks, by the same name."""
    make = [sys.executable, str(HERE / "make_playlist.py")]
    playlists = {}
    halves = {}
    for ends in ("lf", "crlf", "cr"):
        path = work / f"{ends}.m3u"
        subprocess.run(make + [str(path), "--tracks", "1000000", "--line-end", ends], check=True)
        playlists[f"one million tracks, {ends.upper()} line ends"] = path
    utf16 = work / "utf16.m3u"
    utf16.write_bytes("\ufeff".encode("utf-16-le") + (work / "crlf.m3u").read_bytes().decode().encode("utf-16-le"))
    playlists["one million tracks, UTF-16, CRLF line ends"] = utf16
    xspf = work / "list.xspf"
    subprocess.run(make + [str(xspf), "--tracks", "1000000", "--xspf"], check=True)
    playlists["one million tracks, XSPF"] = xspf
    for ends in ("lf", "crlf", "cr"):
        path = work / f"library-{ends}.m3u"
        subprocess.run(make + [str(path), "--tracks", "1000000", "--library", "--line-end", ends], check=True)
        playlists[f"a library of a million tracks, {ends.upper()} line ends"] = path
    library16 = work / "library-utf16.m3u"
    library16.write_bytes("\ufeff".encode("utf-16-le")
                          + (work / "library-crlf.m3u").read_bytes().decode().encode("utf-16-le"))
    playlists["a library of a million tracks, UTF-16, CRLF line ends"] = library16
    for kind, name in (("xspf", "XSPF"), ("pls", "PLS"), ("audacious", "an Audacious playlist"), ("csv", "CSV")):
        path = work / f"library.{kind}"
        subprocess.run(make + [str(path), "--tracks", "1000000", "--library", f"--{kind}"], check=True)
        playlists[f"a library of a million tracks, {name}"] = path
    spotify = work / "Playlist1.json"
    subprocess.run(make + [str(spotify), "--spotify-mib", "100"], check=True)
    playlists["Spotify's playlists, 100 MiB of JSON"] = spotify
    long = work / "long.m3u"
    subprocess.run(make + [str(long), "--title-bytes", str(64 << 20)], check=True)
    playlists["one 64 MiB title"] = long
    for text in ("plain", "markup"):
        path = work / f"long-{text}.m3u"
        subprocess.run(make + [str(path), "--title-bytes", str(64 << 20), "--title-text", text], check=True)
        playlists[f"one 64 MiB title of {'plain text' if text == 'plain' else 'dense markup (a&b<c)'}"] = path
    directives = work / "directives.m3u"
    subprocess.run(make + [str(directives), "--directive-bytes", str(64 << 20)], check=True)
    playlists["a title waiting over 64 MiB of directive lines"] = directives
    attributes = work / "attributes.wpl"
    subprocess.run(make + [str(attributes), "--attributes", "1000000"], check=True)
    playlists["one element of a million attributes"] = attributes
    pieces = work / "pieces.xspf"
    subprocess.run(make + [str(pieces), "--comment-pieces", "200000"], check=True)
    playlists["one title of 200,000 pieces split by comments"] = pieces
    for name, option, what in (("history.nml", "--traktor-history", "a Traktor history"),
                               ("rekordbox.xml", "--rekordbox", "a rekordbox export")):
        label = f"{what} of a million tracks"
        for tracks, into in ((1_000_000, playlists), (500_000, halves)):
            path = work / f"{tracks}-{name}"
            subprocess.run(make + [str(path), "--tracks", str(tracks), option], check=True)
            into[label] = path
    return playlists, halves


# Two ways to time a command that overwrites its outputs, which tell apart
# what emptying the old outputs costs: as a shell runs `command > stdout`,
# with every output emptied inside the time (cat's copy, the converter's echo
# and page); and with every output emptied before the clock starts.
WAYS = {
    "outputs emptied in the time": True,
    "outputs emptied before": False,
}


def timed(command, outputs, emptied_in_time):
    """The wall time of one run, its standard output going to the file
    outputs[0]; the others are files it writes itself."""
    if not emptied_in_time:
        for output in outputs:
            if output.exists():
                os.truncate(output, 0)
    started = time.perf_counter()
    with open(outputs[0], "wb") as out:
        subprocess.run(command, stdin=subprocess.DEVNULL, stdout=out, check=True)
    return time.perf_counter() - started


def peak_mib(command, stdout):
    """The peak memory of one run, as /usr/bin/time measures it."""
    with open(stdout, "wb") as out:
        result = subprocess.run(["/usr/bin/time", "-f", "%M"] + command, stdin=subprocess.DEVNULL, stdout=out,
                                stderr=subprocess.PIPE, check=True, text=True)
    return int(result.stderr.split()[-1]) / 1024


def cpu_seconds(process, drain=None):
    """The processor time (user and system) of `process`, once it ended;
    `drain` reads what it shows meanwhile, when something must."""
    while drain is not None and drain():
        pass
    _, status, usage = os.wait4(process.pid, 0)
    process.returncode = os.waitstatus_to_exitcode(status)
    return usage.ru_utime + usage.ru_stime


def on_terminal(command):
    """The processor time of `command` with its output on a pseudo-terminal,
    read to its end."""
    import pty
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=terminal)
    os.close(terminal)

    def drain():
        try:
            return os.read(controller, 1 << 20) != b""
        except OSError:  # Linux ends a pty whose last writer closed with EIO
            return False

    seconds = cpu_seconds(process, drain)
    os.close(controller)
    return seconds


def terminal_echo(exe, playlist, page):
    """The processor time of a run whose echo goes to a terminal, of the
    same run redirected to a file, and of cat showing the playlist on a
    terminal: what the terminal itself costs the writer."""
    shown = on_terminal([exe, str(playlist), str(page)])
    with open(page.with_suffix(".out"), "wb") as out:
        redirected = cpu_seconds(subprocess.Popen([exe, str(playlist), str(page)], stdin=subprocess.DEVNULL,
                                                  stdout=out))
    return shown, redirected, on_terminal(["cat", str(playlist)])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--reference", help="another build to time in the same rounds")
    parser.add_argument("--rounds", type=int, default=15)
    options = parser.parse_args()
    builds = {"playlist2html": options.exe}
    if options.reference:
        builds["reference"] = options.reference
    shm = Path("/dev/shm")
    with tempfile.TemporaryDirectory(dir=shm if shm.is_dir() else None) as folder:
        work = Path(folder)
        playlists, halves = make_playlists(work)
        for name, playlist in playlists.items():
            commands = {"cat": ["cat", str(playlist)]}
            outputs = {"cat": [work / "cat.out"]}
            for build, exe in builds.items():
                commands[build] = [exe, str(playlist), str(work / f"{build}.html")]
                outputs[build] = [work / f"{build}.out", work / f"{build}.html"]
            times = {(way, command): [] for way in WAYS for command in commands}
            for _ in range(options.rounds):
                order = [(way, command) for way in WAYS for command in commands]
                random.shuffle(order)
                for way, command in order:
                    times[way, command].append(timed(commands[command], outputs[command], WAYS[way]))
            print(f"{name} ({playlist.stat().st_size >> 20} MiB), {options.rounds} rounds:")
            for build, exe in builds.items():
                peak = peak_mib(commands[build], work / "peak.out")
                print(f"  {build}: peak memory {peak:.1f} MiB")
                if name in halves:
                    # The track table grows with the tracks, and nothing else
                    # does: what half the tracks take less tells the table.
                    half = peak_mib([exe, str(halves[name]), str(work / "half.html")], work / "peak.out")
                    table = 2 * (peak - half)
                    print(f"    the track table {table:.1f} MiB (half the tracks: {half:.1f} MiB), "
                          f"besides it {peak - table:.1f} MiB")
                for way in WAYS:
                    ratios = [t / c for t, c in zip(times[way, build], times[way, "cat"])]
                    print(f"    / cat, {way}: median {statistics.median(ratios):.2f}, minimum {min(ratios):.2f}")
            for way in WAYS:
                print(f"  cat, {way}: median {statistics.median(times[way, 'cat']) * 1000:.0f} ms")
        for build, exe in builds.items():
            runs = [terminal_echo(exe, playlists["one 64 MiB title"], work / "terminal.html") for _ in range(5)]
            shown, redirected, cat = (statistics.median(run[i] for run in runs) for i in range(3))
            print(f"{build}, the echo of one 64 MiB title on a terminal: {shown * 1000:.0f} ms of processor time, "
                  f"{shown / redirected:.2f} times the {redirected * 1000:.0f} ms redirected "
                  f"(cat of the playlist on a terminal: {cat * 1000:.0f} ms)")

if __name__ == "__main__":
    main()
