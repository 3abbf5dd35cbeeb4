#include "reference_converter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace reference {
namespace {

using Entries = std::vector<std::string>;

// ---- Small text rules. Blanks are spaces and tabs; XML's white space adds
// the line ends.

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isXmlSpace(char c)
{
    return isBlank(c) || c == '\r' || c == '\n';
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view withoutBlanksAround(std::string_view text)
{
    text = withoutLeadingBlanks(text);
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool isAllBlank(std::string_view text)
{
    return withoutBlanksAround(text).empty();
}

char lowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view other)
{
    return std::equal(text.begin(), text.end(), other.begin(), other.end(),
                      [](char a, char b) { return lowerCase(a) == lowerCase(b); });
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equalsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

int digitValue(char c, int base)
{
    const int value = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99;
    return value < base ? value : -1;
}

void appendUtf8(std::string& out, char32_t c)
{
    constexpr unsigned char leads[] = {0x00, 0xC0, 0xE0, 0xF0};
    const int following = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    out += static_cast<char>(leads[following] | c >> 6 * following);
    for (int i = following - 1; i >= 0; --i) {
        out += static_cast<char>(0x80 | ((c >> 6 * i) & 0x3F));
    }
}

// The character that begins `text`, with its length, or length 0 where the
// bytes are not UTF-8.
std::pair<char32_t, std::size_t> utf8Character(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) {
        return {0, 0};
    }
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) {
            return {0, 0};
        }
        value = value << 6 | (byte & 0x3F);
    }
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        return {0, 0};
    }
    return {value, length};
}

bool isUtf8(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = utf8Character(text.substr(at)).second;
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// Windows-1252's characters for 0x80 to 0x9F; the five bytes it leaves
// unassigned stay their own code points, as browsers read them.
char32_t windows1252Character(unsigned char byte)
{
    constexpr char32_t from80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    return byte >= 0x80 && byte <= 0x9F ? from80[byte - 0x80] : byte;
}

// The characters of a text that is not UTF-8, read in Windows-1252: 0x80 to
// 0x9F from the table, every other byte its own code point.
std::string fromWindows1252(std::string_view bytes)
{
    std::string text;
    for (const char c : bytes) {
        appendUtf8(text, windows1252Character(static_cast<unsigned char>(c)));
    }
    return text;
}

// An entry or the title, as characters in UTF-8.
std::string charactersOf(std::string_view text)
{
    return isUtf8(text) ? std::string(text) : fromWindows1252(text);
}

// ---- The text of the file: UTF-16 decoded, the byte-order mark skipped, and
// cut at Ctrl-Z.

constexpr char32_t replacement = 0xFFFD;

char32_t utf16Unit(std::string_view bytes, std::size_t at, bool bigEndian)
{
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return bigEndian ? first << 8 | second : second << 8 | first;
}

// The byte-order mark is decoded too, to U+FEFF, which is then skipped as
// UTF-8's.
std::string decodedUtf16(std::string_view bytes, bool bigEndian)
{
    std::string text;
    std::size_t at = 0;
    for (; at + 2 <= bytes.size(); at += 2) {
        const char32_t unit = utf16Unit(bytes, at, bigEndian);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && at + 4 <= bytes.size()) {
            const char32_t next = utf16Unit(bytes, at + 2, bigEndian);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                appendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                at += 2;
                continue;
            }
        }
        appendUtf8(text, high || low ? replacement : unit);
    }
    if (at < bytes.size()) {
        appendUtf8(text, replacement);  // an odd byte at the very end
    }
    return text;
}

struct Text {
    std::string characters;
    bool byteOrderMarked;  // which tells the encoding
};

Text textOf(std::string_view file)
{
    std::string text(file);
    if (file.starts_with("\xFF\xFE") || file.starts_with("\xFE\xFF")) {
        text = decodedUtf16(file, file[0] == '\xFE');
    }
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    if (marked) {
        text.erase(0, 3);
    }
    return {text.substr(0, text.find('\x1A')), marked};
}

// A line ends at LF, at CR LF or at CR alone; the last needs no line end.
std::vector<std::string_view> linesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' || text[at] == '\r') {
            lines.push_back(text.substr(begin, at - begin));
            at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
            begin = at + 1;
        }
    }
    if (begin < text.size()) {
        lines.push_back(text.substr(begin));
    }
    return lines;
}

// ---- Display names of track lines, PLS files and XML locations.

// Each % and two hex digits becomes that byte, but a line end stays written;
// in the parts of Spotify's local track URIs each '+' is a space.
std::string percentDecoded(std::string_view text, bool plusIsSpace = false)
{
    std::string decoded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && digitValue(text[at + 1], 16) >= 0 &&
            digitValue(text[at + 2], 16) >= 0) {
            const char byte = static_cast<char>(digitValue(text[at + 1], 16) * 16 + digitValue(text[at + 2], 16));
            if (byte != '\r' && byte != '\n') {
                decoded += byte;
                at += 2;
                continue;
            }
        }
        decoded += plusIsSpace && text[at] == '+' ? ' ' : text[at];
    }
    return decoded;
}

// The part after the last separator without its extension; a name that is
// all extension keeps it, and a path ending in a separator stands as it is.
std::string fileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\");
    const std::string_view name = separator == std::string_view::npos ? path : path.substr(separator + 1);
    if (name.empty()) {
        return std::string(path);
    }
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

std::string displayName(std::string_view trackLine)
{
    const std::string_view line = withoutBlanksAround(trackLine);
    if (startsWithIgnoringCase(line, "file:")) {
        return fileName(percentDecoded(line));
    }
    if (line.find("://") != std::string_view::npos) {
        return std::string(line);
    }
    return fileName(line);
}

// Each line end a space, so that an entry stays one line.
std::string oneLine(std::string_view text)
{
    std::string line;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool lineEnd = text[at] == '\r' || text[at] == '\n';
        line += lineEnd ? ' ' : text[at];
        at += text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
    }
    return line;
}

// "Artist - Title" where both are there, each without its outer blanks.
std::string artistTitle(std::string_view artist, std::string_view title)
{
    return std::string(withoutBlanksAround(artist)) + " - " + std::string(withoutBlanksAround(title));
}

// How the formats that tag a track name it: "Artist - Title", the title
// alone where the artist is blank, and nothing where the title is.
std::optional<std::string> taggedName(std::string_view artist, std::string_view title)
{
    if (isAllBlank(title)) {
        return std::nullopt;
    }
    return isAllBlank(artist) ? std::string(withoutBlanksAround(title)) : artistTitle(artist, title);
}

// ---- M3U.

enum class LineKind { track, information, virtualDj, other };

constexpr std::string_view informationTag = "#extinf:";
constexpr std::string_view virtualDjTag = "#extvdj:";

LineKind kindOf(std::string_view line)
{
    const std::string_view text = withoutBlanksAround(line);
    if (text.empty()) {
        return LineKind::other;
    }
    if (text[0] != '#') {
        return LineKind::track;
    }
    if (startsWithIgnoringCase(text, informationTag)) {
        return LineKind::information;
    }
    return startsWithIgnoringCase(text, virtualDjTag) ? LineKind::virtualDj : LineKind::other;
}

// The first comma outside double quotes; without one, the first comma when a
// quote is left open.
std::size_t titleSeparator(std::string_view attributes)
{
    bool quoted = false;
    std::size_t firstComma = std::string_view::npos;
    for (std::size_t at = 0; at < attributes.size(); ++at) {
        if (attributes[at] == '"') {
            quoted = !quoted;
        } else if (attributes[at] == ',' && !quoted) {
            return at;
        } else if (attributes[at] == ',' && firstComma == std::string_view::npos) {
            firstComma = at;
        }
    }
    return quoted ? firstComma : std::string_view::npos;
}

std::optional<std::string> informationTitle(std::string_view line)
{
    const std::string_view attributes = withoutLeadingBlanks(line).substr(informationTag.size());
    const std::size_t separator = titleSeparator(attributes);
    if (separator == std::string_view::npos || isAllBlank(attributes.substr(separator + 1))) {
        return std::nullopt;
    }
    return std::string(attributes.substr(separator + 1));
}

// The text between <name> and the first </name> after it; empty where
// either is missing.
std::string_view elementText(std::string_view line, const std::string& name)
{
    const std::size_t opening = line.find("<" + name + ">");
    if (opening == std::string_view::npos) {
        return {};
    }
    const std::size_t start = opening + name.size() + 2;
    const std::size_t closing = line.find("</" + name + ">", start);
    return closing == std::string_view::npos ? std::string_view() : line.substr(start, closing - start);
}

// VirtualDJ's line names the next track by its artist and title, as they
// stand.
std::optional<std::string> virtualDjTitle(std::string_view line)
{
    return taggedName(elementText(line, "artist"), elementText(line, "title"));
}

// A title waits for the next track line; the next information line, or the
// end, drops it. A VirtualDJ line with a title puts it in the waiting one's
// place.
Entries m3uEntries(std::string_view text)
{
    Entries entries;
    std::optional<std::string> waiting;
    for (const std::string_view line : linesOf(text)) {
        switch (kindOf(line)) {
        case LineKind::track:
            entries.push_back(waiting ? *waiting : displayName(line));
            waiting.reset();
            break;
        case LineKind::information:
            waiting = informationTitle(line);
            break;
        case LineKind::virtualDj:
            if (const auto title = virtualDjTitle(line)) {
                waiting = title;
            }
            break;
        case LineKind::other:
            break;
        }
    }
    return entries;
}

// ---- The formats that number their entries: PLS, and by its rules the
// INI-style ASX, PotPlayer's and MPC-HC's lists.

// How one format spells its keys: `FileN=` with the name first, or
// `N*file*` with the number first.
struct KeyedFormat {
    std::string_view header;
    std::string_view fileKey;
    std::string_view titleKey;  // empty where the format has no titles
    char separator;
    bool numberFirst;
};

constexpr KeyedFormat pls{"[playlist]", "file", "title", '=', false};
constexpr KeyedFormat iniAsx{"[reference]", "ref", "", '=', false};
constexpr KeyedFormat potPlayer{"daumplaylist", "file", "title", '*', true};
constexpr KeyedFormat mpcHc{"mpcplaylist", "filename", "label", ',', true};

struct KeyedLine {
    bool isFile;
    std::string number;  // without leading zeros
    std::string value;
};

// The digits `line` begins with, without leading zeros; empty when none.
std::string numberAt(std::string_view& line)
{
    std::size_t digits = 0;
    while (digits < line.size() && digitValue(line[digits], 10) >= 0) {
        ++digits;
    }
    std::size_t zeros = 0;
    while (zeros + 1 < digits && line[zeros] == '0') {
        ++zeros;
    }
    const std::string number(line.substr(zeros, digits - zeros));
    line.remove_prefix(digits);
    return number;
}

// Which of the format's two names `line` begins with, removed from it.
std::optional<bool> keyNameAt(std::string_view& line, const KeyedFormat& format)
{
    for (const bool isFile : {true, false}) {
        const std::string_view name = isFile ? format.fileKey : format.titleKey;
        if (!name.empty() && startsWithIgnoringCase(line, name)) {
            line.remove_prefix(name.size());
            return isFile;
        }
    }
    return std::nullopt;
}

// Blanks before the key, and before the `=` of a name first; none inside it.
std::optional<KeyedLine> keyedLine(std::string_view line, const KeyedFormat& format)
{
    line = withoutLeadingBlanks(line);
    std::string number = format.numberFirst ? numberAt(line) : "";
    if (format.numberFirst && (number.empty() || !line.starts_with(format.separator))) {
        return std::nullopt;
    }
    line.remove_prefix(format.numberFirst ? 1 : 0);
    const std::optional<bool> isFile = keyNameAt(line, format);
    if (!isFile) {
        return std::nullopt;
    }
    number = format.numberFirst ? number : numberAt(line);
    line = format.numberFirst ? line : withoutLeadingBlanks(line);
    if (number.empty() || !line.starts_with(format.separator)) {
        return std::nullopt;
    }
    return KeyedLine{*isFile, number, std::string(line.substr(1))};
}

// Numbers without leading zeros compare as numbers by length, then by digits.
struct ByNumber {
    bool operator()(const std::string& a, const std::string& b) const
    {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    }
};

bool isHeader(std::string_view line, std::string_view header)
{
    return equalsIgnoringCase(withoutBlanksAround(line), header);
}

// The lines after the first header count; of a key given twice, the last.
Entries keyedEntries(std::string_view text, const KeyedFormat& format)
{
    std::map<std::string, std::pair<std::string, std::string>, ByNumber> tracks;  // file, title
    bool afterHeader = false;
    for (const std::string_view line : linesOf(text)) {
        if (!afterHeader) {
            afterHeader = isHeader(line, format.header);
        } else if (const auto keyed = keyedLine(line, format)) {
            auto& [file, title] = tracks[keyed->number];
            (keyed->isFile ? file : title) = keyed->value;
        }
    }
    Entries entries;
    for (const auto& [number, track] : tracks) {
        const auto& [file, title] = track;
        if (!isAllBlank(file)) {
            entries.push_back(!isAllBlank(title) ? title : displayName(file));
        }
    }
    return entries;
}

// ---- HLS: one stream, named by the playlist's own path.

// The display name of the path as given, made one line.
Entries hlsEntries(std::string_view path)
{
    return {oneLine(displayName(path))};
}

// ---- CUE sheets.

// The keyword a line begins with, after blanks, and the rest after it.
std::pair<std::string_view, std::string_view> cueKeyword(std::string_view line)
{
    line = withoutLeadingBlanks(line);
    std::size_t end = 0;
    while (end < line.size() && !isBlank(line[end])) {
        ++end;
    }
    return {line.substr(0, end), line.substr(end)};
}

bool isCueKeyword(std::string_view line, std::string_view keyword)
{
    return equalsIgnoringCase(cueKeyword(line).first, keyword);
}

// Quoted, to the closing quote or the line's end, or bare without the blanks
// around it; a blank value is none.
std::optional<std::string> cueValue(std::string_view rest)
{
    rest = withoutLeadingBlanks(rest);
    if (rest.starts_with('"')) {
        rest = rest.substr(1, rest.find('"', 1) - 1);
    } else {
        rest = withoutBlanksAround(rest);
    }
    return isAllBlank(rest) ? std::nullopt : std::optional(std::string(rest));
}

struct CueTrack {
    bool isData;  // a type other than AUDIO or CDG written after its number
    std::string number;
    std::optional<std::string> title;
    std::optional<std::string> performer;
    std::optional<std::string> outerPerformer;  // the last one outside a track before it
};

std::string cueEntry(const CueTrack& track)
{
    const std::optional<std::string> performer = track.performer ? track.performer : track.outerPerformer;
    if (track.title && performer) {
        return artistTitle(*performer, *track.title);
    }
    return track.title ? *track.title : "Track " + track.number;
}

// A track's lines run to the next TRACK or FILE line.
Entries cueEntries(std::string_view text)
{
    std::vector<CueTrack> tracks;
    std::optional<std::string> outerPerformer;
    bool inTrack = false;
    for (const std::string_view line : linesOf(text)) {
        const auto [keyword, rest] = cueKeyword(line);
        if (equalsIgnoringCase(keyword, "file")) {
            inTrack = false;
        } else if (equalsIgnoringCase(keyword, "track")) {
            const auto [number, afterNumber] = cueKeyword(rest);
            const std::string_view type = cueKeyword(afterNumber).first;
            const bool isData = !type.empty() && !equalsIgnoringCase(type, "audio") && !equalsIgnoringCase(type, "cdg");
            tracks.push_back({isData, std::string(number), std::nullopt, std::nullopt, outerPerformer});
            inTrack = true;
        } else if (equalsIgnoringCase(keyword, "performer")) {
            (inTrack ? tracks.back().performer : outerPerformer) = cueValue(rest);
        } else if (equalsIgnoringCase(keyword, "title") && inTrack) {
            tracks.back().title = cueValue(rest);
        }
    }
    Entries entries;
    for (const CueTrack& track : tracks) {
        if (!track.isData) {
            entries.push_back(cueEntry(track));
        }
    }
    return entries;
}

// ---- iTunes and Apple Music text exports.

std::vector<std::string_view> fieldsOf(std::string_view row)
{
    std::vector<std::string_view> fields;
    std::size_t begin = 0;
    for (std::size_t tab = row.find('\t'); tab != std::string_view::npos; tab = row.find('\t', begin)) {
        fields.push_back(row.substr(begin, tab - begin));
        begin = tab + 1;
    }
    fields.push_back(row.substr(begin));
    return fields;
}

bool isTextExportHeader(std::string_view line)
{
    const std::vector<std::string_view> fields = fieldsOf(line);
    return fields[0] == "Name" && std::find(fields.begin(), fields.end(), "Artist") != fields.end();
}

// The field of `row` in the header's column `name`; empty when there is none.
std::string_view fieldNamed(const std::vector<std::string_view>& header, const std::vector<std::string_view>& row,
                            std::string_view name)
{
    const std::size_t column = std::find(header.begin(), header.end(), name) - header.begin();
    return column < header.size() && column < row.size() ? row[column] : std::string_view();
}

Entries textExportEntries(std::string_view text)
{
    const std::vector<std::string_view> lines = linesOf(text);
    const std::vector<std::string_view> header = fieldsOf(lines[0]);
    Entries entries;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string_view> row = fieldsOf(lines[i]);
        const std::string_view name = fieldNamed(header, row, "Name");
        const std::string_view artist = fieldNamed(header, row, "Artist");
        const std::string_view location = fieldNamed(header, row, "Location");
        if (!isAllBlank(name) && !isAllBlank(artist)) {
            entries.push_back(artistTitle(artist, name));
        } else if (!isAllBlank(name)) {
            entries.emplace_back(name);
        } else if (!isAllBlank(location)) {
            entries.push_back(displayName(location));
        }
    }
    return entries;
}

// ---- Audacious: key=value lines, split at the first '=', without the
// blanks around either part.

std::optional<std::pair<std::string_view, std::string_view>> keyAndValue(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair(withoutBlanksAround(line.substr(0, equals)), withoutBlanksAround(line.substr(equals + 1)));
}

bool hasKey(std::string_view line, std::string_view key)
{
    const auto keyed = keyAndValue(line);
    return keyed && keyed->first == key;
}

// A uri= line begins a track; its title= and artist= lines, percent-decoded,
// name it, the last of each. The lines before the first track name none.
Entries audaciousEntries(std::string_view text)
{
    struct Track {
        std::string uri;
        std::string title;
        std::string artist;
    };
    std::vector<Track> tracks;
    for (const std::string_view line : linesOf(text)) {
        const auto keyed = keyAndValue(line);
        if (keyed && keyed->first == "uri") {
            tracks.push_back({std::string(keyed->second), "", ""});
        } else if (keyed && !tracks.empty() && keyed->first == "title") {
            tracks.back().title = percentDecoded(keyed->second);
        } else if (keyed && !tracks.empty() && keyed->first == "artist") {
            tracks.back().artist = percentDecoded(keyed->second);
        }
    }
    Entries entries;
    for (const Track& track : tracks) {
        if (const auto name = taggedName(track.artist, track.title)) {
            entries.push_back(*name);
        } else if (!isAllBlank(track.uri)) {
            entries.push_back(displayName(track.uri));
        }
    }
    return entries;
}

// ---- CSV exports.

using CsvRecord = std::vector<std::string>;

// The records of a CSV text and their fields, a byte at a time: a quote
// opens or closes quoting; quoted, two quotes are one '"', and commas and
// line ends (as written) are the field's; unquoted, a comma ends the field
// and a line end the record.
std::vector<CsvRecord> csvRecords(std::string_view text)
{
    std::vector<CsvRecord> records;
    CsvRecord record;
    std::string field;
    bool quoted = false;
    bool begun = false;  // a record holds at least one byte
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        begun = true;
        if (quoted && c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            ++at;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (quoted || (c != ',' && c != '\r' && c != '\n')) {
            field += c;
        } else {
            record.push_back(field);
            field.clear();
            if (c != ',') {
                records.push_back(record);
                record.clear();
                at += c == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
                begun = false;
            }
        }
    }
    if (begun) {
        record.push_back(field);
        records.push_back(record);
    }
    return records;
}

bool isNamedAnyOf(std::string_view field, std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&](std::string_view name) { return equalsIgnoringCase(withoutBlanksAround(field), name); });
}

struct CsvHeader {
    std::optional<std::size_t> title;
    std::optional<std::size_t> artist;
    std::optional<std::size_t> location;
};

// The first column of each kind, by its name in any letter case.
CsvHeader csvHeader(const CsvRecord& names)
{
    CsvHeader header;
    for (std::size_t column = 0; column < names.size(); ++column) {
        const std::string_view name = names[column];
        if (!header.title && isNamedAnyOf(name, {"track name", "title", "name", "song"})) {
            header.title = column;
        }
        if (!header.artist && isNamedAnyOf(name, {"artist name(s)", "artist name", "artist", "artists", "creator"})) {
            header.artist = column;
        }
        if (!header.location && isNamedAnyOf(name, {"track uri", "uri", "location", "path"})) {
            header.location = column;
        }
    }
    return header;
}

// The first line, as a header: its fields.
CsvRecord firstLineFields(std::string_view firstLine)
{
    const std::vector<CsvRecord> records = csvRecords(firstLine);
    return records.empty() ? CsvRecord{""} : records[0];
}

bool isCsvExportHeader(std::string_view firstLine)
{
    const CsvHeader header = csvHeader(firstLineFields(firstLine));
    return header.title && header.artist;
}

// Google Takeout's playlists, which name videos and not tracks.
bool isVideoIdHeader(std::string_view firstLine)
{
    const CsvRecord fields = firstLineFields(firstLine);
    return fields.size() > 1 && equalsIgnoringCase(withoutBlanksAround(fields[0]), "video id");
}

std::string csvField(const CsvRecord& record, std::optional<std::size_t> column)
{
    return column && *column < record.size() ? oneLine(record[*column]) : std::string();
}

// Each record after the header: Artist - Title, the title alone, else the
// location's display name.
Entries csvEntries(std::string_view text)
{
    const std::vector<CsvRecord> records = csvRecords(text);
    const CsvHeader header = csvHeader(records[0]);
    Entries entries;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const std::string title = csvField(records[i], header.title);
        const std::string artist = csvField(records[i], header.artist);
        const std::string location = csvField(records[i], header.location);
        if (!isAllBlank(title)) {
            entries.push_back(isAllBlank(artist) ? title : artistTitle(artist, title));
        } else if (!isAllBlank(location)) {
            entries.push_back(displayName(location));
        }
    }
    return entries;
}

// ---- AIMP: sections, each opened by a line #-----NAME-----#; the tracks
// are the content section's lines but blank ones and groups' headings.

bool isAimpSectionHeader(std::string_view text)
{
    return text.size() >= 12 && text.starts_with("#-----") && text.ends_with("-----#");
}

std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

Entries aimpEntries(std::string_view text)
{
    Entries entries;
    bool inContent = false;
    for (const std::string_view line : linesOf(text)) {
        const std::string_view trimmed = withoutBlanksAround(line);
        if (isAimpSectionHeader(trimmed)) {
            inContent = equalsIgnoringCase(trimmed, "#-----content-----#");
            continue;
        }
        if (!inContent || trimmed.empty() || trimmed[0] == '-') {
            continue;
        }
        std::vector<std::string_view> fields = splitAt(trimmed, '|');
        fields.resize(std::max<std::size_t>(fields.size(), 3));  // path, title, artist
        if (const auto name = taggedName(fields[2], fields[1])) {
            entries.push_back(*name);
        } else if (!isAllBlank(fields[0])) {
            entries.push_back(displayName(fields[0]));
        }
    }
    return entries;
}

// ---- The binary playlists, read a field at a time. A file that ends
// before a field is cut short.

struct BinaryEntries {
    Entries entries;
    bool complete = true;
};

class Fields {
public:
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}

    bool has(std::size_t size) const { return bytes_.size() - at_ >= size; }

    std::string_view take(std::size_t size)
    {
        if (!has(size)) {
            throw CutShort{};
        }
        at_ += size;
        return bytes_.substr(at_ - size, size);
    }

    std::uint64_t number(std::size_t size, bool bigEndian)
    {
        const std::string_view bytes = take(size);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[bigEndian ? i : size - 1 - i]);
        }
        return value;
    }

    struct CutShort {};

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// ---- DeaDBeeF: "DBPL", major version 1, a minor version from 1 on, the
// tracks, then the playlist's own metadata, which older files lack. Numbers
// are little-endian.

std::string_view cString(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

bool isLoadedDeadbeefPlaylist(std::string_view file)
{
    return file.size() >= 6 && file[4] == 1 && static_cast<unsigned char>(file[5]) >= 1;
}

// A tag's values are held apart by NULs; the empty ones are dropped and
// the rest shown joined with ", ".
std::string joinedValues(std::string_view value)
{
    std::string joined;
    for (const std::string_view part : splitAt(value, '\0')) {
        if (!part.empty()) {
            joined += (joined.empty() ? "" : ", ") + std::string(part);
        }
    }
    return joined;
}

BinaryEntries deadbeefEntries(std::string_view file)
{
    BinaryEntries result;
    Fields fields(file);
    try {
        fields.take(5);
        const auto minor = static_cast<unsigned>(fields.number(1, false));
        const std::uint64_t count = fields.number(4, false);
        for (std::uint64_t track = 0; track < count; ++track) {
            std::string uri;
            std::optional<std::string> title;
            std::optional<std::string> artist;
            if (minor <= 2) {
                uri = cString(fields.take(fields.number(2, false)));
                const std::uint64_t decoder = fields.number(1, false);
                if (decoder >= 20) {
                    throw Fields::CutShort{};
                }
                fields.take(decoder + 2);
            }
            fields.take(12);
            if (minor <= 2) {
                fields.take(fields.number(1, false) + 16);
            }
            if (minor >= 2) {
                fields.take(4);
            }
            const auto metadata = static_cast<std::int16_t>(fields.number(2, false));
            for (int i = 0; i < metadata; ++i) {
                const std::uint64_t keySize = fields.number(2, false);
                if (keySize >= 20000) {
                    throw Fields::CutShort{};
                }
                const std::string key(cString(fields.take(keySize)));
                const std::string_view value = fields.take(fields.number(2, false));
                if (value.size() >= 20000) {
                    continue;
                }
                const bool stored = !value.empty() && value[0] != '\0';
                if (equalsIgnoringCase(key, ":uri")) {
                    uri = cString(value);
                } else if (equalsIgnoringCase(key, "title") && !title && stored) {
                    title = joinedValues(value);
                } else if (equalsIgnoringCase(key, "artist") && !artist && stored) {
                    artist = joinedValues(value);
                }
            }
            std::optional<std::string> entry = taggedName(artist.value_or(""), title.value_or(""));
            if (!entry && !isAllBlank(uri)) {
                entry = displayName(uri);
            }
            if (entry) {
                result.entries.push_back(oneLine(*entry));
            }
        }
        if (fields.has(2)) {
            const auto metadata = static_cast<std::int16_t>(fields.number(2, false));
            for (int i = 0; i < metadata; ++i) {
                const std::uint64_t keySize = fields.number(2, false);
                if (keySize >= 20000) {
                    throw Fields::CutShort{};
                }
                fields.take(keySize);
                fields.take(fields.number(2, false));
            }
        }
    } catch (const Fields::CutShort&) {
        result.complete = false;
    }
    return result;
}

// ---- Serato: records of a tag of four bytes, a body's length of four,
// big-endian, and the body; a crate's first, its version, tells it.

constexpr std::string_view seratoCrateVersion = "1.0/Serato ScratchLive Crate";

std::string utf16BigEndian(std::string_view ascii)
{
    std::string units;
    for (const char c : ascii) {
        units += '\0';
        units += c;
    }
    return units;
}

bool isSeratoCrate(std::string_view file)
{
    if (file.size() < 8 || !file.starts_with("vrsn")) {
        return false;
    }
    Fields fields(file.substr(4));
    const std::string version = utf16BigEndian(seratoCrateVersion);
    return fields.number(4, true) >= version.size() && file.substr(8).starts_with(version);
}

// Each otrk record is a track; its ptrk record (the last, where there are
// several) holds its path.
BinaryEntries seratoEntries(std::string_view file)
{
    BinaryEntries result;
    Fields fields(file);
    try {
        while (fields.has(1)) {
            const std::string_view tag = fields.take(4);
            const std::string_view body = fields.take(fields.number(4, true));
            if (tag != "otrk") {
                continue;
            }
            Fields track(body);
            std::string path;
            while (track.has(1)) {
                const std::string_view innerTag = track.take(4);
                const std::string_view inner = track.take(track.number(4, true));
                if (innerTag == "ptrk") {
                    path = decodedUtf16(inner, true);
                }
            }
            if (!isAllBlank(path)) {
                result.entries.push_back(oneLine(displayName(path)));
            }
        }
    } catch (const Fields::CutShort&) {
        result.complete = false;
    }
    return result;
}

// ---- The XML reader: well-formed XML, with a '&' that begins no reference
// taken literally, and end tags in any case where ASX is read.

struct Attribute {
    std::string name;
    std::string value;
};

struct Element {
    std::string name;
    std::vector<Attribute> attributes;
    std::string text;  // its own character data and CDATA, references decoded
    std::size_t parent;  // its index, or noParent for the root
    bool closed = false;
};

constexpr std::size_t noParent = std::string::npos;

// The elements in the order their start tags stand, as far as the document
// is well-formed.
struct XmlDocument {
    std::vector<Element> elements;
    bool wellFormed = false;
    bool encodingUnreadable = false;  // it declares an encoding the host does not read
};

// Reads a text or attribute value whose bytes are not UTF-8.
using ReadNotUtf8 = std::function<std::string(std::string_view bytes)>;

// The value of the pseudo-attribute `encoding` of an XML declaration's
// content: pseudo-attributes are a name of letters, '=' and a value in
// either quote, with white space around each part; reading stops at
// anything else.
std::optional<std::string> declaredEncoding(std::string_view content)
{
    std::size_t at = 0;
    const auto skipSpace = [&] {
        while (at < content.size() && isXmlSpace(content[at])) {
            ++at;
        }
    };
    while (true) {
        skipSpace();
        const std::size_t nameFrom = at;
        while (at < content.size() && ((content[at] >= 'a' && content[at] <= 'z') || (content[at] >= 'A' && content[at] <= 'Z'))) {
            ++at;
        }
        const std::string_view name = content.substr(nameFrom, at - nameFrom);
        skipSpace();
        if (name.empty() || at == content.size() || content[at] != '=') {
            return std::nullopt;
        }
        ++at;
        skipSpace();
        if (at == content.size() || (content[at] != '"' && content[at] != '\'')) {
            return std::nullopt;
        }
        const std::size_t close = content.find(content[at], at + 1);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (name == "encoding") {
            return std::string(content.substr(at + 1, close - at - 1));
        }
        at = close + 1;
    }
}

// UTF-8 and UTF-16 are read as though no encoding were declared.
bool isUnicodeEncoding(std::string_view name)
{
    for (const std::string_view unicode : {"utf-8", "utf8", "utf-16", "utf-16le", "utf-16be"}) {
        if (equalsIgnoringCase(name, unicode)) {
            return true;
        }
    }
    return false;
}

std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

bool isAsxRoot(std::string_view name)
{
    return equalsIgnoringCase(localName(name), "asx");
}

// XML's NameStartChar, but for the colon, which ends a namespace prefix.
bool startsName(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || (c >= 0xC0 && c <= 0xD6) ||
           (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) || (c >= 0x370 && c <= 0x37D) ||
           (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) || (c >= 0xF900 && c <= 0xFDCF) ||
           (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

// XML's NameChar, but for the colon.
bool continuesName(char32_t c)
{
    return startsName(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

// A name, or a prefix and a local part with a colon between them.
bool isQualifiedName(std::string_view name)
{
    const std::size_t colon = name.find(':');
    const std::string_view prefix = colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? name : name.substr(colon + 1);
    const auto startsPart = [](std::string_view part) { return !part.empty() && startsName(utf8Character(part).first); };
    return startsPart(local) && local.find(':') == std::string_view::npos &&
           (colon == std::string_view::npos || startsPart(prefix));
}

bool isXmlCharacter(char32_t c)
{
    if (c < 0x20) {
        return c == '\t' || c == '\n' || c == '\r';
    }
    return (c < 0xD800 || c > 0xDFFF) && c != 0xFFFE && c != 0xFFFF && c <= 0x10FFFF;
}

// The code points 128 to 159 are control characters no title means: a
// reference to one means the Windows-1252 character of that byte.
char32_t readAsHtmlDoes(char32_t referenced)
{
    return referenced >= 0x80 && referenced <= 0x9F ? windows1252Character(static_cast<unsigned char>(referenced))
                                                    : referenced;
}

class XmlParser {
public:
    // `declaredEncodings` reads the encoding the document declares, where
    // declarations are read.
    XmlParser(std::string_view text, const Options& options) : text_(text), declaredEncodings_(options.declaredEncodings)
    {
    }

    // Character data and CDATA up to the next tag, comments and processing
    // instructions skipped; CDATA has no references.
    struct TextPiece {
        std::string_view bytes;
        bool isCdata;
    };

    XmlDocument read()
    {
        bool readable = true;
        while (readable && at_ < text_.size()) {
            readable = nextMarkupOrText();
        }
        document_.wellFormed = readable && !document_.elements.empty() && open_.empty();
        return std::move(document_);
    }

private:
    bool startsWith(std::string_view prefix) const { return text_.substr(at_).starts_with(prefix); }
    bool rootEnded() const { return !document_.elements.empty() && open_.empty(); }

    bool nextMarkupOrText()
    {
        if (text_[at_] != '<') {
            return characterData();
        }
        const bool first = !markupSeen_;
        markupSeen_ = true;
        if (startsWith("<?")) {
            return processingInstruction(first);
        }
        if (startsWith("<!--")) {
            return skipPast(4, "-->");
        }
        if (startsWith("<![CDATA[")) {
            return cdata();
        }
        if (startsWith("<!DOCTYPE")) {
            return documentType();
        }
        endText();
        if (startsWith("</")) {
            return endTag();
        }
        return startTag();
    }

    // Its target is a name, and white space or its end follows. The first
    // markup of the document, with the target xml, is the XML declaration.
    bool processingInstruction(bool first)
    {
        at_ += 2;
        const std::string target = readName();
        if (target.empty() || !(startsWith("?>") || (at_ < text_.size() && isXmlSpace(text_[at_])))) {
            return false;
        }
        const std::size_t contentFrom = at_;
        if (!skipPast(0, "?>")) {
            return false;
        }
        if (first && target == "xml") {
            return readDeclaration(text_.substr(contentFrom, at_ - 2 - contentFrom));
        }
        return true;
    }

    // The encoding it names, where declarations are read, reads every text
    // and attribute that is not UTF-8; one the host does not read ends the
    // reading.
    bool readDeclaration(std::string_view content)
    {
        const std::optional<std::string> encoding = declaredEncoding(content);
        if (!declaredEncodings_ || !encoding || isUnicodeEncoding(*encoding)) {
            return true;
        }
        if (!declaredEncodings_(*encoding, "")) {
            document_.encodingUnreadable = true;
            return false;
        }
        readNotUtf8_ = [read = declaredEncodings_, name = *encoding](std::string_view bytes) { return *read(name, bytes); };
        return true;
    }

    std::string characters(std::string_view bytes) const
    {
        return isUtf8(bytes) ? std::string(bytes) : readNotUtf8_(bytes);
    }

    // A text is told UTF-8 or not as a whole, by its raw bytes, before its
    // references are decoded.
    void endText()
    {
        std::string raw;
        for (const TextPiece& piece : textPieces_) {
            raw += piece.bytes;
        }
        const bool utf8 = isUtf8(raw);
        for (const TextPiece& piece : textPieces_) {
            const std::string characters = utf8 ? std::string(piece.bytes) : readNotUtf8_(piece.bytes);
            document_.elements[open_.back()].text += piece.isCdata ? characters : decodedReferences(characters);
        }
        textPieces_.clear();
    }

    bool skipPast(std::size_t opening, std::string_view terminator)
    {
        const std::size_t found = text_.find(terminator, at_ + opening);
        if (found == std::string_view::npos) {
            return false;
        }
        at_ = found + terminator.size();
        return true;
    }

    // Outside the root only white space; inside, no "]]>".
    bool characterData()
    {
        const std::size_t end = std::min(text_.find('<', at_), text_.size());
        const std::string_view data = text_.substr(at_, end - at_);
        at_ = end;
        if (open_.empty()) {
            return std::all_of(data.begin(), data.end(), isXmlSpace);
        }
        if (data.find("]]>") != std::string_view::npos) {
            return false;
        }
        textPieces_.push_back({data, false});
        return true;
    }

    bool cdata()
    {
        const std::size_t end = text_.find("]]>", at_ + 9);
        if (open_.empty() || end == std::string_view::npos) {
            return false;
        }
        textPieces_.push_back({text_.substr(at_ + 9, end - at_ - 9), true});
        at_ = end + 3;
        return true;
    }

    // One, with a name, before the root, and with no internal subset: that
    // could declare entities. Quoted parts may hold '>'.
    bool documentType()
    {
        at_ += 9;
        if (doctypeSeen_ || !document_.elements.empty() || skipSpaces() == 0 || readName().empty() ||
            at_ == text_.size() || !(isXmlSpace(text_[at_]) || text_[at_] == '>')) {
            return false;
        }
        doctypeSeen_ = true;
        char quote = 0;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (quote != 0) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '[') {
                return false;
            } else if (c == '>') {
                ++at_;
                return true;
            }
        }
        return false;
    }

    std::size_t skipSpaces()
    {
        const std::size_t from = at_;
        while (at_ < text_.size() && isXmlSpace(text_[at_])) {
            ++at_;
        }
        return at_ - from;
    }

    // The name characters from here on, colons among them; empty when they
    // are no name.
    std::string readName()
    {
        const std::size_t from = at_;
        while (at_ < text_.size()) {
            const auto [character, length] = utf8Character(text_.substr(at_));
            if (length == 0 || !(continuesName(character) || character == ':')) {
                break;
            }
            at_ += length;
        }
        const std::string_view name = text_.substr(from, at_ - from);
        return isQualifiedName(name) ? std::string(name) : std::string();
    }

    bool startTag()
    {
        ++at_;
        Element element{readName(), {}, "", open_.empty() ? noParent : open_.back()};
        if (element.name.empty() || rootEnded()) {
            return false;
        }
        while (true) {
            const std::size_t spaces = skipSpaces();
            if (startsWith(">") || startsWith("/>")) {
                break;
            }
            if (spaces == 0 || !attribute(element.attributes)) {
                return false;
            }
        }
        const bool empty = startsWith("/>");
        at_ += empty ? 2 : 1;
        anyCase_ = anyCase_ || (document_.elements.empty() && isAsxRoot(element.name));
        element.closed = empty;
        document_.elements.push_back(std::move(element));
        if (!empty) {
            open_.push_back(document_.elements.size() - 1);
        }
        return true;
    }

    // name = 'value' or "value", with no '<' in it, and a name no other
    // attribute of the tag has.
    bool attribute(std::vector<Attribute>& attributes)
    {
        Attribute attribute{readName(), ""};
        skipSpaces();
        if (attribute.name.empty() || !startsWith("=")) {
            return false;
        }
        ++at_;
        skipSpaces();
        if (!startsWith("\"") && !startsWith("'")) {
            return false;
        }
        const std::size_t end = text_.find(text_[at_], at_ + 1);
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view value = text_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        for (const Attribute& other : attributes) {
            if (other.name == attribute.name) {
                return false;
            }
        }
        if (value.find('<') != std::string_view::npos) {
            return false;
        }
        attribute.value = decodedReferences(characters(value));
        attributes.push_back(std::move(attribute));
        return true;
    }

    bool endTag()
    {
        at_ += 2;
        const std::string name = readName();
        skipSpaces();
        if (open_.empty() || !startsWith(">")) {
            return false;
        }
        Element& element = document_.elements[open_.back()];
        if (anyCase_ ? !equalsIgnoringCase(name, element.name) : name != element.name) {
            return false;
        }
        ++at_;
        element.closed = true;
        open_.pop_back();
        return true;
    }

    static std::string decodedReferences(std::string_view data)
    {
        std::string decoded;
        for (std::size_t at = 0; at < data.size();) {
            at += appendReference(data.substr(at), decoded);
        }
        return decoded;
    }

    // Appends what the text begins with, a reference decoded or else one
    // byte, and returns how many bytes that took.
    static std::size_t appendReference(std::string_view text, std::string& out)
    {
        constexpr std::pair<std::string_view, char> entities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&quot;", '"'}};
        for (const auto& [entity, plain] : entities) {
            if (text.starts_with(entity)) {
                out += plain;
                return entity.size();
            }
        }
        const int base = text.starts_with("&#x") ? 16 : 10;
        std::size_t at = base == 16 ? 3 : 2;
        const std::size_t digitsFrom = at;
        char32_t value = 0;
        for (; text.starts_with("&#") && at < text.size() && digitValue(text[at], base) >= 0; ++at) {
            value = std::min<char32_t>(value * base + digitValue(text[at], base), 0x110000);
        }
        if (at == digitsFrom || at == text.size() || text[at] != ';') {
            out += text[0];
            return 1;
        }
        appendUtf8(out, readAsHtmlDoes(isXmlCharacter(value) ? value : replacement));
        return at + 1;
    }

    std::string_view text_;
    Options::DeclaredEncodings declaredEncodings_;
    ReadNotUtf8 readNotUtf8_ = fromWindows1252;
    std::size_t at_ = 0;
    XmlDocument document_;
    std::vector<TextPiece> textPieces_;
    std::vector<std::size_t> open_;  // the open elements, innermost last
    bool doctypeSeen_ = false;
    bool markupSeen_ = false;
    bool anyCase_ = false;
};

// ---- Libraries: files that hold several playlists, of which one is chosen.

// A playlist of a file that holds several, with its name and its entries.
struct NamedPlaylist {
    std::string name;
    Entries entries;
};

// A file that holds several playlists: each, in document order, and for a
// DJ program's library the entry of every track of its collection, in
// order, which it shows where no playlist gives one.
struct Library {
    std::vector<NamedPlaylist> playlists;
    std::optional<Entries> collection;
};

// What a document gives: its entries, or nothing when it is no playlist;
// and for a library, whether it has no playlist of the name asked for.
struct DocumentOutcome {
    std::optional<Entries> entries;
    bool playlistNotFound = false;
};

// Of a library's playlists: the first whose name is the one asked for (the
// outer blanks of both not counting), or, where none is asked for, the
// first that gives an entry. Without one, a DJ program's library read to its
// end shows its collection (where no name was asked for), and any other an
// empty page.
DocumentOutcome chosenPlaylist(const Library& library, const std::optional<std::string>& wanted, bool wellFormed)
{
    for (const NamedPlaylist& playlist : library.playlists) {
        if (wanted ? withoutBlanksAround(playlist.name) == withoutBlanksAround(*wanted) : !playlist.entries.empty()) {
            return {playlist.entries};
        }
    }
    Entries shown;
    for (const std::string& entry : library.collection && wellFormed && !wanted ? *library.collection : Entries{}) {
        if (!entry.empty()) {
            shown.push_back(entry);
        }
    }
    return {shown, wanted.has_value()};
}

// ---- JSON: the library reads the text into a tree of what it holds, as far
// as the text is well-formed; the rules read the tree.

enum class JsonType { object, array, string, other };

struct JsonValue {
    JsonType type;
    std::string text;                                          // a string's
    std::vector<std::pair<std::string, std::size_t>> members;  // an object's keys and values, in order
    std::vector<std::size_t> elements;                         // an array's
    bool closed = false;                                       // an object or array that ended
};

struct JsonDocument {
    std::vector<JsonValue> values;  // the first is the top-level value
    bool wellFormed = false;
    std::optional<std::uint64_t> brokenAt;  // the position the library gives
};

class JsonTree final : public nlohmann::json_sax<nlohmann::json> {
public:
    JsonDocument document;

    bool null() override { return add(JsonType::other); }
    bool boolean(bool) override { return add(JsonType::other); }
    bool number_integer(number_integer_t) override { return add(JsonType::other); }
    bool number_unsigned(number_unsigned_t) override { return add(JsonType::other); }
    bool number_float(number_float_t, const string_t&) override { return add(JsonType::other); }
    bool string(string_t& text) override
    {
        add(JsonType::string);
        document.values.back().text = text;
        return true;
    }
    bool binary(binary_t&) override { return add(JsonType::other); }
    bool start_object(std::size_t) override { return open(JsonType::object); }
    bool key(string_t& name) override
    {
        key_ = name;
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonType::array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        document.brokenAt = position;
        return false;
    }

private:
    // A value begins: a member of the object open under the last key, or an
    // element of the array open.
    bool add(JsonType type)
    {
        const std::size_t index = document.values.size();
        document.values.push_back({type, "", {}, {}, false});
        if (!open_.empty()) {
            JsonValue& parent = document.values[open_.back()];
            if (parent.type == JsonType::object) {
                parent.members.emplace_back(key_, index);
            } else {
                parent.elements.push_back(index);
            }
        }
        return true;
    }

    bool open(JsonType type)
    {
        add(type);
        open_.push_back(document.values.size() - 1);
        return true;
    }

    bool close()
    {
        document.values[open_.back()].closed = true;
        open_.pop_back();
        return true;
    }

    std::vector<std::size_t> open_;
    std::string key_;
};

JsonDocument jsonDocument(std::string_view text)
{
    JsonTree tree;
    tree.document.wellFormed = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &tree);
    return std::move(tree.document);
}

enum class JsonKind { undecided, spotifyPlaylists, spotifyLibrary, jspf, none };

// The first top-level member of playlists (an array), tracks (an array) or
// playlist (an object); none for a top-level array, or an object that ended
// without one. With the member that told it.
std::pair<JsonKind, std::size_t> jsonKind(const JsonDocument& document)
{
    if (document.values.empty()) {
        return {JsonKind::undecided, 0};
    }
    const JsonValue& top = document.values[0];
    if (top.type != JsonType::object) {
        return {JsonKind::none, 0};
    }
    for (const auto& [key, index] : top.members) {
        const JsonType type = document.values[index].type;
        if (key == "playlists" && type == JsonType::array) {
            return {JsonKind::spotifyPlaylists, index};
        }
        if (key == "tracks" && type == JsonType::array) {
            return {JsonKind::spotifyLibrary, index};
        }
        if (key == "playlist" && type == JsonType::object) {
            return {JsonKind::jspf, index};
        }
    }
    return {top.closed ? JsonKind::none : JsonKind::undecided, 0};
}

// What the first block alone tells: the kind, or none where a byte of the
// block breaks the text before the kind is told; where the block ends
// first, nothing is known.
JsonKind jsonKindOfBlock(std::string_view block)
{
    const JsonDocument document = jsonDocument(block);
    const JsonKind kind = jsonKind(document).first;
    if (kind == JsonKind::undecided && document.brokenAt && *document.brokenAt <= block.size()) {
        return JsonKind::none;
    }
    return kind;
}

// The first member named `key` whose value has one of `types`.
std::optional<std::size_t> jsonMember(const JsonDocument& document, std::size_t object, std::string_view key,
                                      std::initializer_list<JsonType> types)
{
    for (const auto& [name, index] : document.values[object].members) {
        if (name == key && std::find(types.begin(), types.end(), document.values[index].type) != types.end()) {
            return index;
        }
    }
    return std::nullopt;
}

// The text of the first string named `key`, its line ends spaces.
std::string jsonText(const JsonDocument& document, std::optional<std::size_t> object, std::string_view key)
{
    const auto member = object ? jsonMember(document, *object, key, {JsonType::string}) : std::nullopt;
    return member ? oneLine(document.values[*member].text) : std::string();
}

// The objects among an array's elements that ended: each gives its entry
// then.
std::vector<std::size_t> endedObjects(const JsonDocument& document, std::optional<std::size_t> array)
{
    std::vector<std::size_t> objects;
    for (const std::size_t element : array ? document.values[*array].elements : std::vector<std::size_t>{}) {
        if (document.values[element].type == JsonType::object && document.values[element].closed) {
            objects.push_back(element);
        }
    }
    return objects;
}

void addArtistTitle(Entries& entries, const std::string& artist, const std::string& title)
{
    if (!isAllBlank(title)) {
        entries.push_back(isAllBlank(artist) ? title : artistTitle(artist, title));
    }
}

// spotify:local:ARTIST:ALBUM:TITLE:SECONDS, each part with + for a space.
std::pair<std::string, std::string> localTrack(std::string_view uri)
{
    if (!uri.starts_with("spotify:local:")) {
        return {};
    }
    std::vector<std::string_view> parts;
    std::string_view rest = uri.substr(14);
    for (std::size_t colon = rest.find(':'); colon != std::string_view::npos; colon = rest.find(':')) {
        parts.push_back(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }
    parts.push_back(rest);
    if (parts.size() < 3) {
        return {};
    }
    return {percentDecoded(parts[0], true), percentDecoded(parts[2], true)};
}

// A Spotify item: its track, else its episode, else its local file, the
// first of them that has a title.
Entries spotifyItemEntry(const JsonDocument& document, std::size_t item)
{
    const auto track = jsonMember(document, item, "track", {JsonType::object});
    const auto episode = jsonMember(document, item, "episode", {JsonType::object});
    const auto local = jsonMember(document, item, "localTrack", {JsonType::object});
    const auto [localArtist, localTitle] = localTrack(jsonText(document, local, "uri"));
    const std::pair<std::string, std::string> candidates[] = {
        {jsonText(document, track, "artistName"), jsonText(document, track, "trackName")},
        {jsonText(document, episode, "showName"), jsonText(document, episode, "episodeName")},
        {localArtist, localTitle},
    };
    Entries entry;
    for (const auto& [artist, title] : candidates) {
        if (entry.empty()) {
            addArtistTitle(entry, artist, title);
        }
    }
    return entry;
}

// Spotify's playlists, a library: each named by its first name (a string)
// before its first items array, or in the whole playlist where it has none,
// and its entries those of the items of that array.
Library spotifyPlaylists(const JsonDocument& document, std::size_t playlists)
{
    Library library;
    for (const std::size_t playlist : document.values[playlists].elements) {
        if (document.values[playlist].type != JsonType::object) {
            continue;
        }
        NamedPlaylist named;
        bool nameGiven = false;
        for (const auto& [key, member] : document.values[playlist].members) {
            if (key == "items" && document.values[member].type == JsonType::array) {
                break;
            }
            if (key == "name" && document.values[member].type == JsonType::string && !nameGiven) {
                named.name = oneLine(document.values[member].text);
                nameGiven = true;
            }
        }
        for (const std::size_t item : endedObjects(document, jsonMember(document, playlist, "items", {JsonType::array}))) {
            const Entries entry = spotifyItemEntry(document, item);
            named.entries.insert(named.entries.end(), entry.begin(), entry.end());
        }
        library.playlists.push_back(std::move(named));
    }
    return library;
}

// A JSPF track: its title, else the display name of its first location, a
// string or the first element of an array.
void addJspfTrack(Entries& entries, const JsonDocument& document, std::size_t track)
{
    const std::string title = jsonText(document, track, "title");
    const auto location = jsonMember(document, track, "location", {JsonType::string, JsonType::array});
    std::string name;
    if (location && document.values[*location].type == JsonType::string) {
        name = oneLine(document.values[*location].text);
    } else if (location && !document.values[*location].elements.empty() &&
               document.values[document.values[*location].elements[0]].type == JsonType::string) {
        name = oneLine(document.values[document.values[*location].elements[0]].text);
    }
    if (!isAllBlank(title)) {
        entries.push_back(title);
    } else if (!isAllBlank(name)) {
        entries.push_back(displayName(name));
    }
}

// The library's tracks, each by its artist and track, or where it names
// neither as a JSPF track.
Entries libraryEntries(const JsonDocument& document, std::size_t tracks)
{
    Entries entries;
    for (const std::size_t track : endedObjects(document, tracks)) {
        if (jsonMember(document, track, "artist", {JsonType::string}) || jsonMember(document, track, "track", {JsonType::string})) {
            addArtistTitle(entries, jsonText(document, track, "artist"), jsonText(document, track, "track"));
        } else {
            addJspfTrack(entries, document, track);
        }
    }
    return entries;
}

Entries jspfEntries(const JsonDocument& document, std::size_t playlist)
{
    Entries entries;
    for (const std::size_t track : endedObjects(document, jsonMember(document, playlist, "track", {JsonType::array}))) {
        addJspfTrack(entries, document, track);
    }
    return entries;
}

// What a JSON playlist gives: its entries, whether it was well-formed and a
// playlist, and for Spotify's playlists whether none has the name asked for.
struct JsonOutcome {
    DocumentOutcome read;
    bool complete;
};

// Nothing when the first block shows the text to be no playlist.
std::optional<JsonOutcome> jsonEntries(std::string_view text, std::string_view block, const std::optional<std::string>& wanted)
{
    if (jsonKindOfBlock(block) == JsonKind::none) {
        return std::nullopt;
    }
    const JsonDocument document = jsonDocument(text);
    const auto [kind, value] = jsonKind(document);
    switch (kind) {
    case JsonKind::spotifyPlaylists:
        return JsonOutcome{chosenPlaylist(spotifyPlaylists(document, value), wanted, document.wellFormed), document.wellFormed};
    case JsonKind::spotifyLibrary:
        return JsonOutcome{{libraryEntries(document, value)}, document.wellFormed};
    case JsonKind::jspf:
        return JsonOutcome{{jspfEntries(document, value)}, document.wellFormed};
    default:
        return JsonOutcome{{Entries{}}, false};
    }
}

// ---- XML playlists: which elements and attributes give the entries.

// "Artist - Title", each part without its outer blanks, or the title alone;
// nothing where the title is blank.
std::optional<std::string> artistAndTitle(std::string_view artist, std::string_view title)
{
    title = withoutBlanksAround(title);
    artist = withoutBlanksAround(artist);
    if (title.empty()) {
        return std::nullopt;
    }
    return artist.empty() ? std::string(title) : std::string(artist) + " - " + std::string(title);
}

// A text as an entry shows it: without white space at its ends, and each
// line end in it one space.
std::string cleaned(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isXmlSpace(text.back())) {
        text.remove_suffix(1);
    }
    return oneLine(text);
}

bool hasText(const std::optional<std::string>& text)
{
    return text && !isAllBlank(cleaned(*text));
}

// The entry of a title and a name, either of which may be missing.
std::optional<std::string> entryOf(const std::optional<std::string>& title, const std::optional<std::string>& name)
{
    if (hasText(title)) {
        return cleaned(*title);
    }
    if (hasText(name)) {
        return displayName(cleaned(*name));
    }
    return std::nullopt;
}

// Names match by their local part, and in ASX in any letter case.
class XmlEntries {
public:
    XmlEntries(const XmlDocument& document, bool anyCase) : elements_(document.elements), anyCase_(anyCase) {}

    bool same(std::string_view name, std::string_view wanted) const
    {
        return anyCase_ ? equalsIgnoringCase(localName(name), wanted) : localName(name) == wanted;
    }

    bool is(std::size_t index, std::string_view name) const
    {
        return index != noParent && same(elements_[index].name, name);
    }

    std::optional<std::string> attribute(std::size_t index, std::string_view name) const
    {
        for (const Attribute& attribute : elements_[index].attributes) {
            if (same(attribute.name, name)) {
                return attribute.value;
            }
        }
        return std::nullopt;
    }

    // An entry inside another is read as part of that one, not as an entry.
    template <typename IsEntry>
    bool isInsideEntry(std::size_t index, IsEntry isEntry) const
    {
        for (std::size_t parent = elements_[index].parent; parent != noParent; parent = elements_[parent].parent) {
            if (isEntry(parent)) {
                return true;
            }
        }
        return false;
    }

    // The first child of `index` named `name`, with the attribute `attribute`
    // when one is named.
    std::optional<std::size_t> firstChild(std::size_t index, std::string_view name, std::string_view attribute = "") const
    {
        for (std::size_t child = index + 1; child < elements_.size(); ++child) {
            if (elements_[child].parent == index && is(child, name) &&
                (attribute.empty() || this->attribute(child, attribute))) {
                return child;
            }
        }
        return std::nullopt;
    }

    std::optional<std::string> childText(std::size_t index, std::string_view name) const
    {
        const auto child = firstChild(index, name);
        return child ? std::optional(elements_[*child].text) : std::nullopt;
    }

    // XSPF: a track in a trackList, once it has ended, by its first title
    // or else its first location.
    Entries xspf() const
    {
        const auto isTrack = [&](std::size_t i) { return is(i, "track") && is(elements_[i].parent, "trackList"); };
        return endedEntries(isTrack, [&](std::size_t i) { return entryOf(childText(i, "title"), childText(i, "location")); });
    }

    // SMIL, WPL and ZPL: a media, audio, video or ref inside body, at its
    // start tag, by trackTitle or title or else src; with no src, or a blank
    // one, none. Inside a switch only its first such element counts.
    Entries smil() const
    {
        Entries entries;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            const auto source = attribute(i, "src");
            if (isBodyMedia(i) && isFirstOfItsSwitches(i) && hasText(source)) {
                const auto trackTitle = attribute(i, "trackTitle");
                add(entries, entryOf(hasText(trackTitle) ? trackTitle : attribute(i, "title"), source));
            }
        }
        return entries;
    }

    // ASX: an entry, once it has ended, by its first title or else the href
    // of its first ref that has one; an entryref by its href.
    Entries asx() const
    {
        const auto isEntry = [&](std::size_t i) { return is(i, "entry"); };
        Entries entries;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (isEntry(i) && !isInsideEntry(i, isEntry) && elements_[i].closed) {
                const auto ref = firstChild(i, "ref", "href");
                add(entries, entryOf(childText(i, "title"), ref ? attribute(*ref, "href") : std::nullopt));
            } else if (is(i, "entryref") && !isInsideEntry(i, isEntry)) {
                add(entries, entryOf(std::nullopt, attribute(i, "href")));
            }
        }
        return entries;
    }

    // B4S: an entry in a playlist, once it has ended, by its first Name or
    // else its Playstring.
    Entries b4s() const
    {
        const auto isEntry = [&](std::size_t i) { return is(i, "entry") && is(elements_[i].parent, "playlist"); };
        return endedEntries(isEntry, [&](std::size_t i) { return entryOf(childText(i, "Name"), attribute(i, "Playstring")); });
    }

    // Rhythmbox's playlists: each of the root's static playlists, named by
    // its name, its locations' texts once each has ended, by their names.
    Library rhythmbox() const
    {
        Library library;
        for (const std::size_t playlist : childrenOf(0)) {
            if (!is(playlist, "playlist") || attribute(playlist, "type") != "static") {
                continue;
            }
            NamedPlaylist named{cleaned(attribute(playlist, "name").value_or("")), {}};
            for (const std::size_t location : childrenOf(playlist)) {
                if (is(location, "location") && elements_[location].closed) {
                    addTrack(named.entries, entryOf(std::nullopt, elements_[location].text).value_or(""));
                }
            }
            library.playlists.push_back(std::move(named));
        }
        return library;
    }

    // A Traktor collection: the tracks of each COLLECTION by the key of
    // their first LOCATION, and the playlist nodes of each PLAYLISTS, each
    // ENTRY of a node's PLAYLIST by the key of its first PRIMARYKEY of TYPE
    // TRACK that has one, among the tracks that came before.
    Library traktor() const
    {
        Library library{{}, Entries{}};
        std::map<std::string, std::string> tracks;  // by key
        for (const std::size_t part : childrenOf(0)) {
            if (is(part, "COLLECTION")) {
                for (const std::size_t track : childrenOf(part)) {
                    if (is(track, "ENTRY")) {
                        addTraktorTrack(track, tracks, *library.collection);
                    }
                }
            } else if (is(part, "PLAYLISTS")) {
                for (const std::size_t node : playlistNodes(part, "TYPE", "PLAYLIST")) {
                    NamedPlaylist named{cleaned(attribute(node, "NAME").value_or("")), {}};
                    for (const std::size_t list : childrenOf(node)) {
                        for (const std::size_t entry : is(list, "PLAYLIST") ? childrenOf(list) : std::vector<std::size_t>{}) {
                            if (const auto key = is(entry, "ENTRY") ? traktorKey(entry) : std::nullopt) {
                                addTrack(named.entries, traktorEntry(*key, tracks));
                            }
                        }
                    }
                    library.playlists.push_back(std::move(named));
                }
            }
        }
        return library;
    }

    // A rekordbox export: the tracks of each COLLECTION by TrackID and by
    // Location, and the playlist nodes of each PLAYLISTS, each TRACK of a
    // node by its Key, a Location where the node's KeyType is 1, else a
    // TrackID, among the tracks that came before.
    Library rekordbox() const
    {
        Library library{{}, Entries{}};
        std::map<std::string, std::string> byTrackId;
        std::map<std::string, std::string> byLocation;
        for (const std::size_t part : childrenOf(0)) {
            if (is(part, "COLLECTION")) {
                for (const std::size_t track : childrenOf(part)) {
                    if (!is(track, "TRACK")) {
                        continue;
                    }
                    const std::string entry =
                        artistAndTitle(cleaned(attribute(track, "Artist").value_or("")), cleaned(attribute(track, "Name").value_or("")))
                            .value_or(displayName(cleaned(attribute(track, "Location").value_or(""))));
                    byTrackId[attribute(track, "TrackID").value_or("")] = entry;
                    byLocation[attribute(track, "Location").value_or("")] = entry;
                    library.collection->push_back(entry);
                }
            } else if (is(part, "PLAYLISTS")) {
                for (const std::size_t node : playlistNodes(part, "Type", "1")) {
                    NamedPlaylist named{cleaned(attribute(node, "Name").value_or("")), {}};
                    const auto& tracks = attribute(node, "KeyType") == "1" ? byLocation : byTrackId;
                    for (const std::size_t track : childrenOf(node)) {
                        const auto key = is(track, "TRACK") ? attribute(track, "Key") : std::nullopt;
                        if (key && tracks.contains(*key)) {
                            addTrack(named.entries, tracks.at(*key));
                        }
                    }
                    library.playlists.push_back(std::move(named));
                }
            }
        }
        return library;
    }

    // An iTunes library: each playlist of every Playlists array, named by
    // its last Name before its items, its items once each has ended, by the
    // tracks of the Tracks dictionaries that came before, in the keys of
    // every dictionary the root holds.
    Library itunes() const
    {
        std::map<std::string, std::string> tracks;  // Track ID, entry
        std::vector<NamedPlaylist> playlists;
        for (const std::size_t top : childrenOf(0)) {
            for (const auto& [key, value] : is(top, "dict") ? pairsOf(top) : Pairs{}) {
                if (key == "Tracks" && is(value, "dict")) {
                    addTracks(value, tracks);
                } else if (key == "Playlists" && is(value, "array")) {
                    addPlaylists(value, tracks, playlists);
                }
            }
        }
        return {playlists, std::nullopt};
    }

private:
    // The entries of the elements `isEntry` names, not inside another such,
    // once each has ended.
    template <typename IsEntry, typename EntryOf>
    Entries endedEntries(IsEntry isEntry, EntryOf entryOfElement) const
    {
        Entries entries;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (isEntry(i) && !isInsideEntry(i, isEntry) && elements_[i].closed) {
                add(entries, entryOfElement(i));
            }
        }
        return entries;
    }

    bool isBodyMedia(std::size_t index) const
    {
        return (is(index, "media") || is(index, "audio") || is(index, "video") || is(index, "ref")) &&
               hasAncestor(index, "body");
    }

    bool isAncestor(std::size_t ancestor, std::size_t index) const
    {
        for (std::size_t parent = elements_[index].parent; parent != noParent; parent = elements_[parent].parent) {
            if (parent == ancestor) {
                return true;
            }
        }
        return false;
    }

    bool hasAncestor(std::size_t index, std::string_view name) const
    {
        for (std::size_t parent = elements_[index].parent; parent != noParent; parent = elements_[parent].parent) {
            if (is(parent, name)) {
                return true;
            }
        }
        return false;
    }

    bool isFirstOfItsSwitches(std::size_t index) const
    {
        for (std::size_t parent = elements_[index].parent; parent != noParent; parent = elements_[parent].parent) {
            for (std::size_t other = parent + 1; other < index && is(parent, "switch"); ++other) {
                if (isBodyMedia(other) && isAncestor(parent, other)) {
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<std::size_t> childrenOf(std::size_t index) const
    {
        std::vector<std::size_t> children;
        for (std::size_t child = index + 1; child < elements_.size(); ++child) {
            if (elements_[child].parent == index) {
                children.push_back(child);
            }
        }
        return children;
    }

    // A dictionary's keys with the elements that follow them. A key followed
    // by another key has no value.
    using Pairs = std::vector<std::pair<std::string, std::size_t>>;

    Pairs pairsOf(std::size_t dict) const
    {
        const std::vector<std::size_t> children = childrenOf(dict);
        Pairs pairs;
        for (std::size_t i = 0; i + 1 < children.size(); ++i) {
            if (is(children[i], "key") && !is(children[i + 1], "key")) {
                pairs.emplace_back(cleaned(elements_[children[i]].text), children[i + 1]);
            }
        }
        return pairs;
    }

    // The text of a dictionary's value of `key`, whatever its type; the last
    // when the key is given twice.
    std::optional<std::string> valueOf(std::size_t dict, std::string_view key) const
    {
        std::optional<std::string> value;
        for (const auto& [name, element] : pairsOf(dict)) {
            if (name == key) {
                value = elements_[element].text;
            }
        }
        return value;
    }

    void addTracks(std::size_t dict, std::map<std::string, std::string>& tracks) const
    {
        for (const std::size_t track : childrenOf(dict)) {
            const auto id = valueOf(track, "Track ID");
            if (!is(track, "dict") || !id) {
                continue;
            }
            const auto name = valueOf(track, "Name");
            const auto artist = valueOf(track, "Artist");
            const auto location = valueOf(track, "Location");
            const auto entry = hasText(name) && hasText(artist) ? std::optional(cleaned(*artist) + " - " + cleaned(*name))
                                                                : entryOf(name, location);
            if (entry && !entry->empty()) {
                tracks[cleaned(*id)] = *entry;
            }
        }
    }

    // The nodes below `part` whose attribute `type` is `playlist`, in
    // document order, but for those inside another such: each is a playlist.
    std::vector<std::size_t> playlistNodes(std::size_t part, std::string_view type, std::string_view playlist) const
    {
        const auto isPlaylist = [&](std::size_t i) { return is(i, "NODE") && attribute(i, type) == playlist; };
        std::vector<std::size_t> nodes;
        for (std::size_t i = part + 1; i < elements_.size(); ++i) {
            if (isAncestor(part, i) && isPlaylist(i) && !isInsideEntry(i, isPlaylist)) {
                nodes.push_back(i);
            }
        }
        return nodes;
    }

    void addTraktorTrack(std::size_t track, std::map<std::string, std::string>& tracks, Entries& collection) const
    {
        const auto location = firstChild(track, "LOCATION");
        std::string key;
        for (const std::string_view part : {"VOLUME", "DIR", "FILE"}) {
            key += location ? attribute(*location, part).value_or("") : "";
        }
        const std::string file = location ? cleaned(attribute(*location, "FILE").value_or("")) : "";
        const std::string entry =
            artistAndTitle(cleaned(attribute(track, "ARTIST").value_or("")), cleaned(attribute(track, "TITLE").value_or("")))
                .value_or(displayName(file));
        tracks[key] = entry;
        collection.push_back(entry);
    }

    std::optional<std::string> traktorKey(std::size_t entry) const
    {
        for (const std::size_t key : childrenOf(entry)) {
            if (is(key, "PRIMARYKEY") && attribute(key, "TYPE") == "TRACK" && attribute(key, "KEY")) {
                return attribute(key, "KEY");
            }
        }
        return std::nullopt;
    }

    // The track a key names, or else the display name of the key's part
    // after its last "/:".
    static std::string traktorEntry(const std::string& key, const std::map<std::string, std::string>& tracks)
    {
        if (tracks.contains(key)) {
            return tracks.at(key);
        }
        const std::size_t separator = key.rfind("/:");
        return displayName(cleaned(separator == std::string::npos ? key : key.substr(separator + 2)));
    }

    void addPlaylists(std::size_t array, const std::map<std::string, std::string>& tracks,
                      std::vector<NamedPlaylist>& playlists) const
    {
        for (const std::size_t playlist : childrenOf(array)) {
            if (!is(playlist, "dict")) {
                continue;
            }
            NamedPlaylist named;
            bool itemsCame = false;
            for (const auto& [key, value] : pairsOf(playlist)) {
                if (key == "Name" && !itemsCame) {
                    named.name = cleaned(elements_[value].text);
                } else if (key == "Playlist Items" && is(value, "array")) {
                    itemsCame = true;
                    addItems(value, tracks, named.entries);
                }
            }
            playlists.push_back(std::move(named));
        }
    }

    void addItems(std::size_t items, const std::map<std::string, std::string>& tracks, Entries& entries) const
    {
        for (const std::size_t item : childrenOf(items)) {
            const auto id = is(item, "dict") && elements_[item].closed ? valueOf(item, "Track ID") : std::nullopt;
            if (id && tracks.contains(cleaned(*id))) {
                entries.push_back(tracks.at(cleaned(*id)));
            }
        }
    }

    static void add(Entries& entries, std::optional<std::string> entry)
    {
        if (entry) {
            entries.push_back(std::move(*entry));
        }
    }

    // A library's track that gives no entry is empty.
    static void addTrack(Entries& entries, const std::string& entry)
    {
        if (!entry.empty()) {
            entries.push_back(entry);
        }
    }

    const std::vector<Element>& elements_;
    bool anyCase_;
};

DocumentOutcome xmlEntries(const XmlDocument& document, bool isItunesLibrary, const std::optional<std::string>& wanted)
{
    if (document.elements.empty()) {
        return {};
    }
    const std::string_view root = localName(document.elements[0].name);
    if (root == "playlist") {
        return {XmlEntries(document, false).xspf()};
    }
    if (root == "smil") {
        return {XmlEntries(document, false).smil()};
    }
    if (isAsxRoot(root)) {
        return {XmlEntries(document, true).asx()};
    }
    if (root == "WinampXML") {
        return {XmlEntries(document, false).b4s()};
    }
    if (root == "plist" && isItunesLibrary) {
        return chosenPlaylist(XmlEntries(document, false).itunes(), wanted, document.wellFormed);
    }
    if (root == "rhythmdb-playlists") {
        return chosenPlaylist(XmlEntries(document, false).rhythmbox(), wanted, document.wellFormed);
    }
    if (root == "NML") {
        return chosenPlaylist(XmlEntries(document, false).traktor(), wanted, document.wellFormed);
    }
    if (root == "DJ_PLAYLISTS") {
        return chosenPlaylist(XmlEntries(document, false).rekordbox(), wanted, document.wellFormed);
    }
    return {};
}

// ---- The format, told by content: by the first 4,096 bytes from the first
// byte that is not a blank or a line end.

constexpr std::size_t formatBlock = 4096;

std::string_view withoutLeadingSpace(std::string_view text)
{
    while (!text.empty() && isXmlSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view firstLineOf(std::string_view block)
{
    const std::vector<std::string_view> lines = linesOf(block);
    return lines.empty() ? std::string_view() : lines[0];
}

// The first line that is not blank and not REM names a sheet's keyword, and
// a FILE line follows somewhere in the block.
bool isCueSheet(std::string_view block)
{
    const std::vector<std::string_view> lines = linesOf(block);
    const auto first = std::find_if(lines.begin(), lines.end(),
                                    [](std::string_view line) { return !isAllBlank(line) && !isCueKeyword(line, "rem"); });
    if (first == lines.end()) {
        return false;
    }
    constexpr std::string_view opening[] = {"performer", "title", "file", "catalog", "songwriter", "cdtextfile"};
    return std::any_of(std::begin(opening), std::end(opening),
                       [&](std::string_view keyword) { return isCueKeyword(*first, keyword); }) &&
           std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return isCueKeyword(line, "file"); });
}

// A [playlist] line with no #EXT line before it; indented lines too are
// what their first byte other than a blank says.
bool isPls(std::string_view block)
{
    for (const std::string_view line : linesOf(block)) {
        if (isHeader(line, pls.header)) {
            return true;
        }
        if (startsWithIgnoringCase(withoutLeadingBlanks(line), "#ext")) {
            return false;
        }
    }
    return false;
}

bool isHls(std::string_view block)
{
    const std::vector<std::string_view> lines = linesOf(block);
    return std::any_of(lines.begin(), lines.end(), [](std::string_view line) {
        line = withoutLeadingBlanks(line);
        return startsWithIgnoringCase(line, "#ext-x-targetduration") || startsWithIgnoringCase(line, "#ext-x-stream-inf");
    });
}

// The first line holds a title= key, and a line of the block a uri= one.
bool isAudaciousPlaylist(std::string_view block)
{
    const std::vector<std::string_view> lines = linesOf(block);
    return !lines.empty() && hasKey(lines[0], "title") &&
           std::any_of(lines.begin(), lines.end(), [](std::string_view line) { return hasKey(line, "uri"); });
}

// An XML declaration or document type after other bytes on the first line.
bool isDamagedXml(std::string_view firstLine)
{
    return firstLine.find("<?xml") != std::string_view::npos || firstLine.find("<!DOCTYPE") != std::string_view::npos;
}

// '{' first, or '[' and, after white space, '{', '[', '"' or ']'.
bool isJson(std::string_view block)
{
    const std::string_view afterBracket = withoutLeadingSpace(block.substr(block.starts_with('[') ? 1 : 0));
    return block.starts_with('{') ||
           (block.starts_with('[') && !afterBracket.empty() && std::string_view("{[\"]").find(afterBracket[0]) != std::string_view::npos);
}

// The entries of every format but XML and JSON, told by `block`, which `text`
// begins with; nothing for a text that names no tracks.
std::optional<Entries> textEntries(std::string_view text, std::string_view block, std::string_view title)
{
    const std::string_view firstLine = firstLineOf(block);
    for (const KeyedFormat* format : {&iniAsx, &potPlayer, &mpcHc}) {
        if (isHeader(firstLine, format->header)) {
            return keyedEntries(text, *format);
        }
    }
    if (isTextExportHeader(firstLine)) {
        return textExportEntries(text);
    }
    if (isAudaciousPlaylist(block)) {
        return audaciousEntries(text);
    }
    if (isHeader(firstLine, "#-----summary-----#")) {
        return aimpEntries(text);
    }
    if (isDamagedXml(firstLine)) {
        return std::nullopt;
    }
    if (isVideoIdHeader(firstLine)) {
        return std::nullopt;
    }
    if (isCsvExportHeader(firstLine)) {
        return csvEntries(text);
    }
    if (isCueSheet(block)) {
        return cueEntries(text);
    }
    if (isPls(block)) {
        return keyedEntries(text, pls);
    }
    if (isHls(block)) {
        return hlsEntries(title);
    }
    return m3uEntries(text);
}

// ---- The page and the echo.

std::string escapedMarkup(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        escaped += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    }
    return escaped;
}

std::string hexReference(char32_t value)
{
    std::string digits;
    for (; value != 0; value /= 16) {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value % 16]);
    }
    return "&#x" + digits + ";";
}

// The page's text: markup escaped, and each character outside ASCII a
// reference.
std::string htmlText(std::string_view characters)
{
    std::string escaped;
    for (std::size_t at = 0; at < characters.size();) {
        const auto [value, length] = utf8Character(characters.substr(at));
        escaped += length == 1 ? escapedMarkup(characters.substr(at, 1)) : hexReference(value);
        at += length;
    }
    return escaped;
}

Conversion written(std::string_view title, const Entries& entries, bool complete)
{
    Conversion conversion{"<HTML><TITLE> " + htmlText(charactersOf(title)) + "</TITLE><BODY>", "",
                          complete ? Outcome::written : Outcome::cannotRead};
    for (const std::string& entry : entries) {
        const std::string characters = charactersOf(withoutBlanksAround(entry));
        conversion.page += htmlText(characters) + "<br>";
        conversion.echo += characters + "\n";
    }
    if (complete) {
        conversion.page += "</BODY></HTML>";
    }
    return conversion;
}

// A library read whole without the playlist asked for writes nothing of it.
Conversion writtenOrNotFound(std::string_view title, const DocumentOutcome& outcome, bool complete)
{
    if (complete && outcome.playlistNotFound) {
        Conversion notFound = written(title, {}, false);
        notFound.outcome = Outcome::playlistNotFound;
        return notFound;
    }
    return written(title, *outcome.entries, complete);
}

}  // namespace

Conversion convert(std::string_view playlistFile, std::string_view title, const Options& options)
{
    if (playlistFile.starts_with("DBPL")) {
        if (!isLoadedDeadbeefPlaylist(playlistFile)) {
            return {"", "", Outcome::cannotRead};
        }
        const BinaryEntries read = deadbeefEntries(playlistFile);
        return written(title, read.entries, read.complete);
    }
    if (isSeratoCrate(playlistFile)) {
        const BinaryEntries read = seratoEntries(playlistFile);
        return written(title, read.entries, read.complete);
    }
    const Text file = textOf(playlistFile);
    const std::string_view text = withoutLeadingSpace(file.characters);
    const std::string_view block = text.substr(0, formatBlock);
    if (block.find('\0') != std::string_view::npos || block.starts_with("/*")) {
        return {"", "", Outcome::cannotRead};  // no text, or JSON with comments: no tracks
    }
    const std::optional<std::string> wanted =
        options.playlistName ? std::optional(charactersOf(*options.playlistName)) : std::nullopt;
    if (isJson(block)) {
        const auto json = jsonEntries(text, block, wanted);
        return json ? writtenOrNotFound(title, json->read, json->complete) : Conversion{"", "", Outcome::cannotRead};
    }
    if (!block.starts_with('<')) {
        const std::optional<Entries> entries = textEntries(text, block, title);
        return entries ? written(title, *entries, true) : Conversion{"", "", Outcome::cannotRead};
    }
    Options xmlOptions = options;
    if (file.byteOrderMarked) {
        xmlOptions.declaredEncodings = nullptr;
    }
    const XmlDocument document = XmlParser(text, xmlOptions).read();
    if (document.encodingUnreadable) {
        return {"", "", Outcome::codePageNotSupported};
    }
    const bool isItunesLibrary = block.find("<key>Tracks</key>") != std::string_view::npos;
    const DocumentOutcome outcome = xmlEntries(document, isItunesLibrary, wanted);
    if (!outcome.entries) {
        return {"", "", Outcome::cannotRead};
    }
    return writtenOrNotFound(title, outcome, document.wellFormed);
}

}  // namespace reference
