/*
 * Turns the macro catalogue text into TMacroInfo records held by TMacros. ParseMacroLine splits a
 * line at its first ",", "(" and "|", then reads the help context, the name, the syntax and the
 * parameter count, and finally the parameter names, which it substitutes into the syntax.
 * LoadFromText applies this to every line and counts the malformed ones; LoadFromFile clears the
 * catalogue and reads the file first.
 */
#include "model/macros.h"

#include <charconv>

#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "util/textfile.h"

namespace qm {

namespace {

// Every byte at or below a space counts as blank, so an empty string and a line holding only tabs
// or control characters are both blank.
bool IsBlank(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// A decimal int32 with optional blanks around it and an optional minus sign.
bool ParseInt32(std::string_view s, std::int32_t& out) {
    const std::string t = Trim(s);
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    // from_chars accepts a leading minus but not a plus. The text must be consumed to its end, and
    // a value out of int32 range sets ec, so both cases give false. For example, " -12 " gives
    // -12, while "12a" fails.
    const auto r = std::from_chars(first, last, out);
    return r.ec == std::errc() && r.ptr == last;
}

}  // namespace

const std::string& TMacroInfo::Param(int k) const {
    static const std::string empty;
    // Out-of-range k returns a reference to a static empty string, which stays valid for the
    // caller.
    return k >= 1 && k <= kMaxMacroParams ? Params[static_cast<std::size_t>(k - 1)] : empty;
}

bool ParseMacroLine(std::string_view line, TMacroInfo& out) {
    if (IsBlank(line)) return false;
    const std::size_t comma = line.find(',');
    const std::size_t paren = line.find('(');
    const std::size_t bar = line.find('|');
    if (comma == std::string_view::npos || paren == std::string_view::npos || bar == std::string_view::npos)
        return false;
    if (!(comma < paren && paren < bar)) return false;

    TMacroInfo m;
    if (!ParseInt32(line.substr(0, comma), m.HelpContext)) return false;
    // For "12,Jump(%1, %2)|2,file,topic": comma = 2, paren = 7 and bar = 15. The Name is "Jump",
    // and the Syntax runs from after the comma up to the bar, giving "Jump(%1, %2)".
    m.Name = std::string(line.substr(comma + 1, paren - comma - 1));
    m.Syntax = std::string(line.substr(comma + 1, bar - comma - 1));

    if (bar + 1 >= line.size()) return false;
    const char digit = line[bar + 1];
    // Only a single digit from 0 to kMaxMacroParams is accepted.
    if (digit < '0' || digit > '0' + kMaxMacroParams) return false;
    m.ParamCount = digit - '0';

    // The names start after the digit and the comma that follows it.
    std::size_t pos = bar + 3;
    for (int k = 1; k <= m.ParamCount; ++k) {
        std::string& param = m.Params[static_cast<std::size_t>(k - 1)];
        // When the line runs out of names, the remaining parameters stay empty, and their
        // placeholders are replaced by an empty string.
        if (pos < line.size()) {
            std::size_t end = line.find(',', pos);
            if (end == std::string_view::npos) end = line.size();
            param = std::string(line.substr(pos, end - pos));
            pos = end + 1;
        }
        // Continuing the example, pos = 18 gives "file", then "topic", and the Syntax becomes
        // "Jump(file, topic)".
        ReplaceString(m.Syntax, "%" + std::to_string(k), param, true);
    }
    // `out` is assigned only here, after every check has passed.
    out = std::move(m);
    return true;
}

TMacroInfo& TMacros::Add() { return items_.emplace_back(); }

const TMacroInfo* TMacros::GetMacro(int i) const {
    return i >= 0 && i < Count() ? &items_[static_cast<std::size_t>(i)] : nullptr;
}

int TMacros::LoadFromText(std::string_view text) {
    // A text editor may have put a UTF-8 byte-order mark before the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int malformed = 0;
    for (const std::string& line : SplitLines(text)) {
        TMacroInfo m;
        // Blank lines are skipped without being counted as malformed.
        if (ParseMacroLine(line, m))
            Add() = std::move(m);
        else if (!IsBlank(line))
            ++malformed;
    }
    return malformed;
}

void TMacros::LoadFromFile(const DiskPath& path) {
    Clear();
    std::string text;
    try {
        // Only qm::Error is caught; any other exception leaves the catalogue cleared and passes to
        // the caller.
        text = ReadWholeFile(path, kMaxFileBytes);
    } catch (const qm::Error&) {
        return;  // no catalogue: the macro lists stay empty
    }
    // The count of malformed lines is not used here.
    LoadFromText(text);
}

}  // namespace qm
