#pragma once

#include "legacy_decoder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace playlist2html {

// An entry that is not UTF-8 is read in a Windows code page, which the host
// decodes: through iconv on Linux, MultiByteToWideChar on Windows.

// The host's decoder for Windows code page `codePage`, or null when the host
// cannot decode it.
std::unique_ptr<LegacyDecoder> hostDecoder(unsigned codePage);

// The decoder for Windows code page `codePage`, or null when it is not
// supported: the host cannot decode it, or it does not read ASCII as ASCII.
// Windows-1252 is the conversion's own table on every host, so that both
// read it alike.
std::unique_ptr<LegacyDecoder> decoderForCodePage(unsigned codePage);

// The code page read when none is asked for: on Windows the system's ANSI
// code page, which Windows players write in; elsewhere the one Windows has
// for the language of the user's locale, as the same user's Windows would.
unsigned systemCodePage();

// The Windows code page that reads the 8-bit encoding an XML document
// declares by `name` (as IANA spells it, or a usual alias, in any letter
// case), or nothing for a name it does not know.
std::optional<unsigned> codePageOfEncoding(std::string_view name);

// The host's decoders of the encodings XML documents declare, by their names.
class HostEncodings final : public DeclaredEncodings {
public:
    std::unique_ptr<LegacyDecoder> decoderFor(std::string_view name) const override;
};

#ifndef _WIN32
// The ANSI code page Windows has for the language (and for Chinese the
// territory) of a locale name such as ru_RU.UTF-8; 1252 for any other.
unsigned ansiCodePageOfLocale(std::string_view localeName);
#endif

}  // namespace playlist2html
