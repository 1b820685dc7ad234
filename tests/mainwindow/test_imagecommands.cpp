// The image commands: the image search over the project's image folders,
// View Image and its window's size, Edit Image, and starting Pikeral with
// the hand-off lists in a private folder.
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "mainwindow/imagecommands.h"
#include "mainwindow/imgview.h"
#include "platform/qtuiservices.h"
#include "shg/qorshg.h"
#include "shg/shg_support.h"
#include "shgedit/handoff.h"
#include "support/screengrab.h"
#include "tag_fixture.h"
#include "util/fileio.h"

namespace fs = std::filesystem;
using qm::MsgKind;
using qmtest::TagTest;

namespace {

// Reads the whole file as raw bytes; a missing file leaves the stream failed and gives an empty
// string, so an empty result alone cannot tell a missing file from an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(qm::ToFsPath(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates every missing folder above `path` so the writers below can put files in nested scratch
// folders; folders already there are left as they are.
void MakeParent(const std::string& path) { fs::create_directories(qm::ToFsPath(path).parent_path()); }

// A bitmap of w x h whose pixels differ, so a copy can be told from a blank.
std::string WriteBitmap(const std::string& path, int w, int h) {
    MakeParent(path);
    // Each pixel gets channels x*7 mod 256, y*13 mod 256 and (x+y) mod 256, e.g. pixel (3, 2) is
    // rgb(21, 26, 5), so neighbouring pixels differ.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x + y) % 256));
    // The path is turned from Windows-1252 bytes into a QString, so the file lands where the code
    // under test looks up the same byte string.
    EXPECT_TRUE(image.save(qm::FromCp1252(path), "BMP")) << path;
    return path;
}

// A hypergraphic of w x h, 24 bits, with a pattern; returns its picture.
qm::TDib WriteHypergraphic(const std::string& path, int w, int h) {
    MakeParent(path);
    // Byte i of the pixel data is i*31 mod 251, e.g. byte 10 is 310 - 251 = 59, so the returned
    // copy can be compared pixel by pixel with what the viewer shows.
    qm::TDib dib = qm::TDib::Create(w, h, 24);
    for (std::size_t i = 0; i < dib.Bits.size(); ++i) dib.Bits[i] = static_cast<char>(i * 31 % 251);
    qm::TShg shg;
    // The hypergraphic owns its own copy of the picture, and the local one is returned for the
    // comparison.
    shg.Bitmap = std::make_unique<qm::TDib>(dib);
    EXPECT_TRUE(shg.SaveToFile(path)) << path;
    return dib;
}

void WriteRaw(const std::string& path, const std::string& bytes) {
    MakeParent(path);
    // The temporary stream is flushed and closed at the end of this statement, so the bytes are on
    // disk before any later line reads them.
    std::ofstream(qm::ToFsPath(path), std::ios::binary) << bytes;
}

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares by file identity rather than by text, so separators or the case of the found path
    // do not matter; the error code turns a missing path into a plain false instead of an
    // exception.
    return fs::equivalent(qm::ToFsPath(a), qm::ToFsPath(b), ec);
}

}  // namespace

// --- the search ---------------------------------------------------------------------------

TEST(ImageSearch, LooksInTheImageFoldersOnlyInTheirOrder) {
    struct Row {
        const char* name;
        std::vector<std::string> files;  // relative to the project's folder
        qm::StringList folders;          // BmRoot; "@" stands for the project's folder
        const char* image;               // the tag's file name
        const char* expected;            // relative to the project's folder; "" none
    } rows[] = {
        {"only in the project's own folder", {"only.bmp"}, {"@pics"}, "only.bmp", ""},
        {"the first of two folders wins", {"a/x.bmp", "b/x.bmp"}, {"@a", "@b"}, "x.bmp", "a/x.bmp"},
        {"the second when the first lacks it", {"b/y.bmp"}, {"@a", "@b"}, "y.bmp", "b/y.bmp"},
        {"a relative folder counts from the project's folder",
         {"rel/pics/r.bmp"},
         {"rel\\pics"},
         "r.bmp",
         "rel/pics/r.bmp"},
        {"a name in another case", {"c/Pic.BMP"}, {"@c"}, "pic.bmp", "c/Pic.BMP"},
        {"an empty entry names no folder", {"d/e.bmp"}, {"", "@d"}, "e.bmp", "d/e.bmp"},
        {"in no folder", {"z/elsewhere.bmp"}, {"@a"}, "elsewhere.bmp", ""},
    };
    // Each row gets a fresh temporary folder, so the files of one row can never be found by
    // another.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir scratch;
        // The trailing slash lets the row's relative paths be appended as they stand.
        const std::string root = qm::ToCp1252(scratch.path()) + "/";
        qm::TProject project;
        // The project file itself is never written; only its folder serves as the base for
        // relative image folders.
        project.FileName = root + "help.qpf";
        // The files hold only "BM" because the search looks at names and never reads contents.
        for (const std::string& f : row.files) WriteRaw(root + f, "BM");
        for (const std::string& f : row.folders)
            project.BmRoot.push_back(f.rfind('@', 0) == 0 ? root + f.substr(1) : f);
        const std::string found = project.FindInImageFolders(row.image).Utf8();
        // An expected "" means no path at all: in the first row the file sits in the project's
        // folder, which is not among the image folders, so nothing is found.
        if (std::string(row.expected).empty()) {
            EXPECT_EQ(found, "");
        } else {
            EXPECT_TRUE(SameFile(found, root + row.expected)) << found;
        }
    }
}

TEST(HandoffLists, NamesSortedAsTheComboBoxesSortThemEachEndedByCrLf) {
    qm::TProject p;
    // Appends a topic node with the given name and kind to the project.
    auto add = [&](const char* name, qm::TopicKind kind) {
        qm::TTopicNode& node = p.Topics.AddNew();
        node.SetName(name);
        node.Kind = kind;
    };
    add("b", qm::TopicKind::Topic);
    add("A", qm::TopicKind::Topic);
    add("Caf\xE9", qm::TopicKind::Topic);  // one Windows-1252 byte stays one byte
    // Each name is followed by CR LF, the last one included; a kind with no modules gives the
    // empty text, not a lone CR LF.
    EXPECT_EQ(qm::HandoffFileText(qm::SortedModuleNames(p, qm::TopicKind::Topic)), "A\r\nb\r\nCaf\xE9\r\n");
    EXPECT_EQ(qm::HandoffFileText(qm::SortedModuleNames(p, qm::TopicKind::Popup)), "");
}

TEST(HandoffLists, TheOptionAndFileNamesArePikeralsOwn) {
    // The main window's constants must equal the ones the editor's hand-off reader uses, so writer
    // and reader agree on the option and both file names.
    EXPECT_STREQ(qm::kHandoffOptionPrefix, qm::shgedit::kHandoffOption);
    EXPECT_STREQ(qm::kHandoffTopicsFile, qm::shgedit::kTopicsHandoffFile);
    EXPECT_STREQ(qm::kHandoffPopupsFile, qm::shgedit::kPopupsHandoffFile);
}

// The rows show the rule: picture plus 10 each way, at least 32, at most the screen; 100 x 50
// gives 110 x 60, 10 x 10 gives 20 x 20 raised to 32 x 32, and 2000 x 40 gives 2010 wide cut to
// 1024 and 50 tall.
TEST(ViewerClientSize, PictureAndTenEachWayWithinThirtyTwoAndTheScreen) {
    struct Row {
        const char* name;
        QSize picture;
        QSize expected;
    } rows[] = {
        {"10 x 10", {10, 10}, {32, 32}},
        {"none", {0, 0}, {32, 32}},
        {"100 x 50", {100, 50}, {110, 60}},
        {"wider than the screen", {2000, 40}, {1024, 50}},
        {"taller than the screen", {40, 900}, {50, 768}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The screen size is passed in, so the result does not depend on the screen of the machine
        // running the test.
        EXPECT_EQ(qm::ViewerClientSize(row.picture, {1024, 768}), row.expected);
    }
}

// --- the commands in the window -----------------------------------------------------------

class ImageCommandsTest : public TagTest {
protected:
    // The window on the tag project, with image folders `folders` (made
    // absolute under the scratch root unless they start with "="), and the
    // caret in `tag`.
    std::unique_ptr<qm::TfrmMain> StartAt(const QString& tag, const std::vector<std::string>& folders) {
        auto w = StartWith("x");
        // The tag project's own image folders are cleared, so only the folders given here are
        // searched.
        w->Project().BmRoot.clear();
        for (const std::string& f : folders) w->Project().BmRoot.push_back(root_ + f);
        SetBody(*w, tag);
        // An empty tag skips the selection, for tests that set the body row by row themselves.
        if (!tag.isEmpty()) Select(*w, 2);
        return w;
    }

    // A snapshot of the viewer as it came up, taken inside the dialog script since the dialog is
    // gone once the command returns; `shown` stays false if it never appeared.
    struct Viewer {
        QString title;
        QSize client;
        QSize image;
        QPoint at;
        QImage picture;
        bool shown = false;
    };
    // Scripts the viewer: what it held when it came up.
    void ExpectViewer(Viewer& seen) {
        // The script runs instead of the modal loop; returning Accepted ends the dialog as if the
        // user had closed it.
        ui.ExpectDialog(QStringLiteral("frmImgView"), [&seen](QDialog& d) {
            auto& v = static_cast<qm::TfrmImgView&>(d);
            seen.shown = true;
            seen.title = v.windowTitle();
            seen.client = v.size();
            seen.image = v.imgImage->size();
            seen.at = v.imgImage->pos();
            // The shown pixmap is turned into an image so it can be compared with the file's
            // pixels.
            seen.picture = v.imgImage->pixmap().toImage();
            return QDialog::Accepted;
        });
    }
    // Lists the names in the scratch "tmp" folder, where the hand-off folders are made;
    // directory_iterator throws if that folder does not exist.
    std::vector<std::string> TempEntries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(qm::ToFsPath(root_ + "tmp")))
            out.push_back(e.path().filename().string());
        return out;
    }
    // The fake records what was opened on the desktop and which programs were started, doing
    // neither.
    qmtest::FakeShellLauncher& Shell() { return ui.shell; }
};

TEST_F(ImageCommandsTest, ViewImageSizesTheWindowToThePicture) {
    auto w = StartWith("x");
    // The real screen's size drives the last row: the picture is 40 larger each way, so the window
    // is clamped to the screen while the picture keeps its own size.
    const QSize screen = w->screen()->size();
    struct Row {
        const char* name;
        std::string file;
        QSize picture;  // as written
        QSize client;   // the viewer's client area
        QSize shown;    // the picture it shows
    } rows[] = {
        {"a 10 x 10 bitmap opens 32 x 32", "ten.bmp", {10, 10}, {32, 32}, {10, 10}},
        {"100 x 50", "wide.bmp", {100, 50}, {110, 60}, {100, 50}},
        {"larger than the screen opens the screen's size", "huge.bmp", screen + QSize(40, 40), screen,
         screen + QSize(40, 40)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = root_ + "pics/" + row.file;
        WriteBitmap(path, row.picture.width(), row.picture.height());
        // Set again on each row because one window serves the whole loop.
        w->Project().BmRoot = {root_ + "pics"};
        SetBody(*w, "<IMAGE \"" + QString::fromStdString(row.file) + "\">");
        Select(*w, 3);
        Viewer seen;
        ExpectViewer(seen);
        Act(*w, "actViewImage")->trigger();
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, qm::FromCp1252(path));
        EXPECT_EQ(seen.client, row.client);
        EXPECT_EQ(seen.image, row.shown);
        // The picture is centred: a 10 x 10 picture in 32 x 32 sits at (16 - 5, 16 - 5) = (11,
        // 11); the oversized one sits at a negative offset, -20 each way for an even screen size.
        EXPECT_EQ(seen.at, QPoint(row.client.width() / 2 - row.shown.width() / 2,
                                  row.client.height() / 2 - row.shown.height() / 2));
        QImage expected(qm::FromCp1252(path));
        // Both sides are converted to RGB32, so a difference in the loaded image's format cannot
        // fail the comparison.
        EXPECT_EQ(seen.picture.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
        // Made for this one view and gone after it.
        EXPECT_EQ(w->findChild<qm::TfrmImgView*>(), nullptr);
    }
}

// A picture the viewer cannot show is said in a box, never an empty window:
// a metafile, a file no reader takes, and one larger than the readers take
// (refused by the size its header declares, before its pixels are read).
TEST_F(ImageCommandsTest, APictureThatCannotBeShownIsSaidNotShownEmpty) {
    // The bytes are built with explicit lengths because they hold NULs that would end a plain
    // literal; the whole file is 18 + 12 + 28 = 58 bytes, so only the size its header declares can
    // cause the refusal.
    std::string bigBmp = std::string("BM\x3A\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    bigBmp += std::string("\x28\x23\0\0\x28\x23\0\0\x01\0\x18\0", 12);  // 9000 x 9000, 24 bits
    bigBmp += std::string(24 + 4, '\0');
    // The two metafile rows differ in content and in the case of their extension, yet both must
    // give the same information box.
    const std::string metafile = std::string("\xD7\xCD\xC6\x9A\0\0", 6) + std::string(40, '\0');
    const struct {
        const char* file;
        std::string bytes;
        MsgKind kind;
        std::string message;  // after the path in quotes, or the whole
        bool whole = true;    // else the reader's own reason follows
    } rows[] = {
        {"chart.wmf", metafile, MsgKind::Information, "\" is a Windows metafile, which cannot be previewed here."},
        {"chart.EMF", " EMF" + std::string(40, '\0'), MsgKind::Information,
         "\" is a Windows metafile, which cannot be previewed here."},
        {"torn.bmp", "BM not really", MsgKind::Information, "\" cannot be previewed here: ", false},
        {"huge.shg", shgtest::DeclaresAHugePicture(), MsgKind::Error, shgtest::kHugePictureMessage},
        {"huge.bmp", bigBmp, MsgKind::Error,
         "The picture is 9000 x 9000 pixels; pictures larger than 50,000,000 pixels cannot be opened."},
    };
    auto w = StartWith("x");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string path = root_ + "pics/" + row.file;
        WriteRaw(path, row.bytes);
        w->Project().BmRoot = {root_ + "pics"};
        SetBody(*w, "<IMAGE \"" + QString::fromLatin1(row.file) + "\">");
        Select(*w, 3);
        const std::string expected =
            row.kind == MsgKind::Information ? "The picture \"" + path + row.message : row.message;
        ui.ExpectMessage(row.kind, qm::FromCp1252(expected));
        // Cleared so the count below holds only the requests made by this row.
        ui.records.clear();
        Act(*w, "actViewImage")->trigger();
        ASSERT_EQ(ui.records.size(), 1u);  // the box, and no viewer
        EXPECT_EQ(ui.records[0].request, qmtest::ScriptedUiServices::Request::Message);
        if (row.whole)
            EXPECT_EQ(ui.records[0].text, qm::FromCp1252(expected));
        else
            EXPECT_GT(ui.records[0].text.size(), qm::FromCp1252(expected).size() + 2);
        EXPECT_EQ(w->findChild<qm::TfrmImgView*>(), nullptr);
    }
}

TEST_F(ImageCommandsTest, ViewImageShowsAHypergraphicsPicture) {
    const qm::TDib dib = WriteHypergraphic(root_ + "shg/map.shg", 40, 25);
    // The tag names MAP.SHG while the file is map.shg, so the search's case folding is exercised
    // too; 40 x 25 plus ten each way gives the 50 x 35 checked next.
    auto w = StartAt("<IMAGER \"MAP.SHG\">", {"shg"});
    Viewer seen;
    ExpectViewer(seen);
    Act(*w, "actViewImage")->trigger();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.client, QSize(50, 35));
    ASSERT_EQ(seen.picture.size(), QSize(40, 25));
    // Four corners and an inner point; the top byte of the shown pixel is masked off, so only its
    // 24 colour bits are compared.
    for (const QPoint p : {QPoint(0, 0), QPoint(39, 0), QPoint(17, 11), QPoint(0, 24), QPoint(39, 24)})
        EXPECT_EQ(seen.picture.pixel(p) & 0xFFFFFFu, dib.PixelRgb(p.x(), p.y())) << p.x() << "," << p.y();
}

TEST_F(ImageCommandsTest, AnImageInNoImageFolderIsReported) {
    // Beside the project file only: that folder is not searched.
    WriteBitmap(root_ + "beside.bmp", 4, 4);
    WriteHypergraphic(root_ + "beside.shg", 4, 4);
    auto w = StartAt("<IMAGE \"beside.bmp\">", {"pics"});
    // Both commands report the same error when the picture lies beside the project file but in no
    // image folder.
    for (const char* action : {"actViewImage", "actEditImage"}) {
        SCOPED_TRACE(action);
        ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(qm::kMsgImageNotLocated));
        Act(*w, action)->trigger();
    }
    // The hypergraphic is tried with Edit Image as well, since for that kind the command starts a
    // program instead of opening the file; neither may happen.
    SetBody(*w, "<IMAGE \"beside.shg\">");
    Select(*w, 2);
    ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(qm::kMsgImageNotLocated));
    Act(*w, "actEditImage")->trigger();
    EXPECT_TRUE(Shell().opened.empty());
    EXPECT_TRUE(Shell().started.empty());
}

TEST_F(ImageCommandsTest, OutsideAnImageTagNothingHappens) {
    WriteBitmap(root_ + "pics/a.bmp", 4, 4);
    auto w = StartAt("", {"pics"});
    // A name in plain text, in another tag's attribute, in a tag whose name only begins with
    // IMAGE, and in a tag of another kind: none of these counts as an image tag.
    for (const QString& body : {QStringLiteral("plain a.bmp text"), QStringLiteral("<LINK TOPIC=\"a.bmp\">x</LINK>"),
                                QStringLiteral("<IMAGES \"a.bmp\">"), QStringLiteral("<SOUND \"a.bmp\">")}) {
        SCOPED_TRACE(body.toStdString());
        SetBody(*w, body);
        Select(*w, 2);
        Act(*w, "actViewImage")->trigger();
        Act(*w, "actEditImage")->trigger();
    }
    // No box, no viewer (the scripted services fail on any), nothing started.
    EXPECT_TRUE(ui.records.empty());
    EXPECT_TRUE(Shell().opened.empty());
    EXPECT_TRUE(Shell().started.empty());
}

TEST_F(ImageCommandsTest, EditImageOpensBitmapsAndStartsPikeralOnHypergraphics) {
    WriteBitmap(root_ + "pics/photo.bmp", 4, 4);
    WriteHypergraphic(root_ + "pics/map.shg", 4, 4);
    WriteRaw(root_ + "pics/chart.wmf", "metafile");
    auto w = StartAt("", {"pics"});
    struct Row {
        const char* name;
        QString tag;
        std::vector<qm::DiskPath> opened;
        std::string startedFile;  // "" none started
    } rows[] = {
        {"a bitmap goes to the desktop", "<IMAGE \"photo.bmp\">", {root_ + "pics/photo.bmp"}, ""},
        {"a hypergraphic goes to Pikeral", "<IMAGEL \"map.shg\">", {}, root_ + "pics/map.shg"},
        {"a metafile does nothing", "<IMAGE \"chart.wmf\">", {}, ""},
        // The extension is looked at first: a missing one is not even looked for.
        {"a missing picture of another kind says nothing", "<IMAGE \"gone.png\">", {}, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shell().opened.clear();
        Shell().started.clear();
        SetBody(*w, row.tag);
        Select(*w, 2);
        Act(*w, "actEditImage")->trigger();
        // Comparing the whole vector checks both how many opens happened and which path each one
        // had.
        EXPECT_EQ(Shell().opened, row.opened);
        if (row.startedFile.empty()) {
            EXPECT_TRUE(Shell().started.empty());
        } else {
            ASSERT_EQ(Shell().started.size(), 1u);
            ASSERT_EQ(Shell().started[0].arguments.size(), 2u);
            // The first argument is the hand-off option; the second must be the picture's full
            // path.
            EXPECT_EQ(Shell().started[0].arguments[1], row.startedFile);
        }
    }
    // No row shows a box: the metafile and the missing picture stay silent.
    EXPECT_TRUE(ui.records.empty());
}

TEST_F(ImageCommandsTest, APathWithBlanksReachesPikeralAsOneArgument) {
    WriteHypergraphic(root_ + "my pictures/a b.shg", 4, 4);
    auto w = StartAt("<IMAGE \"a b.shg\">", {"my pictures"});
    Act(*w, "actEditImage")->trigger();
    ASSERT_EQ(Shell().started.size(), 1u);
    const auto& s = Shell().started[0];
    // In this fixture the program is expected under "prog" in the scratch root.
    EXPECT_EQ(s.program, root_ + "prog/pikeral");
    ASSERT_EQ(s.arguments.size(), 2u);
    // rfind(prefix, 0) == 0 checks that the first argument begins with the hand-off option prefix.
    EXPECT_EQ(s.arguments[0].rfind(qm::kHandoffOptionPrefix, 0), 0u);
    EXPECT_EQ(s.arguments[1], root_ + "my pictures/a b.shg");
    // Pikeral's reading of its command line takes the same two apart.
    QStringList args;
    // The arguments are read as UTF-8, as from a real command line, then parsed by the editor's
    // own reader, which must give back the whole path with its blanks.
    for (const std::string& a : s.arguments) args << QString::fromStdString(a);  // UTF-8
    EXPECT_EQ(qm::shgedit::FileArgumentOf(args), qm::FromCp1252(root_ + "my pictures/a b.shg"));
}

TEST_F(ImageCommandsTest, PikeralGetsTheProjectsNamesInAPrivateFolder) {
    auto w = StartAt("", {});
    EXPECT_EQ(Act(*w, "actShg")->shortcut(), QKeySequence(QStringLiteral("Ctrl+H")));
    Act(*w, "actShg")->trigger();
    ASSERT_EQ(Shell().started.size(), 1u);
    const auto s = Shell().started[0];
    EXPECT_EQ(s.program, root_ + "prog/pikeral");
    ASSERT_EQ(s.arguments.size(), 1u);  // no file
    // The folder is whatever follows the prefix in the only argument.
    const std::string folder = s.arguments[0].substr(std::string(qm::kHandoffOptionPrefix).size());
    EXPECT_EQ(qm::ToFsPath(folder).parent_path(), qm::ToFsPath(root_ + "tmp"));
#ifndef _WIN32
    // lstat is used so that a symbolic link fails S_ISDIR; the folder must be a real directory,
    // open to its owner alone (0700), and owned by the running user.
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
#endif
    // The names come from the tag fixture's project: four topics and one popup, each ended by CR
    // LF.
    EXPECT_EQ(ReadFile(folder + "/~QorTopics.dat"), "Alpha\r\nBeta\r\nContents\r\nintro\r\n");
    EXPECT_EQ(ReadFile(folder + "/~QorPopups.dat"), "PopOne\r\n");
    // Pikeral reads both lists and takes the folder away.
    const auto lists = qm::shgedit::TakeHandoffLists(qm::FromCp1252(folder));
    EXPECT_EQ(lists.Topics, (qm::StringList{"Alpha", "Beta", "Contents", "intro"}));
    EXPECT_EQ(lists.Popups, qm::StringList{"PopOne"});
    EXPECT_FALSE(fs::exists(qm::ToFsPath(folder)));

    // Each start has a folder of its own.
    Act(*w, "actShg")->trigger();
    ASSERT_EQ(Shell().started.size(), 2u);
    // A second start must use a folder with a new name.
    EXPECT_NE(Shell().started[1].arguments[0], s.arguments[0]);
}

TEST_F(ImageCommandsTest, AProjectWithoutPopupsHandsAnEmptyPopupsFile) {
    // The plain fixture's project has only the Contents topic and no popups.
    auto w = Start();
    ASSERT_TRUE(started);
    Act(*w, "actShg")->trigger();
    ASSERT_EQ(Shell().started.size(), 1u);
    const std::string folder = Shell().started[0].arguments[0].substr(std::string(qm::kHandoffOptionPrefix).size());
    EXPECT_EQ(ReadFile(folder + "/~QorTopics.dat"), "Contents\r\n");
    // The file must exist even with no names, since an empty read alone would also pass for a
    // missing file.
    ASSERT_TRUE(fs::is_regular_file(qm::ToFsPath(folder + "/~QorPopups.dat")));
    EXPECT_EQ(ReadFile(folder + "/~QorPopups.dat"), "");
}

TEST_F(ImageCommandsTest, AFailedStartIsReportedAndLeavesNoFolderBehind) {
    WriteBitmap(root_ + "pics/photo.bmp", 4, 4);
    WriteHypergraphic(root_ + "pics/map.shg", 4, 4);
    auto w = StartAt("", {"pics"});
    // The fake shell answers every request with this failure, starts and desktop opens alike.
    Shell().answer = {false, "No program opens \"photo.bmp\"."};
    struct Row {
        const char* name;
        QString tag;
        const char* action;
        QString message;
    } rows[] = {
        {"a hypergraphic", "<IMAGE \"map.shg\">", "actEditImage", QString::fromLatin1(qm::kMsgPikeralNotFound)},
        {"the editor alone", "", "actShg", QString::fromLatin1(qm::kMsgPikeralNotFound)},
        // The desktop's reason, not a word about Pikeral.
        {"a bitmap", "<IMAGE \"photo.bmp\">", "actEditImage", "No program opens \"photo.bmp\"."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetBody(*w, row.tag);
        // With no tag the caret goes to the start of the body.
        Select(*w, row.tag.isEmpty() ? 0 : 2);
        ui.ExpectMessage(MsgKind::Error, row.message);
        Act(*w, row.action)->trigger();
        // back() is the last message shown, the one this row caused.
        EXPECT_EQ(ui.MessageTexts().back(), row.message);
        // After each failure the "tmp" folder must be empty again, so a hand-off folder made
        // before the failed start cannot remain.
        EXPECT_TRUE(TempEntries().empty());
    }
}

TEST_F(ImageCommandsTest, TheEditorMenusImageItemsRunTheCommands) {
    WriteBitmap(root_ + "pics/a.bmp", 6, 4);
    auto w = StartAt("<IMAGE \"a.bmp\">", {"pics"});
    qm::TTagCommands& tags = w->TagCommands();
    // The popup's aboutToShow is emitted by hand, as a real popup would emit it before the user
    // could pick an item.
    emit tags.EditorPopMenu->aboutToShow();
    Viewer seen;
    ExpectViewer(seen);
    tags.mnuEditorPopViewImage->trigger();
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.image, QSize(6, 4));
    tags.mnuEditorPopEditImage->trigger();
    // The edit item opens the bitmap on the desktop, just as the Edit Image action does.
    EXPECT_EQ(Shell().opened, std::vector<qm::DiskPath>{root_ + "pics/a.bmp"});
}

// Pictures of the viewer on a real hypergraphic and of the about box.
// tools/screenshot-imageviewer.sh runs this under Xvfb and keeps
// out/screenshots/imageviewer.png and about.png (QM_SCREENSHOT_DIR);
// otherwise they go to a scratch folder.
TEST_F(ImageCommandsTest, ScreenshotOfTheViewerAndTheAboutBox) {
    // The fixture folder comes from the build; the test is skipped when the fixture hypergraphic
    // is absent.
    const std::string fixtures = QM_FIXTURES_DIR;
    const std::string shg = fixtures + "/shg/FILEOPEN.SHG";
    if (!qm::FileExists(shg)) GTEST_SKIP() << "no " << shg;
    QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    // Without the environment variable the pictures go into the scratch root.
    if (folder.isEmpty()) folder = qm::FromCp1252(root_);
    auto w = StartAt("<IMAGE \"FILEOPEN.SHG\">", {});
    // Set after StartAt because the fixture folder is absolute and not under the scratch root.
    w->Project().BmRoot = {fixtures + "/shg"};
    auto grab = [](QDialog& d, const QString& file) {
        d.show();
        // Waits until the window is exposed and drains pending events, so the grab sees a painted
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QApplication::processEvents();
        const QImage shot = d.grab().toImage();
        EXPECT_FALSE(shot.isNull());
        EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
        d.hide();
    };
    // Each dialog script is set just before the command that brings up its dialog.
    ui.ExpectDialog(QStringLiteral("frmImgView"), [&](QDialog& d) {
        grab(d, folder + "/imageviewer.png");
        return QDialog::Accepted;
    });
    Act(*w, "actViewImage")->trigger();
    ui.ExpectDialog(QStringLiteral("frmAbout"), [&](QDialog& d) {
        grab(d, folder + "/about.png");
        return QDialog::Accepted;
    });
    Act(*w, "mnuHelpAbout")->trigger();
}

// A picture of the screen while View Image says that a metafile cannot be
// previewed. tools/screenshot-settingsfile.sh runs it under Xvfb with a
// window manager (QM_SCREENSHOT_METAFILE names the file); elsewhere it is
// skipped, as the real box needs a screen to be grabbed from.
TEST_F(ImageCommandsTest, ScreenshotOfAMetafilePreview) {
    const QString file = qEnvironmentVariable("QM_SCREENSHOT_METAFILE");
    if (file.isEmpty()) GTEST_SKIP() << "QM_SCREENSHOT_METAFILE is not set";
    WriteRaw(root_ + "pics/chart.wmf", std::string("\xD7\xCD\xC6\x9A", 4));
    // Real UI services replace the scripted ones so a real message box appears and can be grabbed;
    // the parent is cleared at the end, before the window on the stack is destroyed.
    qm::QtUiServices real;
    qm::TfrmMain w(EnvWith(real));
    real.SetParentWidget(&w);
    ASSERT_TRUE(w.Startup({}));
    w.Project().BmRoot = {root_ + "pics"};
    SetBody(w, "<IMAGE \"chart.wmf\">");
    Select(w, 3);
    // The action runs inside the grab helper, which takes the screen while the box is up.
    EXPECT_TRUE(qmtest::GrabScreenAtMessageBox(file, [&] { Act(w, "actViewImage")->trigger(); }));
    real.SetParentWidget(nullptr);
}

TEST_F(ImageCommandsTest, AnUnreadableHypergraphicIsReportedWithoutAViewer) {
    // The bytes do not form a valid hypergraphic, so viewing must end in one error box and no
    // viewer.
    WriteRaw(root_ + "shg/bad.shg", "lp not really a hypergraphic");
    auto w = StartAt("<IMAGE \"bad.shg\">", {"shg"});
    ui.ExpectMessage(MsgKind::Error, QStringLiteral("not a valid segmented hypergraphic"));
    Act(*w, "actViewImage")->trigger();
    ASSERT_EQ(ui.records.size(), 1u);
    EXPECT_EQ(ui.records[0].request, qmtest::ScriptedUiServices::Request::Message);
    EXPECT_EQ(w->findChild<qm::TfrmImgView*>(), nullptr);
}
