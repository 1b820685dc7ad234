// Pikeral's frame end to end: a real file opened, drawn on, given a target
// and saved under a new name; what Open makes of each kind of file; the
// action states; the save questions when closing; overwriting; the
// recent-file list; the settings written at close; the hand-off lists; help.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "shg/shg_support.h"
#include "shgedit/handoff.h"
#include "shgedit/hspropsdlg.h"
#include "shgedit/optionsdlg.h"
#include "shgedit/selectdlg.h"
#include "shgedit_fixture.h"
#include "support/settingsfiles.h"
#include "support/watchdog.h"
#include "util/fileio.h"
#include "widgets/actioncheck.h"
#include "widgets/actiontable.h"
#include "widgets/statusbar.h"

namespace qmtest {
namespace {

using qm::MsgKind;
using qm::MsgResult;
using qm::TShg;
using qm::shgedit::TfrmShg;

// Reads the file into a fresh picture and hands over ownership. Nothing here checks that the load
// worked, so callers assert on the hotspot count or the bitmap afterwards.
std::unique_ptr<TShg> Load(const std::string& path) {
    auto shg = std::make_unique<TShg>();
    shg->LoadFromFile(path);
    return shg;
}

// A free 20 x 12 area of the picture, away from every hotspot and its handles.
QPoint FreeSpot(const TShg& shg) {
    // Scans candidate press points in 2-pixel steps, row by row, starting 4 pixels in. The loop
    // bounds keep the whole 20 x 12 drag and its margin inside the picture. For a 100 x 60 picture
    // with no hotspots, the first candidate (4, 4) is returned, and its area runs from (0, 0) to
    // (27, 19).
    const int w = shg.Bitmap->Width, h = shg.Bitmap->Height;
    for (int y = 4; y + 16 < h; y += 2)
        for (int x = 4; x + 24 < w; x += 2) {
            // The area reaches 4 pixels left of and above the press point, and 4 pixels past the
            // release point at +20, +12: x-4 to x+23 and y-4 to y+15. This keeps both the press
            // and the release clear of any handle.
            const QRect area(x - 4, y - 4, 28, 20);
            bool free = true;
            for (std::int32_t i = 0; i < shg.Hotspots.Count() && free; ++i) {
                const qm::THotspot& s = shg.Hotspots.GetItem(i);
                // A QRect built from two points includes both corners. Growing it by 4 pixels on
                // every side leaves room for the hotspot's handles, so a press there would not
                // grab an existing hotspot.
                free = !area.intersects(QRect(QPoint(s.Left, s.Top), QPoint(s.Right, s.Bottom)).adjusted(-4, -4, 4, 4));
            }
            if (free) return {x, y};
        }
    // No place fits, and the caller asserts against this value.
    return {-1, -1};
}

// Covers one whole session on a real picture. It opens through the scripted file dialog, draws
// with the mouse, sets a jump target through the properties dialog and saves under a new name.
// Then it reads the saved file back and compares it with the original.
TEST_F(ShgEditTest, ARealFileEndToEnd) {
    const std::string real = RealShg("FILEOPEN.SHG");
    const auto original = Load(real);
    ASSERT_GT(original->Hotspots.Count(), 0);
    Start({});
    Frame().show();
    ui.ExpectOpenFile(QString::fromStdString(real));
    Trigger("actOpen");
    TfrmShg* child = Frame().ActiveChild();
    ASSERT_NE(child, nullptr);
    // Opening records the file's folder as the last open folder and puts the file at the top of
    // the recent list.
    EXPECT_EQ(Frame().Options().LastOpenDir, qm::DiskPath(real).Folder());
    EXPECT_EQ(Frame().Mru().IndexOfFile(real), 0);

    // Draw a new hotspot on free picture with the mouse.
    const QPoint at = FreeSpot(child->Shg());
    ASSERT_GE(at.x(), 0) << "no free place on the picture";
    QWidget* canvas = child->Canvas();
    // The press, a move halfway and the release at +20, +12 draw a 20 x 12 rectangle. The expected
    // hotspot below is built from these same corners.
    QTest::mousePress(canvas, Qt::LeftButton, {}, at);
    QTest::mouseMove(canvas, at + QPoint(10, 6));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, at + QPoint(20, 12));
    // The old count is also the index the new hotspot takes, because drawing appends it last and
    // then selects it.
    const int added = original->Hotspots.Count();
    ASSERT_EQ(child->Shg().Hotspots.Count(), added + 1);
    EXPECT_EQ(child->SelectedIndex(), added);

    // Its target: a jump.
    ui.ExpectDialog(QStringLiteral("frmHsProps"), [](QDialog& d) {
        auto& props = static_cast<qm::shgedit::TfrmHsProps&>(d);
        // Index 1 of the type box is the choice that yields the Jump kind checked in the saved
        // file.
        props.cboType->setCurrentIndex(1);
        props.cboBinding->setEditText(QStringLiteral("IDH_FILE_OPEN"));
        d.accept();
        return d.result();
    });
    Trigger("actHSProps");
    ASSERT_TRUE(child->Modified());

    const std::string saved = root_ + "saved copy.shg";
    ui.ExpectSaveFile(QString::fromStdString(saved));
    Trigger("actSaveAs");
    EXPECT_FALSE(child->Modified());
    EXPECT_EQ(child->Shg().FileName, saved);
    // After Save As, the window title is the full new path.
    EXPECT_EQ(child->windowTitle(), QString::fromStdString(saved));
    EXPECT_EQ(Frame().Options().LastSaveDir, qm::DiskPath(saved).Folder());

    const auto back = Load(saved);
    ASSERT_EQ(back->Hotspots.Count(), added + 1);
    // Every hotspot that was already in the file must come back unchanged and in its place.
    for (std::int32_t i = 0; i < added; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->Hotspots.GetItem(i), original->Hotspots.GetItem(i));
    }
    qm::THotspot expected;
    // The default ID is the default prefix followed by the 1-based number of the new hotspot. With
    // 3 hotspots already present, the new one is "Hotspot4".
    expected.ID = "Hotspot" + std::to_string(added + 1);
    expected.Kind = qm::THotspotKind::Jump;
    expected.Context = "IDH_FILE_OPEN";
    expected.Visible = false;  // the default attribute: invisible
    expected.Left = at.x();
    expected.Top = at.y();
    expected.Right = at.x() + 20;
    expected.Bottom = at.y() + 12;
    EXPECT_EQ(back->Hotspots.GetItem(added), expected);
    ASSERT_TRUE(back->Bitmap && original->Bitmap);
    EXPECT_EQ(back->Bitmap->Width, original->Bitmap->Width);
    EXPECT_EQ(back->Bitmap->Height, original->Bitmap->Height);
    // Compares pixels as RGB so that the saved picture must match the original point for point,
    // whatever its stored format.
    for (int y = 0; y < back->Bitmap->Height; ++y)
        for (int x = 0; x < back->Bitmap->Width; ++x)
            ASSERT_EQ(back->Bitmap->PixelRgb(x, y), original->Bitmap->PixelRgb(x, y)) << x << ", " << y;
}

// Checks that Open decides by a file's content, not by its extension. A .dat holding picture bytes
// opens as a picture, and a bitmap renamed .shg opens as a bitmap. Bad content fails with the
// reader's message, and an oversized file fails before it is read.
TEST_F(ShgEditTest, OpenDispatch) {
    Start();
    const std::string shg = WriteShg("pic.shg", 30, 20, {Spot("One", 1, 1, 5, 5)});
    const std::string bytes = ReadBytes(shg);
    // An 8-bit bitmap is saved once and read back as bytes, so the same content can be planted
    // under other names.
    qm::TDib::Create(30, 20, 8).SaveToFile(root_ + "plain.bmp");
    const std::string bmp = ReadBytes(root_ + "plain.bmp");
    struct Row {
        const char* name;
        const char* file;
        std::string content;
        bool opens;
        bool isShg;
        int hotspots;
        const char* error;
    } rows[] = {
        {"x.SHG", "x.SHG", bytes, true, true, 1, nullptr},
        {"x.dat is read as .shg", "x.dat", bytes, true, true, 1, nullptr},
        {"x.bmp", "x.bmp", bmp, true, false, 0, nullptr},
        {"a bitmap named .shg opens as a bitmap", "renamed.shg", bmp, true, false, 0, nullptr},
        {"a bad file", "bad.shg", "hello, world", false, false, 0, qm::kInvalidShgMessage},
        {"a .bmp that is no bitmap", "bad.bmp", "hello, world", false, false, 0, nullptr},
        {"a file too large to be a picture", "huge.shg", bytes, false, false, 0, "is too large to be a picture."},
    };
    // All rows share one frame, so earlier rows' windows stay open. Each row therefore counts the
    // windows before it opens.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = root_ + row.file;
        WriteBytes(path, row.content);
        // Sparse: no disk space is taken.
        if (std::string(row.file) == "huge.shg")
            std::filesystem::resize_file(qm::ToFsPath(path), qm::shgedit::kMaxPictureFile + 1);
        // The path is put on the recent list before opening. A failed open must then actively
        // remove it, and a good one must leave it at index 0.
        Frame().Mru().AddFile(path);
        // A row with no error text passes an empty string as the expected message.
        if (!row.opens) ui.ExpectMessage(MsgKind::Error, row.error ? QString::fromLatin1(row.error) : QString());
        const int before = static_cast<int>(Frame().Children().size());
        EXPECT_EQ(Frame().OpenFile(path), row.opens);
        // Each row checks, under its own name, that every scripted answer was used.
        ui.ExpectAllAnswered(row.name);
        if (row.opens) {
            ASSERT_EQ(static_cast<int>(Frame().Children().size()), before + 1);
            const TShg& opened = Frame().ActiveChild()->Shg();
            EXPECT_EQ(opened.IsShg, row.isShg);
            EXPECT_EQ(opened.Hotspots.Count(), row.hotspots);
            EXPECT_EQ(opened.FileName, path);
            EXPECT_EQ(Frame().Mru().IndexOfFile(path), 0);
        } else {
            EXPECT_EQ(static_cast<int>(Frame().Children().size()), before);
            EXPECT_EQ(Frame().Mru().IndexOfFile(path), -1) << "a failed open leaves the recent files";
        }
    }
}

// Passes a file on the command line through FormShow. Every message is counted, so that a bad file
// is reported exactly once. A row that fails leaves no window and an empty first recent slot.
TEST_F(ShgEditTest, TheCommandLineFileAndItsMessages) {
    struct Row {
        const char* name;
        std::function<std::string(ShgEditTest&)> make;
        const char* message;  // nullptr: it opens
    } rows[] = {
        {"a picture opens and goes to the top of the recent files",
         [](ShgEditTest& t) { return t.WriteShg("arg.shg", 10, 10); }, nullptr},
        {"a missing file", [](ShgEditTest& t) { return t.root_ + "missing.shg"; }, "Unable to open the file "},
        {"a bad file shows the reader's message, once",
         [](ShgEditTest& t) {
             WriteBytes(t.root_ + "bad.shg", "MZ not a picture");
             return t.root_ + "bad.shg";
         },
         qm::kInvalidShgMessage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new frame. Start replaces and destroys the previous one.
        Start();
        const std::string path = row.make(*this);
        if (row.message) ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(row.message));
        // Counting the messages before the call proves that a failing row shows exactly one
        // message, not one from the reader and another from the frame.
        const std::size_t messages = ui.MessageTexts().size();
        Frame().FormShow(
            {QStringLiteral("--handoff=") + QString::fromStdString(root_ + "none"), QString::fromStdString(path)});
        ui.ExpectAllAnswered(row.name);
        EXPECT_EQ(ui.MessageTexts().size(), messages + (row.message ? 1 : 0));
        // Only the missing-file row checks its full text: the fixed prefix followed by the path
        // that was given.
        if (row.message && std::string(row.message) == qm::shgedit::kMsgUnableToOpen) {
            EXPECT_EQ(ui.MessageTexts().back(),
                      QStringLiteral("Unable to open the file ") + QString::fromStdString(path));
        }
        EXPECT_EQ(Frame().Children().size(), row.message ? 0 : 1);
        EXPECT_EQ(Frame().Mru().File(0), row.message ? std::string() : path);
    }
}

// Lists only the actions whose enabled state follows a rule. It compares the enabled ones, in the
// order of `ruled`, with each row's list, so every row's list must keep that order.
TEST_F(ShgEditTest, ActionStates) {
    Start();
    struct Row {
        const char* name;
        std::function<void(ShgEditTest&)> setUp;
        QStringList enabled;  // of the actions whose state has a rule
    } rows[] = {
        {"no window", [](ShgEditTest&) {}, {}},
        {"a picture without hotspots",
         [](ShgEditTest& t) { t.Open(t.WriteShg("none.shg", 20, 20)); },
         {"actClose", "actSave", "actSaveAs", "actImport", "actExport", "actPicProps"}},
        {"hotspots, none selected",
         [](ShgEditTest& t) { t.Open(t.WriteShg("some.shg", 20, 20, {Spot("S", 1, 1, 5, 5)})); },
         {"actClose", "actSave", "actSaveAs", "actImport", "actExport", "actPicProps", "actSelect"}},
        {"a selection",
         [](ShgEditTest& t) { t.Open(t.WriteShg("some.shg", 20, 20, {Spot("S", 1, 1, 5, 5)}))->SelectHotspot(0); },
         {"actClose", "actSave", "actSaveAs", "actImport", "actExport", "actPicProps", "actCut", "actCopy", "actDelete",
          "actSelect", "actHSProps"}},
        {"a copied hotspot and two windows",
         [](ShgEditTest& t) {
             // Copy in the first window, then open a second one. Paste stays enabled in the new
             // window because the copied hotspot outlives the selection. Cut and copy go off
             // because the new active window has nothing selected, and the second window enables
             // previous and next.
             t.Open(t.WriteShg("some.shg", 20, 20, {Spot("S", 1, 1, 5, 5)}))->SelectHotspot(0);
             t.Trigger("actCopy");
             t.Open(t.WriteShg("none.shg", 20, 20));
         },
         {"actClose", "actSave", "actSaveAs", "actImport", "actExport", "actPicProps", "actPaste", "actWindowPrev",
          "actWindowNext"}},
    };
    // This order fixes the order of the collected list, which is compared as a whole.
    const QStringList ruled = {"actClose",    "actSave",    "actSaveAs",     "actImport",    "actExport",
                               "actPicProps", "actCut",     "actCopy",       "actPaste",     "actDelete",
                               "actSelect",   "actHSProps", "actWindowPrev", "actWindowNext"};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        row.setUp(*this);
        // Applies the enabling rules at once rather than waiting for the queued update that the
        // next test checks.
        Frame().UpdateActionsNow();
        QStringList enabled;
        for (const QString& name : ruled)
            if (Act(name.toLatin1().constData())->isEnabled()) enabled << name;
        EXPECT_EQ(enabled, row.enabled);
    }
}

// Three selection changes in a row only mark an update as pending. A single pass of the event loop
// then runs the rules once, and the result reflects the last change.
TEST_F(ShgEditTest, StatesFollowSignalsCoalesced) {
    Start();
    TfrmShg* child = Open(WriteShg("some.shg", 20, 20, {Spot("S", 1, 1, 5, 5)}));
    // Flushes any update queued by opening the file, so the count taken next is a true starting
    // point.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Act("actCut")->isEnabled());
    const int runs = Frame().Actions().UpdateCount();
    child->SelectHotspot(0);
    child->SelectHotspot(-1);
    child->SelectHotspot(0);
    EXPECT_TRUE(Frame().Actions().UpdatePending());
    QCoreApplication::processEvents();
    // Three signals, one run: the updates are merged.
    EXPECT_EQ(Frame().Actions().UpdateCount(), runs + 1);
    EXPECT_TRUE(Act("actCut")->isEnabled());
}

// With changes in two windows, closing the frame asks first about the inactive window a, then
// about b. Cancel stops everything, and settings are written only once the close goes through.
TEST_F(ShgEditTest, TheSaveQuestionOnTwoWindows) {
    struct Row {
        const char* name;
        MsgResult first;                  // for a.shg, the window that is not active
        std::optional<MsgResult> second;  // for b.shg; nullopt: never asked
        bool closed;
        bool aSaved;
    } rows[] = {
        {"Yes saves that window's own picture", MsgResult::Yes, MsgResult::No, true, true},
        {"No to both loses both changes", MsgResult::No, MsgResult::No, true, false},
        {"Cancel stops the close at once", MsgResult::Cancel, std::nullopt, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes what an earlier row's close wrote, so the Position check below can only pass if
        // this close wrote it.
        settings.DeleteKey("Pikeral");
        Start();
        Frame().show();
        const std::string a = WriteShg("a.shg", 20, 20), b = WriteShg("b.shg", 20, 20);
        const std::string aBefore = ReadBytes(a), bBefore = ReadBytes(b);
        TfrmShg* childA = Open(a);
        childA->AppendHotspot(Spot("New", 1, 1, 9, 9));
        TfrmShg* childB = Open(b);
        childB->AppendHotspot(Spot("Other", 2, 2, 8, 8));
        // b was opened last and is active, so a is asked about first.
        ASSERT_EQ(Frame().ActiveChild(), childB);
        ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("Save changes to ") + QString::fromStdString(a) + "?",
                         row.first);
        if (row.second)
            ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("Save changes to ") + QString::fromStdString(b),
                             *row.second);
        // A snapshot taken before closing, to prove that a cancelled close writes no settings.
        const auto settingsBefore = settings.Entries();
        const bool closed = Frame().close();
        ui.ExpectAllAnswered(row.name);
        EXPECT_EQ(closed, row.closed);
        // No row ever answers Yes for b: its answer is No or it is never asked. So b must stay
        // byte for byte as it was.
        EXPECT_EQ(ReadBytes(b), bBefore) << "b's Yes was never given";
        if (row.aSaved)
            EXPECT_EQ(Load(a)->Hotspots.Count(), 1);
        else
            EXPECT_EQ(ReadBytes(a), aBefore);
        if (!row.closed) {
            EXPECT_EQ(Frame().Children().size(), 2);
            EXPECT_EQ(settings.Entries(), settingsBefore) << "settings are written only when the frame closes";
            // Leave without further questions.
            for (TfrmShg* c : Frame().Children()) c->SetModified(false);
        } else {
            // A completed close stores the window placement under the settings key.
            EXPECT_TRUE(settings.ValueExists(qm::shgedit::kSettingsKey, "Position"));
        }
    }
}

// Save As onto an existing file asks before replacing it. No brings the dialog back, preset to the
// refused name. A cancel then ends the save with false and nothing written. Export follows the
// same rule.
TEST_F(ShgEditTest, SaveAsAndExportAskBeforeReplacing) {
    Start();
    TfrmShg* child = Open(WriteShg("pic.shg", 20, 20, {Spot("S", 1, 1, 5, 5)}));
    const std::string other = WriteShg("other.shg", 5, 5);
    const std::string otherBefore = ReadBytes(other);
    // No: the dialog again; then cancelled: nothing written.
    ui.ExpectSaveFile(QString::fromStdString(other));
    ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("already exists"), MsgResult::No);
    ui.ExpectSaveFile(std::nullopt);
    EXPECT_FALSE(Frame().SaveActiveAs());
    EXPECT_EQ(ReadBytes(other), otherBefore);
    ASSERT_EQ(ui.fileRequests.size(), 2u);
    // The request turned off the file dialog's own overwrite prompt, so only the frame's
    // confirmation is shown.
    EXPECT_FALSE(ui.fileRequests[0].confirmOverwrite) << "one question, ours";
    EXPECT_EQ(ui.fileRequests[1].fileName, QString::fromStdString(other)) << "the dialog comes back on the name";
    // Yes replaces it.
    ui.ExpectSaveFile(QString::fromStdString(other));
    ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("already exists"), MsgResult::Yes);
    EXPECT_TRUE(Frame().SaveActiveAs());
    // The 5 x 5 picture with no hotspots is now the first picture with its one hotspot.
    EXPECT_EQ(Load(other)->Hotspots.Count(), 1);
    // The window now works on the new file, so the Save below targets it without asking.
    EXPECT_EQ(child->Shg().FileName, other);
    // Then Save writes the new file without asking.
    child->AppendHotspot(Spot("T", 2, 2, 6, 6));
    Trigger("actSave");
    EXPECT_EQ(Load(other)->Hotspots.Count(), 2);

    // Export: the same question before a file is replaced.
    const std::string bmp = root_ + "other.bmp";
    // "old" is not a bitmap. It is replaced only after Yes, and the Width check then proves a 20 x
    // 20 export landed.
    WriteBytes(bmp, "old");
    ui.ExpectSaveFile(QString::fromStdString(bmp));
    ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("already exists"), MsgResult::No);
    ui.ExpectSaveFile(std::nullopt);
    Trigger("actExport");
    EXPECT_EQ(ReadBytes(bmp), "old");
    ui.ExpectSaveFile(QString::fromStdString(bmp));
    ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("already exists"), MsgResult::Yes);
    Trigger("actExport");
    EXPECT_EQ(qm::TDib::LoadFromFile(bmp).Width, 20);
}

// The export name is the picture's path with only the file name's last extension changed to .bmp.
// A dot in a folder name is left alone, and a name without an extension just gets .bmp added.
TEST_F(ShgEditTest, TheExportNameChangesOnlyTheFileNamesExtension) {
    struct Row {
        const char* name;
        const char* folder;
        const char* file;
        const char* preset;
    } rows[] = {
        {"an extension", "", "pic.shg", "pic.bmp"},
        {"a dotted folder, no extension", "my.pictures/", "pic", "my.pictures/pic.bmp"},
        {"two dots", "", "pic.v2.shg", "pic.v2.bmp"},
    };
    Start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir().mkpath(QString::fromStdString(root_ + row.folder));
        const std::string path = WriteShg(std::string(row.folder) + row.file, 4, 4);
        Open(path);
        // Clears earlier requests so that index 0 is this export's dialog.
        ui.fileRequests.clear();
        ui.ExpectSaveFile(std::nullopt);
        Trigger("actExport");
        ASSERT_EQ(ui.fileRequests.size(), 1u);
        EXPECT_EQ(ui.fileRequests[0].caption, QStringLiteral("Export Bitmap"));
        EXPECT_EQ(ui.fileRequests[0].fileName, QString::fromStdString(root_ + row.preset));
    }
}

// "lp", two pictures, the offset table, then our picture twice.
std::string TwoPictures(const std::string& single) {
    // Drops the first 8 bytes of the single-picture file and keeps the rest as the picture, which
    // is then written twice. The header is "lp" (2 bytes), a count (2) and two offsets (4 each):
    // 12 bytes in all. For a picture of 100 bytes, the offsets are 12 and 112 and the file is 212
    // bytes long.
    const std::string picture = single.substr(8);
    std::string out = "lp";
    // Writes low byte first. The char cast keeps only the low 8 bits of v >> 8, which is enough
    // for values below 65536.
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        // Writes a 32-bit value as two little-endian halves, low half first.
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    u16(2);
    u32(12);
    u32(12 + static_cast<std::uint32_t>(picture.size()));
    return out + picture + picture;
}

// Saving a file that holds two pictures first warns that only the first is kept. No leaves the
// file byte for byte as it was and the window still modified. Yes writes a single picture with
// both hotspots and clears the modified flag.
TEST_F(ShgEditTest, SavingOverAFileOfSeveralPicturesAsksFirst) {
    Start();
    const std::string path = root_ + "multi.shg";
    WriteBytes(path, TwoPictures(ReadBytes(WriteShg("single.shg", 10, 10, {Spot("S", 1, 1, 5, 5)}))));
    const std::string before = ReadBytes(path);
    EXPECT_EQ(qm::shgedit::PicturesInFile(path), 2);
    TfrmShg* child = Open(path);
    child->AppendHotspot(Spot("T", 2, 2, 6, 6));
    ui.ExpectMessage(MsgKind::Confirmation,
                     QStringLiteral("This file holds 2 pictures; only the first is kept. Save anyway?"), MsgResult::No);
    EXPECT_FALSE(Frame().SaveActive());
    EXPECT_EQ(ReadBytes(path), before) << "No keeps the file as it was";
    EXPECT_TRUE(child->Modified());
    // The second answer matches on part of the text, while the first checks the whole sentence.
    ui.ExpectMessage(MsgKind::Confirmation, QStringLiteral("2 pictures"), MsgResult::Yes);
    EXPECT_TRUE(Frame().SaveActive());
    EXPECT_EQ(qm::shgedit::PicturesInFile(path), 1);
    EXPECT_EQ(Load(path)->Hotspots.Count(), 2);
    EXPECT_FALSE(child->Modified());
}

// A bitmap renamed .shg opens with IsShg false. Save then asks for a name instead of writing over
// it, so cancelling leaves the bitmap untouched.
TEST_F(ShgEditTest, ABitmapNamedShgIsNeverOverwrittenBySurprise) {
    Start();
    const std::string path = root_ + "renamed.shg";
    qm::TDib::Create(12, 8, 24).SaveToFile(path);
    const std::string before = ReadBytes(path);
    TfrmShg* child = Open(path);
    EXPECT_FALSE(child->Shg().IsShg);
    child->AppendHotspot(Spot("S", 1, 1, 5, 5));
    // Save asks for a name; cancelled, the bitmap stays as it was.
    ui.ExpectSaveFile(std::nullopt);
    Trigger("actSave");
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_TRUE(child->Modified());
    // The picture properties say what it is.
    ui.ExpectDialog(QStringLiteral("frmProperties"), [](QDialog& d) {
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblPicType"))->text(), QStringLiteral("Bitmap"));
        // A 24-bit picture has 2^24 = 16 777 216 colours, shown with spaces between digit groups.
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblColors"))->text(), QStringLiteral("16 777 216 colors"));
        d.accept();
        return d.result();
    });
    Trigger("actPicProps");
    // Clears the flag so that the close at TearDown asks nothing.
    child->SetModified(false);
}

// A recent entry that fails to open is removed. The next name moves into slot 0, and the same menu
// entry is relabelled with it.
TEST_F(ShgEditTest, AFailedRecentFileOpenLeavesTheNameRemoved) {
    const std::string good = WriteShg("good.shg", 10, 10);
    const std::string bad = root_ + "bad.shg";
    WriteBytes(bad, "not a picture");
    // The recent list is seeded under keys "0" and "1" before Start, so the frame reads it while
    // starting.
    settings.WriteString(qm::shgedit::kMruKey, "0", bad);
    settings.WriteString(qm::shgedit::kMruKey, "1", good);
    Start();
    QMenu* file = Frame().findChild<QMenu*>(QStringLiteral("mnuFile"));
    ASSERT_NE(file, nullptr);
    // The recent files take four entries from kMruMenuIndex on, as the menu layout test shows.
    ASSERT_GE(file->actions().size(), qm::shgedit::kMruMenuIndex + 4);
    QAction* first = file->actions().at(qm::shgedit::kMruMenuIndex);
    EXPECT_EQ(first->text(), QStringLiteral("&1 ") + QString::fromStdString(bad));
    EXPECT_EQ(first->statusTip(), QStringLiteral("Opens this document."));
    ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(qm::kInvalidShgMessage));
    first->trigger();
    ui.ExpectAllAnswered();
    EXPECT_EQ(Frame().Mru().File(0), good);
    EXPECT_EQ(Frame().Mru().IndexOfFile(bad), -1);
    EXPECT_EQ(first->text(), QStringLiteral("&1 ") + QString::fromStdString(good));
    // A good one opens and moves to the top.
    file->actions().at(qm::shgedit::kMruMenuIndex)->trigger();
    EXPECT_EQ(Frame().Children().size(), 1);
    EXPECT_EQ(Frame().Mru().File(0), good);
}

TEST_F(ShgEditTest, TheMenusAsLaidOut) {
    Start();
    QStringList file;
    for (QAction* a : Frame().findChild<QMenu*>(QStringLiteral("mnuFile"))->actions())
        file << (a->isSeparator() ? QStringLiteral("-") : a->objectName().isEmpty() ? a->text() : a->objectName());
    EXPECT_EQ(file,
              (QStringList{"actOpen", "actClose", "-", "actSave", "actSaveAs", "-", "actImport", "actExport", "-",
                           "actPicProps", "-", "actExit", "-", "&1 <None>", "&2 <None>", "&3 <None>", "&4 <None>"}));
    // No two actions share a shortcut and no menu has two items with the same mnemonic. The
    // mnemonic conflicts are printed on failure.
    EXPECT_TRUE(qm::ShortcutConflicts(Frame().Actions().Actions()).isEmpty());
    EXPECT_TRUE(qm::MenuMnemonicConflicts(Frame()).isEmpty())
        << qm::MenuMnemonicConflicts(Frame()).join("\n").toStdString();
    EXPECT_EQ(Frame().windowTitle(), QStringLiteral("Pikeral v1.02"));
    EXPECT_EQ(Act("actHSProps")->shortcut(), QKeySequence(QStringLiteral("F4")));
    EXPECT_EQ(Act("actOpen")->toolTip(), QStringLiteral("Open"));
    EXPECT_EQ(Act("actOpen")->statusTip(), QStringLiteral("Opens an existing document."));
}

// Copy and two pastes of hotspot A give copies at indices 2 and 3, each placed at the origin with
// A's size. The last paste is selected, cut removes it, and the copied hotspot can still be pasted
// after its window has closed.
TEST_F(ShgEditTest, CutCopyPaste) {
    Start();
    TfrmShg* child = Open(WriteShg("pic.shg", 50, 50, {Spot("A", 10, 20, 30, 25), Spot("B", 1, 1, 3, 3)}));
    child->SelectHotspot(0);
    Trigger("actCopy");
    Trigger("actPaste");
    Trigger("actPaste");
    ASSERT_EQ(child->Shg().Hotspots.Count(), 4);
    for (int i : {2, 3}) {
        SCOPED_TRACE(i);
        const qm::THotspot& h = child->Shg().Hotspots.GetItem(i);
        EXPECT_EQ(h.ID, "A");
        EXPECT_EQ(h.Context, "TARGET");
        // A spans 10..30 by 20..25: 20 wide and 5 tall. Pasted at the origin, that gives 0, 0, 20,
        // 5.
        EXPECT_EQ((std::array<int, 4>{h.Left, h.Top, h.Right, h.Bottom}), (std::array<int, 4>{0, 0, 20, 5}));
    }
    EXPECT_EQ(child->SelectedIndex(), 3);
    Trigger("actCut");
    EXPECT_EQ(child->Shg().Hotspots.Count(), 3);
    EXPECT_FALSE(child->HasSelection());
    // The clipboard outlives its window.
    child->SetModified(false);
    // The child lives in a subwindow, and closing the subwindow closes the picture. Clearing the
    // flag first keeps the close from asking.
    child->parentWidget()->close();
    TfrmShg* other = Open(WriteShg("other.shg", 50, 50));
    Trigger("actPaste");
    EXPECT_EQ(other->Shg().Hotspots.Count(), 1);
    // child is pointed at the new window, since the old one has been closed.
    child = other;
    child->SelectHotspot(0);
    Trigger("actDelete");
    EXPECT_EQ(child->Shg().Hotspots.Count(), 0);
    EXPECT_TRUE(child->Modified());
    child->SetModified(false);
}

// The select dialog sets the selection from the list row that was clicked. A text that matches no
// item leaves the selection as it was.
TEST_F(ShgEditTest, SelectPicksTheChosenHotspot) {
    Start();
    TfrmShg* child = Open(WriteShg("pic.shg", 50, 50, {Spot("Hotspot10", 1, 1, 3, 3), Spot("Hotspot1", 5, 5, 9, 9)}));
    ui.ExpectDialog(QStringLiteral("frmSelect"), [](QDialog& d) {
        auto& select = static_cast<qm::shgedit::TfrmSelect&>(d);
        // Row 1 of the list is expected to stand for hotspot index 1.
        select.lstHotspotsClick(select.lstHotspots->item(1));
        d.accept();
        return d.result();
    });
    Trigger("actSelect");
    EXPECT_EQ(child->SelectedIndex(), 1);
    // With no item selected, nothing changes.
    ui.ExpectDialog(QStringLiteral("frmSelect"), [](QDialog& d) {
        static_cast<qm::shgedit::TfrmSelect&>(d).txtHotspot->setText(QStringLiteral("zzz"));
        d.accept();
        return d.result();
    });
    Trigger("actSelect");
    EXPECT_EQ(child->SelectedIndex(), 1);
}

// A first run uses 800 x 600 and both bars shown. Closing writes the placement, the bar flags and
// all four recent slots. A placement stored far off the screen comes back onto it, keeping its
// size where it fits.
TEST_F(ShgEditTest, SettingsAreWrittenAtCloseAndThePlacementComesBack) {
    Start();
    // A first run: the defaults, and the window's own place and size.
    EXPECT_EQ(Frame().size(), QSize(800, 600));
    EXPECT_TRUE(Act("actViewToolbar")->isChecked());
    EXPECT_TRUE(Act("actViewStatusBar")->isChecked());
    EXPECT_EQ(Frame().Options().DefID, "Hotspot");
    Frame().setGeometry(40, 50, 620, 430);
    Trigger("actViewToolbar");
    ASSERT_TRUE(Frame().close());
    qm::shgedit::TOptions stored;
    stored.ReadFromRegistry(settings);
    EXPECT_FALSE(stored.ViewToolbar);
    EXPECT_TRUE(stored.ViewStatusBar);
    EXPECT_EQ(stored.Position.Length, 44u);
    EXPECT_EQ(stored.Position.ShowCmd, qm::shgedit::kShowNormal);
    // The stored placement keeps its corners, so the size is Right - Left and Bottom - Top.
    EXPECT_EQ(stored.Position.Right - stored.Position.Left, 620);
    EXPECT_EQ(stored.Position.Bottom - stored.Position.Top, 430);
    // Slot "3" exists even though no file was opened, so every recent slot is written, empty ones
    // included.
    EXPECT_TRUE(settings.ValueExists(qm::shgedit::kMruKey, "3"));

    // Far off the screen: brought back onto it, size kept where it fits.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    stored.Position =
        qm::shgedit::TWindowPlacement::FromWindow(screen.right() + 5000, screen.bottom() + 5000, 300, 200, false);
    stored.WriteToRegistry(settings);
    // A new frame reading the same store applies the stored placement through the clamping tested
    // in ClampToScreen below.
    Start();
    EXPECT_FALSE(Act("actViewToolbar")->isChecked());
    EXPECT_TRUE(Frame().Toolbar()->isHidden());
    EXPECT_TRUE(screen.contains(Frame().geometry())) << "restored onto the screen";
    EXPECT_EQ(Frame().geometry().size(), QSize(300, 200));
}

// A value of the wrong kind takes its default and is named in the status bar
// at start-up; what could be read is kept, and no box is shown.
TEST_F(ShgEditTest, UnreadableSettingsAreNamedInTheStatusBar) {
    // The first close writes a full, valid set of settings, and then three values are overwritten
    // with strings. "no" cannot be a flag, so the toolbar takes its default. "Spot" is a valid ID
    // and is kept. The DefType string is also unreadable, and it is the "1 more" of the message.
    Start();
    EXPECT_EQ(Frame().Status().Text(0), "Ready.");
    ASSERT_TRUE(Frame().close());
    settings.WriteString(qm::shgedit::kSettingsKey, "ViewToolbar", "no");
    settings.WriteString(qm::shgedit::kSettingsKey, "DefType", "jump");
    settings.WriteString(qm::shgedit::kSettingsKey, "DefID", "Spot");
    Start();
    EXPECT_TRUE(Act("actViewToolbar")->isChecked());
    EXPECT_EQ(Frame().Options().DefID, "Spot");
    EXPECT_EQ(Frame().Status().Text(0).toStdString(),
              "The setting \"Pikeral\\Settings\\ViewToolbar\" could not be read; its default is used. (1 more)");
}

// A settings file too large to read, a pipe or a link to a device: the
// frame starts at once with the defaults, names the file in the status bar,
// and File > Exit leaves it as it was.
TEST_F(ShgEditTest, ASettingsFileThatCannotBeReadWholeIsNamedAndKeptAtExit) {
    // Each row makes the settings path into one kind of entry that cannot be read whole. StateOf
    // records it first, so the test can prove that exit leaves it unchanged.
    const QString name = dir_.filePath(QStringLiteral("Quillmark.conf"));
    const std::string path = qm::ToCp1252(name);
    for (const NotReadWhole& row : SettingsFilesNotReadWhole()) {
        SCOPED_TRACE(row.name);
        // Clears whatever the previous row made at the path, whether a file, a pipe or a link.
        std::filesystem::remove_all(path);
        row.make(path);
        const EntryState before = StateOf(path);
        {
            // The guard, named after the row, covers start, exit and the final sync.
            const Watchdog guard(std::string("Pikeral starting on a settings file that is ") + row.name,
                                 std::chrono::seconds(15));
            qm::QtSettingsStore file(name);
            // The frame uses this file store instead of the memory store. The pointer is reset
            // before the local store goes out of scope.
            store = &file;
            Start();
            EXPECT_EQ(Frame().Options().DefID, "Hotspot");
            EXPECT_TRUE(Act("actViewToolbar")->isChecked());
            EXPECT_EQ(Frame().Status().Text(0).toStdString(), NotReadSentence(path, row.why));
            Trigger("actExit");
            EXPECT_FALSE(Frame().isVisible());
            // The frame is destroyed before the store pointer is cleared and the file synced, in
            // the same order as at the end of the program.
            DestroyFrame();
            store = nullptr;
            EXPECT_TRUE(file.Sync());  // as the program does last
        }
        EXPECT_EQ(StateOf(path), before);
        // The scratch folder holds only the settings path: no other file was made next to it.
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("Quillmark.conf")});
    }
}

// Open and Import Image refuse a picture larger than the limit, naming its
// size, from a file of a few bytes; nothing opens and the picture shown stays.
TEST_F(ShgEditTest, APictureLargerThanTheLimitIsRefusedByItsSize) {
    // A file of a few bytes declares a picture larger than the limit. Open refuses it by that
    // declared size, and the file never reaches the recent list.
    const std::string huge = root_ + "huge.shg";
    WriteBytes(huge, shgtest::DeclaresAHugePicture());
    Start();
    Frame().show();
    ui.ExpectOpenFile(QString::fromStdString(huge));
    ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(shgtest::kHugePictureMessage));
    Trigger("actOpen");
    EXPECT_TRUE(Frame().Children().empty());
    EXPECT_EQ(Frame().Mru().IndexOfFile(huge), -1);

    // Import into an open 30-pixel-wide picture is refused in the same way. The width stays 30 and
    // the picture is not marked modified.
    TfrmShg* child = Open(WriteShg("small.shg", 30, 20));
    ui.ExpectOpenFile(QString::fromStdString(huge));
    ui.ExpectMessage(MsgKind::Error, QString::fromLatin1(shgtest::kHugePictureMessage));
    Trigger("actImport");
    EXPECT_EQ(child->PictureWidth(), 30);
    EXPECT_FALSE(child->Modified());
}

// A device-dependent picture of 4 planes opens in its 16 colours and is
// saved as a 4-bit picture of one plane with the same pixels.
TEST_F(ShgEditTest, AFourPlanePictureOpensInItsColoursAndSavesAsOnePlane) {
    const int width = 16, height = 4;
    // Each pixel's colour index is (x + 3y) mod 16. For example, (2, 1) gives 5 and (15, 3) gives
    // 8.
    auto index = [](int x, int y) { return (x + y * 3) % 16; };
    shgtest::PictureLayout s;
    s.type = 5;
    s.planes = 4;
    s.bits = 1;
    s.width = width;
    s.height = height;
    // Builds the image rows from four planes of one bit each, whose bits together form each
    // pixel's index.
    s.image = shgtest::PlanarRows(width, height, 4, 1, index);
    const std::string path = root_ + "planes.shg";
    WriteBytes(path, shgtest::BuildShg(s));
    // The default 4-bit palette of 16 colours. rgb packs an entry as 0xRRGGBB to match masked
    // pixel values.
    const std::vector<qm::TRgbQuad> colours = qm::DefaultPalette(4);
    auto rgb = [&](int x, int y) {
        const qm::TRgbQuad& q = colours[static_cast<std::size_t>(index(x, y))];
        // Widening Red before the 16-bit shift keeps the shift in 32-bit unsigned arithmetic.
        return (std::uint32_t{q.Red} << 16) | (q.Green << 8) | q.Blue;
    };

    Start();
    Frame().show();
    ui.ExpectOpenFile(QString::fromStdString(path));
    Trigger("actOpen");
    TfrmShg* child = Frame().ActiveChild();
    ASSERT_NE(child, nullptr);
    // Lets the canvas paint before its top-left width x height area is grabbed.
    QApplication::processEvents();
    const QImage shown =
        child->Canvas()->grab(QRect(0, 0, width, height)).toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, rgb(x, y)) << x << "," << y;

    // The file was read as a picture, so Save writes it back in place. Reloaded, it is one plane
    // of 4 bits with the same colours.
    Trigger("actSave");
    TShg back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Bitmap->Planes, 1);
    EXPECT_EQ(back.Bitmap->BitsPerPixel, 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) ASSERT_EQ(back.Bitmap->PixelRgb(x, y), rgb(x, y)) << x << "," << y;
}

// Tiling splits the MDI viewport between the two windows, and the second one takes the remainder.
// A viewport 501 tall gives heights 250 and 251. Minimize All lines the icons up along the bottom
// edge, side by side.
TEST_F(ShgEditTest, WindowArrangements) {
    Start();
    Frame().resize(800, 600);
    Frame().show();
    QApplication::processEvents();
    Open(WriteShg("a.shg", 40, 30));
    Open(WriteShg("b.shg", 40, 30));
    const QRect area = Frame().MdiArea()->viewport()->rect();
    auto geometries = [&] {
        std::vector<QRect> out;
        for (QMdiSubWindow* sw : Frame().MdiArea()->subWindowList()) out.push_back(sw->geometry());
        return out;
    };
    Trigger("actWindowTileHorizontal");
    const int half = area.height() / 2;
    // subWindowList lists windows in creation order by default, so a comes first.
    EXPECT_EQ(geometries(), (std::vector<QRect>{QRect(0, 0, area.width(), half),
                                                QRect(0, half, area.width(), area.height() - half)}));
    Trigger("actWindowTileVertical");
    const int middle = area.width() / 2;
    EXPECT_EQ(geometries(), (std::vector<QRect>{QRect(0, 0, middle, area.height()),
                                                QRect(middle, 0, area.width() - middle, area.height())}));
    Trigger("actWindowMinimizeAll");
    for (QMdiSubWindow* sw : Frame().MdiArea()->subWindowList()) {
        EXPECT_TRUE(sw->isMinimized());
        EXPECT_EQ(sw->geometry().bottom(), area.bottom()) << "iconized windows line the bottom";
    }
    const std::vector<QRect> icons = geometries();
    // The first icon ends at or before the point where the second begins.
    EXPECT_LE(icons[0].right(), icons[1].left()) << "side by side";
}

TEST(ClampToScreen, Table) {
    // Clamping moves a rectangle back inside the screen and keeps its size, shrinking it only when
    // it is larger than the screen. Beyond the bottom right, 300 x 200 on 1000 x 700 lands at x =
    // 1000 - 300 = 700 and y = 700 - 200 = 500.
    const QRect screen(0, 0, 1000, 700);
    struct Row {
        const char* name;
        QRect in;
        QRect out;
    } rows[] = {
        {"inside", {10, 10, 300, 200}, {10, 10, 300, 200}},
        {"beyond the bottom right", {900, 650, 300, 200}, {700, 500, 300, 200}},
        {"above the top left", {-50, -20, 300, 200}, {0, 0, 300, 200}},
        {"larger than the screen", {-50, -20, 3000, 2000}, {0, 0, 1000, 700}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(qm::shgedit::ClampToScreen(row.in, screen), row.out);
    }
}

// At start the frame reads the topic and popup lists from the hand-off folder and then deletes the
// files and the folder. The binding box of a jump hotspot offers the topics. Rejecting the dialog
// leaves the picture unmodified.
TEST_F(ShgEditTest, TheHandoffListsFeedTheBindingBox) {
    const QString folder = QString::fromStdString(root_ + "handoff");
    QDir().mkpath(folder);
    // CRLF-separated names come back without their line breaks, and the final break adds no empty
    // name.
    WriteBytes(root_ + "handoff/~QorTopics.dat", "A\r\nb\r\n");
    WriteBytes(root_ + "handoff/~QorPopups.dat", "");
    Start(folder);
    EXPECT_EQ(Frame().TopicNames(), (qm::StringList{"A", "b"}));
    EXPECT_TRUE(Frame().PopupNames().empty());
    EXPECT_FALSE(QFileInfo::exists(folder)) << "the files and their folder are gone";
    TfrmShg* child = Open(WriteShg("pic.shg", 20, 20, {Spot("S", 1, 1, 5, 5)}));
    child->SelectHotspot(0);
    ui.ExpectDialog(QStringLiteral("frmHsProps"), [](QDialog& d) {
        auto* binding = d.findChild<QComboBox*>(QStringLiteral("cboBinding"));
        QStringList items;
        for (int i = 0; i < binding->count(); ++i) items << binding->itemText(i);
        EXPECT_EQ(items, (QStringList{"A", "b"}));  // a jump offers the topics
        d.reject();
        return d.result();
    });
    Trigger("actHSProps");
    EXPECT_FALSE(child->Modified());
}

TEST_F(ShgEditTest, HelpAndPreferences) {
    // Sends the association files into the scratch folder, so the test writes nothing outside it.
    association.ConfigHome = root_ + "config";
    association.DataHome = root_ + "data";
    association.ProgramPath = "/opt/pikeral";
    association.Installed = true;
    Start();
    Trigger("actHelpContents");
    Trigger("actHelpIndex");
    EXPECT_EQ(ui.helpContentsCalls, 1);
    // The index is opened once, with an empty keyword.
    EXPECT_EQ(ui.helpIndexKeywords, QStringList{QString()});
    EXPECT_TRUE(ui.HelpFile().endsWith(QStringLiteral("/Pikeral.hlp")));

    // Cancel changes nothing; OK stores and registers the association.
    ui.ExpectDialog(QStringLiteral("frmOptions"), [](QDialog& d) {
        d.reject();
        return d.result();
    });
    Trigger("actOptions");
    // Cancelling the options dialog writes no association file.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(root_ + "config/mimeapps.list")));
    ui.ExpectDialog(QStringLiteral("frmOptions"), [](QDialog& d) {
        auto& options = static_cast<qm::shgedit::TfrmOptions&>(d);
        EXPECT_TRUE(options.chkAssociate->isChecked());
        options.txtID->setText(QStringLiteral("Spot"));
        d.accept();
        return d.result();
    });
    Trigger("actOptions");
    EXPECT_EQ(Frame().Options().DefID, "Spot");
    // OK stores the new default ID and writes the association as a default-application entry for
    // the picture MIME type.
    EXPECT_EQ(ReadBytes(root_ + "config/mimeapps.list"), "[Default Applications]\napplication/x-shg=pikeral.desktop\n");
    ui.ExpectDialog(QStringLiteral("frmAbout"), [](QDialog& d) {
        d.accept();
        return d.result();
    });
    Trigger("actAbout");
}

}  // namespace
}  // namespace qmtest
