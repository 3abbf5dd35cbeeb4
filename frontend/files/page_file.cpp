#include "files/page_file.h"

#include <array>
#include <random>
#include <string>

namespace playlist2html {
namespace {

// Names tried for the new file before the folder counts as taking none.
constexpr int namesToTry = 16;

// A hidden name beside the page that no user file has: the page's name, a
// random part and ".tmp". It is made exclusively, so a clash costs a retry.
std::filesystem::path replacementName(const std::filesystem::path& page)
{
    static std::random_device random;
    const std::uint64_t number = (std::uint64_t{random()} << 32) | random();
    std::filesystem::path name(".");
    name += page.filename();
    name += ".";
    name += std::to_string(number);
    name += ".tmp";
    return page.parent_path() / name;
}

}  // namespace

PageFile::PageFile(const PathArgument& page, const std::optional<FileIdentity>& playlist)
    : name_(page.text), target_(linkTarget(page.path))
{
    if (target_.filename().empty()) {
        raise(FailureCode::cannotOpen, {}, "no file name");  // no name, or the name of a folder
    }
    std::error_code error;
    page_ = HostFile::openToWrite(target_, error);
    if (!page_ && error != std::errc::no_such_file_or_directory) {
        raise(FailureCode::cannotOpen, error);
    }
    if (page_ && sameFile(page_->identity(), playlist)) {
        raise(FailureCode::cannotOpen, {}, "the page is the playlist");
    }
    if (page_ && !page_->isRegular()) {
        buffer_.writeTo(*page_);  // a FIFO or a device, written where it is
        return;
    }
    if (const std::error_code notMade = writeBeside()) {
        // A folder that takes no new file: the page is written where it is.
        if (!page_) {
            raise(FailureCode::cannotOpen, notMade);
        }
        if (const std::error_code notEmptied = page_->empty()) {
            raise(FailureCode::cannotOpen, notEmptied);
        }
        buffer_.writeTo(*page_);
    }
}

PageFile::~PageFile()
{
    if (replacement_) {
        replacement_.reset();
        static_cast<void>(removeFile(replacementPath_));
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

// Makes the new file beside the page, with the page's permissions; the
// system's error when it cannot.
std::error_code PageFile::writeBeside()
{
    std::error_code error = std::make_error_code(std::errc::file_exists);
    for (int attempt = 0; attempt < namesToTry && error == std::errc::file_exists; ++attempt) {
        error.clear();
        replacementPath_ = replacementName(target_);
        replacement_ = HostFile::create(replacementPath_, page_ ? &*page_ : nullptr, error);
        if (replacement_) {
            buffer_.writeTo(*replacement_);
            return {};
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
    const std::error_code notWritten = replacement_->close();
    // Windows replaces no file that is open, not even by this program.
    const std::error_code pageNotClosed = page_ ? page_->close() : std::error_code();
    if (notWritten || pageNotClosed) {
        raise(FailureCode::cannotWrite, notWritten ? notWritten : pageNotClosed);
    }
    if (const std::error_code notReplaced = replaceFile(replacementPath_, target_); !notReplaced) {
        replacement_.reset();  // its name is the page's now
    } else if (const std::error_code notCopied = copyIntoPage()) {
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
    if ((error = page->empty())) {
        return error;
    }
    std::array<char, 64 * 1024> block;
    for (;;) {
        const std::size_t received = written->read(block.data(), block.size(), error);
        if (error || (error = page->write(block.data(), received))) {
            return error;
        }
        if (received < block.size()) {
            break;
        }
    }
    return page->close();
}

}  // namespace playlist2html
