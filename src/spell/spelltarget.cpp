/*
 * Turns UTF-16 text into the one byte per position that the spell scan reads, through a table of
 * 65536 entries that SpellByteOf and SpellBytesOf share and that is built on first use. It also
 * implements the string target. Its Select cuts the range to the text, and ReplaceSelection leaves
 * the caret after the new text and counts one undo step. Edit changes the text and then reports
 * the change to the scan's handler.
 */
#include "spell/spelltarget.h"

#include <algorithm>
#include <array>

#include "util/cp1252.h"

namespace qm {

namespace {

// One byte per UTF-16 unit, built once: the scan reads whole projects.
const std::array<char, 0x10000>& SpellByteTable() {
    // A function-local static, so the table is built once, on the first call, and reused by every
    // later lookup.
    static const std::array<char, 0x10000> table = [] {
        std::array<char, 0x10000> t{};
        for (char32_t u = 0; u < 0x10000; ++u) {
            char b = '?';
            if (u < 0x80)
                b = static_cast<char>(u);
            else if (u == 0x2028 || u == 0x2029 || u == 0xFDD0 || u == 0xFDD1)
                b = '\n';  // line, paragraph and frame breaks
            else if (u < 0xD800 || u > 0xDFFF)
                b = CodePointToCp1252(u);
            t[u] = b;
        }
        return t;
    }();
    return table;
}

}  // namespace

char SpellByteOf(char16_t unit) { return SpellByteTable()[unit]; }

void SpellBytesOf(std::u16string_view text, std::string& out) {
    const auto& table = SpellByteTable();
    // Resizing in place lets a caller reuse the same string's memory on every call, as WouldStop
    // does with its scratch buffer.
    out.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) out[i] = table[text[i]];
}

void TStringSpellTarget::Select(int start, int length) {
    const int len = Length();
    selStart_ = std::clamp(start, 0, len);
    // The length is cut to what follows the start: on a text of 10, Select(8, 5) selects 8 with
    // length 2.
    selLength_ = std::clamp(length, 0, len - selStart_);
}

void TStringSpellTarget::ReplaceSelection(std::string_view text) {
    text_.replace(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selLength_), text);
    selStart_ += static_cast<int>(text.size());
    selLength_ = 0;
    ++undoSteps_;
}

TSpellBox TStringSpellTarget::ScreenBox(int start, int length) const {
    // For example, start 3 with length 4 gives Left 24, Right 56 and Bottom Top + 16.
    return TSpellBox{start * 8, Top, (start + length) * 8, Top + 16};
}

void TStringSpellTarget::Edit(int position, int removed, std::string_view inserted) {
    const int len = Length();
    position = std::clamp(position, 0, len);
    removed = std::clamp(removed, 0, len - position);
    text_.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(removed), inserted);
    // This reports with the clamped values, so the handler sees exactly the edit applied;
    // ReplaceSelection reports nothing.
    ReportEdit(position, removed, inserted);
}

}  // namespace qm
