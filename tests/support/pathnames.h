#pragma once
// Names of each kind a user may give a file or folder, for the tests that
// follow such names through a program: in UTF-8, as the file system holds
// them, and as the toolkit gets them.
#include <QString>
#include <filesystem>
#include <string>
#include <vector>

namespace qmtest {

struct PathName {
    const char* what;
    std::string utf8;
};

inline const std::vector<PathName>& PathNames() {
    static const std::vector<PathName> names = {
        {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB5\xD0\xBA\xD1\x82"},  // Проект
        {"Chinese", "\xE6\xB5\x8B\xE8\xAF\x95"},                           // 测试
        {"accented Latin",
         "Caf\xC3\xA9 \xC3\x91"
         "and\xC3\xBA"},  // Café Ñandú
    };
    return names;
}

// A path of the file system (UTF-8 on the systems these tests run on) as
// the toolkit's dialogs and command line give it.
inline QString QtName(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

}  // namespace qmtest
