/*
 * Adapts a TCustomRichText2 editor to the spell checker's target interface. Offsets, lengths and
 * the selection come straight from the editor, and every text read is converted with SpellBytesOf.
 * Each document edit is passed on through ReportEdit together with the newly inserted text. While
 * the target exists the editor's selection stays visible, and the destructor hides it again.
 * ScreenBox releases any held layout before it measures.
 */
#include "editor/richspelltarget.h"

#include <QAbstractScrollArea>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

#include "editor/richtext2.h"

namespace qm {

// The view spans text.size() UTF-16 units, so nothing here depends on a terminator.
std::string SpellBytesOf(const QString& text) {
    std::string out;
    SpellBytesOf(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                     static_cast<std::size_t>(text.size())),
                 out);
    return out;
}

TRichTextSpellTarget::TRichTextSpellTarget(TCustomRichText2& editor)
    : editor_(editor), hideSelection_(editor.HideSelection()) {
    // Changing it sets the control's palette: Spell Check All shows the
    // selection once for all its modules.
    if (hideSelection_) editor_.SetHideSelection(false);
    // contentsChange fires after the document has changed, so range(position, added) reads the
    // inserted text itself.
    connect(editor_.document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) { ReportEdit(position, removed, range(position, added)); });
}

TRichTextSpellTarget::~TRichTextSpellTarget() {
    if (hideSelection_) editor_.SetHideSelection(true);
}

std::string TRichTextSpellTarget::range(int start, int length) const {
    const int len = Length();
    const int a = std::clamp(start, 0, len);
    // The end is clamped to no less than the start, so a negative length gives an empty range.
    // With Length 10, start 8 and length 5, the range is 8 to 10.
    const int b = std::clamp(start + length, a, len);
    QTextCursor c(editor_.document());
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    return SpellBytesOf(c.selectedText());
}

int TRichTextSpellTarget::Length() const { return editor_.GetTextLen(); }

std::string TRichTextSpellTarget::Text() const {
    std::string text = SpellBytesOf(editor_.document()->toRawText());
    // The raw text may carry the document's closing paragraph mark.
    text.resize(static_cast<std::size_t>(std::max(0, Length())), '\n');
    return text;
}

int TRichTextSpellTarget::SelStart() const { return editor_.GetSelStart(); }
int TRichTextSpellTarget::SelLength() const { return editor_.GetSelLength(); }

void TRichTextSpellTarget::Select(int start, int length) {
    editor_.SetSelStart(start);
    editor_.SetSelLength(length);
}

void TRichTextSpellTarget::ReplaceSelection(std::string_view text) { editor_.SetSelText(text); }

TSpellBox TRichTextSpellTarget::ScreenBox(int start, int length) const {
    // Measured on the text as shown, scrolled to the word just selected.
    editor_.ReleaseLayout();
    QTextCursor c(editor_.document());
    const int len = Length();
    c.setPosition(std::clamp(start, 0, len));
    const QRect first = editor_.cursorRect(c);
    c.setPosition(std::clamp(start + length, 0, len));
    const QRect after = editor_.cursorRect(c);
    QWidget* view = editor_.viewport();
    const QPoint topLeft = view->mapToGlobal(first.topLeft());
    const QPoint end = view->mapToGlobal(after.topLeft());
    // The right edge is the caret position just after the range. The height is at least 18 pixels.
    return TSpellBox{topLeft.x(), topLeft.y(), end.x(), topLeft.y() + std::max(first.height(), 18)};
}

void TRichTextSpellTarget::Focus() { editor_.setFocus(); }

}  // namespace qm
