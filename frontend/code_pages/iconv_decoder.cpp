#include "code_pages/code_page.h"

#include "text/utf8.h"

#include <cerrno>
#include <iconv.h>
#include <string>
#include <utility>

namespace playlist2html {
namespace {

class IconvDecoder final : public LegacyDecoder {
public:
    explicit IconvDecoder(iconv_t conversion) : conversion_(conversion) {}
    ~IconvDecoder() override { iconv_close(conversion_); }
    IconvDecoder(const IconvDecoder&) = delete;
    IconvDecoder& operator=(const IconvDecoder&) = delete;

    using LegacyDecoder::appendDecoded;

    // A byte that begins no character of the code page becomes U+FFFD, and
    // the reading goes on after it. Pieces of a text are read in one state,
    // as the text would be whole: iconv keeps a character a piece cuts
    // short, or one a code page may yet compose, for the next.
    std::size_t appendDecoded(std::string& out, std::string_view bytes, PieceOfText piece) const override
    {
        if (piece.first) {
            iconv(conversion_, nullptr, nullptr, nullptr, nullptr);
        }
        auto* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        for (int error; (error = convert(out, &in, &inLeft)) != 0;) {
            if (error == EINVAL && !piece.last) {
                break;  // a character cut short: the next piece begins with it
            }
            appendUtf8(out, 0xFFFD);
            ++in;
            --inLeft;
            iconv(conversion_, nullptr, nullptr, nullptr, nullptr);
        }
        if (piece.last) {
            // A code page that composes characters may still hold the last one.
            convert(out, nullptr, nullptr);
        }
        return bytes.size() - inLeft;
    }

private:
    // Converts what is left, growing `out` as needed. Returns 0, or at a byte
    // that begins no character, with `in` on it, iconv's error: EILSEQ, or
    // EINVAL for a sequence cut short at the end.
    int convert(std::string& out, char** in, std::size_t* inLeft) const
    {
        while (true) {
            const std::size_t used = out.size();
            const std::size_t room = 4 * (inLeft != nullptr ? *inLeft : 0) + 16;
            out.resize(used + room);
            char* to = out.data() + used;
            std::size_t toLeft = room;
            const std::size_t result = iconv(conversion_, in, inLeft, &to, &toLeft);
            const int error = result == static_cast<std::size_t>(-1) ? errno : 0;
            out.resize(used + room - toLeft);
            if (error != E2BIG) {
                return error;
            }
        }
    }

    iconv_t conversion_;
};

// glibc's name for a Windows code page: CP and its number, but for those
// that stand for an encoding of its own name.
std::string iconvName(unsigned codePage)
{
    constexpr std::pair<unsigned, const char*> ownNames[] = {
        {20866, "KOI8-R"}, {21866, "KOI8-U"}, {20932, "EUC-JP"}, {54936, "GB18030"}, {10000, "MACINTOSH"},
        {28591, "ISO-8859-1"}, {28592, "ISO-8859-2"}, {28593, "ISO-8859-3"}, {28594, "ISO-8859-4"},
        {28595, "ISO-8859-5"}, {28596, "ISO-8859-6"}, {28597, "ISO-8859-7"}, {28598, "ISO-8859-8"},
        {28599, "ISO-8859-9"}, {28603, "ISO-8859-13"}, {28605, "ISO-8859-15"},
    };
    for (const auto& [number, name] : ownNames) {
        if (number == codePage) {
            return name;
        }
    }
    // CP and the number in at least three digits: IBM's EBCDIC code page 37
    // is CP037.
    const std::string number = std::to_string(codePage);
    return "CP" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
}

}  // namespace

std::unique_ptr<LegacyDecoder> hostDecoder(unsigned codePage)
{
    const iconv_t conversion = iconv_open("UTF-8", iconvName(codePage).c_str());
    if (conversion == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    return std::make_unique<IconvDecoder>(conversion);
}

}  // namespace playlist2html
