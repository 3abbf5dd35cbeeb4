#!/usr/bin/env python3
"""Checks the packages that `cmake --workflow --preset package` (and, unless
--no-windows, `--preset windows-package`) left in build/packages: each is
unpacked, never installed, and the program inside it converts the example.
"""

import argparse
import gzip
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import unittest
import zipfile
from pathlib import Path

from docs_test import assert_lints_clean

OPTIONS = None
ROOT = Path(__file__).resolve().parent.parent

EXAMPLE = "examples/road-trip.m3u"
EXAMPLE_ECHO = (
    "Simon & Garfunkel - The Boxer\n"
    "Crosby, Stills & Nash - Suite: Judy Blue Eyes\n"
    "Night Radio <Live>\n"
    "The Band - The Weight\n"
    "Press any key to continue . . . \n"
)
EXAMPLE_BODY = (
    "Simon &amp; Garfunkel - The Boxer<br>Crosby, Stills &amp; Nash - Suite: Judy Blue Eyes<br>"
    "Night Radio &lt;Live&gt;<br>The Band - The Weight<br>"
)

# What Windows itself provides; anything else would have to ship beside the .exe.
SYSTEM_DLLS = {"kernel32.dll", "msvcrt.dll", "ucrtbase.dll", "user32.dll", "advapi32.dll", "shell32.dll"}


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(playlist2html\s+VERSION\s+([0-9.]+)", text).group(1)


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, check=True, **kwargs).stdout


def converts_example(test, command, folder, environment=None):
    """Runs the packaged program on the example, as a user would, and checks its page and echo."""
    shutil.copy(ROOT / EXAMPLE, folder / "road-trip.m3u")
    result = subprocess.run(command + ["road-trip.m3u", "road-trip.html"], cwd=folder, capture_output=True,
                            stdin=subprocess.DEVNULL, env=environment, timeout=300)
    test.assertEqual(result.returncode, 0, result.stdout)
    test.assertEqual(result.stdout.decode().replace("\r\n", "\n"), EXAMPLE_ECHO)
    page = (folder / "road-trip.html").read_text()
    test.assertEqual(page, f"<HTML><TITLE> road-trip.m3u</TITLE><BODY>{EXAMPLE_BODY}</BODY></HTML>")


def is_reproducible_gzip(path):
    """gzip -n: no file name and a zero time stamp in the header."""
    header = path.read_bytes()[:10]
    flags, mtime = header[3], int.from_bytes(header[4:8], "little")
    return header[:2] == b"\x1f\x8b" and not flags & 0x08 and mtime == 0


class Checksums(unittest.TestCase):
    def test_sha256sums_covers_every_package_and_checks(self):
        listed = {line.split("  ", 1)[1] for line in (OPTIONS.packages / "SHA256SUMS").read_text().splitlines()}
        self.assertLessEqual(set(expected_packages()), listed)
        result = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=OPTIONS.packages, capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)


def deb_name():
    architecture = run(["dpkg", "--print-architecture"]).strip()
    return f"playlist2html_{project_version()}_{architecture}.deb"


def expected_packages():
    version = project_version()
    names = [deb_name(), f"playlist2html-{version}-Linux.tar.gz", f"playlist2html-{version}.tar.gz"]
    if OPTIONS.windows:
        names.append(f"playlist2html-{version}-win64.zip")
    return names


INSTALLED_FILES = {
    "usr/bin/playlist2html",
    "usr/share/man/man1/playlist2html.1.gz",
    "usr/share/man/man5/playlist2html.5.gz",
    "usr/share/doc/playlist2html/README.md",
    "usr/share/doc/playlist2html/copyright",
    "usr/share/doc/playlist2html/changelog.gz",
}

MANUAL_PAGES = sorted(name for name in INSTALLED_FILES if name.startswith("usr/share/man/"))


def files_under(folder):
    return {str(p.relative_to(folder)) for p in folder.rglob("*") if not p.is_dir()}


class DebianPackage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = OPTIONS.packages / deb_name()
        cls.work = Path(tempfile.mkdtemp(prefix="deb-"))
        cls.tree = cls.work / "tree"
        run(["dpkg-deb", "-x", str(cls.deb), str(cls.tree)])
        cls.binary = cls.tree / "usr/bin/playlist2html"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def field(self, name):
        return run(["dpkg-deb", "-f", str(self.deb), name]).strip()

    def test_control_fields(self):
        self.assertEqual(self.field("Package"), "playlist2html")
        self.assertEqual(self.field("Version"), project_version())
        self.assertEqual(self.field("Architecture"), run(["dpkg", "--print-architecture"]).strip())
        self.assertEqual(self.field("Section"), "utils")
        self.assertRegex(self.field("Depends"), r"\blibc6 \(>= ")
        self.assertRegex(self.field("Maintainer"), r"^[^<>]+ <[^<>@\s]+@[^<>\s]+>$")
        summary, *extended = self.field("Description").splitlines()
        self.assertTrue(summary and len(extended) >= 2, "a summary and an extended description")

    def test_holds_the_program_its_manual_pages_and_its_doc_folder(self):
        self.assertEqual(files_under(self.tree), INSTALLED_FILES)
        for name in (*MANUAL_PAGES, "usr/share/doc/playlist2html/changelog.gz"):
            self.assertTrue(is_reproducible_gzip(self.tree / name), name)
        changelog = gzip.decompress((self.tree / "usr/share/doc/playlist2html/changelog.gz").read_bytes())
        self.assertTrue(changelog.decode().startswith(f"playlist2html ({project_version()}) "))

    def test_converts_the_example(self):
        folder = self.work / "run"
        folder.mkdir()
        converts_example(self, [str(self.binary)], folder)

    def test_every_library_is_found(self):
        libraries = run(["ldd", str(self.binary)])
        self.assertNotIn("not found", libraries)

    def test_binary_is_stripped_and_hardened(self):
        self.assertIn("stripped", run(["file", "-b", str(self.binary)]).replace("not stripped", ""))
        header = run(["readelf", "-h", str(self.binary)])
        self.assertRegex(header, r"Type:\s+DYN", "position-independent executable")
        self.assertIn("GNU_RELRO", run(["readelf", "-lW", str(self.binary)]))
        self.assertRegex(run(["readelf", "-dW", str(self.binary)]), r"\(FLAGS_1\)\s+Flags: NOW")
        self.assertIn("__stack_chk_fail", run(["readelf", "--dyn-syms", "-W", str(self.binary)]))

    def test_lintian_reports_no_error(self):
        result = subprocess.run(["lintian", "--fail-on", "error", str(self.deb)], capture_output=True, text=True)
        print(result.stdout + result.stderr, file=sys.stderr)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_manual_pages_lint_clean(self):
        for name in MANUAL_PAGES:
            with self.subTest(manual=name):
                manual = self.work / Path(name).stem
                manual.write_bytes(gzip.decompress((self.tree / name).read_bytes()))
                assert_lints_clean(self, manual)


class InstallTarball(unittest.TestCase):
    def test_holds_the_install_tree(self):
        name = f"playlist2html-{project_version()}-Linux"
        with tarfile.open(OPTIONS.packages / f"{name}.tar.gz") as archive:
            files = {member.name.removeprefix(f"{name}/") for member in archive.getmembers() if member.isfile()}
        self.assertEqual(files, {path.removeprefix("usr/") for path in INSTALLED_FILES})


def tarball_files(archive, top):
    """The files an archive holds, by their paths below its top folder."""
    return {m.name.removeprefix(f"{top}/") for m in archive.getmembers() if m.isfile()}


def tracked_files():
    return set(run(["git", "-C", str(ROOT), "-c", "core.quotePath=false", "ls-files"]).splitlines())


IN_GIT_CHECKOUT = (ROOT / ".git").exists()


class SourceTarball(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.name = f"playlist2html-{project_version()}"
        cls.work = Path(tempfile.mkdtemp(prefix="source-"))
        with tarfile.open(OPTIONS.packages / f"{cls.name}.tar.gz") as archive:
            cls.files = tarball_files(archive, cls.name)
            # Refuses links and paths that leave the folder, where Python has the filter.
            safe = {"filter": "data"} if hasattr(tarfile, "data_filter") else {}
            archive.extractall(cls.work, **safe)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    @unittest.skipUnless(IN_GIT_CHECKOUT, "not a git checkout: nothing to compare the tarball with")
    def test_holds_what_git_tracks(self):
        self.assertEqual(self.files, tracked_files())

    @unittest.skipUnless(IN_GIT_CHECKOUT, "not a git checkout: nothing to compare the tarball with")
    def test_leaves_out_what_git_does_not_track(self):
        probe = ROOT / "untracked-probe.txt"
        again = self.work / "again"
        probe.write_text("lies in the checkout, but git does not track it\n")
        try:
            run(["cpack", "--config", str(OPTIONS.packages.parent / "package/CPackSourceConfig.cmake"),
                 "-B", str(again)])
        finally:
            probe.unlink()
        with tarfile.open(again / f"{self.name}.tar.gz") as archive:
            self.assertEqual(tarball_files(archive, self.name), tracked_files())

    def test_builds_and_passes_its_unit_tests(self):
        source = self.work / self.name
        build = self.work / "build"
        run(["cmake", "-S", str(source), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=ON",
             "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON"])
        run(["cmake", "--build", str(build), "--parallel"])
        result = subprocess.run(["ctest", "--test-dir", str(build), "--output-on-failure", "-E", "memcheck"],
                                capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout[-4000:])


class WindowsZip(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not OPTIONS.windows:
            raise unittest.SkipTest("the Windows package was not made")
        cls.name = f"playlist2html-{project_version()}-win64"
        cls.work = Path(tempfile.mkdtemp(prefix="zip-"))
        with zipfile.ZipFile(OPTIONS.packages / f"{cls.name}.zip") as archive:
            cls.files = {name.removeprefix(f"{cls.name}/") for name in archive.namelist() if not name.endswith("/")}
            archive.extractall(cls.work)
        cls.exe = cls.work / cls.name / "playlist2html.exe"

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def test_holds_the_exe_and_its_texts_and_no_dll(self):
        self.assertEqual(self.files, {"playlist2html.exe", "README.md", "MANUAL.txt", "LICENSE.txt",
                                      "THIRD-PARTY-NOTICES.txt"})

    def test_manual_is_both_pages_as_plain_text(self):
        manual = (self.work / self.name / "MANUAL.txt").read_bytes()
        self.assertIn(b"PLAYLIST2HTML(1)", manual)
        self.assertIn(b"PLAYLIST2HTML(5)", manual)
        self.assertIn(b"Formats, told by content", manual)
        self.assertNotIn(b"\b", manual, "no overstrike left from the terminal rendering")

    def test_imports_only_system_dlls(self):
        imports = re.findall(r"DLL Name: (\S+)", run(["x86_64-w64-mingw32-objdump", "-p", str(self.exe)]))
        self.assertTrue(imports)
        self.assertLessEqual({name.lower() for name in imports}, SYSTEM_DLLS)

    def test_carries_version_information(self):
        data = self.exe.read_bytes()
        expected = {
            "ProductName": "playlist2html",
            "ProductVersion": project_version(),
            "FileVersion": project_version(),
            "FileDescription": "Writes an HTML page that lists the tracks of a playlist",
            "LegalCopyright": "Copyright (c) The playlist2html authors. MIT License.",
        }
        for key, value in expected.items():
            # A version string is its key, a terminating NUL, padding to four bytes, then its value.
            pattern = re.escape(key.encode("utf-16-le")) + b"(?:\0\0)+" + re.escape(value.encode("utf-16-le")) + b"\0\0"
            self.assertRegex(data, pattern, key)

    def test_converts_the_example_under_wine(self):
        folder = self.work / "run"
        folder.mkdir()
        environment = dict(os.environ, WINEPREFIX=str(OPTIONS.wineprefix), WINEDEBUG="-all",
                           WINEDLLOVERRIDES="mscoree,mshtml=")
        converts_example(self, [OPTIONS.wine, str(self.exe)], folder, environment)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--packages", type=Path, default=ROOT / "build/packages")
    parser.add_argument("--no-windows", dest="windows", action="store_false")
    parser.add_argument("--wine", default=shutil.which("wine") or "wine")
    parser.add_argument("--wineprefix", type=Path, default=ROOT / "build/windows-package/wineprefix")
    OPTIONS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
