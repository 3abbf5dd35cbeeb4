#pragma once

#include <cstdio>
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

// The page's text for characters, one at a time: ASCII escaped as above,
// every other character its reference.
inline std::string referencedOneCharacterAtATime(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += escapedOneByteAtATime(std::string(1, static_cast<char>(c)));
        } else {
            char reference[16];
            std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(c));
            out += reference;
        }
    }
    return out;
}
