#pragma once

namespace playlist2html {

class PageWriter;
class PlaylistChoice;
class XmlReader;

// Writes the entries of the playlist `choice` makes of Rhythmbox's
// playlists.xml (root rhythmdb-playlists): each `playlist` of the root
// whose type is static is a playlist named by its name, and its entries are
// its `location` children, each the display name of the URI it holds. The
// other playlists (automatic, queue) are queries that hold no entries.
// `xml` has read the root's start tag.
void readRhythmboxPlaylists(XmlReader& xml, PageWriter& page, PlaylistChoice& choice);

}  // namespace playlist2html
