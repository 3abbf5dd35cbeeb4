#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace playlist2html {

// Reads bytes in a legacy 8-bit code page, for an entry that is not UTF-8:
// players on Windows write their playlists in the system's ANSI code page.
// The front end hands one in; the conversion knows no host.
class LegacyDecoder {
public:
    virtual ~LegacyDecoder() = default;

    // Appends the characters of `bytes` to `out` in UTF-8. A byte or sequence
    // the code page has no character for becomes U+FFFD.
    virtual void appendDecoded(std::string& out, std::string_view bytes) const = 0;
};

// Windows-1252, the ANSI code page of Western European Windows, which reads
// when no other is given. A table, the same on every host.
class Windows1252Decoder final : public LegacyDecoder {
public:
    void appendDecoded(std::string& out, std::string_view bytes) const override;
};

const LegacyDecoder& windows1252Decoder();

// The decoders of the 8-bit encodings an XML document may declare
// (`<?xml version="1.0" encoding="big5"?>`), found by the name it gives.
// The front end hands one in: it knows the host's code pages, and the
// names each goes by.
class DeclaredEncodings {
public:
    virtual ~DeclaredEncodings() = default;

    // The decoder for the encoding `name`, as IANA spells it or by a usual
    // alias, in any letter case; null when the host cannot read it.
    virtual std::unique_ptr<LegacyDecoder> decoderFor(std::string_view name) const = 0;
};

// The character of `byte` in Windows-1252. The five bytes it leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for their own code points,
// as browsers read them.
char32_t windows1252Character(unsigned char byte);

}  // namespace playlist2html
