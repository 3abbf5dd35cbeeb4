#pragma once

#include "failure.h"

#include <string_view>

namespace playlist2html::messages {

inline constexpr std::string_view wrongArguments = "Error filename invalid or not given!.\n";
inline constexpr std::string_view cannotOpen = "Error file could not be opened!\n";
inline constexpr std::string_view cannotRead = "Error file could not be read!\n";
inline constexpr std::string_view cannotWrite = "Error file could not be written!\n";
inline constexpr std::string_view unexpectedFailure = "Error exception thrown!.\n";
inline constexpr std::string_view playlistNotFound = "Error playlist not found!\n";
inline constexpr std::string_view codePageNotSupported = "Error code page not supported!\n";
inline constexpr std::string_view pausePrompt = "Press any key to continue . . . ";
inline constexpr std::string_view usage =
    "Usage: playlist2html [OPTION]... [--] PLAYLIST PAGE\n"
    "   or: playlist2html --help | --version\n"
    "Writes PAGE, an HTML page that lists the tracks of PLAYLIST, and echoes each\n"
    "entry, then waits for a key. Reads M3U (extended or plain, VirtualDJ's too),\n"
    "HLS, PLS, CUE, XSPF, WPL, ZPL, SMIL, ASX, B4S, PotPlayer, MPC-HC, Audacious,\n"
    "AIMP, DeaDBeeF and Serato playlists, iTunes and Apple Music exports, the\n"
    "libraries of Rhythmbox, Traktor and rekordbox, Spotify's data download, JSPF\n"
    "and playlist exports in CSV, in UTF-8, UTF-16 or the encoding an XML\n"
    "playlist declares.\n"
    "\n"
    "Options, before the paths, in any order:\n"
    "  --code-page=N    read an entry that is not UTF-8 in Windows code page N, not\n"
    "                   in the declared encoding or the system's ANSI code page\n"
    "  --playlist=NAME  of a file that holds several playlists, the one named NAME,\n"
    "                   not the first that gives an entry\n"
    "  --no-pause       end without waiting for a key\n"
    "  --verbose        on a failure, also say on standard error which file and why\n"
    "  --               end the options, as before a PLAYLIST that begins with --\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "Exit status: 0 when the page was written and every entry echoed, else 1.\n"
    "The manual: man playlist2html, or MANUAL.txt beside the program.\n";
inline constexpr std::string_view version = "playlist2html " PLAYLIST2HTML_VERSION "\n";

constexpr std::string_view forFailure(FailureCode code)
{
    switch (code) {
    case FailureCode::cannotOpen:
        return cannotOpen;
    case FailureCode::cannotRead:
        return cannotRead;
    case FailureCode::cannotWrite:
        return cannotWrite;
    case FailureCode::playlistNotFound:
        return playlistNotFound;
    case FailureCode::codePageNotSupported:
        return codePageNotSupported;
    }
    return unexpectedFailure;
}

}  // namespace playlist2html::messages
