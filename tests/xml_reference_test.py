#!/usr/bin/env python3
"""The XML reader against a well-kept reference: random XSPF and WPL
documents with every feature the reader takes (references, with leading
zeros too, CDATA, comments, processing instructions, both quotes, namespace
prefixes, white space, attributes in any order), and documents at the edges
of well-formedness, are converted, and the outcome and the entries compared
with what Python's xml.etree.ElementTree (expat) finds in the same document."""

import argparse
import random
import subprocess
import sys
import tempfile
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree
from pathlib import Path

OPTIONS = None
PROMPT = b"Press any key to continue . . . \n"
SPACE = " \t\r\n"


def local(tag):
    return tag.rsplit("}", 1)[-1]


def cleaned(text):
    return (text or "").strip(SPACE).replace("\n", " ")


def display_name(line):
    """The display name of a track line, as the converter makes it."""
    line = line.strip(" \t")
    if line.lower().startswith("file:"):
        line = urllib.parse.unquote_to_bytes(line).decode("utf-8")
    elif "://" in line:
        return line
    name = line.replace("\\", "/").rsplit("/", 1)[-1]
    if not name:
        return line
    dot = name.rfind(".")
    return name if dot <= 0 else name[:dot]


def xspf_entries(document):
    entries = []
    for track_list in ElementTree.fromstring(document).iter():
        if local(track_list.tag) != "trackList":
            continue
        for track in track_list:
            if local(track.tag) != "track":
                continue
            title = next((cleaned(c.text) for c in track if local(c.tag) == "title"), "")
            location = next((cleaned(c.text) for c in track if local(c.tag) == "location"), "")
            if title.strip(" \t"):
                entries.append(title)
            elif location.strip(" \t"):
                entries.append(display_name(location))
    return entries


def wpl_entries(document):
    entries = []
    for seq in ElementTree.fromstring(document).iter():
        if local(seq.tag) != "seq":
            continue
        for media in seq:
            src = cleaned(media.get("src")) if local(media.tag) == "media" else ""
            if not src.strip(" \t"):
                continue
            title = cleaned(media.get("trackTitle"))
            entries.append(title if title.strip(" \t") else display_name(src))
    return entries


class Writer:
    """Random pieces of XML, each with every feature the reader takes."""

    WORDS = ["Blue", "Night", "Caf\u00e9", "\u0421\u043e\u043d", "\U0001f3b9", "R&B", "<Live>", 'say "hi"', "it's"]

    def __init__(self, rng):
        self.rng = rng

    def space(self):
        return self.rng.choice(["", " ", "\n", "\r\n", "\t\t", "\n    "])

    def misc(self):
        """White space, a comment or a processing instruction between elements."""
        return self.rng.choice(["", self.space(), "<!-- a comment -->", "<?pi some data?>", "\n<!---->\n"])

    def escaped(self, text, quote=None):
        out = []
        for c in text:
            choices = {"&": ["&amp;", "&#38;"], "<": ["&lt;", "&#x3C;"], ">": [">", "&gt;"],
                       '"': ['"' if quote != '"' else "&quot;", "&quot;", "&#34;"],
                       "'": ["'" if quote != "'" else "&apos;", "&apos;"]}.get(c)
            if choices:
                out.append(self.rng.choice(choices))
            elif ord(c) > 0x7F and self.rng.random() < 0.3:
                zeros = "0" * self.rng.choice([0, 0, 1, 12, 40])
                out.append(self.rng.choice([f"&#{zeros}{ord(c)};", f"&#x{zeros}{ord(c):X};", f"&#x{zeros}{ord(c):x};"]))
            else:
                out.append(c)
        return "".join(out)

    def text(self):
        """Character data: words, references, CDATA, comments, line ends, white space around."""
        pieces = [self.rng.choice(["", " ", "\n  ", "\r\n\t"])]
        for _ in range(self.rng.randint(0, 4)):
            kind = self.rng.random()
            word = self.rng.choice(self.WORDS)
            if kind < 0.15:
                pieces.append(f"<![CDATA[{word} <b>&amp;</b>]]>")
            elif kind < 0.25:
                pieces.append("<!-- between -->")
            elif kind < 0.35:
                pieces.append(self.rng.choice(["\n", "\r\n", "\r"]))
            else:
                pieces.append(self.escaped(word + self.rng.choice(["", " ", "  "])))
        pieces.append(self.rng.choice(["", " ", "\n"]))
        return "".join(pieces)

    def attributes(self, values):
        items = list(values.items())
        self.rng.shuffle(items)
        out = []
        for name, value in items:
            quote = self.rng.choice(['"', "'"])
            out.append(f"{self.rng.choice([' ', '  ', chr(10)])}{name}{self.rng.choice(['=', ' = '])}"
                       f"{quote}{self.escaped(value, quote)}{quote}")
        return "".join(out)

    def location(self):
        return self.rng.choice([
            f"file:///D:/Music/{self.rng.randint(1, 99):02d}%20{self.rng.choice(['Song', 'Caf%C3%A9', 'A%26B'])}.mp3",
            f"Music/Artist/{self.rng.randint(1, 99):02d} Track.flac",
            "http://radio.example/live?a=1&b=2",
            "C:\\Music\\x.y.ogg",
            "  ",
        ])

    def prolog(self):
        declaration = self.rng.choice(["", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version='1.0'?>"])
        return declaration + self.misc() + self.misc()


def xspf_document(writer):
    rng = writer.rng
    prefix = rng.choice(["", "x:"])
    namespace = f' xmlns{":x" if prefix else ""}="http://xspf.org/ns/0/"'
    parts = [writer.prolog(), f"<{prefix}playlist{writer.attributes({'version': '1'})}{namespace}>",
             writer.misc(), f"<{prefix}title>{writer.text()}</{prefix}title>", writer.misc(), f"<{prefix}trackList>"]
    for _ in range(rng.randint(0, 6)):
        children = []
        if rng.random() < 0.7:
            children.append(f"<{prefix}title>{writer.text()}</{prefix}title>")
        if rng.random() < 0.7:
            children.append(f"<{prefix}location>{writer.escaped(writer.location())}</{prefix}location>")
        if rng.random() < 0.3:
            children.append(f"<{prefix}title>Second</{prefix}title>")
        if rng.random() < 0.5:
            children.append(f"<{prefix}duration>{rng.randint(1, 9999)}</{prefix}duration>")
        if rng.random() < 0.3:
            children.append(f"<{prefix}extension application='x'><{prefix}title>Nested</{prefix}title></{prefix}extension>")
        rng.shuffle(children)
        inner = "".join(writer.misc() + child for child in children)
        parts.append(writer.space() + f"<{prefix}track{writer.attributes({})}>{inner}{writer.space()}</{prefix}track>")
    parts += [writer.space(), f"</{prefix}trackList>", writer.misc(), f"</{prefix}playlist>", writer.misc()]
    return "".join(parts)


def wpl_document(writer):
    rng = writer.rng
    parts = [rng.choice(["", "<?wpl version=\"1.0\"?>", "<?zpl version=\"2.0\"?>"]), writer.misc(), "<smil>",
             f"<head><meta{writer.attributes({'name': 'Generator', 'content': 'Media Player'})}/>"
             f"<title>{writer.text()}</title></head>", writer.space(), "<body>", writer.space(), "<seq>"]
    for _ in range(rng.randint(0, 6)):
        values = {}
        if rng.random() < 0.8:
            values["src"] = rng.choice(["..\\Music\\Artist\\01 Song.wma", writer.location(), "  "])
        if rng.random() < 0.6:
            values["trackTitle"] = rng.choice(writer.WORDS) + rng.choice(["", " & more", "  "])
        if rng.random() < 0.5:
            values["albumTitle"] = "Album"
        close = rng.choice(["/>", "></media>", f">{writer.space()}</media>"])
        parts.append(writer.misc() + f"<media{writer.attributes(values)}{close}")
    parts += [writer.space(), "</seq>", writer.space(), "</body>", "</smil>", writer.space()]
    return "".join(parts)


def edge_documents():
    """Documents at the edges of well-formedness, whole or as a part of a
    playlist. None declares an entity, refers to no character or uses a prefix
    it does not declare: there the converter is lenient where expat is not."""
    head = b"<playlist xmlns:p='u'><trackList><track><title>T</title></track>"
    tail = b"</trackList></playlist>"
    parts = [
        b"<track><title>a]]>b</title></track>", b"<track><title>a]]&gt;b ]] > ]> ]]</title></track>",
        b"<track><creator>]]]></creator></track>", b"]]>", b"<track><location a=']]>'>x</location></track>",
        b"<track a='1' a='2'/>", b"<track a='1' A='2'/>", b"<track p:a='1' a='2'/>", b"<track a='1' b='2' a=\"3\"/>",
        b"<track><location a='a<b'>x</location></track>",
        b"<:x/>", b"<p:/>", b"<p:a:b/>", b"<p:1/>", b"<1a/>", b"<-a/>", b"<a[b/>", b"<ti~tle/>", b"<a\xc2\xb7-.9/>",
        b"<caf\xc3\xa9 \xc3\xa9t\xc3\xa9='1'/>", b"<\xc2\xb7a/>", b"<a\xef\xbf\xbe/>", b"<a\xe0\x83\x80/>", b"<a\xc3/>",
        b"<track :a='1'/>", b"<track 1a='1'/>",
        b"<track><title>&#x00000000041;&#0000000000000066;&#x" + b"0" * 300 + b"E9;</title></track>",
        b"<? pi?>", b"<?1pi?>", b"<?pi?><?pi-x data?>", b"<?pi\"x\"?>",
        b"<track><title>a\x1ab</title></track>", b"\x1a",
    ]
    documents = [head + part + tail for part in parts]
    documents += [head + tail + after for after in [
        b"\r\n<!-- c -->\t<?pi x?> \n", b"<![CDATA[x]]>", b"x", b"<a/>", b"<!DOCTYPE playlist>", b"\x1a", b"\r\n\x1a<x> &#;"]]
    documents += [before + head + tail for before in [
        b"<!DOCTYPE>", b"<!DOCTYPE  >", b"<!DOCTYPEplaylist>", b"<!DOCTYPE -playlist>", b"<!DOCTYPE playlist><!DOCTYPE playlist>",
        b"<!DOCTYPE playlist SYSTEM 'x.dtd'>", b"<!DOCTYPE playlist PUBLIC '-//x//y' \"u>v\">"]]
    documents.append(b"<:playlist><trackList/></:playlist>")
    return documents


class AgainstElementTree(unittest.TestCase):
    def test_edges_of_well_formedness(self):
        """The converter reads just the documents ElementTree parses, once
        Ctrl-Z has ended the data, and finds the same entries in them."""
        with tempfile.TemporaryDirectory() as work:
            playlist = Path(work) / "list"
            for document in edge_documents():
                try:
                    expected = xspf_entries(document.split(b"\x1a")[0])
                except ElementTree.ParseError:
                    expected = None
                playlist.write_bytes(document)
                result = subprocess.run([OPTIONS.exe, str(playlist), str(Path(work) / "page.html")],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60)
                with self.subTest(document=document):
                    self.assertEqual(result.returncode, 1 if expected is None else 0)
                    if expected is not None:
                        self.assertEqual(result.stdout.removesuffix(PROMPT).decode(),
                                         "".join(entry + "\n" for entry in expected))

    def check(self, make_document, reference, count):
        rng = random.Random(OPTIONS.seed)
        writer = Writer(rng)
        with tempfile.TemporaryDirectory() as work:
            playlist = Path(work) / "list"
            for number in range(count):
                # White space or a comment after the root, often long, so that
                # the tags before it are read both with plenty held and near the end.
                document = make_document(writer) + rng.choice(["", " " * 300, "<!--" + "x" * 300 + "-->"])
                playlist.write_bytes(document.encode())
                expected = reference(document.encode())
                result = subprocess.run([OPTIONS.exe, str(playlist), str(Path(work) / "page.html")],
                                        stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, timeout=60)
                with self.subTest(number=number, document=document):
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual(result.stdout.removesuffix(PROMPT).decode(),
                                     "".join(entry + "\n" for entry in expected))

    def test_xspf(self):
        self.check(xspf_document, xspf_entries, 300)

    def test_wpl(self):
        self.check(wpl_document, wpl_entries, 300)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--seed", type=int, default=2026)
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
