#!/usr/bin/env python3
"""Writes a benchmark playlist: an extended M3U of N tracks with CRLF line
ends (or CR alone, as Apple Music writes them, or LF), some titles holding "&"
and "<" and some letters outside ASCII, the same as XSPF, one track whose
title is N bytes, or one title waiting for its track over N bytes of
directive lines."""

import argparse
import random


def random_tracks(count):
    """The same tracks every time: number, artist, title, seconds and album."""
    rng = random.Random(7)
    words = ["Blue", "Night", "River", "Song", "Fire", "Heart", "Road", "Rain", "Gold", "Sky"]
    for i in range(count):
        artist = " ".join(rng.choice(words) for _ in range(2))
        title = " ".join(rng.choice(words) for _ in range(rng.randint(2, 5)))
        if i % 7 == 0:
            title += " & Friends"
        if i % 11 == 0:
            title += " <Live>"
        if i % 13 == 0:
            title += " (Caf\u00e9 Bj\u00f6rk \u6771\u4eac)"
        seconds = rng.randint(60, 600)
        album = " ".join(rng.choice(words) for _ in range(3))
        yield i, artist, title, seconds, album


def tracks(count, line_end):
    out = [b"#EXTM3U" + line_end]
    for i, artist, title, seconds, album in random_tracks(count):
        out.append(f"#EXTINF:{seconds},{artist} - {title}".encode() + line_end)
        out.append(f"Music/Collection/{artist}/{album}/{i:07d} {title}.mp3".encode() + line_end)
    return b"".join(out)


def xspf(count):
    """The same tracks as an XSPF playlist, laid out as VLC writes one."""
    out = [b'<?xml version="1.0" encoding="UTF-8"?>\n<playlist xmlns="http://xspf.org/ns/0/" version="1">\n'
           b"\t<title>Bench</title>\n\t<trackList>\n"]
    for i, artist, title, seconds, _ in random_tracks(count):
        title = title.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        out.append(f"\t\t<track>\n\t\t\t<location>file:///home/me/Music/{artist.replace(' ', '%20')}/{i:07d}.mp3"
                   f"</location>\n\t\t\t<title>{artist} - {title}</title>\n"
                   f"\t\t\t<duration>{seconds * 1000}</duration>\n\t\t</track>\n".encode())
    out.append(b"\t</trackList>\n</playlist>\n")
    return b"".join(out)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("path")
    parser.add_argument("--tracks", type=int, default=1_000_000)
    parser.add_argument("--title-bytes", type=int, help="one track with a title this long")
    parser.add_argument("--directive-bytes", type=int, help="a title, then this many bytes of directive lines")
    parser.add_argument("--line-end", choices=["crlf", "cr", "lf"], default="crlf")
    parser.add_argument("--xspf", action="store_true", help="the tracks as an XSPF playlist")
    options = parser.parse_args()
    with open(options.path, "wb") as f:
        if options.title_bytes:
            f.write(b"#EXTM3U\r\n#EXTINF:1,")
            chunk = b"Long title & more <x> " * 4096
            left = options.title_bytes
            while left > 0:
                f.write(chunk[:left])
                left -= len(chunk)
            f.write(b"\r\nlong.mp3\r\n")
        elif options.directive_bytes:
            f.write(b"#EXTM3U\r\n#EXTINF:1,Waiting title\r\n")
            chunk = b"#EXTVLCOPT:network-caching=1000\r\n" * 4096
            for _ in range(options.directive_bytes // len(chunk) + 1):
                f.write(chunk)
            f.write(b"waiting.mp3\r\n")
        elif options.xspf:
            f.write(xspf(options.tracks))
        else:
            f.write(tracks(options.tracks, {"crlf": b"\r\n", "cr": b"\r", "lf": b"\n"}[options.line_end]))


if __name__ == "__main__":
    main()
