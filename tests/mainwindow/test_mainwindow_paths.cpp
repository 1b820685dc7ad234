// File names as the user gives them, in any script: each file is written,
// read and listed under its own name, through the window's own dialogs, the
// command line and the recent files; a project named relative to the
// current folder builds; and the build refuses, with one message and
// nothing written, a path the help compiler cannot be given.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMenu>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dialogs/exportchoice.h"
#include "mainwindow/imagecommands.h"
#include "mainwindow/mainwindow_fixture.h"
#include "platform/qtprograms.h"
#include "shg/qorshg.h"
#include "support/pathnames.h"
#include "util/fileio.h"

namespace qmtest {
namespace {

namespace fs = std::filesystem;
using qm::DiskPath;
using qm::MsgKind;
using qm::MsgResult;

class PathsTest : public MainWindowTest {
protected:
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }

    // A saved project with the contents topic and one more, named `marker`.
    static void SaveMarked(const fs::path& file, const std::string& marker) {
        fs::create_directories(file.parent_path());
        qm::TProject p;
        p.NewProject();
        p.Topics.GetNode(0).Text = BodyRtf("Contents text");
        qm::TTopicNode& node = p.Topics.AddNew();
        node.SetName(marker);
        node.ContextId = 10;
        node.Text = BodyRtf(marker + " body");
        p.SaveToFile(DiskPath(file));
    }
    static bool Holds(qm::TfrmMain& w, const char* topic) { return w.Project().Topics.FindByName(topic) != nullptr; }
    // The text of the contents topic of the project file.
    static std::string ContentsOf(const fs::path& file) {
        qm::TProject p;
        p.LoadFromFile(DiskPath(file));
        return p.Topics.GetNode(0).Text;
    }
    static std::vector<std::string> FilesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void Type(qm::TfrmMain& w, const char* text) {
        w.Editor()->SetSelStart(0);
        w.Editor()->SetSelText(text);
    }
};

// The current folder for one test; the old one comes back at its end.
class CurrentFolder {
public:
    explicit CurrentFolder(const fs::path& to) : old_(fs::current_path()) { fs::current_path(to); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

TEST_F(PathsTest, SaveAsWritesTheFileUnderItsOwnNameListsItAndReopensIt) {
    for (std::size_t i = 0; i < PathNames().size(); ++i) {
        const PathName& n = PathNames()[i];
        SCOPED_TRACE(n.what);
        const fs::path folder = Root() / ("saved" + std::to_string(i));
        fs::create_directories(folder);
        const fs::path file = folder / (n.utf8 + ".qpf");
        auto w = Start();
        Type(*w, "Marker ");
        // Typed without its extension, as a user types a name.
        ui.ExpectSaveFile(QtName(folder / n.utf8));
        Act(*w, "actSaveAs")->trigger();
        EXPECT_EQ(FilesIn(folder), std::vector<std::string>{n.utf8 + ".qpf"});
        EXPECT_EQ(w->Project().FileName, DiskPath(file));
        EXPECT_EQ(w->windowTitle(), "Quillmark 1.51 - " + QtName(n.utf8) + ".qpf");
        EXPECT_EQ(w->Options().LastProject, DiskPath(file));
        QMenu* reopen = Child<QMenu>(*w, "mnuFileReopen");
        EXPECT_EQ(reopen->actions().first()->text(), "&0 " + QtName(file));

        Act(*w, "actNew")->trigger();
        EXPECT_TRUE(w->Project().FileName.empty());
        reopen->actions().first()->trigger();
        EXPECT_EQ(w->Project().FileName, DiskPath(file));
        EXPECT_TRUE(EditorText(*w).startsWith("Marker ")) << EditorText(*w).toStdString();

        // The settings keep the very path.
        EXPECT_TRUE(w->close());
        EXPECT_EQ(settings.FindPath("MRU", "MRU1"), DiskPath(file));
        EXPECT_EQ(settings.FindPath("Settings", "LastProject"), DiskPath(file));
    }
}

TEST_F(PathsTest, SaveAsOntoAFileThatIsThereAsksFirstWhateverItsName) {
    const fs::path first = Root() / (PathNames()[0].utf8 + ".qpf");
    auto w = Start();
    Type(*w, "First ");
    ui.ExpectSaveFile(QtName(first));
    Act(*w, "actSaveAs")->trigger();
    Act(*w, "actNew")->trigger();
    Type(*w, "Second ");

    // The same name, typed without its extension: asked; No brings the
    // dialog back with that name, and the first file stays.
    ui.ExpectSaveFile(QtName(Root() / PathNames()[0].utf8));
    ui.ExpectMessage(MsgKind::Confirmation, "already exists", MsgResult::No);
    ui.ExpectSaveFile(std::nullopt);
    Act(*w, "actSaveAs")->trigger();
    ui.ExpectAllAnswered("No");
    EXPECT_EQ(ui.fileRequests.back().fileName, QtName(first));
    EXPECT_NE(ContentsOf(first).find("First"), std::string::npos);
    EXPECT_TRUE(w->Project().Modified);

    // Another name of the same script is a file of its own: no question.
    const fs::path second = Root() / "\xD0\xA2\xD0\xB5\xD1\x81\xD1\x82\xD0\xBE\xD0\xB2.qpf";  // Тестов
    ui.ExpectSaveFile(QtName(second));
    Act(*w, "actSaveAs")->trigger();
    ui.ExpectAllAnswered("another name");
    EXPECT_NE(ContentsOf(first).find("First"), std::string::npos);
    EXPECT_NE(ContentsOf(second).find("Second"), std::string::npos);

    // Yes replaces it.
    ui.ExpectSaveFile(QtName(first));
    ui.ExpectMessage(MsgKind::Confirmation, "already exists", MsgResult::Yes);
    Act(*w, "actSaveAs")->trigger();
    EXPECT_NE(ContentsOf(first).find("Second"), std::string::npos);
}

TEST_F(PathsTest, FileOpenOpensTheFileOfThatName) {
    const fs::path real = Root() / "\xD0\x90\xD0\xB1\xD0\xB2\xD0\xB3\xD0\xB4\xD0\xB5.qpf";  // Абвгде.qpf
    SaveMarked(real, "Real");
    // What the name would be with a "?" for each character Windows-1252 lacks.
    SaveMarked(Root() / "??????.qpf", "Decoy");
    auto w = Start();
    ui.ExpectOpenFile(QtName(real));
    Act(*w, "actOpen")->trigger();
    EXPECT_EQ(w->Project().FileName, DiskPath(real));
    EXPECT_TRUE(Holds(*w, "Real"));
    EXPECT_FALSE(Holds(*w, "Decoy"));
    EXPECT_EQ(w->Options().LastOpenDir, DiskPath(Root()));
}

TEST_F(PathsTest, TheCommandLineOpensItsProjectNamedRelativelyOrInFull) {
    for (const PathName& n : PathNames()) {
        const fs::path file = Root() / "cl" / (n.utf8 + ".qpf");
        SaveMarked(file, "Marked");
        for (const bool relative : {false, true}) {
            SCOPED_TRACE(std::string(n.what) + (relative ? ", relative" : ", in full"));
            std::unique_ptr<qm::TfrmMain> w;
            {
                CurrentFolder here(Root());
                w = Start({relative ? QtName("cl/" + n.utf8 + ".qpf") : QtName(file)});
            }
            ASSERT_TRUE(started);
            EXPECT_TRUE(Holds(*w, "Marked"));
            // Made absolute where it came in: it names the same file from anywhere.
            EXPECT_EQ(w->Project().FileName, DiskPath(file));
            EXPECT_EQ(w->Options().LastProject, DiskPath(file));
            EXPECT_EQ(w->Mru().GetItem(1), DiskPath(file));
        }
    }
}

// A project named relative to the folder the program was started in
// builds: the compiler starts in the project's folder with the help
// project's full path.
TEST_F(PathsTest, AProjectNamedRelativelyOnTheCommandLineBuilds) {
    fs::create_directories(Root() / "work");
    SaveSample("work/S2.qpf");
    std::unique_ptr<qm::TfrmMain> w;
    {
        CurrentFolder here(Root());
        w = Start({QStringLiteral("work/S2.qpf")});
    }
    ASSERT_TRUE(started);
    const std::string standin = QCoreApplication::applicationDirPath().toStdString() + "/standin";
    ASSERT_TRUE(qm::FileExists(DiskPath(fs::path(standin) / "hcrtf.exe")));
    w->Options().CompilerPath = DiskPath(fs::path(standin));
    const fs::path record = Root() / "record.txt";
    qputenv("QM_STANDIN_RECORD", QByteArray::fromStdString(record.string()));
    qm::QtCompilerRunner runner;
    ui.UseCompiler(&runner);
    {
        // From another folder than the one it started in.
        CurrentFolder elsewhere(Root() / "work");
        Act(*w, "actCompile")->trigger();
    }
    qunsetenv("QM_STANDIN_RECORD");
    EXPECT_TRUE(ui.MessageTexts().isEmpty()) << ui.MessageTexts().join("|").toStdString();
    std::ifstream in(record);
    const std::string calls((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(calls.find("cwd=" + (Root() / "work").string() + "\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("arg=" + (Root() / "work" / "S2.hpj").string() + "\n"), std::string::npos) << calls;
    EXPECT_TRUE(fs::is_regular_file(Root() / "work" / "S2.hlp"));
}

// The help compiler reads Windows-1252 names only: a path it would be given
// that holds other characters stops the build with one message naming it as
// it is, before anything is written beside the project.
TEST_F(PathsTest, TheBuildRefusesAPathTheCompilerCannotBeGiven) {
    const struct {
        const char* what;
        fs::path project;
        fs::path temp;  // empty: the usual one
        const char* says;
    } rows[] = {
        {"the project's name", Root() / "b1" / (PathNames()[0].utf8 + ".qpf"), {}, "the path of the project file"},
        {"the project's folder", Root() / PathNames()[1].utf8 / "help.qpf", {}, "the path of the project file"},
        {"the work folder", Root() / "b3" / "help.qpf", Root() / ("temp " + PathNames()[0].utf8), "the work folder"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SaveMarked(row.project, "Topic1");
        if (!row.temp.empty()) fs::create_directories(row.temp);
        tempFolder = row.temp.empty() ? DiskPath() : DiskPath(row.temp);
        ui.compiler.calls.clear();
        auto w = Start({QtName(row.project)});
        ASSERT_TRUE(Holds(*w, "Topic1"));
        w->Options().CompilerPath = DiskPath(Root());
        ui.ExpectMessage(MsgKind::Error,
                         "The project cannot be built: the help compiler reads only names written in "
                         "Windows-1252, and " +
                             QString::fromLatin1(row.says));
        Act(*w, "actCompile")->trigger();
        ui.ExpectAllAnswered(row.what);
        const QString shown = ui.MessageTexts().back();
        EXPECT_TRUE(shown.contains(QtName(row.temp.empty() ? row.project : row.temp))) << shown.toStdString();
        EXPECT_TRUE(ui.compiler.calls.empty());
        EXPECT_EQ(FilesIn(row.project.parent_path()), std::vector<std::string>{row.project.filename().string()});
    }
}

// A name Windows-1252 holds builds, and the help project names it in that
// code page, as the compiler reads it.
TEST_F(PathsTest, AnAccentedNameBuilds) {
    const fs::path project = Root() / "accented" / (PathNames()[2].utf8 + ".qpf");
    SaveMarked(project, "Topic1");
    auto w = Start({QtName(project)});
    w->Options().CompilerPath = DiskPath(Root());
    Act(*w, "actCompile")->trigger();
    ASSERT_EQ(ui.compiler.calls.size(), 1u);
    EXPECT_EQ(ui.compiler.calls[0].projectFile, DiskPath(project).WithExtension("hpj"));
    const std::string hpj = qm::ReadWholeFile(DiskPath(project).WithExtension("hpj"));
    EXPECT_NE(hpj.find("\r\nHLP=Caf\xE9 \xD1"
                       "and\xFA.hlp\r\n"),
              std::string::npos)
        << hpj;
}

TEST_F(PathsTest, TopicFilesImportAndExportUnderTheirOwnNames) {
    for (const PathName& n : PathNames()) {
        SCOPED_TRACE(n.what);
        const fs::path folder = Root() / n.utf8;
        fs::create_directories(folder);
        const fs::path rtf = folder / (n.utf8 + ".rtf");
        const fs::path text = folder / (n.utf8 + ".txt");
        qm::WriteFileAtomic(DiskPath(rtf), "{\\rtf1\\ansi From the RTF file\\par}");
        qm::WriteFileAtomic(DiskPath(text), "From the text file\r\n");
        auto w = Start();
        ui.ExpectOpenFile(QtName(rtf));
        Act(*w, "actImportRtf")->trigger();
        EXPECT_TRUE(EditorText(*w).contains("From the RTF file"));
        ui.ExpectOpenFile(QtName(text));
        Act(*w, "actImportText")->trigger();
        EXPECT_TRUE(EditorText(*w).contains("From the text file"));
        const fs::path out = folder / (n.utf8 + " out.rtf");
        ui.ExpectSaveFile(QtName(out));
        Act(*w, "actExportRtf")->trigger();
        EXPECT_EQ(qm::ReadWholeFile(DiskPath(out)), w->Editor()->GetRtfText());
        ui.ExpectAllAnswered(n.what);
    }
}

// A help project in a folder of any name imports with its files; where
// Windows-1252 cannot write that folder the project keeps its image folders
// as the help project names them, and says so.
TEST_F(PathsTest, AHelpProjectImportsFromAFolderOfAnyName) {
    for (const PathName& n : PathNames()) {
        SCOPED_TRACE(n.what);
        const fs::path folder = Root() / "hpj" / n.utf8;
        fs::create_directories(folder);
        fs::copy(fs::path(QM_TEST_DATA_DIR) / "import" / "proj", folder, fs::copy_options::recursive);
        const fs::path hpj = folder / (n.utf8 + ".hpj");
        fs::rename(folder / "Sample.hpj", hpj);
        auto w = Start();
        ExpectImport(qm::TImportRequest{DiskPath(hpj), qm::TImportFilter::Hpj, true});
        Act(*w, "actImport")->trigger();
        ui.ExpectAllAnswered(n.what);
        ASSERT_GE(w->Project().Topics.Count(), 2) << "the topics of the RTF files are there";
        const bool writable = std::string(n.what) == "accented Latin";
        const qm::StringList expected =
            writable ? qm::StringList{*DiskPath(folder / "images").ModelText(), *DiskPath(folder / "art").ModelText()}
                     : qm::StringList{"images", "art"};
        EXPECT_EQ(w->Project().BmRoot, expected);
        // The note names the folder as it is.
        const QString notes = TreeRows(*w, "tvwQuillmark").join("\n");
        EXPECT_EQ(notes.contains("holds characters that Windows-1252 lacks"), !writable) << notes.toStdString();
        if (!writable) {
            EXPECT_TRUE(notes.contains(QtName(folder))) << notes.toStdString();
        }
    }
}

// The constant files go beside the project file, in a folder of any name;
// their text names the file in Windows-1252, so a name it cannot write is
// refused, with nothing written.
TEST_F(PathsTest, ConstantFilesUnderTheProjectsNames) {
    const struct {
        const char* what;
        fs::path project;
        const char* header;  // the C header's name in Windows-1252; empty: refused
    } rows[] = {
        {"a folder of any name", Root() / "ids" / PathNames()[1].utf8 / "Orders.qpf", "OrdersHelp.h"},
        {"an accented name", Root() / "ids" / (PathNames()[2].utf8 + ".qpf"),
         "Caf\xE9 \xD1"
         "and\xFAHelp.h"},
        {"a name the code page lacks", Root() / "ids2" / (PathNames()[0].utf8 + ".qpf"), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        SaveMarked(row.project, "Topic1");
        auto w = Start({QtName(row.project)});
        ui.ExpectDialog("frmExport", [](QDialog& dialog) {
            auto& d = static_cast<qm::TfrmExport&>(dialog);
            d.chkCpp->setChecked(true);
            d.chkVb->setChecked(false);
            d.chkDelphi->setChecked(false);
            dialog.accept();
            return dialog.result();
        });
        if (*row.header)
            ui.ExpectMessage(MsgKind::Information, "exported successfully");
        else
            ui.ExpectMessage(MsgKind::Error,
                             "Help ID constants cannot be written to \"" + QtName(PathNames()[0].utf8) + "Help.h\"");
        Act(*w, "actExportIdConstants")->trigger();
        ui.ExpectAllAnswered(row.what);
        if (*row.header) {
            const DiskPath header = DiskPath(row.project.parent_path()) / DiskPath(row.header);
            const std::string text = qm::ReadWholeFile(header);
            EXPECT_NE(text.find(std::string(" Header      : ") + row.header + "\r\n"), std::string::npos) << text;
        } else {
            EXPECT_EQ(FilesIn(row.project.parent_path()), std::vector<std::string>{row.project.filename().string()});
        }
    }
}

// Edit Image finds a picture of an image folder counted from a project
// folder of any name, and hands Pikeral its path and the hand-off folder,
// made in a temporary folder of any name. (The picture's own name stands in
// the topic, so it is one Windows-1252 can write.)
TEST_F(PathsTest, EditImageHandsPikeralThePictureInAFolderOfAnyName) {
    const fs::path projectFolder = Root() / PathNames()[0].utf8;
    const fs::path picture = projectFolder / "pics" / (PathNames()[2].utf8 + ".shg");
    fs::create_directories(picture.parent_path());
    {
        qm::TShg shg;
        shg.Bitmap = std::make_unique<qm::TDib>(qm::TDib::Create(4, 4, 24));
        shg.SaveToFile(DiskPath(picture));
    }
    qm::TProject p;
    p.NewProject();
    p.BmRoot = {"pics"};
    p.Topics.GetNode(0).Text = BodyRtf("<IMAGE \"" + *DiskPath(picture.filename()).ModelText() + "\">");
    const fs::path project = projectFolder / "help.qpf";
    p.SaveToFile(DiskPath(project));
    const fs::path temp = Root() / ("temp " + PathNames()[1].utf8);
    fs::create_directories(temp);
    tempFolder = DiskPath(temp);
    auto w = Start({QtName(project)});
    ASSERT_TRUE(started);
    w->Editor()->SetSelStart(2);
    Act(*w, "actEditImage")->trigger();
    ui.ExpectAllAnswered();
    ASSERT_EQ(ui.shell.started.size(), 1u);
    const auto& s = ui.shell.started[0];
    ASSERT_EQ(s.arguments.size(), 2u);
    EXPECT_EQ(s.arguments[1], picture.string());
    const std::string option = s.arguments[0];
    ASSERT_EQ(option.rfind(qm::kHandoffOptionPrefix, 0), 0u);
    const fs::path handoff(option.substr(std::string(qm::kHandoffOptionPrefix).size()));
    EXPECT_EQ(handoff.parent_path(), temp);
    EXPECT_TRUE(fs::is_regular_file(handoff / "~QorTopics.dat"));
}

}  // namespace
}  // namespace qmtest
