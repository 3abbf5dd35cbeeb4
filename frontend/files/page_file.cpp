#include "files/page_file.h"

#include "console/interrupt.h"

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

PageFile::PageFile(const std::filesystem::path& page, const std::optional<FileIdentity>& playlist) : target_(linkTarget(page))
{
    if (target_.filename().empty()) {
        throw Failure{FailureCode::cannotOpen};  // no name, or the name of a folder
    }
    OpenFailure failure = OpenFailure::refused;
    page_ = HostFile::openToWrite(target_, failure);
    if (!page_ && failure != OpenFailure::missing) {
        throw Failure{FailureCode::cannotOpen};
    }
    if (page_ && sameFile(page_->identity(), playlist)) {
        throw Failure{FailureCode::cannotOpen};
    }
    if ((page_ && !page_->isRegular()) || !writeBeside()) {
        // Written where it is: a FIFO or device, or a folder that takes no new file.
        if (!page_ || (page_->isRegular() && !page_->empty())) {
            throw Failure{FailureCode::cannotOpen};
        }
        buffer_.writeTo(*page_);
    }
}

PageFile::~PageFile()
{
    if (replacement_) {
        replacement_.reset();
        static_cast<void>(goneFromInterrupt([&] { return removeFile(replacementPath_); }));
    }
}

// Makes the new file beside the page, with the page's permissions.
bool PageFile::writeBeside()
{
    OpenFailure failure = OpenFailure::exists;
    for (int attempt = 0; attempt < namesToTry && failure == OpenFailure::exists; ++attempt) {
        replacementPath_ = replacementName(target_);
        if (madeRemovedOnInterrupt(replacementPath_, [&] {
                replacement_ = HostFile::create(replacementPath_, page_ ? &*page_ : nullptr, failure);
                return replacement_.has_value();
            })) {
            buffer_.writeTo(*replacement_);
            return true;
        }
    }
    return false;
}

void PageFile::finish()
{
    if (!replacement_) {
        if (!page_->close()) {
            throw Failure{FailureCode::cannotWrite};
        }
        return;
    }
    const bool written = replacement_->close();
    // Windows replaces no file that is open, not even by this program.
    const bool pageClosed = !page_ || page_->close();
    if (!written || !pageClosed) {
        throw Failure{FailureCode::cannotWrite};
    }
    if (goneFromInterrupt([&] { return replaceFile(replacementPath_, target_); })) {
        replacement_.reset();  // its name is the page's now
    } else if (!goneFromInterrupt([&] { return copyIntoPage(); })) {
        throw Failure{FailureCode::cannotWrite};
    }
}

// Where the page cannot be replaced (another program holds it open), the
// finished page's bytes are copied into it; the new file goes with the
// PageFile.
bool PageFile::copyIntoPage()
{
    OpenFailure failure = OpenFailure::refused;
    std::optional<HostFile> page = HostFile::openToWrite(target_, failure);
    std::optional<HostFile> written = HostFile::openToRead(replacementPath_);
    if (!page || !written || !page->empty()) {
        return false;
    }
    std::array<char, 64 * 1024> block;
    for (;;) {
        const std::optional<std::size_t> received = written->read(block.data(), block.size());
        if (!received || !page->write(block.data(), *received)) {
            return false;
        }
        if (*received < block.size()) {
            break;
        }
    }
    return page->close();
}

}  // namespace playlist2html
