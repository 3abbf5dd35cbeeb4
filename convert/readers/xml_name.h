#pragma once

#include <string>
#include <string_view>

namespace playlist2html {

// Names as XML 1.0 (fifth edition) has them, over UTF-8 bytes: a name-start
// character, then name characters. As XML's namespaces have them too, a
// colon stands only between a prefix and a local part, each a name without
// one, so ":playlist", "x:" and "a:b:c" are no names.

// A name read from [from, to): where it ends (at the first byte that goes on
// no name, or at `to` when the bytes end inside it, where more may follow),
// where its local part starts, and whether it is a name at all.
struct ScannedName {
    const char* end;
    const char* local;
    bool wellFormed;
};

ScannedName scanName(const char* from, const char* to);

// Whether a name may go on with the byte `c`, as far as one byte tells: every
// byte past ASCII may.
bool mayGoOnName(char c);

// A name as a failure shows it: at most a line's worth, cut where a
// character starts.
std::string shownName(std::string_view name);

}  // namespace playlist2html
