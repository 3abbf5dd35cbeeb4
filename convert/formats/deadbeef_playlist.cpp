#include "formats/deadbeef_playlist.h"

#include "failure.h"
#include "formats/artist_title.h"
#include "io/byte_sources.h"
#include "page/page_writer.h"
#include "readers/binary_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace playlist2html {
namespace {

// The numbers are written as the machine holds them, and every machine
// DeaDBeeF runs on holds them little-endian.
constexpr ByteOrder numberOrder = ByteOrder::littleEndian;

// Minor versions up to 2 keep fields an older DeaDBeeF read; the flags came
// with version 1.2.
constexpr unsigned lastMinorWithOldFields = 2;
constexpr unsigned firstMinorWithFlags = 2;

// DeaDBeeF refuses a playlist with a longer decoder's name or key; it passes
// over a longer value.
constexpr std::size_t longestDecoderName = 19;
constexpr std::size_t longestField = 19'999;

// DeaDBeeF reads its strings as C strings: a NUL ends them.
std::string_view asCString(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

std::size_t takeLength(BinaryReader& file, std::size_t size)
{
    return static_cast<std::size_t>(file.takeNumber(size, numberOrder));
}

// A tag of several values holds them apart with NULs; DeaDBeeF drops the
// empty ones and shows the rest joined with ", ".
void setMultipleValues(std::string& shown, std::string_view values)
{
    shown.clear();
    while (!values.empty()) {
        const std::string_view value = asCString(values);
        if (!value.empty()) {
            shown.append(shown.empty() ? "" : ", ").append(value);
        }
        values.remove_prefix(std::min(values.size(), value.size() + 1));
    }
}

struct Track {
    std::string uri;
    std::string title;
    std::string artist;
    bool hasTitle = false;
    bool hasArtist = false;
};

// Of a tag given twice, in any letter case, DeaDBeeF keeps the first it
// stores, and it stores none that is empty or begins with a NUL. A
// property's value (a key beginning with ':') replaces the one before.
void takeMetadata(BinaryReader& file, Track& track)
{
    const std::size_t keySize = takeLength(file, 2);
    if (keySize > longestField) {
        throw Failure{FailureCode::cannotRead};
    }
    const std::string_view key = asCString(file.take(keySize));
    const bool isUri = equalsIgnoringCase(key, ":uri");
    const bool isTitle = !track.hasTitle && equalsIgnoringCase(key, "title");
    const bool isArtist = !track.hasArtist && equalsIgnoringCase(key, "artist");
    const std::size_t valueSize = takeLength(file, 2);
    if (valueSize > longestField) {
        file.skip(valueSize);
        return;
    }
    const std::string_view value = file.take(valueSize);
    if (isUri) {
        track.uri.assign(asCString(value));
    } else if ((isTitle || isArtist) && !value.empty() && value.front() != '\0') {
        setMultipleValues(isTitle ? track.title : track.artist, value);
        (isTitle ? track.hasTitle : track.hasArtist) = true;
    }
}

void takeTrack(BinaryReader& file, unsigned minor, Track& track)
{
    track.uri.clear();
    track.title.clear();
    track.artist.clear();
    track.hasTitle = false;
    track.hasArtist = false;
    if (minor <= lastMinorWithOldFields) {
        track.uri.assign(asCString(file.take(takeLength(file, 2))));
        const std::size_t decoderSize = takeLength(file, 1);
        if (decoderSize > longestDecoderName) {
            throw Failure{FailureCode::cannotRead};
        }
        file.skip(decoderSize + 2);  // the decoder's name, the subsong's number
    }
    file.skip(3 * 4);  // the first and the last sample, the length
    if (minor <= lastMinorWithOldFields) {
        file.skip(takeLength(file, 1) + 4 * 4);  // the file's type, the replay gains
    }
    if (minor >= firstMinorWithFlags) {
        file.skip(4);
    }
    const auto count = static_cast<std::int16_t>(file.takeNumber(2, numberOrder));
    for (std::int16_t i = 0; i < count; ++i) {
        takeMetadata(file, track);
    }
}

// A tag may hold line ends; an entry is one line.
void writeTrack(const Track& track, std::string& entry, std::string& scratch, PageWriter& page)
{
    if (!composeArtistTitle(entry, track.artist, track.title)) {
        if (isBlank(track.uri)) {
            return;
        }
        entry.assign(displayName(track.uri, scratch));
    }
    joinLines(entry);
    page.write(entry);
}

// The playlist's own metadata may follow its tracks; older files end
// before it.
void passPlaylistMetadata(BinaryReader& file)
{
    if (!file.has(2)) {
        return;
    }
    const auto count = static_cast<std::int16_t>(file.takeNumber(2, numberOrder));
    for (std::int16_t i = 0; i < count; ++i) {
        const std::size_t keySize = takeLength(file, 2);
        if (keySize > longestField) {
            throw Failure{FailureCode::cannotRead};
        }
        file.skip(keySize);
        file.skip(takeLength(file, 2));
    }
}

}  // namespace

void readDeadbeefPlaylist(ByteSource& bytes, PageWriter& page)
{
    BinaryReader file(bytes);
    file.skip(5);  // "DBPL" and the major version, which the format told
    const auto minor = static_cast<unsigned>(file.takeNumber(1, numberOrder));
    const std::uint64_t count = file.takeNumber(4, numberOrder);
    Track track;
    std::string entry;
    std::string scratch;
    for (std::uint64_t i = 0; i < count && !page.pageFailed(); ++i) {
        takeTrack(file, minor, track);
        writeTrack(track, entry, scratch, page);
    }
    if (!page.pageFailed()) {
        passPlaylistMetadata(file);
    }
}

}  // namespace playlist2html
