// The find form and what it shares with the replace form: the initial state,
// the history, the direction and scope controls, the buttons' enabling,
// Cancel and Help. Each shared case runs on both forms.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "dialogs/findform.h"
#include "dialogs/replaceform.h"
#include "support/contrast.h"
#include "support/qtapp.h"
#include "support/scripteduiservices.h"

namespace {

using qm::TSearchForm;

// Chooses which concrete form SetUp builds; INSTANTIATE_TEST_SUITE_P runs every TEST_P once per
// value.
enum class Form { Find, Replace };

// The form gets `ui` by reference, so `ui` is declared before `form`: members are destroyed in
// reverse order, so `ui` outlives the form even without TearDown.
class SearchFormTest : public ::testing::TestWithParam<Form> {
protected:
    void SetUp() override {
        // A QApplication must exist before any widget is built.
        qmtest::EnsureQtApp();
        // The form is held as a TSearchForm, so every case touches only the members both forms
        // share.
        if (GetParam() == Form::Find)
            form.reset(new qm::TfrmFind(ui, nullptr));
        else
            form.reset(new qm::TfrmReplace(ui, nullptr));
    }
    void TearDown() override {
        // The form is destroyed before the check, so the check runs only after the form can no
        // longer use `ui`.
        form.reset();
        ui.ExpectAllAnswered();
    }
    void Type(const QString& text) {
        form->cboFind->setEditText(text);
        // Lets the form react to the edit, such as enabling cmdFind, before the caller asserts.
        QApplication::processEvents();
    }
    QStringList History() const {
        QStringList out;
        // Items from index 0 down; a text added later sits above older ones (see "ABC" before
        // "abc").
        for (int i = 0; i < form->cboFind->count(); ++i) out << form->cboFind->itemText(i);
        return out;
    }

    qmtest::ScriptedUiServices ui;
    std::unique_ptr<TSearchForm> form;
};

TEST_P(SearchFormTest, InitialState) {
    EXPECT_EQ(form->Options(), qm::kOptAll);
    EXPECT_EQ(form->Scope(), qm::kScopeCurrentText);
    EXPECT_EQ(form->cboFind->count(), 0);
    EXPECT_TRUE(form->cboFind->isEditable());
    // NoInsert stops the combo from adding typed text by itself, so only the form's own handling
    // fills the history.
    EXPECT_EQ(form->cboFind->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(form->cboDirection->currentText(), "All");
    EXPECT_TRUE(form->optCurText->isChecked());
    EXPECT_FALSE(form->chkMatchCase->isChecked());
    EXPECT_FALSE(form->chkWholeWords->isChecked());
    EXPECT_FALSE(form->cmdFind->isEnabled()) << "no find text yet";
    EXPECT_TRUE(form->cmdFind->isDefault());
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(form->objectName(), GetParam() == Form::Find ? "frmFind" : "frmReplace");
    EXPECT_EQ(form->windowTitle(), GetParam() == Form::Find ? "Find" : "Replace");
}

// Two clicks on "abc" leave one entry. "ABC" is a new entry because the comparison is
// case-sensitive. Three clicks raise OnFind three times.
TEST_P(SearchFormTest, FindNextKeepsOneHistoryEntryPerTextCaseSensitive) {
    QSignalSpy found(form.get(), &TSearchForm::OnFind);
    Type("abc");
    form->cmdFind->click();
    form->cmdFind->click();
    EXPECT_EQ(History(), QStringList{"abc"});
    Type("ABC");
    form->cmdFind->click();
    EXPECT_EQ(History(), (QStringList{"ABC", "abc"}));
    EXPECT_EQ(found.count(), 3);
    EXPECT_TRUE(form->IsInFindHistory("abc"));
    EXPECT_FALSE(form->IsInFindHistory("Abc"));
    EXPECT_EQ(form->GetFindText(), "ABC") << "the typed text stays shown";

    // An empty find text: the button is off and nothing is raised.
    Type("");
    EXPECT_FALSE(form->cmdFind->isEnabled());
    // click() on a disabled QPushButton does nothing, so the count stays 3.
    form->cmdFind->click();
    EXPECT_EQ(found.count(), 3);
}

// Trace: "one" gives [one], "two" gives [two, one], and "one" again keeps its place. "" adds
// nothing but empties the shown text.
TEST_P(SearchFormTest, SetFindTextPutsANewTextOnTopAndShowsIt) {
    form->SetFindText("one");
    form->SetFindText("two");
    form->SetFindText("one");
    form->SetFindText("");
    EXPECT_EQ(History(), (QStringList{"two", "one"}));
    EXPECT_EQ(form->GetFindText(), "");
    form->SetFindText("one");
    EXPECT_EQ(form->GetFindText(), "one");
    EXPECT_TRUE(form->cmdFind->isEnabled());
}

TEST_P(SearchFormTest, EnterInTheFindBoxIsFindNextAndAddsNothingElse) {
    QSignalSpy found(form.get(), &TSearchForm::OnFind);
    form->show();
    Type("word");
    // Return must raise one find, and the NoInsert policy keeps the combo from appending a second
    // "word".
    QTest::keyClick(form->cboFind->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(History(), QStringList{"word"});
    form->hide();
}

// cboDirection indexes 0, 1 and 2 map to Up, Down and All. Options() ORs that bit with each ticked
// box; for example, row UpBoth gives kOptUp | kOptMatchCase | kOptWholeWords.
TEST_P(SearchFormTest, DirectionAndOptionBits) {
    struct Row {
        const char* name;
        int direction;  // index in cboDirection
        bool matchCase, wholeWords;
        int expected;
    } rows[] = {
        {"Up", 0, false, false, qm::kOptUp},
        {"DownMatchCase", 1, true, false, qm::kOptDown | qm::kOptMatchCase},
        {"AllWholeWords", 2, false, true, qm::kOptAll | qm::kOptWholeWords},
        {"UpBoth", 0, true, true, qm::kOptUp | qm::kOptMatchCase | qm::kOptWholeWords},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        form->cboDirection->setCurrentIndex(r.direction);
        form->chkMatchCase->setChecked(r.matchCase);
        form->chkWholeWords->setChecked(r.wholeWords);
        EXPECT_EQ(form->Options(), r.expected);
    }
}

TEST_P(SearchFormTest, ModuleScopesDisableTheDirectionButKeepIt) {
    form->cboDirection->setCurrentIndex(0);  // Up
    struct Row {
        const char* name;
        // A pointer to member lets one loop tick a different radio button on each row.
        QRadioButton* TSearchForm::*button;
        int scope;
    } rows[] = {
        {"Topics", &TSearchForm::optTopics, qm::kScopeTopics},
        {"Popups", &TSearchForm::optPopups, qm::kScopePopups},
        {"Project", &TSearchForm::optProject, qm::kScopeProject},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        (form.get()->*r.button)->setChecked(true);
        EXPECT_EQ(form->Scope(), r.scope);
        EXPECT_FALSE(form->cboDirection->isEnabled());
        EXPECT_FALSE(form->lblDirection->isEnabled());
        // The disabled direction box is painted silver (192, 192, 192) as its base colour.
        EXPECT_EQ(form->cboDirection->palette().color(QPalette::Base), QColor(0xC0, 0xC0, 0xC0));
        // The mask keeps only the direction bits; the hidden Up choice still counts in Options().
        EXPECT_EQ(form->Options() & (qm::kOptUp | qm::kOptDown | qm::kOptAll), qm::kOptUp);
    }
    form->optCurText->setChecked(true);
    EXPECT_EQ(form->Scope(), qm::kScopeCurrentText);
    EXPECT_TRUE(form->cboDirection->isEnabled());
    // Going back to the current text enables the box again with the choice it kept.
    EXPECT_EQ(form->cboDirection->currentText(), "Up");
    EXPECT_EQ(form->Options(), qm::kOptUp);
}

// The direction waiting in a module scope, silver and disabled, can still
// be read, as drawn (its text in the left half, the arrow in the right).
TEST_P(SearchFormTest, TheWaitingDirectionCanBeRead) {
    form->show();
    form->cboDirection->setCurrentIndex(1);  // Down
    QComboBox& box = *form->cboDirection;
    // The rect is the box's left half inset by 3 pixels. For a 120 by 24 box, that is QRect(3, 3,
    // 60, 18).
    qmtest::ExpectReadableSwitchedOff(
        box, [&] { form->optProject->click(); }, QRect(3, 3, box.width() / 2, box.height() - 6));
    // The Button role, not only Base, is silver while disabled.
    EXPECT_EQ(box.palette().color(QPalette::Disabled, QPalette::Button), QColor(192, 192, 192));
    form->hide();
}

TEST_P(SearchFormTest, ShowingTheFormShowsItsState) {
    struct Row {
        const char* name;
        int options, scope;
        const char* direction;
        QRadioButton* TSearchForm::*button;
        int shownScope;
    } rows[] = {
        {"UpPopups", qm::kOptUp | qm::kOptMatchCase, qm::kScopePopups, "Up", &TSearchForm::optPopups, qm::kScopePopups},
        {"DownTopics", qm::kOptDown | qm::kOptWholeWords, qm::kScopeTopics, "Down", &TSearchForm::optTopics,
         qm::kScopeTopics},
        {"AllCurrent", qm::kOptAll, qm::kScopeCurrentText, "All", &TSearchForm::optCurText, qm::kScopeCurrentText},
        {"OtherScopeIsProject", qm::kOptAll, 7, "All", &TSearchForm::optProject, qm::kScopeProject},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        form->SetOptions(r.options);
        // Scope 7 is none of the known scopes and shows as optProject, so Scope() then reads
        // kScopeProject (row OtherScopeIsProject).
        form->SetScope(r.scope);
        // The state is set while hidden, and the checks below read it after show().
        form->show();
        EXPECT_EQ(form->cboDirection->currentText(), r.direction);
        EXPECT_TRUE((form.get()->*r.button)->isChecked());
        EXPECT_EQ(form->Scope(), r.shownScope);
        EXPECT_EQ(form->chkMatchCase->isChecked(), bool(r.options & qm::kOptMatchCase));
        EXPECT_EQ(form->chkWholeWords->isChecked(), bool(r.options & qm::kOptWholeWords));
        // The direction is enabled only in the current-text scope, as in
        // ModuleScopesDisableTheDirectionButKeepIt.
        EXPECT_EQ(form->cboDirection->isEnabled(), r.shownScope == qm::kScopeCurrentText);
        // Options() gives back exactly what SetOptions stored, even when the direction box is
        // disabled.
        EXPECT_EQ(form->Options(), r.options);
        form->hide();
    }
}

// Cancel hides the form rather than destroying it, so the text, scope and history are still there
// when it is shown again.
TEST_P(SearchFormTest, CancelAndTheCloseBoxHideAndKeepTheState) {
    form->show();
    Type("kept");
    form->cmdFind->click();
    form->optTopics->setChecked(true);
    form->cmdCancel->click();
    EXPECT_FALSE(form->isVisible());
    form->show();
    EXPECT_EQ(form->GetFindText(), "kept");
    EXPECT_EQ(form->Scope(), qm::kScopeTopics);
    form->close();
    EXPECT_FALSE(form->isVisible());
    // The single click made one entry; hiding and closing added none.
    EXPECT_EQ(History(), QStringList{"kept"});
}

TEST_P(SearchFormTest, HelpShowsItsTopic) {
    form->cmdHelp->click();
    // Each form asks `ui` for its own help context, and `ui` records every request in order.
    EXPECT_EQ(ui.helpContexts, std::vector<int>{GetParam() == Form::Find ? 80 : 85});
}

// The name generator gives instance names such as Forms/SearchFormTest.InitialState/Find.
INSTANTIATE_TEST_SUITE_P(Forms, SearchFormTest, ::testing::Values(Form::Find, Form::Replace),
                         [](const ::testing::TestParamInfo<Form>& info) {
                             return info.param == Form::Find ? "Find" : "Replace";
                         });

}  // namespace

namespace {

// Pictures of both forms as a user first meets them, with a typed text. The
// script tools/screenshot-find.sh runs this under Xvfb and keeps the PNGs
// (QM_SCREENSHOT_DIR names the folder); otherwise they go to a scratch folder.
TEST(SearchFormScreenshot, FindAndReplace) {
    qmtest::EnsureQtApp();
    qmtest::ScriptedUiServices ui;
    QString folder = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    // QTemporaryDir deletes its folder when it goes out of scope, so only QM_SCREENSHOT_DIR keeps
    // the pictures.
    QTemporaryDir scratch;
    if (folder.isEmpty()) folder = scratch.path();
    qm::TfrmFind find(ui, nullptr);
    qm::TfrmReplace replace(ui, nullptr);
    // The replace text is set once, before the loop, since only the replace form has it.
    replace.SetReplaceText("Index");
    // The casts give both elements one type, which a braced list needs to deduce
    // std::initializer_list.
    for (qm::TSearchForm* form : {static_cast<qm::TSearchForm*>(&find), static_cast<qm::TSearchForm*>(&replace)}) {
        form->SetFindText("earlier search");
        // The history becomes [Contents, earlier search], with Contents shown.
        form->SetFindText("Contents");
        form->show();
        // Processing events lets the form lay out and paint before grab() copies it.
        QApplication::processEvents();
        const QImage shot = form->grab().toImage();
        ASSERT_FALSE(shot.isNull());
        // Every control fits: the form is as large as its layout asks.
        EXPECT_GE(form->width(), form->sizeHint().width());
        EXPECT_GE(form->height(), form->sizeHint().height());
        const QString file = folder + "/" + (form == &find ? "find.png" : "replace.png");
        EXPECT_TRUE(shot.save(file, "PNG")) << file.toStdString();
        form->hide();
    }
    // A module scope: the direction waits, disabled and silver.
    replace.SetScope(qm::kScopeProject);
    replace.show();
    QApplication::processEvents();
    EXPECT_TRUE(replace.grab().toImage().save(folder + "/replace-project.png", "PNG"));
    replace.hide();
}

}  // namespace
