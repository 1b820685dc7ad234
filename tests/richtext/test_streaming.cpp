// Reading and writing paragraph by paragraph, for documents too large to hold
// whole: the streamed forms must give exactly what the whole-document forms
// give, and the readers refuse text over their limit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "richtext/richdoc.h"
#include "util/cp1252.h"

namespace {

using qm::Paragraph;
using qm::RichDocument;

// One input shared by the three parameterised tests below; its name becomes the test's suffix
// through the generator given to INSTANTIATE_TEST_SUITE_P and the printed value through PrintTo.
struct Sample {
    const char* name;
    std::string text;  // RTF or plain text
};

// Google Test finds this overload by argument-dependent lookup, so a failing case prints the
// sample's name rather than its raw bytes.
void PrintTo(const Sample& s, std::ostream* os) { *os << s.name; }

// The NUL sample gives its length, 12, because a string built from a bare char pointer would stop
// at the first NUL and lose the rest.
const Sample kSamples[] = {
    {"empty", ""},
    {"plain_lines", "one\r\ntwo\rthree\nfour"},
    {"plain_nul_between_cr_and_lf", std::string("a\r\0\nb\0c\r\n\r\n", 12)},
    {"plain_accents", "caf\xE9 \x80 na\xEFve\r\n\x93q\x94"},
    {"rtf_formats",
     "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}{\\colortbl;\\red10\\green20\\blue30;}"
     "plain {\\f0\\fs21\\b\\i\\uldb\\v\\cf1\\highlight1 all}\\par\\pard\\qc\\li100 centred\\par}"},
    {"rtf_fonts_by_page",
     "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B;}{\\f2 C;}}\\f1 one\\page\\f2 two\\par\\f0 three\\page\\page four}"},
    {"rtf_empty_paragraphs", "{\\rtf1 \\par\\par\\par}"},
    {"rtf_unicode", "{\\rtf1\\uc1 a\\u1234?b\\tab c\\line d}"},
    {"rtf_table_cells", "{\\rtf1 a\\cell b\\row c\\sect d}"},
    {"rtf_no_paragraph_at_all", "{\\rtf1 }"},
};

class Streaming : public ::testing::TestWithParam<Sample> {};

TEST_P(Streaming, ParagraphsAreThoseOfTheWholeDocument) {
    const Sample& s = GetParam();
    std::vector<Paragraph> streamed;
    // Each paragraph is moved into the vector as the reader hands it over, so the streamed list
    // can be compared once reading ends.
    qm::LoadRtfOrTextParagraphs(s.text, [&](Paragraph&& p) { streamed.push_back(std::move(p)); });
    const RichDocument whole = qm::LoadRtfOrText(s.text);
    // Vector equality compares count, order and each Paragraph with its own operator==, so a
    // missing, extra or reordered paragraph fails.
    EXPECT_EQ(streamed, whole.paragraphs);
}

TEST_P(Streaming, WriterGivesTheTextOfWriteRtf) {
    const Sample& s = GetParam();
    const RichDocument doc = qm::LoadRtfOrText(s.text);
    qm::RtfStreamWriter w;
    // Every paragraph is passed to note before the first one is passed to write; the test relies
    // on that order to get WriteRtf's exact bytes.
    for (const Paragraph& p : doc.paragraphs) w.note(p);
    for (const Paragraph& p : doc.paragraphs) w.write(p);
    EXPECT_EQ(w.finish(), qm::WriteRtf(doc));
}

// The text import's road: decoded text, line by line, into the writer. It
// must give what a document filled by appendText gives.
TEST_P(Streaming, PlainTextLinesAreWhatAppendTextMakes) {
    const Sample& s = GetParam();
    qm::CharFormat format;
    format.font.face = "Courier New";
    format.sizeHalfPoints = 20;
    // Every sample, RTF ones too, is decoded as code page 1252 text here, as the text import does.
    const std::u16string text = qm::Cp1252ToUtf16(s.text);
    std::u16string withoutNul = text;
    // appendText gets the text without NULs while the reader gets it with them, so the reader must
    // drop NULs itself; "a\r\0\nb" must then split like "a\r\nb".
    std::erase(withoutNul, u'\0');
    RichDocument doc;
    // front() assumes a new document already holds a paragraph; giving it the mark format matches
    // the reader's first paragraph.
    doc.paragraphs.front().setMarkFormat(format);
    doc.appendText(withoutNul, format);
    std::vector<Paragraph> streamed;
    qm::ReadPlainTextParagraphs(text, format, [&](Paragraph&& p) { streamed.push_back(std::move(p)); });
    EXPECT_EQ(streamed, doc.paragraphs);
}

INSTANTIATE_TEST_SUITE_P(Samples, Streaming, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

// A writer with nothing noted or written must still give a complete document, the same one
// WriteRtf makes for a default document.
TEST(StreamWriter, WithoutParagraphsWritesTheEmptyDocument) {
    qm::RtfStreamWriter w;
    EXPECT_EQ(w.finish(), qm::WriteRtf(RichDocument()));
}

TEST(ReaderLimit, TextOverTheLimitIsRefusedBeforeItIsRead) {
    // One buffer for both: RTF over the limit, and (from its second byte on)
    // plain text over the limit.
    std::string buffer(qm::kMaxRtfBytes + 2, ' ');
    // Only the first seven bytes become an RTF header; the rest stay spaces, so the buffer is
    // limit + 2 bytes long.
    buffer.replace(0, 7, "{\\rtf1 ");
    const std::string_view rtf = buffer;
    // Without the leading brace the text no longer begins as RTF, and at limit + 1 bytes it is
    // still over the limit.
    const std::string_view text = rtf.substr(1);
    // Every reader, the plain text ones included, must fail with this one message.
    const std::string message = "The RTF text is too large (the limit is 256 MB).";
    struct Row {
        const char* name;
        std::function<void()> read;
    };
    const Row rows[] = {
        {"ReadRtf", [&] { qm::ReadRtf(rtf); }},
        {"LoadRtfOrText_rtf", [&] { qm::LoadRtfOrText(rtf); }},
        {"LoadRtfOrText_text", [&] { qm::LoadRtfOrText(text); }},
        {"ReadPlainText", [&] { qm::ReadPlainText(text); }},
        {"paragraphs_rtf", [&] { qm::ReadRtfParagraphs(rtf, [](Paragraph&&) {}); }},
        {"paragraphs_text", [&] { qm::LoadRtfOrTextParagraphs(text, [](Paragraph&&) {}); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A reader that returns reaches ADD_FAILURE; an exception of another type is not caught
        // here and fails the test through Google Test.
        try {
            r.read();
            ADD_FAILURE() << "read";
        } catch (const qm::ERtfError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
}

}  // namespace
