/*
 * Drives whole builds of a small project through WriteProjectFile and WriteTopicFiles, then
 * compares the written help project, the topic files, the folder contents and the output log byte
 * for byte. The EndToEnd fixture fills in the project, three windows and four topics in its
 * constructor. Each test then runs the writers and reads back what landed in the scratch folder.
 * Later tests cover topics large enough to be written in parts, failed writes, links planted at
 * output paths, and how the image check finds image folders whatever the process's current folder
 * is.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "build_fixture.h"
#include "preprocess/projectwriter.h"
#include "preprocess/tagtext.h"
#include "preprocess/topicwriter.h"
#include "support/scratchdir.h"
#include "util/cp1252.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/textfile.h"

namespace qm {
namespace {

using qmtest::LogLine;

// A project of three topics and a popup, built into a scratch work folder.
// The help project names the work folder the way a Windows machine would.
class EndToEnd : public ::testing::Test {
protected:
    // Creates the work folder before anything is written. WriteFailureNamesTheWorkFolder shows
    // that writing topics into a folder that does not exist throws instead.
    EndToEnd() {
        work = dir.file("work");
        std::filesystem::create_directory(work);
        TProject& p = fx.project;
        p.SetTitle("Guide");
        p.SetHlpFile("Guide.hlp");
        p.CompressMode = CompressMode::Maximum;
        // The expected project lists a BMROOT for the project's own folder first, then this entry.
        p.BmRoot = {"D:\\Help\\img"};
        // Each include tag becomes a line under [INCLUDE] in the help project; [EXCLUDE] stays
        // empty.
        p.IncludeTags = {"WEB"};

        // The windows are reached by number here; their names come from the fixture and appear in
        // the expected [WINDOWS] section as main, proc4 and wide.
        TWindowDef& main = p.Windows.GetWindow(1);
        main.SetCaption("Guide");
        main.X = 10;
        main.Y = 20;
        TWindowDef& proc4 = p.Windows.GetWindow(2);
        proc4.SetCaption("Procedures");
        proc4.Attributes = WindowAttributes::Maximize | WindowAttributes::KeepOnTop | WindowAttributes::AutoSizeHeight;
        proc4.AdjustRes = 1;
        proc4.X = 0;
        proc4.Y = 0;
        proc4.W = 512;
        proc4.H = 1023;
        proc4.Buttons = WindowButtons::Contents | WindowButtons::Back;
        proc4.Rgb1 = 0x00FF00;
        proc4.Rgb2 = 0x80000005;  // the system's window colour
        // Window macros are written in a [CONFIG-<window name>] section, here [CONFIG-proc4].
        proc4.Macros = {"CloseWindow(`main')"};
        TWindowDef& wide = p.Windows.GetWindow(3);
        wide.AdjustRes = 1;
        wide.X = 1;
        wide.Y = 2;
        wide.W = 3;
        wide.H = 4;
        // With no buttons, the expected wide line ends after its colour groups. The first group is
        // Rgb2, so 0 comes out as (r0) first and 255 as (r255) last.
        wide.Buttons = 0;
        wide.Rgb1 = 255;
        wide.Rgb2 = 0;

        // The intro holds a NOSCROLL region, links to an anchor, to a popup and to an unknown
        // target, and a BTN with no closing tag. These give the link error and the unclosed-tag
        // warning that the first test expects.
        fx.intro->SetTitle("Welcome page");
        fx.intro->Text =
            "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
            R"(\viewkind4\uc1\pard\f0\fs20 <NOSCROLL>Welcome\par\pard </NOSCROLL>See )"
            R"(<LINK TOPIC="Details:part2">details</LINK>, <LINK POPUP="Def">a term</LINK> and )"
            R"(<LINK TOPIC="Nowhere">x</LINK>.\par <BTN Contents()>Home</BTN> <BTN Back()>\par })"
            "\r\n";
        fx.details->SetTitle("Details");
        fx.details->Keywords = {"details", "part"};
        fx.details->SetWindow("proc4");
        // The second ANCHOR repeats the first: only the first becomes a footnote, and the repeat
        // stays as text and is logged. The two links to Intro:gone are left for anchor resolution
        // after all modules are written.
        fx.details->Text = R"({\rtf1\ansi\viewkind4 <ANCHOR "part2">Part two <ANCHOR "part2"> )"
                           R"(<LINK TOPIC="Intro:gone">back</LINK> <LINK TOPIC="Intro:gone">back</LINK>\par})";
        // Node 2 is the third topic. Its title holds byte 0xE9, which the help project writes as
        // that byte, the footnote escapes as \'e9, and the file name on disk carries as UTF-8.
        TTopicNode& cafe = fx.project.Topics.GetNode(2);
        cafe.SetTitle("Caf\xe9");
        cafe.Text = R"({\rtf1 <IMAGEL "pic.bmp"> caf\'e9 <SOUND "s.wav">})";
        // A popup gets only its # footnote, so this title never reaches Def.rtf.
        fx.def->SetTitle("ignored for popups");
        fx.def->Text = R"({\rtf1\viewkind4 A <ULINK TOPIC="intro">term</ULINK>.})";

        fx.checks.SetErrorType(Check::UnclosedTag, 1);  // unclosed tags only warn
    }

    // Rewrites any path under the work folder to start at C:\Temp\Quillmark, and turns every '/'
    // into '\'. For example, work + "/Intro.rtf" becomes C:\Temp\Quillmark\Intro.rtf. A path
    // outside the work folder only has its slashes turned.
    std::string MapToWindows(std::string_view path) const {
        std::string s(path);
        if (s.compare(0, work.size(), work) == 0) s = "C:\\Temp\\Quillmark" + s.substr(work.size());
        for (char& c : s)
            if (c == '/') c = '\\';
        return s;
    }

    qmtest::ScratchDir dir;
    std::string work;
    qmtest::BuildFixture fx;
};

TEST_F(EndToEnd, HelpProjectAndTopicFiles) {
    // The lambda maps each path that goes into the help project, which is why ERRORLOG and [FILES]
    // name C:\Temp\Quillmark. The function returns the path of the .hpj it wrote.
    const std::string hpj =
        WriteProjectFile(fx.project, dir.str(), work, [this](std::string_view p) { return MapToWindows(p); });
    // Writing the topic files is what fills fx.log, so all of the log expectations below depend on
    // this call.
    WriteTopicFiles(fx.project, work, fx.log, fx.checks);

    // CONTENTS names the first topic, and [FILES] and [MAP] follow topic order.
    EXPECT_EQ(ReadWholeFile(hpj),
              "; Written by Quillmark's build, which writes it anew each time.\r\n"
              "[OPTIONS]\r\n"
              "TITLE=Guide\r\n"
              "COMPRESS=12\r\n"
              "CONTENTS=Intro\r\n"
              "REPORT=YES\r\n"
              "HLP=Guide.hlp\r\n"
              "ERRORLOG=C:\\Temp\\Quillmark\\hcwreport.log\r\n"
              "BMROOT=D:\\Help\r\n"
              "BMROOT=D:\\Help\\img\r\n"
              "\r\n"
              "[FILES]\r\n"
              "C:\\Temp\\Quillmark\\Intro.rtf\r\n"
              "C:\\Temp\\Quillmark\\Details.rtf\r\n"
              "C:\\Temp\\Quillmark\\Caf\xe9.rtf\r\n"
              "C:\\Temp\\Quillmark\\Def.rtf\r\n"
              "\r\n"
              "[WINDOWS]\r\n"
              "main=\"Guide\",(10,20,600,480),27652,(r16777215),(r16777215),f4\r\n"
              "proc4=\"Procedures\",(0,0,512,1023),17413,(r16777215),(r65280),f3\r\n"
              "wide=\"\",(1,2,3,4),4,(r0),(r255)\r\n"
              "\r\n"
              "[CONFIG-proc4]\r\n"
              "CloseWindow(`main')\r\n"
              "\r\n"
              "[MAP]\r\n"
              "Intro 5\r\n"
              "Details 10\r\n"
              "Caf\xe9 15\r\n"
              "Def 20\r\n"
              "\r\n"
              "[INCLUDE]\r\n"
              "WEB\r\n"
              "\r\n"
              "[EXCLUDE]\r\n");

    // Files land in the work folder only, an accented name as UTF-8.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Guide.hpj", "work"}));
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(work)) files.push_back(e.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Caf\xc3\xa9.rtf", "Def.rtf", "Details.rtf", "Intro.rtf"}));

    // The footnotes go in just before \viewkind4, after the font table line. The NOSCROLL pair
    // becomes \keepn ... \par\ql \par\pard. The BTN without a closing tag is left as written.
    EXPECT_EQ(qmtest::ReadRaw(work + "/Intro.rtf"),
              "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n"
              "#{\\footnote Intro}\r\n"
              "${\\footnote Welcome page}\r\n"
              R"(\viewkind4\uc1\pard\f0\fs20 \keepn Welcome\par\ql \par\pard See )"
              R"(\uldb details\ulnone\v Details_part2\v0 , \ul a term\ulnone\v Def\v0  and )"
              R"(\uldb x\ulnone\v Nowhere\v0 .\par \{button Home, Contents()\} <BTN Back()>\par })"
              "\r\n");
    // Each keyword is followed by ';' in the K footnote. The first anchor becomes the footnote
    // Details_part2 in place, and the repeated one stays as text.
    EXPECT_EQ(qmtest::ReadRaw(work + "/Details.rtf"),
              "{\\rtf1\\ansi"
              "#{\\footnote Details}\r\n"
              "${\\footnote Details}\r\n"
              "K{\\footnote details;part;}\r\n"
              ">{\\footnote proc4}\r\n"
              R"(\viewkind4 #{\footnote Details_part2}Part two <ANCHOR "part2"> )"
              R"(\uldb back\ulnone\v Intro_gone\v0  \uldb back\ulnone\v Intro_gone\v0 \par})");
    // This text has no \viewkind4, so the footnotes stand in front of its opening brace.
    EXPECT_EQ(qmtest::ReadRaw(work + "/Caf\xc3\xa9.rtf"),
              "#{\\footnote Caf\\'e9}\r\n"
              "${\\footnote Caf\\'e9}\r\n"
              R"({\rtf1 \{bml pic.bmp\} caf\'e9 \{mci PLAY ,s.wav\}})");
    // The ULINK to "intro" is written with the record's stored name, Intro, after '%'.
    EXPECT_EQ(qmtest::ReadRaw(work + "/Def.rtf"),
              "{\\rtf1#{\\footnote Def}\r\n"
              R"(\viewkind4 A \uldb term\ulnone\v %Intro\v0 .})");

    // Each line is a check code, the text logged and its occurrence. Intro's findings come first,
    // then Details' repeated anchor. The two unresolved anchors come last, because they are
    // checked after every module. The second is occurrence 2 because it repeats the same code,
    // text and module.
    EXPECT_EQ(qmtest::LogLines(fx.log), (std::vector<LogLine>{
                                            {1, R"(<LINK TOPIC="Nowhere">)", 1},
                                            {7, "<BTN Back()>", 1},
                                            {3, R"(<ANCHOR "part2">)", 1},
                                            {2, "gone", 1},
                                            {2, "gone", 2},
                                        }));
    EXPECT_EQ(fx.log.Entry(0).Topic, fx.intro->Id());
    EXPECT_EQ(fx.log.Entry(3).Topic, fx.details->Id());
    // Three milliseconds gives the time line. The 11 rows are five header rows, one blank row and
    // one row per entry (five entries, at rows 6 to 10).
    const std::vector<TLogRow> rows = fx.log.ShowLog(3);
    ASSERT_EQ(rows.size(), 11u);
    EXPECT_EQ(rows[4].Text, "4 errors, 1 warnings.");
    // In the rows shown, error rows carry 2 and warning rows 3, followed by the index of their log
    // entry.
    EXPECT_EQ(rows[6], (TLogRow{"Error   : Unresolved topic link in module Intro.", 2, 0}));
    EXPECT_EQ(rows[7], (TLogRow{"Warning : Unclosed tag in module Intro.", 3, 1}));
    EXPECT_EQ(rows[10], (TLogRow{"Error   : Unresolved anchor in module Details.", 2, 4}));
}

// A large module's file is written in parts; it holds what PreprocessTopic
// gives, the footnotes before its "\viewkind4" or, lacking one, in front.
TEST_F(EndToEnd, LargeTopicFilesHoldTheirFootnotesInPlace) {
    // The filler takes the topic past 100000 bytes on each side of the link, so the file is
    // written in parts.
    std::string filler;
    while (filler.size() < 100000) filler += "Words and more words \\par ";
    // One lead has \viewkind4 and one does not, so both places for the footnotes are checked.
    for (const std::string lead : {"{\\rtf1\\ansi\\viewkind4\\uc1 ", "{\\rtf1\\ansi "}) {
        SCOPED_TRACE(lead);
        fx.details->Text = lead + filler + R"(<LINK TOPIC="Intro">back</LINK> &lt;x&rt;)" + filler + "}";
        // The work folder is emptied so that each round reads only what this round wrote.
        std::filesystem::remove_all(work);
        std::filesystem::create_directory(work);
        WriteTopicFiles(fx.project, work, fx.log, fx.checks);
        TAnchorTable anchors;
        TUnresolvedAnchorTable unresolved;
        // Fresh tables give the bytes of one topic preprocessed alone, which the written file must
        // equal.
        const std::string expected = PreprocessTopic(fx.Context(*fx.details), anchors, unresolved);
        const std::string written = qmtest::ReadRaw(work + "/Details.rtf");
        EXPECT_EQ(written, expected);
        const std::size_t footnote = written.find("#{\\footnote Details}");
        ASSERT_NE(footnote, std::string::npos);
        EXPECT_EQ(footnote, lead.find("\\viewkind4") == std::string::npos ? 0 : lead.find("\\viewkind4"));
    }
}

// A build must leave the topic's Text as it was, though the written file differs from it.
TEST_F(EndToEnd, BuildingLeavesTheProjectUntouched) {
    const std::string before = fx.intro->Text;
    WriteTopicFiles(fx.project, work, fx.log, fx.checks);
    EXPECT_EQ(fx.intro->Text, before);
}

TEST_F(EndToEnd, WriteFailureNamesTheWorkFolder) {
    // This folder is never created, so the first write fails.
    const std::string missing = dir.file("nowhere");
    try {
        WriteTopicFiles(fx.project, missing, fx.log, fx.checks);
        FAIL() << "no error";
    } catch (const EFileAccess& e) {
        // The message names the folder passed in, followed by the system's reason.
        EXPECT_EQ(std::string(e.what()), "Cannot write to " + missing + " - The path was not found.");
    }
    // Anchors are not resolved once a write failed.
    for (const TError& e : fx.log.Entries()) EXPECT_NE(e.Code, Check::UnresolvedAnchor);
}

// A link planted where the build writes (the help project beside the
// project file, a topic file in the work folder) is replaced by the build's
// own file; what it points to is never written, and nothing appears outside
// the two folders.
TEST_F(EndToEnd, PlantedLinksAreNeverWrittenThrough) {
    // A second scratch folder stands for files outside the build's two folders.
    qmtest::ScratchDir outside;
    qmtest::WriteRaw(outside.file("profile"), "keep me");
    qmtest::WriteRaw(outside.file("notes"), "keep me too");
    namespace fs = std::filesystem;
    // Each call plants a link at the second path that points to the first.
    QM_SYMLINK_OR_SKIP(outside.file("profile"), dir.file("Guide.hpj"));
    QM_SYMLINK_OR_SKIP(outside.file("notes"), work + "/Intro.rtf");
    QM_SYMLINK_OR_SKIP(outside.file("new"), work + "/Details.rtf");  // would create a file out there

    // No mapping is given here, so the real paths go into the project.
    const std::string hpj = WriteProjectFile(fx.project, dir.str(), work);
    WriteTopicFiles(fx.project, work, fx.log, fx.checks);

    EXPECT_EQ(qmtest::ReadRaw(outside.file("profile")), "keep me");
    EXPECT_EQ(qmtest::ReadRaw(outside.file("notes")), "keep me too");
    EXPECT_EQ(outside.entries(), (std::vector<std::string>{"notes", "profile"}));
    for (const std::string& written : {dir.file("Guide.hpj"), work + "/Intro.rtf", work + "/Details.rtf"}) {
        SCOPED_TRACE(written);
        EXPECT_FALSE(fs::is_symlink(written));
        EXPECT_TRUE(fs::is_regular_file(written));
    }
    // The file now at the .hpj path is one the build recognises as its own.
    EXPECT_TRUE(IsOwnHelpProject(hpj));
    EXPECT_NE(qmtest::ReadRaw(work + "/Intro.rtf").find("#{\\footnote Intro}"), std::string::npos);
    // Apart from the outside folder, only the project file and the work folder exist.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"Guide.hpj", "work"}));
}

// Sets the process's current folder for one test and puts it back.
class CurrentFolder {
public:
    // The old folder is saved before the change, so the destructor can return to it even if the
    // test fails. Copying is deleted so that only one object restores it.
    explicit CurrentFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(old_); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

// The compiler takes BMROOT=Bitmaps from the help project's folder; the
// build's image check must too, whatever folder Quillmark was started from.
TEST(ImageCheck, RelativeImageFoldersCountFromTheProjectFolder) {
    qmtest::ScratchDir dir;
    namespace fs = std::filesystem;
    for (const char* f : {"proj/Bitmaps", "work", "elsewhere/Bitmaps"}) fs::create_directories(dir.path() / f);
    qmtest::WriteRaw(dir.file("proj/Bitmaps/pic.bmp"), "BM");
    // The decoy lies under a Bitmaps folder of the current folder. It would be found only if
    // BMROOT were taken from there.
    qmtest::WriteRaw(dir.file("elsewhere/Bitmaps/decoy.bmp"), "BM");
    TProject p;
    // The project file's folder, proj, is where the relative BMROOT counts from.
    p.FileName = dir.file("proj/Guide.qpf");
    p.BmRoot = {"Bitmaps"};
    TTopicNode& intro = p.Topics.AddNew();
    intro.SetName("Intro");
    intro.SetTitle("Intro");
    intro.Text = R"({\rtf1\viewkind4 <IMAGE "pic.bmp"> <IMAGE "decoy.bmp">})";
    TOutputLog log;
    {
        // The block ends the folder change before the assertions run.
        CurrentFolder cd(dir.path() / "elsewhere");
        WriteTopicFiles(p, dir.file("work"), log);  // every check on, image check included
    }
    EXPECT_EQ(qmtest::LogLines(log), (std::vector<LogLine>{{Check::ImageNotFound, R"(<IMAGE "decoy.bmp">)", 1}}));
    // The picture that was found becomes a bmc reference; the missing one stays as its tag.
    EXPECT_EQ(qmtest::ReadRaw(dir.file("work/Intro.rtf")),
              "{\\rtf1#{\\footnote Intro}\r\n${\\footnote Intro}\r\n"
              R"(\viewkind4 \{bmc pic.bmp\} <IMAGE "decoy.bmp">})");
}

// A build lists each image folder once for all its images, so a project made
// on Windows (tags in another case than the files) builds fast; the listing
// dies with the build, so an image added before the next build is found.
TEST(ImageCheck, CaseMismatchedImagesAreFoundAndANewFileByTheNextBuild) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows file names that differ in case only name one file";
#endif
    qmtest::ScratchDir dir;
    namespace fs = std::filesystem;
    for (const char* f : {"proj/Bitmaps", "work"}) fs::create_directories(dir.path() / f);
    // The twenty files are named in lower case, while the tags below name them in upper case.
    for (int i = 0; i < 20; ++i) qmtest::WriteRaw(dir.file("proj/Bitmaps/pic" + std::to_string(i) + ".bmp"), "BM");
    TProject p;
    p.FileName = dir.file("proj/Guide.qpf");
    p.BmRoot = {"Bitmaps"};
    TTopicNode& intro = p.Topics.AddNew();
    intro.SetName("Intro");
    intro.SetTitle("Intro");
    // LATE.BMP does not exist yet, so the first build reports it.
    intro.Text = "{\\rtf1\\viewkind4 <IMAGE \"LATE.BMP\">";
    for (int i = 0; i < 20; ++i) intro.Text += " <IMAGE \"PIC" + std::to_string(i) + ".BMP\">";
    intro.Text += "}";
    // Each build gets its own log, so the findings of the two builds stay apart.
    const auto build = [&] {
        TOutputLog log;
        WriteTopicFiles(p, dir.file("work"), log);
        return qmtest::LogLines(log);
    };
    EXPECT_EQ(build(), (std::vector<LogLine>{{Check::ImageNotFound, R"(<IMAGE "LATE.BMP">)", 1}}));
    // The file added between builds is found by the second build, so no listing is kept from the
    // first.
    qmtest::WriteRaw(dir.file("proj/Bitmaps/late.bmp"), "BM");
    EXPECT_EQ(build(), (std::vector<LogLine>{}));
    // The tags keep the case they were typed in.
    EXPECT_NE(qmtest::ReadRaw(dir.file("work/Intro.rtf")).find(R"(\{bmc LATE.BMP\} \{bmc PIC0.BMP\})"),
              std::string::npos);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// The image check searches exactly the folders the written help project
// gives the compiler: the project's folder and each image folder, in any
// case, and a picture named with a folder also by its file name alone.
TEST(ImageCheck, SearchesTheFoldersOfTheHelpProjectAsTheCompilerDoes) {
    qmtest::ScratchDir dir;
    namespace fs = std::filesystem;
    for (const char* f : {"proj/Art", "Shared", "other", "work"}) fs::create_directories(dir.path() / f);
    qmtest::WriteRaw(dir.file("other/x.bmp"), "BM");
    qmtest::WriteRaw(dir.file("proj/Beside.BMP"), "BM");  // beside the .hpj
    qmtest::WriteRaw(dir.file("proj/Art/Pic.bmp"), "BM");
    qmtest::WriteRaw(dir.file("Shared/Deep.bmp"), "BM");
    TProject p;
    p.FileName = dir.file("proj/Guide.qpf");
    // The entries are a relative folder in another case, an empty entry and a full path in another
    // case.
    p.BmRoot = {"art", "", dir.file("SHARED")};
    TTopicNode& intro = p.Topics.AddNew();
    intro.SetName("Intro");
    const struct {
        const char* name;
        const char* file;
        bool found;
    } cases[] = {
        {"beside the help project", "beside.bmp", true},
        {"in a relative image folder of another case", "PIC.BMP", true},
        {"in a full image folder of another case", "deep.bmp", true},
        {"named with a folder, found by its name", "hlp\\beside.bmp", true},
        {"named with an image folder's path", "old\\art\\pic.bmp", true},
        {"named from the project's folder", "..\\other\\x.bmp", true},
        {"in a folder that no image folder names", "x.bmp", false},
        {"nowhere", "gone.bmp", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EscapeRtf lets the backslashes in the names reach the tag as the text would hold them.
        intro.Text = std::string("{\\rtf1\\viewkind4 <IMAGE \"") + EscapeRtf(c.file) + "\">}";
        TOutputLog log;
        WriteTopicFiles(p, dir.file("work"), log);
        // A picture that was found leaves the log empty; a missing one adds one entry.
        EXPECT_EQ(log.Entries().empty(), c.found);
        // ForecastBuild must count the same missing pictures as a real build.
        EXPECT_EQ(ForecastBuild(p, TCheckSettings()).ErrorsOf(Check::ImageNotFound), c.found ? 0 : 1);
    }
    // Those folders are the help project's BMROOT lines; an empty entry names none.
    const StringList lines = SplitLines(HelpProjectText(p, dir.file("work")));
    StringList bmroot;
    for (const std::string& line : lines)
        if (line.rfind("BMROOT=", 0) == 0) bmroot.push_back(line.substr(7));
    // The project's folder comes first, the empty entry is dropped and the others keep their case.
    EXPECT_EQ(bmroot, (StringList{dir.file("proj"), "art", dir.file("SHARED")}));
}

}  // namespace
}  // namespace qm
