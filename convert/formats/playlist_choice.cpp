#include "formats/playlist_choice.h"

#include "failure.h"
#include "text/ascii_text.h"

#include <utility>

namespace playlist2html {

PlaylistChoice::PlaylistChoice(std::optional<std::string> wanted)
    : wanted_(std::move(wanted))
{
    if (wanted_) {
        *wanted_ = withoutBlanksAround(*wanted_);
    }
}

bool PlaylistChoice::wants(std::string_view name) const
{
    return !made_ && (!wanted_ || withoutBlanksAround(name) == *wanted_);
}

bool PlaylistChoice::ended(std::size_t entries)
{
    made_ = made_ || wanted_ || entries > 0;
    return made_;
}

void PlaylistChoice::finish() const
{
    if (wanted_ && !made_) {
        throw Failure{FailureCode::playlistNotFound, {}, {}, "no playlist named '" + *wanted_ + "'"};
    }
}

}  // namespace playlist2html
