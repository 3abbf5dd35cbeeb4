#include "console/write_through_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <system_error>

namespace {

// Takes `room` bytes, then refuses more with `full`; its flush fails with
// `flushFailure` when one is given.
class Target final : public playlist2html::WriteThroughBuffer {
public:
    static inline const std::error_code full = std::make_error_code(std::errc::no_space_on_device);

    Target(std::size_t room, std::error_code flushFailure) : room_(room), flushFailure_(flushFailure) {}

    std::string written;

protected:
    std::error_code writeBytes(std::string_view bytes) override
    {
        if (bytes.size() > room_ - written.size()) {
            return full;
        }
        written += bytes;
        return {};
    }
    std::error_code flushBytes() override { return flushFailure_; }

private:
    std::size_t room_;
    std::error_code flushFailure_;
};

// One byte and many go straight through; the first failure fails the
// stream and is kept, whatever fails after it.
TEST(WriteThroughBuffer, PassesEveryWriteAndKeepsTheFirstFailure)
{
    const std::error_code flushFailure = std::make_error_code(std::errc::broken_pipe);
    struct Case {
        const char* what;
        std::size_t room;
        std::error_code flushFailure;
        std::string written;
        std::error_code error;
    };
    const Case cases[] = {
        {"room for all", 100, {}, "abcde", {}},
        {"room for the first byte only", 1, {}, "a", Target::full},
        {"room for all but the last byte", 4, {}, "abcd", Target::full},
        {"the flush fails", 100, flushFailure, "abcde", flushFailure},
        {"a write fails, then the flush", 1, flushFailure, "a", Target::full},
    };
    for (const Case& c : cases) {
        Target target(c.room, c.flushFailure);
        std::ostream stream(&target);
        stream.put('a');
        stream.write("bcd", 3);
        stream << 'e';
        const bool writesFailed = stream.bad();
        stream.clear();
        stream.flush();
        EXPECT_EQ(target.written, c.written) << c.what;
        EXPECT_EQ(target.error(), c.error) << c.what;
        EXPECT_EQ(writesFailed, c.written.size() < 5) << c.what;
        EXPECT_EQ(stream.bad(), static_cast<bool>(c.flushFailure)) << c.what;
    }
}

}  // namespace
