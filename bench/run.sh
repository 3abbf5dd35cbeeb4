#!/usr/bin/env bash
# Times playlist2html against cat on one million tracks (LF, CRLF and CR
# line ends, UTF-16 and XSPF), on a million tracks shaped like a real library
# (the same line ends, UTF-16, XSPF, PLS, an Audacious playlist and CSV, a
# Traktor history and a rekordbox export, and 100 MiB of Spotify's playlists
# in JSON) and on 64 MiB titles, in interleaved rounds on tmpfs, and prints
# the ratios and the peak memory of each, and of the libraries what their
# track table takes.
# Usage: bench/run.sh [path/to/playlist2html [path/to/reference/playlist2html]]
#   (default: the native build; a reference build is timed in the same rounds)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=${1:-}
if [[ -z $exe ]]; then
    cmake --preset native >/dev/null
    cmake --build --preset native --target playlist2html >/dev/null
    exe=$root/build/native/playlist2html
fi
reference=()
if [[ -n ${2:-} ]]; then
    reference=(--reference "$(realpath "$2")")
fi
command -v python3 >/dev/null || { echo "bench: python3 is missing" >&2; exit 1; }
python3 "$here/bench.py" --exe "$(realpath "$exe")" "${reference[@]}"
