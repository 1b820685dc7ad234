// Which import a file gets: what the file is decides, the file type left in
// the dialog only where neither its name nor its first bytes say.
#include <gtest/gtest.h>

#include <string>

#include "import/importkind.h"

namespace qm {
namespace {

TEST(ImportKindOf, WhatTheFileIsDecides) {
    using F = TImportFilter;
    const std::string rtf = "{\\rtf1\\ansi\\deff0 {\\fonttbl{\\f0 Arial;}}\\pard Hello\\par }";
    const std::string project = "; made by hand\r\n\r\n[OPTIONS]\r\nTITLE=Help\r\n[FILES]\r\na.rtf\r\n";
    struct Row {
        const char* name;
        const char* extension;
        std::string head;
        F chosen, expected;
    } rows[] = {
        // The name alone.
        {"project under the RTF type", "hpj", project, F::Rtf, F::Hpj},
        {"project under the text type", "HPJ", project, F::Text, F::Hpj},
        {"RTF under the text type", "rtf", rtf, F::Text, F::Rtf},
        {"RTF under the project type", "Rtf", rtf, F::Hpj, F::Rtf},
        {"text under the RTF type", "txt", "Plain words\r\n", F::Rtf, F::Text},
        {"text under the project type", "TXT", "Plain words\r\n", F::Hpj, F::Text},
        {"an unreadable project still by its name", "hpj", "", F::Rtf, F::Hpj},
        // RTF as its first bytes show it, whatever the name.
        {"RTF named .txt", "txt", rtf, F::Text, F::Rtf},
        {"RTF named .hpj", "hpj", rtf, F::Hpj, F::Rtf},
        {"RTF after blanks and a byte-order mark", "doc", "\xEF\xBB\xBF\r\n  " + rtf, F::Text, F::Rtf},
        {"RTF without an extension", "", rtf, F::Hpj, F::Rtf},
        // A project by its first section, where the name says nothing.
        {"project of another name", "prj", project, F::Rtf, F::Hpj},
        {"a named configuration section", "", "[CONFIG-Viewer]\r\nBrowseButtons()\r\n", F::Text, F::Hpj},
        {"a .txt opening with a section stays text", "txt", project, F::Rtf, F::Text},
        {"an unknown section is no project", "ini", "[Settings]\r\nA=1\r\n", F::Rtf, F::Rtf},
        {"a section after other text is no project", "dat", "Notes\r\n[OPTIONS]\r\n", F::Text, F::Text},
        // Nothing clear: the type chosen.
        {"plain text of another name", "log", "Line one\r\n", F::Text, F::Text},
        {"plain text of another name under RTF", "log", "Line one\r\n", F::Rtf, F::Rtf},
        {"an empty file", "", "", F::Hpj, F::Hpj},
        {"only the letters of the mark", "doc", "rtf1 {\\rt", F::Text, F::Text},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(ImportKindOf(r.extension, r.head, r.chosen), r.expected);
    }
}

}  // namespace
}  // namespace qm
