// The build command and the messages pane, driven through the main window's
// actions: with the native stand-in compiler and with the fake runner.
#include <QCoreApplication>
#include <QDockWidget>
#include <QFocusEvent>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <fstream>
#include <map>
#include <sstream>

#include "mainwindow_fixture.h"
#include "platform/qtcp1252.h"
#include "platform/qtprograms.h"
#include "preprocess/outputlog.h"
#include "preprocess/projectwriter.h"
#include "util/fileio.h"
#include "util/qorsystem.h"
#include "widgets/busycursor.h"
#include "widgets/statusbar.h"

namespace qmtest {
namespace {

using qm::MsgKind;
using qm::MsgResult;

// Reads the whole file in binary mode, so CRLF line ends come back unchanged; a file that cannot
// be opened gives an empty string, because the iterator then starts at its end.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The work folder, with a separator to join a name to.
std::string Work(qm::TfrmMain& w) { return w.BuildCommands().WorkFolder().Utf8() + "/"; }

// Lists whatever is left in the build's work folder, using the "*.*" pattern. The tests expect it
// empty after every build that reaches the compiler or fails inside, and not empty only when the
// build's own checks stop it.
qm::StringList WorkFiles(qm::TfrmMain& w) {
    qm::StringList files;
    qm::ListFiles(w.BuildCommands().WorkFolder(), files, "*.*");
    return files;
}

// Adds StartOnSample to the main window fixture. projectPath_ keeps the saved project's path so a
// test can reopen the same file later, as the log-saving test does.
class BuildTest : public MainWindowTest {
protected:
    // The sample, with the project's folder holding a blank.
    std::unique_ptr<qm::TfrmMain> StartOnSample(const std::string& alphaBody = "Alpha body") {
        // The folder must exist before SaveSample writes into it; the blank in its name makes the
        // compiler and viewer tests cover quoted paths.
        std::filesystem::create_directories(root_ + "my project");
        projectPath_ = SaveSample("my project/sample.qpf");
        // Only a body other than the default rewrites the project: it is loaded, Alpha's text is
        // replaced by BodyRtf of the new body, and it is saved again, so the window opens on that
        // text.
        if (alphaBody != "Alpha body") {
            qm::TProject p;
            p.LoadFromFile(projectPath_);
            p.Topics.FindByName("Alpha")->Text = BodyRtf(alphaBody);
            p.SaveToFile(projectPath_);
        }
        // The window takes its command-line paths as QString, so the cp1252 path is converted
        // first.
        auto w = Start({qm::FromCp1252(projectPath_)});
        // Later tests expect the compiler to be looked for as root_ + "hc/hcrtf.exe", so this
        // folder is the default compiler path for every test that starts here.
        w->Options().CompilerPath = root_ + "hc";
        return w;
    }
    std::string projectPath_;
};

// Runs a real compiler process end to end: the hcrtf.exe built beside the tests, started by a
// QtCompilerRunner rather than the fixture's recording compiler.
TEST_F(BuildTest, BuildsWithTheStandInCompiler) {
    auto w = StartOnSample();
    // The compiler's folder under the test program's own folder, converted to the cp1252 string
    // the options hold.
    const std::string standin = qm::ToCp1252(QCoreApplication::applicationDirPath() + "/standin");
    ASSERT_TRUE(qm::FileExists(standin + "/hcrtf.exe")) << "the stand-in compiler is built with the tests";
    w->Options().CompilerPath = standin;
    const std::string record = root_ + "record.txt";
    // The environment variable tells that compiler which file to append its working folder and
    // arguments to; it is unset right after the build so later tests record nothing.
    qputenv("QM_STANDIN_RECORD", QByteArray::fromStdString(record));
    qm::QtCompilerRunner runner;
    // Swaps the fixture's recording compiler for the runner, so a process really starts; the
    // runner must outlive the trigger below.
    ui.UseCompiler(&runner);

    // Starting unmodified lets the check at the end show that the build itself did not mark the
    // project changed.
    ASSERT_FALSE(w->Project().Modified);
    Act(*w, "actCompile")->trigger();
    qunsetenv("QM_STANDIN_RECORD");

    // No message box came up during the build; on failure every message text is printed, joined by
    // '|'.
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
    const std::string hpj = root_ + "my project/sample.hpj";
    EXPECT_TRUE(qm::FileExists(hpj));
    // The compiler ran in the project's folder with the .hpj as one argument.
    const std::string calls = ReadText(record);
    EXPECT_NE(calls.find("cwd=" + root_ + "my project"), std::string::npos) << calls;
    EXPECT_NE(calls.find("arg=-xh\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("arg=" + hpj + "\n"), std::string::npos) << calls;
    // It found every module's RTF file while they existed.
    const std::string hlp = ReadText(root_ + "my project/sample.hlp");
    // The help file lists each RTF file the compiler read, which proves they existed while it ran,
    // even though the work folder is empty afterwards.
    for (const char* f : {"Contents.rtf", "Alpha.rtf", "Beta.rtf", "PopOne.rtf"})
        EXPECT_NE(hlp.find(f), std::string::npos) << f << " in\n" << hlp;
    // The report is in the HCRTF tree, tabs shown as three blanks.
    const QStringList report = TreeRows(*w, "tvwHCRTF");
    ASSERT_FALSE(report.isEmpty());
    // Tabs in the compiler's report are replaced before the rows reach the tree, so no row holds a
    // tab and some hold three blanks.
    EXPECT_FALSE(report.join("").contains('\t'));
    EXPECT_TRUE(report.join("\n").contains("   "));
    EXPECT_TRUE(TreeRows(*w, "tvwQuillmark").contains("0 errors, 0 warnings."));
    EXPECT_TRUE(WorkFiles(*w).empty());
    // The work folder is this user's alone, not a shared folder.
    const auto perms = std::filesystem::status(w->BuildCommands().WorkFolder().Native()).permissions();
    EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // The work folder is not the shared tmp/Quillmark folder under the test root.
    EXPECT_NE(Work(*w), root_ + "tmp/Quillmark/");
    EXPECT_FALSE(w->Project().Modified);
    EXPECT_EQ(w->Status().Text(0), "Ready.");
    EXPECT_EQ(qm::BusyCursor::Depth(), 0);
    // The viewer was asked to quit exactly once, before the compiler started.
    EXPECT_EQ(ui.viewer.quits, 1);  // asked to let go of the help file first
}

// A link planted in the private work folder after the build has emptied it
// (here by a wrapper that runs just before the stand-in compiler), or where
// the help file goes, is never written through. The build then says it could
// not compile: with the compiler's error in its report, or, when the report
// itself was refused, with what the compiler wrote on its error output.
TEST_F(BuildTest, ALinkPlantedWhereTheCompilerWritesIsNotWrittenThrough) {
    // Two places for a planted link: the compiler's report inside the work folder, or the help
    // file beside the project.
    struct Row {
        const char* name;
        bool atReport;  // else at the help file
    } rows[] = {{"the report in the work folder", true}, {"the help file", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto w = StartOnSample();
        const std::string standin = qm::ToCp1252(QCoreApplication::applicationDirPath() + "/standin/hcrtf.exe");
        const std::string victim = root_ + "victim.txt";
        // Its content must still read "keep me" afterwards, proving nothing wrote through the
        // link.
        qm::WriteFileAtomic(victim, "keep me");
        const std::string place = row.atReport ? Work(*w) + "hcwreport.log" : root_ + "my project/sample.hlp";
        // Removing whatever is there first lets the wrapper's ln -s succeed; if ln fails the
        // wrapper exits with 9 and the row tests nothing useful.
        std::filesystem::remove(place);
        const std::string wrapper = root_ + "hc/hcrtf.exe";
        std::filesystem::create_directories(root_ + "hc");
        // The wrapper goes where StartOnSample points the compiler path: it plants the link, then
        // replaces itself with the real compiler, passing the same arguments.
        qm::WriteFileAtomic(
            wrapper, "#!/bin/sh\nln -s '" + victim + "' '" + place + "' || exit 9\nexec '" + standin + "' \"$@\"\n");
        // owner_all gives the owner execute rights, which the shell script needs to run.
        std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
        qm::QtCompilerRunner runner;
        ui.UseCompiler(&runner);

        Act(*w, "actCompile")->trigger();

        EXPECT_EQ(ReadText(victim), "keep me");
        EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
        // Index 1 is the tab that shows tvwHCRTF, so a failed compile brings the compiler's report
        // to the front.
        EXPECT_EQ(Child<QTabBar>(*w, "tsOutputs")->currentIndex(), 1);
        const QString report = TreeRows(*w, "tvwHCRTF").join("\n");
        // For the report, the compiler refused to write it and ended with exit code 2, so the tree
        // holds the no-report line followed by the compiler's error output; for the help file, the
        // compiler's own HC5000 error is in the report.
        if (row.atReport)
            EXPECT_EQ(report.toStdString(), "The compiler ended with exit code 2 and wrote no report.\n"
                                            "hcrtf: cannot write the report " +
                                                place + ": a symbolic link stands in its place");
        else
            EXPECT_TRUE(report.contains("HC5000: Error: Cannot write " + qm::FromCp1252(place) +
                                        ": a symbolic link stands in its place."))
                << report.toStdString();
        // At the help file the link is still there afterwards; at the report it sat in the work
        // folder, which the build empties, so only the help-file row checks it.
        EXPECT_TRUE(std::filesystem::is_symlink(place) || row.atReport);
        EXPECT_TRUE(WorkFiles(*w).empty());
        EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
        // Clears the link so the next row starts from an empty place.
        std::filesystem::remove(place);
    }
}

// Every file of a folder (names and bytes), to tell that nothing changed.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    // Entries that are not regular files, such as links or folders, are recorded as "<not a
    // file>", so their appearance still changes the map. The map is sorted by name, so two
    // snapshots compare regardless of listing order.
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        files[e.path().filename().string()] = e.is_regular_file() ? ReadText(e.path().string()) : "<not a file>";
    return files;
}

// A project taken over from its .hpj: imported, saved beside it and built.
// The author's .hpj and constant file are replaced only after a yes, and kept
// as copies; the build's own files are replaced without a word.
TEST_F(BuildTest, TheAuthorsOwnFilesBesideTheProjectAreAskedAboutAndKept) {
    // A hand-written .hpj and constant file with CRLF line ends, and an RTF with two topics
    // ("intro" and "more") whose hidden link points to "nowhere", a topic that does not exist.
    const std::string folder = root_ + "guide/";
    std::filesystem::create_directories(folder);
    const std::string authorsHpj =
        "; kept by hand\r\n[OPTIONS]\r\nTITLE=Guide\r\nCONTENTS=intro\r\n\r\n[FILES]\r\nguide.rtf\r\n";
    const std::string authorsHeader = "// my own constants\r\n#define IDH_INTRO 1\r\n";
    qm::WriteFileAtomic(folder + "guide.hpj", authorsHpj);
    qm::WriteFileAtomic(folder + "guideHelp.h", authorsHeader);
    qm::WriteFileAtomic(folder + "guide.rtf",
                        "{\\rtf1\\ansi #{\\footnote intro}${\\footnote Intro}See {\\uldb more}{\\v nowhere}.\\par "
                        "\\page #{\\footnote more}More.\\par}");
    auto w = Start();
    // Imports through the .hpj filter and saves the project beside it; ExpectAllAnswered checks
    // that both dialogs were used.
    ExpectImport(qm::TImportRequest{folder + "guide.hpj", qm::TImportFilter::Hpj, false});
    Act(*w, "actImport")->trigger();
    ui.ExpectSaveFile(qm::FromCp1252(folder + "guide.qpf"));
    Act(*w, "actSaveAs")->trigger();
    ui.ExpectAllAnswered("import and save");
    ASSERT_EQ(w->Project().FileName, folder + "guide.qpf");
    // MakeCppInclude makes the build write guideHelp.h, the name the author's header already has,
    // so both files clash.
    w->Project().MakeCppInclude = true;
    w->Options().CompilerPath = root_ + "hc";
    w->Options().SaveBeforeCompile = true;
    // Snapshot of every file beside the project, to compare after each build.
    const auto before = FolderFiles(folder);

    // The link to "nowhere" stops the build on its checks: nothing is asked
    // and nothing beside the project changes.
    Act(*w, "actCompile")->trigger();
    EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
    EXPECT_EQ(FolderFiles(folder), before);

    // No: no build, and the folder as it was.
    w->Options().SetErrorType(qm::Check::UnresolvedLink, 1);
    const char* question =
        "guide.hpj and guideHelp.h were not written by Quillmark. Replace them? A copy of each is kept: "
        "guide.hpj.bak and guideHelp.h.bak.";
    ui.ExpectMessage(MsgKind::Confirmation, question, MsgResult::No);
    Act(*w, "actCompile")->trigger();
    ui.ExpectAllAnswered("no");
    // Answering no stops before the compiler: no call, no file changed, and the status goes back
    // to "Ready.".
    EXPECT_TRUE(ui.compiler.calls.empty());
    EXPECT_EQ(FolderFiles(folder), before);
    EXPECT_EQ(w->Status().Text(0), "Ready.");

    // Yes: the author's files survive as the copies, the build's own take
    // their places.
    ui.ExpectMessage(MsgKind::Confirmation, question, MsgResult::Yes);
    Act(*w, "actCompile")->trigger();
    ui.ExpectAllAnswered("yes");
    // The yes leads to exactly one compiler call.
    ASSERT_EQ(ui.compiler.calls.size(), 1u);
    EXPECT_EQ(ReadText(folder + "guide.hpj.bak"), authorsHpj);
    EXPECT_EQ(ReadText(folder + "guideHelp.h.bak"), authorsHeader);
    // The .hpj now in place is recognized as one the build wrote, which is why the next build asks
    // nothing.
    EXPECT_TRUE(qm::IsOwnHelpProject(folder + "guide.hpj"));
    EXPECT_NE(ReadText(folder + "guideHelp.h").find("#define IDH_INTRO "), std::string::npos);

    // The next build asks nothing.
    const auto after = FolderFiles(folder);
    Act(*w, "actCompile")->trigger();
    EXPECT_EQ(ui.compiler.calls.size(), 2u);
    // The same number of files shows that the second build made no further copies.
    EXPECT_EQ(FolderFiles(folder).size(), after.size());
    EXPECT_EQ(ReadText(folder + "guide.hpj.bak"), authorsHpj);
}

// A copy never takes the name of an earlier one; a link or a pipe where the
// help project goes is moved aside, never followed.
TEST_F(BuildTest, TheCopiesNeverReplaceAnythingEither) {
    auto w = StartOnSample();
    const std::string folder = root_ + "my project/";
    qm::WriteFileAtomic(folder + "sample.hpj", "mine");
    // The .bak name is taken, so the copy must go to the next free name, .bak2, which the question
    // names.
    qm::WriteFileAtomic(folder + "sample.hpj.bak", "an older copy");
    ui.ExpectMessage(MsgKind::Confirmation,
                     "sample.hpj was not written by Quillmark. Replace it? A copy is kept as sample.hpj.bak2.",
                     MsgResult::Yes);
    Act(*w, "actCompile")->trigger();
    ui.ExpectAllAnswered("copy");
    EXPECT_EQ(ReadText(folder + "sample.hpj.bak"), "an older copy");
    EXPECT_EQ(ReadText(folder + "sample.hpj.bak2"), "mine");

    const std::string victim = root_ + "victim.txt";
    qm::WriteFileAtomic(victim, "keep me");
    std::filesystem::remove(folder + "sample.hpj");
    // A link to the victim file now stands where the build writes its .hpj.
    std::filesystem::create_symlink(victim, folder + "sample.hpj");
    ui.ExpectMessage(MsgKind::Confirmation, "sample.hpj was not written by Quillmark.", MsgResult::Yes);
    Act(*w, "actCompile")->trigger();
    ui.ExpectAllAnswered("link");
    EXPECT_EQ(ReadText(victim), "keep me");
    // The link was moved aside as it is, to .bak3, the next free name, instead of being written
    // through; the victim keeps its content.
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "sample.hpj.bak3"));
    EXPECT_TRUE(qm::IsOwnHelpProject(folder + "sample.hpj"));
    // One call from each yes.
    EXPECT_EQ(ui.compiler.calls.size(), 2u);
}

TEST_F(BuildTest, BuildKeepsTheModifiedFlagAndStoresTheEditorFirst) {
    // Each run covers one state of the Modified flag, which the build must leave as it found it
    // even with SaveBeforeCompile on.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified);
        auto w = StartOnSample();
        w->Options().SaveBeforeCompile = true;
        // Types at the start of Alpha's text, a change so far held only in the editor.
        w->Editor()->SetSelStart(0);
        w->Editor()->SetSelText("Fresh ");
        w->Project().Modified = modified;
        std::string seen;
        // The RTF is read while the compiler runs, because the work folder is emptied afterwards.
        ui.compiler.onRun = [&](const qm::CompilerCall&) { seen = ReadText(Work(*w) + "Alpha.rtf"); };
        Act(*w, "actCompile")->trigger();
        ASSERT_EQ(ui.compiler.calls.size(), 1u);
        // The freshest text, still only in the editor, was built.
        EXPECT_NE(seen.find("Fresh Alpha body"), std::string::npos) << Work(*w) << "\n" << seen;
        EXPECT_EQ(w->Project().Modified, modified);
        EXPECT_EQ(ui.viewer.quits, 1);
        // The fixture's compiler and viewer outlive each window, so their counts are reset for the
        // next run.
        ui.compiler.calls.clear();
        ui.viewer.quits = 0;
    }
}

struct RankCase {
    // Passed to SetErrorType to rank the check; compilerRuns is what the build should then do.
    std::uint8_t rank;  // 0 error, 1 warning
    bool compilerRuns;
};

// A link to a missing topic gives one finding: ranked an error it stops the build before the
// compiler, ranked a warning the build goes on.
TEST_F(BuildTest, ACheckRankedErrorStopsBeforeTheCompiler) {
    for (const RankCase c : {RankCase{0, false}, RankCase{1, true}}) {
        SCOPED_TRACE(int(c.rank));
        // The fixture's recorded calls outlive each window, so they are cleared at the start of
        // every row.
        ui.compiler.calls.clear();
        auto w = StartOnSample("See <LINK TOPIC=\"Nowhere\">there</LINK>");
        w->Options().SetErrorType(1, c.rank);
        Act(*w, "actCompile")->trigger();
        EXPECT_EQ(ui.compiler.calls.size(), c.compilerRuns ? 1u : 0u);
        const QStringList log = TreeRows(*w, "tvwQuillmark");
        EXPECT_TRUE(log.join("\n").contains(c.rank == 0 ? "1 errors, 0 warnings." : "0 errors, 1 warnings."))
            << log.join("\n").toStdString();
        // An error stop leaves the written files in the work folder; a build that reached the
        // compiler leaves it empty.
        if (!c.compilerRuns) {
            EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
            EXPECT_FALSE(WorkFiles(*w).empty());  // kept for a look
        } else {
            EXPECT_EQ(w->Status().Text(0), "Ready.");
            EXPECT_TRUE(WorkFiles(*w).empty());
        }
        EXPECT_TRUE(ui.MessageTexts().isEmpty());
    }
}

// The first build, with the finding as a warning, reaches the compiler and leaves a report.
TEST_F(BuildTest, AStopOnItsOwnChecksClearsTheOldReportAndShowsTheLog) {
    auto w = StartOnSample("See <LINK TOPIC=\"Nowhere\">there</LINK>");
    w->Options().SetErrorType(1, 1);  // a warning first: the build runs and leaves a report
    Act(*w, "actCompile")->trigger();
    ASSERT_FALSE(TreeRows(*w, "tvwHCRTF").isEmpty());
    auto* tabs = Child<QTabBar>(*w, "tsOutputs");
    // Shows the report tab, so the test can see the next stop switch back to the log.
    tabs->setCurrentIndex(1);
    w->Options().SetErrorType(1, 0);  // now an error
    // Now ranked an error, the finding stops this build before the compiler (the call count stays
    // 1); the old report is cleared and the log tab (index 0) comes to the front.
    Act(*w, "actCompile")->trigger();
    EXPECT_EQ(ui.compiler.calls.size(), 1u);
    EXPECT_TRUE(TreeRows(*w, "tvwHCRTF").isEmpty());
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
}

TEST_F(BuildTest, TheExitCodeAndTheReportDecideWhetherTheCompileWorked) {
    // Each row sets the fixture compiler's exit code and report. A compile counts as working only
    // with exit code 0, a report, and no error line in it: "HC5011: Error" with exit 0 fails, exit
    // 2 with a clean report fails, and no report fails even with exit 0.
    struct Row {
        const char* name;
        int exitCode;
        std::optional<std::string> report;
        bool compiled;
    } rows[] = {
        {"clean report", 0, std::string("Compiling\r\n0 errors\r\n"), true},
        {"warnings only", 0, std::string("HC3025: Warning: a warning.\r\n"), true},
        {"an error in the report", 0, std::string("HC5011: Error: cannot open a file.\r\n"), false},
        {"exit code 1 and no report", 1, std::nullopt, false},
        {"exit code 2 with a clean report", 2, std::string("Compiling\r\n"), false},
        {"no report at all", 0, std::nullopt, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.compiler.calls.clear();
        ui.viewer.shown.clear();
        auto w = StartOnSample();
        // With these options, a working compile opens the help file once through the viewer, which
        // the shown count checks.
        w->Options().AcViewCnt = false;
        w->Options().AcViewCurrent = true;
        // The process started, with the row's exit code and empty text for both the error and the
        // error output.
        ui.compiler.result = qm::CompilerResult{true, r.exitCode, {}, {}};
        ui.compiler.report = r.report;
        Act(*w, "actCompile")->trigger();
        ASSERT_EQ(ui.compiler.calls.size(), 1u);
        EXPECT_EQ(w->Status().Text(0), r.compiled ? "Ready." : "Could not compile file.");
        // A failed compile brings its report (or the word that it left none) to the front
        // and opens no help file.
        EXPECT_EQ(Child<QTabBar>(*w, "tsOutputs")->currentIndex(), r.compiled ? 0 : 1);
        EXPECT_EQ(ui.viewer.shown.size(), r.compiled ? 1u : 0u);
        const QStringList tab = TreeRows(*w, "tvwHCRTF");
        // With no report the tree holds a single line naming the exit code; for exit code 1 it
        // reads "The compiler ended with exit code 1 and wrote no report.".
        if (r.report)
            EXPECT_FALSE(tab.isEmpty());
        else
            EXPECT_EQ(
                tab, QStringList{QString("The compiler ended with exit code %1 and wrote no report.").arg(r.exitCode)});
        EXPECT_TRUE(WorkFiles(*w).empty());
        ui.ExpectAllAnswered(r.name);
    }
}

// Under wine, a compiler that cannot start gives a warning naming 32-bit and wine32, and the
// report tab shows wine's error output after the no-report line.
TEST_F(BuildTest, WineThatCannotRunTheCompilerSaysWhy) {
    auto w = StartOnSample();
    ui.compiler.availability = qm::CompilerAvailability::ThroughWine;
    ui.compiler.result = qm::CompilerResult{true, 1, {}, {}};
    // What wine wrote on its error output shows, line by line, blank lines left out.
    ui.compiler.result.errorOutput =
        "0024:err:module:import_dll Library X.dll not found\r\n\r\nwine: could not load \"hcrtf.exe\"\n";
    ui.compiler.report.reset();
    ui.ExpectMessage(MsgKind::Warning, "32-bit");
    Act(*w, "actCompile")->trigger();
    EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
    EXPECT_TRUE(ui.MessageTexts().join("").contains("wine32"));
    EXPECT_EQ(TreeRows(*w, "tvwHCRTF"), (QStringList{"The compiler ended with exit code 1 and wrote no report.",
                                                     "0024:err:module:import_dll Library X.dll not found",
                                                     "wine: could not load \"hcrtf.exe\""}));
}

// A project never saved has no folder to build in, so the build stops with an information message
// before anything else.
TEST_F(BuildTest, RefusesAnUnsavedProjectAndAMissingCompiler) {
    {
        auto w = Start();
        ui.ExpectMessage(MsgKind::Information, "Project must be saved before being compiled.");
        Act(*w, "actCompile")->trigger();
    }
    struct Case {
        qm::CompilerAvailability availability;
        MsgKind kind;
        const char* text;
        std::vector<int> help;
    };
    // A missing compiler warns with help context 325; a missing wine warns with
    // kMsgCompilerNeedsWine and no help context.
    const Case cases[] = {
        {qm::CompilerAvailability::Missing,
         MsgKind::Warning,
         "WinHelp compiler (hcrtf.exe) not found on specified path.",
         {325}},
        {qm::CompilerAvailability::NoWine, MsgKind::Warning, qm::kMsgCompilerNeedsWine, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto w = StartOnSample();
        ui.helpContexts.clear();
        ui.compiler.availability = c.availability;
        ui.ExpectMessage(c.kind, c.text);
        Act(*w, "actCompile")->trigger();
        // The compiler was looked for as hcrtf.exe inside the configured compiler path.
        EXPECT_EQ(ui.compiler.checked.back(), root_ + "hc/hcrtf.exe");
        EXPECT_EQ(ui.helpContexts, c.help);
        // Nothing was written beside the project, and the busy cursor was released on this early
        // exit too.
        EXPECT_FALSE(qm::FileExists(root_ + "my project/sample.hpj"));
        EXPECT_EQ(qm::BusyCursor::Depth(), 0);
    }
    EXPECT_TRUE(ui.compiler.calls.empty());
}

// Under wine, the help project names the report by a Z: drive path with backslashes.
TEST_F(BuildTest, ACompilerUnderWineGetsWinePathsInTheHelpProject) {
    auto w = StartOnSample();
    ui.compiler.availability = qm::CompilerAvailability::ThroughWine;
    std::string hpj;
    ui.compiler.onRun = [&](const qm::CompilerCall& call) { hpj = ReadText(call.projectFile.Utf8()); };
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(ui.compiler.calls.size(), 1u);
    // For example, a work folder "/tmp/w/" becomes "Z:\tmp\w\hcwreport.log" after the loop below.
    std::string expected = "ERRORLOG=Z:" + Work(*w) + "hcwreport.log";
    for (char& c : expected)
        if (c == '/') c = '\\';
    EXPECT_NE(hpj.find(expected), std::string::npos) << expected << "\n" << hpj;
}

TEST_F(BuildTest, AFailedStartIsReportedWithItsReason) {
    auto w = StartOnSample();
    // The process never started: no exit code (-1) and a reason, which the error message adds on a
    // new line under "Could not compile file.".
    ui.compiler.result = qm::CompilerResult{false, -1, "Permission denied", {}};
    ui.ExpectMessage(MsgKind::Error, "Could not compile file.\nPermission denied");
    Act(*w, "actCompile")->trigger();
    EXPECT_EQ(w->Status().Text(0), "Could not compile file.");
    EXPECT_EQ(qm::BusyCursor::Depth(), 0);
    EXPECT_TRUE(WorkFiles(*w).empty());
    EXPECT_FALSE(w->Project().Modified);
}

// An error thrown while the build writes its files undoes the build's state: cursor, work folder,
// status and Modified flag.
TEST_F(BuildTest, AnErrorInsideTheBuildRestoresEverything) {
    auto w = StartOnSample();
    // A module name that cannot be a file name stops the writer.
    w->Project().Topics.FindByName("Beta")->SetName("Be/ta");
    ui.ExpectMessage(MsgKind::Error, "");
    Act(*w, "actCompile")->trigger();
    EXPECT_TRUE(ui.compiler.calls.empty());
    EXPECT_EQ(w->Status().Text(0), "Ready.");
    EXPECT_EQ(qm::BusyCursor::Depth(), 0);
    EXPECT_TRUE(WorkFiles(*w).empty());
    EXPECT_FALSE(w->Project().Modified);
}

// AcViewCurrent opens the help file at the module that was open during the build, here Beta.
TEST_F(BuildTest, ShowsTheCurrentTopicAfterTheBuildWhenAsked) {
    auto w = StartOnSample();
    OpenRow(*w, "lstTopics", "Beta");
    w->Options().AcViewCnt = false;
    w->Options().AcViewCurrent = true;
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(ui.compiler.calls.size(), 1u);
    EXPECT_EQ(ui.compiler.calls[0].switches, "-x");
    // CompilerArguments puts the switches before the .hpj path, each as its own argument, even
    // though the path holds a blank.
    EXPECT_EQ(qm::CompilerArguments(ui.compiler.calls[0]),
              (std::vector<std::string>{"-x", root_ + "my project/sample.hpj"}));
    EXPECT_EQ(ui.compiler.calls[0].workingFolder, root_ + "my project");
    ASSERT_EQ(ui.viewer.shown.size(), 1u);
    EXPECT_EQ(ui.viewer.shown[0].helpFile, root_ + "my project/sample.hlp");
    // By its context string: wine's viewer takes no context number.
    EXPECT_EQ(ui.viewer.shown[0].context, FakeHelpViewer::kTopic);
    EXPECT_EQ(ui.viewer.shown[0].topic, "Beta");
}

// View Current Topic starts the help viewer (here a fake wine that records
// its command line) with the open module's context string: wine's viewer
// takes a context number for a part of the file's name. A topic, a popup and
// a name outside ASCII, in a project folder whose name holds a blank.
TEST_F(BuildTest, ViewCurrentTopicHandsTheViewerTheContextString) {
    std::filesystem::create_directories(root_ + "my project");
    projectPath_ = SaveSample("my project/sample.qpf");
    {
        qm::TProject p;
        p.LoadFromFile(projectPath_);
        qm::TTopicNode& node = p.Topics.AddNew();
        // The name holds a character outside ASCII; it must reach the viewer's command line as
        // UTF-8.
        node.SetName("Caf\xE9");
        node.ContextId = 30;
        node.Text = BodyRtf("Accented");
        p.SaveToFile(projectPath_);
    }
    // A one-byte help file is enough for the view command to find one.
    std::ofstream(root_ + "my project/sample.hlp") << "x";
    const std::string bin = root_ + "bin";
    std::filesystem::create_directories(bin);
    const std::string log = root_ + "viewer.log";
    qm::WriteFileAtomic(bin + "/wine", "#!/bin/sh\nfor a in \"$@\"; do printf 'arg=%s\\n' \"$a\" >> '" + log +
                                           "'; done\necho end >> '" + log + "'\n");
    std::filesystem::permissions(bin + "/wine", std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    // The script folder goes first on PATH, so this "wine" is found before any installed one; PATH
    // is restored after the rows.
    qputenv("PATH", QByteArray::fromStdString(bin + ":/usr/bin:/bin"));
    auto w = Start({qm::FromCp1252(projectPath_)});
    qm::QtHelpViewer viewer(ui);
    ui.UseViewer(&viewer);
    // The help file is expected as a Z: path with backslashes, still holding the blank.
    std::string file = "arg=Z:" + root_ + "my project/sample.hlp";
    for (char& c : file)
        if (c == '/') c = '\\';
    const struct {
        const char* name;
        const char* list;
        QString row;
        std::string context;
    } rows[] = {
        {"a topic", "lstTopics", QStringLiteral("Beta"), "arg=Beta"},
        {"a popup", "lstPopups", QStringLiteral("PopOne"), "arg=PopOne"},
        {"a name outside ASCII", "lstTopics", qm::FromCp1252("Caf\xE9"), "arg=Caf\xC3\xA9"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::filesystem::remove(log);
        OpenRow(*w, row.list, row.row);
        Act(*w, "actViewCurTopic")->trigger();
        // The viewer is a separate process, so the test waits up to 60 seconds for the script's
        // last line.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ReadText(log).find("end") != std::string::npos; }, 60000));
        std::istringstream in(ReadText(log));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // Expected order: the viewer program, -i, the context string, then the help file.
        EXPECT_EQ(lines, (std::vector<std::string>{"arg=winhlp32", "arg=-i", row.context, file, "end"}));
    }
    qputenv("PATH", oldPath);
    viewer.Quit();
}

// Both view commands refuse with the same message until a help file exists beside the project.
TEST_F(BuildTest, ViewCommandsNeedTheHelpFile) {
    auto w = StartOnSample();
    ui.ExpectMessage(MsgKind::Information, "The help file does not exist.");
    Act(*w, "actView")->trigger();
    ui.ExpectMessage(MsgKind::Information, "The help file does not exist.");
    Act(*w, "actViewCurTopic")->trigger();
    std::ofstream(root_ + "my project/sample.hlp") << "x";
    // Both go through the viewer, so both say the same when none can run.
    Act(*w, "actView")->trigger();
    Act(*w, "actViewCurTopic")->trigger();
    // Both go through the viewer, not the desktop shell.
    EXPECT_TRUE(ui.shell.opened.empty());
    ASSERT_EQ(ui.viewer.shown.size(), 2u);
    EXPECT_EQ(ui.viewer.shown[0].helpFile, root_ + "my project/sample.hlp");
    EXPECT_EQ(ui.viewer.shown[0].context, FakeHelpViewer::kContents);
    EXPECT_EQ(ui.viewer.shown[1].context, FakeHelpViewer::kTopic);
    EXPECT_EQ(ui.viewer.shown[1].topic, "Alpha");  // Alpha is open
}

// The help file is found even when its name's case differs from the project's.
TEST_F(BuildTest, TheBuiltHelpFileIsFoundWhateverItsCase) {
    auto w = StartOnSample();
    // Through wine the compiler writes the names in capitals.
    std::ofstream(root_ + "my project/SAMPLE.HLP") << "x";
    std::ofstream(root_ + "my project/SAMPLE.GID") << "x";
    Act(*w, "actView")->trigger();
    Act(*w, "actViewCurTopic")->trigger();
    ASSERT_EQ(ui.viewer.shown.size(), 2u);
    EXPECT_EQ(ui.viewer.shown[0].helpFile, root_ + "my project/SAMPLE.HLP");
    EXPECT_EQ(ui.viewer.shown[1].helpFile, root_ + "my project/SAMPLE.HLP");
    // The build deletes the old index beside it.
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(ui.compiler.calls.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(root_ + "my project/SAMPLE.GID"));
    EXPECT_TRUE(std::filesystem::exists(root_ + "my project/SAMPLE.HLP"));
}

// Going to a log entry in the module already open keeps the editor as it is: text typed after the
// build stays, and undo still works.
TEST_F(BuildTest, GoingToAnErrorInTheOpenModuleKeepsItsUndoHistory) {
    auto w = StartOnSample("First line\\par Second <LINK TOPIC=\"Nowhere\">there</LINK>");
    ASSERT_EQ(CurrentName(*w), "Alpha");
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(w->BuildLog().ErrorCount(), 1);
    w->Editor()->SetSelStart(0);
    w->Editor()->SetSelText("Typed ");
    ASSERT_TRUE(w->Editor()->CanUndo());
    auto* tree = Child<QTreeWidget>(*w, "tvwQuillmark");
    QTreeWidgetItem* entry = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith("Error")) entry = tree->topLevelItem(i);
    ASSERT_NE(entry, nullptr);
    tree->setCurrentItem(entry);
    // A double-click on the entry is what leads to its module.
    emit tree->itemDoubleClicked(entry, 0);
    EXPECT_EQ(CurrentName(*w), "Alpha");
    EXPECT_TRUE(EditorText(*w).startsWith("Typed First line"));
    ASSERT_TRUE(w->Editor()->CanUndo());
    w->Editor()->Undo();
    EXPECT_TRUE(EditorText(*w).startsWith("First line"));
}

// With Beta open, a double-click on Alpha's error opens Alpha and marks its second paragraph
// (block 1, where the link is) in red as an extra selection, placing the cursor at that block's
// start.
TEST_F(BuildTest, ALogEntryLeadsToItsModuleAndMarksTheLineWithoutTouchingTheText) {
    auto w = StartOnSample("First line\\par Second <LINK TOPIC=\"Nowhere\">there</LINK>");
    OpenRow(*w, "lstTopics", "Beta");
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(w->BuildLog().ErrorCount(), 1);
    // Cleared so the checks below show that the marking alone does not mark the project changed.
    w->Project().Modified = false;
    auto* tree = Child<QTreeWidget>(*w, "tvwQuillmark");
    QTreeWidgetItem* entry = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0).startsWith("Error")) entry = tree->topLevelItem(i);
    ASSERT_NE(entry, nullptr);
    tree->setCurrentItem(entry);
    emit tree->itemDoubleClicked(entry, 0);

    EXPECT_EQ(CurrentName(*w), "Alpha");
    const std::string rtfBefore = w->Editor()->GetRtfText();
    const auto marks = w->Editor()->extraSelections();
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0].cursor.block().blockNumber(), 1);
    EXPECT_EQ(marks[0].format.background().color(), QColor(255, 0, 0));
    EXPECT_EQ(w->Editor()->GetSelStart(), marks[0].cursor.block().position());
    // The mark is not in the RTF, so it cannot be saved or undone.
    EXPECT_EQ(w->Editor()->GetRtfText().find("\\highlight"), std::string::npos);
    EXPECT_FALSE(w->Project().Modified);
    EXPECT_FALSE(w->Editor()->CanUndo());

    // The tree losing the focus removes the marking.
    QFocusEvent out(QEvent::FocusOut);
    // Sending the focus-out event straight to the tree removes the marking without any real focus
    // change.
    QApplication::sendEvent(tree, &out);
    EXPECT_TRUE(w->Editor()->extraSelections().isEmpty());
    EXPECT_EQ(w->Editor()->GetRtfText(), rtfBefore);
    EXPECT_FALSE(w->Project().Modified);
    EXPECT_FALSE(w->Editor()->CanUndo());

    // A marking never reaches a save.
    emit tree->itemDoubleClicked(entry, 0);
    Act(*w, "actSave")->trigger();
    EXPECT_TRUE(w->Editor()->extraSelections().isEmpty());

    // The module is gone: the message, and nothing opens.
    OpenRow(*w, "lstTopics", "Beta");
    w->Project().Topics.DeleteNode(w->Project().Topics.FindByName("Alpha"));
    ui.ExpectMessage(MsgKind::Information, "The specified module no longer exists in the project.");
    emit tree->itemDoubleClicked(entry, 0);
    EXPECT_EQ(CurrentName(*w), "Beta");
}

// Saving the log writes each row in cp1252, each followed by CRLF.
TEST_F(BuildTest, SaveOutputWritesEveryRowAndClearingTheLogEmptiesTheTree) {
    auto w = StartOnSample("See <LINK TOPIC=\"Nowhere\">there</LINK>");
    Act(*w, "actCompile")->trigger();
    const QStringList rows = TreeRows(*w, "tvwQuillmark");
    ASSERT_GT(rows.size(), 3);
    const std::string out = root_ + "log.txt";
    ui.ExpectSaveFile(qm::FromCp1252(out));
    // Save Output takes the tab index: 0 saves the log tree's rows.
    w->SaveOutput(0);
    std::string expected;
    for (const QString& r : rows) expected += qm::ToCp1252(r) + "\r\n";
    EXPECT_EQ(ReadText(out), expected);

    // Opening a project clears the log and with it every row.
    ASSERT_TRUE(w->ProjectCommands().OpenProjectFile(projectPath_));
    EXPECT_EQ(w->BuildLog().Count(), 0);
    EXPECT_TRUE(TreeRows(*w, "tvwQuillmark").isEmpty());
    ui.ExpectSaveFile(qm::FromCp1252(out));
    // The file now exists, so saving asks before replacing it; after yes it holds nothing, because
    // the log is empty.
    ui.ExpectMessage(MsgKind::Confirmation, "log.txt already exists", MsgResult::Yes);
    w->SaveOutput(0);
    EXPECT_EQ(ReadText(out), "");

    // An unwritable target: the error, nothing else.
    ui.ExpectSaveFile(qm::FromCp1252(root_ + "no/such/dir/log.txt"));
    ui.ExpectMessage(MsgKind::Error, "");
    w->SaveOutput(1);
}

// The results menu's first action follows the current tab: Save Output on the log and report tabs
// (0 and 1), Clear results on the find tab (2), where it empties lvwFind.
TEST_F(BuildTest, TheResultsMenuSavesClearsAndCloses) {
    auto w = Start();
    auto* menu = Child<QMenu>(*w, "mnuPopResults");
    auto* action1 = Child<QAction>(*w, "mnuPopResultsAction1");
    auto* tabs = Child<QTabBar>(*w, "tsOutputs");
    auto* find = Child<QTreeWidget>(*w, "lvwFind");
    // One find result, so clearing has something to remove.
    new QTreeWidgetItem(find, QStringList{"hit"});
    for (int tab : {0, 1}) {
        tabs->setCurrentIndex(tab);
        emit menu->aboutToShow();
        EXPECT_EQ(action1->text(), "Save Output");
    }
    tabs->setCurrentIndex(2);
    emit menu->aboutToShow();
    EXPECT_EQ(action1->text(), "Clear results");
    action1->trigger();
    EXPECT_EQ(find->topLevelItemCount(), 0);
    auto* pane = Child<QDockWidget>(*w, "pnlMessages");
    ASSERT_FALSE(pane->isHidden());
    // Closing hides the messages pane and stores ShowMessages as false.
    Child<QAction>(*w, "mnuPopResultsClose")->trigger();
    EXPECT_TRUE(pane->isHidden());
    EXPECT_FALSE(w->Options().ShowMessages);
    // A build shows the pane again, on the program's own tab.
    auto s = StartOnSample();
    Child<QAction>(*s, "mnuPopResultsClose")->trigger();
    Child<QTabBar>(*s, "tsOutputs")->setCurrentIndex(2);
    Act(*s, "actCompile")->trigger();
    EXPECT_FALSE(Child<QDockWidget>(*s, "pnlMessages")->isHidden());
    EXPECT_EQ(Child<QTabBar>(*s, "tsOutputs")->currentIndex(), 0);
}

// Each tab index shows only its own tree: 0 tvwQuillmark, 1 tvwHCRTF, 2 lvwFind.
TEST_F(BuildTest, TheOutputTabsShowOneOutputEach) {
    auto w = Start();
    auto* tabs = Child<QTabBar>(*w, "tsOutputs");
    auto* q = Child<QTreeWidget>(*w, "tvwQuillmark");
    auto* h = Child<QTreeWidget>(*w, "tvwHCRTF");
    auto* f = Child<QTreeWidget>(*w, "lvwFind");
    // Going through the tabs in reverse order also checks that each tree is hidden again when its
    // tab is left.
    for (int tab : {2, 1, 0}) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(!q->isHidden(), tab == 0);
        EXPECT_EQ(!h->isHidden(), tab == 1);
        EXPECT_EQ(!f->isHidden(), tab == 2);
    }
}

}  // namespace
}  // namespace qmtest
