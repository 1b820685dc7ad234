// Tool Properties: OK exactly while both edits hold text (untrimmed), the
// preset, the result as typed, and Browse with its filters.
#include <QLineEdit>

#include "dialogs/addtool.h"
#include "tagform_fixture.h"

namespace qmtest {
namespace {

class AddToolTest : public TagFormTest {};

using qm::TfrmAddTool;
using qm::TTool;

// Each row sets both edits and checks OK. Emptiness alone decides, so the blank-only row still
// enables OK.
TEST_F(AddToolTest, AddToolOkNeedsBothTextsAsTyped) {
    struct Row {
        const char* name;
        QString path;
        QString display;
        bool ok;
    } rows[] = {
        {"both empty", "", "", false},
        {"path only", "/usr/bin/gimp", "", false},
        {"name only", "", "Gimp", false},
        {"both", "/usr/bin/gimp", "Gimp", true},
        {"blanks count as text", " ", "  ", true},
    };
    TfrmAddTool d(ui);
    // An empty tool is preset first, and the dialog's name, caption, missing Help button and
    // initial focus are checked before any row.
    d.SetTool({});
    d.show();
    EXPECT_EQ(d.objectName(), "frmAddTool");
    EXPECT_EQ(d.windowTitle(), "Tool Properties");
    EXPECT_EQ(d.cmdHelp, nullptr);
    EXPECT_EQ(d.focusWidget(), d.txtPath);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        d.txtPath->setText(r.path);
        d.txtDisplayName->setText(r.display);
        EXPECT_EQ(d.cmdOk->isEnabled(), r.ok);
    }
}

TEST_F(AddToolTest, AddToolHandsBackBothTextsUntrimmed) {
    // The queued handler runs when the factory shows frmAddTool. It checks the preset and types a
    // name with outer spaces and é, which comes back unchanged apart from é as the single byte
    // 0xE9.
    ui.ExpectDialog("frmAddTool", [](QDialog& dialog) {
        auto& d = static_cast<TfrmAddTool&>(dialog);
        EXPECT_EQ(d.txtPath->text(), "/opt/edit");
        EXPECT_EQ(d.txtDisplayName->text(), "Edit");
        d.txtDisplayName->setText(QString::fromUtf8(" Edit \u00e9 "));
        return ClickOk(d);
    });
    EXPECT_EQ(factory.RunAddTool({"/opt/edit", "Edit"}), (TTool{"/opt/edit", " Edit \xe9 "}));
    // Rejecting the dialog makes RunAddTool give no tool at all.
    ui.ExpectDialog("frmAddTool", [](QDialog& d) {
        d.reject();
        return d.result();
    });
    EXPECT_EQ(factory.RunAddTool({}), std::nullopt);
}

TEST_F(AddToolTest, AddToolBrowseProposesThePathAndTakesTheChoice) {
    TfrmAddTool d(ui);
    d.SetTool({"/usr/bin/old", "Old"});
    ui.ExpectOpenFile(QStringLiteral("/usr/local/bin/new"));
    d.cmdBrowseTool->click();
    EXPECT_EQ(d.txtPath->text(), "/usr/local/bin/new");
    ASSERT_EQ(ui.fileRequests.size(), 1u);
    const qm::FileDialogRequest& request = ui.fileRequests.front();
    // The current path is proposed as the file to open.
    EXPECT_EQ(request.fileName, "/usr/bin/old");
#ifdef _WIN32
    // Windows filters name the .exe suffix; elsewhere any file passes and no suffix is added.
    EXPECT_EQ(request.filter, "Executable files (*.exe);;All files (*.*)");
    EXPECT_EQ(request.defaultSuffix, "exe");
#else
    EXPECT_EQ(request.filter, "Executable files (*);;All files (*)");
    EXPECT_TRUE(request.defaultSuffix.isEmpty());
#endif
    // A cancelled browse keeps the path.
    ui.ExpectOpenFile(std::nullopt);
    d.cmdBrowseTool->click();
    EXPECT_EQ(d.txtPath->text(), "/usr/local/bin/new");
}

// The path is the disk's own, whatever its characters; the name shows in a
// menu of the program's Windows-1252 text.
TEST_F(AddToolTest, AddToolTakesAPathOfAnyCharactersButRefusesSuchAName) {
    TfrmAddTool d(ui);
    d.SetTool({});
    // The path and the name get the same characters, which have no Windows-1252 byte; only the
    // name is refused.
    d.txtPath->setText(QString::fromUtf8("/opt/\u5de5\u5177/run"));
    d.txtDisplayName->setText(QString::fromUtf8("\u5de5\u5177"));
    ui.ExpectMessage(qm::MsgKind::Information, "in \"Display name\" cannot be stored");
    d.cmdOk->click();
    EXPECT_FALSE(d.Accepted());
    d.txtDisplayName->setText("Run");
    d.cmdOk->click();
    ASSERT_TRUE(d.Accepted());
    // The path keeps those characters, read back through its UTF-8 form.
    EXPECT_EQ(d.Tool().Path.Utf8(), "/opt/\u5de5\u5177/run");
    EXPECT_EQ(d.Tool().Name, "Run");
}

TEST_F(AddToolTest, ScreenshotOfTheToolProperties) {
    TfrmAddTool d(ui);
    d.SetTool({"/usr/bin/gimp", "Gimp"});
    // Renders the preset dialog to addtool.png through the fixture's Screenshot.
    Screenshot(d, QStringLiteral("addtool.png"));
}

}  // namespace
}  // namespace qmtest
