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
    "Usage: playlist2html [--code-page=N] [--playlist=NAME] PLAYLIST PAGE\n"
    "Writes PAGE, an HTML page that lists the tracks of PLAYLIST, and echoes each\n"
    "entry. Reads M3U (extended or plain, VirtualDJ's too), HLS, PLS, CUE, XSPF,\n"
    "WPL, ZPL, SMIL, ASX, B4S, PotPlayer, MPC-HC, Audacious, AIMP, DeaDBeeF and\n"
    "Serato playlists, iTunes and Apple Music exports, the libraries of Rhythmbox,\n"
    "Traktor and rekordbox, Spotify's data download, JSPF and playlist exports in\n"
    "CSV, in UTF-8, UTF-16 or the encoding an XML playlist declares.\n"
    "  --code-page=N    read an entry that is not UTF-8 in Windows code page N,\n"
    "                   not in the declared encoding or the system's ANSI code page\n"
    "  --playlist=NAME  of a file that holds several playlists, the one named NAME,\n"
    "                   not the first that gives an entry\n"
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
