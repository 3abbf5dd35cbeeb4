#pragma once

#include <string>
#include <string_view>

// The page's escaping one byte at a time: the reference the block code is
// held to.
inline std::string escapedOneByteAtATime(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
