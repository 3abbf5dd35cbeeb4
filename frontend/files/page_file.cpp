#include "files/page_file.h"

#include "text/ascii_text.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <type_traits>

namespace playlist2html {
namespace {

// Names tried for the new file before its folder counts as full of them.
constexpr int namesToTry = 16;

// A new file's name is the page's with "." before it, and ".", the random
// part's hexadecimal digits and ".tmp" after it.
constexpr std::size_t randomDigits = 16;
constexpr std::string_view replacementEnd = ".tmp";
constexpr std::size_t replacementNameAdds = 1 + 1 + randomDigits + replacementEnd.size();

// How the names of players' playlists end, in small letters. An existing page
// so named is refused, not replaced: `playlist2html *.m3u` in a folder of two
// playlists would put the page of the first over the second.
constexpr std::array<std::string_view, 19> playlistEndings = {
    ".m3u", ".m3u8", ".pls",   ".xspf",   ".wpl",    ".zpl", ".asx",  ".cue",   ".b4s", ".smil",
    ".dpl", ".mpcpl", ".audpl", ".aimppl", ".aimppl4", ".nml", ".dbpl", ".crate", ".jspf",
};

bool namedLikeAPlaylist(const std::filesystem::path& path)
{
    const std::filesystem::path fileName = path.filename();
    std::string name;
    for (const auto unit : fileName.native()) {
        const auto code = static_cast<std::make_unsigned_t<std::remove_const_t<decltype(unit)>>>(unit);
        name += code < 0x80 ? asciiLower(static_cast<char>(code)) : '\x80';
    }
    return std::ranges::any_of(playlistEndings, [&](std::string_view ending) { return name.ends_with(ending); });
}

// Whether a unit of a name continues the character before it: a byte of a
// UTF-8 sequence after its first, or the second half of a UTF-16 pair.
template <typename Unit>
constexpr bool continuesCharacter(Unit unit)
{
    if constexpr (sizeof(Unit) == 1) {
        return (static_cast<unsigned char>(unit) & 0xC0) == 0x80;
    } else {
        return unit >= 0xDC00 && unit <= 0xDFFF;
    }
}

// `name` cut to at most `most` units, between two characters.
std::filesystem::path::string_type shortened(std::filesystem::path::string_type name, std::size_t most)
{
    if (name.size() > most) {
        std::size_t cut = most;
        while (cut > 0 && continuesCharacter(name[cut])) {
            --cut;
        }
        name.resize(cut);
    }
    return name;
}

std::string hexadecimal(std::uint64_t number)
{
    constexpr std::string_view digits = "0123456789abcdef";
    std::string text(randomDigits, '0');
    for (std::size_t i = randomDigits; i-- > 0; number >>= 4) {
        text[i] = digits[number & 0xF];
    }
    return text;
}

// A hidden name in `folder` that no user file has: the page's name, cut so
// that the whole fits the longest name the folder takes, a random part and
// ".tmp". It is made exclusively, so a clash costs a retry.
std::filesystem::path replacementName(const std::filesystem::path& folder, const std::filesystem::path& page)
{
    const std::size_t longest = longestName(folder);
    std::filesystem::path name(".");
    name += shortened(page.filename().native(), longest > replacementNameAdds ? longest - replacementNameAdds : 0);
    name += "." + hexadecimal(randomNumber()) + std::string(replacementEnd);
    return folder / name;
}

// Copies `from`, from where it stands to its end, into `to`.
bool copyRest(HostFile& from, HostFile& to)
{
    std::array<char, 64 * 1024> block;
    for (;;) {
        const std::optional<std::size_t> received = from.read(block.data(), block.size());
        if (!received || (*received > 0 && !to.write(block.data(), *received))) {
            return false;
        }
        if (*received == 0) {
            return true;
        }
    }
}

}  // namespace

PageFile::PageFile(const std::filesystem::path& page, const std::optional<FileIdentity>& playlist)
{
    if (HostFile::namesOwnDescriptor(page)) {
        // A file the program was handed open: written where it stands, never
        // renamed over what is behind it.
        page_ = HostFile::openOwnDescriptor(page);
        if (!page_ || sameFile(page_->identity(), playlist)) {
            throw Failure{FailureCode::cannotOpen};
        }
        buffer_.writeTo(*page_);
        return;
    }
    target_ = linkTarget(page);
    if (target_.filename().empty()) {
        throw Failure{FailureCode::cannotOpen};  // no name, or the name of a folder
    }
    OpenFailure failure = OpenFailure::failed;
    page_ = HostFile::openToWrite(target_, failure);
    if (!page_ && failure != OpenFailure::missing) {
        throw Failure{FailureCode::cannotOpen};
    }
    if (page_ && sameFile(page_->identity(), playlist)) {
        throw Failure{FailureCode::cannotOpen};
    }
    if (page_ && !page_->isRegular()) {
        buffer_.writeTo(*page_);  // a FIFO, a device or a terminal, written as it stands
        return;
    }
    if (page_ && (namedLikeAPlaylist(page) || namedLikeAPlaylist(target_))) {
        throw Failure{FailureCode::cannotOpen};
    }
    makeReplacement();
    buffer_.writeTo(*replacement_);
}

PageFile::~PageFile()
{
    if (replacement_ && !replacementPath_.empty()) {
        replacement_.reset();
        static_cast<void>(removeFile(replacementPath_));
    }
}

bool PageFile::sharesStandardOutput() const
{
    return replacementPath_.empty() && page_ && page_->sharesStandardOutput();
}

// The new file goes beside the page, with its permissions. Where the folder
// takes no new file, it goes to the system's temporary folder, where no name
// leads to it, and is copied into the page once whole. Any other cause, a
// full disk among them, is a failure: writing the page in place instead
// would lose the old one.
void PageFile::makeReplacement()
{
    OpenFailure failure = OpenFailure::failed;
    if (makeReplacementIn(target_.parent_path(), Lifetime::named, failure)) {
        return;
    }
    if (failure == OpenFailure::missing) {
        throw Failure{FailureCode::cannotOpen};  // no such folder
    }
    if (failure != OpenFailure::refused) {
        throw Failure{FailureCode::cannotWrite};
    }
    if (!page_) {
        throw Failure{FailureCode::cannotOpen};  // no page to copy into, and none can be made
    }
    const std::filesystem::path aside = temporaryFolder();
    if (aside.empty() || !makeReplacementIn(aside, Lifetime::untilClosed, failure)) {
        throw Failure{FailureCode::cannotWrite};
    }
    replacementPath_.clear();
}

bool PageFile::makeReplacementIn(const std::filesystem::path& folder, Lifetime lifetime, OpenFailure& failure)
{
    const HostFile* const like = lifetime == Lifetime::named && page_ ? &*page_ : nullptr;
    for (int attempt = 0; attempt < namesToTry; ++attempt) {
        replacementPath_ = replacementName(folder, target_);
        replacement_ = HostFile::create(replacementPath_, like, lifetime, failure);
        if (replacement_ || failure != OpenFailure::exists) {
            break;
        }
    }
    return replacement_.has_value();
}

void PageFile::finish()
{
    if (!replacement_) {
        if (!page_->close()) {
            throw Failure{FailureCode::cannotWrite};
        }
        return;
    }
    if (replacementPath_.empty()) {
        // Built aside: only now, whole, does it go into the page.
        if (!replacement_->rewind() || !page_->empty() || !copyRest(*replacement_, *page_) || !page_->close()) {
            throw Failure{FailureCode::cannotWrite};
        }
        return;
    }
    putInPlace();
}

// The file beside the page, closed without error, is renamed over it.
void PageFile::putInPlace()
{
    const bool written = replacement_->close();
    // Windows replaces no file that is open, not even by this program.
    const bool pageClosed = !page_ || page_->close();
    if (!written || !pageClosed) {
        throw Failure{FailureCode::cannotWrite};
    }
    if (replaceFile(replacementPath_, target_)) {
        replacement_.reset();  // its name is the page's now
    } else if (!copyIntoPage()) {
        throw Failure{FailureCode::cannotWrite};
    }
}

// Where the page cannot be replaced (another program holds it open), the
// finished page's bytes are copied into it; the new file goes with the
// PageFile.
bool PageFile::copyIntoPage()
{
    OpenFailure failure = OpenFailure::failed;
    std::optional<HostFile> page = HostFile::openToWrite(target_, failure);
    std::optional<HostFile> written = HostFile::openToRead(replacementPath_);
    return page && written && page->empty() && copyRest(*written, *page) && page->close();
}

}  // namespace playlist2html
