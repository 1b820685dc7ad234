/*
 * Keeps each paragraph's characters in one UTF-16 string, with its runs as spans over that string
 * that index a small table of shared character formats. The paragraph and mark formats live
 * together in one shared, immutable pair, and a paragraph holds no body until it gets text. New
 * text goes through appendRun, which either grows the last run or adds a span whose format
 * formatIndex reuses or adds. The plain-text readers split lines with ForEachLine and build a
 * one-run paragraph per line with EmitLine, either into a document or into a sink. LoadRtfOrText
 * and its sink form choose RTF or plain text by the "{\rtf" prefix.
 */
#include "richtext/richdoc.h"

#include <algorithm>

#include "util/cp1252.h"

namespace qm {

// --- Paragraph ---------------------------------------------------------------------------

namespace {
// How many of the latest formats of a paragraph's table a new run compares
// with before it adds its own: enough for the few formats a paragraph
// alternates between, without a search that grows with the table.
constexpr std::size_t kFormatsLookedAt = 8;

// Null format pointers stand for these defaults, and the getters return references to them, so
// they need static storage.
const ParaFormat kDefaultParaFormat{};
const CharFormat kDefaultCharFormat{};

}  // namespace

// The body is copied deeply because it is owned by a unique_ptr, while formats_ is only shared,
// since the pair it points to is never changed.
Paragraph::Paragraph(const Paragraph& other)
    : formats_(other.formats_),
      body_(other.body_ ? std::make_unique<Body>(*other.body_) : nullptr) {}

Paragraph& Paragraph::operator=(const Paragraph& other) {
    if (this != &other) {
        // The body copy is made before any member is assigned, so a failed allocation leaves this
        // paragraph as it was.
        std::unique_ptr<Body> body = other.body_ ? std::make_unique<Body>(*other.body_) : nullptr;
        formats_ = other.formats_;
        body_ = std::move(body);
    }
    return *this;
}

Paragraph::~Paragraph() = default;

const ParaFormat& Paragraph::format() const {
    return formats_ && formats_->format ? *formats_->format : kDefaultParaFormat;
}

const SharedParaFormat& Paragraph::sharedFormat() const {
    // A static null pointer lets the getter return a reference even when the paragraph holds no
    // pair.
    static const SharedParaFormat none;
    return formats_ ? formats_->format : none;
}

void Paragraph::setFormat(const ParaFormat& format) {
    // A paragraph set back to the default stores null rather than a copy of the default, so if its
    // mark is also default, setFormats drops the pair entirely.
    if (format == this->format()) return;
    setFormat(format == kDefaultParaFormat ? nullptr : std::make_shared<const ParaFormat>(format));
}

void Paragraph::setFormat(SharedParaFormat format) {
    // This compares pointers, so an equal value held in another pointer still replaces the pair
    // and shares that pointer.
    if (format != sharedFormat()) setFormats(std::move(format), sharedMarkFormat());
}

const CharFormat& Paragraph::markFormat() const {
    return formats_ && formats_->mark ? *formats_->mark : kDefaultCharFormat;
}

const SharedCharFormat& Paragraph::sharedMarkFormat() const {
    static const SharedCharFormat none;
    return formats_ ? formats_->mark : none;
}

void Paragraph::setMarkFormat(const CharFormat& format) {
    if (format == markFormat()) return;
    setMarkFormat(format == kDefaultCharFormat ? nullptr : std::make_shared<const CharFormat>(format));
}

void Paragraph::setMarkFormat(SharedCharFormat format) {
    if (format != sharedMarkFormat()) setFormats(sharedFormat(), std::move(format));
}

// The pair is immutable and may be shared by other paragraphs, so any change builds a new pair;
// with both formats at default, no pair is kept.
void Paragraph::setFormats(SharedParaFormat format, SharedCharFormat mark) {
    if (!format && !mark)
        formats_.reset();
    else
        formats_ = std::make_shared<const Formats>(Formats{std::move(format), std::move(mark)});
}

std::u16string_view Paragraph::text() const { return body_ ? std::u16string_view(body_->text) : std::u16string_view(); }

// A body with no spans is one run over all of its text, or no run at all when that text is empty.
std::size_t Paragraph::runCount() const {
    if (!body_) return 0;
    if (!body_->spans.empty()) return body_->spans.size();
    return body_->text.empty() ? 0 : 1;
}

// Run i begins where run i-1's span ends.
std::size_t Paragraph::runBegin(std::size_t i) const { return i == 0 ? 0 : body_->spans[i - 1].end; }

std::size_t Paragraph::runEnd(std::size_t i) const {
    return body_->spans.empty() ? body_->text.size() : body_->spans[i].end;
}

// With no spans, the single run uses formats[0].
const SharedCharFormat& Paragraph::runFormat(std::size_t i) const {
    return body_->formats[body_->spans.empty() ? 0 : body_->spans[i].format];
}

const CharFormat& Paragraph::formatAt(std::size_t pos) const {
    if (pos >= length()) return markFormat();
    const std::vector<Span>& spans = body_->spans;
    if (spans.empty()) return *body_->formats[0];
    // upper_bound finds the first span ending after pos, which is the run holding pos. For
    // example, with span ends 3 and 7, pos 3 lands in the second run.
    const auto it =
        std::upper_bound(spans.begin(), spans.end(), pos, [](std::size_t v, const Span& span) { return v < span.end; });
    return *body_->formats[it->format];
}

void Paragraph::append(std::u16string_view text, const CharFormat& format) {
    if (!text.empty()) appendRun(text, nullptr, format);
}

void Paragraph::append(std::u16string_view text, const SharedCharFormat& format) {
    if (!text.empty()) appendRun(text, &format, *format);
}

void Paragraph::append(const Paragraph& other, std::size_t from, std::size_t to) {
    // Appending from itself would grow this text while reading views of it, so it works from a
    // copy.
    if (&other == this) {
        const Paragraph copy = other;
        append(copy, from, to);
        return;
    }
    to = std::min(to, other.length());
    if (from >= to) return;
    std::size_t i = 0;
    // This starts at the run holding `from`, using the same search as formatAt.
    if (!other.body_->spans.empty()) {
        const std::vector<Span>& spans = other.body_->spans;
        i = static_cast<std::size_t>(
            std::upper_bound(spans.begin(), spans.end(), from,
                             [](std::size_t v, const Span& span) { return v < span.end; }) -
            spans.begin());
    }
    // Each run that overlaps from..to is clipped to that range. With runs [0,3) bold and [3,7)
    // plain, the range 2..5 appends one bold character and then two plain ones; appendRun joins a
    // piece to the last run when the formats match.
    for (; i < other.runCount() && other.runBegin(i) < to; ++i) {
        const std::size_t b = std::max(from, other.runBegin(i));
        const std::size_t e = std::min(to, other.runEnd(i));
        const SharedCharFormat& f = other.runFormat(i);
        appendRun(other.text().substr(b, e - b), &f, *f);
    }
}

void Paragraph::appendRun(std::u16string_view text, const SharedCharFormat* shared, const CharFormat& value) {
    // Positions are 32 bits: far more than any text a reader takes.
    if (length() + text.size() > UINT32_MAX) throw RtfTooLargeError();
    const std::size_t n = runCount();
    // The first text of an empty paragraph resets the table to a single format and leaves no
    // spans.
    if (n == 0) {
        // The one run of the paragraph: its format is the table's first.
        if (!body_) body_ = std::make_unique<Body>();
        body_->spans.clear();
        body_->formats.assign(1, shared ? *shared : std::make_shared<const CharFormat>(value));
        body_->text.assign(text);
        return;
    }
    Body& b = *body_;
    const SharedCharFormat& last = runFormat(n - 1);
    // The pointer check skips the value comparison when the format is shared. A matching format
    // only extends the last span, and with no spans the single run already covers the new text.
    if ((shared && last == *shared) || *last == value) {
        b.text.append(text);
        if (!b.spans.empty()) b.spans.back().end = static_cast<std::uint32_t>(b.text.size());
        return;
    }
    const std::uint32_t index = formatIndex(shared, value);
    // The first change of format turns the implicit single run into an explicit span ending at the
    // current length with format 0.
    if (b.spans.empty()) b.spans.push_back({static_cast<std::uint32_t>(b.text.size()), 0});
    b.text.append(text);
    b.spans.push_back({static_cast<std::uint32_t>(b.text.size()), index});
}

std::uint32_t Paragraph::formatIndex(const SharedCharFormat* shared, const CharFormat& value) {
    std::vector<SharedCharFormat>& formats = body_->formats;
    // Only the latest eight entries are searched; with ten formats, indexes 9 down to 2 are
    // checked. An older equal format gets a new entry, so the table may hold equal values, but
    // adjacent runs still differ because appendRun compares values.
    const std::size_t stop = formats.size() > kFormatsLookedAt ? formats.size() - kFormatsLookedAt : 0;
    for (std::size_t i = formats.size(); i-- > stop;)
        if ((shared && formats[i] == *shared) || *formats[i] == value) return static_cast<std::uint32_t>(i);
    formats.push_back(shared ? *shared : std::make_shared<const CharFormat>(value));
    return static_cast<std::uint32_t>(formats.size() - 1);
}

void Paragraph::shrinkToFit() {
    if (!body_) return;
    body_->text.shrink_to_fit();
    body_->spans.shrink_to_fit();
    body_->formats.shrink_to_fit();
}

bool Paragraph::operator==(const Paragraph& other) const {
    // Identical pairs are equal without comparing values; otherwise both formats are compared by
    // value.
    if (formats_ != other.formats_ && (!(format() == other.format()) || !(markFormat() == other.markFormat())))
        return false;
    if (text() != other.text()) return false;
    const std::size_t n = runCount();
    if (n != other.runCount()) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (runEnd(i) != other.runEnd(i)) return false;
        const SharedCharFormat& a = runFormat(i);
        const SharedCharFormat& b = other.runFormat(i);
        // Runs count as equal when their formats are equal in value, even if they are held in
        // different pointers.
        if (a != b && !(*a == *b)) return false;
    }
    return true;
}

// --- RichDocument ------------------------------------------------------------------------

RichDocument::RichDocument() : paragraphs(1) {}

std::size_t RichDocument::length() const {
    // Each break between paragraphs counts as one character, so "ab" and "c" give 2 + 1 + 1 = 4.
    std::size_t n = paragraphs.empty() ? 0 : paragraphs.size() - 1;
    for (const Paragraph& p : paragraphs) n += p.length();
    return n;
}

std::u16string RichDocument::plainText() const {
    std::u16string s;
    // The length includes one per break, which matches the separators pushed below.
    s.reserve(length());
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) s.push_back(kParagraphSeparator);
        s += paragraphs[i].text();
    }
    return s;
}

void RichDocument::appendText(std::u16string_view text, const CharFormat& format) {
    if (paragraphs.empty()) paragraphs.emplace_back();
    // One copy of the format for all the paragraphs and runs it makes.
    const SharedCharFormat shared = std::make_shared<const CharFormat>(format);
    // Each piece takes the shared format both for its run and for the paragraph's mark, so text
    // typed at the end continues in it.
    auto addPiece = [&](std::u16string_view piece) {
        if (piece.empty()) return;
        Paragraph& p = paragraphs.back();
        p.append(piece, shared);
        p.setMarkFormat(shared);
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        addPiece(text.substr(start, i - start));
        // CR LF ends only one paragraph: "a\r\nb" gives "a" and then a new paragraph "b".
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
        // The mark is set even for an empty piece, so a new paragraph copied from this one carries
        // the format on.
        paragraphs.back().setMarkFormat(shared);
        Paragraph next;
        next.setFormatsOf(paragraphs.back());
        paragraphs.push_back(std::move(next));
    }
    addPiece(text.substr(start));
}

void RichDocument::normalize() {
    if (paragraphs.empty()) paragraphs.emplace_back();
}

// Text shorter than five bytes gives a shorter substring and fails the comparison.
bool LooksLikeRtf(std::string_view text) { return text.substr(0, 5) == "{\\rtf"; }

ERtfError RtfTooLargeError() {
    // The shift by 20 turns the byte limit into megabytes.
    return ERtfError("The RTF text is too large (the limit is " + std::to_string(kMaxRtfBytes >> 20) + " MB).");
}

namespace {

// Calls `line` for each line of the text: CR LF, CR and LF end one; the NULs
// a reader drops do not part a CR from its LF.
template <typename Char, typename OnLine>
void ForEachLine(std::basic_string_view<Char> text, OnLine&& line) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Char c = text[i];
        if (c != Char('\r') && c != Char('\n')) continue;
        line(text.substr(start, i - start));
        std::size_t next = i + 1;
        while (next < text.size() && text[next] == Char(0)) ++next;
        if (c == Char('\r') && next < text.size() && text[next] == Char('\n')) i = next;
        start = i + 1;
    }
    // The last line is always passed on, even when empty: empty input gives one empty paragraph,
    // and text ending in a line end gives a trailing empty one.
    line(text.substr(start));
}

// What appendText makes of a line in a new document whose mark takes
// `format`: a paragraph holding the line as one run.
void EmitLine(std::u16string piece, const SharedCharFormat& format, const ParagraphSink& sink) {
    Paragraph p;
    // The mark is set before the text, so an empty line still carries the format.
    p.setMarkFormat(format);
    // NUL is no character of an edit control's text.
    piece.erase(std::remove(piece.begin(), piece.end(), u'\0'), piece.end());
    p.append(piece, format);
    sink(std::move(p));
}

}  // namespace

void ReadPlainTextParagraphs(std::u16string_view text, const CharFormat& format, const ParagraphSink& sink) {
    const SharedCharFormat shared = std::make_shared<const CharFormat>(format);
    // One shared format serves every paragraph that is read.
    ForEachLine(text, [&](std::u16string_view line) { EmitLine(std::u16string(line), shared, sink); });
}

RichDocument ReadPlainText(std::string_view text, const CharFormat& format) {
    if (text.size() > kMaxRtfBytes) throw RtfTooLargeError();
    RichDocument doc;
    // The constructor's empty paragraph is removed; ForEachLine always emits at least one line, so
    // the document does not end up empty.
    doc.paragraphs.clear();
    // Room for a paragraph per line end and the last line, taken once: a
    // vector that grows by doubling holds both copies while it moves.
    doc.paragraphs.reserve(1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\r') +
                                                        std::count(text.begin(), text.end(), '\n')));
    const SharedCharFormat shared = std::make_shared<const CharFormat>(format);
    // Line by line, so the text is never held whole a second time.
    ForEachLine(text, [&](std::string_view line) {
        EmitLine(Cp1252ToUtf16(line), shared, [&doc](Paragraph&& p) { doc.paragraphs.push_back(std::move(p)); });
    });
    return doc;
}

RichDocument LoadRtfOrText(std::string_view text, const CharFormat& plainFormat) {
    if (LooksLikeRtf(text)) return ReadRtf(text);
    return ReadPlainText(text, plainFormat);
}

void LoadRtfOrTextParagraphs(std::string_view text, const ParagraphSink& sink, const CharFormat& plainFormat) {
    if (LooksLikeRtf(text)) return ReadRtfParagraphs(text, sink);
    // Plain text is checked against the same byte limit as ReadPlainText applies.
    if (text.size() > kMaxRtfBytes) throw RtfTooLargeError();
    const SharedCharFormat shared = std::make_shared<const CharFormat>(plainFormat);
    ForEachLine(text, [&](std::string_view line) { EmitLine(Cp1252ToUtf16(line), shared, sink); });
}

std::string WritePlainText(const RichDocument& doc) {
    std::string out;
    // Reserves one byte per character and break; breaks take two bytes, so the string may still
    // grow.
    out.reserve(doc.length() + doc.paragraphs.size());
    for (std::size_t i = 0; i < doc.paragraphs.size(); ++i) {
        if (i > 0) out += "\r\n";
        // Run by run, as a character pair parted by a change of format is two.
        for (const TextRun& r : doc.paragraphs[i].runs()) out += Utf16ToCp1252(r.text);
    }
    return out;
}

// Text is normalized by reading it and writing it back.
std::string NormalizeRtf(std::string_view text) { return WriteRtf(LoadRtfOrText(text)); }

}  // namespace qm
