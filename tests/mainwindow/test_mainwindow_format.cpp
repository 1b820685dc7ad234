// Formatting in the real window, offscreen: dragging the ruler's markers
// sets the paragraph at the caret, the ruler shows a paragraph's indents
// where its text is, the Paragraph command's values survive a save, and a
// style made in the Styles dialog is applied, reordered and kept.
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include "dialogs/paragraphdlg.h"
#include "dialogs/reorganizestyles.h"
#include "dialogs/styledlg.h"
#include "dialogs/styleprops.h"
#include "editor/ruler.h"
#include "mainwindow/formatcommands.h"
#include "mainwindow/stylecombo.h"
#include "mainwindow_fixture.h"
#include "widgets/spinedit.h"

namespace qmtest {
namespace {

using qm::MsgKind;
using qm::MsgResult;

// Clicks OK and reports the dialog's answer, as the user's OK would end it.
int ClickOk(QDialog& d) {
    // result() returns the code the dialog last ended with, so a handler that refuses OK leaves
    // the caller reading the earlier code rather than Accepted.
    d.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
    return d.result();
}

// Helpers shared by the formatting tests: each test writes a one-topic project with
// SaveProjectWith, starts the window on it, opens the topic and, for ruler work, calls
// ShowWithRuler before reading ruler coordinates.
class MainWindowFormatTest : public MainWindowTest {
protected:
    // A project with the contents topic and one topic named `name` whose
    // body is `paragraphs` (RTF, \par between paragraphs).
    std::string SaveProjectWith(const char* name, const std::string& paragraphs) {
        // Builds the project in memory and saves it, so every test starts from a file on disk that
        // the window opens as a user would.
        qm::TProject p;
        p.NewProject();
        // The contents topic gets a body of its own; only the named topic is the one the tests
        // edit.
        p.Topics.GetNode(0).Text = BodyRtf("Contents text");
        qm::TTopicNode& node = p.Topics.AddNew();
        node.SetName(name);
        node.SetTitle(name);
        // A fixed context number, so the saved project needs nothing else filled in before it is
        // written.
        node.ContextId = 10;
        // The caller passes only the paragraph part, starting with \pard; the header names Arial
        // as font 0, which the callers' \f0 then selects.
        node.Text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\viewkind4\\uc1" + paragraphs + "\r\n}";
        // The path is the same on every call, so a test that calls this in a loop overwrites one
        // file each time.
        const std::string path = root_ + "format.qpf";
        p.SaveToFile(path);
        return path;
    }

    // Shows the window with its ruler, laid out.
    static void ShowWithRuler(qm::TfrmMain& w) {
        // A fixed window size keeps the ruler and editor widths, and so the ruler coordinates the
        // tests compute, the same on every run.
        w.resize(1000, 700);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        // actToggleRuler flips visibility, so it is triggered only while the ruler is hidden;
        // triggering it on a shown ruler would hide it.
        if (!w.RulerControl().isVisible()) Act(w, "actToggleRuler")->trigger();
        // Lets the layout place the newly shown ruler before any test reads its geometry.
        QApplication::processEvents();
        ASSERT_TRUE(w.RulerControl().isVisible());
    }

    // x on the ruler of a point of the editor's viewport.
    static int RulerX(qm::TfrmMain& w, QPoint inViewport) {
        QWidget* viewport = w.Editor()->viewport();
        // The viewport point goes up to window coordinates and back down into the ruler's, so the
        // result is a ruler x; only x is kept because the ruler sits above the text and the y of
        // the point plays no part.
        return w.RulerControl().mapFrom(&w, viewport->mapTo(&w, inViewport)).x();
    }

    // The indents of paragraph `block` (0-based): start, offset, right.
    static std::array<int, 3> Indents(qm::TfrmMain& w, int block) {
        qm::TRichText2* e = w.Editor();
        // Moving the caret to the block's start makes Paragraph report that block; the caret stays
        // there afterwards. The editor calls the start GetFirstIndent and the offset
        // GetLeftIndent, the reverse of the ruler's names: a first line at 30 with the other lines
        // at 50 reads {30, 20, 0}.
        e->SetSelStart(e->document()->findBlockByNumber(block).position());
        return {e->Paragraph.GetFirstIndent(), e->Paragraph.GetLeftIndent(), e->Paragraph.GetRightIndent()};
    }

    static void Drag(QWidget* ruler, QPoint from, QPoint to) {
        // One move between press and release, so the marker jumps straight to `to` with no steps
        // in between.
        QTest::mousePress(ruler, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(ruler, to);
        QTest::mouseRelease(ruler, Qt::LeftButton, Qt::NoModifier, to);
    }
};

TEST_F(MainWindowFormatTest, DraggingTheRulerIndentsTheParagraphAtTheCaret) {
    // Two paragraphs, so the test can check that a drag changes only the one holding the caret
    // (block 1) while block 0 keeps zero indents.
    const std::string file = SaveProjectWith("Two", "\\pard\\f0\\fs20 First paragraph\\par\r\nSecond paragraph\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Two");
    ShowWithRuler(*w);
    qm::TRuler& ruler = w->RulerControl();
    // The guide line is looked up by object name anywhere in the window.
    QWidget* guide = w->findChild<QWidget*>(QStringLiteral("RulerGuide"));
    ASSERT_NE(guide, nullptr);
    // A freshly opened topic is unmodified, so Modified set later can only come from the drag.
    EXPECT_FALSE(w->Project().Modified);

    // The caret is placed 3 characters into the second paragraph; the ruler then shows that
    // paragraph.
    w->Editor()->SetSelStart(w->Editor()->document()->findBlockByNumber(1).position() + 3);
    ASSERT_EQ(ruler.GetLeftIndent(), 0);
    const int zero = ruler.Origin();
    // The scale's zero is where the text starts.
    EXPECT_NEAR(zero, RulerX(*w, {static_cast<int>(w->Editor()->document()->documentMargin()), 0}), 1);

    // The first-line marker to zero + 25: snapped to the next grid point, 30.
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, {zero, 8});
    // The guide appears on the press itself, before the mouse has moved.
    EXPECT_TRUE(guide->isVisible());
    QTest::mouseMove(&ruler, {zero + 25, 8});
    EXPECT_TRUE(guide->isVisible());
    // Read before the release: while the mouse sits at 25, the guide already stands at the snapped
    // 30.
    EXPECT_NEAR(RulerX(*w, guide->pos()), zero + 30, 1);
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, {zero + 25, 8});
    EXPECT_FALSE(guide->isVisible());
    EXPECT_TRUE(w->Project().Modified);
    // Traced: the first line goes to 30 while the other lines stay at 0, so the ruler shows start
    // 30 and offset 0 - 30 = -30.
    EXPECT_EQ(ruler.GetLeftIndent(), 30);
    EXPECT_EQ(ruler.GetFirstIndent(), -30);

    // The following-lines marker's upper part moves it alone: to 50.
    Drag(&ruler, {zero, 20}, {zero + 45, 20});
    EXPECT_FALSE(guide->isVisible());
    // The mouse at 45 snaps to 50; the first line stays at 30, so the offset becomes 50 - 30 = 20
    // and the right indent stays 0.
    EXPECT_EQ(Indents(*w, 1), (std::array<int, 3>{30, 20, 0}));
    EXPECT_EQ(Indents(*w, 0), (std::array<int, 3>{0, 0, 0}));

    // Its lower part moves both: from 50 to 70, the first line with it.
    w->Editor()->SetSelStart(w->Editor()->document()->findBlockByNumber(1).position());
    // The caret moved to the start of the same paragraph, so the ruler still shows a start of 30.
    ASSERT_EQ(ruler.GetLeftIndent(), 30);
    // y = 29 hits the marker's lower part; the mouse ends at 65, which snaps to 70, 20 beyond the
    // marker's 50.
    Drag(&ruler, {zero + 50, 29}, {zero + 65, 29});
    // Both lines moved by 20: the start goes from 30 to 50 while the offset stays 20, so the other
    // lines now start at 70.
    EXPECT_EQ(Indents(*w, 1), (std::array<int, 3>{50, 20, 0}));
    EXPECT_EQ(Indents(*w, 0), (std::array<int, 3>{0, 0, 0}));

    // Saving clears Modified, which shows the drags reached the project.
    Act(*w, "actSave")->trigger();
    EXPECT_FALSE(w->Project().Modified);
    // The first window is destroyed before the second starts, so the indents below can only come
    // from the saved file.
    w.reset();
    auto again = Start({qm::FromCp1252(file)});
    OpenRow(*again, "lstTopics", "Two");
    EXPECT_EQ(Indents(*again, 1), (std::array<int, 3>{50, 20, 0}));
    EXPECT_EQ(Indents(*again, 0), (std::array<int, 3>{0, 0, 0}));
}

// The guide line while a marker is dragged stands out of the editor's
// background, whatever colours the editor has: its pixels as drawn, below
// the text, set against the background beside them.
TEST_F(MainWindowFormatTest, TheGuideLineShowsOnTheEditorsBackground) {
    // One row per colour scheme, run through the same drag, so the guide's contrast is checked on
    // the default, dark and light backgrounds.
    struct Row {
        const char* name;
        QColor base, text;  // none: the editor's own palette
    } rows[] = {
        {"the editor's own colours", {}, {}},
        {"dark", QColor(20, 20, 40), QColor(230, 230, 200)},
        {"light grey", QColor(200, 200, 200), QColor(0, 0, 90)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a freshly written file and a new window.
        const std::string file = SaveProjectWith("Guide", "\\pard\\f0\\fs20 Short\\par");
        auto w = Start({qm::FromCp1252(file)});
        ASSERT_TRUE(started);
        OpenRow(*w, "lstTopics", "Guide");
        ShowWithRuler(*w);
        qm::TRichText2* editor = w->Editor();
        // An invalid colour, the default of QColor, keeps the editor's palette as it is.
        if (row.base.isValid()) {
            QPalette p = editor->palette();
            p.setColor(QPalette::Base, row.base);
            p.setColor(QPalette::Text, row.text);
            editor->setPalette(p);
        }
        qm::TRuler& ruler = w->RulerControl();
        QWidget* guide = w->findChild<QWidget*>(QStringLiteral("RulerGuide"));
        ASSERT_NE(guide, nullptr);
        const int zero = ruler.Origin();
        QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, {zero, 8});
        // The mouse is held down at zero + 95 and not released, so the guide stays up while the
        // picture is taken.
        QTest::mouseMove(&ruler, {zero + 95, 8});
        ASSERT_TRUE(guide->isVisible());

        QWidget* viewport = editor->viewport();
        const QImage shot = viewport->grab().toImage();
        // The row sampled is 10 pixels above the viewport's bottom, under the one short line of
        // text; the guide's x is taken as a column of the viewport's picture.
        const int x = guide->x(), y = viewport->height() - 10;
        // Ensures the guide is not at the viewport's left edge.
        ASSERT_GT(x, 5);
        const QColor line = shot.pixelColor(x, y);
        // Four pixels to the right of the guide is taken as the background.
        const QColor background = shot.pixelColor(x + 4, y);
        EXPECT_EQ(background, editor->palette().color(QPalette::Base)) << "a place beside the line, no text there";
        // QColor lightness runs from 0 to 255, so a difference of at least 100 is a clear step
        // whether the background is dark or light.
        EXPECT_GE(std::abs(line.lightness() - background.lightness()), 100)
            << "line " << line.name().toStdString() << " on " << background.name().toStdString();
        // The drag is ended inside the loop, so each window is released before the next row
        // starts.
        QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, {zero + 95, 8});
        EXPECT_FALSE(guide->isVisible());
    }
}

// A drag cut short (here the ruler hidden in the middle of it) ends as a
// release does: the paragraph takes the marker and the guide line goes.
TEST_F(MainWindowFormatTest, ADragCutShortEndsAndTakesItsGuideAlong) {
    const std::string file = SaveProjectWith("Cut", "\\pard\\f0\\fs20 Only paragraph\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Cut");
    ShowWithRuler(*w);
    qm::TRuler& ruler = w->RulerControl();
    QWidget* guide = w->findChild<QWidget*>(QStringLiteral("RulerGuide"));
    ASSERT_NE(guide, nullptr);
    // Caret two characters into the only paragraph, so the ruler shows that paragraph.
    w->Editor()->SetSelStart(2);
    const int zero = ruler.Origin();
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, {zero, 8});
    // The mouse at 15 gives a first line at 20 below, the same way 25 gave 30 in the first test.
    QTest::mouseMove(&ruler, {zero + 15, 8});
    ASSERT_TRUE(guide->isVisible());
    // Hiding the ruler while the button is still down; no release is ever sent to it.
    Act(*w, "actToggleRuler")->trigger();
    EXPECT_FALSE(ruler.isVisible());
    // The hide ended the drag on its own, so nothing stays waiting for a release.
    EXPECT_FALSE(ruler.Dragging());
    EXPECT_FALSE(guide->isVisible());
    // The first line at 20, the others where they were.
    EXPECT_EQ(Indents(*w, 0), (std::array<int, 3>{20, -20, 0}));
    EXPECT_TRUE(w->Project().Modified);
}

TEST_F(MainWindowFormatTest, TheRulerShowsTheParagraphsIndentsOverItsText) {
    // The first line 20 pixels in, the others 40, the right edge 30.
    const std::string file = SaveProjectWith("Hang", "\\pard\\fi-300\\li600\\ri450\\f0\\fs20 Hanging text\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Hang");
    ShowWithRuler(*w);
    w->Editor()->SetSelStart(3);
    const qm::TRuler& ruler = w->RulerControl();
    // Traced at 15 twips per pixel: \li600 is 40 pixels, \fi-300 is -20, so the first line starts
    // at 40 - 20 = 20 and the other lines are 20 further in; \ri450 is 30.
    EXPECT_EQ(ruler.GetLeftIndent(), 20);
    EXPECT_EQ(ruler.GetFirstIndent(), 20);
    EXPECT_EQ(ruler.GetRightIndent(), 30);
    const qm::TRulerModel& m = ruler.Model();
    // The model's left margin is the ruler's zero, so marker positions below are measured from it.
    const int zero = m.LeftMargin;
    // y = 8 reaches the first-line marker at the top of the ruler, while y = 20 reaches the lower
    // markers: the following-lines marker at 40 and the right indent at 30 in from the right end.
    EXPECT_EQ(m.HitTest(zero + 20, 8), qm::TRulerMarker::FirstLine);
    EXPECT_EQ(m.HitTest(zero + 40, 20), qm::TRulerMarker::FollowingLines);
    EXPECT_EQ(m.HitTest(m.Width - m.RightMargin - 30, 20), qm::TRulerMarker::RightIndent);
    // The first-line marker stands over the first character.
    QTextCursor first(w->Editor()->document());
    first.setPosition(0);
    // cursorRect gives position 0 in viewport coordinates, which RulerX maps onto the ruler; a
    // 2-pixel tolerance allows for rounding.
    const int firstChar = RulerX(*w, w->Editor()->cursorRect(first).topLeft());
    EXPECT_NEAR(m.MarkerX(qm::TRulerMarker::FirstLine), firstChar, 2);
    // The right-indent marker over the text's right edge (the editor frame
    // gives the text margins of its own, so the root frame's right margin).
    QWidget* viewport = w->Editor()->viewport();
    const int rightMargin = static_cast<int>(w->Editor()->document()->rootFrame()->frameFormat().rightMargin());
    // The right edge of the text, 30 pixels in from the root frame's right margin, mapped onto the
    // ruler.
    const int textRight = RulerX(*w, {viewport->width() - rightMargin - 30, 0});
    EXPECT_NEAR(m.MarkerX(qm::TRulerMarker::RightIndent), textRight, 2);
}

// The scale's zero follows the text: the window's width, and the text's
// own margin (as the gutter changes it), move it.
TEST_F(MainWindowFormatTest, TheScalesZeroFollowsTheText) {
    auto w = Start();
    ASSERT_TRUE(started);
    ShowWithRuler(*w);
    qm::TRuler& ruler = w->RulerControl();
    qm::TRichText2* editor = w->Editor();
    // The text starts at the root frame's left margin plus its border and padding; this maps that
    // viewport x onto the ruler.
    auto textLeft = [&] {
        const QTextFrameFormat f = editor->document()->rootFrame()->frameFormat();
        return RulerX(*w, {static_cast<int>(f.leftMargin() + f.border() + f.padding()), 0});
    };
    // Exact equality: the origin is expected to match with no rounding slack.
    EXPECT_EQ(ruler.Origin(), textLeft());

    QTextFrameFormat f = editor->document()->rootFrame()->frameFormat();
    const int before = ruler.Origin();
    f.setLeftMargin(f.leftMargin() + 25);
    // Setting the frame format changes where the text starts.
    editor->document()->rootFrame()->setFrameFormat(f);
    // Lets the editor relayout and the ruler pick up the new margin before Origin is read.
    QApplication::processEvents();
    // The origin moves by exactly the 25 added to the margin.
    EXPECT_EQ(ruler.Origin(), before + 25);
    EXPECT_EQ(ruler.Origin(), textLeft());

    // The ruler's right end is its width minus its right margin.
    const int rightEnd = ruler.width() - ruler.RightMargin;
    // Making the window 100 pixels narrower should pull the right end in by the same 100.
    w->resize(w->width() - 100, w->height());
    QApplication::processEvents();
    EXPECT_EQ(ruler.Origin(), textLeft());
    EXPECT_EQ(ruler.width() - ruler.RightMargin, rightEnd - 100);
}

TEST_F(MainWindowFormatTest, TheScaleMenuSetsTheRulerAndTheOption) {
    auto w = Start();
    ASSERT_TRUE(started);
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnuPopScaleMode"));
    ASSERT_NE(menu, nullptr);
    // Each action name paired with the ScaleMode it sets (centimetres 2, inches 1, pixels 0); the
    // order changes the mode at every step, so no trigger is a no-op.
    for (const auto& [name, mode] : {std::pair{"mnuPopScaleCentimeters", 2}, std::pair{"mnuPopScaleInches", 1},
                                     std::pair{"mnuPopScalePixels", 0}}) {
        SCOPED_TRACE(name);
        Act(*w, name)->trigger();
        EXPECT_EQ(w->RulerControl().ScaleMode(), mode);
        // The option keeps the mode as well as the ruler does.
        EXPECT_EQ(w->Options().ScaleMode, mode);
        // The check marks are set when the menu is about to show, so the signal is emitted by hand
        // before isChecked is read.
        emit menu->aboutToShow();
        EXPECT_TRUE(Act(*w, name)->isChecked());
    }
}

TEST_F(MainWindowFormatTest, TheParagraphCommandsValuesSurviveASave) {
    const std::string file = SaveProjectWith("Para", "\\pard\\li720\\f0\\fs20 Some text\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Para");
    // Inches, so the dialog shows and reads its values in inches.
    Act(*w, "mnuPopScaleInches")->trigger();
    w->Editor()->SetSelStart(2);
    auto type = [](qm::TQorSpinEdit* edit, const char* text) {
        // Selecting all first makes the typed text replace the box's contents instead of adding to
        // them.
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
    };
    auto choose = [](QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand so that
        // the dialog reacts as it would to a user's choice.
        emit combo->activated(index);
    };
    ui.ExpectDialog(QStringLiteral("frmParagraph"), [&](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmParagraph&>(dialog);
        EXPECT_EQ(d.lblScale[0]->text(), QStringLiteral("inches"));
        // Traced: \li720 is 720 twips, 48 pixels, half an inch; the numbers below give 96 pixels
        // to the inch.
        EXPECT_EQ(d.seLeft->text(), QStringLiteral("0.5"));  // 48 pixels
        type(d.seLeft, "0.25");
        choose(d.cboFirstLine, 1);  // Positive
        type(d.seFirst, "0.25");
        type(d.seRight, "0.5");
        type(d.seBefore, "0.125");
        type(d.seAfter, "0.0625");
        choose(d.cboLineSpacingRule, 1);         // Exactly
        // 14 / 96 = 0.14583..., so exactly 14 pixels.
        type(d.seSpacing, "0.145833333333333");  // 14 pixels
        choose(d.cboAlignment, 1);               // Center
        // The tab stops are added out of order; they read back sorted.
        for (const char* tab : {"100", "20", "60"}) {
            d.txtTabs->setText(QString::fromLatin1(tab));
            d.cmdAdd->click();
        }
        return ClickOk(d);
    });
    Act(*w, "actParagraph")->trigger();
    // Fails if the scripted dialog was never shown.
    ui.ExpectAllAnswered("the paragraph dialog");
    EXPECT_TRUE(w->Project().Modified);
    EXPECT_EQ(w->RulerControl().GetLeftIndent(), 48);
    EXPECT_EQ(w->RulerControl().GetFirstIndent(), -24);

    auto check = [](qm::TfrmMain& window) {
        qm::TParaAttributes2& p = window.Editor()->Paragraph;
        window.Editor()->SetSelStart(2);
        EXPECT_EQ(p.GetFirstIndent(), 48);
        EXPECT_EQ(p.GetLeftIndent(), -24);
        EXPECT_EQ(p.GetRightIndent(), 48);
        EXPECT_EQ(p.GetAlignment(), qm::TAlignment::taCenter);
        EXPECT_EQ(p.GetSpaceBefore(), 12);
        EXPECT_EQ(p.GetSpaceAfter(), 6);
        // The "Exactly" chosen in the dialog reads back as rule 4.
        EXPECT_EQ(p.GetLineSpacingRule(), 4);
        EXPECT_EQ(p.GetLineSpacing(), 14);
        ASSERT_EQ(p.GetTabCount(), 3);
        EXPECT_EQ(p.GetTab(0), 20);
        EXPECT_EQ(p.GetTab(1), 60);
        EXPECT_EQ(p.GetTab(2), 100);
    };
    check(*w);
    Act(*w, "actSave")->trigger();
    w.reset();

    auto again = Start({qm::FromCp1252(file)});
    OpenRow(*again, "lstTopics", "Para");
    // The same checks on the reopened file show every value went through the save.
    check(*again);
    const std::string rtf = again->CurrentNode()->Text;
    // The tab stops at 20, 60 and 100 pixels are written at 15 twips a pixel: 300, 900 and 1500.
    EXPECT_NE(rtf.find("\\tx300\\tx900\\tx1500"), std::string::npos) << rtf;

    // Cancel changes nothing, the modified flag included.
    const std::string before = again->Editor()->GetRtfText();
    ui.ExpectDialog(QStringLiteral("frmParagraph"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmParagraph&>(dialog);
        // A change typed into a box and then thrown away by Cancel.
        d.seLeft->setText(QStringLiteral("3"));
        d.reject();
        return d.result();
    });
    Act(*again, "actParagraph")->trigger();
    EXPECT_FALSE(again->Project().Modified);
    EXPECT_EQ(again->Editor()->GetRtfText(), before);
}

// Fault 7 in the window: a tab added to a justified, double-spaced
// paragraph leaves both as they were.
TEST_F(MainWindowFormatTest, AParagraphKeepsWhatTheDialogCannotShow) {
    // \qj justifies, \sl480\slmult1 doubles the line spacing, and 301 twips is no whole number of
    // pixels.
    const std::string file = SaveProjectWith("Just", "\\pard\\qj\\sl480\\slmult1\\li301\\f0\\fs20 Justified text\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Just");
    w->Editor()->SetSelStart(2);
    // The paragraph's format before the dialog, kept to compare field by field.
    const qm::ParaFormat before = w->Editor()->selectionParaFormat();
    ui.ExpectDialog(QStringLiteral("frmParagraph"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmParagraph&>(dialog);
        // The dialog shows choices of its own for what it has no entry for; OK with them untouched
        // does not apply them.
        EXPECT_EQ(d.cboAlignment->currentText(), QStringLiteral("Right"));
        EXPECT_EQ(d.cboLineSpacingRule->currentText(), QStringLiteral("Exactly"));
        d.txtTabs->setText(QStringLiteral("40"));
        d.cmdAdd->click();
        return ClickOk(d);
    });
    Act(*w, "actParagraph")->trigger();
    const qm::ParaFormat after = w->Editor()->selectionParaFormat();
    EXPECT_EQ(after.alignment, qm::ParaAlignment::Justify);
    EXPECT_EQ(after.lineSpacingRule, before.lineSpacingRule);
    EXPECT_EQ(after.lineSpacing, before.lineSpacing);
    // What a pixel cannot hold stays too: 301 twips of indent.
    EXPECT_EQ(after.leftIndent, before.leftIndent);
    // The tab at 40 pixels is stored as 40 x 15 = 600 twips.
    EXPECT_EQ(after.tabs, std::vector<int>{600});
    EXPECT_TRUE(w->Project().Modified);
}

TEST_F(MainWindowFormatTest, AStyleIsMadeAppliedReorderedAndKept) {
    const std::string file = SaveProjectWith("Word", "\\pard\\f0\\fs20 Alpha body\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Word");
    qm::TRichText2* editor = w->Editor();
    editor->SetSelStart(0);
    editor->SetSelLength(5);  // "Alpha"

    // The font the scripted font dialog returns, checked again on the text afterwards.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(12);
    font.setBold(true);
    ui.ExpectDialog(QStringLiteral("frmStyles"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmStyles&>(dialog);
        // New opens the style properties dialog, whose Font and Paragraph commands open the font
        // and paragraph dialogs; the expectations are queued in that order because the dialogs
        // nest in that order.
        d.cmdNewStyle->click();
        d.SelectLine(5);
        d.cmdApply->click();
        return d.result();
    });
    ui.ExpectDialog(QStringLiteral("frmStyleProperties"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmStyleProperties&>(dialog);
        d.txtStyleName->setText(QStringLiteral("Note"));
        d.cboStyleType->setCurrentIndex(1);  // Paragraph
        d.mnuFormatPopFont->trigger();
        d.mnuFormatPopParagraph->trigger();
        return ClickOk(d);
    });
    // Red given as QColor(255, 0, 0) reads back below as TColor 0x0000FF, red in the low byte.
    ui.ExpectFont(font, QColor(255, 0, 0));
    ui.ExpectDialog(QStringLiteral("frmParagraph"), [](QDialog& dialog) {
        // The left indent typed here is 20, in pixels, since the scale is never changed in this
        // test.
        dialog.findChild<QLineEdit*>(QStringLiteral("seLeft"))->setText(QStringLiteral("20"));
        return ClickOk(dialog);
    });
    Act(*w, "actStyles")->trigger();
    ui.ExpectAllAnswered("the new style");

    // The word takes Note's font and colour, its paragraph Note's indents.
    editor->SetSelStart(0);
    editor->SetSelLength(5);
    EXPECT_EQ(editor->SelAttributes.GetName(), "DejaVu Serif");
    EXPECT_EQ(editor->SelAttributes.GetSize(), 12);
    EXPECT_EQ(editor->SelAttributes.GetStyle(), qm::TFontStyles(qm::fsBold));
    EXPECT_EQ(editor->SelAttributes.GetColor(), qm::TColor(0x0000FF));
    // The style's left indent of 20 becomes the paragraph's start.
    EXPECT_EQ(editor->Paragraph.GetFirstIndent(), 20);
    EXPECT_EQ(w->RulerControl().GetLeftIndent(), 20);
    auto* box = Child<QComboBox>(*w, "cboStyles");
    EXPECT_EQ(box->currentText(), QStringLiteral("Note"));
    // Text of another font shows no style.
    editor->SetSelStart(8);
    // Position 8 lies in "body", which keeps the topic's own font, so no style matches and the box
    // shows no entry.
    EXPECT_EQ(box->currentIndex(), -1);

    ui.ExpectDialog(QStringLiteral("frmStyles"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmStyles&>(dialog);
        d.SelectLine(5);
        // Reorganize opens its dialog nested inside this one; Done then closes the Styles dialog.
        d.cmdReorganize->click();
        d.cmdDone->click();
        return d.result();
    });
    ui.ExpectDialog(QStringLiteral("frmReorganizeStyles"), [](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmReorganizeStyles&>(dialog);
        EXPECT_EQ(d.lstStyles->currentItem()->text(), QStringLiteral("Note"));
        // Drops the chosen style on the first row, moving Note to the top.
        d.dropOnRow(0);
        return ClickOk(d);
    });
    Act(*w, "actStyles")->trigger();
    EXPECT_EQ(box->itemText(0), QStringLiteral("Note"));
    EXPECT_EQ(box->count(), 6);

    // Closing the window asks about the unsaved project; No leaves the file alone.
    ui.ExpectMessage(MsgKind::Confirmation, "Save changes", MsgResult::No);
    ASSERT_TRUE(w->close());
    // The styles are in the settings after the close, Note first as Styles\1.
    EXPECT_EQ(settings.ReadInteger("Styles", "Count"), 6);
    EXPECT_EQ(settings.ReadString("Styles\\1", "Name"), "Note");
    EXPECT_EQ(settings.ReadString("Styles\\1", "FontFace"), "DejaVu Serif");
    EXPECT_EQ(settings.ReadInteger("Styles\\1", "StartIndent"), 20);
    w.reset();

    // A new window reads the styles back from the settings.
    auto next = Start();
    ASSERT_TRUE(started);
    EXPECT_EQ(Child<QComboBox>(*next, "cboStyles")->itemText(0), QStringLiteral("Note"));
}

// Fault 1 in the window: with 25 stored styles New opens nothing.
TEST_F(MainWindowFormatTest, TwentyFiveStoredStylesTakeNoMore) {
    qm::TStyles full;
    // Fills the list with kMaxStyles styles; the count of 25 checked in the dialog below confirms
    // that is the limit.
    for (int i = 1; i <= qm::kMaxStyles; ++i) {
        qm::TStyle s;
        s.SetAll("Style" + std::to_string(i), 0, "DejaVu Sans", 10, 0, 0, 0, 0, 0, 0, 0, 0, false);
        full.Add(s);
    }
    // Stored before the window starts, so the window loads them.
    full.SaveToRegistry(settings);
    auto w = Start();
    ASSERT_TRUE(started);
    ui.ExpectDialog(QStringLiteral("frmStyles"), [this](QDialog& dialog) {
        auto& d = static_cast<qm::TfrmStyles&>(dialog);
        EXPECT_EQ(d.lstStyles->count(), 25);
        // Queued from inside the dialog, so the message is expected only once New is clicked.
        ui.ExpectMessage(MsgKind::Information, "There can be at most 25 styles. Remove one before adding another.");
        d.cmdNewStyle->click();
        d.cmdDone->click();
        return d.result();
    });
    Act(*w, "actStyles")->trigger();
    // The count stays 25 in the window's list and in the box.
    EXPECT_EQ(w->Styles().Count(), 25);
    EXPECT_EQ(Child<QComboBox>(*w, "cboStyles")->count(), 25);
}

TEST_F(MainWindowFormatTest, ChoosingInTheBoxAppliesButMatchingNever) {
    const std::string file = SaveProjectWith("Box", "\\pard\\f0\\fs20 Some text here\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Box");
    auto* box = Child<QComboBox>(*w, "cboStyles");
    qm::TRichText2* editor = w->Editor();
    editor->SetSelStart(0);
    editor->SetSelLength(4);
    // The text before anything is done, to show below that setting the box in code changes
    // nothing.
    const std::string rtf = editor->GetRtfText();
    // Setting the box in code applies nothing.
    box->setCurrentIndex(1);
    // The window syncing its box to the selection, as it does on a caret move.
    w->EditorSelectionChanged();
    EXPECT_EQ(editor->GetRtfText(), rtf);
    // A choice applies the style: StdHeader is 14 points, bold.
    box->setCurrentIndex(1);
    // activated is the user's choice, and only that applies the style.
    emit box->activated(1);
    editor->SetSelStart(0);
    editor->SetSelLength(4);
    EXPECT_EQ(editor->SelAttributes.GetSize(), 14);
    EXPECT_EQ(editor->SelAttributes.GetStyle(), qm::TFontStyles(qm::fsBold));
    EXPECT_EQ(box->currentText(), QStringLiteral("StdHeader"));
    EXPECT_TRUE(w->Project().Modified);
}

// Pictures for tools/screenshot-format.sh: the ruler in inches over a
// paragraph with first-line, hanging and right indents, and the style
// box's open list. Saved in $QM_SCREENSHOT_DIR when it is set.
TEST_F(MainWindowFormatTest, ScreenshotOfTheRulerAndTheStyleList) {
    // \fi-720\li1440 puts the first line half an inch in and the other lines an inch in; \ri1440
    // keeps an inch on the right.
    const std::string file = SaveProjectWith(
        "Shot",
        "\\pard\\fi-720\\li1440\\ri1440\\f0\\fs20 A hanging paragraph whose first line starts half an inch in and "
        "whose other lines start an inch in, with an inch kept free on the right, so that every marker of the "
        "ruler stands somewhere of its own.\\par\r\n\\pard\\fi720\\f0\\fs20 A paragraph whose first line alone "
        "is indented.\\par");
    auto w = Start({qm::FromCp1252(file)});
    ASSERT_TRUE(started);
    OpenRow(*w, "lstTopics", "Shot");
    ShowWithRuler(*w);
    Act(*w, "mnuPopScaleInches")->trigger();
    w->Editor()->SetSelStart(5);
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");

    // The ruler with the top of the editor under it.
    qm::TRuler& ruler = w->RulerControl();
    QWidget* editor = w->Editor();
    // The ruler's rectangle joined with the top 120 pixels of the editor, both in the ruler's
    // parent coordinates, so one grab holds both.
    const QRect area =
        ruler.geometry().united(QRect(editor->mapTo(ruler.parentWidget(), QPoint(0, 0)), QSize(editor->width(), 120)));
    const QImage rulerShot = ruler.parentWidget()->grab(area).toImage();
    ASSERT_FALSE(rulerShot.isNull());
    if (!dir.isEmpty()) {
        EXPECT_TRUE(rulerShot.save(QDir(dir).filePath(QStringLiteral("ruler.png")), "PNG"));
    }

    // A marker dragged: the guide line over the text.
    QTest::mousePress(&ruler, Qt::LeftButton, Qt::NoModifier, {ruler.Origin() + 48, 8});
    QTest::mouseMove(&ruler, {ruler.Origin() + 144, 8});
    const QImage guideShot = ruler.parentWidget()->grab(area).toImage();
    // The release applies the drag, after the picture has been taken.
    QTest::mouseRelease(&ruler, Qt::LeftButton, Qt::NoModifier, {ruler.Origin() + 144, 8});
    if (!dir.isEmpty()) {
        EXPECT_TRUE(guideShot.save(QDir(dir).filePath(QStringLiteral("ruler-guide.png")), "PNG"));
    }

    auto* box = Child<QComboBox>(*w, "cboStyles");
    box->showPopup();
    QApplication::processEvents();
    QWidget* popup = box->view()->window();
    ASSERT_TRUE(popup->isVisible());
    const QImage listShot = popup->grab().toImage();
    // At least five rows of the style list, each kStyleItemHeight tall.
    EXPECT_GE(listShot.height(), 5 * qm::kStyleItemHeight);
    if (!dir.isEmpty()) {
        EXPECT_TRUE(listShot.save(QDir(dir).filePath(QStringLiteral("stylelist.png")), "PNG"));
    }
    box->hidePopup();
}

}  // namespace
}  // namespace qmtest
