// The rich-text control as the spell scan's target: one byte per position,
// replacements as single undo steps, and edits the user makes while the
// dialog waits followed through the document's change reports.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QTextCursor>
#include <QTextDocument>

#include <filesystem>
#include <memory>

#include "editor/richspelltarget.h"
#include "editor/richtext2.h"
#include "search/modulesearch.h"
#include "spell/qdfbuilder.h"
#include "spell/spellengine.h"
#include "support/qtapp.h"
#include "support/scratchdir.h"
#include "support/scriptedspellui.h"
#include "util/fileio.h"

namespace qmtest {
namespace {

using qm::TSpellAction;
using Words = std::vector<std::string>;

// Each test gets a fresh control, sized so its text can be laid out. It also gets an engine whose
// main dictionary is built from seven words in a scratch folder, and whose questions go to the
// scripted UI.
class RichSpellTarget : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureQtApp();
        edit = std::make_unique<qm::TRichText2>();
        edit->resize(400, 300);
        // The dictionary spells "café" with the single Windows-1252 byte for é, so the word is
        // known only if the target hands the scan that byte.
        qm::WriteFileAtomic(dir.file("english.qdf"),
                            qm::BuildDictionaryData({"the", "cat", "sat", "on", "mat", "big", "caf\xE9"}));
        engine.DictionaryFolder = dir.str();
        engine.LoadMainDictionary("english");
        engine.SetUi(&ui);
    }
    // One complete scan over the control as it is now: the engine's lists are reset before
    // CheckControl and the check is finished after it.
    void Check() {
        qm::TRichTextSpellTarget target(*edit);
        engine.ResetLists();
        engine.CheckControl(target);
        engine.FinishCheck();
    }

    std::unique_ptr<qm::TRichText2> edit;
    qmtest::ScratchDir dir{"qm_richspell_"};
    qm::TQorSpellEngine engine;
    ScriptedSpellUi ui;
};

TEST_F(RichSpellTarget, GivesOneWindows1252BytePerPosition) {
    struct Row {
        const char* name;
        QString text;
        std::string bytes;
    } rows[] = {
        {"plain", QStringLiteral("The cat"), "The cat"},
        {"paragraphs", QStringLiteral("one\ntwo\n\nthree"), "one\ntwo\n\nthree"},
        {"code page letters", QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xE9 \x80"},
        {"outside the code page",
         QString::fromUtf8("a\xE4\xB8\xAD"
                           "b"),
         "a?b"},
        {"a surrogate pair takes two positions",
         QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         "a??b"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        edit->setPlainText(r.text);
        qm::TRichTextSpellTarget target(*edit);
        // Length must count positions exactly as the control does, so a word found at a position
        // selects the same characters in the control.
        EXPECT_EQ(target.Length(), edit->GetTextLen());
        EXPECT_EQ(target.Text(), r.bytes);
    }
}

// The text as the scan reads it: word characters and the tag marks; every
// other byte only ends a word (the breaks differ: the model's CR and VT are
// the editor's LF).
std::string ScanView(std::string text) {
    // Every byte that is neither a word character nor a tag mark becomes a space, so two texts
    // that differ only in which break separates words compare equal.
    for (char& c : text)
        if (!qm::IsSpellWordChar(c) && c != '<' && c != '>') c = ' ';
    return text;
}

// Spell Check All reads a module's stored text through the search library
// instead of loading it here: the scan must read the same in both, or a
// word would be missed.
TEST_F(RichSpellTarget, AStoredModuleTextReadsAsTheEditorShowsIt) {
    // A minimal RTF header with a two-font table, put in front of most rows.
    const std::string head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\fnil Symbol;}}\r\n\\pard\\f0\\fs20 ";
    struct Row {
        const char* name;
        std::string text;
    } rows[] = {
        {"paragraphs and runs", head + "The {\\b cat} sat\\par\r\n on the {\\i mat}\\par\r\n}"},
        {"hidden text", head + "the {\\v wrld hidden} cat\\par}"},
        {"tabs, line breaks and a page break", head + "the\\tab cat\\line sat\\page mat\\par}"},
        {"symbols", head + "a\\emdash b\\endash c\\lquote d\\rquote e\\ldblquote f\\rdblquote g\\bullet h\\par}"},
        {"code page escapes and Unicode", head + "caf\\'e9 \\u8364? na\\u239?ve \\u20013?x\\par}"},
        {"tags and links", head + "<LINK TOPIC=\"Wrld\">the cat</LINK> <B>sat</B>\\par}"},
        {"a picture and a field", head +
             "the {\\pict\\wmetafile8\\picw10\\pich10 0102} cat {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt "
             "wrld}}\\par}"},
        {"a footnote", head + "the{\\footnote\\pard\\plain # wrld} cat\\par}"},
        {"a table", head + "\\trowd\\cellx1000\\cellx2000\\intbl the\\cell cat\\cell\\row\\pard sat\\par}"},
        {"an empty document", "{\\rtf1\\ansi}"},
        {"plain text", "the cat\r\nsat on\r\n\r\nthe mat"},
        {"broken RTF shown as text", "{\\rtf1 the {\\b cat"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        edit->SetRtfText(r.text);
        qm::TRichTextSpellTarget target(*edit);
        std::string stored;
        // The same text goes into the control and through the search library's plain-text reader.
        // The hidden-text, field and footnote rows hold "wrld", so both readers must agree on
        // whether such text is there.
        qm::SpellBytesOf(qm::ModulePlainText(r.text), stored);
        EXPECT_EQ(ScanView(stored), ScanView(target.Text()));
    }
}

TEST_F(RichSpellTarget, ACharacterOutsideTheCodePageIsNoLetter) {
    edit->setPlainText(
        QString::fromUtf8("tab\xE4\xB8\xAD"
                          "cdx \xCE\xB1\xCE\xB2 caf\xC3\xA9"));
    // Any question without a scripted answer is answered Ignore, so the scan runs to the end and
    // every word asked is recorded.
    ui.answerIgnoreWhenUnscripted = true;
    Check();
    EXPECT_EQ(ui.asked, (Words{"tab", "cdx"}));
}

TEST_F(RichSpellTarget, AChangeIsOneUndoStepAndKeepsTheSelection) {
    edit->setPlainText(QStringLiteral("Teh cat sat\non teh mat."));
    // After this, the only undo steps are the ones the scan makes.
    edit->ClearUndo();
    // A bare caret at 4; the scan must put it back exactly like this.
    edit->SetSelStart(4);
    ui.Expect("teh", TSpellAction::ChangeAll, "the", [&] {
        // The word is selected in the control while the dialog waits, and the
        // selection shows though the dialog has the focus.
        EXPECT_EQ(edit->GetSelStart(), 0);
        EXPECT_EQ(edit->GetSelText(), "Teh");
        EXPECT_FALSE(edit->HideSelection());
    });
    // Checks the starting state, so the check after the scan shows that the setting was restored
    // and not merely left alone.
    ASSERT_TRUE(edit->HideSelection());
    Check();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("The cat sat\non the mat."));
    EXPECT_EQ(edit->GetSelStart(), 4);
    EXPECT_EQ(edit->GetSelLength(), 0);
    EXPECT_TRUE(edit->HideSelection());
    // Undo reverts the later "teh" alone and then the first one, so each replacement of Change All
    // is its own step.
    edit->Undo();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("The cat sat\non teh mat."));
    edit->Undo();
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("Teh cat sat\non teh mat."));
}

// The user types into the document while the dialog waits; the scan's copy
// and positions follow the document's change reports.
TEST_F(RichSpellTarget, EditsInTheDocumentDuringTheWaitMoveTheScan) {
    // While the dialog asks about "Teh", the row's edit is made through a cursor, and then "the"
    // is given as the change. "Big " at 0 moves the word to positions 4 to 7, and the change lands
    // there. When the word itself is retyped as "Tex", the expected text keeps "Tex" and only
    // "wrld" is asked next.
    struct Row {
        const char* name;
        int position;
        int removed;
        QString inserted;
        QString expected;
        Words asked;
    } rows[] = {
        {"typed before the word", 0, 0, QStringLiteral("Big "), QStringLiteral("Big The cat wrld"), {"teh", "wrld"}},
        {"a paragraph before the word",
         0,
         0,
         QStringLiteral("x\n"),
         QStringLiteral("x\nThe cat wrld"),
         {"teh", "wrld"}},
        {"deleted after the word", 7, 5, QString(), QStringLiteral("The cat"), {"teh"}},
        {"the word retyped", 0, 3, QStringLiteral("Tex"), QStringLiteral("Tex cat wrld"), {"teh", "wrld"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The UI object lives across rows, so its record and answer policy are reset for each row.
        ui.asked.clear();
        ui.answerIgnoreWhenUnscripted = true;
        edit->setPlainText(QStringLiteral("Teh cat wrld"));
        ui.Expect("teh", TSpellAction::Change, "the", [&] {
            QTextCursor c(edit->document());
            c.setPosition(r.position);
            // Selecting from the position to the position plus the removed count and then
            // inserting replaces that range; with a count of zero it is a plain insertion.
            c.setPosition(r.position + r.removed, QTextCursor::KeepAnchor);
            c.insertText(r.inserted);
        });
        Check();
        EXPECT_EQ(edit->toPlainText(), r.expected);
        EXPECT_EQ(ui.asked, r.asked);
    }
}

TEST_F(RichSpellTarget, TheScreenBoxCoversTheWord) {
    edit->setPlainText(QStringLiteral("The wrld is here"));
    // Shown, so the viewport has a place on screen to map from.
    edit->show();
    qm::TRichTextSpellTarget target(*edit);
    // Start 4, length 4 is "wrld". The box is in screen coordinates, right of and not above the
    // viewport's origin, and at least 18 pixels tall.
    const qm::TSpellBox box = target.ScreenBox(4, 4);
    const QPoint origin = edit->viewport()->mapToGlobal(QPoint(0, 0));
    EXPECT_GT(box.Left, origin.x());
    EXPECT_GT(box.Right, box.Left);
    EXPECT_GE(box.Top, origin.y());
    EXPECT_GE(box.Bottom - box.Top, 18);
    // "The" at 0 to 3 lies left of "wrld" on the same line, so the two tops match.
    const qm::TSpellBox first = target.ScreenBox(0, 3);
    EXPECT_LT(first.Left, box.Left);
    EXPECT_EQ(first.Top, box.Top);
}

}  // namespace
}  // namespace qmtest
