#include "page/page_writer.h"

namespace playlist2html {

PageWriter::PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title,
                       const LegacyDecoder& legacy)
    : page_(page), echo_(echo), legacy_(legacy)
{
    page_.append("<HTML><TITLE> ");
    if (!appendHtmlText(page_, title)) {
        appendHtmlText(page_, inLegacyCodePage(title));
    }
    page_.append("</TITLE><BODY>");
}

// Returns the last piece, or the rest from the first piece that is not
// ASCII. The pieces before it are ASCII in every legacy code page too, so
// they stand whichever way the rest is read.
std::string_view PageWriter::writeAsciiPiecesBeforeTheLast(std::string_view entry)
{
    while (entry.size() > longestHtmlPiece) {
        char* const echo = echo_.room(copyRoom(longestHtmlPiece));
        const EscapedAndCopied ends = writePiece(entry.substr(0, longestHtmlPiece), echo);
        if (ends.copied != echo + longestHtmlPiece) {
            break;
        }
        page_.commit(ends.escaped);
        echo_.commit(ends.copied);
        entry.remove_prefix(longestHtmlPiece);
    }
    return entry;
}

// Writes the rest of `piece`, which holds a byte outside ASCII, on from
// `read`, where the escaping stopped, in the room it wrote into. False, with
// nothing kept, when the piece is not UTF-8.
bool PageWriter::writeRestOfPiece(std::string_view piece, std::size_t read, EscapedAndCopied ends)
{
    const std::string_view rest = piece.substr(read);
    char* const escaped = writeHtmlCharacters(rest.data(), rest.data() + rest.size(), ends.escaped);
    if (escaped == nullptr) {
        return false;
    }
    std::memcpy(ends.copied, rest.data(), rest.size());
    endLine({escaped, ends.copied + rest.size()});
    return true;
}

// The general path, for an entry with a byte outside ASCII. An entry that
// is not UTF-8 is read, as a whole, in the legacy code page.
void PageWriter::writeCharacters(std::string_view text)
{
    if (appendHtmlText(page_, text)) {
        echo_.append(text);
    } else {
        writeInLegacyCodePage(text);
    }
    page_.append(pageLineEnd);
    echo_.append("\n");
}

void PageWriter::writeInLegacyCodePage(std::string_view text)
{
    decodeInPieces(legacy_, text, decoded_, [this](std::string_view characters) {
        appendHtmlText(page_, characters);
        echo_.append(characters);
    });
}

std::string_view PageWriter::inLegacyCodePage(std::string_view bytes)
{
    decoded_.clear();
    legacy_.appendDecoded(decoded_, bytes);
    return decoded_;
}

void PageWriter::finish(bool complete)
{
    if (complete && !page_.failed()) {
        page_.append("</BODY></HTML>");
    }
    page_.drain();
    echo_.flush();
}

}  // namespace playlist2html
