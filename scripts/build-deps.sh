#!/usr/bin/env bash
# Installs what the build needs and the system lacks, on Debian or Ubuntu:
# CMake, make, g++ and nlohmann JSON's headers. Elsewhere it says what to
# install and leaves the system alone.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake make g++ nlohmann-json3-dev)
if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "build-deps: not a Debian system; install CMake 3.25, make, a C++20 compiler and nlohmann JSON 3.11" >&2
    exit 0
fi
source scripts/debian-packages.sh
mapfile -t missing < <(missing_of "${packages[@]}")
install_packages "${missing[@]}"
