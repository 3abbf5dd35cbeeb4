#include "readers/json_playlist_kind.h"

#include "readers/json_reader.h"

#include <string>

namespace playlist2html {
namespace {

struct KindKey {
    std::string_view key;
    JsonType type;
    JsonPlaylistKind kind;
};

constexpr KindKey kindKeys[] = {
    {"playlists", JsonType::array, JsonPlaylistKind::spotifyPlaylists},
    {"tracks", JsonType::array, JsonPlaylistKind::spotifyLibrary},
    {"playlist", JsonType::object, JsonPlaylistKind::jspf},
};

// Follows the first block's events until they tell the kind.
class KindOfStart final : public JsonEvents {
public:
    JsonPlaylistKind kind() const { return telling_.kind(); }

    bool startObject() override { return begins(JsonType::object, true); }
    bool startArray() override { return begins(JsonType::array, true); }
    bool key(std::string& name) override
    {
        if (depth_ == 1) {
            key_.swap(name);
        }
        return true;
    }
    bool string(std::string&) override { return begins(JsonType::string, false); }
    bool otherValue() override { return begins(JsonType::other, false); }
    bool endObject() override { return ends(); }
    bool endArray() override { return ends(); }

private:
    bool begins(JsonType type, bool opens)
    {
        if (depth_ <= 1) {
            telling_.valueBegins(depth_, type, key_);
        }
        depth_ += opens ? 1 : 0;
        return telling_.kind() == JsonPlaylistKind::undecided;
    }

    bool ends()
    {
        if (--depth_ == 0) {
            telling_.topLevelEnded();
        }
        return telling_.kind() == JsonPlaylistKind::undecided;
    }

    JsonPlaylistKindTelling telling_;
    std::size_t depth_ = 0;
    std::string key_;
};

}  // namespace

bool JsonPlaylistKindTelling::valueBegins(std::size_t depth, JsonType type, std::string_view key)
{
    if (depth == 0) {
        if (type != JsonType::object) {
            kind_ = JsonPlaylistKind::none;
        }
        return false;
    }
    if (depth != 1 || kind_ != JsonPlaylistKind::undecided) {
        return false;
    }
    for (const KindKey& kindKey : kindKeys) {
        if (key == kindKey.key && type == kindKey.type) {
            kind_ = kindKey.kind;
            return true;
        }
    }
    return false;
}

void JsonPlaylistKindTelling::topLevelEnded()
{
    if (kind_ == JsonPlaylistKind::undecided) {
        kind_ = JsonPlaylistKind::none;
    }
}

JsonPlaylistKind jsonPlaylistKindOf(std::string_view start)
{
    KindOfStart events;
    const JsonEnd end = readJson(start, events);
    // Where the block ends first, the library finds the text ended too soon:
    // that is not known before the rest is read.
    if (end.kind == JsonEnd::broken && end.position <= start.size()) {
        return JsonPlaylistKind::none;
    }
    return events.kind();
}

}  // namespace playlist2html
