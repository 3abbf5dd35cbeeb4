#include "code_pages/code_page.h"

#include <string>

namespace playlist2html {
namespace {

// Every playlist format is read as ASCII before any entry is decoded, so a
// code page that reads ASCII otherwise (EBCDIC, UTF-7) is of no use.
bool readsAsciiAsAscii(const LegacyDecoder& decoder)
{
    std::string ascii;
    for (char c = 1; c != 0x7F; ++c) {
        ascii += c;
    }
    std::string decoded;
    decoder.appendDecoded(decoded, ascii);
    return decoded == ascii;
}

}  // namespace

std::unique_ptr<LegacyDecoder> decoderForCodePage(unsigned codePage)
{
    if (codePage == 1252) {
        return std::make_unique<Windows1252Decoder>();
    }
    std::unique_ptr<LegacyDecoder> decoder = hostDecoder(codePage);
    return decoder && readsAsciiAsAscii(*decoder) ? std::move(decoder) : nullptr;
}

std::unique_ptr<LegacyDecoder> HostEncodings::decoderFor(std::string_view name) const
{
    const std::optional<unsigned> codePage = codePageOfEncoding(name);
    return codePage ? decoderForCodePage(*codePage) : nullptr;
}

}  // namespace playlist2html
