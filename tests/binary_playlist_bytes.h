#pragma once

// DeaDBeeF's and Serato's binary playlists, built field by field as those
// programs write them.

#include <cstdint>
#include <string>
#include <vector>

namespace binary_playlist {

inline std::string littleEndian(std::uint64_t value, std::size_t size)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
    }
    return bytes;
}

inline std::string bigEndian(std::uint64_t value, std::size_t size)
{
    std::string bytes;
    for (std::size_t i = size; i-- > 0;) {
        bytes += static_cast<char>(value >> 8 * i & 0xFF);
    }
    return bytes;
}

// ---- DeaDBeeF: numbers little-endian, strings after their length.

inline std::string sized(const std::string& text)
{
    return littleEndian(text.size(), 2) + text;
}

struct Tag {
    std::string key;
    std::string value;
};

inline std::string tags(const std::vector<Tag>& pairs)
{
    std::string bytes = littleEndian(pairs.size(), 2);
    for (const Tag& pair : pairs) {
        bytes += sized(pair.key) + sized(pair.value);
    }
    return bytes;
}

// A track as the version `minor` lays it out.
inline std::string deadbeefTrack(unsigned minor, const std::string& uri, const std::vector<Tag>& metadata,
                                 const std::string& decoder = "stdmpg")
{
    std::string bytes;
    if (minor <= 2) {
        bytes += sized(uri) + static_cast<char>(decoder.size()) + decoder + littleEndian(0, 2);
    }
    bytes += littleEndian(0, 4) + littleEndian(0xFFFFFFFF, 4) + littleEndian(0x43570000, 4);  // samples, 215 s
    if (minor <= 2) {
        bytes += "\x03MP3" + std::string(16, '\0');  // its type, the replay gains
    }
    if (minor >= 2) {
        bytes += littleEndian(0, 4);  // flags
    }
    return bytes + tags(metadata);
}

inline std::string deadbeefPlaylist(unsigned minor, const std::vector<std::string>& tracks,
                                    const std::string& playlistMetadata = tags({}))
{
    std::string bytes = "DBPL\x01" + std::string(1, static_cast<char>(minor)) + littleEndian(tracks.size(), 4);
    for (const std::string& track : tracks) {
        bytes += track;
    }
    return bytes + playlistMetadata;
}

// ---- Serato: records of a tag, a length big-endian and a body; texts in
// UTF-16 big-endian.

inline std::string record(const std::string& tag, const std::string& body)
{
    return tag + bigEndian(body.size(), 4) + body;
}

inline std::string utf16BigEndian(const std::u16string& text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += bigEndian(unit, 2);
    }
    return bytes;
}

inline const std::string crateVersion = record("vrsn", utf16BigEndian(u"1.0/Serato ScratchLive Crate"));

inline std::string column(const std::u16string& name)
{
    return record("ovct", record("tvcn", utf16BigEndian(name)) + record("tvcw", utf16BigEndian(u"0")));
}

inline std::string track(const std::u16string& path)
{
    return record("otrk", record("ptrk", utf16BigEndian(path)));
}

}  // namespace binary_playlist
