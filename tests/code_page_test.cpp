#include "code_pages/code_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct EncodingCase {
    const char* name;  // as a document declares it
    std::string bytes;
    std::string characters;  // in UTF-8
    bool everyHost = true;   // Wine reads no GB18030, which Windows and glibc read
};

// Each name, in the spelling files use, finds the code page that reads it,
// and the host reads that code page; the Latin-1 names read Windows' quotes
// and dashes, as browsers read them.
TEST(CodePage, TheEncodingsDocumentsDeclare)
{
    const EncodingCase cases[] = {
        {"windows-1251", "\xCF\xE5\xF1\xED\xFF", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"},
        {"CP1251", "\xCF", "\xD0\x9F"},
        {"ISO-8859-1", "\x93" "Caf\xE9\x94", "\xE2\x80\x9C" "Caf\xC3\xA9\xE2\x80\x9D"},
        {"latin1", "\x96", "\xE2\x80\x93"},
        {"US-ASCII", "\x85", "\xE2\x80\xA6"},
        {"ISO-8859-9", "\xD0\x80", "\xC4\x9E\xE2\x82\xAC"},
        {"Big5", "\xBA\x71\xA6\xB1", "\xE6\xAD\x8C\xE6\x9B\xB2"},
        {"big5-hkscs", "\xBA\x71", "\xE6\xAD\x8C"},
        {"Shift_JIS", "\x93\x8C\x8B\x9E", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"sjis", "\x93\x8C", "\xE6\x9D\xB1"},
        {"GB2312", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"GBK", "\xD6\xD0", "\xE4\xB8\xAD"},
        {"GB18030", "\xD6\xD0\xCE\xC4\x81\x30\x81\x30", "\xE4\xB8\xAD\xE6\x96\x87\xC2\x80", false},
        {"EUC-KR", "\xC7\xD1\xB1\xB9", "\xED\x95\x9C\xEA\xB5\xAD"},
        {"ks_c_5601-1987", "\xC7\xD1", "\xED\x95\x9C"},
        {"EUC-JP", "\xC5\xEC\xB5\xFE", "\xE6\x9D\xB1\xE4\xBA\xAC"},
        {"KOI8-R", "\xF0\xC5\xD3\xCE\xD1", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"},
        {"koi8-u", "\xBD\xC1\xCE\xCF\xCB", "\xD2\x90\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xBA"},
        {"ISO-8859-2", "\xA3\xF3" "d\xBC", "\xC5\x81\xC3\xB3" "d\xC5\xBA"},
        {"latin2", "\xA3", "\xC5\x81"},
        {"ISO-8859-3", "\xA1", "\xC4\xA6"},
        {"ISO-8859-4", "\xD3\xEF" "na", "\xC4\xB6\xC4\xAB" "na"},
        {"iso-8859-5", "\xBF\xD5\xE1\xDD\xEF", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"},
        {"ISO-8859-6", "\xC3\xDA\xE6\xEA\xC9", "\xD8\xA3\xD8\xBA\xD9\x86\xD9\x8A\xD8\xA9"},
        {"ISO-8859-7", "\xC5\xEB\xEB\xDC\xE4\xE1", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1"},
        {"ISO-8859-8", "\xF9\xE9\xF8", "\xD7\xA9\xD7\x99\xD7\xA8"},
        {"ISO-8859-13", "\xC0\xFE", "\xC4\x84\xC5\xBE"},
        {"ISO-8859-15", "\xA4uro", "\xE2\x82\xAC" "uro"},
        {"macintosh", "Caf\x8E", "Caf\xC3\xA9"},
        {"TIS-620", "\xE4\xB7\xC2", "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
        {"IBM866", "\x8F\xA5\xE1\xAD\xEF", "\xD0\x9F\xD0\xB5\xD1\x81\xD0\xBD\xD1\x8F"},
        {"cp437", "\x80\xAB", "\xC3\x87\xC2\xBD"},
        {"windows-1250", "\x8A", "\xC5\xA0"},
        {"WINDOWS-1252", "\x80", "\xE2\x82\xAC"},
    };
    const playlist2html::HostEncodings encodings;
    for (const EncodingCase& c : cases) {
        const std::unique_ptr<playlist2html::LegacyDecoder> decoder = encodings.decoderFor(c.name);
#ifdef _WIN32
        if (!decoder && !c.everyHost) {
            continue;
        }
#endif
        ASSERT_NE(decoder, nullptr) << c.name;
        std::string decoded;
        decoder->appendDecoded(decoded, c.bytes);
        EXPECT_EQ(decoded, c.characters) << c.name;
    }
    for (const char* unknown : {"", "x-unknown", "big", "big5 ", "utf-7", "UTF-8", "ebcdic-us", "windows-1252x"}) {
        EXPECT_EQ(encodings.decoderFor(unknown), nullptr) << unknown;
    }
}

#ifndef _WIN32

struct LocaleCase {
    const char* locale;
    unsigned codePage;
};

// The language, and for Chinese the territory, tell the code page; the
// encoding and modifier of the name do not count.
TEST(LocaleCodePage, TheLanguageTellsTheAnsiCodePage)
{
    const LocaleCase cases[] = {
        {"ru_RU.UTF-8", 1251}, {"uk_UA.UTF-8", 1251}, {"be_BY", 1251},   {"bg_BG.UTF-8", 1251},
        {"sr_RS@latin", 1251}, {"mk_MK", 1251},       {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250},
        {"sk_SK", 1250},       {"hu_HU", 1250},       {"sl_SI", 1250},   {"hr_HR", 1250},
        {"ro_RO", 1250},       {"el_GR.UTF-8", 1253}, {"tr_TR", 1254},   {"az_AZ", 1254},
        {"he_IL", 1255},       {"ar_EG", 1256},       {"fa_IR", 1256},   {"ur_PK", 1256},
        {"et_EE", 1257},       {"lv_LV", 1257},       {"lt_LT", 1257},   {"vi_VN", 1258},
        {"th_TH", 874},        {"ja_JP.UTF-8", 932},  {"ja", 932},       {"ko_KR.EUC-KR", 949},
        {"zh_CN.UTF-8", 936},  {"zh_SG", 936},        {"zh_TW.Big5", 950}, {"zh_HK", 950},
        {"zh_MO", 1252},       {"zh", 1252},          {"de_DE.UTF-8", 1252}, {"en_US", 1252},
        {"C", 1252},           {"C.UTF-8", 1252},     {"POSIX", 1252},   {"", 1252},
        {"rus", 1252},         {"r", 1252},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(playlist2html::ansiCodePageOfLocale(c.locale), c.codePage) << c.locale;
    }
}

#endif

}  // namespace
