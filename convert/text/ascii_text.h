#pragma once

#include <string>
#include <string_view>

namespace playlist2html {

// Small text rules the playlist formats share. Blanks are spaces and tabs;
// letter case is folded for ASCII only, without the locale.

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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

// Makes each line end in `text` (LF, CR LF or a lone CR) one space: an
// entry is one line.
inline void joinLines(std::string& text)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            text[kept++] = ' ';
            i += c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        } else {
            text[kept++] = c;
        }
    }
    text.resize(kept);
}

}  // namespace playlist2html
