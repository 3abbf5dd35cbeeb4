#include "page_writer.h"

namespace playlist2html {

PageWriter::PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title) : page_(page), echo_(echo)
{
    page_.append("<HTML><TITLE> ");
    appendHtmlTitle(page_, title);
    page_.append("</TITLE><BODY>");
}

// Returns the last piece, which write() ends with the line ends.
std::string_view PageWriter::writeAllButTheLastPiece(std::string_view entry)
{
    while (entry.size() > longestHtmlPiece) {
        const EscapedAndCopied ends = writePiece(entry.substr(0, longestHtmlPiece));
        page_.commit(ends.escaped);
        echo_.commit(ends.copied);
        entry.remove_prefix(longestHtmlPiece);
    }
    return entry;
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
