#include "formats/serato_crate.h"

#include "failure.h"
#include "io/byte_sources.h"
#include "page/page_writer.h"
#include "readers/binary_reader.h"
#include "text/ascii_text.h"
#include "text/display_name.h"
#include "text/utf16_decoder.h"

#include <cstdint>
#include <string>

namespace playlist2html {
namespace {

constexpr std::size_t recordHeaderSize = 8;

struct RecordHeader {
    std::string tag;
    std::uint64_t bodySize;
};

RecordHeader takeRecordHeader(BinaryReader& file)
{
    const std::string_view header = file.take(recordHeaderSize);
    return {std::string(header.substr(0, 4)), unsignedOf(header.substr(4), ByteOrder::bigEndian)};
}

// A track's records: its path, and others passed over. Of a path given
// twice, the last counts.
void takeTrackPath(BinaryReader& file, std::uint64_t trackSize, std::string& path)
{
    path.clear();
    while (trackSize > 0) {
        if (trackSize < recordHeaderSize) {
            throw Failure{FailureCode::cannotRead};
        }
        const RecordHeader record = takeRecordHeader(file);
        trackSize -= recordHeaderSize;
        if (record.bodySize > trackSize) {
            throw Failure{FailureCode::cannotRead};
        }
        trackSize -= record.bodySize;
        if (record.tag == "ptrk") {
            path.clear();
            appendUtf16(path, file.take(static_cast<std::size_t>(record.bodySize)), ByteOrder::bigEndian);
        } else {
            file.skip(record.bodySize);
        }
    }
}

}  // namespace

void readSeratoCrate(ByteSource& bytes, PageWriter& page)
{
    BinaryReader file(bytes);
    std::string path;
    std::string scratch;
    while (!page.pageFailed() && file.has(1)) {
        const RecordHeader record = takeRecordHeader(file);
        if (record.tag != "otrk") {
            file.skip(record.bodySize);
            continue;
        }
        takeTrackPath(file, record.bodySize, path);
        if (!isBlank(path)) {
            // A path may hold line ends; an entry is one line.
            std::string name(displayName(path, scratch));
            joinLines(name);
            page.write(name);
        }
    }
}

}  // namespace playlist2html
