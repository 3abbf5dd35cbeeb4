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

// The line and column where they are counted, else the byte.
void appendPlace(std::string& out, const Failure& failure)
{
    if (failure.line != 0) {
        out += " line " + std::to_string(failure.line);
        if (failure.column != 0) {
            out += ", column " + std::to_string(failure.column);
        }
    } else if (failure.byte != 0) {
        out += " byte " + std::to_string(failure.byte);
    }
}

}  // namespace

std::string describeFailure(const Failure& failure)
{
    std::string line = "playlist2html: ";
    line += verbOf(failure.code);
    if (failure.path.empty()) {
        line += " standard output";
    } else {
        line += " '";
        appendShown(line, failure.path);
        line += '\'';
    }
    appendPlace(line, failure);
    if (!failure.cause.empty()) {
        line += ": ";
        appendShown(line, failure.cause);
    }
    if (failure.error) {
        line += ": ";
        appendShown(line, failure.error.message());
    }
    line += '\n';
    return line;
}

}  // namespace playlist2html
