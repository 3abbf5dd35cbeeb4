#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace playlist2html {

// Which of the playlists in a file of several (a library, a service's
// export) gives the page: the first whose name is the one asked for, or,
// where none is asked for, the first that gives an entry. Names are UTF-8
// and compared as they stand once their outer blanks are dropped.
class PlaylistChoice {
public:
    explicit PlaylistChoice(std::optional<std::string> wanted = std::nullopt);

    // Whether the playlist named `name`, which is about to be read, is to
    // give its entries.
    bool wants(std::string_view name) const;

    // The playlist wanted has ended after giving `entries`; returns whether
    // the choice is made, so that no later playlist is read.
    bool ended(std::size_t entries);

    bool made() const { return made_; }
    // Whether a name is asked for: then a playlist is wanted only once its
    // name is known.
    bool byName() const { return wanted_.has_value(); }

    // At the end of the file: raises playlistNotFound where a name was asked
    // for and no playlist had it.
    void finish() const;

private:
    std::optional<std::string> wanted_;
    bool made_ = false;
};

}  // namespace playlist2html
