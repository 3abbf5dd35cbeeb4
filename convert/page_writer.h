#pragma once

#include "byte_scan.h"
#include "html_text.h"
#include "output_buffer.h"

#include <cstring>
#include <streambuf>
#include <string_view>

namespace playlist2html {

// Writes the page and the echo, the same for every playlist format: the
// page's head when made, each entry to both, and the tail at the end.
class PageWriter {
public:
    PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title);

    // The entry is read once for both: escaped into the page and copied to
    // the echo, each with its line end; a long one in pieces that fit the
    // buffers.
    void write(std::string_view entry)
    {
        if (entry.size() > longestHtmlPiece) {
            entry = writeAllButTheLastPiece(entry);
        }
        const EscapedAndCopied ends = writePiece(entry);
        std::memcpy(ends.escaped, pageLineEnd.data(), pageLineEnd.size());
        page_.commit(ends.escaped + pageLineEnd.size());
        *ends.copied = '\n';
        echo_.commit(ends.copied + 1);
    }

    // Writing on is no use once the page has failed.
    bool pageFailed() const { return page_.failed(); }
    bool echoFailed() const { return echo_.failed(); }

    // Hands on what is held: to the page with its tail when `complete`, so
    // that a page cut short does not look whole, and flushes the echo. The
    // page is left for its owner to flush and close.
    void finish(bool complete);

private:
    static constexpr std::string_view pageLineEnd = "<br>";

    // Escapes and copies `piece`, at most longestHtmlPiece bytes, into room
    // both buffers hand out, and says where each part ends.
    EscapedAndCopied writePiece(std::string_view piece)
    {
        char* const page = page_.room(escapeRoom(piece.size()));
        char* const echo = echo_.room(copyRoom(piece.size()));
        return escapeAndCopy(piece.data(), piece.data() + piece.size(), page, echo);
    }

    std::string_view writeAllButTheLastPiece(std::string_view entry);

    OutputBuffer page_;
    OutputBuffer echo_;
};

}  // namespace playlist2html
