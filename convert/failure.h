#pragma once

namespace playlist2html {

// Why a conversion failed. The conversion raises these as exceptions.
enum class FailureCode : int {
    cannotOpen = 1,  // a file cannot be opened, or the page would overwrite the playlist
    cannotRead = 2,
    cannotWrite = 3,
};

}  // namespace playlist2html
