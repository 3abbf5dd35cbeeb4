#include "formats/m3u_lines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace {

using playlist2html::informationTitle;
using playlist2html::kindOf;
using playlist2html::LineKind;
using playlist2html::virtualDjTitle;

struct KindCase {
    std::string_view line;
    LineKind kind;
};

TEST(LineKind, BlanksBeforeTheFirstOtherByteDoNotCount)
{
    const KindCase cases[] = {
        {"a.mp3", LineKind::track},
        {"http://x", LineKind::track},
        {"-", LineKind::track},
        {"Music/#1.mp3", LineKind::track},
        {"  \tindented.mp3", LineKind::track},
        {"#EXTINF:1,A", LineKind::information},
        {"#extinf:5,quiet", LineKind::information},
        {"#ExtInf:5", LineKind::information},
        {" #EXTINF:5,Indented", LineKind::information},
        {"\t\t#EXTINF:-1,O G Money - Girl Gotta girlfriend Feat. O G Money, Snoop Dogg", LineKind::information},
        {"#EXTINF:", LineKind::information},
        {"#EXTVDJ:<artist>A</artist><title>T</title>", LineKind::virtualDj},
        {"  #extvdj:<title>T</title>", LineKind::virtualDj},
        {"#EXTVDJ", LineKind::other},
        {"#EXTINF,Title", LineKind::other},
        {"#EXT\xC4\xB0NF:5,x", LineKind::other},
        {"#EXTM3U", LineKind::other},
        {"  #EXTGRP:Rock, Pop", LineKind::other},
        {"#", LineKind::other},
        {"", LineKind::other},
        {" ", LineKind::other},
        {"\t \t", LineKind::other},
    };
    for (const KindCase& c : cases) {
        EXPECT_EQ(kindOf(c.line), c.kind) << c.line;
    }
}

struct TitleCase {
    const char* what;
    std::string_view line;
    std::optional<std::string_view> title;
};

TEST(InformationTitle, TableOfLines)
{
    const TitleCase cases[] = {
        {"information line", "#EXTINF:123,Artist - Title", "Artist - Title"},
        {"commas in the title stay in it", "#EXTINF:200,Crosby, Stills & Nash, Live", "Crosby, Stills & Nash, Live"},
        {"quoted attribute commas are skipped",
         R"(#EXTINF:-1 tvg-name="News, 24h" group-title="News",News 24h)", "News 24h"},
        {"a quoted comma right before a letter is skipped too", R"(#EXTINF:-1 tvg-name="News,24h",News)", "News"},
        {"a quote left open: the first comma splits", R"(#EXTINF:-1 tvg-name="News, 24h)", R"( 24h)"},
        {"balanced quotes, every comma inside: no title",
         R"(#EXTINF:-1 tvg-name="Radio, Live" group-title="Radio")", std::nullopt},
        {"three quotes, every comma inside: the first comma splits", R"(#EXTINF:-1 a="x,y" b="z)", R"(y" b="z)"},
        {"quotes inside the title stay", R"(#EXTINF:1,Say "Hi", twice)", R"(Say "Hi", twice)"},
        {"tag in lower case", "#extinf:5,quiet", "quiet"},
        {"comma as last byte: no title", "#EXTINF:-1,", std::nullopt},
        {"only blanks after the comma: no title", "#EXTINF:5, \t  ", std::nullopt},
        {"blanks around a title are kept", "#EXTINF:5,  spaced  ", "  spaced  "},
        {"bytes outside ASCII pass", "#EXTINF:5,Bj\xC3\xB6rk", "Bj\xC3\xB6rk"},
        {"indented", "\t\t#EXTINF:-1,O G Money, Snoop Dogg", "O G Money, Snoop Dogg"},
        {"no comma", "#EXTINF:5 no title", std::nullopt},
        {"bare tag", "#EXTINF:", std::nullopt},
    };
    for (const TitleCase& c : cases) {
        EXPECT_EQ(informationTitle(c.line), c.title) << c.what << ": " << c.line;
    }
}

TEST(VirtualDjTitle, TableOfLines)
{
    const TitleCase cases[] = {
        {"as VirtualDJ writes its history",
         "#EXTVDJ:<time>21:17</time><lastplaytime>1793733460</lastplaytime><filesize>4495565</filesize>"
         "<artist>Hanni El Khatib</artist><title>I Got a Thing</title><songlength>120.047</songlength>",
         "Hanni El Khatib - I Got a Thing"},
        {"fields in any order, '&' bare and references as they stand",
         "#EXTVDJ:<title>Buddy [Remix]</title><remix>x</remix><artist>De La Soul & Q-Tip &amp; co</artist>",
         "De La Soul & Q-Tip &amp; co - Buddy [Remix]"},
        {"no artist, or a blank one: the title alone, without its outer blanks",
         "#EXTVDJ:<artist> </artist><title>  Intro  </title>", "Intro"},
        {"a title that is not closed is none", "#EXTVDJ:<artist>A</artist><title>T", std::nullopt},
        {"a blank title is none", "#EXTVDJ:<artist>A</artist><title> \t</title>", std::nullopt},
        {"no title", "#EXTVDJ:<artist>A</artist><bpm>120</bpm>", std::nullopt},
        {"the first of each counts", "#EXTVDJ:<title>One</title><title>Two</title>", "One"},
        {"tags in another case are other tags", "#EXTVDJ:<Title>T</Title>", std::nullopt},
    };
    for (const TitleCase& c : cases) {
        std::string title = "kept";
        const bool named = virtualDjTitle(c.line, title);
        EXPECT_EQ(named ? std::optional<std::string_view>(title) : std::nullopt, c.title) << c.what;
        if (!named) {
            EXPECT_EQ(title, "kept") << c.what;
        }
    }
}

}  // namespace
