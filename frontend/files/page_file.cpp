#include "files/page_file.h"

#include "console/interrupt.h"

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

bool isMissing(std::error_code error)
{
    return error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
}

// A folder that takes no new file: its permissions, or a disk mounted
// read-only. Any other failure to make one (a full disk or quota) is no
// reason to write the page anywhere else.
bool takesNoNewFile(std::error_code error)
{
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system;
}

// Copies `from`, from where it stands to its end, into `to`.
std::error_code copyRest(HostFile& from, HostFile& to)
{
    std::array<char, 64 * 1024> block;
    for (;;) {
        std::error_code error;
        const std::size_t received = from.read(block.data(), block.size(), error);
        if (error || received == 0) {
            return error;
        }
        if ((error = to.write(block.data(), received))) {
            return error;
        }
    }
}

}  // namespace

PageFile::PageFile(const PathArgument& page, const std::optional<FileIdentity>& playlist) : name_(page.text)
{
    std::error_code error;
    if (HostFile::namesOwnDescriptor(page.path)) {
        // A file the program was handed open: written where it stands, never
        // renamed over what is behind it.
        page_ = HostFile::openOwnDescriptor(page.path, error);
        if (!page_) {
            raise(FailureCode::cannotOpen, error);
        }
        if (sameFile(page_->identity(), playlist)) {
            raise(FailureCode::cannotOpen, {}, "the page is the playlist");
        }
        buffer_.writeTo(*page_);
        return;
    }
    target_ = linkTarget(page.path);
    if (target_.filename().empty()) {
        raise(FailureCode::cannotOpen, {}, "no file name");  // no name, or the name of a folder
    }
    page_ = HostFile::openToWrite(target_, error);
    if (!page_ && error != std::errc::no_such_file_or_directory) {
        raise(FailureCode::cannotOpen, error);
    }
    if (page_ && sameFile(page_->identity(), playlist)) {
        raise(FailureCode::cannotOpen, {}, "the page is the playlist");
    }
    if (page_ && !page_->isRegular()) {
        buffer_.writeTo(*page_);  // a FIFO, a device or a terminal, written as it stands
        return;
    }
    if (page_ && (namedLikeAPlaylist(page.path) || namedLikeAPlaylist(target_))) {
        raise(FailureCode::cannotOpen, {}, "named like a playlist, which is not replaced");
    }
    makeReplacement();
    buffer_.writeTo(*replacement_);
}

PageFile::~PageFile()
{
    if (replacement_ && !replacementPath_.empty()) {
        replacement_.reset();
        static_cast<void>(goneFromInterrupt([&] { return removeFile(replacementPath_); }));
    }
}

void PageFile::raise(FailureCode code, std::error_code error, std::string cause) const
{
    throw Failure{code, name_, error, std::move(cause)};
}

Failure PageFile::writeFailure(std::error_code conversionError) const
{
    return Failure{FailureCode::cannotWrite, name_, buffer_.error() ? buffer_.error() : conversionError};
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
    std::error_code error = makeReplacementIn(target_.parent_path(), Lifetime::named);
    if (!error) {
        return;
    }
    if (isMissing(error)) {
        raise(FailureCode::cannotOpen, error);  // no such folder
    }
    if (!takesNoNewFile(error)) {
        raise(FailureCode::cannotWrite, error);
    }
    if (!page_) {
        raise(FailureCode::cannotOpen, error);  // no page to copy into, and none can be made
    }
    const std::filesystem::path aside = temporaryFolder();
    if (aside.empty()) {
        raise(FailureCode::cannotWrite, {}, "no temporary folder");
    }
    if ((error = makeReplacementIn(aside, Lifetime::untilClosed))) {
        raise(FailureCode::cannotWrite, error);
    }
    replacementPath_.clear();
}

std::error_code PageFile::makeReplacementIn(const std::filesystem::path& folder, Lifetime lifetime)
{
    const HostFile* const like = lifetime == Lifetime::named && page_ ? &*page_ : nullptr;
    std::error_code error;
    for (int attempt = 0; attempt < namesToTry; ++attempt) {
        error.clear();
        replacementPath_ = replacementName(folder, target_);
        const auto create = [&] {
            replacement_ = HostFile::create(replacementPath_, like, lifetime, error);
            return error;
        };
        // A file with a name is one an interrupt must not leave behind.
        error = lifetime == Lifetime::named ? madeRemovedOnInterrupt(replacementPath_, create) : create();
        if (replacement_ || error != std::errc::file_exists) {
            break;
        }
    }
    return error;
}

void PageFile::finish()
{
    if (!replacement_) {
        if (const std::error_code error = page_->close()) {
            raise(FailureCode::cannotWrite, error);
        }
        return;
    }
    if (replacementPath_.empty()) {
        // Built aside: only now, whole, does it go into the page.
        std::error_code error;
        if ((error = replacement_->rewind()) || (error = page_->empty()) ||
            (error = copyRest(*replacement_, *page_)) || (error = page_->close())) {
            raise(FailureCode::cannotWrite, error);
        }
        return;
    }
    putInPlace();
}

// The file beside the page, closed without error, is renamed over it.
void PageFile::putInPlace()
{
    const std::error_code notWritten = replacement_->close();
    // Windows replaces no file that is open, not even by this program.
    const std::error_code pageNotClosed = page_ ? page_->close() : std::error_code();
    if (notWritten || pageNotClosed) {
        raise(FailureCode::cannotWrite, notWritten ? notWritten : pageNotClosed);
    }
    const auto replace = [&] { return replaceFile(replacementPath_, target_); };
    if (const std::error_code notReplaced = goneFromInterrupt(replace); !notReplaced) {
        replacement_.reset();  // its name is the page's now
    } else if (const std::error_code notCopied = goneFromInterrupt([&] { return copyIntoPage(); })) {
        raise(FailureCode::cannotWrite, notCopied);
    }
}

// Where the page cannot be replaced (another program holds it open), the
// finished page's bytes are copied into it; the new file goes with the
// PageFile.
std::error_code PageFile::copyIntoPage()
{
    std::error_code error;
    std::optional<HostFile> page = HostFile::openToWrite(target_, error);
    std::optional<HostFile> written = page ? HostFile::openToRead(replacementPath_, error) : std::nullopt;
    if (!written) {
        return error;
    }
    if ((error = page->empty()) || (error = copyRest(*written, *page))) {
        return error;
    }
    return page->close();
}

}  // namespace playlist2html
