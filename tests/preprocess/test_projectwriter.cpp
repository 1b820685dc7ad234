/*
 * Tests pin down the help project text built from a TProject and the files written from it. Small
 * helpers are checked first: window flag and "f" suffix strings, mapping POSIX paths to wine drive
 * paths, and resolving stored colours. HelpProjectText is compared line by line or in whole, with
 * the work folder and a path mapper deciding how [FILES], ERRORLOG and BMROOT paths look.
 * HelpProjectPath and WriteProjectFile place the .hpj file beside the project. The module name
 * checks require that WriteProjectFile and WriteTopicFiles throw before writing any file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "preprocess/projectwriter.h"
#include "preprocess/topicwriter.h"
#include "support/scratchdir.h"
#include "util/errors.h"
#include "util/textfile.h"

namespace qm {
namespace {

// The folder of the project file "D:\Help\Guide.qpf" as the help project
// names it: as the disk names it, where "\" separates only on Windows.
#ifdef _WIN32
const std::string kProjectFolder = "D:\\Help";
#else
const std::string kProjectFolder = "D:/Help";
#endif

// Builds a window definition with only these three fields set and every other field at its
// default, so each case below differs from a default window only in what it names.
TWindowDef Window(std::uint8_t attributes, std::uint8_t buttons, std::uint8_t adjustRes) {
    TWindowDef w;
    w.Attributes = attributes;
    w.Buttons = buttons;
    w.AdjustRes = adjustRes;
    return w;
}

TEST(WindowLine, FlagsAndSuffix) {
    using namespace WindowAttributes;
    using namespace WindowButtons;
    // Each case pairs one window with the flags number and the "f" suffix expected for it. Against
    // the bare "4" of Window(0, 0, 1), Options adds 256, Browse 512, HelpTopics 4096 and Find
    // 32768. In the suffix, KeepOnTop gives 1, AutoSizeHeight gives 2 and an AdjustRes of 0 gives
    // 4. A zero sum gives no suffix, and KeepOnTop | AutoSizeHeight with AdjustRes 0 gives f7.
    struct Case {
        TWindowDef w;
        const char* flags;
        const char* suffix;
    } cases[] = {
        {Window(0, 51, 0), "27652", ",f4"},  // a new window
        {Window(Maximize | KeepOnTop | AutoSizeHeight, Contents | Back, 1), "17413", ",f3"},
        {Window(0, 0, 1), "4", ""},
        {Window(0, 255, 1), "65284", ""},
        {Window(0, Options, 1), "260", ""},
        {Window(0, Browse, 1), "516", ""},
        {Window(0, HelpTopics, 1), "4100", ""},
        {Window(0, Find, 1), "32772", ""},
        {Window(KeepOnTop, 0, 1), "4", ",f1"},
        {Window(AutoSizeHeight, 0, 1), "4", ",f2"},
        {Window(KeepOnTop | AutoSizeHeight, 0, 0), "4", ",f7"},
    };
    for (const Case& c : cases) {
        // The streamed attributes and buttons name the failing case, since the table rows carry no
        // names.
        EXPECT_EQ(WindowFlags(c.w), c.flags) << int(c.w.Attributes) << "/" << int(c.w.Buttons);
        EXPECT_EQ(WindowFSuffix(c.w), c.suffix) << int(c.w.Attributes) << "/" << int(c.w.Buttons);
    }
    // Setting NoDefaultButtons must leave the flags number as it was for the same window.
    TWindowDef noDefaults = Window(0, 51, 0);
    noDefaults.NoDefaultButtons = true;
    EXPECT_EQ(WindowFlags(noDefaults), "27652");
}

// A POSIX path gets the Z: drive and every "/" becomes "\", spaces included. A path that already
// has a drive letter, and the empty string, come back unchanged, and MapPathAsIs never touches
// separators.
TEST(PathMapping, WineAndAsIs) {
    EXPECT_EQ(MapPathForWine("/tmp/Quillmark\\Intro.rtf"), "Z:\\tmp\\Quillmark\\Intro.rtf");
    EXPECT_EQ(MapPathForWine("/home/a b/Help"), "Z:\\home\\a b\\Help");
    EXPECT_EQ(MapPathForWine("D:\\Help"), "D:\\Help");
    EXPECT_EQ(MapPathForWine(""), "");
    EXPECT_EQ(MapPathAsIs("/tmp/x\\y"), "/tmp/x\\y");
}

// A value whose top byte is zero is a plain colour and passes through. A value whose top byte is
// set is resolved to a fixed colour, as the three tagged cases show.
TEST(StoredColors, SystemColoursAreResolved) {
    EXPECT_EQ(ResolveStoredColor(0x00FF8000u), 0x00FF8000u);
    EXPECT_EQ(ResolveStoredColor(0x80000005u), 0x00FFFFFFu);  // window
    EXPECT_EQ(ResolveStoredColor(0xFF000008u), 0x00000000u);  // window text
    EXPECT_EQ(ResolveStoredColor(0x8000000Fu), 0x00C8D0D4u);  // button face
}

// The options section: the lines after the mark up to the first empty one.
std::string Options(const TProject& p) {
    // SplitLines is used here so that only the line content is compared, whatever line ending
    // HelpProjectText uses, which is "\r\n" in the whole-text test below.
    const StringList lines = SplitLines(HelpProjectText(p, "C:\\Temp\\Quillmark"));
    EXPECT_EQ(lines.front(), kHelpProjectMark);
    std::string out;
    // Stops at the first empty line, which ends the [OPTIONS] section, or at the end of the text.
    for (std::size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) out += lines[i] + "\n";
    return out;
}

TEST(HelpProjectText, Compression) {
    // The expected lines fix each mode and flags combination. Mode 0 gives NO whatever the flags,
    // and mode 1 gives 12. In mode 2, flags 70 give COMPRESS=6 with OLDKEYPHRASE=YES, while 64
    // alone gives 0 with NO, and 1, 16 and 32 add nothing. Mode 7 gives the same 12 as mode 1.
    struct Case {
        std::uint8_t mode;
        std::int32_t flags;
        const char* lines;
    } cases[] = {
        {0, 0, "COMPRESS=NO\n"},
        {0, 14, "COMPRESS=NO\n"},
        {1, 0, "COMPRESS=12\n"},
        {2, 4 + 2 + 64, "COMPRESS=6\nOLDKEYPHRASE=YES\n"},
        {2, 8, "COMPRESS=8\nOLDKEYPHRASE=NO\n"},
        {2, 64, "COMPRESS=0\nOLDKEYPHRASE=NO\n"},
        {2, 2, "COMPRESS=2\nOLDKEYPHRASE=NO\n"},
        {2, 1 + 16 + 32, "COMPRESS=0\nOLDKEYPHRASE=NO\n"},
        {7, 4 + 8, "COMPRESS=12\nOLDKEYPHRASE=NO\n"},
    };
    for (const Case& c : cases) {
        TProject p;
        p.FileName = "D:\\Help\\Guide.qpf";
        p.CompressMode = c.mode;
        p.CompressFlags = c.flags;
        // TITLE appears even when empty, while REPORT, ERRORLOG inside the work folder and BMROOT
        // set to the project's folder frame every case.
        EXPECT_EQ(Options(p), std::string("[OPTIONS]\nTITLE=\n") + c.lines +
                                  "REPORT=YES\nERRORLOG=C:\\Temp\\Quillmark\\hcwreport.log\nBMROOT=" + kProjectFolder +
                                  "\n")
            << int(c.mode) << "/" << c.flags;
    }
}

TEST(HelpProjectText, OptionalLinesAndNoContentsTopic) {
    TProject p;
    p.FileName = "D:\\Help\\Guide.qpf";
    p.SetTitle("My Help");
    p.SetCopyright("(c) Me");
    p.SetCitation("Cite me");
    p.SetHlpFile("Guide.hlp");
    p.SetCntFile("Guide.cnt");
    // No topic carries the contents flag: the line is left out, nothing fails.
    p.Topics.AddNew().SetName("First");
    EXPECT_EQ(Options(p),
              "[OPTIONS]\nTITLE=My Help\nCOPYRIGHT=(c) Me\nCITATION=Cite me\nCOMPRESS=NO\nREPORT=YES\n"
              "HLP=Guide.hlp\nCNT=Guide.cnt\nERRORLOG=C:\\Temp\\Quillmark\\hcwreport.log\nBMROOT=" +
                  kProjectFolder + "\n");
}

TEST(HelpProjectText, FirstWindowMacrosGoUnderConfig) {
    TProject p;
    p.FileName = "D:\\Help\\Guide.qpf";
    TTopicNode& t = p.Topics.AddNew();
    t.SetName("Intro");
    t.IsContents = true;
    t.ContextId = 5;
    TWindowDef& w = p.Windows.Add();
    w.SetName("special");
    w.X = -5;
    w.Y = 0;
    w.Macros = {"BrowseButtons()", "CB(`x',`y',`z')"};
    // The work folder ends in "\" here, and the expected paths show no doubled separator.
    EXPECT_EQ(HelpProjectText(p, "C:\\Temp\\Quillmark\\"),
              std::string(kHelpProjectMark) +
                  "\r\n[OPTIONS]\r\nTITLE=\r\nCOMPRESS=NO\r\nCONTENTS=Intro\r\nREPORT=YES\r\n"
                  "ERRORLOG=C:\\Temp\\Quillmark\\hcwreport.log\r\nBMROOT=" +
                  kProjectFolder +
                  "\r\n\r\n"
                  "[FILES]\r\nC:\\Temp\\Quillmark\\Intro.rtf\r\n\r\n"
                  "[WINDOWS]\r\nspecial=\"\",(-5,0,600,480),27652,(r16777215),(r16777215),f4\r\n\r\n"
                  "[CONFIG]\r\nBrowseButtons()\r\nCB(`x',`y',`z')\r\n\r\n"
                  "[MAP]\r\nIntro 5\r\n\r\n"
                  "[INCLUDE]\r\n\r\n[EXCLUDE]\r\n");
}

// A compiler that runs natively gets native paths; one under wine gets the
// paths it always got.
TEST(HelpProjectText, PathsJoinWithTheFoldersOwnSeparator) {
    struct Row {
        const char* name;
        const char* work;
        TPathMapper map;
        const char* errorLog;
        const char* file;
    };
    // With no separator of its own, a folder is joined with "\". A folder that mixes separators is
    // joined with its last one, and a folder that already ends in one is not given a second.
    // MapPathForWine leaves a drive-letter folder as it was.
    const Row rows[] = {
        {"posix folder, native", "/tmp/Quillmark-0", MapPathAsIs, "/tmp/Quillmark-0/hcwreport.log",
         "/tmp/Quillmark-0/Intro.rtf"},
        {"posix folder with separator, native", "/tmp/Quillmark-0/", MapPathAsIs, "/tmp/Quillmark-0/hcwreport.log",
         "/tmp/Quillmark-0/Intro.rtf"},
        {"posix folder, wine", "/tmp/Quillmark-0", MapPathForWine, "Z:\\tmp\\Quillmark-0\\hcwreport.log",
         "Z:\\tmp\\Quillmark-0\\Intro.rtf"},
        {"windows folder, native", "C:\\Temp\\Quillmark", MapPathAsIs, "C:\\Temp\\Quillmark\\hcwreport.log",
         "C:\\Temp\\Quillmark\\Intro.rtf"},
        {"windows folder, wine", "C:\\Temp\\Quillmark", MapPathForWine, "C:\\Temp\\Quillmark\\hcwreport.log",
         "C:\\Temp\\Quillmark\\Intro.rtf"},
        {"mixed folder takes its last separator", "C:/Temp\\Quillmark", MapPathAsIs,
         "C:/Temp\\Quillmark\\hcwreport.log", "C:/Temp\\Quillmark\\Intro.rtf"},
        {"bare folder", "work", MapPathAsIs, "work\\hcwreport.log", "work\\Intro.rtf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TProject p;
        p.FileName = "/home/ann/Help/Guide.qpf";
        p.Topics.AddNew().SetName("Intro");
        const StringList lines = SplitLines(HelpProjectText(p, row.work, row.map));
        // Only the presence of each line is checked, so the rest of the text is free to change
        // between rows.
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("ERRORLOG=") + row.errorLog), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(row.file)), lines.end());
    }
}

TEST(HelpProjectText, WinePaths) {
    TProject p;
    p.FileName = "/home/ann/Help/Guide.qpf";
    p.BmRoot = {"/home/ann/Help/img"};
    p.Topics.AddNew().SetName("Intro");
    const std::string text = HelpProjectText(p, "/tmp/Quillmark", MapPathForWine);
    EXPECT_NE(text.find("\r\nERRORLOG=Z:\\tmp\\Quillmark\\hcwreport.log\r\n"), std::string::npos);
    // The project's own folder is always the first BMROOT line, and each BmRoot entry follows on
    // its own line, mapped in the same way.
    EXPECT_NE(text.find("\r\nBMROOT=Z:\\home\\ann\\Help\r\nBMROOT=Z:\\home\\ann\\Help\\img\r\n"), std::string::npos);
    EXPECT_NE(text.find("[FILES]\r\nZ:\\tmp\\Quillmark\\Intro.rtf\r\n"), std::string::npos);
}

// The name is joined to the folder with the folder's own separator, so a
// POSIX project gets a POSIX path and a Windows one keeps its backslashes.
TEST(HelpProjectPath, UsesTheProjectsOwnSeparators) {
    struct Row {
        const char* name;
        const char* projectFile;
        const char* folder;
        const char* expected;
    } rows[] = {
        {"windows folder", "D:\\Help\\Guide.qpf", "D:\\Help", "D:\\Help\\Guide.hpj"},
        {"windows folder with its separator", "D:\\Help\\Guide.qpf", "D:\\Help\\", "D:\\Help\\Guide.hpj"},
        {"posix folder", "/home/ann/Help/Guide.qpf", "/home/ann/Help", "/home/ann/Help/Guide.hpj"},
        {"posix folder with its separator", "/home/ann/Help/Guide.qpf", "/home/ann/Help/", "/home/ann/Help/Guide.hpj"},
        {"the root", "/Guide.qpf", "/", "/Guide.hpj"},
        {"mixed folder: its last separator", "C:\\x/y/Guide.qpf", "C:\\x/y", "C:\\x/y/Guide.hpj"},
        {"a folder without a separator: the project file's", "/home/ann/Guide.qpf", "Help", "Help/Guide.hpj"},
        {"neither has one", "Guide.qpf", "Help", "Help\\Guide.hpj"},
        {"no folder", "Guide.qpf", "", "Guide.hpj"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TProject p;
        p.FileName = row.projectFile;
        EXPECT_EQ(HelpProjectPath(p, row.folder), row.expected);
    }
}

TEST(WriteProjectFile, WritesBesideTheProjectAndReturnsItsNativeName) {
    qmtest::ScratchDir dir;
    TProject p;
    p.FileName = dir.file("Guide.qpf");
    // The folder argument decides where the file goes, while the work folder only shapes the paths
    // inside the text.
    const std::string path = WriteProjectFile(p, dir.str(), "C:\\Temp\\Quillmark");
    // The returned name is the file's own: the compiler and the messages use it.
    EXPECT_EQ(path, dir.file("Guide.hpj"));
    // The file must hold the text byte for byte, so no line-ending conversion happens on the way
    // to disk.
    EXPECT_EQ(qmtest::ReadRaw(path), HelpProjectText(p, "C:\\Temp\\Quillmark"));
}

TEST(WriteProjectFile, FailureNamesTheHelpProject) {
    qmtest::ScratchDir dir;
    TProject p;
    p.FileName = "D:\\Help\\Guide.qpf";
    // The folder does not exist, so opening the file for writing fails, and the message must name
    // the .hpj path rather than the folder.
    const std::string folder = dir.file("missing");
    try {
        WriteProjectFile(p, folder, "C:\\Temp\\Quillmark");
        FAIL() << "no error";
    } catch (const EFileAccess& e) {
        EXPECT_NE(std::string(e.what()).find(HelpProjectPath(p, folder)), std::string::npos) << e.what();
    }
}

TEST(ModuleNames, UnusableNamesStopTheBuildBeforeAnyFile) {
    // The last ones build here but not on Windows, or would break the
    // [FILES] line they go on.
    for (const char* bad : {"", ".", "..", "a\\b", "..\\evil", "a/b", "C:x", "CON", "lpt1.x", "a*b", "a|b", "a\nb"}) {
        qmtest::ScratchDir dir;
        std::filesystem::create_directory(dir.path() / "work");
        TProject p;
        p.FileName = "D:\\Help\\Guide.qpf";
        p.Topics.AddNew().SetName("Fine");
        p.Topics.AddNew().SetName(bad);
        const std::string expected = std::string("The module name \"") + bad + "\" cannot be used as a file name.";
        try {
            WriteProjectFile(p, dir.str(), dir.file("work"));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        TOutputLog log;
        try {
            WriteTopicFiles(p, dir.file("work"), log);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // Neither call may leave any file: no .hpj beside the project, and nothing in the work
        // folder.
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"work"})) << bad;
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "work")) << bad;
    }
    TProject ok;
    ok.Topics.AddNew().SetName("a.b c");
    // Dots and spaces inside a name are accepted.
    EXPECT_NO_THROW(CheckModuleFileNames(ok));
}

// A name the model holds but whose work file ("<name>.rtf") the file system
// cannot: the message names the module instead of the work folder.
TEST(ModuleNames, NamesTooLongForAFileNameAreNamed) {
    struct Row {
        const char* name;
        std::string module;
        bool fits;
    };
    const Row rows[] = {
        {"ascii_251", std::string(251, 'a'), true},        // 255 bytes with ".rtf"
        {"ascii_252", std::string(252, 'a'), false},       // 256
        {"ascii_255", std::string(255, 'a'), false},       // the field's full width
        {"accented_125", std::string(125, '\xE9'), true},  // two UTF-8 bytes each: 254
#ifndef _WIN32
        // Windows counts UTF-16 units, one per letter, so the name fits there
        // (but wine's host folder would refuse the file).
        {"accented_126", std::string(126, '\xE9'), false},  // 256
#endif
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        qmtest::ScratchDir dir;
        std::filesystem::create_directory(dir.path() / "work");
        TProject p;
        p.FileName = "D:\\Help\\Guide.qpf";
        p.Topics.AddNew().SetName(r.module);
        // This guards that the model keeps the whole name, so any rejection comes from the
        // file-name check and not from the name being cut.
        ASSERT_EQ(p.Topics.GetNode(0).GetName(), r.module);
        TOutputLog log;
        if (r.fits) {
            EXPECT_NO_THROW(WriteTopicFiles(p, dir.file("work"), log));
            continue;
        }
        try {
            WriteTopicFiles(p, dir.file("work"), log);
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            // QuoteInput shapes the quoted name, which for these lengths includes the cut shown in
            // the next test.
            EXPECT_EQ(std::string(e.what()),
                      "The module name \"" + QuoteInput(r.module) + "\" is too long to be used as a file name.");
            EXPECT_EQ(std::string(e.what()).find(dir.str()), std::string::npos) << "names the work folder";
        }
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "work"));
    }
}

// A module name quoted in a message is cut at 200 characters.
TEST(ModuleNames, LongNamesAreQuotedShort) {
    TProject p;
    // The trailing "\" is what makes the name unusable. At 251 characters it is quoted as its
    // first 200 characters followed by "...", so the offending character does not appear in the
    // message.
    p.Topics.AddNew().SetName(std::string(250, 'x') + "\\");
    try {
        CheckModuleFileNames(p);
        FAIL() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The module name \"" + std::string(200, 'x') + "...\" cannot be used as a file name.");
    }
}

}  // namespace
}  // namespace qm
