#include "code_pages/code_page.h"

#include "text/ascii_text.h"

#include <algorithm>

namespace playlist2html {
namespace {

struct EncodingName {
    std::string_view name;
    unsigned codePage;
};

// The names of the 8-bit encodings XML documents declare: IANA's, with the
// aliases browsers take for them, each with the Windows code page that reads
// it. ISO-8859-1 and US-ASCII read as Windows-1252, as browsers read them:
// files that declare them hold Windows' quotes and dashes at 0x80 to 0x9F.
// Likewise ISO-8859-9 is read as Windows-1254, ISO-8859-11 as 874, GB2312 as
// GBK (936) and EUC-KR as 949, each the code page that holds it whole.
constexpr EncodingName encodingNames[] = {
    {"windows-1250", 1250}, {"cp1250", 1250}, {"x-cp1250", 1250},
    {"windows-1251", 1251}, {"cp1251", 1251}, {"x-cp1251", 1251},
    {"windows-1252", 1252}, {"cp1252", 1252}, {"x-cp1252", 1252},
    {"iso-8859-1", 1252}, {"iso_8859-1", 1252}, {"iso_8859-1:1987", 1252}, {"iso8859-1", 1252},
    {"iso88591", 1252}, {"iso-ir-100", 1252}, {"latin1", 1252}, {"l1", 1252}, {"csisolatin1", 1252},
    {"ibm819", 1252}, {"cp819", 1252}, {"us-ascii", 1252}, {"ascii", 1252}, {"ansi_x3.4-1968", 1252},
    {"us", 1252}, {"csascii", 1252},
    {"windows-1253", 1253}, {"cp1253", 1253}, {"x-cp1253", 1253},
    {"windows-1254", 1254}, {"cp1254", 1254}, {"x-cp1254", 1254},
    {"iso-8859-9", 1254}, {"iso_8859-9", 1254}, {"iso_8859-9:1989", 1254}, {"iso8859-9", 1254},
    {"iso88599", 1254}, {"iso-ir-148", 1254}, {"latin5", 1254}, {"l5", 1254}, {"csisolatin5", 1254},
    {"windows-1255", 1255}, {"cp1255", 1255}, {"x-cp1255", 1255},
    {"windows-1256", 1256}, {"cp1256", 1256}, {"x-cp1256", 1256},
    {"windows-1257", 1257}, {"cp1257", 1257}, {"x-cp1257", 1257},
    {"windows-1258", 1258}, {"cp1258", 1258}, {"x-cp1258", 1258},
    {"windows-874", 874}, {"cp874", 874}, {"dos-874", 874}, {"tis-620", 874},
    {"iso-8859-11", 874}, {"iso8859-11", 874}, {"iso885911", 874},
    {"ibm437", 437}, {"cp437", 437}, {"437", 437}, {"cspc8codepage437", 437},
    {"ibm850", 850}, {"cp850", 850}, {"850", 850}, {"cspc850multilingual", 850},
    {"ibm852", 852}, {"cp852", 852}, {"852", 852}, {"cspcp852", 852},
    {"ibm866", 866}, {"cp866", 866}, {"866", 866}, {"csibm866", 866},
    {"iso-8859-2", 28592}, {"iso_8859-2", 28592}, {"iso_8859-2:1987", 28592}, {"iso8859-2", 28592},
    {"iso88592", 28592}, {"iso-ir-101", 28592}, {"latin2", 28592}, {"l2", 28592}, {"csisolatin2", 28592},
    {"iso-8859-3", 28593}, {"iso_8859-3", 28593}, {"iso_8859-3:1988", 28593}, {"iso8859-3", 28593},
    {"iso88593", 28593}, {"iso-ir-109", 28593}, {"latin3", 28593}, {"l3", 28593}, {"csisolatin3", 28593},
    {"iso-8859-4", 28594}, {"iso_8859-4", 28594}, {"iso_8859-4:1988", 28594}, {"iso8859-4", 28594},
    {"iso88594", 28594}, {"iso-ir-110", 28594}, {"latin4", 28594}, {"l4", 28594}, {"csisolatin4", 28594},
    {"iso-8859-5", 28595}, {"iso_8859-5", 28595}, {"iso_8859-5:1988", 28595}, {"iso8859-5", 28595},
    {"iso88595", 28595}, {"iso-ir-144", 28595}, {"cyrillic", 28595}, {"csisolatincyrillic", 28595},
    {"iso-8859-6", 28596}, {"iso_8859-6", 28596}, {"iso_8859-6:1987", 28596}, {"iso8859-6", 28596},
    {"iso88596", 28596}, {"iso-ir-127", 28596}, {"arabic", 28596}, {"asmo-708", 28596}, {"ecma-114", 28596},
    {"csisolatinarabic", 28596},
    {"iso-8859-7", 28597}, {"iso_8859-7", 28597}, {"iso_8859-7:1987", 28597}, {"iso8859-7", 28597},
    {"iso88597", 28597}, {"iso-ir-126", 28597}, {"greek", 28597}, {"greek8", 28597}, {"ecma-118", 28597},
    {"elot_928", 28597}, {"csisolatingreek", 28597},
    {"iso-8859-8", 28598}, {"iso_8859-8", 28598}, {"iso_8859-8:1988", 28598}, {"iso8859-8", 28598},
    {"iso88598", 28598}, {"iso-ir-138", 28598}, {"hebrew", 28598}, {"csisolatinhebrew", 28598},
    {"iso-8859-8-i", 28598}, {"csiso88598i", 28598}, {"logical", 28598}, {"visual", 28598},
    {"iso-8859-13", 28603}, {"iso8859-13", 28603}, {"iso885913", 28603},
    {"iso-8859-15", 28605}, {"iso_8859-15", 28605}, {"iso8859-15", 28605}, {"iso885915", 28605},
    {"latin-9", 28605}, {"latin9", 28605}, {"l9", 28605}, {"csisolatin9", 28605},
    {"koi8-r", 20866}, {"koi8_r", 20866}, {"koi8", 20866}, {"koi", 20866}, {"cskoi8r", 20866},
    {"koi8-u", 21866}, {"koi8-ru", 21866},
    {"macintosh", 10000}, {"mac", 10000}, {"x-mac-roman", 10000}, {"csmacintosh", 10000},
    {"shift_jis", 932}, {"shift-jis", 932}, {"sjis", 932}, {"x-sjis", 932}, {"ms_kanji", 932},
    {"csshiftjis", 932}, {"windows-31j", 932}, {"ms932", 932}, {"cp932", 932},
    {"euc-jp", 20932}, {"x-euc-jp", 20932}, {"cseucpkdfmtjapanese", 20932},
    {"gbk", 936}, {"x-gbk", 936}, {"gb2312", 936}, {"gb_2312", 936}, {"gb_2312-80", 936}, {"csgb2312", 936},
    {"iso-ir-58", 936}, {"csiso58gb231280", 936}, {"chinese", 936}, {"euc-cn", 936}, {"cp936", 936},
    {"windows-936", 936},
    {"gb18030", 54936},
    {"big5", 950}, {"big5-hkscs", 950}, {"cn-big5", 950}, {"csbig5", 950}, {"x-x-big5", 950}, {"cp950", 950},
    {"euc-kr", 949}, {"cseuckr", 949}, {"ks_c_5601-1987", 949}, {"ks_c_5601-1989", 949}, {"ksc5601", 949},
    {"ksc_5601", 949}, {"csksc56011987", 949}, {"iso-ir-149", 949}, {"korean", 949}, {"windows-949", 949},
    {"cp949", 949},
};

}  // namespace

std::optional<unsigned> codePageOfEncoding(std::string_view name)
{
    const auto* const found = std::ranges::find_if(
        encodingNames, [&](const EncodingName& known) { return equalsIgnoringCase(name, known.name); });
    return found == std::end(encodingNames) ? std::nullopt : std::optional(found->codePage);
}

}  // namespace playlist2html
