#include "formats/json_playlist.h"

#include "formats/artist_title.h"
#include "readers/json_playlist_kind.h"
#include "readers/json_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace playlist2html {
namespace {

// Where a container stands in a playlist; any other is skipped whole.
enum class Role : std::uint8_t {
    top,             // the top-level object
    playlists,       // Spotify: the playlists
    playlist,        // Spotify: one playlist
    items,           // Spotify: the items of the playlist chosen
    item,            // Spotify: one item
    trackPart,       // Spotify: an item's track
    episodePart,     // Spotify: an item's episode
    localTrackPart,  // Spotify: an item's local track
    tracks,          // the library's tracks
    jspfPlaylist,    // JSPF: the playlist
    jspfTracks,      // JSPF: its tracks
    track,           // a track of the library or of JSPF
    locations,       // a track's locations
};

// The deepest that roles go: top > playlists > playlist > items > item > part.
constexpr std::size_t deepest = 6;

// The first string of a key, its line ends made spaces: an entry is one line.
struct Text {
    std::string text;
    bool given = false;

    void clear()
    {
        text.clear();
        given = false;
    }
    void take(std::string& value)
    {
        if (!given) {
            text.swap(value);
            joinLines(text);
            given = true;
        }
    }
};

struct Item {
    bool trackMet = false;
    bool episodeMet = false;
    bool localTrackMet = false;
    Text trackName;
    Text artistName;
    Text episodeName;
    Text showName;
    Text uri;
};

struct Track {
    Text artist;
    Text track;
    Text title;
    Text location;  // given by a string, or by an array whose first string it holds
    std::size_t locations = 0;
};

// A local file in a Spotify playlist: spotify:local:ARTIST:ALBUM:TITLE:SECONDS,
// each part with '+' for a space and %XX for a byte.
bool composeLocalTrack(std::string& entry, std::string_view uri)
{
    constexpr std::string_view scheme = "spotify:local:";
    if (!uri.starts_with(scheme)) {
        return false;
    }
    const std::string_view parts = uri.substr(scheme.size());
    const std::size_t artistEnd = parts.find(':');
    const std::size_t albumEnd = artistEnd == std::string_view::npos ? artistEnd : parts.find(':', artistEnd + 1);
    if (albumEnd == std::string_view::npos) {
        return false;
    }
    const std::string_view title = parts.substr(albumEnd + 1, parts.find(':', albumEnd + 1) - albumEnd - 1);
    std::string artistDecoded;
    std::string titleDecoded;
    percentDecode(parts.substr(0, artistEnd), artistDecoded, PlusSign::space);
    percentDecode(title, titleDecoded, PlusSign::space);
    return composeArtistTitle(entry, artistDecoded, titleDecoded);
}

class Reader final : public JsonEvents {
public:
    Reader(PageWriter& page, PlaylistChoice& choice) : page_(page), choice_(choice) {}

    JsonPlaylistKind kind() const { return telling_.kind(); }

    bool startObject() override { return open(JsonType::object); }
    bool startArray() override { return open(JsonType::array); }
    bool key(std::string& name) override
    {
        if (skipped_ == 0) {
            key_.swap(name);
        }
        return true;
    }
    bool string(std::string& text) override
    {
        if (skipped_ == 0) {
            static_cast<void>(roleOf(JsonType::string, &text));
        }
        return true;
    }
    bool otherValue() override
    {
        if (skipped_ == 0) {
            static_cast<void>(roleOf(JsonType::other, nullptr));
        }
        return true;
    }
    bool endObject() override { return close(); }
    bool endArray() override { return close(); }

private:
    bool open(JsonType type)
    {
        if (skipped_ > 0) {
            ++skipped_;
            return true;
        }
        const std::optional<Role> role = roleOf(type, nullptr);
        if (!role) {
            ++skipped_;
            return true;
        }
        roles_[depth_++] = *role;
        begin(*role);
        return true;
    }

    // Writing on is no use once the page has failed.
    bool close()
    {
        if (skipped_ > 0) {
            --skipped_;
            return true;
        }
        end(roles_[--depth_]);
        return !page_.pageFailed();
    }

    // What a value that begins in the container open (or the top-level
    // value) is to its rules: the role of a container, or none; a string is
    // taken where a rule reads it.
    std::optional<Role> roleOf(JsonType type, std::string* text)
    {
        if (depth_ == 0) {
            telling_.valueBegins(0, type, {});
            return type == JsonType::object ? std::optional(Role::top) : std::nullopt;
        }
        const bool object = type == JsonType::object;
        switch (roles_[depth_ - 1]) {
        case Role::top:
            return telling_.valueBegins(1, type, key_) ? std::optional(roleOfKind()) : std::nullopt;
        case Role::playlists:
            return object ? std::optional(Role::playlist) : std::nullopt;
        case Role::playlist:
            return playlistMember(type, text);
        case Role::items:
            return object ? std::optional(Role::item) : std::nullopt;
        case Role::item:
            return object ? itemPart() : std::nullopt;
        case Role::trackPart:
            takeText(text, {{"trackName", &item_.trackName}, {"artistName", &item_.artistName}});
            return std::nullopt;
        case Role::episodePart:
            takeText(text, {{"episodeName", &item_.episodeName}, {"showName", &item_.showName}});
            return std::nullopt;
        case Role::localTrackPart:
            takeText(text, {{"uri", &item_.uri}});
            return std::nullopt;
        case Role::tracks:
        case Role::jspfTracks:
            return object ? std::optional(Role::track) : std::nullopt;
        case Role::jspfPlaylist:
            return firstArray(type, "track", jspfTracksMet_) ? std::optional(Role::jspfTracks) : std::nullopt;
        case Role::track:
            return trackMember(type, text);
        case Role::locations:
            if (track_.locations++ == 0 && text != nullptr) {
                track_.location.text.swap(*text);
                joinLines(track_.location.text);
            }
            return std::nullopt;
        }
        return std::nullopt;
    }

    Role roleOfKind() const
    {
        switch (telling_.kind()) {
        case JsonPlaylistKind::spotifyPlaylists:
            return Role::playlists;
        case JsonPlaylistKind::jspf:
            return Role::jspfPlaylist;
        default:
            return Role::tracks;
        }
    }

    // The key of the member that begins is `name`, its value an array, and
    // the first such of its object.
    bool firstArray(JsonType type, std::string_view name, bool& met) const
    {
        if (type != JsonType::array || key_ != name || met) {
            return false;
        }
        met = true;
        return true;
    }

    struct NamedText {
        std::string_view key;
        Text* into;
    };

    void takeText(std::string* text, std::initializer_list<NamedText> names)
    {
        for (const NamedText& name : names) {
            if (text != nullptr && key_ == name.key) {
                name.into->take(*text);
            }
        }
    }

    // A playlist's items are read when the choice takes it, by its name as
    // it stands before them; the others are skipped.
    std::optional<Role> playlistMember(JsonType type, std::string* text)
    {
        takeText(text, {{"name", &name_}});
        if (!firstArray(type, "items", itemsMet_)) {
            return std::nullopt;
        }
        choose();
        return wanted_ ? std::optional(Role::items) : std::nullopt;
    }

    std::optional<Role> itemPart()
    {
        if (key_ == "track" && !item_.trackMet) {
            item_.trackMet = true;
            return Role::trackPart;
        }
        if (key_ == "episode" && !item_.episodeMet) {
            item_.episodeMet = true;
            return Role::episodePart;
        }
        if (key_ == "localTrack" && !item_.localTrackMet) {
            item_.localTrackMet = true;
            return Role::localTrackPart;
        }
        return std::nullopt;
    }

    std::optional<Role> trackMember(JsonType type, std::string* text)
    {
        takeText(text, {{"artist", &track_.artist}, {"track", &track_.track}, {"title", &track_.title},
                        {"location", &track_.location}});
        if (type != JsonType::array || key_ != "location" || track_.location.given) {
            return std::nullopt;
        }
        track_.location.given = true;
        return Role::locations;
    }

    void choose()
    {
        chosen_ = true;
        wanted_ = choice_.wants(name_.text);
    }

    void begin(Role role)
    {
        switch (role) {
        case Role::playlist:
            name_.clear();
            itemsMet_ = chosen_ = wanted_ = false;
            entries_ = 0;
            break;
        case Role::item:
            item_ = Item{};
            break;
        case Role::track:
            track_ = Track{};
            break;
        case Role::jspfPlaylist:
            jspfTracksMet_ = false;
            break;
        default:
            break;
        }
    }

    // A playlist without items is chosen, or not, at its end.
    void end(Role role)
    {
        switch (role) {
        case Role::top:
            telling_.topLevelEnded();
            break;
        case Role::playlist:
            if (!chosen_) {
                choose();
            }
            if (wanted_) {
                choice_.ended(entries_);
            }
            break;
        case Role::item:
            if (composeArtistTitle(entry_, item_.artistName.text, item_.trackName.text) ||
                composeArtistTitle(entry_, item_.showName.text, item_.episodeName.text) ||
                composeLocalTrack(entry_, item_.uri.text)) {
                page_.write(entry_);
                ++entries_;
            }
            break;
        case Role::track:
            writeTrack(roles_[depth_ - 1] == Role::tracks);
            break;
        default:
            break;
        }
    }

    // A library's track names its artist or track; any other is a JSPF track.
    void writeTrack(bool inLibrary)
    {
        if (inLibrary && (track_.artist.given || track_.track.given)) {
            if (composeArtistTitle(entry_, track_.artist.text, track_.track.text)) {
                page_.write(entry_);
            }
        } else if (!isBlank(track_.title.text)) {
            page_.write(track_.title.text);
        } else if (!isBlank(track_.location.text)) {
            page_.write(displayName(track_.location.text, entry_));
        }
    }

    PageWriter& page_;
    PlaylistChoice& choice_;
    JsonPlaylistKindTelling telling_;
    std::array<Role, deepest> roles_{};  // of the containers open, but those skipped
    std::size_t depth_ = 0;
    std::size_t skipped_ = 0;  // containers open inside the last one with a role
    std::string key_;          // of the member whose value comes next
    Text name_;                // of the playlist open
    bool itemsMet_ = false;
    bool chosen_ = false;  // whether the choice has seen the playlist open
    bool wanted_ = false;  // and taken it
    std::size_t entries_ = 0;
    bool jspfTracksMet_ = false;
    Item item_;
    Track track_;
    std::string entry_;
};

}  // namespace

void JsonPlaylist::readInto(PageWriter& page)
{
    Reader reader(page, choice_);
    const JsonEnd end = readJson(text_, reader);
    const bool whole = end.kind == JsonEnd::whole;
    failed_ = end.kind == JsonEnd::broken || (whole && reader.kind() == JsonPlaylistKind::none);
    if (whole && reader.kind() == JsonPlaylistKind::spotifyPlaylists) {
        choice_.finish();
    }
}

}  // namespace playlist2html
