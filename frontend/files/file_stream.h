#pragma once

#include "failure.h"
#include "files/host_file.h"

#include <streambuf>

namespace playlist2html {

// A file read as a stream. Blocks are read straight into the reader's
// buffer, each what one read of the file gives; a failed read fails the
// stream (badbit).
class FileReadBuffer : public std::streambuf {
public:
    explicit FileReadBuffer(HostFile& file) : file_(file) {}

protected:
    std::streamsize xsgetn(char* into, std::streamsize count) override
    {
        // A byte looked at is at hand: the file is not waited for after it.
        if (gptr() != egptr() && count > 0) {
            *into = *gptr();
            gbump(1);
            return 1;
        }
        const auto received = file_.read(into, static_cast<std::size_t>(count));
        if (!received) {
            // The stream catches this and sets badbit.
            throw Failure{FailureCode::cannotRead};
        }
        return static_cast<std::streamsize>(*received);
    }

    int_type underflow() override
    {
        if (xsgetn(&byte_, 1) != 1) {
            return traits_type::eof();
        }
        setg(&byte_, &byte_, &byte_ + 1);
        return traits_type::to_int_type(byte_);
    }

private:
    HostFile& file_;
    char byte_ = 0;
};

// A file written as a stream; each write goes straight to the file.
class FileWriteBuffer : public std::streambuf {
public:
    void writeTo(HostFile& file) { file_ = &file; }

protected:
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        return file_->write(bytes, static_cast<std::size_t>(count)) ? count : 0;
    }

    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return file_->write(&byte, 1) ? c : traits_type::eof();
    }

private:
    HostFile* file_ = nullptr;
};

}  // namespace playlist2html
