#include "cli/failure_description.h"

#include <string_view>

namespace playlist2html {
namespace {

std::string_view verbOf(FailureCode code)
{
    switch (code) {
    case FailureCode::cannotOpen:
        return "cannot open";
    case FailureCode::cannotRead:
        return "cannot read";
    case FailureCode::cannotWrite:
        return "cannot write";
    case FailureCode::playlistNotFound:
        return "cannot find the playlist in";
    case FailureCode::codePageNotSupported:
        return "cannot decode";
    }
    return "cannot convert";
}

// A path or a playlist's text may hold any byte; none reaches the terminal
// as a control character.
void appendShown(std::string& out, std::string_view text)
{
    constexpr std::string_view hex = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        } else {
            out += c;
        }
    }
}

}  // namespace

std::string describeFailure(const Failure& failure)
{
    std::string line = "playlist2html: ";
    const bool placed = failure.line != 0;
    if (!placed && (failure.error || failure.cause.empty())) {
        line += verbOf(failure.code);
        line += ' ';
    }
    line += '\'';
    appendShown(line, failure.path);
    line += '\'';
    if (placed) {
        line += " line " + std::to_string(failure.line);
        if (failure.column != 0) {
            line += ", column " + std::to_string(failure.column);
        }
    }
    if (failure.error) {
        line += ": ";
        appendShown(line, failure.error.message());
    } else if (!failure.cause.empty()) {
        line += ": ";
        appendShown(line, failure.cause);
    }
    line += '\n';
    return line;
}

}  // namespace playlist2html
