#pragma once

#include "byte_source.h"
#include "legacy_decoder.h"
#include "page_writer.h"
#include "xml_reader.h"

#include <string_view>

namespace playlist2html {

// Which elements and attributes of an XML playlist name what: one entry per
// `entry` element (a child of `entryParent`, when that is named), titled by
// the text of its child `titleElement` or its own attribute
// `titleAttribute`, and else named by the display name of its child
// `nameElement` (its text, or its attribute `nameAttribute`) or of its own
// attribute `nameAttribute`.
struct XmlEntryRules {
    std::string_view entry;
    std::string_view entryParent;
    std::string_view titleElement;
    std::string_view titleAttribute;
    std::string_view nameElement;
    std::string_view nameAttribute;
    bool needsName;  // no entry without a name, however titled
    bool anyCase;    // element and attribute names in any letter case
};

// XSPF, as VLC, Audacious, Strawberry and Last.fm write it.
inline constexpr XmlEntryRules xspfRules{"track", "trackList", "title", "", "location", "", false, false};
// Windows Media Player's WPL and Zune's ZPL.
inline constexpr XmlEntryRules wplRules{"media", "seq", "", "trackTitle", "", "src", true, false};
// ASX, as radio stations hand it out.
inline constexpr XmlEntryRules asxRules{"entry", "", "title", "", "ref", "href", false, true};

// An XML playlist. Made, it has read the prolog and the root's start tag,
// which tells the format by its local name: `playlist` is XSPF, `smil` WPL
// or ZPL, `asx` in any letter case ASX. It raises cannotRead for any other
// root, a document type with an internal subset, or a document that ends or
// breaks before its root.
class XmlPlaylist {
public:
    XmlPlaylist(ByteSource& text, const LegacyDecoder& legacy);

    void readInto(PageWriter& page);
    bool failed() const { return xml_.failed(); }

private:
    XmlReader xml_;
    const XmlEntryRules* rules_ = nullptr;
};

}  // namespace playlist2html
