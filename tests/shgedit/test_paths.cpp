// Pikeral's files under names in any script: Open, Save As, the recent files
// and the command line (a relative name made absolute where it comes in).
#include <QMenu>
#include <filesystem>
#include <string>
#include <vector>

#include "shgedit_fixture.h"
#include "support/pathnames.h"

namespace qmtest {
namespace {

namespace fs = std::filesystem;
using qm::DiskPath;

class PikeralPathsTest : public ShgEditTest {
protected:
    fs::path Root() const { return fs::path(dir_.path().toStdString()); }
    // A picture of `width` pixels across at `file`.
    static void WritePicture(const fs::path& file, int width) {
        fs::create_directories(file.parent_path());
        qm::TShg shg;
        shg.Bitmap = std::make_unique<qm::TDib>(qm::TDib::Create(width, 4, 24));
        shg.SaveToFile(DiskPath(file));
    }
    static int WidthOf(const fs::path& file) {
        qm::TShg shg;
        shg.LoadFromFile(DiskPath(file));
        return shg.Bitmap ? shg.Bitmap->Width : -1;
    }
    QAction* RecentItem(int k) {
        QMenu* file = Frame().findChild<QMenu*>(QStringLiteral("mnuFile"));
        return file ? file->actions().at(qm::shgedit::kMruMenuIndex + k) : nullptr;
    }
};

// Open reads the file of that name, Save As writes under the name given,
// and the recent files list it and open it again.
TEST_F(PikeralPathsTest, OpenSaveAsAndTheRecentFilesKeepTheirNames) {
    for (std::size_t i = 0; i < PathNames().size(); ++i) {
        const PathName& n = PathNames()[i];
        SCOPED_TRACE(n.what);
        const fs::path folder = Root() / ("row" + std::to_string(i)) / n.utf8;
        const fs::path opened = folder / (n.utf8 + ".shg");
        WritePicture(opened, 7);
        WritePicture(folder / "??.shg", 3);  // the name with "?" for each character Windows-1252 lacks
        Start();
        ui.ExpectOpenFile(QtName(opened));
        Trigger("actOpen");
        ASSERT_EQ(Frame().Children().size(), 1u);
        EXPECT_EQ(Frame().ActiveShg()->Bitmap->Width, 7);
        EXPECT_EQ(Frame().ActiveShg()->FileName, DiskPath(opened));
        EXPECT_EQ(Frame().ActiveChild()->windowTitle(), QtName(opened));
        EXPECT_EQ(Frame().Options().LastOpenDir, DiskPath(folder));

        // Typed without its extension.
        const fs::path saved = folder / (n.utf8 + " copy.shg");
        ui.ExpectSaveFile(QtName(folder / (n.utf8 + " copy")));
        Trigger("actSaveAs");
        EXPECT_EQ(WidthOf(saved), 7);
        EXPECT_EQ(Frame().ActiveChild()->windowTitle(), QtName(saved));
        EXPECT_EQ(Frame().Options().LastSaveDir, DiskPath(folder));
        // A second Save As onto it asks first; No leaves it.
        ui.ExpectSaveFile(QtName(saved));
        ui.ExpectMessage(qm::MsgKind::Confirmation, "already exists", qm::MsgResult::No);
        ui.ExpectSaveFile(std::nullopt);
        Trigger("actSaveAs");

        EXPECT_EQ(RecentItem(0)->text(), QStringLiteral("&1 ") + QtName(opened));
        Trigger("actClose");
        RecentItem(0)->trigger();
        ASSERT_EQ(Frame().Children().size(), 1u);
        EXPECT_EQ(Frame().ActiveShg()->FileName, DiskPath(opened));
        Trigger("actClose");
        ui.ExpectAllAnswered(n.what);
    }
}

TEST_F(PikeralPathsTest, TheCommandLineOpensItsFileNamedRelativelyOrInFull) {
    struct CurrentFolder {
        fs::path old = fs::current_path();
        explicit CurrentFolder(const fs::path& to) { fs::current_path(to); }
        ~CurrentFolder() { fs::current_path(old); }
    };
    for (const PathName& n : PathNames()) {
        const fs::path file = Root() / "pics" / (n.utf8 + ".shg");
        WritePicture(file, 5);
        for (const bool relative : {false, true}) {
            SCOPED_TRACE(std::string(n.what) + (relative ? ", relative" : ", in full"));
            Start();
            {
                CurrentFolder here(Root());
                Frame().FormShow({relative ? QString::fromStdString("pics/" + n.utf8 + ".shg") : QtName(file)});
            }
            ui.ExpectAllAnswered(n.what);
            ASSERT_EQ(Frame().Children().size(), 1u);
            EXPECT_EQ(Frame().ActiveShg()->FileName, DiskPath(file));
            // The recent files name it so that it opens from any folder.
            EXPECT_EQ(Frame().Mru().File(0), DiskPath(file));
            Trigger("actClose");
        }
    }
}

}  // namespace
}  // namespace qmtest
