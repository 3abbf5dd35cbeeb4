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
// it was written and closed without error; in a folder that takes no new
// file, to a file in the system's temporary folder, copied into the page
// once whole. Until then, and after any failure, the old page stays as it
// was. A FIFO, a device or a terminal is written as it stands, and so is a
// file the program holds open already (/dev/stdout, /dev/fd/N).
class PageFile {
public:
    // Raises cannotOpen when the page cannot be opened or made, when it is
    // the playlist, or when it is a file named like a playlist (which it would
    // replace); raises cannotWrite when no new file can be made for it. Its
    // failures name the page as the user did.
    PageFile(const PathArgument& page, const std::optional<FileIdentity>& playlist);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    // A page not finished leaves no new file behind.
    ~PageFile();

    // Its error() tells why a write failed.
    FileWriteBuffer& buffer() { return buffer_; }

    // Whether the page goes into the file standard output writes to, where
    // the echo would come between its bytes.
    bool sharesStandardOutput() const;

    // Puts the page written in place; raises cannotWrite when that fails.
    void finish();

    // A write failure of the conversion, named: the page, and the system's
    // error of the write that failed, where one did.
    Failure writeFailure(std::error_code conversionError) const;

private:
    [[noreturn]] void raise(FailureCode code, std::error_code error, std::string cause = {}) const;
    void makeReplacement();
    std::error_code makeReplacementIn(const std::filesystem::path& folder, Lifetime lifetime);
    void putInPlace();
    std::error_code copyIntoPage();

    std::string name_;                     // the page as the user named it
    std::filesystem::path target_;         // the page's file, after its links
    std::optional<HostFile> page_;         // the page, when it exists
    std::optional<HostFile> replacement_;  // the new page, when it is not written in place
    std::filesystem::path replacementPath_;  // its name beside the page; empty for one aside
    FileWriteBuffer buffer_;
};

}  // namespace playlist2html
