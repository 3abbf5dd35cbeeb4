#include "code_pages/code_page.h"

#include "text/ascii_text.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace playlist2html {

unsigned ansiCodePageOfLocale(std::string_view localeName)
{
    const std::string_view withoutEncoding = localeName.substr(0, localeName.find_first_of(".@"));
    const std::string_view language = withoutEncoding.substr(0, withoutEncoding.find('_'));
    constexpr std::array<std::pair<std::string_view, unsigned>, 27> languages{{
        {"ru", 1251}, {"uk", 1251}, {"be", 1251}, {"bg", 1251}, {"sr", 1251}, {"mk", 1251},
        {"pl", 1250}, {"cs", 1250}, {"sk", 1250}, {"hu", 1250}, {"sl", 1250}, {"hr", 1250}, {"ro", 1250},
        {"el", 1253}, {"tr", 1254}, {"az", 1254}, {"he", 1255}, {"ar", 1256}, {"fa", 1256}, {"ur", 1256},
        {"et", 1257}, {"lv", 1257}, {"lt", 1257}, {"vi", 1258}, {"th", 874},  {"ja", 932},  {"ko", 949},
    }};
    constexpr std::array<std::pair<std::string_view, unsigned>, 4> chinese{{
        {"zh_CN", 936}, {"zh_SG", 936}, {"zh_TW", 950}, {"zh_HK", 950},
    }};
    for (const auto& [name, codePage] : chinese) {
        if (equalsIgnoringCase(withoutEncoding, name)) {
            return codePage;
        }
    }
    for (const auto& [name, codePage] : languages) {
        if (equalsIgnoringCase(language, name)) {
            return codePage;
        }
    }
    return 1252;
}

// Only the name is read: the locale need not be installed.
unsigned systemCodePage()
{
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* const value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return ansiCodePageOfLocale(value);
        }
    }
    return 1252;
}

}  // namespace playlist2html
