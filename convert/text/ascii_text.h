#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace playlist2html {

// Small text rules the playlist formats share. Blanks are spaces and tabs;
// letter case is folded for ASCII only, without the locale.

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A line ends at a line feed, at a carriage return and line feed, or at a
// lone carriage return (classic Mac line ends, as Apple Music writes them).
constexpr bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// How many bytes the line end at `lineEnd` takes, of the bytes before
// `stop`: two for a CR LF, else one.
constexpr std::size_t lineEndSize(const char* lineEnd, const char* stop)
{
    return *lineEnd == '\r' && lineEnd + 1 != stop && lineEnd[1] == '\n' ? 2 : 1;
}

// Blanks and line ends: white space as XML has it, and what may stand before
// a playlist's text.
constexpr bool isWhiteSpace(char c)
{
    return isBlank(c) || isLineEnd(c);
}

// Loops, not find_first_not_of: that searches the set for every byte.
constexpr std::string_view withoutLeadingBlanks(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first])) {
        ++first;
    }
    return text.substr(first);
}

constexpr std::string_view withoutBlanksAround(std::string_view text)
{
    text = withoutLeadingBlanks(text);
    std::size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

// Whether `text` is empty or blanks alone.
constexpr bool isBlank(std::string_view text)
{
    return withoutLeadingBlanks(text).empty();
}

constexpr bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

// Whether `text` begins with `lower` (written in small letters) in any
// letter case.
constexpr bool startsWithIgnoringCase(std::string_view text, std::string_view lower)
{
    if (text.size() < lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (asciiLower(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// Whether the first word of `text`, after its leading blanks, is `lower`
// (written in small letters) in any letter case: a blank or the end follows it.
constexpr bool startsWithWord(std::string_view text, std::string_view lower)
{
    text = withoutLeadingBlanks(text);
    return startsWithIgnoringCase(text, lower) && (text.size() == lower.size() || isBlank(text[lower.size()]));
}

constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// The value of `c` as a digit in base 10 or 16 (either letter case), or -1.
constexpr int digitValue(char c, int base)
{
    const char lower = asciiLower(c);
    const int value = lower >= '0' && lower <= '9' ? lower - '0' : lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
    return value < base ? value : -1;
}

// Takes the first line from `text` and returns it without its line end;
// the last line need not have one.
constexpr std::string_view takeFirstLine(std::string_view& text)
{
    const char* const stop = text.data() + text.size();
    const char* lineEnd = text.data();
    while (lineEnd != stop && !isLineEnd(*lineEnd)) {
        ++lineEnd;
    }
    const std::string_view line = text.substr(0, static_cast<std::size_t>(lineEnd - text.data()));
    text.remove_prefix(line.size() + (lineEnd == stop ? 0 : lineEndSize(lineEnd, stop)));
    return line;
}

// Makes each line end in [begin, stop) one space, where the text stands:
// an entry is one line. Returns the text's end now.
inline char* joinLines(char* begin, const char* stop)
{
    char* kept = begin;
    for (const char* at = begin; at != stop;) {
        if (isLineEnd(*at)) {
            at += lineEndSize(at, stop);
            *kept++ = ' ';
        } else {
            *kept++ = *at++;
        }
    }
    return kept;
}

inline void joinLines(std::string& text)
{
    text.resize(static_cast<std::size_t>(joinLines(text.data(), text.data() + text.size()) - text.data()));
}

}  // namespace playlist2html
