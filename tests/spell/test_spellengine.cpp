// The spell scan on a string target with a scripted dialog: which words it
// reports, what each answer does to the text and the lists, the range it
// keeps while the text changes, and the dialog's placement.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "spell/spellengine.h"
#include "spell_support.h"
#include "support/scratchdir.h"
#include "util/errors.h"

namespace qmtest {
namespace {

using qm::TSpellAction;
using Words = std::vector<std::string>;

// Each test gets its own scratch folder, an engine loaded with known words from it, and a scripted
// dialog that records every word it is asked about and replies from its script.
class SpellScan : public ::testing::Test {
protected:
    // The engine reaches the dialog only through this pointer, so it is set before any check.
    void SetUp() override {
        LoadKnownWords(engine, dir.str());
        engine.SetUi(&ui);
    }
    // One check of `target` as the main window runs it.
    void Check(qm::TStringSpellTarget& target) {
        // ResetLists forgets the Ignore All, Change All and Cancel answers of earlier checks.
        // FinishCheck closes the check, which the dialog counts in `finished`.
        engine.ResetLists();
        engine.CheckControl(target);
        engine.FinishCheck();
    }
    // A personal dictionary "mine" holding `text`, loaded.
    void LoadMine(const std::string& text) {
        // The folder must be set before LoadUserDictionary, which loads "mine" from the file
        // "mine.dic" there.
        engine.UserDictionaryFolder = dir.file("user");
        std::filesystem::create_directories(dir.file("user"));
        WriteRaw(dir.file("user/mine.dic"), text);
        engine.LoadUserDictionary("mine");
    }

    ScratchDir dir;
    qm::TQorSpellEngine engine;
    ScriptedSpellUi ui;
};

// For each position the model covers, a capital A-Z in the model upper-cases the replacement's
// letter there. Any other model character leaves that letter alone, and letters past the model's
// length are kept. For example "TEH" with "there" gives "THEre", and "1Ab" with "xyz" gives "xYz".
// A capital beyond A-Z in the model does not upper-case the letter it covers.
TEST(CopyCase, CopiesCapitalsByPosition) {
    struct Row {
        const char* name;
        const char* model;
        const char* replacement;
        const char* expected;
    } rows[] = {
        {"capital first letter", "Teh", "the", "The"},
        {"capitals up to the model's length", "TEH", "there", "THEre"},
        {"lower-case model leaves capitals", "teh", "The", "The"},
        {"shorter replacement", "TSET", "te", "TE"},
        {"non-letters in the model", "1Ab", "xyz", "xYz"},
        {"empty model", "", "the", "the"},
        {"empty replacement", "Teh", "", ""},
        {"letters beyond A-Z are not upper-cased", "C\xC9", "c\xE9", "C\xE9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(qm::CopyCase(r.model, r.replacement), r.expected);
    }
}

// The arguments are the screen's width and height, then the dialog's box and the word's box. The
// result is nullopt when the dialog does not cover the word, and otherwise a new top-left with a
// 10-pixel gap. Row 1: below would need 718 + 10 + 200 = 928 > 768, so the top is 700 - 10 - 200 =
// 490; the left is 150 + 10 = 160, since 160 + 300 fits in 1024. Row 3: 900 + 10 + 300 > 1024, so
// the left is 800 - 10 - 300 = 490. A shared edge counts as not covering.
TEST(PlaceSpellDialog, MovesOffTheWordOnlyWhenItCoversIt) {
    struct Row {
        const char* name;
        qm::TSpellBox dialog;
        qm::TSpellBox word;
        std::optional<qm::TSpellPoint> expected;
    } rows[] = {
        // Screen 1024 x 768, dialog 300 x 200, word (100, 700) to end x 150.
        {"no room below: above; room right: right",
         {50, 600, 350, 800},
         {100, 700, 150, 718},
         qm::TSpellPoint{160, 490}},
        {"room below and right", {90, 50, 390, 250}, {100, 100, 150, 118}, qm::TSpellPoint{160, 128}},
        {"no room right: left", {700, 50, 1000, 250}, {800, 100, 900, 118}, qm::TSpellPoint{490, 128}},
        {"dialog clear of the word: stays", {400, 0, 700, 200}, {100, 700, 150, 718}, std::nullopt},
        {"dialog just touching the word's edge: stays", {150, 700, 450, 900}, {100, 700, 150, 718}, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto p = qm::PlaceSpellDialog(1024, 768, r.dialog, r.word);
        ASSERT_EQ(p.has_value(), r.expected.has_value());
        if (p) {
            EXPECT_EQ(p->X, r.expected->X);
            EXPECT_EQ(p->Y, r.expected->Y);
        }
    }
}

TEST(SpellWordChar, LettersApostropheAndTheAccentedRanges) {
    // Every byte value is checked. Word characters are the apostrophe, ASCII letters, 224-246 and
    // 249-253, so 247, 248 and 192-223 end a word.
    for (int c = 0; c < 256; ++c) {
        const bool expected = c == '\'' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 224 && c <= 246) ||
                              (c >= 249 && c <= 253);
        EXPECT_EQ(qm::IsSpellWordChar(static_cast<char>(c)), expected) << c;
    }
}

// Which words a scan reports, each answered Ignore.
TEST_F(SpellScan, ReportsExactlyTheUnknownWords) {
    // The rows show the scan's rules. Text between < and > is skipped, and an unclosed < hides the
    // rest of the text. One-letter words are never reported, digits and dashes split words, and
    // words are reported in lower case. A selection of two or more characters is all that is read,
    // and a word cut by its end is reported cut ("tse"). With StartAtCaret, the scan starts at the
    // word holding or ending at the caret and never comes back to the text before it.
    struct Row {
        const char* name;
        std::string text;
        int selStart;
        int selLength;
        bool startAtCaret;
        Words expected;
    } rows[] = {
        {"tags are skipped", "wrld<b>tset</b> a x9y", 0, 0, false, {"wrld", "tset"}},
        {"an empty tag hides nothing", "a <> bc", 0, 0, false, {"bc"}},
        {"an empty tag right after a word", "x<>yy zz", 0, 0, false, {"yy", "zz"}},
        {"an empty tag at the start", "<>xx yy", 0, 0, false, {"xx", "yy"}},
        {"a tag at the start", "<b>wrld</b>", 0, 0, false, {"wrld"}},
        {"an unclosed tag runs to the end", "ab <not closed wrld", 0, 0, false, {"ab"}},
        {"one-letter words are never reported", "a b c I x", 0, 0, false, {}},
        {"digits and dashes end words", "abc-def 12-34 x9y ab3", 0, 0, false, {"abc", "def", "ab"}},
        {"apostrophes belong to words", "don't it's", 0, 0, false, {"don't"}},
        {"accented letters belong to words", "caf\xE9 na\xEFve", 0, 0, false, {"na\xEFve"}},
        {"other high characters end words",
         "ab\xD7"
         "cd",
         0,
         0,
         false,
         {"ab", "cd"}},
        {"words are shown in lower case", "The WRLD Tset", 0, 0, false, {"wrld", "tset"}},
        {"known words pass", "The world is a test of the text.", 0, 0, false, {}},
        {"a selection of two or more is all that is read", "tset wrld hlelo", 5, 4, false, {"wrld"}},
        {"a selection ending inside a word", "tset wrld", 0, 3, false, {"tse"}},
        {"a two-character selection", "tset wrld", 5, 2, false, {"wr"}},
        {"a one-character selection reads all from 0", "tset wrld hlelo", 5, 1, false, {"tset", "wrld", "hlelo"}},
        {"the caret reads all from 0", "tset wrld hlelo", 5, 0, false, {"tset", "wrld", "hlelo"}},
        {"start at the caret", "tset wrld hlelo", 5, 0, true, {"wrld", "hlelo"}},
        {"start at the caret inside a word: the whole word", "tset wrld hlelo", 7, 0, true, {"wrld", "hlelo"}},
        {"start at the caret after a word", "tset wrld hlelo", 4, 0, true, {"tset", "wrld", "hlelo"}},
        {"a one-character selection starts at its word", "tset wrld hlelo", 11, 1, true, {"hlelo"}},
        {"start at the caret at 0", "tset wrld hlelo", 0, 0, true, {"tset", "wrld", "hlelo"}},
        {"start at the caret at the end: the word before it", "tset wrld", 9, 0, true, {"wrld"}},
        {"start at the caret after the last blank", "tset wrld ", 10, 0, true, {}},
        {"empty text", "", 0, 0, false, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.asked.clear();
        // A word the row does not script is answered Ignore, so the text is never changed here.
        ui.answerIgnoreWhenUnscripted = true;
        engine.StartAtCaret = r.startAtCaret;
        qm::TStringSpellTarget target(r.text);
        target.Select(r.selStart, r.selLength);
        // A check of the whole text stops exactly where the pre-check says.
        const bool whole = r.selLength < 2 && !r.startAtCaret;
        if (whole) {
            EXPECT_EQ(engine.WouldStop(std::string_view(r.text)), !r.expected.empty());
        }
        Check(target);
        EXPECT_EQ(ui.asked, r.expected);
        // After the scan the text is unchanged, the selection is restored, and the target got the
        // focus exactly once.
        EXPECT_EQ(target.Value(), r.text);
        // The selection comes back, and the control gets the focus.
        EXPECT_EQ(target.SelStart(), r.selStart);
        EXPECT_EQ(target.SelLength(), r.selLength);
        EXPECT_EQ(target.FocusCount(), 1);
    }
}

// While the dialog waits, the target's selection is the reported word itself (start 4, length 4).
TEST_F(SpellScan, ShowsTheWordSelectedWithItsSuggestions) {
    qm::TStringSpellTarget target("The tset is.");
    target.Top = 40;
    ui.Expect("tset", TSpellAction::Ignore, {}, [&] {
        EXPECT_EQ(target.SelStart(), 4);
        EXPECT_EQ(target.SelLength(), 4);
    });
    Check(target);
    ASSERT_EQ(ui.shown.size(), 1u);
    // Without a personal dictionary Add is disabled. The word's box takes its top from target.Top.
    EXPECT_EQ(ui.shown[0].suggestions, (qm::StringList{"test"}));
    EXPECT_FALSE(ui.shown[0].addEnabled);
    EXPECT_TRUE(ui.shown[0].moveDialog);
    EXPECT_EQ(ui.shown[0].box.Left, 32);
    EXPECT_EQ(ui.shown[0].box.Top, 40);
    EXPECT_EQ(ui.shown[0].box.Right, 64);
    // The caption switches to "not found" while the word is shown and back to "verifying" once it
    // is answered.
    EXPECT_EQ(ui.captions, (Words{qm::kSpellCaptionVerifying, qm::kSpellCaptionNotFound, qm::kSpellCaptionVerifying}));
    EXPECT_EQ(ui.finished, 1);

    // MoveDialog is passed to the dialog as `moveDialog` on each word shown.
    engine.MoveDialog = false;
    ui.Expect("tset", TSpellAction::Ignore);
    Check(target);
    EXPECT_FALSE(ui.shown.back().moveDialog);
}

// The model for the case copy is the word as it stands in the text, so "Teh" becomes "The". Each
// Change is one undo step, giving two, and Cancel leaves "wrld" as it is.
TEST_F(SpellScan, ChangeReplacesTheWordWithItsCapitalsAsOneStep) {
    qm::TStringSpellTarget target("Teh tset wrld");
    ui.Expect("teh", TSpellAction::Change, "the");
    ui.Expect("tset", TSpellAction::Change, "test");
    ui.Expect("wrld", TSpellAction::Cancel);
    Check(target);
    EXPECT_EQ(target.Value(), "The test wrld");
    EXPECT_EQ(target.UndoSteps(), 2);
    EXPECT_TRUE(engine.Cancelled());
}

// Only the first "tset" is asked about. The three later ones are changed without a question, each
// copying its own capitals ("TSET" becomes "TEST"), one undo step per replacement, four in all.
TEST_F(SpellScan, ChangeAllKeepsTheCapitalPositionsWithoutAsking) {
    qm::TStringSpellTarget target("tset Tset TSET tset, wrld");
    ui.Expect("tset", TSpellAction::ChangeAll, "test");
    ui.Expect("wrld", TSpellAction::Ignore);
    Check(target);
    EXPECT_EQ(target.Value(), "test Test TEST test, wrld");
    EXPECT_EQ(ui.asked, (Words{"tset", "wrld"}));
    EXPECT_EQ(target.UndoSteps(), 4);
}

// Ignore All skips "Tset" and the last "tset" within the same check.
TEST_F(SpellScan, IgnoreAllLastsForOneCheck) {
    qm::TStringSpellTarget target("tset wrld Tset tset");
    ui.Expect("tset", TSpellAction::IgnoreAll);
    ui.Expect("wrld", TSpellAction::Ignore);
    Check(target);
    EXPECT_EQ(ui.asked, (Words{"tset", "wrld"}));

    // Without ResetLists the answer still holds; after it, the word is asked again.
    ui.asked.clear();
    ui.Expect("wrld", TSpellAction::Ignore);
    // A CheckControl without ResetLists still skips "tset", so only "wrld" is asked.
    engine.CheckControl(target);
    EXPECT_EQ(ui.asked, (Words{"wrld"}));
    ui.asked.clear();
    ui.Expect("tset", TSpellAction::Cancel);
    // Check starts with ResetLists, so "tset" is asked again.
    Check(target);
    EXPECT_EQ(ui.asked, (Words{"tset"}));
}

TEST_F(SpellScan, ResetListsForgetsChangeAllAndCancel) {
    qm::TStringSpellTarget first("tset");
    ui.Expect("tset", TSpellAction::ChangeAll, "test");
    Check(first);
    qm::TStringSpellTarget second("tset wrld");
    ui.Expect("tset", TSpellAction::Cancel);
    // The Change All from `first` was dropped by the ResetLists inside this Check, so "tset" is
    // asked again and Cancel leaves the text alone.
    Check(second);
    EXPECT_EQ(second.Value(), "tset wrld");
    EXPECT_TRUE(engine.Cancelled());
    // Cancelled stays set after the check and is cleared only by ResetLists.
    engine.ResetLists();
    EXPECT_FALSE(engine.Cancelled());
}

// The pre-check follows the answers of the check so far: words ignored for
// all or added no longer stop it, a word to change for all does (it is
// changed without a question), and ResetLists brings every word back.
TEST_F(SpellScan, WouldStopFollowsTheAnswersSoFar) {
    // One check sets up all three kinds of answer. WouldStop is then tried with those lists in
    // place and again after ResetLists.
    LoadMine("Velgrave\r\n");
    qm::TStringSpellTarget target("tset wrld hlelo");
    ui.Expect("tset", TSpellAction::IgnoreAll);
    ui.Expect("wrld", TSpellAction::Add);
    ui.Expect("hlelo", TSpellAction::ChangeAll, "hello");
    engine.ResetLists();
    engine.CheckControl(target);
    struct Row {
        const char* text;
        bool stops;
        bool stopsAfterReset;
    } rows[] = {
        {"The TSET is", false, true},
        {"Wrld velgrave", false, false},
        {"a Hlelo", true, true},
        {"the <hlelo> text", false, false},
        {"", false, false},
    };
    // Rows: "TSET" is hidden by Ignore All only until the reset. "Wrld" stays known after the
    // reset because Add put it in the personal list, and "velgrave" comes from the file. "Hlelo"
    // stops even before the reset because it is due for Change All. A word in a tag never stops.
    for (const bool reset : {false, true}) {
        if (reset) engine.ResetLists();
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(r.text) + (reset ? " (after ResetLists)" : ""));
            EXPECT_EQ(engine.WouldStop(std::string_view(r.text)), reset ? r.stopsAfterReset : r.stops);
        }
    }
}

// A text as the editor holds it (UTF-16) reads as its Windows-1252 bytes:
// letters of the code page belong to words, breaks and characters it lacks
// end them.
TEST_F(SpellScan, WouldStopReadsUtf16AsTheEditorsBytes) {
    struct Row {
        const char* name;
        std::u16string text;
        bool stops;
    } rows[] = {
        {"an accented letter of the code page", u"caf\u00E9 is", false},
        {"an unknown word with one", u"na\u00EFve", true},
        {"a paragraph break ends a word", u"the\u2029test", false},
        {"a line break ends a word", u"the\u2028test", false},
        {"a character the code page lacks ends a word", u"te\u4E00st", true},
        {"a surrogate pair ends a word", u"test\U0001F600the", false},
        {"a tag between breaks is skipped", u"\u2029<wrld>\u2029the", false},
        {"an upper-case accented letter is no word character", u"the\u00C9te", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(engine.WouldStop(std::u16string_view(r.text)), r.stops);
    }
}

// After Add, every later "tset", in any case, passes without a question. The list then holds
// "Velgrave" and "tset", two words, so the word is not added twice, and the dictionary is marked
// as changed.
TEST_F(SpellScan, AddPutsTheWordInThePersonalListOnce) {
    LoadMine("Velgrave\r\n");
    qm::TStringSpellTarget target("tset wrld tset Tset velgrave");
    ui.Expect("tset", TSpellAction::Add);
    ui.Expect("wrld", TSpellAction::Ignore);
    Check(target);
    EXPECT_EQ(ui.asked, (Words{"tset", "wrld"}));
    EXPECT_TRUE(ui.shown[0].addEnabled);
    ASSERT_NE(engine.UserWords(), nullptr);
    EXPECT_TRUE(engine.UserWords()->Contains("tset"));
    EXPECT_EQ(engine.UserWords()->Count(), 2u);
    EXPECT_TRUE(engine.UserDictionaryModified());
}

TEST_F(SpellScan, WithoutAPersonalDictionaryAddIsDisabledAndTheListUnused) {
    // Loading the name "" unloads the personal dictionary, so its words no longer count.
    LoadMine("tset\r\n");
    engine.LoadUserDictionary("");
    EXPECT_EQ(engine.UserWords(), nullptr);
    qm::TStringSpellTarget target("tset tset");
    ui.Expect("tset", TSpellAction::Add);  // a dialog that ignores the disabled button
    ui.Expect("tset", TSpellAction::Ignore);
    // An Add reply while Add is disabled adds nothing, so the second "tset" is asked again and the
    // dictionary stays unchanged.
    Check(target);
    EXPECT_FALSE(ui.shown[0].addEnabled);
    EXPECT_FALSE(engine.UserDictionaryModified());
}

// User words match as scanned words do: ignoring ASCII case, whatever the
// file's line ends.
TEST_F(SpellScan, PersonalWordsMatchIgnoringCase) {
    // Lines may end in CR LF, LF or CR. Blanks around a word are trimmed and empty lines are
    // skipped. Either way no word of the target is asked about.
    struct Row {
        const char* name;
        const char* file;
    } rows[] = {
        {"CR LF", "Velgrave\r\nQuillmark\r\n"},
        {"LF", "Velgrave\nQuillmark\n"},
        {"CR", "Velgrave\rQuillmark"},
        {"blanks around", "  Velgrave \r\n\r\n\tQuillmark\r\n"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        LoadMine(r.file);
        ui.asked.clear();
        qm::TStringSpellTarget target("velgrave VELGRAVE Quillmark quillmark");
        Check(target);
        EXPECT_TRUE(ui.asked.empty());
    }
}

// The caret at 2 lies inside "tset".
TEST_F(SpellScan, CancelEndsTheScanAtOnce) {
    qm::TStringSpellTarget target("tset wrld");
    target.Select(2, 0);
    ui.Expect("tset", TSpellAction::Cancel);
    Check(target);
    // Cancel ends the scan after its word, yet the selection is restored and the check is finished
    // once.
    EXPECT_EQ(ui.asked, (Words{"tset"}));
    EXPECT_TRUE(engine.Cancelled());
    EXPECT_EQ(target.SelStart(), 2);
    EXPECT_EQ(target.SelLength(), 0);
    EXPECT_EQ(ui.finished, 1);
}

// The range end follows a Change: a longer word leaves no word at the end of
// the selection unchecked, a shorter one never lets the scan past it.
TEST_F(SpellScan, TheRangeEndFollowsAChange) {
    // Row 1 selects "teh wrld" (8 characters). "thee" adds one, so the end moves to 9 and "wrld"
    // is still read, while "xyzzy" outside the range is not. Row 2 selects "tehhh wrld" (10). "te"
    // is 3 shorter, so the end moves to 7 and the scan stops before "xyzzy". Row 3: an empty
    // replacement removes all five letters, leaving 5.
    struct Row {
        const char* name;
        std::string text;
        int selLength;
        std::string changeTo;
        std::string expectedText;
        int expectedSelLength;
    } rows[] = {
        {"longer replacement", "teh wrld xyzzy", 8, "thee", "thee wrld xyzzy", 9},
        {"shorter replacement", "tehhh wrld xyzzy", 10, "te", "te wrld xyzzy", 7},
        {"empty replacement", "tehhh wrld xyzzy", 10, "", " wrld xyzzy", 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.asked.clear();
        qm::TStringSpellTarget target(r.text);
        target.Select(0, r.selLength);
        ui.Expect("", TSpellAction::Change, r.changeTo);
        ui.Expect("wrld", TSpellAction::Ignore);
        Check(target);
        EXPECT_EQ(ui.asked.size(), 2u);
        EXPECT_EQ(target.Value(), r.expectedText);
        EXPECT_EQ(target.SelStart(), 0);
        EXPECT_EQ(target.SelLength(), r.expectedSelLength);
    }
}

TEST_F(SpellScan, ChangesAtTheEndOfTheTextStayInsideIt) {
    struct Row {
        const char* name;
        std::string text;
        std::string changeTo;
        std::string expected;
    } rows[] = {
        {"shorter at the end", "the tehhh", "te", "the te"},
        {"longer at the end", "the teh", "there", "the there"},
        {"emptied at the end", "the tehhh", "", "the "},
        {"the whole text", "tehhh", "te", "te"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Clears scripted replies an earlier row left unused.
        ui.replies.clear();
        qm::TStringSpellTarget target(r.text);
        ui.answerIgnoreWhenUnscripted = true;
        ui.Expect("", TSpellAction::ChangeAll, r.changeTo);
        Check(target);
        EXPECT_EQ(target.Value(), r.expected);
    }
}

// Edits the user makes while the dialog waits move the scan with them.
TEST_F(SpellScan, EditsDuringTheWaitKeepTheScanInStep) {
    // The edit runs inside the dialog's wait for "tset". When the text moves, the scan and the
    // Change shift with it. If the word itself, or the characters touching it, changed, the Change
    // acts as Ignore and the user's edit stays. Text removed after the word shortens the scan, and
    // a word typed at the end is still read. "wrlx", typed before the scan position, is never
    // asked about.
    struct Row {
        const char* name;
        int position;
        int removed;
        std::string inserted;
        std::string expectedText;
        Words expectedAsked;
    } rows[] = {
        {"text inserted before the word", 0, 0, "abc wrlx ", "abc wrlx is test wrld", {"tset", "wrld"}},
        {"text removed before the word", 0, 3, "", "test wrld", {"tset", "wrld"}},
        {"the word itself edited: Change counts as Ignore", 3, 4, "tsot", "is tsot wrld", {"tset", "wrld"}},
        {"a letter typed right after the word: Ignore", 7, 0, "s", "is tsets wrld", {"tset", "wrld"}},
        {"the blank before the word deleted: Ignore", 2, 1, "", "istset wrld", {"tset", "wrld"}},
        {"the rest deleted", 7, 5, "", "is test", {"tset"}},
        {"a word added at the end is read", 12, 0, " hlelo", "is test wrld hlelo", {"tset", "wrld", "hlelo"}},
        {"everything deleted", 0, 12, "", "", {"tset"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        ui.asked.clear();
        ui.answerIgnoreWhenUnscripted = true;
        qm::TStringSpellTarget target("is tset wrld");
        ui.Expect("tset", TSpellAction::Change, "test", [&] { target.Edit(r.position, r.removed, r.inserted); });
        Check(target);
        EXPECT_EQ(target.Value(), r.expectedText);
        EXPECT_EQ(ui.asked, r.expectedAsked);
    }
}

// Edit here reports the whole text replaced by the new text. The result shows the scan moving its
// position by only the one inserted letter, so the Change still lands on "tset".
TEST_F(SpellScan, AnEditReportedTooWideMovesOnlyWhatChanged) {
    // The control may report a whole paragraph as replaced by itself plus the
    // new letter; the scan narrows the report to the letter.
    struct WideTarget : qm::TStringSpellTarget {
        using TStringSpellTarget::TStringSpellTarget;
        void TypeWide(int position, std::string_view letter) {
            const std::string before = Value();
            std::string after = before;
            after.insert(static_cast<std::size_t>(position), letter);
            Edit(0, static_cast<int>(before.size()), after);
        }
    };
    WideTarget target("is tset wrld");
    ui.Expect("tset", TSpellAction::Change, "test", [&] { target.TypeWide(0, "y"); });
    ui.Expect("wrld", TSpellAction::Ignore);
    Check(target);
    EXPECT_EQ(target.Value(), "yis test wrld");
}

TEST_F(SpellScan, NoMainDictionaryScansNothing) {
    // No known words are loaded into this engine.
    qm::TQorSpellEngine bare;
    bare.SetUi(&ui);
    EXPECT_FALSE(bare.HasMainDictionary());
    qm::TStringSpellTarget target("tset wrld");
    // With no main dictionary, CheckControl asks nothing and examines no word, so WordsExamined
    // stays 0.
    bare.CheckControl(target);
    EXPECT_TRUE(ui.asked.empty());
    EXPECT_EQ(bare.WordsExamined(), 0u);
}

}  // namespace
}  // namespace qmtest
