#!/usr/bin/env python3
"""Writes a benchmark playlist: an extended M3U of N tracks with CRLF line
ends (or CR alone, as Apple Music writes them, or LF), some titles holding "&"
and "<" and some letters outside ASCII, the same as XSPF; or N tracks shaped like a real library (titles as
long as most, half of them with markup or letters outside ASCII, Windows
paths) as M3U, XSPF, PLS, an Audacious playlist, an Exportify CSV, a Traktor
history file or a rekordbox export, or as playlists of Spotify's data
download of N MiB; one track whose title is N bytes (mixed, plain or dense
markup), one title waiting for its track over N bytes of directive lines,
one WPL media element with N attributes, or one XSPF title of N pieces that
comments split."""

import argparse
import json
import random
from urllib.parse import quote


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


def library_tracks(count):
    """The same tracks every time, as a library names them: number, artist,
    title of about 55 bytes, seconds and album. About half the titles hold
    "&", "<" or letters outside ASCII, some of them whole words of such."""
    rng = random.Random(11)
    words = ["Blue", "Night", "River", "Song", "Fire", "Heart", "Road", "Rain", "Gold", "Sky", "Summer", "Dancing"]
    foreign = ["Björk", "Sigur Rós", "Motörhead", "Beyoncé", "Кино", "Мумий Тролль", "東京事変", "Mötley Crüe"]
    for i in range(count):
        artist = " ".join(rng.choice(words) for _ in range(2))
        title = " ".join(rng.choice(words) for _ in range(rng.randint(2, 4)))
        kind = i % 6
        if kind == 0:
            artist += " & " + rng.choice(words)
        elif kind == 1:
            title += " <Live>"
        elif kind == 2:
            artist = rng.choice(foreign)
        title += f" (Remastered {rng.randint(1960, 2020)})"
        album = " ".join(rng.choice(words) for _ in range(3))
        yield i, artist, title, rng.randint(60, 600), album


def windows_path(i, artist, title, album):
    """Where Windows keeps the track; it takes no "<" or ">" in a name."""
    name = title.replace("<", "").replace(">", "")
    return f"C:\\Users\\me\\Music\\{artist}\\{album}\\{i % 20 + 1:02d} {name}.mp3"


def library(count, line_end):
    out = [b"#EXTM3U" + line_end]
    for i, artist, title, seconds, album in library_tracks(count):
        out.append(f"#EXTINF:{seconds},{artist} - {title}".encode() + line_end)
        out.append(windows_path(i, artist, title, album).encode() + line_end)
    return b"".join(out)


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def library_xspf(count):
    """The library as VLC writes it: a file URI and a title a track."""
    out = [b'<?xml version="1.0" encoding="UTF-8"?>\n<playlist xmlns="http://xspf.org/ns/0/" version="1">\n'
           b"\t<title>Library</title>\n\t<trackList>\n"]
    for i, artist, title, seconds, album in library_tracks(count):
        uri = "file:///" + quote(windows_path(i, artist, title, album).replace("\\", "/"), safe="/:")
        out.append(f"\t\t<track>\n\t\t\t<location>{escaped(uri)}</location>\n"
                   f"\t\t\t<title>{escaped(artist + ' - ' + title)}</title>\n"
                   f"\t\t\t<duration>{seconds * 1000}</duration>\n\t\t</track>\n".encode())
    out.append(b"\t</trackList>\n</playlist>\n")
    return b"".join(out)


def library_pls(count):
    """The library as Winamp writes a PLS: CRLF, entries in order."""
    out = [f"[playlist]\r\nNumberOfEntries={count}\r\n".encode()]
    for i, artist, title, seconds, album in library_tracks(count):
        n = i + 1
        out.append(f"File{n}={windows_path(i, artist, title, album)}\r\nTitle{n}={artist} - {title}\r\n"
                   f"Length{n}={seconds}\r\n".encode())
    out.append(b"Version=2\r\n")
    return b"".join(out)


def traktor_history(count):
    """The library as a Traktor history file: a collection entry for each
    track, as Traktor 3 writes one, then the HISTORY playlist naming each by
    its key, with the data of its play."""
    out = [b'<?xml version="1.0" encoding="UTF-8" standalone="no" ?>\r\n<NML VERSION="19">'
           b'<HEAD COMPANY="www.native-instruments.com" PROGRAM="Traktor"></HEAD>\r\n'
           b"<MUSICFOLDERS></MUSICFOLDERS>\r\n" + f'<COLLECTION ENTRIES="{count}">\r\n'.encode()]
    keys = []
    for i, artist, title, seconds, album in library_tracks(count):
        # A collection holds each file once: an album of twelve tracks a folder.
        folder = "/:Users/:me/:Music/:" + escaped(artist) + "/:" + escaped(album) + f" ({i // 12 + 1})/:"
        file = f"{i % 12 + 1:02d} {escaped(title)}.mp3"
        keys.append("C:" + folder + file)
        out.append(f'<ENTRY MODIFIED_DATE="2024/7/30" MODIFIED_TIME="64041" AUDIO_ID="AYMAEiEzRGZ3d4iZqrvM3e7/" '
                   f'TITLE="{escaped(title)}" ARTIST="{escaped(artist)}"><LOCATION DIR="{folder}" FILE="{file}" '
                   f'VOLUME="C:" VOLUMEID="6a1e4b2c"></LOCATION>\r\n<ALBUM TRACK="{i % 12 + 1}" '
                   f'TITLE="{escaped(album)}"></ALBUM><MODIFICATION_INFO AUTHOR_TYPE="user"></MODIFICATION_INFO>\r\n'
                   f'<INFO BITRATE="320000" GENRE="House" PLAYTIME="{seconds}" PLAYTIME_FLOAT="{seconds}.25" '
                   f'IMPORT_DATE="2024/2/11" RELEASE_DATE="2019/1/1" FLAGS="12" FILESIZE="{seconds * 40}"></INFO>\r\n'
                   f'<TEMPO BPM="124.000473" BPM_QUALITY="100.000000"></TEMPO>\r\n</ENTRY>\r\n'.encode())
    out.append(b'</COLLECTION>\r\n<SETS ENTRIES="0"></SETS>\r\n<PLAYLISTS><NODE TYPE="FOLDER" NAME="$ROOT">'
               b'<SUBNODES COUNT="1"><NODE TYPE="PLAYLIST" NAME="HISTORY">'
               + f'<PLAYLIST ENTRIES="{count}" TYPE="PROTOCOL" UUID="6f2f9d0c">\r\n'.encode())
    for n, key in enumerate(keys):
        out.append(f'<ENTRY><PRIMARYKEY TYPE="TRACK" KEY="{key}"></PRIMARYKEY><EXTENDEDDATA DECK="{n % 4}" '
                   f'DURATION="241.700394" EXTENDEDTYPE="HistoryData" PLAYEDPUBLIC="1" STARTDATE="132319762" '
                   f'STARTTIME="{n % 86400}"></EXTENDEDDATA></ENTRY>\r\n'.encode())
    out.append(b"</PLAYLIST></NODE></SUBNODES></NODE></PLAYLISTS>\r\n<INDEXING></INDEXING>\r\n</NML>\r\n")
    return b"".join(out)


def rekordbox_export(count):
    """The library as rekordbox exports it: a track for each, with its tempo
    and a cue, then a playlist naming every track by its TrackID."""
    out = [b'<?xml version="1.0" encoding="UTF-8"?>\n\n<DJ_PLAYLISTS Version="1.0.0">\n'
           b'  <PRODUCT Name="rekordbox" Version="6.8.4" Company="AlphaTheta"/>\n'
           + f'  <COLLECTION Entries="{count}">\n'.encode()]
    for i, artist, title, seconds, album in library_tracks(count):
        location = "file://localhost/" + quote(windows_path(i, artist, title, album).replace("\\", "/"), safe="/:")
        out.append(f'    <TRACK TrackID="{80536457 + i}" Name="{escaped(title)}" Artist="{escaped(artist)}" '
                   f'Composer="" Album="{escaped(album)}" Grouping="" Genre="House" Kind="MP3 File" '
                   f'Size="{seconds * 40000}" TotalTime="{seconds}" DiscNumber="0" TrackNumber="{i % 20 + 1}" '
                   f'Year="2019" AverageBpm="124.00" DateAdded="2024-01-01" BitRate="320" SampleRate="44100" '
                   f'Comments="" PlayCount="7" Rating="204" Location="{escaped(location)}" Remixer="" Tonality="Am" '
                   f'Label="" Mix="">\n      <TEMPO Inizio="0.025" Bpm="124.00" Metro="4/4" Battito="1"/>\n'
                   f'      <POSITION_MARK Name="" Type="0" Start="12.3" Num="-1"/>\n    </TRACK>\n'.encode())
    out.append(b'  </COLLECTION>\n  <PLAYLISTS>\n    <NODE Type="0" Name="ROOT" Count="1">\n'
               + f'      <NODE Name="All" Type="1" KeyType="0" Entries="{count}">\n'.encode())
    for i in range(count):
        out.append(f'        <TRACK Key="{80536457 + i}"/>\n'.encode())
    out.append(b"      </NODE>\n    </NODE>\n  </PLAYLISTS>\n</DJ_PLAYLISTS>\n")
    return b"".join(out)


def audacious_encoded(text):
    """As Audacious percent-encodes a value: every byte but letters, digits
    and - . / _ ~."""
    return quote(text, safe="-./_~")


def library_audacious(count):
    """The library as Audacious saves a playlist: LF, the playlist's title,
    then each track's URI and the fields Audacious keeps, in its order."""
    out = [b"title=Library\n"]
    for i, artist, title, seconds, album in library_tracks(count):
        uri = "file:///" + quote(windows_path(i, artist, title, album).replace("\\", "/"), safe="/:")
        out.append(f"uri={uri}\ntitle={audacious_encoded(title)}\nartist={audacious_encoded(artist)}\n"
                   f"album={audacious_encoded(album)}\ntrack-number={i % 20 + 1}\nlength={seconds * 1000}\n"
                   f"bitrate=320\ncodec=MPEG-1%20layer%203\nquality=Joint%20Stereo\n".encode())
    return b"".join(out)


def spotify_playlists(mib):
    """Spotify's Playlist1.json of at least `mib` MiB, pretty-printed as
    Spotify writes it: playlists of 500 of the library's tracks each."""
    out = ['{\n  "playlists": [']
    size = 0
    tracks = library_tracks(1 << 30)
    number = 0
    while size < mib << 20:
        items = []
        for _ in range(500):
            i, artist, title, seconds, album = next(tracks)
            items.append({"track": {"trackName": title, "artistName": artist, "albumName": album,
                                    "trackUri": f"spotify:track:{i:022d}"},
                          "episode": None, "audiobook": None, "localTrack": None, "addedDate": "2025-08-29"})
        playlist = {"name": f"Playlist {number}", "lastModifiedDate": "2025-08-29", "collaborators": [],
                    "items": items, "description": None, "numberOfFollowers": 0}
        text = "\n".join("    " + line for line in json.dumps(playlist, indent=2, ensure_ascii=False).split("\n"))
        out.append(("\n" if number == 0 else ",\n") + text)
        size += len(text.encode())
        number += 1
    out.append("\n  ]\n}\n")
    return "".join(out).encode()


def exportify_csv(count):
    """The library as Exportify writes it: every field of its 19 quoted, the
    artists joined by commas, CR LF line ends."""
    def quoted(field):
        return '"' + str(field).replace('"', '""') + '"'
    out = [",".join(quoted(name) for name in (
        "Track URI", "Track Name", "Artist URI(s)", "Artist Name(s)", "Album URI", "Album Name",
        "Album Artist URI(s)", "Album Artist Name(s)", "Album Release Date", "Album Image URL", "Disc Number",
        "Track Number", "Track Duration (ms)", "Track Preview URL", "Explicit", "Popularity", "ISRC", "Added By",
        "Added At")).encode() + b"\r\n"]
    for i, artist, title, seconds, album in library_tracks(count):
        fields = (f"spotify:track:{i:022d}", title, f"spotify:artist:{i % 5000:022d}", artist,
                  f"spotify:album:{i % 9000:022d}", album, f"spotify:artist:{i % 5000:022d}", artist, "2002-10-22",
                  f"https://i.scdn.co/image/{i:040x}", 1, i % 20 + 1, seconds * 1000, "", "false", i % 100,
                  f"USRW3{i:07d}", "", "2020-03-19T17:11:39Z")
        out.append(",".join(quoted(field) for field in fields).encode() + b"\r\n")
    return b"".join(out)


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


def many_attributes(count):
    """One media element with `count` attributes besides its source, each named apart."""
    attributes = b"".join(b' a%d="1"' % i for i in range(count))
    return b'<?wpl version="1.0"?>\r\n<smil><body><seq><media src="a.mp3"' + attributes + b"/></seq></body></smil>\r\n"


def comment_pieces(count):
    """One title of `count` pieces, each a letter and the comment that ends it."""
    return (b"<playlist><trackList><track><title>" + b"x<!---->" * count
            + b"</title></track></trackList></playlist>\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("path")
    parser.add_argument("--tracks", type=int, default=1_000_000)
    parser.add_argument("--title-bytes", type=int, help="one track with a title this long")
    parser.add_argument("--title-text", choices=["mixed", "plain", "markup"], default="mixed",
                        help="what the long title repeats")
    parser.add_argument("--directive-bytes", type=int, help="a title, then this many bytes of directive lines")
    parser.add_argument("--attributes", type=int, help="one WPL media element with this many attributes")
    parser.add_argument("--comment-pieces", type=int, help="one XSPF title of this many pieces split by comments")
    parser.add_argument("--line-end", choices=["crlf", "cr", "lf"], default="crlf")
    parser.add_argument("--xspf", action="store_true", help="the tracks as an XSPF playlist")
    parser.add_argument("--library", action="store_true", help="tracks shaped like a real library")
    parser.add_argument("--pls", action="store_true", help="the library's tracks as a PLS")
    parser.add_argument("--audacious", action="store_true", help="the library's tracks as an Audacious playlist")
    parser.add_argument("--csv", action="store_true", help="the library's tracks as an Exportify CSV")
    parser.add_argument("--spotify-mib", type=int, help="Spotify's playlists of the library's tracks, this large")
    parser.add_argument("--traktor-history", action="store_true", help="the library as a Traktor history file")
    parser.add_argument("--rekordbox", action="store_true", help="the library as a rekordbox export")
    options = parser.parse_args()
    with open(options.path, "wb") as f:
        if options.title_bytes:
            f.write(b"#EXTM3U\r\n#EXTINF:1,")
            chunk = {"mixed": b"Long title & more <x> ", "plain": b"Long plain title, no markup ",
                     "markup": b"a&b<c"}[options.title_text] * 4096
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
        elif options.attributes:
            f.write(many_attributes(options.attributes))
        elif options.comment_pieces:
            f.write(comment_pieces(options.comment_pieces))
        elif options.traktor_history:
            f.write(traktor_history(options.tracks))
        elif options.rekordbox:
            f.write(rekordbox_export(options.tracks))
        elif options.library and options.audacious:
            f.write(library_audacious(options.tracks))
        elif options.spotify_mib:
            f.write(spotify_playlists(options.spotify_mib))
        elif options.library and options.csv:
            f.write(exportify_csv(options.tracks))
        elif options.library and options.pls:
            f.write(library_pls(options.tracks))
        elif options.library and options.xspf:
            f.write(library_xspf(options.tracks))
        elif options.library:
            f.write(library(options.tracks, {"crlf": b"\r\n", "cr": b"\r", "lf": b"\n"}[options.line_end]))
        elif options.xspf:
            f.write(xspf(options.tracks))
        else:
            f.write(tracks(options.tracks, {"crlf": b"\r\n", "cr": b"\r", "lf": b"\n"}[options.line_end]))


if __name__ == "__main__":
    main()
