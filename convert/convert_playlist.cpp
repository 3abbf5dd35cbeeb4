#include "convert_playlist.h"

#include "m3u_reader.h"
#include "page_writer.h"
#include "pls_reader.h"

#include <ostream>

namespace playlist2html {

PlaylistConversion::PlaylistConversion(std::istream& playlist) : input_(playlist)
{
    if (input_.format() == PlaylistFormat::xml) {
        xml_.emplace(input_.text());
    } else {
        lines_.emplace(input_.text());
    }
}

bool PlaylistConversion::writePage(std::string_view title, std::ostream& pageStream, std::ostream& echoStream)
{
    PageWriter page(*pageStream.rdbuf(), *echoStream.rdbuf(), title);
    try {
        switch (input_.format()) {
        case PlaylistFormat::m3u:
            readM3u(*lines_, page);
            break;
        case PlaylistFormat::pls:
            readPls(*lines_, page);
            break;
        case PlaylistFormat::xml:
            xml_->readInto(page);
            break;
        }
    } catch (...) {
        // Out of memory: what was converted so far still reaches the files.
        page.finish(false);
        throw;
    }
    const bool failed = lines_ ? lines_->failed() : xml_->failed();
    page.finish(!failed);
    if (failed) {
        throw FailureCode::cannotRead;
    }
    if (page.pageFailed()) {
        throw FailureCode::cannotWrite;
    }
    return !page.echoFailed();
}

void convertStream(std::istream& playlist, std::string_view title, std::ostream& page, std::ostream& echo)
{
    PlaylistConversion conversion(playlist);
    if (!conversion.writePage(title, page, echo)) {
        throw FailureCode::cannotWrite;
    }
}

}  // namespace playlist2html
