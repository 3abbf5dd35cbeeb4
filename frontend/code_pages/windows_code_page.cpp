#include "code_pages/code_page.h"

#include "text/utf8.h"

#include <windows.h>

#include <string>

namespace playlist2html {
namespace {

class MultiByteDecoder final : public LegacyDecoder {
public:
    explicit MultiByteDecoder(UINT codePage) : codePage_(codePage)
    {
        CPINFO info{};
        maxCharSize_ = GetCPInfo(codePage, &info) ? info.MaxCharSize : 1;
    }

    using LegacyDecoder::appendDecoded;

    // Read whole when the code page maps every byte; otherwise a character
    // at a time, each byte that begins none becoming U+FFFD, as on Linux. A
    // piece of a text is read up to the last character it holds whole.
    std::size_t appendDecoded(std::string& out, std::string_view bytes, PieceOfText piece) const override
    {
        bytes = bytes.substr(0, piece.last ? bytes.size() : wholeCharacters(bytes));
        appendCharacters(out, bytes);
        return bytes.size();
    }

private:
    // The bytes of a piece up to its last whole character. A lead byte tells
    // the size of a code page's characters of one or two bytes; in the few
    // with longer ones (GB18030, UTF-8) a byte below 0x30 stands alone.
    std::size_t wholeCharacters(std::string_view bytes) const
    {
        if (maxCharSize_ > 2) {
            std::size_t end = bytes.size();
            while (end > 0 && static_cast<unsigned char>(bytes[end - 1]) >= 0x30) {
                --end;
            }
            return end == 0 ? bytes.size() : end;
        }
        std::size_t at = 0;
        while (at < bytes.size()) {
            at += IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[at])) ? 2 : 1;
        }
        return at > bytes.size() ? bytes.size() - 1 : bytes.size();
    }

    void appendCharacters(std::string& out, std::string_view bytes) const
    {
        if (appendWhole(out, bytes)) {
            return;
        }
        while (!bytes.empty()) {
            const bool lead = bytes.size() > 1 && IsDBCSLeadByteEx(codePage_, static_cast<BYTE>(bytes[0]));
            const std::size_t length = lead ? 2 : 1;
            if (appendWhole(out, bytes.substr(0, length))) {
                bytes.remove_prefix(length);
            } else {
                appendUtf8(out, 0xFFFD);
                bytes.remove_prefix(1);
            }
        }
    }

    bool appendWhole(std::string& out, std::string_view bytes) const
    {
        const int length = static_cast<int>(bytes.size());
        const int wideLength = MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
        if (wideLength <= 0) {
            return false;
        }
        std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
        MultiByteToWideChar(codePage_, MB_ERR_INVALID_CHARS, bytes.data(), length, wide.data(), wideLength);
        const int utf8Length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
        if (utf8Length <= 0) {
            return false;
        }
        const std::size_t used = out.size();
        out.resize(used + static_cast<std::size_t>(utf8Length));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, out.data() + used, utf8Length, nullptr, nullptr);
        return true;
    }

    UINT codePage_;
    UINT maxCharSize_;
};

}  // namespace

// The numbers below 4 (and 42) stand for other code pages, not for
// themselves; no playlist is written in those.
std::unique_ptr<LegacyDecoder> hostDecoder(unsigned codePage)
{
    if (codePage < 4 || codePage == CP_SYMBOL || !IsValidCodePage(codePage)) {
        return nullptr;
    }
    return std::make_unique<MultiByteDecoder>(codePage);
}

unsigned systemCodePage()
{
    return GetACP();
}

}  // namespace playlist2html
