#pragma once

#include "convert_playlist.h"

#include <string_view>

namespace playlist2html::messages {

inline constexpr std::string_view wrongArguments = "Error filename invalid or not given!.\n";
inline constexpr std::string_view cannotOpen = "Error file could not be opened!\n";
inline constexpr std::string_view cannotRead = "Error file could not be read!\n";
inline constexpr std::string_view cannotWrite = "Error file could not be written!\n";
inline constexpr std::string_view unexpectedFailure = "Error exception thrown!.\n";
inline constexpr std::string_view pausePrompt = "Press any key to continue . . . ";

constexpr std::string_view forFailure(FailureCode code)
{
    switch (code) {
    case FailureCode::cannotOpen:
        return cannotOpen;
    case FailureCode::cannotRead:
        return cannotRead;
    case FailureCode::cannotWrite:
        return cannotWrite;
    }
    return unexpectedFailure;
}

}  // namespace playlist2html::messages
