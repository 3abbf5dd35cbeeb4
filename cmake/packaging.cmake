# Packages made by cpack: a .deb and a .tar.gz of the install tree on Linux,
# a .zip on Windows, and a source tarball of the tree as git tracks it. Each
# run records what it made in SHA256SUMS beside the packages.
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "The playlist2html authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "HTML page of the tracks of a playlist")
set(CPACK_PACKAGE_DESCRIPTION
    "playlist2html reads a playlist (M3U, extended or plain, PLS, XSPF, WPL,
ZPL or ASX, in UTF-8 or UTF-16) and writes a minimal HTML page that lists
its tracks as a player shows them, echoing each entry on standard output.
It takes playlists as media players write them, with any line ends and
names in every language. Markup in a playlist stays text in
the page, and control characters in titles never reach the terminal.")
set(CPACK_STRIP_FILES ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/write_checksums.cmake)
if(WIN32)
    set(CPACK_GENERATOR ZIP)
else()
    set(CPACK_GENERATOR DEB TGZ)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PLAYLIST2HTML_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The source tarball holds what git tracks (see source_package.cmake). Where
# there is no git checkout, it leaves out git's own files and everything
# .gitignore names; the paths are anchored at the source folder, whose own
# path may hold any character. Each special character gets two backslashes:
# cpack reads the patterns back from a file it writes, which takes one away.
find_package(Git QUIET)
set(CPACK_PLAYLIST2HTML_GIT "${GIT_EXECUTABLE}")
set(CPACK_PLAYLIST2HTML_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/source_package.cmake)
string(REGEX REPLACE [[([][+.*?()^$|\])]] [[\\\\\1]] source_pattern "${PROJECT_SOURCE_DIR}")
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION})
set(CPACK_SOURCE_IGNORE_FILES
    "^${source_pattern}/\\\\.git(/|$)"
    "^${source_pattern}/build/"
    "^${source_pattern}/road-trip\\\\.html$")

include(CPack)
