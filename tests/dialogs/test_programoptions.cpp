// The program options: loading and OK's all-or-nothing copy, the compiler
// state, the tools, help per page, and the personal dictionaries.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "dialogs/programoptions.h"
#include "platform/qtcp1252.h"
#include "spell/userdictionary.h"
#include "tagform_fixture.h"
#include "util/fileio.h"
#include "util/settingsstore.h"
#include "widgets/colorcombo.h"

namespace qmtest {
namespace {

using qm::TfrmOptions;

// Fixture for the program options dialog: each test gets a fresh options object, tool list,
// in-memory settings store and temporary folder, all wired into one run record that the dialog
// reads and fills.
class ProgramOptionsTest : public TagFormTest {
protected:
    void SetUp() override {
        TagFormTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        // Defaults first, then a few known values the tests check against, such as the compiler
        // path shown in the first test and the size "10" the size box must select.
        options.SetDefaults();
        options.CompilerPath = "/opt/hc";
        options.DefFont = "Arial";
        options.DefFontSize = 10;
        run.Options = &options;
        run.Tools = &tools;
        run.Settings = &settings;
        run.FontNames = {"Arial", "Courier New"};
        run.FontSizes = {"8", "10", "12"};
        // The Dictionaries folder lies inside the temporary folder but is not created here; the
        // invalid-name test relies on it still being absent at its end.
        run.PersonalFolder = qm::ToCp1252(dir.path()) + "/Dictionaries";
        // Stands in for the tool properties dialog: it records each preset it is handed and
        // returns a tool numbered by the call count, so the first call yields "Tool 1" and the
        // second "Tool 2".
        run.EditTool = [this](const qm::TTool& preset, QWidget*) -> std::optional<qm::TTool> {
            presets.push_back(preset);
            return qm::TTool{"/usr/bin/tool" + std::to_string(presets.size()),
                             "Tool " + std::to_string(presets.size())};
        };
    }
    // Path of a personal dictionary's .dic file, e.g. "English" gives the temporary folder's
    // Dictionaries/English.dic.
    std::string DicFile(const std::string& name) const { return (run.PersonalFolder / (name + ".dic")).Utf8(); }

    QTemporaryDir dir;
    qm::TOptions options;
    qm::TUserTools tools;
    // Kept in memory so a test can reload what OK saved, or check that Cancel saved nothing.
    qm::MemorySettingsStore settings;
    qm::TOptionsRun run;
    // Every preset passed to EditTool, in call order.
    std::vector<qm::TTool> presets;
};

TEST_F(ProgramOptionsTest, OkCopiesTheControlsAndSavesOptionsAndTools) {
    // Captured before the dialog so the expected style can be derived by flipping bit 0.
    const std::uint8_t editStyle = options.EditStyle;
    TfrmOptions d(ui, run);
    d.Activate();
    EXPECT_EQ(d.windowTitle(), "Options");
    EXPECT_EQ(d.txtCompilerPath->text(), "/opt/hc");
    EXPECT_EQ(d.cboFontFace->count(), 2);
    EXPECT_EQ(d.cboFontSize->currentText(), "10");
    d.txtCompilerPath->setText("/usr/local/hc");
    // Selecting the fourth error-style radio button makes error type 4 read 1 and type 3 read 0
    // after OK.
    d.optErrW[3]->click();
    d.chkEdit[0]->click();
    // Red is stored as 0x0000FF, with red in the lowest byte.
    d.cboDoneColor->setCurrentIndex(d.cboDoneColor->findText("Red"));
    d.udHistStack->setValue(2000);  // past the range: the box keeps 1000
    // Goes through the fixture's EditTool, so one tool is saved alongside the options.
    d.cmdAddTool->click();
    ASSERT_EQ(ClickOk(d), QDialog::Accepted);
    d.TakeResults();
    EXPECT_TRUE(run.Accepted);
    EXPECT_EQ(options.CompilerPath, "/usr/local/hc");
    EXPECT_EQ(options.GetErrorType(4), 1);
    EXPECT_EQ(options.GetErrorType(3), 0);
    EXPECT_EQ(options.EditStyle, editStyle ^ 1);  // bold switched
    EXPECT_EQ(options.DoneColor, 0x0000FF);
    EXPECT_EQ(options.HistoryStack, 1000);
    // A fresh object loaded from the store proves OK wrote the values out, not only into options.
    qm::TOptions saved;
    saved.LoadFromRegistry(settings);
    EXPECT_EQ(saved.CompilerPath, "/usr/local/hc");
    qm::TUserTools savedTools;
    savedTools.LoadFromRegistry(settings);
    EXPECT_EQ(savedTools.Count(), 1);
}

TEST_F(ProgramOptionsTest, CancelLeavesTheOptionsAsTheyWere) {
    const qm::TOptions before = options;
    TfrmOptions d(ui, run);
    d.txtCompilerPath->setText("/elsewhere");
    d.chkHotCursor->click();
    // Clearing the list asks first; answering Yes disables the button so it cannot be asked twice.
    ui.ExpectMessage(qm::MsgKind::Confirmation, "clear the most recently used files buffer", qm::MsgResult::Yes);
    d.cmdClearMRU->click();
    EXPECT_FALSE(d.cmdClearMRU->isEnabled());
    d.cmdCancel->click();
    d.TakeResults();
    EXPECT_FALSE(run.Accepted);
    EXPECT_TRUE(run.MruCleared);  // the caller clears only after OK
    // Every field, including the compiler path and hot-cursor box changed above, is as it was.
    EXPECT_EQ(options, before);
    EXPECT_TRUE(settings.Empty());
}

TEST_F(ProgramOptionsTest, ABadFontSizeStopsOkBeforeAnythingIsCopied) {
    // An empty size, zero and 1639 are each refused; 1638, further down, is the largest accepted
    // size.
    for (const QString& size : {QString(), QStringLiteral("0"), QStringLiteral("1639")}) {
        SCOPED_TRACE(size.toStdString());
        const qm::TOptions before = options;
        TfrmOptions d(ui, run);
        // Shown so the focus check on the refused size has a visible widget to land on.
        d.show();
        d.txtCompilerPath->setText("/changed");
        d.cboFontSize->setCurrentText(size);
        // The preview never fails on a size that is no size.
        EXPECT_EQ(d.pbEditFont->Text(), "Arial");
        ui.ExpectMessage(qm::MsgKind::Information, "Invalid font size.");
        d.cmdOk->click();
        EXPECT_FALSE(d.Accepted());
        // On refusal the dialog turns to the editor page and puts focus on the size box or the
        // line edit inside it.
        EXPECT_EQ(d.tbsOptions->currentWidget(), d.tsEditor);
        EXPECT_TRUE(d.focusWidget() == d.cboFontSize || d.cboFontSize->isAncestorOf(d.focusWidget()));
        // The compiler path typed before OK was not copied, so nothing is partly applied.
        EXPECT_EQ(options, before);
    }
    TfrmOptions d(ui, run);
    d.cboFontSize->setCurrentText("1638");
    EXPECT_EQ(d.pbEditFont->TextFont().pointSize(), 1638);
    ASSERT_EQ(ClickOk(d), QDialog::Accepted);
    EXPECT_EQ(options.DefFontSize, 1638);
}

TEST_F(ProgramOptionsTest, TheCompilerLabelSaysWhatABuildWillFind) {
    struct Row {
        qm::CompilerAvailability availability;
        QString text;
    } rows[] = {
        {qm::CompilerAvailability::Missing, "hcrtf.exe was not found in this folder."},
        {qm::CompilerAvailability::Native, "hcrtf.exe found; it runs directly."},
        {qm::CompilerAvailability::ThroughWine, "hcrtf.exe found; it runs through wine."},
        {qm::CompilerAvailability::NoWine, "hcrtf.exe found, but wine is not installed, so it cannot run."},
    };
    // One dialog for all rows: each new path triggers a fresh availability check and a new label
    // text.
    TfrmOptions d(ui, run);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        ui.compiler.availability = row.availability;
        // A distinct path per row, e.g. "/hc/2", so every setText changes the text and the label
        // is recomputed.
        d.txtCompilerPath->setText(QStringLiteral("/hc/%1").arg(static_cast<int>(row.availability)));
        EXPECT_EQ(d.lblCompilerState->text(), row.text);
        // The check is made on the folder in Windows-1252 with hcrtf.exe appended, e.g.
        // "/hc/2/hcrtf.exe".
        EXPECT_EQ(ui.compiler.checked.back(), qm::ToCp1252(d.txtCompilerPath->text()) + "/hcrtf.exe");
    }
    // The folder picker's answer replaces the path text.
    ui.ExpectFolder(QStringLiteral("/picked"));
    d.cmdBrowseCompiler->click();
    EXPECT_EQ(d.txtCompilerPath->text(), "/picked");
}

TEST_F(ProgramOptionsTest, ToolsAreAddedEditedAndRemovedUpToTen) {
    // Nine tools so that one more reaches the cap of ten.
    for (int i = 0; i < 9; ++i) tools.Add("/bin/t" + std::to_string(i), "T" + std::to_string(i));
    TfrmOptions d(ui, run);
    d.Activate();
    EXPECT_EQ(d.lstTools->topLevelItemCount(), 9);
    EXPECT_TRUE(d.cmdAddTool->isEnabled());
    d.cmdAddTool->click();
    EXPECT_EQ(tools.Count(), 10);
    // At ten tools Add turns off.
    EXPECT_FALSE(d.cmdAddTool->isEnabled());
    // The new tool is current and named from the first EditTool call.
    EXPECT_EQ(d.lstTools->currentItem()->text(0), "Tool 1");

    d.lstTools->setCurrentItem(d.lstTools->topLevelItem(2));
    d.cmdEditTool->click();
    // Edit hands the selected tool over as the preset; the stub, now on its second call, returns
    // "Tool 2", which replaces both the stored tool and the item's text.
    EXPECT_EQ(presets.back(), (qm::TTool{"/bin/t2", "T2"}));
    EXPECT_EQ(tools.GetTool(2).Name, "Tool 2");
    EXPECT_EQ(d.lstTools->topLevelItem(2)->text(0), "Tool 2");

    ui.ExpectMessage(qm::MsgKind::Confirmation, "Remove the selected tool?", qm::MsgResult::No);
    d.cmdRemoveTool->click();
    // Answering No keeps all ten tools.
    EXPECT_EQ(tools.Count(), 10);
    ui.ExpectMessage(qm::MsgKind::Confirmation, "Remove the selected tool?", qm::MsgResult::Yes);
    d.cmdRemoveTool->click();
    EXPECT_EQ(tools.Count(), 9);
    // Back at nine, Add is offered again.
    EXPECT_TRUE(d.cmdAddTool->isEnabled());

    // Without a tool properties dialog only Remove is offered.
    run.EditTool = nullptr;
    // Same nine tools, now with no edit callback.
    TfrmOptions plain(ui, run);
    plain.Activate();
    EXPECT_FALSE(plain.cmdAddTool->isEnabled());
    EXPECT_FALSE(plain.cmdEditTool->isEnabled());
    EXPECT_TRUE(plain.cmdRemoveTool->isEnabled());
}

TEST_F(ProgramOptionsTest, EachPageHasItsHelpAndTagInsightRulesItsBoxes) {
    TfrmOptions d(ui, run);
    d.Activate();
    // Help contexts in tab order, one for each of the eight pages.
    const int contexts[] = {250, 255, 260, 265, 270, 275, 280, 470};
    ASSERT_EQ(d.tbsOptions->count(), 8);
    for (int page = 0; page < 8; ++page) {
        d.tbsOptions->setCurrentIndex(page);
        d.cmdHelp->click();
        EXPECT_EQ(ui.helpContexts.back(), contexts[page]);
    }
    d.chkEnableTagInsight->setChecked(true);
    d.chkPopMacros->setChecked(true);
    EXPECT_TRUE(d.chkPopMacros->isEnabled());
    // Unticking TagInsight disables the macro pop-up box but leaves it ticked, and OK still stores
    // it as ticked.
    d.chkEnableTagInsight->click();
    EXPECT_FALSE(d.chkPopMacros->isEnabled());
    ASSERT_EQ(ClickOk(d), QDialog::Accepted);
    EXPECT_TRUE(options.PopupMacros);
    EXPECT_FALSE(options.EnableTagInsight);
}

TEST_F(ProgramOptionsTest, AColourOutsideTheSixteenIsKept) {
    // 0x123456 is not one of the combo's sixteen colours, so the combo shows no selection; OK must
    // keep the value rather than take the empty selection.
    options.EditColor = 0x123456;
    options.DoneColor = 0x008000;
    TfrmOptions d(ui, run);
    EXPECT_EQ(d.cboEditColor->currentIndex(), -1);
    // 0x008000 matches the combo's Green entry.
    EXPECT_EQ(d.cboDoneColor->currentText(), "Green");
    ASSERT_EQ(ClickOk(d), QDialog::Accepted);
    EXPECT_EQ(options.EditColor, 0x123456);
    EXPECT_EQ(options.DoneColor, 0x008000);
}

TEST_F(ProgramOptionsTest, PersonalDictionariesAreEditedHereAndSavedWhole) {
    run.PersonalDictionaries = {"English"};
    options.UserDictionary = "English";
    qm::TUserWords words;
    // Saved out of order so the editor's sorting shows.
    words.SetText("zebra\r\napple\r\n");
    words.SaveToFile(DicFile("English"));
    TfrmOptions d(ui, run);
    d.Activate();
    EXPECT_EQ(d.cboPersonalDics->currentText(), "English");
    EXPECT_TRUE(d.cmdDicModify->isEnabled());

    ui.ExpectDialog("frmDicEdit", [](QDialog& dlg) {
        auto& editor = static_cast<qm::TfrmDicEdit&>(dlg);
        EXPECT_EQ(editor.txtWords->toPlainText(), "apple\nzebra\n");  // sorted
        editor.txtWords->setPlainText("apple\nzebra\nmango\n");
        return ClickOk(dlg);
    });
    // The editor's OK writes the whole list back to the file, now three words.
    d.cmdDicModify->click();
    words.LoadFromFile(DicFile("English"));
    EXPECT_EQ(words.Count(), 3u);
    EXPECT_TRUE(words.Contains("mango"));

    // The typed name is trimmed to "Medical" before it becomes a file name.
    ui.ExpectInput(QStringLiteral("  Medical "), "Enter the new user dictionary name:");
    ui.ExpectDialog("frmDicEdit", [](QDialog& dlg) {
        static_cast<qm::TfrmDicEdit&>(dlg).txtWords->setPlainText("aorta");
        return ClickOk(dlg);
    });
    d.cmdDicNew->click();
    EXPECT_TRUE(qm::FileExists(DicFile("Medical")));
    EXPECT_GE(d.cboPersonalDics->findText("Medical", Qt::MatchExactly | Qt::MatchCaseSensitive), 0);

    // A name already in the list is refused with a message before any editor opens.
    ui.ExpectInput(QStringLiteral("English"));
    ui.ExpectMessage(qm::MsgKind::Information,
                     "A user dictionary named English already exists. Please, choose another name.");
    d.cmdDicNew->click();

    // The edited name, trimmed, is reported even though the dialog is cancelled.
    d.cboPersonalDics->setEditText(" English ");
    d.cmdCancel->click();
    d.TakeResults();
    // Trimmed, not lower-cased: file names are case-sensitive here.
    EXPECT_EQ(run.PersonalDictionary, "English");
    // Set by the editor's earlier saves, whatever button closes this dialog.
    EXPECT_TRUE(run.UserDictionaryEdited);
}

// The word list's keys as a user meets them: Alt+W, the label's mnemonic,
// goes to the list, and Tab leaves it for the buttons instead of typing a
// tab into a word.
TEST_F(ProgramOptionsTest, TheWordListIsReachedByItsMnemonicAndLeftByTab) {
    // No .dic file is written for English here, so the editor opens on an empty list.
    run.PersonalDictionaries = {"English"};
    options.UserDictionary = "English";
    TfrmOptions d(ui, run);
    d.Activate();
    ui.ExpectDialog("frmDicEdit", [](QDialog& dlg) {
        auto& editor = static_cast<qm::TfrmDicEdit&>(dlg);
        dlg.show();
        dlg.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dlg));
        // Focus starts on OK so Alt+W has to move it to the list.
        auto* ok = dlg.findChild<QPushButton*>(QStringLiteral("cmdOk"));
        ok->setFocus();
        QTest::keyClick(&dlg, Qt::Key_W, Qt::AltModifier);
        EXPECT_TRUE(editor.txtWords->hasFocus()) << "Alt+W";
        QTest::keyClicks(editor.txtWords, QStringLiteral("kiwi"));
        QTest::keyClick(editor.txtWords, Qt::Key_Tab);
        EXPECT_FALSE(editor.txtWords->hasFocus()) << "Tab";
        EXPECT_EQ(editor.txtWords->toPlainText(), QStringLiteral("kiwi"));
        // The label shows its mnemonic, not an ampersand.
        auto* label = dlg.findChild<QLabel*>(QStringLiteral("lblWords"));
        EXPECT_NE(label, nullptr);
        if (label) EXPECT_EQ(label->buddy(), editor.txtWords);
        return ClickOk(dlg);
    });
    d.cmdDicModify->click();
    qm::TUserWords words;
    words.LoadFromFile(DicFile("English"));
    EXPECT_TRUE(words.Contains("kiwi"));
    // Only the typed word is saved, since the list started empty.
    EXPECT_EQ(words.Count(), 1u);
}

TEST_F(ProgramOptionsTest, DictionaryNamesThatAreNoNamesNeverReachAPath) {
    TfrmOptions d(ui, run);
    // A blank name, names with a slash or backslash, and names that step up to the parent folder.
    for (const QString& name : {QStringLiteral(" "), QStringLiteral("../evil"), QStringLiteral("a/b"),
                                QStringLiteral("a\\b"), QStringLiteral("..")}) {
        SCOPED_TRACE(name.toStdString());
        // New refuses each name with a message and opens no editor.
        ui.ExpectInput(name);
        ui.ExpectMessage(qm::MsgKind::Information, "Invalid dictionary name.");
        d.cmdDicNew->click();
        d.cboPersonalDics->setEditText(name);
        // When the typed name enables Modify, Modify and Remove refuse it as well.
        if (d.cmdDicModify->isEnabled()) {
            ui.ExpectMessage(qm::MsgKind::Information, "Invalid dictionary name.");
            d.cmdDicModify->click();
            ui.ExpectMessage(qm::MsgKind::Information, "Invalid dictionary name.");
            d.cmdDicRemove->click();
        }
    }
    // None of the refused names created the Dictionaries folder, let alone a file in or beside it.
    EXPECT_FALSE(QDir(QString::fromStdString(run.PersonalFolder.Utf8())).exists());
}

TEST_F(ProgramOptionsTest, RemovingADictionaryDeletesItsFileOnYesOnly) {
    run.PersonalDictionaries = {"Alpha", "Beta"};
    // Only Beta has a file; Alpha is listed without one.
    qm::TUserWords().SaveToFile(DicFile("Beta"));
    TfrmOptions d(ui, run);
    d.cboPersonalDics->setEditText("Beta");
    // No leaves the file in place.
    ui.ExpectMessage(qm::MsgKind::Confirmation, "permanently delete", qm::MsgResult::No);
    d.cmdDicRemove->click();
    EXPECT_TRUE(qm::FileExists(DicFile("Beta")));
    ui.ExpectMessage(qm::MsgKind::Confirmation, "permanently delete", qm::MsgResult::Yes);
    d.cmdDicRemove->click();
    EXPECT_FALSE(qm::FileExists(DicFile("Beta")));
    // Yes deletes the file and drops Beta from the list, leaving Alpha shown.
    EXPECT_EQ(d.cboPersonalDics->count(), 1);
    EXPECT_EQ(d.cboPersonalDics->currentText(), "Alpha");
}

TEST_F(ProgramOptionsTest, ScreenshotOfTheGeneralPage) {
    // The compiler label then shows its wine line.
    ui.compiler.availability = qm::CompilerAvailability::ThroughWine;
    TfrmOptions d(ui, run);
    Screenshot(d, "options.png");
}

TEST_F(ProgramOptionsTest, ScreenshotOfTheWordListEditor) {
    qm::TUserWords words;
    words.SetText("aorta\r\nbiopsy\r\ncardiac\r\n");
    words.SaveToFile(DicFile("Medical"));
    // The editor is built directly from a dictionary name and its file, outside the options
    // dialog.
    qm::TfrmDicEdit editor(ui, "Medical", DicFile("Medical"));
    editor.Activate();
    Screenshot(editor, "dicedit.png");
}

}  // namespace
}  // namespace qmtest
