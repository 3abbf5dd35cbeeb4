#pragma once

#include "byte_source.h"
#include "failure.h"
#include "legacy_decoder.h"
#include "readers/xml_reader.h"

#include <span>
#include <string_view>

namespace playlist2html {

class PageWriter;
class PlaylistChoice;

// Which elements and attributes of an XML playlist name what. Entries are
// of two kinds, and a playlist may hold both:
// - an `entry` element (a child of `entryParent`, when that is named) with
//   parts inside: titled by the text of its first child `titleElement`, and
//   else named by the display name of its first child `nameElement` (its
//   text, or its attribute `nameAttribute`) or, when no such child is named,
//   of its own attribute `nameAttribute`;
// - a media element, one of `mediaElements` (anywhere inside `mediaWithin`,
//   when that is named), whole in its attributes: titled by the first of
//   `mediaTitles` that is not blank, and else named by the display name of
//   `mediaSource`; without a source it gives none. Inside `alternatives`,
//   of which a player plays one, only the first media element counts.
struct XmlEntryRules {
    std::string_view entry{};
    std::string_view entryParent{};
    std::string_view titleElement{};
    std::string_view nameElement{};
    std::string_view nameAttribute{};
    std::span<const std::string_view> mediaElements{};
    std::span<const std::string_view> mediaTitles{};
    std::string_view mediaSource{};
    std::string_view mediaWithin{};
    std::string_view alternatives{};
    bool anyCase = false;  // element and attribute names in any letter case
};

inline constexpr std::string_view smilMedia[] = {"media", "audio", "video", "ref"};
inline constexpr std::string_view smilTitles[] = {"trackTitle", "title"};
inline constexpr std::string_view asxEntryRefs[] = {"entryref"};

// XSPF, as VLC, Audacious, Strawberry and Last.fm write it.
inline constexpr XmlEntryRules xspfRules{
    .entry = "track", .entryParent = "trackList", .titleElement = "title", .nameElement = "location"};
// SMIL, Windows Media Player's WPL and Zune's ZPL among it.
inline constexpr XmlEntryRules smilRules{.mediaElements = smilMedia,
                                         .mediaTitles = smilTitles,
                                         .mediaSource = "src",
                                         .mediaWithin = "body",
                                         .alternatives = "switch"};
// ASX, as radio stations hand it out; an ENTRYREF names another ASX.
inline constexpr XmlEntryRules asxRules{.entry = "entry",
                                        .titleElement = "title",
                                        .nameElement = "ref",
                                        .nameAttribute = "href",
                                        .mediaElements = asxEntryRefs,
                                        .mediaSource = "href",
                                        .anyCase = true};
// Winamp's B4S.
inline constexpr XmlEntryRules b4sRules{
    .entry = "entry", .entryParent = "playlist", .titleElement = "Name", .nameAttribute = "Playstring"};

// Reads a library, a file of several playlists, of which `choice` makes one,
// from the root's start tag on.
using LibraryReader = void (*)(XmlReader& xml, PageWriter& page, PlaylistChoice& choice);

// An XML playlist. Made, it has read the prolog and the root's start tag,
// which tells the format by its local name: `playlist` is XSPF, `smil`
// SMIL (WPL, ZPL), `asx` in any letter case ASX, `WinampXML` B4S, `plist`
// an iTunes or Apple Music library when `trackTableAhead`, when the first
// block named its track table, `rhythmdb-playlists` Rhythmbox's playlists,
// `NML` a Traktor collection and `DJ_PLAYLISTS` a rekordbox library. It
// raises cannotRead for any other
// root, a document type with an internal subset, or a document that ends or
// breaks before its root; codePageNotSupported for an encoding it declares
// that `declared` has no decoder for.
class XmlPlaylist {
public:
    XmlPlaylist(ByteSource& text, const LegacyDecoder& legacy, const DeclaredEncodings* declared, bool trackTableAhead);

    // A library (a file of several playlists) gives the playlist `choice`
    // makes; the other formats hold one, and leave it alone.
    void readInto(PageWriter& page, PlaylistChoice& choice);
    bool failed() const { return xml_.failed(); }
    const Failure& failure() const { return xml_.failure(); }

private:
    void readEntries(PageWriter& page);

    XmlReader xml_;
    const XmlEntryRules* rules_ = nullptr;  // a playlist's, or else
    LibraryReader library_ = nullptr;       // a library's reader
};

}  // namespace playlist2html
