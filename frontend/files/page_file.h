#pragma once

#include "failure.h"
#include "files/file_stream.h"
#include "files/host_file.h"
#include "files/path_argument.h"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

namespace playlist2html {

// The page, replaced only when whole. A regular page (or where a symbolic
// link leads) is written to a new file beside it, which takes its place once
// it was written and closed without error; until then, and after any
// failure, the old page stays as it was. A FIFO, a device or a terminal is
// written directly, and so is a page whose folder takes no new file.
class PageFile {
public:
    // Raises cannotOpen when the page cannot be opened or made, or when it is
    // the playlist. Its failures name the page as the user did.
    PageFile(const PathArgument& page, const std::optional<FileIdentity>& playlist);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    // A page not finished leaves no new file behind.
    ~PageFile();

    // Its error() tells why a write failed.
    FileWriteBuffer& buffer() { return buffer_; }

    // Puts the page written in place; raises cannotWrite when that fails.
    void finish();

    // A write failure of the conversion, named: the page, and the system's
    // error of the write that failed, where one did.
    Failure writeFailure(std::error_code conversionError) const;

private:
    [[noreturn]] void raise(FailureCode code, std::error_code error, std::string cause = {}) const;
    std::error_code writeBeside();
    std::error_code copyIntoPage();

    std::string name_;                     // the page as the user named it
    std::filesystem::path target_;         // the page's file, after its links
    std::optional<HostFile> page_;         // the page, when it exists
    std::optional<HostFile> replacement_;  // the new file beside it, when it is written there
    std::filesystem::path replacementPath_;
    FileWriteBuffer buffer_;
};

}  // namespace playlist2html
