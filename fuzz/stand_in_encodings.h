#pragma once

// A stand-in for the host's code pages, for tests and fuzzing: it reads the
// encoding "x-shifted" (in any letter case), in which each byte from 0x80 is
// the character 0x300 above it (0xC0 is U+03C0, pi), and no other. The
// converter takes it as the front end's decoders, the reference converter
// as a function; both read the same.

#include "legacy_decoder.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standIn {

inline bool reads(std::string_view name)
{
    constexpr std::string_view known = "x-shifted";
    if (name.size() != known.size()) {
        return false;
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char lower = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
        if (lower != known[i]) {
            return false;
        }
    }
    return true;
}

// U+0380 to U+03FF in UTF-8 for the bytes from 0x80.
inline std::string shifted(std::string_view bytes)
{
    std::string characters;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            characters += c;
        } else {
            const unsigned point = byte + 0x300U;
            characters += static_cast<char>(0xC0U | point >> 6);
            characters += static_cast<char>(0x80U | (point & 0x3FU));
        }
    }
    return characters;
}

// As the reference converter takes the host's encodings.
inline std::optional<std::string> characters(std::string_view name, std::string_view bytes)
{
    return reads(name) ? std::optional(shifted(bytes)) : std::nullopt;
}

// As the converter takes them; it keeps the names it was asked for.
class Encodings final : public playlist2html::DeclaredEncodings {
public:
    std::unique_ptr<playlist2html::LegacyDecoder> decoderFor(std::string_view name) const override
    {
        asked.emplace_back(name);
        return reads(name) ? std::make_unique<Shifted>() : nullptr;
    }

    mutable std::vector<std::string> asked;

private:
    struct Shifted final : playlist2html::LegacyDecoder {
        using LegacyDecoder::appendDecoded;
        // Each byte is a character: no piece cuts one short.
        std::size_t appendDecoded(std::string& out, std::string_view bytes, playlist2html::PieceOfText) const override
        {
            out += shifted(bytes);
            return bytes.size();
        }
    };
};

}  // namespace standIn
