#pragma once

#include "byte_source.h"
#include "console/write_through_buffer.h"
#include "files/host_file.h"

#include <cstddef>
#include <string_view>
#include <system_error>

namespace playlist2html {

// A file read as the conversion's source. Blocks are read straight into the
// reader's buffer; the first failed read keeps the system's error and ends
// the reads.
class FileSource final : public ByteSource {
public:
    explicit FileSource(HostFile& file) : file_(file) {}

    std::size_t read(char* into, std::size_t size) override
    {
        return error_ ? 0 : file_.read(into, size, error_);
    }
    std::error_code error() const override { return error_; }

private:
    HostFile& file_;
    std::error_code error_;
};

// A file written as a stream; each write goes straight to the file.
class FileWriteBuffer final : public WriteThroughBuffer {
public:
    void writeTo(HostFile& file) { file_ = &file; }

protected:
    std::error_code writeBytes(std::string_view bytes) override { return file_->write(bytes.data(), bytes.size()); }

private:
    HostFile* file_ = nullptr;
};

}  // namespace playlist2html
