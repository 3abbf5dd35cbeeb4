#include "page_writer.h"

namespace playlist2html {

PageWriter::PageWriter(std::streambuf& page, std::streambuf& echo, std::string_view title) : page_(page), echo_(echo)
{
    page_.append("<HTML><TITLE> ");
    appendHtmlTitle(page_, title);
    page_.append("</TITLE><BODY>");
}

void PageWriter::writeLong(std::string_view entry)
{
    appendHtmlText(page_, entry);
    page_.append(pageLineEnd);
    echo_.append(entry);
    echo_.append("\n");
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
