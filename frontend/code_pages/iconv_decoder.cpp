#include "code_pages/code_page.h"

#include "text/utf8.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace playlist2html {
namespace {

// glibc names every Windows code page CP and its number, in at least three
// digits: IBM's EBCDIC code page 37 is CP037.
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

}  // namespace

std::unique_ptr<LegacyDecoder> hostDecoder(unsigned codePage)
{
    const std::string number = std::to_string(codePage);
    const std::string name = "CP" + std::string(number.size() < 3 ? 3 - number.size() : 0, '0') + number;
    const iconv_t conversion = iconv_open("UTF-8", name.c_str());
    if (conversion == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    return std::make_unique<IconvDecoder>(conversion);
}

}  // namespace playlist2html
