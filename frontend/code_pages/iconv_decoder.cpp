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

    // A byte that begins no character of the code page becomes U+FFFD, and
    // the reading goes on after it.
    void appendDecoded(std::string& out, std::string_view bytes) const override
    {
        iconv(conversion_, nullptr, nullptr, nullptr, nullptr);
        auto* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        while (!convert(out, &in, &inLeft)) {
            appendUtf8(out, 0xFFFD);
            ++in;
            --inLeft;
            iconv(conversion_, nullptr, nullptr, nullptr, nullptr);
        }
        // A code page that composes characters may still hold the last one.
        convert(out, nullptr, nullptr);
    }

private:
    // Converts what is left, growing `out` as needed. False at a byte that
    // begins no character, with `in` on it.
    bool convert(std::string& out, char** in, std::size_t* inLeft) const
    {
        while (true) {
            const std::size_t used = out.size();
            const std::size_t room = 4 * (inLeft != nullptr ? *inLeft : 0) + 16;
            out.resize(used + room);
            char* to = out.data() + used;
            std::size_t toLeft = room;
            const std::size_t result = iconv(conversion_, in, inLeft, &to, &toLeft);
            out.resize(used + room - toLeft);
            if (result != static_cast<std::size_t>(-1)) {
                return true;
            }
            if (errno != E2BIG) {
                return false;  // EILSEQ, or EINVAL for a sequence cut short at the end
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
