#pragma once

#include "io/output_buffer.h"
#include "legacy_decoder.h"
#include "page/html_text.h"
#include "scan/byte_scan.h"
#include "text/ascii_text.h"

#include <algorithm>
#include <cstring>
#include <streambuf>
#include <string>
#include <string_view>
#include <system_error>

namespace playlist2html {

// Writes the page and the echo, the same for every playlist format: the
// page's head when made, each entry to both, and the tail at the end. Every
// entry, and the title, is read as UTF-8 when it is valid UTF-8 and else in
// the legacy code page of `legacy`; the page gets its characters outside
// ASCII as references, the echo as UTF-8.
class PageWriter {
public:
    PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title, const LegacyDecoder& legacy);

    // An entry without the blanks around it, as players show it. Most are
    // ASCII: read once for both, escaped into the page and copied to the
    // echo, each with its line end; a long one in pieces that fit the
    // buffers. Any other takes the general path from its first piece that
    // is not ASCII.
    void write(std::string_view entry)
    {
        // Most entries begin and end with a byte above the space, which no
        // blank is: one comparison tells.
        if (!entry.empty() && std::min(static_cast<unsigned char>(entry.front()), static_cast<unsigned char>(entry.back())) <= ' ') {
            entry = withoutBlanksAround(entry);
        }
        if (entry.size() > longestHtmlPiece) {
            entry = writeAsciiPiecesBeforeTheLast(entry);
        }
        if (entry.size() <= longestHtmlPiece) {
            char* const echo = echo_.room(copyRoom(entry.size()));
            const EscapedAndCopied ends = writePiece(entry, echo);
            const auto read = static_cast<std::size_t>(ends.copied - echo);
            if (read == entry.size()) {
                endLine(ends);
                return;
            }
            if (writeRestOfPiece(entry, read, ends)) {
                return;
            }
        }
        writeCharacters(entry);
    }

    // Writing on is no use once the page has failed.
    bool pageFailed() const { return page_.failed(); }
    bool echoFailed() const { return echo_.failed(); }
    std::error_code pageError() const { return page_.error(); }

    // Hands on what is held: to the page with its tail when `complete`, so
    // that a page cut short does not look whole, and flushes the echo. The
    // page is left for its owner to flush and close.
    void finish(bool complete);

private:
    static constexpr std::string_view pageLineEnd = "<br>";

    // Escapes `piece`, at most longestHtmlPiece bytes, into room the page
    // hands out, and copies it to `echo`, room the echo handed out, up to
    // where a byte outside ASCII stops it: the copy's length tells how far.
    // Nothing is kept yet.
    EscapedAndCopied writePiece(std::string_view piece, char* echo)
    {
        char* const page = page_.room(escapeRoom(piece.size()));
        return escapeAndCopy(piece.data(), piece.data() + piece.size(), page, echo);
    }

    void endLine(EscapedAndCopied ends)
    {
        std::memcpy(ends.escaped, pageLineEnd.data(), pageLineEnd.size());
        page_.commit(ends.escaped + pageLineEnd.size());
        *ends.copied = '\n';
        echo_.commit(ends.copied + 1);
    }

    std::string_view writeAsciiPiecesBeforeTheLast(std::string_view entry);
    bool writeRestOfPiece(std::string_view piece, std::size_t read, EscapedAndCopied ends);
    void writeCharacters(std::string_view text);
    void writeInLegacyCodePage(std::string_view text);
    std::string_view inLegacyCodePage(std::string_view bytes);

    OutputBuffer page_;
    OutputBuffer echo_;
    const LegacyDecoder& legacy_;
    std::string decoded_;  // an entry read in the legacy code page
};

}  // namespace playlist2html
