#include "preprocess/tagtext.h"

#include <algorithm>

#include "util/qorstring.h"

namespace qm {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool IsControlWordChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' || c == '*';
}

}  // namespace

bool HoldsRtf(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return c == '\\' || c == '{' || c == '}'; });
}

namespace {

// Whether `s` begins with `pattern` (upper case), ASCII case ignored.
bool StartsWithUpper(std::string_view s, std::string_view pattern) {
    if (s.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (AsciiUpper(s[i]) != pattern[i]) return false;
    return true;
}

// True when the RTF-free, upper-cased form of `segment` contains `pattern`
// (already upper case). The segment's only "<" is its first character.
bool StrippedContains(std::string_view segment, std::string_view pattern) {
    // Most tags hold no RTF: the segment is its own stripped form, and as the
    // pattern starts with the one "<", it can only stand at the start.
    if (!HoldsRtf(segment)) return StartsWithUpper(segment, pattern);
    return AsciiUpperStr(StripRtf(segment)).find(pattern) != std::string::npos;
}

std::string TagPattern(std::string_view name) {
    std::string pattern(1, '<');
    pattern += AsciiUpperStr(name);
    return pattern;
}

// The tags of a text stand in groups: each run of "<" up to the first ">"
// after them, which they all share. A "<" qualifies as a tag named by the
// pattern when the RTF-free, upper-cased piece from it to that ">" contains
// the pattern. Stripping never joins text across a "<" (the "<" always
// survives and the pattern holds no other "<"), so the piece from a "<"
// qualifies exactly when its own stretch up to the next "<" does, or the
// piece of that next "<" does: every "<" up to the last whose stretch holds
// the pattern qualifies. Working right to left keeps the whole scan linear.

// The group of "<" that starts at the "<" at `lt`: appends the positions of
// its "<" to `lts`, sets `next` to the first "<" after its ">" (npos when
// there is none) and returns the ">"'s position, or npos when no ">" follows.
std::size_t FindGroup(std::string_view text, std::size_t lt, std::vector<std::size_t>& lts, std::size_t& next) {
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string_view::npos) return std::string_view::npos;
    // The search for the next "<" of the group runs on to the next group's.
    std::size_t p = lt;
    do {
        lts.push_back(p);
        p = text.find('<', p + 1);
    } while (p < gt);
    next = p;
    return gt;
}

// Calls `hit` for each qualifying "<" of the group `lts` (ending at `gt`),
// leftmost first; false when `hit` asked to stop. `holds(k)` says whether
// the stretch of the k-th "<" holds the pattern.
template <typename Holds, typename Hit>
bool MarkGroup(const std::size_t* lts, std::size_t count, std::size_t gt, Holds&& holds, Hit&& hit) {
    std::size_t qualifying = 0;  // the number of "<" that qualify
    for (std::size_t k = count; k-- > 0;) {
        if (holds(k)) {
            qualifying = k + 1;
            break;
        }
    }
    for (std::size_t k = 0; k < qualifying; ++k)
        if (!hit(TTagSpan{lts[k], gt + 1})) return false;
    return true;
}

// The stretch of the k-th "<" of the group `lts` (ending at `gt`): up to the
// next "<", or to the ">" for the last.
std::string_view Stretch(std::string_view text, const std::size_t* lts, std::size_t count, std::size_t gt,
                         std::size_t k) {
    const std::size_t end = (k + 1 < count) ? lts[k + 1] : gt + 1;
    return text.substr(lts[k], end - lts[k]);
}

// Calls `hit` for each tag of the pattern from the "<" at `lt` on, in order,
// until it asks to stop.
template <typename Hit>
void ScanFrom(std::string_view text, std::size_t lt, std::string_view pattern, Hit&& hit) {
    std::vector<std::size_t> lts;
    while (lt != std::string_view::npos) {
        lts.clear();
        std::size_t next = std::string_view::npos;
        const std::size_t gt = FindGroup(text, lt, lts, next);
        if (gt == std::string_view::npos) return;
        const auto holds = [&](std::size_t k) {
            return StrippedContains(Stretch(text, lts.data(), lts.size(), gt, k), pattern);
        };
        if (!MarkGroup(lts.data(), lts.size(), gt, holds, hit)) return;
        lt = next;
    }
}

}  // namespace

std::string StripRtf(std::string_view s) {
    std::string out;
    StripRtfInto(s, out);
    return out;
}

void StripRtfInto(std::string_view s, std::string& out) {
    out.clear();
    // Text without codes is its own stripped form.
    if (!HoldsRtf(s)) {
        out.assign(s);
        return;
    }
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n) {
            const char d = s[i + 1];
            if (d == '\\' || d == '{' || d == '}') {
                out += d;
                i += 2;
                continue;
            }
            if (d == '\'' && i + 3 < n && IsHexDigit(s[i + 2]) && IsHexDigit(s[i + 3])) {
                out += static_cast<char>(HexValue(s[i + 2]) * 16 + HexValue(s[i + 3]));
                i += 4;
                continue;
            }
        }
        // Any other control word goes with its run and one ending blank.
        ++i;
        while (i < n && IsControlWordChar(s[i])) ++i;
        if (i < n && s[i] == ' ') ++i;
    }
}

std::string_view StripRtfView(std::string_view s, std::string& buffer) {
    if (!HoldsRtf(s)) return s;
    StripRtfInto(s, buffer);
    return buffer;
}

std::string FirstQuoted(std::string_view s) { return std::string(FirstQuotedView(s)); }

std::string_view FirstQuotedView(std::string_view s) {
    const std::size_t q1 = s.find('"');
    if (q1 == std::string_view::npos) return {};
    const std::size_t q2 = s.find('"', q1 + 1);
    if (q2 == std::string_view::npos) return {};
    return s.substr(q1 + 1, q2 - q1 - 1);
}

int FindTag(std::string_view text, std::string_view name, int start, std::string& tag) {
    tag.clear();
    if (start < 1) start = 1;
    const std::size_t from = static_cast<std::size_t>(start - 1);
    if (from >= text.size()) return -1;
    int found = -1;
    ScanFrom(text, text.find('<', from), TagPattern(name), [&](TTagSpan span) {
        tag.assign(text.substr(span.begin, span.end - span.begin));
        found = static_cast<int>(span.begin) + 1;
        return false;  // the leftmost hit is enough
    });
    return found;
}

std::vector<TTagSpan> ScanTags(std::string_view text, std::string_view name) {
    std::vector<TTagSpan> hits;
    ScanFrom(text, text.find('<'), TagPattern(name), [&](TTagSpan span) {
        hits.push_back(span);
        return true;
    });
    return hits;
}

TTagGroups::TTagGroups(std::string_view text) : text_(text) {
    std::size_t lt = text.find('<');
    while (lt != std::string_view::npos) {
        const std::size_t first = lts_.size();
        std::size_t next = std::string_view::npos;
        const std::size_t gt = FindGroup(text, lt, lts_, next);
        if (gt == std::string_view::npos) break;
        const std::size_t count = lts_.size() - first;
        for (std::size_t k = 0; k < count; ++k) {
            const std::string_view stretch = Stretch(text, lts_.data() + first, count, gt, k);
            const bool rtf = HoldsRtf(stretch);
            rtf_.push_back(rtf ? 1 : 0);
            // Stripping can make a "<" of a "\'3c" as well.
            const std::string plain = rtf ? StripRtf(stretch) : std::string(stretch.substr(0, 2));
            for (std::size_t i = 0; i + 1 < plain.size(); ++i)
                if (plain[i] == '<') firsts_.set(static_cast<unsigned char>(AsciiUpper(plain[i + 1])));
        }
        groups_.push_back({lts_.size(), gt});
        lt = next;
    }
}

bool TTagGroups::MayHold(std::string_view name) const {
    return name.empty() || firsts_.test(static_cast<unsigned char>(AsciiUpper(name[0])));
}

std::vector<TTagSpan> ScanTags(const TTagGroups& groups, std::string_view name) {
    const std::string pattern = TagPattern(name);
    std::vector<TTagSpan> hits;
    // Most names stand in no tag of a text: their scan reads nothing.
    if (!groups.MayHold(name)) return hits;
    std::size_t first = 0;
    for (const std::pair<std::size_t, std::size_t>& group : groups.groups_) {
        const std::size_t end = group.first, gt = group.second;
        const std::size_t* lts = groups.lts_.data() + first;
        const char* rtf = groups.rtf_.data() + first;
        const std::size_t count = end - first;
        const auto holds = [&](std::size_t k) {
            const std::string_view stretch = Stretch(groups.text_, lts, count, gt, k);
            if (!rtf[k]) return StartsWithUpper(stretch, pattern);
            return AsciiUpperStr(StripRtf(stretch)).find(pattern) != std::string::npos;
        };
        MarkGroup(lts, count, gt, holds, [&](TTagSpan span) {
            hits.push_back(span);
            return true;
        });
        first = end;
    }
    return hits;
}

std::string EscapeRtf(std::string_view s) {
    std::string out;
    AppendEscapedRtf(out, s);
    return out;
}

void AppendEscapedRtf(std::string& out, std::string_view s) {
    static const char kHex[] = "0123456789abcdef";
    std::size_t done = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const auto b = static_cast<unsigned char>(c);
        if (c != '\\' && c != '{' && c != '}' && b < 0x80) continue;
        out.append(s, done, i - done);
        done = i + 1;
        if (b >= 0x80) {
            out += "\\'";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += '\\';
            out += c;
        }
    }
    out.append(s, done, std::string_view::npos);
}

void ReplaceAllFrom(std::string& s, std::string_view oldText, std::string_view newText, std::size_t from) {
    if (oldText.empty() || from >= s.size()) return;
    std::size_t p = s.find(oldText, from);
    if (p == std::string::npos) return;
    std::string out;
    // The room the caller reserved stays for what it adds next.
    out.reserve(std::max(s.size(), s.capacity()));
    out.append(s, 0, p);
    std::size_t done = p;
    while (p != std::string::npos) {
        out.append(s, done, p - done);
        out.append(newText);
        done = p + oldText.size();
        p = s.find(oldText, done);
    }
    out.append(s, done, std::string::npos);
    s.swap(out);
}

}  // namespace qm
