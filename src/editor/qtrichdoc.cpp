/*
 * Converts between the rich-document model (paragraphs of runs with CharFormat and ParaFormat) and
 * a QTextDocument, in both directions. Each model value is stored as a textprop property on the Qt
 * format, and ApplyVisuals derives Qt's visible attributes from those properties. This is how
 * values Qt shows differently survive, such as half-point sizes, underline kinds, hidden text and
 * automatic colours. Reading back prefers the properties and falls back to Qt's own attributes for
 * text that lacks them, such as pasted text. Lengths convert at 15 twips per pixel. Loading reuses
 * built Qt formats through FormatCache, and reading shares equal formats through shared pointers.
 */
#include "editor/qtrichdoc.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>
#include <algorithm>
#include <cmath>

#include "platform/qtcp1252.h"
#include "util/cp1252.h"

namespace qm {
namespace {

// 15 twips make one pixel, so 300 twips map to 20 pixels.
constexpr double kTwipsPerPixel = 15.0;

// Rounds to the nearest twip, with halves going away from zero: 2.5 pixels are 37.5 twips, which
// becomes 38.
int Twips(double pixels) { return int(std::lround(pixels * kTwipsPerPixel)); }
double Pixels(int twips) { return twips / kTwipsPerPixel; }

// Automatic is stored as -1, which no 24-bit RGB value (0 to 0xFFFFFF) can equal.
qint64 ColorValue(const RtfColor& c) { return c.automatic ? -1 : qint64(c.rgb); }
RtfColor ColorFrom(const QVariant& v) {
    qint64 x = v.toLongLong();
    if (x < 0) return RtfColor::Auto();
    // Any negative value reads as automatic; otherwise only the low 24 bits are kept, so 0x1FF0000
    // becomes 0xFF0000.
    return {false, std::uint32_t(x) & 0xFFFFFF};
}
QColor ToQColor(const RtfColor& c) { return QColor(c.red(), c.green(), c.blue()); }
RtfColor FromQColor(const QColor& c) {
    return RtfColor::Rgb(std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()));
}

// Hidden text uses this one grey for both its glyphs and its dotted underline.
const QColor kHiddenColor(128, 128, 128);

}  // namespace

QString ToQtText(std::u16string_view text) {
    QString s = QString::fromUtf16(text.data(), qsizetype(text.size()));
    // U+2028 breaks a line within a Qt block, which is what the model's line-break character does.
    s.replace(QChar(kLineBreakChar), QChar::LineSeparator);
    return s;
}

std::u16string FromQtText(const QString& text) {
    std::u16string s = text.toStdU16String();
    for (char16_t& c : s) {
        // Both Qt separators map back to model characters, so neither survives into the model
        // text.
        if (c == char16_t(QChar::LineSeparator))
            c = kLineBreakChar;
        else if (c == char16_t(QChar::ParagraphSeparator))
            c = kParagraphSeparator;
    }
    return s;
}

// Qt's visible attributes are derived only here, from the model properties, so any change to those
// properties needs this to run again before it shows.
void ApplyVisuals(QTextCharFormat& f) {
    auto underline = Underline(f.intProperty(textprop::Underline));
    bool hidden = f.boolProperty(textprop::Hidden);
    RtfColor color = f.hasProperty(textprop::Color) ? ColorFrom(f.property(textprop::Color)) : RtfColor::Auto();
    RtfColor back = f.hasProperty(textprop::BackColor) ? ColorFrom(f.property(textprop::BackColor)) : RtfColor::Auto();
    RtfColor high = f.hasProperty(textprop::Highlight) ? ColorFrom(f.property(textprop::Highlight)) : RtfColor::Auto();
    // Hidden text stays visible, muted: grey with a dotted line under it.
    if (hidden) {
        // Hidden takes precedence: hidden text is grey whatever its own colour.
        f.setForeground(kHiddenColor);
    } else if (color.automatic) {
        f.clearForeground();
    } else {
        f.setForeground(ToQColor(color));
    }
    if (underline != Underline::None) {
        // The second line of a double underline is painted by the control.
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        // The dotted line's grey colour is cleared, so a hidden run that gains an underline does
        // not keep it.
        f.clearProperty(QTextFormat::TextUnderlineColor);
    } else if (hidden) {
        f.setUnderlineStyle(QTextCharFormat::DotLine);
        f.setUnderlineColor(kHiddenColor);
    } else {
        f.setUnderlineStyle(QTextCharFormat::NoUnderline);
        f.clearProperty(QTextFormat::TextUnderlineColor);
    }
    // Highlight takes precedence over the background colour when both are set.
    if (!high.automatic)
        f.setBackground(ToQColor(high));
    else if (!back.automatic)
        f.setBackground(ToQColor(back));
    else
        f.clearBackground();
}

QTextCharFormat ToQtFormat(const CharFormat& c) {
    QTextCharFormat f;
    QString face = FromCp1252(c.font.face);
    // An empty face leaves Qt's family unset, but the Face property is still stored empty, so
    // reading back gives an empty face rather than Qt's default font.
    if (!face.isEmpty()) f.setFontFamilies(QStringList{face});
    f.setProperty(textprop::Face, face);
    // Half-points become points: 21 gives 10.5 pt.
    f.setFontPointSize(c.sizeHalfPoints / 2.0);
    f.setProperty(textprop::SizeHalfPoints, c.sizeHalfPoints);
    f.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(c.italic);
    f.setFontStrikeOut(c.strikeOut);
    f.setProperty(textprop::Underline, int(c.underline));
    f.setProperty(textprop::Hidden, c.hidden);
    f.setProperty(textprop::Color, ColorValue(c.color));
    f.setProperty(textprop::BackColor, ColorValue(c.backColor));
    f.setProperty(textprop::Highlight, ColorValue(c.highlight));
    f.setProperty(textprop::Charset, c.font.charset);
    f.setProperty(textprop::Pitch, int(c.font.pitch));
    f.setProperty(textprop::Family, int(c.font.family));
    ApplyVisuals(f);
    return f;
}

CharFormat FromQtFormat(const QTextCharFormat& f) {
    CharFormat c;
    // The stored face takes precedence over whatever family Qt reports.
    if (f.hasProperty(textprop::Face)) {
        c.font.face = ToCp1252(f.stringProperty(textprop::Face));
    } else {
        QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty()) c.font.face = ToCp1252(families.front());
    }
    // Text formatted by Qt itself (a paste) has no property; its visible
    // attributes are all there is.
    double pt = f.fontPointSize();
    // The stored size is trusted only while it still matches Qt's point size. If the font was
    // resized in Qt, for example to 12 pt while the property still says 21, the Qt size wins and
    // gives 24.
    if (f.hasProperty(textprop::SizeHalfPoints) && std::lround(pt * 2) == f.intProperty(textprop::SizeHalfPoints))
        c.sizeHalfPoints = f.intProperty(textprop::SizeHalfPoints);
    else if (pt > 0)
        c.sizeHalfPoints = int(std::lround(pt * 2));
    // DemiBold and heavier weights count as bold.
    c.bold = f.fontWeight() > QFont::Medium;
    c.italic = f.fontItalic();
    c.strikeOut = f.fontStrikeOut();
    if (f.hasProperty(textprop::Underline))
        c.underline = Underline(std::clamp(f.intProperty(textprop::Underline), 0, 2));
    else
        c.underline = f.fontUnderline() ? Underline::Single : Underline::None;
    c.hidden = f.boolProperty(textprop::Hidden);
    if (f.hasProperty(textprop::Color))
        c.color = ColorFrom(f.property(textprop::Color));
    else if (f.foreground().style() != Qt::NoBrush)
        c.color = FromQColor(f.foreground().color());
    if (f.hasProperty(textprop::BackColor)) c.backColor = ColorFrom(f.property(textprop::BackColor));
    if (f.hasProperty(textprop::Highlight))
        c.highlight = ColorFrom(f.property(textprop::Highlight));
    else if (!f.hasProperty(textprop::BackColor) && f.background().style() != Qt::NoBrush)
        c.highlight = FromQColor(f.background().color());
    // Properties that are missing read as 0; pitch and family are then clamped into their enum
    // ranges.
    c.font.charset = f.intProperty(textprop::Charset);
    c.font.pitch = FontPitch(std::clamp(f.intProperty(textprop::Pitch), 0, 2));
    c.font.family = FontFamily(std::clamp(f.intProperty(textprop::Family), 0, 7));
    return c;
}

QTextBlockFormat ToQtFormat(const ParaFormat& p) {
    // Only what differs from a plain paragraph is set: an absent property
    // reads as the default on both sides, and the layout looks its
    // properties up one by one, several times for each line of every
    // paragraph an edit above it moves. The numbering is always there: a
    // list item without it is a bullet Qt made (a paste).
    const ParaFormat plain;
    QTextBlockFormat f;
    switch (p.alignment) {
        // Left is the plain alignment, so nothing is set for it.
        case ParaAlignment::Left: break;
        case ParaAlignment::Right: f.setAlignment(Qt::AlignRight); break;
        case ParaAlignment::Center: f.setAlignment(Qt::AlignHCenter); break;
        case ParaAlignment::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    if (p.firstIndent != plain.firstIndent) f.setTextIndent(Pixels(p.firstIndent));
    if (p.leftIndent != plain.leftIndent) f.setLeftMargin(Pixels(p.leftIndent));
    if (p.rightIndent != plain.rightIndent) f.setRightMargin(Pixels(p.rightIndent));
    if (p.spaceBefore != plain.spaceBefore) f.setTopMargin(Pixels(p.spaceBefore));
    if (p.spaceAfter != plain.spaceAfter) f.setBottomMargin(Pixels(p.spaceAfter));
    if (!p.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        // At most kMaxTabStops stops are copied, and all of them as left tabs.
        for (std::size_t i = 0; i < p.tabs.size() && i < kMaxTabStops; ++i)
            tabs.append(QTextOption::Tab(Pixels(p.tabs[i]), QTextOption::LeftTab));
        f.setTabPositions(tabs);
    }
    f.setProperty(textprop::Numbering, int(p.numbering));
    // The rule and the amount are written together, and FromQtFormat reads them both only when the
    // rule property is present.
    if (p.lineSpacingRule != plain.lineSpacingRule || p.lineSpacing != plain.lineSpacing) {
        f.setProperty(textprop::LineSpacingRule, int(p.lineSpacingRule));
        f.setProperty(textprop::LineSpacing, p.lineSpacing);
    }
    if (p.keepWithNext) f.setProperty(textprop::KeepWithNext, true);
    // Single spacing is Qt's own line height.
    switch (p.lineSpacingRule) {
        case LineSpacingRule::Single: break;
        case LineSpacingRule::OneAndHalf: f.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
        case LineSpacingRule::Double: f.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
        // The amount is in twips, so 300 gives a minimum line height of 20 pixels.
        case LineSpacingRule::AtLeast: f.setLineHeight(Pixels(p.lineSpacing), QTextBlockFormat::MinimumHeight); break;
        case LineSpacingRule::Exactly: f.setLineHeight(Pixels(p.lineSpacing), QTextBlockFormat::FixedHeight); break;
        case LineSpacingRule::Multiple:
            // The amount is in 240ths of a line: 360 gives 150 percent, and 480 gives 200.
            f.setLineHeight(p.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
            break;
    }
    return f;
}

ParaFormat FromQtFormat(const QTextBlockFormat& f) {
    ParaFormat p;
    // Justify is tested first; trailing counts as right, and any other alignment stays left.
    Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignJustify)
        p.alignment = ParaAlignment::Justify;
    else if (a & Qt::AlignHCenter)
        p.alignment = ParaAlignment::Center;
    else if (a & (Qt::AlignRight | Qt::AlignTrailing))
        p.alignment = ParaAlignment::Right;
    // Margins that are not set read as 0 from Qt.
    p.firstIndent = Twips(f.textIndent());
    p.leftIndent = Twips(f.leftMargin());
    p.rightIndent = Twips(f.rightMargin());
    p.spaceBefore = Twips(f.topMargin());
    p.spaceAfter = Twips(f.bottomMargin());
    for (const QTextOption::Tab& t : f.tabPositions()) {
        if (p.tabs.size() >= kMaxTabStops) break;
        p.tabs.push_back(Twips(t.position));
    }
    // A stored value outside 0..1 is clamped into range.
    p.numbering = ParaNumbering(std::clamp(f.intProperty(textprop::Numbering), 0, 1));
    if (f.hasProperty(textprop::LineSpacingRule)) {
        p.lineSpacingRule = LineSpacingRule(std::clamp(f.intProperty(textprop::LineSpacingRule), 0, 5));
        p.lineSpacing = f.intProperty(textprop::LineSpacing);
    }
    p.keepWithNext = f.boolProperty(textprop::KeepWithNext);
    return p;
}

namespace {
// Documents use few distinct formats; building each Qt format once saves most
// of the time of a load.
class FormatCache {
public:
    // The search starts at the last hit and wraps around, so a run of equal formats matches on the
    // first comparison. The returned reference points into chars_, and a later insertion can
    // invalidate it, so each caller uses it at once.
    const QTextCharFormat& get(const CharFormat& f) {
        for (std::size_t i = 0; i < chars_.size(); ++i) {
            std::size_t k = (last_ + i) % chars_.size();
            if (chars_[k].first == f) {
                last_ = k;
                return chars_[k].second;
            }
        }
        // At most 64 formats are kept; the oldest entry is dropped before a new one is added.
        if (chars_.size() >= 64) chars_.erase(chars_.begin());
        chars_.emplace_back(f, ToQtFormat(f));
        last_ = chars_.size() - 1;
        return chars_.back().second;
    }

private:
    std::vector<std::pair<CharFormat, QTextCharFormat>> chars_;
    std::size_t last_ = 0;
};
}  // namespace

void SetQtDocument(QTextDocument& qdoc, const RichDocument& doc) {
    qdoc.clear();
    QTextCursor cursor(&qdoc);
    // Clearing and loading inside one edit block makes the whole load a single change to the
    // document.
    cursor.beginEditBlock();
    InsertQtDocument(cursor, doc);
    cursor.endEditBlock();
}

void InsertQtDocument(QTextCursor& cursor, const RichDocument& doc) {
    FormatCache formats;
    QTextList* list = nullptr;
    bool first = true;
    for (const Paragraph& p : doc.paragraphs) {
        QTextBlockFormat bf = ToQtFormat(p.format());
        QTextCharFormat mark = formats.get(p.markFormat());
        // The first paragraph reuses the block the cursor is in, so n paragraphs add only n-1
        // blocks.
        if (first) {
            cursor.setBlockFormat(bf);
            cursor.setBlockCharFormat(mark);
            first = false;
        } else {
            cursor.insertBlock(bf, mark);
        }
        // Consecutive bullet paragraphs join one QTextList. A paragraph that is not a bullet ends
        // the list, so the next bullet starts a new one with its block as the first item.
        if (p.format().numbering == ParaNumbering::Bullet) {
            if (list) {
                list->add(cursor.block());
            } else {
                QTextListFormat lf;
                lf.setStyle(QTextListFormat::ListDisc);
                lf.setIndent(0);
                list = cursor.createList(lf);
            }
        } else {
            list = nullptr;
        }
        for (const TextRun& r : p.runs()) cursor.insertText(ToQtText(r.text), formats.get(r.format));
    }
}

RichDocument GetQtDocument(const QTextDocument& qdoc) {
    RichDocument doc;
    // Whatever a default RichDocument holds is dropped, so the result has only the paragraphs read
    // from the blocks.
    doc.paragraphs.clear();
    // The formats met last, shared by the paragraphs that have them.
    std::vector<SharedCharFormat> recent;
    const auto shared = [&recent](CharFormat f) -> const SharedCharFormat& {
        // Searches newest first among at most 16 recent formats. The returned reference points
        // into recent and can be invalidated by the next call, so each use passes it on at once.
        for (std::size_t i = recent.size(); i-- > 0;)
            if (*recent[i] == f) return recent[i];
        if (recent.size() >= 16) recent.erase(recent.begin());
        recent.push_back(std::make_shared<const CharFormat>(std::move(f)));
        return recent.back();
    };
    // The formats of the block before, shared while blocks repeat them.
    SharedParaFormat paraFormat;
    Paragraph formatsOf;
    for (QTextBlock b = qdoc.begin(); b.isValid(); b = b.next()) {
        Paragraph p;
        ParaFormat pf = FromQtFormat(b.blockFormat());
        // A list block with no Numbering property is read as a bullet.
        if (b.textList() && !b.blockFormat().hasProperty(textprop::Numbering)) pf.numbering = ParaNumbering::Bullet;
        // A new shared ParaFormat is made only when it differs from the previous block's, so a run
        // of equal blocks shares one object.
        if (!paraFormat || !(*paraFormat == pf)) paraFormat = std::make_shared<const ParaFormat>(std::move(pf));
        formatsOf.setFormat(paraFormat);
        formatsOf.setMarkFormat(shared(FromQtFormat(b.charFormat())));
        // formatsOf carries the block's paragraph and mark formats into the new paragraph.
        p.setFormatsOf(formatsOf);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            std::u16string text = FromQtText(frag.text());
            // Objects (U+FFFC) have no place in the model.
            std::erase(text, char16_t(QChar::ObjectReplacementCharacter));
            // Fragments that are empty once objects are removed add no run.
            if (text.empty()) continue;
            p.append(text, shared(FromQtFormat(frag.charFormat())));
        }
        doc.paragraphs.push_back(std::move(p));
    }
    // The result always holds at least one paragraph.
    if (doc.paragraphs.empty()) doc.paragraphs.emplace_back();
    return doc;
}

}  // namespace qm
