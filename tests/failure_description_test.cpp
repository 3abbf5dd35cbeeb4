#include "cli/failure_description.h"

#include <gtest/gtest.h>

#include <string>
#include <system_error>

namespace {

using playlist2html::describeFailure;
using playlist2html::Failure;
using playlist2html::FailureCode;

// Each form of the line: the file or standard output, the place where one
// is known (line and column before the byte), the cause in words and the
// system's error; no byte of a path or a cause drives the terminal.
TEST(DescribeFailure, EveryForm)
{
    struct Case {
        const char* what;
        Failure failure;
        std::string line;
    };
    const std::error_code denied = std::make_error_code(std::errc::permission_denied);
    const std::string deniedText = denied.message();
    const Case cases[] = {
        {"a system error", {FailureCode::cannotOpen, "ro/a.html", denied},
         "playlist2html: cannot open 'ro/a.html': " + deniedText + "\n"},
        {"standard output", {FailureCode::cannotWrite, "", std::make_error_code(std::errc::broken_pipe)},
         "playlist2html: cannot write standard output: " + std::make_error_code(std::errc::broken_pipe).message() + "\n"},
        {"a cause in words", {FailureCode::cannotOpen, "list.m3u", {}, "the page is the playlist"},
         "playlist2html: cannot open 'list.m3u': the page is the playlist\n"},
        {"a line and a column", {FailureCode::cannotRead, "list.xspf", {}, "</titl> does not close <title>", 3, 9, 120},
         "playlist2html: cannot read 'list.xspf' line 3, column 9: </titl> does not close <title>\n"},
        {"a line alone", {FailureCode::cannotRead, "list.xspf", {}, "x", 3, 0, 0},
         "playlist2html: cannot read 'list.xspf' line 3: x\n"},
        {"a byte where no line is counted", {FailureCode::cannotRead, "big.m3u", {}, "a line of 1 GiB or more", 0, 0, 17},
         "playlist2html: cannot read 'big.m3u' byte 17: a line of 1 GiB or more\n"},
        {"a cause and a system error", {FailureCode::cannotRead, "a", denied, "x"},
         "playlist2html: cannot read 'a': x: " + deniedText + "\n"},
        {"nothing known but the file", {FailureCode::cannotRead, "a"}, "playlist2html: cannot read 'a'\n"},
        {"control bytes in the path", {FailureCode::cannotOpen, "a\x1B]0;x\x07\nb\x7F.m3u", denied},
         "playlist2html: cannot open 'a\\x1B]0;x\\x07\\x0Ab\\x7F.m3u': " + deniedText + "\n"},
        {"control bytes in the cause, bytes past ASCII as they are",
         {FailureCode::cannotRead, "Zo\xC3\xAB.xspf", {}, "</a\x1B> does not close <\xC3\xA9>", 1, 2, 2},
         "playlist2html: cannot read 'Zo\xC3\xAB.xspf' line 1, column 2: </a\\x1B> does not close <\xC3\xA9>\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describeFailure(c.failure), c.line) << c.what;
    }
}

}  // namespace
