#pragma once

namespace playlist2html {

class PageWriter;
class PlaylistChoice;
class XmlReader;

// Writes the entries of the playlist `choice` makes of a rekordbox XML
// export (root DJ_PLAYLISTS). Its tracks are the TRACK elements of
// COLLECTION: each "Artist - Name" from its attributes, or else the display
// name of its Location (a file://localhost/ URI), known by its TrackID and
// by its Location. Its playlists are the NODE elements of PLAYLISTS whose
// Type is 1, at any depth, named by Name; each TRACK of a node gives the
// track its Key names: a Location where the node's KeyType is 1, else a
// TrackID. A key that names no track gives none. A file none of whose
// playlists gives an entry shows its whole collection. `xml` has read the
// root's start tag. The collection is held until the playlists come.
void readRekordboxLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice);

}  // namespace playlist2html
