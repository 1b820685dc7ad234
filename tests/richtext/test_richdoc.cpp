/*
 * Tests Paragraph from richdoc: how append merges runs and drops empty text, how equality compares
 * runs and format values, how formats read from RTF are shared yet change per paragraph, how
 * formatAt falls back to the mark format, and how parts of paragraphs are appended and copied. The
 * helpers encode each character format as a small number, its size being 10 plus that number in
 * half points, so runs can be checked as pairs of text and number.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richtext/richdoc.h"

namespace {

// Each n gives a format of its own size, and bold alternates with parity. Fmt(3), for example, has
// size 13 and is bold, while Fmt(4) has size 14 and is not.
qm::CharFormat Fmt(int n) {
    qm::CharFormat f;
    f.sizeHalfPoints = 10 + n;
    f.bold = n % 2;
    return f;
}

// One run as text with its format number, used both for the pieces appended and for the runs
// expected.
struct Piece {
    std::u16string text;
    int format;
};

// The format number is read back as size minus 10, so bold is never compared here; formats of
// equal size read as the same number.
std::vector<Piece> RunsOf(const qm::Paragraph& p) {
    std::vector<Piece> out;
    for (const qm::TextRun& r : p.runs()) out.push_back({std::u16string(r.text), r.format.sizeHalfPoints - 10});
    return out;
}

// The ASSERT on the count ends this helper before indexing when the counts differ; the run's index
// goes into each failure message.
void ExpectRuns(const qm::Paragraph& p, const std::vector<Piece>& expected) {
    const std::vector<Piece> runs = RunsOf(p);
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, expected[i].text) << "run " << i;
        EXPECT_EQ(runs[i].format, expected[i].format) << "run " << i;
    }
}

// The pieces appended, by format number, and the runs they make.
TEST(Paragraph, AppendJoinsEqualFormatsAndDropsEmptyText) {
    // Each row lists the pieces appended in order and the runs that must result from them.
    const struct {
        const char* name;
        std::vector<Piece> pieces;
        std::vector<Piece> runs;
    } rows[] = {
        {"nothing", {}, {}},
        {"empty text", {{u"", 1}, {u"", 2}}, {}},
        {"one format", {{u"ab", 1}, {u"c", 1}}, {{u"abc", 1}}},
        {"two formats", {{u"ab", 1}, {u"c", 2}, {u"d", 2}}, {{u"ab", 1}, {u"cd", 2}}},
        {"empty between equal", {{u"a", 1}, {u"", 2}, {u"b", 1}}, {{u"ab", 1}}},
        {"back and forth", {{u"a", 1}, {u"b", 2}, {u"c", 1}, {u"d", 2}}, {{u"a", 1}, {u"b", 2}, {u"c", 1}, {u"d", 2}}},
        // More formats than a new run compares with before it adds its own.
        {"twelve formats twice",
         {{u"a", 0},
          {u"b", 1},
          {u"c", 2},
          {u"d", 3},
          {u"e", 4},
          {u"f", 5},
          {u"g", 6},
          {u"h", 7},
          {u"i", 8},
          {u"j", 9},
          {u"k", 10},
          {u"l", 11},
          {u"m", 0},
          {u"n", 0},
          {u"o", 1},
          {u"p", 11}},
         {{u"a", 0},
          {u"b", 1},
          {u"c", 2},
          {u"d", 3},
          {u"e", 4},
          {u"f", 5},
          {u"g", 6},
          {u"h", 7},
          {u"i", 8},
          {u"j", 9},
          {u"k", 10},
          {u"l", 11},
          {u"mn", 0},
          {u"o", 1},
          {u"p", 11}}},
    };
    // Every row is built twice: once through the by-value append and once through shared pointers
    // from a list of twelve formats, so format numbers must stay below 12.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qm::Paragraph byValue, shared;
        std::vector<qm::SharedCharFormat> formats;
        for (int i = 0; i < 12; ++i) formats.push_back(std::make_shared<const qm::CharFormat>(Fmt(i)));
        std::u16string all;
        for (const Piece& piece : row.pieces) {
            byValue.append(piece.text, Fmt(piece.format));
            shared.append(piece.text, formats[static_cast<std::size_t>(piece.format)]);
            all += piece.text;
        }
        ExpectRuns(byValue, row.runs);
        ExpectRuns(shared, row.runs);
        // Empty pieces add nothing to the text, so the paragraph's text and length equal the plain
        // concatenation of the pieces.
        EXPECT_EQ(byValue.text(), all);
        EXPECT_EQ(byValue.length(), all.size());
        // However the formats were given, the same runs are the same paragraph.
        EXPECT_TRUE(byValue == shared);
    }
}

// b needs three appends but merges into the same two runs as a, so they compare equal; each later
// paragraph then differs from a in just one thing: a run boundary, a run format, the mark format
// or the paragraph format.
TEST(Paragraph, EqualityComparesRunsNotHowTheyWereMade) {
    qm::Paragraph a, b;
    a.append(u"ab", Fmt(1));
    a.append(u"cd", Fmt(2));
    b.append(u"a", Fmt(1));
    b.append(u"b", Fmt(1));
    b.append(u"cd", Fmt(2));
    EXPECT_TRUE(a == b);

    qm::Paragraph otherBoundary;
    otherBoundary.append(u"abc", Fmt(1));
    otherBoundary.append(u"d", Fmt(2));
    EXPECT_FALSE(a == otherBoundary);

    qm::Paragraph otherFormat;
    otherFormat.append(u"ab", Fmt(1));
    otherFormat.append(u"cd", Fmt(3));
    EXPECT_FALSE(a == otherFormat);

    // Copies of a with only one format changed, so any inequality comes from that format alone.
    qm::Paragraph otherMark = a;
    qm::CharFormat italicMark = a.markFormat();
    italicMark.italic = true;
    otherMark.setMarkFormat(italicMark);
    EXPECT_FALSE(a == otherMark);
    qm::Paragraph otherParagraph = a;
    qm::ParaFormat indented = a.format();
    indented.leftIndent = 100;
    otherParagraph.setFormat(indented);
    EXPECT_FALSE(a == otherParagraph);
}

// A format held as the default's value is the default: how a format is held
// never decides equality.
TEST(Paragraph, EqualityComparesFormatsByValue) {
    qm::Paragraph held;
    held.setFormat(std::make_shared<const qm::ParaFormat>());
    held.setMarkFormat(std::make_shared<const qm::CharFormat>());
    EXPECT_TRUE(held == qm::Paragraph());
    EXPECT_EQ(held.format(), qm::ParaFormat());

    qm::Paragraph byValue, byPointer;
    byValue.setMarkFormat(Fmt(4));
    byPointer.setMarkFormat(std::make_shared<const qm::CharFormat>(Fmt(4)));
    EXPECT_TRUE(byValue == byPointer);
    // Setting the mark back to the default's value makes the paragraph equal to a new one again.
    byValue.setMarkFormat(qm::CharFormat());
    EXPECT_TRUE(byValue == qm::Paragraph());
}

// Paragraphs read alike hold one copy of their formats, yet a change to one
// paragraph's format or mark reaches no other paragraph, nor its other format.
TEST(Paragraph, SharedFormatsChangeOneParagraphOnly) {
    // The RTF reads as four paragraphs (a, b, an empty one, c), all centred, indented 100 and
    // bold. Comparing the shared pointers shows that one copy of each format serves all four, the
    // empty one included.
    qm::RichDocument doc = qm::ReadRtf("{\\rtf1\\pard\\qc\\li100\\b a\\par b\\par\\par c\\par}");
    ASSERT_EQ(doc.paragraphs.size(), 4u);
    for (const qm::Paragraph& p : doc.paragraphs) {
        EXPECT_EQ(p.sharedFormat(), doc.paragraphs[0].sharedFormat());
        EXPECT_EQ(p.sharedMarkFormat(), doc.paragraphs[0].sharedMarkFormat());
    }
    const qm::ParaFormat centred = doc.paragraphs[0].format();
    const qm::CharFormat bold = doc.paragraphs[0].markFormat();
    ASSERT_EQ(centred.alignment, qm::ParaAlignment::Center);
    ASSERT_TRUE(bold.bold);

    // Paragraph 1 gets a new format and paragraph 2 a new mark; the table below checks that every
    // other format of all four still holds the values read.
    qm::ParaFormat right = centred;
    right.alignment = qm::ParaAlignment::Right;
    doc.paragraphs[1].setFormat(right);
    qm::CharFormat italic = bold;
    italic.italic = true;
    doc.paragraphs[2].setMarkFormat(italic);

    const struct {
        qm::ParaAlignment alignment;
        bool italicMark;
    } expected[] = {{qm::ParaAlignment::Center, false},
                    {qm::ParaAlignment::Right, false},
                    {qm::ParaAlignment::Center, true},
                    {qm::ParaAlignment::Center, false}};
    // Bold and the indent of 100 must survive in every paragraph, including the two that were
    // changed.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const qm::Paragraph& p = doc.paragraphs[i];
        EXPECT_EQ(p.format().alignment, expected[i].alignment);
        EXPECT_EQ(p.format().leftIndent, 100);
        EXPECT_EQ(p.markFormat().italic, expected[i].italicMark);
        EXPECT_TRUE(p.markFormat().bold);
    }

    // A paragraph given another's formats has both, and keeps its text.
    qm::Paragraph c = doc.paragraphs[3];
    // Both the paragraph format and the mark come from paragraph 2 (centred, italic mark). Since c
    // is a copy, paragraph 3 in the document keeps its bold mark.
    c.setFormatsOf(doc.paragraphs[2]);
    EXPECT_EQ(c.text(), u"c");
    EXPECT_EQ(c.format(), centred);
    EXPECT_EQ(c.markFormat(), italic);
    EXPECT_EQ(doc.paragraphs[3].markFormat(), bold);
}

// A position inside a run gives that run's format, while a position at or past the end gives the
// mark format, even in an empty paragraph. With "ab", "c" and "de" (length 5), position 2 is "c"
// and gives format 2, and positions 5 and 50 give the mark's 9.
TEST(Paragraph, FormatAtRunBoundariesAndTheMark) {
    qm::Paragraph p;
    p.setMarkFormat(Fmt(9));
    EXPECT_EQ(p.formatAt(0), Fmt(9));
    p.append(u"ab", Fmt(1));
    EXPECT_EQ(p.formatAt(0), Fmt(1));
    EXPECT_EQ(p.formatAt(1), Fmt(1));
    EXPECT_EQ(p.formatAt(2), Fmt(9));
    p.append(u"c", Fmt(2));
    p.append(u"de", Fmt(3));
    const struct {
        std::size_t pos;
        int format;
    } rows[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 9}, {50, 9}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pos);
        EXPECT_EQ(p.formatAt(row.pos), Fmt(row.format));
    }
}

// src holds "abc", "de" and "fgh" in formats 1, 2, 1. append(src, from, to) copies [from, to)
// together with its formats; an end past the length is clipped and from >= to copies nothing. For
// example, 2 to 6 gives "c", "de" and "f".
TEST(Paragraph, AppendOfAPartOfAnotherKeepsItsFormats) {
    qm::Paragraph src;
    src.append(u"abc", Fmt(1));
    src.append(u"de", Fmt(2));
    src.append(u"fgh", Fmt(1));
    const struct {
        const char* name;
        std::size_t from, to;
        std::vector<Piece> runs;
    } rows[] = {
        {"inside a run", 1, 2, {{u"b", 1}}},
        {"across runs", 2, 6, {{u"c", 1}, {u"de", 2}, {u"f", 1}}},
        {"all", 0, 8, {{u"abc", 1}, {u"de", 2}, {u"fgh", 1}}},
        {"past the end", 6, 100, {{u"gh", 1}}},
        {"nothing", 4, 4, {}},
        {"backwards", 5, 3, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        qm::Paragraph p;
        p.append(src, row.from, row.to);
        ExpectRuns(p, row.runs);
    }
    // Joined to a run of the same format already there.
    qm::Paragraph p;
    // "de" copied from src has format 2, like "x", so it joins that run. The paragraph's own first
    // two characters "xd" then join the same run as well.
    p.append(u"x", Fmt(2));
    p.append(src, 3, 5);
    ExpectRuns(p, {{u"xde", 2}});
    // A paragraph may take a part of itself.
    p.append(p, 0, 2);
    ExpectRuns(p, {{u"xdexd", 2}});
}

// The runs keep their characters and formats through copies and moves.
TEST(Paragraph, CopiesAreIndependent) {
    // Appending to the copy b leaves a unchanged. Moving b into c and calling shrinkToFit both
    // keep every run's text and format.
    qm::Paragraph a;
    a.append(u"ab", Fmt(1));
    a.append(u"c", Fmt(2));
    qm::Paragraph b = a;
    b.append(u"d", Fmt(3));
    ExpectRuns(a, {{u"ab", 1}, {u"c", 2}});
    ExpectRuns(b, {{u"ab", 1}, {u"c", 2}, {u"d", 3}});
    qm::Paragraph c = std::move(b);
    ExpectRuns(c, {{u"ab", 1}, {u"c", 2}, {u"d", 3}});
    c.shrinkToFit();
    ExpectRuns(c, {{u"ab", 1}, {u"c", 2}, {u"d", 3}});
}

}  // namespace
