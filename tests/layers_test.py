#!/usr/bin/env python3
"""Holds every #include of the product to the layers: a folder uses only the
folders below it, and the front end only the conversion's public headers and
its text rules. The layers, from the bottom up, are those of the README's
layout table."""

import argparse
import re
import sys
from pathlib import Path

# What each folder's files may include from the product, besides their own
# folder. "." is a top-level header of that tree.
CONVERT_LAYERS = {
    ".": {"scan", "io", "text", "readers", "page", "formats"},
    "scan": set(),
    "io": {"scan"},
    "text": {"scan", "io"},
    "readers": {"scan", "io", "text"},
    "page": {"scan", "io", "text"},
    "formats": {"scan", "io", "text", "readers", "page"},
}
# The public headers, which any layer may include (they include none).
CONVERT_LEAVES = {"byte_source.h", "failure.h", "legacy_decoder.h", "read_ahead.h"}
CONVERT_PUBLIC = CONVERT_LEAVES | {"playlist_conversion.h"}
FRONTEND_LAYERS = {
    "code_pages": set(),
    "console": set(),
    "files": {"console"},
    "cli": {"code_pages", "console", "files"},
}
# What the front end may use of the conversion: its public headers and the
# text rules (ASCII, UTF-8) the code pages and the locale table need.
FRONTEND_MAY_USE = {"text"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(include):
    return include.split("/")[0] if "/" in include else "."


def faults_of(path, root, tree):
    layer = path.parent.relative_to(root / tree).as_posix()
    faults = []
    for include in INCLUDE.findall(path.read_text(encoding="utf-8")):
        folder = folder_of(include)
        if tree == "convert":
            allowed = (folder == layer or folder in CONVERT_LAYERS.get(layer, set())
                       or (folder == "." and include in CONVERT_LEAVES))
            if not allowed and layer == ".":
                allowed = folder == "."
        else:
            convert_public = folder == "." and include in CONVERT_PUBLIC
            allowed = (folder == layer or folder in FRONTEND_LAYERS.get(layer, set())
                       or convert_public or folder in FRONTEND_MAY_USE)
        if layer not in (CONVERT_LAYERS if tree == "convert" else FRONTEND_LAYERS):
            faults.append(f"{path.relative_to(root)}: folder {layer} is no layer")
            break
        if not allowed:
            faults.append(f'{path.relative_to(root)}: {layer} may not include "{include}"')
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", type=Path, required=True, help="the source tree")
    root = parser.parse_args().source
    faults = []
    checked = 0
    for tree in ("convert", "frontend"):
        for path in sorted((root / tree).rglob("*")):
            if path.suffix in (".h", ".cpp"):
                faults += faults_of(path, root, tree)
                checked += 1
    for fault in faults:
        print(fault)
    print(f"layers: {checked} files checked, {len(faults)} includes out of their layer")
    return 1 if faults or checked == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
