// The compiler's file and command line as the build forms them.
#include "util/externalprograms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace qm;

TEST(ExternalPrograms, CompilerFileJoinsTheFolderOnce) {
    struct Case {
        const char* path;
        const char* file;
    } cases[] = {
        {"/opt/hc", "/opt/hc/hcrtf.exe"},
        {"/opt/hc/", "/opt/hc/hcrtf.exe"},
        {"C:\\Program Files\\HW\\", "C:\\Program Files\\HW\\hcrtf.exe"},
        {"C:\\HW", "C:\\HW\\hcrtf.exe"},
        {"", "hcrtf.exe"},
    };
    for (const Case& c : cases) EXPECT_EQ(CompilerFile(c.path), c.file) << c.path;
}

// The table shows that a true first flag gives "-xh" whatever the third says, that either of the
// other two flags alone gives "-x", and that all three false give no switches at all.
TEST(ExternalPrograms, SwitchesFollowTheAfterBuildChoice) {
    struct Case {
        bool cnt, nothing, current;
        const char* switches;
    } cases[] = {
        {true, false, false, "-xh"}, {true, false, true, "-xh"}, {false, true, false, "-x"},
        {false, false, true, "-x"},  {false, false, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompilerSwitches(c.cnt, c.nothing, c.current), c.switches) << c.cnt << c.nothing << c.current;
}

// The viewer's command line: wine's viewer reads no context number, so a
// topic is shown by its context string, the switch both viewers read.
TEST(ExternalPrograms, TheViewerGetsATopicByItsContextString) {
    // The viewer gets this file as given, whatever the request's own file field holds; it has a
    // drive letter, a blank in a folder name and a blank in the file name.
    const std::u16string file = u"Z:\\home\\a b\\My Help.hlp";
    // The rows show that Contents drops both its number and its string, that a context number,
    // negative too, is passed in decimal after "-N", that the byte 0xE9 in a topic name reaches
    // the viewer as é, and that an Index request with an empty keyword opens the file with no
    // switch.
    const struct {
        const char* name;
        HelpRequest request;
        std::vector<std::u16string> arguments;
    } rows[] = {
        {"a topic", {"x.hlp", HelpCommand::Topic, 0, "Beta", {}}, {u"-i", u"Beta", file}},
        {"a popup", {"x.hlp", HelpCommand::Topic, 0, "PopOne", {}}, {u"-i", u"PopOne", file}},
        {"an accented name", {"x.hlp", HelpCommand::Topic, 0, "Caf\xE9_Intro", {}}, {u"-i", u"Caf\u00E9_Intro", file}},
        {"a context number", {"x.hlp", HelpCommand::Context, 0, {}, {}}, {u"-N", u"0", file}},
        {"a negative number", {"x.hlp", HelpCommand::Context, -5, {}, {}}, {u"-N", u"-5", file}},
        {"the contents", {"x.hlp", HelpCommand::Contents, 7, "ignored", {}}, {file}},
        {"the index at a keyword", {"x.hlp", HelpCommand::Index, 0, "hot spots", {}}, {u"-k", u"hot spots", file}},
        {"the index as it opens", {"x.hlp", HelpCommand::Index, 0, "", {}}, {file}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The file, blanks and all, stays one argument, the last.
        EXPECT_EQ(HelpViewerArguments(row.request, file), row.arguments);
    }
}

TEST(ExternalPrograms, TheProjectPathIsOneArgument) {
    // The program path and the folder never appear in the list, and the project path stays one
    // element despite its blanks and semicolon; with the switches cleared the list is empty, the
    // project path included.
    CompilerCall call{"/hc/hcrtf.exe", "-xh", "/home/a b/My Help; x.hpj", "/home/a b"};
    EXPECT_EQ(CompilerArguments(call), (std::vector<std::string>{"-xh", "/home/a b/My Help; x.hpj"}));
    call.switches.clear();
    EXPECT_TRUE(CompilerArguments(call).empty());
}
