#pragma once

namespace playlist2html {

class PageWriter;
class PlaylistChoice;
class XmlReader;

// Writes an entry for each item of the playlist `choice` makes of an iTunes
// or Apple Music library export (a plist whose dictionary holds the Tracks
// dictionary and the Playlists array), in order: the track whose Track ID
// it names, as "Artist - Name", the Name alone, or else the display name of
// its Location. An item naming no track gives none. A playlist is named by
// its Name before its Playlist Items, where iTunes writes it. `xml` has read
// the root's start tag. The track table is held until the playlist comes.
void readItunesLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice);

}  // namespace playlist2html
