#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace playlist2html {

// Where a piece of a text stands in it, for a text read in pieces.
struct PieceOfText {
    bool first = true;  // the text begins with it: the code page starts from its first state
    bool last = true;   // the text ends with it: nothing is left for a piece after it
};

// Reads bytes in a legacy 8-bit code page, for an entry that is not UTF-8:
// players on Windows write their playlists in the system's ANSI code page.
// The front end hands one in; the conversion knows no host.
class LegacyDecoder {
public:
    virtual ~LegacyDecoder() = default;

    // Appends the characters of `bytes`, a text or a piece of one, to `out`
    // in UTF-8, and returns how many of its bytes it read: all of a last
    // piece, and of any other all but the few of a character it cuts short,
    // which the next piece is to begin with. A text too long to be held
    // decoded is read so, in pieces. A byte or sequence the code page has no
    // character for becomes U+FFFD.
    virtual std::size_t appendDecoded(std::string& out, std::string_view bytes, PieceOfText piece) const = 0;

    // The same for a whole text.
    void appendDecoded(std::string& out, std::string_view bytes) const { appendDecoded(out, bytes, PieceOfText{}); }
};

// The most bytes of a text decoded at once: a longer one is read in pieces.
inline constexpr std::size_t longestLegacyPiece = 64 * 1024;

// Reads `bytes`, a text, in pieces of at most longestLegacyPiece bytes, so
// that it is never held decoded whole (its characters may take three times
// its bytes): each piece is decoded into `piece` and handed to `use`.
template <typename Use>
void decodeInPieces(const LegacyDecoder& legacy, std::string_view bytes, std::string& piece, Use use)
{
    PieceOfText where{.first = true, .last = false};
    while (!where.last) {
        where.last = bytes.size() <= longestLegacyPiece;
        piece.clear();
        bytes.remove_prefix(legacy.appendDecoded(piece, bytes.substr(0, longestLegacyPiece), where));
        use(std::string_view(piece));
        where.first = false;
    }
}

// Windows-1252, the ANSI code page of Western European Windows, which reads
// when no other is given. A table, the same on every host.
class Windows1252Decoder final : public LegacyDecoder {
public:
    using LegacyDecoder::appendDecoded;
    std::size_t appendDecoded(std::string& out, std::string_view bytes, PieceOfText piece) const override;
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
