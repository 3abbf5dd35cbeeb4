#include "code_pages/code_page.h"

#include "text/utf8.h"

#include <windows.h>

#include <string>

namespace playlist2html {
namespace {

class MultiByteDecoder final : public LegacyDecoder {
public:
    explicit MultiByteDecoder(UINT codePage) : codePage_(codePage) {}

    // Read whole when the code page maps every byte; otherwise a character
    // at a time, each byte that begins none becoming U+FFFD, as on Linux.
    void appendDecoded(std::string& out, std::string_view bytes) const override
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

private:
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
