#pragma once

#include "html_text.h"
#include "output_buffer.h"

#include <streambuf>
#include <string_view>

namespace playlist2html {

// Writes the page and the echo, the same for every playlist format: the
// page's head when made, each entry to both, and the tail at the end.
class PageWriter {
public:
    PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title);

    void write(std::string_view entry)
    {
        appendHtmlText(page_, entry);
        page_.append("<br>");
        echo_.append(entry);
        echo_.append("\n");
    }

    // Writing on is no use once the page has failed.
    bool pageFailed() const { return page_.failed(); }
    bool echoFailed() const { return echo_.failed(); }

    // Hands on what is held: to the page with its tail when `complete`, so
    // that a page cut short does not look whole, and flushes the echo. The
    // page is left for its owner to flush and close.
    void finish(bool complete);

private:
    OutputBuffer page_;
    OutputBuffer echo_;
};

}  // namespace playlist2html
