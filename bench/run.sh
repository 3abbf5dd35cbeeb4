#!/usr/bin/env bash
# Times playlist2html on a playlist of one million tracks, once with CRLF line
# ends and once with CR alone, against `cat` into a file and (CRLF only) an awk
# one-liner that does the same job, and measures its peak memory there and on
# a playlist whose one title is 64 MiB long.
# Usage: bench/run.sh [path/to/playlist2html]   (default: the native build)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
exe=${1:-}
if [[ -z $exe ]]; then
    cmake --preset native >/dev/null
    cmake --build --preset native --target playlist2html >/dev/null
    exe=$root/build/native/playlist2html
fi
exe=$(realpath "$exe")
for tool in hyperfine /usr/bin/time python3 awk; do
    command -v "$tool" >/dev/null || { echo "bench: $tool is missing (apt-get install hyperfine time)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 "$here/make_playlist.py" list.m3u --tracks 1000000
python3 "$here/make_playlist.py" mac.m3u --tracks 1000000 --line-end cr
python3 "$here/make_playlist.py" long.m3u --title-bytes $((64 << 20))
echo "playlist: $(du -m list.m3u | cut -f1) MB, $(wc -l < list.m3u) lines"

awk_program='BEGIN { printf "<HTML><TITLE> list.m3u</TITLE><BODY>" > "awk.html" }
toupper(substr($0, 1, 8)) == "#EXTINF:" && (i = index($0, ",")) {
    t = substr($0, i + 1); sub(/\r$/, "", t); print t
    gsub(/&/, "\\&amp;", t); gsub(/</, "\\&lt;", t); gsub(/>/, "\\&gt;", t); gsub(/"/, "\\&quot;", t)
    printf "%s<br>", t > "awk.html"
}
END { printf "</BODY></HTML>" > "awk.html" }'
printf '%s\n' "$awk_program" > page.awk

hyperfine --style basic --warmup 2 --runs 10 --export-json times.json \
    -n cat "cat list.m3u > copy.m3u" \
    -n awk "awk -f page.awk list.m3u > awk.txt" \
    -n playlist2html "'$exe' list.m3u page.html > echo.txt < /dev/null" \
    -n "cat CR" "cat mac.m3u > copy.m3u" \
    -n "playlist2html CR" "'$exe' mac.m3u mac.html > mac.txt < /dev/null"
# The converter's output ends with the pause prompt, which awk does not show.
cmp -s <(head -n -1 echo.txt) awk.txt || echo "bench: warning: the echo differs from awk's"
cmp -s page.html awk.html || echo "bench: warning: the page differs from awk's"
cmp -s echo.txt mac.txt || echo "bench: warning: the CR-only playlist echoes differently"

peak_kib() {
    /usr/bin/time -v "$exe" "$1" page.html < /dev/null 2>&1 >/dev/null | awk '/Maximum resident/ { print $NF }'
}
python3 - "$(peak_kib list.m3u)" "$(peak_kib mac.m3u)" "$(peak_kib long.m3u)" <<'PY'
import json, sys
median = {r["command"]: r["median"] for r in json.load(open("times.json"))["results"]}
for ends, suffix in (("CRLF", ""), ("CR", " CR")):
    ratio = median["playlist2html" + suffix] / median["cat" + suffix]
    print(f"wall time, median of 10, {ends} line ends: playlist2html / cat = {ratio:.2f} (target <= 1.5)")
print(f"wall time, median of 10, CRLF line ends: playlist2html / awk = {median['playlist2html'] / median['awk']:.2f}")
list_peak, mac_peak, long_peak = (int(v) / 1024 for v in sys.argv[1:4])
print(f"peak memory, one million tracks, CRLF line ends: {list_peak:.1f} MiB (target <= 6)")
print(f"peak memory, one million tracks, CR line ends: {mac_peak:.1f} MiB (target <= 6)")
print(f"peak memory, one 64 MiB title: {long_peak:.1f} MiB (target <= {2 * 64 + 8})")
PY
