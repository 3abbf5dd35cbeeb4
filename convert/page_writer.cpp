#include "page_writer.h"

#include "utf8.h"

namespace playlist2html {

PageWriter::PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title,
                       const LegacyDecoder& legacy)
    : page_(page), echo_(echo), legacy_(legacy)
{
    page_.append("<HTML><TITLE> ");
    appendHtmlText(page_, asUtf8(title));
    page_.append("</TITLE><BODY>");
}

// Returns the last piece, or the rest from the first piece that is not
// ASCII. The pieces before it are ASCII in every legacy code page too, so
// they stand whichever way the rest is read.
std::string_view PageWriter::writeAsciiPiecesBeforeTheLast(std::string_view entry)
{
    while (entry.size() > longestHtmlPiece) {
        const EscapedAndCopied ends = writePiece(entry.substr(0, longestHtmlPiece));
        if (ends.escaped == nullptr) {
            break;
        }
        page_.commit(ends.escaped);
        echo_.commit(ends.copied);
        entry.remove_prefix(longestHtmlPiece);
    }
    return entry;
}

// The general path, for an entry with a byte outside ASCII.
void PageWriter::writeCharacters(std::string_view text)
{
    const std::string_view utf8 = asUtf8(text);
    appendHtmlText(page_, utf8);
    page_.append(pageLineEnd);
    echo_.append(utf8);
    echo_.append("\n");
}

// An entry that is not UTF-8 is read, as a whole, in the legacy code page.
std::string_view PageWriter::asUtf8(std::string_view bytes)
{
    if (isValidUtf8(bytes)) {
        return bytes;
    }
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
