#pragma once

#include "playlist_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace conversion {

using playlist2html::Failure;
using playlist2html::FailureCode;

struct Outcome {
    std::string page;  // whole, as written
    std::string body;  // the page between its head and its tail, or all after the head
    std::string echo;
    std::optional<FailureCode> failure;
};

inline Outcome convert(const std::string& playlistBytes, const std::string& title = "list",
                       const playlist2html::ReadOptions& options = {})
{
    std::istringstream playlist(playlistBytes);
    std::ostringstream page;
    std::ostringstream echo;
    Outcome outcome;
    try {
        playlist2html::convertStream(playlist, title, page, echo, options);
    } catch (const Failure& failure) {
        outcome.failure = failure.code;
    }
    const std::string head = "<HTML><TITLE> " + title + "</TITLE><BODY>";
    const std::string tail = "</BODY></HTML>";
    outcome.page = page.str();
    std::string shown = outcome.page;
    if (shown.starts_with(head)) {
        shown.erase(0, head.size());
    }
    if (shown.ends_with(tail)) {
        shown.erase(shown.size() - tail.size());
    }
    outcome.body = shown;
    outcome.echo = echo.str();
    return outcome;
}

struct EntriesCase {
    const char* what;
    std::string playlist;
    std::string echo;  // one entry a line
};

// Each case's playlist, in every form `variants` gives it, converts without
// a failure to its entries.
template <typename Variants>
void expectEntries(const std::vector<EntriesCase>& cases, Variants variants)
{
    for (const EntriesCase& c : cases) {
        for (const std::string& playlist : variants(c.playlist)) {
            const Outcome outcome = convert(playlist);
            EXPECT_EQ(outcome.failure, std::nullopt) << c.what;
            EXPECT_EQ(outcome.echo, c.echo) << c.what;
        }
    }
}

}  // namespace conversion
