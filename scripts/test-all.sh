#!/usr/bin/env bash
# Installs what the builds and tests need (Debian packages), then runs every
# suite: the check build (with valgrind's memcheck over the end-to-end
# table), the same under AddressSanitizer and UndefinedBehaviorSanitizer and
# with the portable scan in place of the vector one, a 60-second fuzz run,
# the Windows build under Wine, and the packages both package workflows make.
set -euo pipefail
cd "$(dirname "$0")/.."

# chromium renders the pages in the browser test; locales-all has the
# locales the letters table runs in, which Wine takes its ANSI code page from.
# nlohmann-json3-dev, headers alone, serves the native and the cross builds.
native_packages=(cmake make g++ git clang libclang-rt-dev libgtest-dev libgmock-dev nlohmann-json3-dev python3 valgrind tmux
    mandoc groff-base dpkg-dev lintian file chromium locales-all)
windows_packages=(g++-mingw-w64-x86-64-posix wine googletest)

source scripts/debian-packages.sh

mapfile -t missing < <(missing_of "${native_packages[@]}")
install_packages "${missing[@]}"

windows=yes
mapfile -t missing < <(missing_of "${windows_packages[@]}")
if ! install_packages "${missing[@]}"; then
    if [[ ${CI:-} == true ]]; then
        echo "test-all: the Windows suite cannot run: its packages did not install" >&2
        exit 1
    fi
    echo "test-all: skipping the Windows suite: could not install ${missing[*]}" >&2
    windows=no
fi

cmake --workflow --preset check
cmake --workflow --preset sanitize
cmake --workflow --preset thread-sanitize
cmake --workflow --preset portable
scripts/fuzz.sh 60
if [[ $windows == yes ]]; then
    cmake --workflow --preset windows
fi

cmake --workflow --preset package
package_test_flags=()
if [[ $windows == yes ]]; then
    cmake --workflow --preset windows-package
else
    package_test_flags+=(--no-windows)
fi
python3 tests/package_test.py "${package_test_flags[@]}"
echo "test-all: every suite passed"
