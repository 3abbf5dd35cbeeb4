#pragma once

namespace playlist2html {

class PageWriter;
class PlaylistChoice;
class XmlReader;

// Writes the entries of the playlist `choice` makes of a Traktor NML file
// (root NML: collection.nml, an exported playlist, a history file). Its
// tracks are the ENTRY elements of COLLECTION: each "Artist - Title" from
// its attributes ARTIST and TITLE, or else the display name of its
// LOCATION's FILE, known by the key Traktor names it by, VOLUME, DIR and
// FILE of that LOCATION joined as they stand. Its playlists are the NODE
// elements of PLAYLISTS whose TYPE is PLAYLIST, at any depth, named by
// NAME; each ENTRY of a node's PLAYLIST gives the track its first
// PRIMARYKEY of TYPE TRACK names by its KEY, or, where no track has that
// key, the display name of the key's part after its last "/:". A file none
// of whose playlists gives an entry shows its whole collection. `xml` has
// read the root's start tag. The collection is held until the playlists come.
void readTraktorLibrary(XmlReader& xml, PageWriter& page, PlaylistChoice& choice);

}  // namespace playlist2html
