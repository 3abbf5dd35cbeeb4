#pragma once

#include "files/file_stream.h"
#include "files/host_file.h"

#include <filesystem>
#include <optional>
#include <streambuf>

namespace playlist2html {

// The page, replaced only when whole. A regular page (or where a symbolic
// link leads) is written to a new file beside it, which takes its place once
// it was written and closed without error; until then, and after any
// failure, the old page stays as it was. A FIFO, a device or a terminal is
// written directly, and so is a page whose folder takes no new file.
class PageFile {
public:
    // Raises cannotOpen when the page cannot be opened or made, or when it is
    // the playlist.
    PageFile(const std::filesystem::path& page, const std::optional<FileIdentity>& playlist);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    // A page not finished leaves no new file behind.
    ~PageFile();

    std::streambuf& buffer() { return buffer_; }

    // Puts the page written in place; raises cannotWrite when that fails.
    void finish();

private:
    bool writeBeside();
    bool copyIntoPage();

    std::filesystem::path target_;         // the page's file, after its links
    std::optional<HostFile> page_;         // the page, when it exists
    std::optional<HostFile> replacement_;  // the new file beside it, when it is written there
    std::filesystem::path replacementPath_;
    FileWriteBuffer buffer_;
};

}  // namespace playlist2html
