#pragma once

#include <cstddef>
#include <streambuf>
#include <string_view>
#include <system_error>

namespace playlist2html {

// A stream buffer that holds nothing: every write, of one byte or many, goes
// straight to writeBytes(), and a flush to flushBytes(). The system's error
// of the first that fails is kept, for the failure to tell.
class WriteThroughBuffer : public std::streambuf {
public:
    std::error_code error() const { return error_; }

protected:
    // The system's error, or none when all of `bytes` went.
    virtual std::error_code writeBytes(std::string_view bytes) = 0;
    virtual std::error_code flushBytes() { return {}; }

private:
    std::streamsize xsputn(const char* bytes, std::streamsize count) final
    {
        return kept(writeBytes({bytes, static_cast<std::size_t>(count)})) ? count : 0;
    }

    int_type overflow(int_type c) final
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char byte = traits_type::to_char_type(c);
        return kept(writeBytes({&byte, 1})) ? c : traits_type::eof();
    }

    int sync() final { return kept(flushBytes()) ? 0 : -1; }

    // Whether it went well; the first error is kept.
    bool kept(std::error_code error)
    {
        if (error && !error_) {
            error_ = error;
        }
        return !error;
    }

    std::error_code error_;
};

}  // namespace playlist2html
