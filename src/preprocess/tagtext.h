#pragma once
// Finding and reading the inline tags of a topic body. The body is searched in
// its RTF form; positions are 1-based like the string routines, -1 for none.
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qm {

// The text with RTF removed: braces dropped; "\\", "\{", "\}" give the literal
// character; "\'hh" gives the byte hh; any other control word is dropped with
// its run of letters, digits, apostrophes and asterisks and one ending blank.
std::string StripRtf(std::string_view s);
// The same into `out`, whose memory is reused.
void StripRtfInto(std::string_view s, std::string& out);
// The same as a view: `s` itself when it holds no RTF, else `buffer` with
// the stripped text.
std::string_view StripRtfView(std::string_view s, std::string& buffer);

// Whether stripping RTF could change `s`: it holds a backslash, "{" or "}".
bool HoldsRtf(std::string_view s);

// The text between the first two double quotes; empty when there is no second
// quote or the two are adjacent.
std::string FirstQuoted(std::string_view s);
// The same as a part of `s`.
std::string_view FirstQuotedView(std::string_view s);

// The next tag named `name` at or after `start`: the text from a "<" up to the
// next ">" whose RTF-free, upper-cased form contains "<" + name. Gives the raw
// tag (RTF codes included) in `tag` and returns its position; -1 and an empty
// `tag` when there is none.
int FindTag(std::string_view text, std::string_view name, int start, std::string& tag);

// One tag found by ScanTags: 0-based [begin, end) of the raw tag.
struct TTagSpan {
    std::size_t begin;
    std::size_t end;
};

// Every tag named `name` in `text`, in order of position: exactly the
// positions that FindTag gives when called from 1 and then from one after each
// hit. Linear in the length of the text.
std::vector<TTagSpan> ScanTags(std::string_view text, std::string_view name);

// Where the tags of a text can stand (each run of "<" up to the ">" they
// share), found once for the scans of several names in the same text.
class TTagGroups {
public:
    // `text` must outlive the object and stay unchanged.
    explicit TTagGroups(std::string_view text);
    std::string_view Text() const { return text_; }
    // False when no tag named `name` can stand in the text: no "<" of it is
    // followed by the name's first letter, RTF codes stripped.
    bool MayHold(std::string_view name) const;

private:
    friend std::vector<TTagSpan> ScanTags(const TTagGroups& groups, std::string_view name);
    std::string_view text_;
    // Each character (upper case) that follows a "<" of a group once RTF is
    // stripped: a name whose first letter is not among them names no tag.
    std::bitset<256> firsts_;
    std::vector<std::size_t> lts_;  // the "<" of every group, in order
    std::vector<char> rtf_;         // per "<": whether its piece holds RTF codes
    // Per group: the index in lts_ past its last "<", and its ">".
    std::vector<std::pair<std::size_t, std::size_t>> groups_;
};

// ScanTags(groups.Text(), name), without looking for the groups again.
std::vector<TTagSpan> ScanTags(const TTagGroups& groups, std::string_view name);

// A value made safe for RTF text: "\" "{" "}" are escaped and bytes 0x80 and
// above become "\'hh".
std::string EscapeRtf(std::string_view s);
// Appends EscapeRtf(s) to `out`.
void AppendEscapedRtf(std::string& out, std::string_view s);

// Every occurrence of `oldText` from 0-based `from` on, left to right, each
// search resuming after the inserted text (the semantics of ReplaceString with
// `all`), in one pass over the text.
void ReplaceAllFrom(std::string& s, std::string_view oldText, std::string_view newText, std::size_t from = 0);

}  // namespace qm
