#include "readers/xml_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace {

struct NameCase {
    const char* what;
    std::string bytes;
    std::ptrdiff_t end;    // where the name ends; -1 at the end of the bytes, where more may follow
    std::ptrdiff_t local;  // where its local part starts
    bool wellFormed;
};

TEST(XmlName, NamesAndWhereTheyEnd)
{
    const NameCase cases[] = {
        {"a name before its tag's end", "track>", 5, 0, true},
        {"a prefix", "xspf:track ", 10, 5, true},
        {"digits, dots and hyphens go on a name", "a-1.b=", 5, 0, true},
        {"nor start one", "1a ", 2, 0, false},
        {"a colon first", ":a ", 2, 1, false},
        {"a colon last", "a: ", 2, 2, false},
        {"two colons", "a:b:c ", 5, 4, false},
        {"a letter past ASCII", "\xC3\xA9t\xC3\xA9 ", 5, 0, true},
        {"a middle dot goes on a name", "a\xC2\xB7" "b ", 4, 0, true},
        {"but starts none", "\xC2\xB7" "b ", 3, 0, false},
        {"a character that goes on no name", "a\xE2\x80\x8B", 1, 0, true},
        {"the bytes end inside it", "ab", -1, 0, true},
        {"the bytes end inside a character of it", "ab\xE3\x81", -1, 0, true},
        {"a lead cut short by ASCII is no character", "ab\xE3\x41>", 2, 0, true},
        {"a stray continuation byte", "ab\x80", 2, 0, true},
        {"a lead no byte can complete", "ab\xC0", 2, 0, true},
        {"the start of an overlong form", "ab\xE0\x80", 2, 0, true},
        {"an overlong form", "ab\xC1\xA1 ", 2, 0, true},
        {"a surrogate", "ab\xED\xA0\x80 ", 2, 0, true},
        {"past U+10FFFF", "ab\xF4\x90\x80\x80 ", 2, 0, true},
    };
    for (const NameCase& c : cases) {
        const char* const from = c.bytes.data();
        const char* const to = from + c.bytes.size();
        const playlist2html::ScannedName name = playlist2html::scanName(from, to);
        EXPECT_EQ(name.end, c.end < 0 ? to : from + c.end) << c.what;
        EXPECT_EQ(name.local, from + c.local) << c.what;
        EXPECT_EQ(name.wellFormed, c.wellFormed) << c.what;
    }
}

}  // namespace
