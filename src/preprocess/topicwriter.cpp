#include "preprocess/topicwriter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>

#include "preprocess/tablerows.h"
#include "preprocess/tagtext.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "util/workers.h"

namespace qm {

// ---------------------------------------------------------------------------
// Tables

void TAnchorTable::Add(std::string_view name) {
    names_.emplace_back(name);
    set_.emplace(name);
}

bool TAnchorTable::Exists(std::string_view name) const { return set_.count(std::string(name)) != 0; }

void TAnchorTable::Clear() {
    names_.clear();
    set_.clear();
}

void TUnresolvedAnchorTable::Add(const TTopicNode& linking, const TTopicNode* target, std::string_view anchor) {
    TUnresolvedAnchorInfo info;
    info.LinkingTopic = linking.Id();
    info.LinkingName = linking.GetName();
    info.TargetTopic = target ? target->Id() : 0;
    info.Anchor.assign(anchor);
    items_.push_back(std::move(info));
}

const TTopicNode* TPassContext::FindModule(std::string_view name) const {
    return Index ? Index->Find(name) : Project.Topics.FindByName(name);
}

void TPassContext::Report(int code, std::string_view text) const {
    if (!Checks.GetError(code)) return;
    Log.AddNext(Checks.GetErrorType(code), code, text, Topic.Id(), Topic.Name.View());
}

namespace {

// The tags of one name in `text`, from its groups when they were found for
// this very text.
std::vector<TTagSpan> ScanIn(std::string_view text, const TTagGroups* groups, std::string_view name) {
    if (groups && groups->Text().data() == text.data() && groups->Text().size() == text.size())
        return ScanTags(*groups, name);
    return ScanTags(text, name);
}

// ---------------------------------------------------------------------------
// Passes that read the text as it stood when they began.
//
// Written out, such a pass replaces, for each tag it converts, every
// occurrence of the tag's raw string in a working copy, one tag after the
// other. That costs a sweep of the whole text per tag. When the tags of the
// pass do not overlap one another and no replacement brings a "<" into the
// text, no replacement can create or break an occurrence of another tag's
// string (every such string starts with "<" and its first piece would itself
// have been found as a tag), so replacing each tag where it stands gives the
// same bytes in one sweep. A "<" that comes with a hotspot is harmless too
// when a ">" follows it within the hotspot: any tag string starting there
// would end inside the hotspot and so would have been found inside the
// replaced span. Anything else takes the written-out road.
// Asks for the text at `p` ahead of its use: the tags of a large topic lie
// far apart, and the work between two of them pushes the text out of the
// cache.
inline void Prefetch(const char* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// How many tags ahead a pass asks for the text of a tag.
constexpr std::size_t kPrefetchAhead = 8;

// The "<" in `s` (few, in a long text: memchr finds them).
std::size_t CountLessThan(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t p = s.find('<'); p != std::string_view::npos; p = s.find('<', p + 1)) ++n;
    return n;
}

// The strings of the spans a converted tag covers (the later tags of a
// group of several "<", inside the first one's span), counted over the spans
// of all the converted tags: where one stands twice, the tag-by-tag road
// would replace it at its other place first, and one sweep would not give
// its bytes. A length no covered string has spares the look-up.
class CoveredStrings {
public:
    void Add(std::string_view s) {
        covered_.emplace(s, 0);
        if (lengths_.size() <= s.size()) lengths_.resize(s.size() + 1);
        lengths_[s.size()] = true;
    }
    bool Empty() const { return covered_.empty(); }
    // Counts a converted tag's span; false once a covered string stands twice.
    bool Count(std::string_view s) {
        if (s.size() >= lengths_.size() || !lengths_[s.size()]) return true;
        const auto it = covered_.find(s);
        return it == covered_.end() || ++it->second <= 1;
    }

private:
    std::unordered_map<std::string_view, int> covered_;
    std::vector<bool> lengths_;
};

class SnapshotPass {
public:
    // The pass takes the text over and gives it back (changed) in Finish, or
    // unchanged when it ends without Finish. `groups`, when given, are those
    // of `text`.
    SnapshotPass(std::string& text, std::string_view name, std::string_view closeName = {},
                 const TTagGroups* groups = nullptr)
        : text_(text), owned_(std::move(text)), owns_(true), source_(owned_) {
        Scan(name, closeName, groups);
    }
    // The pass reads `source`, which it leaves alone and which must outlive
    // it. Finish writes the result into `out` when it differs, with `room`
    // bytes to spare, and says whether it did; otherwise `out` is not touched.
    // `groups`, when given, are those of `source`.
    SnapshotPass(std::string& out, std::string_view source, const TTagGroups* groups, std::size_t room,
                 std::string_view name, std::string_view closeName)
        : text_(out), owns_(false), source_(source), room_(room) {
        Scan(name, closeName, groups);
    }
    ~SnapshotPass() {
        if (!finished_ && owns_) text_ = std::move(owned_);
    }
    SnapshotPass(const SnapshotPass&) = delete;
    SnapshotPass& operator=(const SnapshotPass&) = delete;

    std::size_t Count() const { return hits_.size(); }
    // Asks for the text of tag k (when there is one) ahead of its use.
    void PrefetchTag(std::size_t k) const {
        if (k < hits_.size()) Prefetch(source_.data() + hits_[k].begin);
    }
    std::string_view Raw(std::size_t k) const { return Piece(hits_[k]); }
    bool Plain(std::size_t k) const { return hits_[k].plain; }
    // Tag k without RTF codes, in `buffer` when it holds any.
    std::string_view Stripped(std::size_t k, std::string& buffer) const {
        return hits_[k].plain ? Raw(k) : StripRtfView(Raw(k), buffer);
    }

    // The first closing tag that starts one character after opening tag k.
    std::optional<TTagSpan> Close(std::size_t k) {
        const std::size_t from = hits_[k].begin + 1;
        // The passes ask in the order of the tags: the answer is at or after
        // the last one.
        if (nextClose_ > 0 && closes_[nextClose_ - 1].begin >= from)
            nextClose_ = static_cast<std::size_t>(
                std::lower_bound(closes_.begin(), closes_.end(), from,
                                 [](const TTagSpan& t, std::size_t v) { return t.begin < v; }) -
                closes_.begin());
        while (nextClose_ < closes_.size() && closes_[nextClose_].begin < from) ++nextClose_;
        if (nextClose_ == closes_.size()) return std::nullopt;
        return closes_[nextClose_];
    }

    // The raw text between opening tag k and its closing tag.
    std::string Hotspot(std::size_t k, const TTagSpan& close) const { return std::string(HotspotView(k, close)); }
    std::string_view HotspotView(std::size_t k, const TTagSpan& close) const {
        const TTagSpan& open = hits_[k];
        if (close.begin < open.end) return {};
        return source_.substr(open.end, close.begin - open.end);
    }

    void ReplaceTag(std::size_t k, std::string_view newText) {
        Item& item = items_.emplace_back();
        item.hit = k;
        item.begin = hits_[k].begin;
        item.end = hits_[k].end;
        item.safe = newText.find('<') == std::string_view::npos;
        Keep(item, newText, !item.safe);
    }

    // `hotspotLtOnly`: the caller knows that every "<" of the new text is one
    // of the hotspot's.
    void ReplacePaired(std::size_t k, const TTagSpan& close, std::string_view newText, bool hotspotLtOnly = false) {
        Item& item = items_.emplace_back();
        item.hit = k;
        item.begin = hits_[k].begin;
        const std::string_view hotspot = HotspotView(k, close);
        item.close = close;
        // Every "<" of the new text must be one of the hotspot's, and the
        // hotspot's last "<" must be followed by a ">" inside it.
        const std::size_t lastLt = hotspot.rfind('<');
        if (lastLt == std::string_view::npos)
            item.safe = hotspotLtOnly || newText.find('<') == std::string_view::npos;
        else  // the hotspot's "<" come along (else the sweep is not taken)
            item.safe = (hotspotLtOnly || CountLessThan(newText) == CountLessThan(hotspot)) &&
                        hotspot.find('>', lastLt) != std::string_view::npos;
        // A closing tag that starts inside the opening one makes a string
        // that does not stand in the text as such.
        item.isSpan = close.begin >= hits_[k].end;
        item.end = item.isSpan ? close.end : hits_[k].end;
        Keep(item, newText, lastLt != std::string_view::npos || !item.safe);
    }

    // Whether the text Finish gave is known to hold no "<": each of the
    // source's lay in a replaced span, and no new text brought one.
    bool OutputLtFree() const { return ltFree_; }

    // True when the text was replaced (a pass that reads a view leaves its
    // output alone when nothing changes).
    bool Finish(const TPassContext& ctx) {
        const bool literal = ctx.LiteralReplace;
        finished_ = true;
        if (items_.empty()) {
            if (owns_) text_ = std::move(owned_);
            return false;
        }
        if (!literal && PlanSweep()) {
            // The sweep's text was written as the tags came.
            swept_.append(source_.substr(done_));
            if (StraddlesAreHarmless(swept_)) {
                NoteLessThansBefore(source_.size());
                ltFree_ = ltKnown_ && !outLt_;
                text_.swap(swept_);
                return true;
            }
        }
        ctx.NoteTagByTag();
        std::vector<std::string> olds;
        olds.reserve(items_.size());
        for (const Item& item : items_) olds.push_back(OldText(item));
        std::string work = owns_ ? std::move(owned_) : std::string(source_);
        for (std::size_t i = 0; i < items_.size(); ++i) ReplaceAllFrom(work, olds[i], NewText(items_[i]), 0);
        text_.swap(work);
        return true;
    }

private:
    struct Item {
        std::size_t hit = 0;
        std::size_t begin = 0;
        std::size_t end = 0;
        bool isSpan = true;
        bool safe = false;       // the new text brings no "<" that could start a tag string
        bool swept = true;       // replaced by the sweep (else it lies in an earlier item's span)
        bool inSwept = false;    // the new text stands in swept_ (else in texts_)
        TTagSpan close{0, 0};    // of a paired tag whose closing tag starts inside the opening one
        std::size_t textAt = 0;  // the new text, in texts_
        std::size_t textSize = 0;
    };

    // The new text of an item that starts where the last one written ended
    // or later goes where the sweep puts it: the text before it and the new
    // text are written at once, so the sweep, when it may be taken, is done
    // by then. These are the items PlanSweep marks as swept. The new texts of
    // the others stand one after the other in texts_.
    void Keep(Item& item, std::string_view newText, bool bringsLt) {
        item.textSize = newText.size();
        if (item.begin >= done_) {
            NoteLessThansBefore(item.begin);
            outLt_ = outLt_ || bringsLt;
            if (items_.size() == 1)  // the item in hand is the first
                // Replacements are about as long as their tags; pages reserved
                // and never written cost nothing.
                swept_.reserve(std::max(source_.size() + room_ + hits_.size() * 16, owns_ ? owned_.capacity() : 0));
            swept_.append(source_.substr(done_, item.begin - done_));
            item.inSwept = true;
            item.textAt = swept_.size();
            swept_.append(newText);
            done_ = item.end;
            return;
        }
        item.textAt = texts_.size();
        texts_.append(newText);
    }
    std::string_view NewText(const Item& item) const {
        return std::string_view(item.inSwept ? swept_ : texts_).substr(item.textAt, item.textSize);
    }

    // The string the written-out replacement looks for: the raw span, or, for
    // a closing tag inside the opening one, the two tags one after the other.
    std::string OldText(const Item& item) const {
        if (item.isSpan) return std::string(source_.substr(item.begin, item.end - item.begin));
        return std::string(Raw(item.hit)) + std::string(Piece(item.close));
    }
    std::size_t OldSize(const Item& item) const {
        if (item.isSpan) return item.end - item.begin;
        return Raw(item.hit).size() + (item.close.end - item.close.begin);
    }

    std::string_view Piece(const TTagSpan& t) const { return source_.substr(t.begin, t.end - t.begin); }

    // Whether the sweep gives the written-out bytes, marking the items it
    // replaces. Several "<" sharing one ">" are all found as tags. The first
    // of them that is converted replaces a span holding the others (as in
    // "a < b <LINK ...>x</LINK>", where the stray "<" is a tag too), so the
    // written-out road no longer finds theirs, unless another item has the
    // very same string: then it would replace it inside that span first.
    bool PlanSweep() {
        const Item* last = nullptr;  // the last item the sweep replaces
        bool covers = false;
        for (Item& item : items_) {
            if (!item.isSpan || !item.safe) return false;
            if (last && item.begin < last->end) {
                if (hits_[item.hit].end != hits_[last->hit].end || item.end != last->end) return false;
                item.swept = false;
                covers = true;
                continue;
            }
            item.swept = true;
            // No tag but the later ones of its own group may start in its span.
            std::size_t next = item.hit + 1;
            while (next < hits_.size() && hits_[next].end == hits_[item.hit].end) ++next;
            if (next < hits_.size() && hits_[next].begin < item.end) return false;
            last = &item;
        }
        if (!covers) return true;
        CoveredStrings covered;
        for (const Item& item : items_)
            if (!item.swept) covered.Add(source_.substr(item.begin, item.end - item.begin));
        for (const Item& item : items_)
            if (!covered.Count(source_.substr(item.begin, item.end - item.begin))) return false;
        return true;
    }

    // A stray "<" that shares its ">" with a converted tag (as in "a < b
    // <LINK ...>") stays while the tag after it is replaced. The piece from
    // that "<" to the next ">" of the swept text is what the written-out
    // replacements would meet there; it is harmless unless it is the raw
    // string of a converted tag. A later replacement cannot end that piece
    // earlier: before it is made, the piece runs on into its raw tag and so is
    // longer than that tag. A "<" inside a replaced span is gone on both roads.
    bool StraddlesAreHarmless(std::string_view out) const {
        std::unordered_set<std::string_view> raws;
        std::size_t longest = 0;
        std::ptrdiff_t shift = 0;
        std::size_t next = 0;  // first item not yet passed
        // The "<" of one group have no ">" between them, so they share the
        // next ">" of the swept text as well.
        std::size_t groupEnd = std::string_view::npos;
        std::size_t gt = std::string_view::npos;
        for (std::size_t k = 0; k + 1 < hits_.size(); ++k) {
            if (hits_[k + 1].begin >= hits_[k].end) continue;  // not shared
            for (; next < items_.size() && items_[next].end <= hits_[k].begin; ++next)
                if (items_[next].swept)
                    shift += static_cast<std::ptrdiff_t>(items_[next].textSize) -
                             static_cast<std::ptrdiff_t>(items_[next].end - items_[next].begin);
            if (InSweptSpan(next, hits_[k].begin)) continue;
            // The raw strings are gathered once a "<" stays.
            if (raws.empty())
                for (const Item& item : items_) {
                    raws.insert(Raw(item.hit));
                    longest = std::max(longest, OldSize(item));
                }
            const std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits_[k].begin) + shift);
            if (hits_[k].end != groupEnd) {
                groupEnd = hits_[k].end;
                gt = out.find('>', at);
            }
            if (gt == std::string_view::npos) continue;
            if (gt - at + 1 <= longest && raws.count(out.substr(at, gt - at + 1))) return false;
        }
        return true;
    }

    // Whether `pos` lies in the span of a swept item from `first` on (the
    // items before `first` end at or before it).
    bool InSweptSpan(std::size_t first, std::size_t pos) const {
        for (std::size_t i = first; i < items_.size() && items_[i].begin <= pos; ++i)
            if (items_[i].swept && pos < items_[i].end) return true;
        return false;
    }

    // Notes whether a "<" of a group of the source stands in the piece from
    // done_ up to `end` that the sweep copies as it is. A "<" with no ">"
    // after it starts no tag in any later pass: it need not be counted.
    void NoteLessThansBefore(std::size_t end) {
        if (!ltKnown_ || outLt_) return;
        const std::vector<std::uint32_t>& lts = groups_->LessThans();
        while (ltAt_ < lts.size() && lts[ltAt_] < done_) ++ltAt_;
        if (ltAt_ < lts.size() && lts[ltAt_] < end) outLt_ = true;
    }

    void Scan(std::string_view name, std::string_view closeName, const TTagGroups* groups) {
        if (groups && groups->Text().data() == source_.data() && groups->Text().size() == source_.size() &&
            !groups->Wide()) {
            groups_ = groups;
            ltKnown_ = true;
        }
        hits_ = ScanIn(source_, groups, name);
        if (!closeName.empty() && !hits_.empty()) closes_ = ScanIn(source_, groups, closeName);
        items_.reserve(hits_.size());
    }

    std::string& text_;
    std::string owned_;  // the text taken over, when the pass owns it
    bool owns_;
    std::string_view source_;
    std::size_t room_ = 0;
    bool finished_ = false;
    std::vector<TTagSpan> hits_;
    std::vector<TTagSpan> closes_;
    std::size_t nextClose_ = 0;  // where Close looks first
    std::vector<Item> items_;
    std::string texts_;
    std::string swept_;     // the text with the items replaced so far, the sweep's result
    std::size_t done_ = 0;  // where the source is written up to in swept_
    const TTagGroups* groups_ = nullptr;  // those of the source, when given
    bool ltKnown_ = false;  // whether the source's "<" are known (from groups_)
    std::size_t ltAt_ = 0;  // the first "<" of groups_ at or after done_, once looked for
    bool outLt_ = false;    // a "<" stands in swept_
    bool ltFree_ = false;
};

// s from its 1-based `first` character up to, not including, the last one.
std::string InnerFrom(std::string_view s, int first) { return MidStr(s, first, static_cast<int>(s.size()) - first); }

// Eight bytes from `p` with "a".."z" made upper case in every byte at once.
std::uint64_t UpperWord(const char* p) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    const std::uint64_t h = x & (kOnes * 0x7F);
    const std::uint64_t lower = (h + kOnes * (0x80 - 'a')) & ~(h + kOnes * (0x7F - 'z')) & ~x & (kOnes * 0x80);
    return x ^ (lower >> 2);
}

// Whether `s` starts with `prefix` (upper case), ASCII case ignored.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    if (prefix.size() >= 8 && prefix.size() <= 16) {
        // Every link's tag is tried: two words that overlap in the middle.
        const std::size_t last = prefix.size() - 8;
        std::uint64_t head, tail;
        std::memcpy(&head, prefix.data(), 8);
        std::memcpy(&tail, prefix.data() + last, 8);
        return UpperWord(s.data()) == head && UpperWord(s.data() + last) == tail;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (AsciiUpper(s[i]) != prefix[i]) return false;
    return true;
}

// Where "FILE=" and "WINDOW=" first stand in `s`, ASCII case ignored (npos
// for none). Both end in "=": one walk over the "=" of the tag finds both.
// `from`: where to look from, no "=" before it ending either.
std::pair<std::size_t, std::size_t> FileAndWindow(std::string_view s, std::size_t from) {
    const auto endsWith = [&](std::size_t eq, std::string_view word) {
        return eq >= word.size() && StartsWithNoCase(s.substr(eq - word.size()), word);
    };
    std::size_t file = std::string_view::npos, window = std::string_view::npos;
    for (std::size_t eq = s.find('=', from); eq != std::string_view::npos; eq = s.find('=', eq + 1)) {
        if (file == std::string_view::npos && endsWith(eq, "FILE")) file = eq - 4;
        if (window == std::string_view::npos && endsWith(eq, "WINDOW")) window = eq - 6;
        if (file != std::string_view::npos && window != std::string_view::npos) break;
    }
    return {file, window};
}

std::string_view LinkTag(bool user) { return user ? "ULINK" : "LINK"; }
std::string_view LinkClose(bool user) { return user ? "/ULINK" : "/LINK"; }

// Gives a finding to the context's log, for the passes that take a report
// function (the one walk keeps its findings instead).
struct ReportTo {
    const TPassContext& ctx;
    void operator()(int code, std::string_view s) const { ctx.Report(code, s); }
};

// What a LINK (or ULINK) tag names, as ReadLinkTag read it.
struct LinkTarget {
    const TTopicNode* record = nullptr;  // the module it names, when there is one
    bool hasAnchor = false;
    std::string_view anchor;  // a part of the tag
};

// Reads the link tag `s` (without RTF, starting with the topic or popup
// prefix), gives what the checks find to `report` (a code and the tag) and
// appends the hidden part of the replacement, from "\ulnone\v " to "\v0 ",
// to `out`.
template <typename Report>
LinkTarget ReadLinkTag(std::string_view s, bool topicLink, bool user, const TPassContext& ctx, Report&& report,
                       std::string& out) {
    LinkTarget link;
    // The prefix ends in the first quote and holds the tag's first "=", which
    // ends neither "FILE" nor "WINDOW".
    const std::size_t prefix = user ? 14 : 13;
    std::size_t quote = prefix;
    while (quote < s.size() && s[quote] != '"') ++quote;
    const std::string_view value = quote < s.size() ? s.substr(prefix, quote - prefix) : std::string_view();
    const std::size_t colon = value.find(':');
    link.hasAnchor = colon != std::string_view::npos;
    const std::string_view target = link.hasAnchor ? value.substr(0, colon) : value;
    if (link.hasAnchor) link.anchor = value.substr(colon + 1);

    const TTopicNode* record = link.record = ctx.FindModule(target);
    const auto [filePos, windowPos] = FileAndWindow(s, prefix);
    // A target the project lacks is reported, and the link is still
    // written as one to the context string it names: the compiler then
    // reports it too, and the help shows a hotspot, not the tag.
    if (!record && (user || filePos == std::string_view::npos)) report(Check::UnresolvedLink, s);

    std::string windowPart;
    if (topicLink) {
        if (windowPos != std::string_view::npos) {
            const std::size_t from = windowPos + 7;
            std::size_t to = from;
            while (to < s.size() && s[to] != ' ' && s[to] != '>') ++to;
            const std::string window(s.substr(from, std::min<std::size_t>(to - from, 8)));
            if (!window.empty()) {
                if (ctx.Project.Windows.NameExists(window))
                    windowPart = ">" + EscapeRtf(window);
                else
                    report(Check::UndefinedWindow, s);
            }
        }
    }

    std::string filePart;
    if (filePos != std::string_view::npos) {
        // Everything after "FILE=" up to the ">" that ends the tag.
        const std::size_t from = filePos + 5;
        const std::size_t to = s.size() - 1;
        if (to > from) filePart = "@" + EscapeRtf(s.substr(from, to - from));
    }

    if (record) {
        if (topicLink && record->IsPopup()) report(Check::PopupInTopicLink, s);
        if (!topicLink && record->IsTopic()) report(Check::TopicInPopupLink, s);
    }

    // The target: "%" and the module's own name for a user link, the anchor
    // after "_", the window and the file.
    out += std::string_view("\\ulnone\\v ");
    if (user) {
        out += '%';
        AppendEscapedRtf(out, record ? record->GetName() : std::string(target));
    } else {
        AppendEscapedRtf(out, target);
    }
    if (link.hasAnchor) {
        out += '_';
        AppendEscapedRtf(out, link.anchor);
    }
    if (topicLink) out += windowPart;
    if (!link.hasAnchor) out += filePart;
    out += std::string_view("\\v0 ");
    return link;
}

std::string_view LinkPrefix(bool topicLink) {
    constexpr std::string_view kTopic = "\\uldb ", kPopup = "\\ul ";
    return topicLink ? kTopic : kPopup;
}

// The LINK (or ULINK) replacements of a pass, which the caller finishes.
void ConvertLinkTags(SnapshotPass& pass, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved, bool user) {
    const std::string_view topicPrefix = user ? "<ULINK TOPIC=\"" : "<LINK TOPIC=\"";
    const std::string_view popupPrefix = user ? "<ULINK POPUP=\"" : "<LINK POPUP=\"";
    const ReportTo report{ctx};
    // A large topic holds thousands of links: their texts are made in the
    // same few buffers.
    std::string buffer, replacement;
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        pass.PrefetchTag(k + kPrefetchAhead);
        const std::string_view s = pass.Stripped(k, buffer);
        bool topicLink;
        if (StartsWithNoCase(s, topicPrefix))
            topicLink = true;
        else if (StartsWithNoCase(s, popupPrefix))
            topicLink = false;
        else {
            ctx.Report(Check::IncompleteTag, s);
            // A link without a target can jump nowhere: its text stays as
            // text, and no tag syntax reaches the help.
            if (const std::optional<TTagSpan> close = pass.Close(k))
                pass.ReplacePaired(k, *close, pass.HotspotView(k, *close), true);
            else
                pass.ReplaceTag(k, {});
            continue;
        }

        // The hotspot, then the hidden target (the closing tag is found
        // first, its finding made after the tag's own).
        const std::optional<TTagSpan> close = pass.Close(k);
        replacement.assign(LinkPrefix(topicLink));
        if (close) replacement += pass.HotspotView(k, *close);
        const LinkTarget link = ReadLinkTag(s, topicLink, user, ctx, report, replacement);
        if (!close) {
            ctx.Report(Check::UnclosedTag, s);
            // No hotspot to make: the tag goes, the text after it stays.
            pass.ReplaceTag(k, {});
            continue;
        }

        // The rest of a plain tag holds no "<", nor then its parts here.
        pass.ReplacePaired(k, *close, replacement, pass.Plain(k) && (!user || !link.record));
        if (link.hasAnchor) unresolved.Add(ctx.Topic, link.record, link.anchor);
    }
}

// The LINK (or ULINK) pass over `text`, which it leaves alone: the converted
// text with `room` bytes to spare, or nothing when no tag was converted.
// `ltFree` tells whether that text is known to hold no "<".
std::optional<std::string> LinksFrom(std::string_view text, const TTagGroups* groups, const TPassContext& ctx,
                                     TUnresolvedAnchorTable& unresolved, bool user, std::size_t room, bool& ltFree) {
    std::string out;
    SnapshotPass pass(out, text, groups, room, LinkTag(user), LinkClose(user));
    ConvertLinkTags(pass, ctx, unresolved, user);
    ltFree = false;
    if (!pass.Finish(ctx)) return std::nullopt;
    ltFree = pass.OutputLtFree();
    return out;
}

// The MACRO (or UMACRO) pass; true when it changed the text. `groups`, when
// given, are those of `text`.
bool ConvertMacroTags(std::string& text, const TPassContext& ctx, bool user, const TTagGroups* groups = nullptr) {
    SnapshotPass pass(text, user ? "UMACRO" : "MACRO", user ? "/UMACRO" : "/MACRO", groups);
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        const std::string s = StripRtf(pass.Raw(k));
        std::string macro = InnerFrom(s, user ? 8 : 7);
        const std::size_t bar = macro.find('|');
        if (bar != std::string::npos) macro.replace(bar, 1, "&rt;");
        const std::optional<TTagSpan> close = pass.Close(k);
        if (!close) {
            ctx.Report(Check::UnclosedTag, s);
            // No hotspot to make: the tag goes, the text after it stays.
            pass.ReplaceTag(k, {});
            continue;
        }
        pass.ReplacePaired(k, *close,
                           "\\uldb " + pass.Hotspot(k, *close) + (user ? "\\ulnone\\v %!" : "\\ulnone\\v !") +
                               EscapeRtf(macro) + "\\v0 ");
    }
    return pass.Finish(ctx);
}

}  // namespace

// ---------------------------------------------------------------------------
// The passes

namespace {

// The NOSCROLL pass over `text`, which it leaves alone: the converted text,
// or nothing when there is no region to convert.
std::optional<std::string> NoScrollFrom(std::string_view text, const TTagGroups* groups, const TPassContext& ctx) {
    // The first NOSCROLL tag, as FindTag finds it from the start.
    const std::vector<TTagSpan> hits = ScanIn(text, groups, "NOSCROLL");
    if (hits.empty()) return std::nullopt;
    const std::string open(text.substr(hits[0].begin, hits[0].end - hits[0].begin));
    const int p = static_cast<int>(hits[0].begin) + 1;
    // Only a closing tag after the opening one closes the region; one that
    // starts inside the opening tag does not.
    std::string close;
    const int c = FindTag(text, "/NOSCROLL", p + static_cast<int>(open.size()), close);
    if (c < 0) {
        if (ctx.Checks.GetError(Check::UnclosedTag))
            ctx.Log.Add(ctx.Checks.GetErrorType(Check::UnclosedTag), Check::UnclosedTag, open, ctx.Topic, 1);
        return std::nullopt;
    }
    const std::size_t regionBegin = static_cast<std::size_t>(p - 1);
    const std::size_t closeBegin = static_cast<std::size_t>(c - 1);
    std::string region(text.substr(regionBegin, closeBegin - regionBegin));
    ReplaceAllFrom(region, "\\pard", "\\ql", 0);
    ReplaceString(region, open, "\\keepn ", false);
    std::string out;
    out.reserve(text.size() + 16);
    out.append(text.substr(0, regionBegin));
    out.append(region);
    out.append("\\par\\pard ");
    out.append(text.substr(closeBegin + close.size()));
    return out;
}

}  // namespace

void ConvertNoScroll(std::string& text, const TPassContext& ctx) {
    if (std::optional<std::string> out = NoScrollFrom(text, nullptr, ctx)) text.swap(*out);
}

namespace {

// The ANCHOR and IMAGE passes change the text as they go and search on from
// one after each tag. When no replacement holds a "<", a replacement can
// neither hide nor make a later tag, so going through the tags found in the
// text as it stood, in order, gives the same bytes in one sweep. A
// replacement is made of `fixedPart` and the tag's quoted value.
//
// Tags overlap only where several "<" share one ">" (as in "a < b <IMAGE
// ...>"): a converted one takes the rest of its group with it, which the
// search after it then skips. Where the pass also replaces the later copies
// of each converted tag (`copies`), such a later tag must be the only one of
// its string: a copy of it converted earlier would break its group there.
bool CanSweepDirect(std::string_view text, const std::vector<TTagSpan>& hits, std::string_view fixedPart, bool copies) {
    if (fixedPart.find('<') != std::string_view::npos) return false;
    const auto raw = [&](const TTagSpan& t) { return text.substr(t.begin, t.end - t.begin); };
    bool grouped = false;
    std::string buffer;
    for (std::size_t k = 0; k < hits.size(); ++k) {
        if (k > 0 && hits[k].begin < hits[k - 1].end) grouped = true;
        // A plain tag has no "<" but its first character.
        if (hits[k].plain) continue;
        if (FirstQuotedView(StripRtfView(raw(hits[k]), buffer)).find('<') != std::string_view::npos) return false;
    }
    if (!grouped || !copies) return true;
    std::unordered_map<std::string_view, int> count;
    for (const TTagSpan& t : hits) ++count[raw(t)];
    for (std::size_t k = 1; k < hits.size(); ++k)
        if (hits[k].begin < hits[k - 1].end && count[raw(hits[k])] > 1) return false;
    return true;
}

// Checks one ANCHOR tag; gives its replacement when it is converted.
std::optional<std::string> AnchorReplacement(std::string_view tag, const TPassContext& ctx, TAnchorTable& anchors) {
    const std::string s = StripRtf(tag);
    const std::string name = FirstQuoted(s);
    if (name.empty()) {
        ctx.Report(Check::IncompleteTag, s);
        return std::nullopt;
    }
    if (anchors.Exists(name)) {
        ctx.Report(Check::DuplicateAnchor, s);
        return std::nullopt;
    }
    anchors.Add(name);
    return "#{\\footnote " + EscapeRtf(ctx.Topic.GetName()) + "_" + EscapeRtf(name) + "}";
}

// Checks one IMAGE tag; gives its replacement when it is converted. `buffer`
// is the caller's, for the tag without RTF; `plain` as TTagSpan has it.
// `report` takes what the checks find (a code and the tag without RTF).
template <typename Report>
std::optional<std::string> ImageReplacement(std::string_view tag, const TPassContext& ctx, std::string& buffer,
                                            bool plain, Report&& report) {
    const std::string_view s = plain ? tag : StripRtfView(tag, buffer);
    const std::string_view file = FirstQuotedView(s);
    if (ctx.Checks.GetError(Check::ImageNotFound) && !ctx.Project.FileExistsInSearchPath(file, ctx.Folders)) {
        report(Check::ImageNotFound, s);
        return std::nullopt;
    }
    if (file.empty()) {
        report(Check::IncompleteTag, s);
        return std::nullopt;
    }
    // The letter after IMAGE, in either case, places the image.
    const char placement = s.size() >= 7 ? AsciiUpper(s[6]) : ' ';
    std::string r = placement == 'L' ? "\\{bml " : placement == 'R' ? "\\{bmr " : "\\{bmc ";
    AppendEscapedRtf(r, file);
    r += "\\}";
    return r;
}

}  // namespace

namespace {

// The ANCHOR pass over `text`, which it leaves alone: the converted text, or
// nothing when it has no ANCHOR tag.
std::optional<std::string> AnchorsFrom(std::string_view text, const TTagGroups* groups, const TPassContext& ctx,
                                       TAnchorTable& anchors) {
    if (!ctx.LiteralReplace) {
        const std::vector<TTagSpan> hits = ScanIn(text, groups, "ANCHOR");
        if (hits.empty()) return std::nullopt;
        if (CanSweepDirect(text, hits, ctx.Topic.GetName(), false)) {
            std::string out;
            out.reserve(text.size() + hits.size() * 16);
            std::size_t done = 0;
            for (const TTagSpan& hit : hits) {
                if (hit.begin < done) continue;  // in the group of the tag just replaced
                const std::optional<std::string> r =
                    AnchorReplacement(text.substr(hit.begin, hit.end - hit.begin), ctx, anchors);
                if (!r) continue;
                out.append(text.substr(done, hit.begin - done));
                out.append(*r);
                done = hit.end;
            }
            out.append(text.substr(done));
            return out;
        }
    }
    std::string tag;
    int p = FindTag(text, "ANCHOR", 1, tag);
    if (p < 0) return std::nullopt;
    ctx.NoteTagByTag();
    std::string out(text);
    while (p > 0) {
        // The first occurrence at or after p is the tag found at p.
        if (const std::optional<std::string> r = AnchorReplacement(tag, ctx, anchors))
            out.replace(static_cast<std::size_t>(p - 1), tag.size(), *r);
        p = FindTag(out, "ANCHOR", p + 1, tag);
    }
    return out;
}

}  // namespace

void ConvertAnchors(std::string& text, const TPassContext& ctx, TAnchorTable& anchors) {
    if (std::optional<std::string> out = AnchorsFrom(text, nullptr, ctx, anchors)) text.swap(*out);
}

void ConvertLinks(std::string& text, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved) {
    SnapshotPass pass(text, LinkTag(false), LinkClose(false));
    ConvertLinkTags(pass, ctx, unresolved, false);
    pass.Finish(ctx);
}

void ConvertULinks(std::string& text, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved) {
    SnapshotPass pass(text, LinkTag(true), LinkClose(true));
    ConvertLinkTags(pass, ctx, unresolved, true);
    pass.Finish(ctx);
}

namespace {

// The passes after the links. Each may be given the groups of `text`, and
// says whether it changed the text (the groups then no longer fit).

bool ImagesIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    const ReportTo report{ctx};
    if (!ctx.LiteralReplace) {
        const std::vector<TTagSpan> hits = ScanIn(text, groups, "IMAGE");
        if (hits.empty()) return false;
        if (CanSweepDirect(text, hits, {}, true)) {
            // A converted tag also replaces every later copy of itself, which
            // then is not looked at again. The text is copied from the first
            // tag converted on.
            std::unordered_map<std::string_view, std::string> converted;
            std::string out, stripped;
            bool changed = false;
            std::size_t done = 0;
            for (std::size_t k = 0; k < hits.size(); ++k) {
                const TTagSpan& hit = hits[k];
                if (k + kPrefetchAhead < hits.size()) Prefetch(text.data() + hits[k + kPrefetchAhead].begin);
                if (hit.begin < done) continue;  // in the group of the tag just replaced
                const std::string_view raw = std::string_view(text).substr(hit.begin, hit.end - hit.begin);
                // Tags that are not converted are not kept: until one is,
                // there is nothing to look up.
                auto it = converted.empty() ? converted.end() : converted.find(raw);
                if (it == converted.end()) {
                    std::optional<std::string> r = ImageReplacement(raw, ctx, stripped, hit.plain, report);
                    if (!r) continue;
                    it = converted.emplace(raw, std::move(*r)).first;
                }
                if (!changed) {
                    out.reserve(std::max(text.size() + hits.size() * 8, text.capacity()));
                    changed = true;
                }
                out.append(text, done, hit.begin - done);
                out.append(it->second);
                done = hit.end;
            }
            if (!changed) return false;
            out.append(text, done, std::string::npos);
            text.swap(out);
            return true;
        }
    }
    std::string tag, stripped;
    int p = FindTag(text, "IMAGE", 1, tag);
    if (p > 0) ctx.NoteTagByTag();
    bool changed = false;
    while (p > 0) {
        if (const std::optional<std::string> r = ImageReplacement(tag, ctx, stripped, false, report)) {
            ReplaceAllFrom(text, tag, *r, static_cast<std::size_t>(p - 1));
            changed = true;
        }
        p = FindTag(text, "IMAGE", p + 1, tag);
    }
    return changed;
}

bool ButtonsIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    SnapshotPass pass(text, "BTN", "/BTN", groups);
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        const std::string s = StripRtf(pass.Raw(k));
        const std::string macro = InnerFrom(s, 6);
        const std::optional<TTagSpan> close = pass.Close(k);
        if (!close) {
            ctx.Report(Check::UnclosedTag, s);
            continue;
        }
        pass.ReplacePaired(k, *close, "\\{button " + pass.Hotspot(k, *close) + ", " + EscapeRtf(macro) + "\\}");
    }
    return pass.Finish(ctx);
}

bool SoundsIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    SnapshotPass pass(text, "SOUND", {}, groups);
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        const std::string s = StripRtf(pass.Raw(k));
        const bool external = AsciiUpperStr(s).find(" EXTERNAL ") != std::string::npos;
        const std::string file = FirstQuoted(s);
        if (file.empty()) {
            ctx.Report(Check::IncompleteTag, s);
            continue;
        }
        pass.ReplaceTag(k, std::string("\\{mci PLAY") + (external ? " EXTERNAL" : "") + " ," + EscapeRtf(file) + "\\}");
    }
    return pass.Finish(ctx);
}

bool VideosIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    SnapshotPass pass(text, "VIDEO", {}, groups);
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        const std::string s = StripRtf(pass.Raw(k));
        const std::string us = AsciiUpperStr(s);
        const auto has = [&](std::string_view flag) { return us.find(flag) != std::string::npos; };
        const std::string file = FirstQuoted(s);
        if (file.empty()) {
            ctx.Report(Check::IncompleteTag, s);
            continue;
        }
        std::string r = "\\{mci ";
        if (has(" EXTERNAL ")) r += "EXTERNAL ";
        if (!has(" PLAYBAR ")) r += "NOPLAYBAR ";
        if (!has(" MENU ")) r += "NOMENU ";
        if (has(" REPEAT ")) r += "REPEAT ";
        if (has(" PLAY ")) r += "PLAY ";
        r += ',';
        r += EscapeRtf(file);
        r += "\\}";
        pass.ReplaceTag(k, std::move(r));
    }
    return pass.Finish(ctx);
}

bool RtfTagsIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    SnapshotPass pass(text, "RTF", {}, groups);
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        const std::string s = StripRtf(pass.Raw(k));
        std::string code = FirstQuoted(s);
        if (code.empty()) {
            std::string shown = s;
            ReplaceAllFrom(shown, "\\\\", "\\", 0);
            ctx.Report(Check::IncompleteTag, shown);
            continue;
        }
        ReplaceAllFrom(code, "\\\\", "\\", 0);
        pass.ReplaceTag(k, std::move(code));
    }
    return pass.Finish(ctx);
}

}  // namespace

void ConvertImages(std::string& text, const TPassContext& ctx) { ImagesIn(text, nullptr, ctx); }
void ConvertButtons(std::string& text, const TPassContext& ctx) { ButtonsIn(text, nullptr, ctx); }

void ConvertMacros(std::string& text, const TPassContext& ctx) {
    ConvertMacroTags(text, ctx, false);
    ConvertMacroTags(text, ctx, true);
}

void ConvertSounds(std::string& text, const TPassContext& ctx) { SoundsIn(text, nullptr, ctx); }
void ConvertVideos(std::string& text, const TPassContext& ctx) { VideosIn(text, nullptr, ctx); }
void ConvertRtfTags(std::string& text, const TPassContext& ctx) { RtfTagsIn(text, nullptr, ctx); }

void ResolveAnchors(const std::vector<TAnchorTable>& anchorTables, const TUnresolvedAnchorTable& unresolved,
                    TOutputLog& log, const TCheckSettings& checks) {
    // Whether any module defines the name is all that counts; the link's own
    // target is not consulted.
    std::unordered_set<std::string> defined;
    for (const TAnchorTable& table : anchorTables)
        for (const std::string& name : table.Names()) defined.insert(name);
    for (int i = 0; i < unresolved.Count(); ++i) {
        const TUnresolvedAnchorInfo& info = unresolved.Get(i);
        if (defined.count(info.Anchor) || !checks.GetError(Check::UnresolvedAnchor)) continue;
        log.AddNext(checks.GetErrorType(Check::UnresolvedAnchor), Check::UnresolvedAnchor, info.Anchor,
                    info.LinkingTopic, info.LinkingName);
    }
}

std::string BuildFootnotes(const TTopicNode& topic) {
    std::string out;
    const auto footnote = [&out](char mark, std::string_view value) {
        out += mark;
        out += "{\\footnote ";
        out += EscapeRtf(value);
        out += "}\r\n";
    };
    const auto joined = [](const StringList& list) {
        std::string s;
        for (const std::string& item : list) s += item + ";";
        return s;
    };
    const std::string buildTag = topic.GetBuildTag();
    if (!buildTag.empty()) footnote('*', buildTag);
    footnote('#', topic.GetName());
    if (!topic.IsTopic()) return out;
    const std::string title = topic.GetTitle();
    if (!title.empty()) footnote('$', title);
    if (!topic.Keywords.empty()) footnote('K', joined(topic.Keywords));
    if (!topic.AKeywords.empty()) footnote('A', joined(topic.AKeywords));
    if (!topic.Macros.empty()) footnote('!', joined(topic.Macros));
    const std::string window = topic.GetWindow();
    if (window != "main") footnote('>', window);
    const std::string browse = topic.GetBrowse();
    if (!browse.empty()) footnote('+', browse);
    return out;
}

namespace {

// "&lt;" becomes "<", then "&rt;" becomes ">". Neither string overlaps the
// other and neither replacement makes or breaks one of the other, so both go
// in one look through the text for "&".
void UnescapeBrackets(std::string& text) {
    const auto escapeAt = [&](std::size_t p) {
        return p + 3 < text.size() && (text[p + 1] == 'l' || text[p + 1] == 'r') && text[p + 2] == 't' &&
               text[p + 3] == ';';
    };
    std::size_t p = text.find('&');
    while (p != std::string::npos && !escapeAt(p)) p = text.find('&', p + 1);
    if (p == std::string::npos) return;
    std::string out;
    out.reserve(text.capacity());
    std::size_t done = 0;
    for (; p != std::string::npos; p = text.find('&', p + 1)) {
        if (!escapeAt(p)) continue;
        out.append(text, done, p - done);
        out += text[p + 1] == 'l' ? '<' : '>';
        done = p + 4;
        p += 3;
    }
    out.append(text, done, std::string::npos);
    text.swap(out);
}

}  // namespace

namespace {

// ---------------------------------------------------------------------------
// The common topic in one walk.
//
// Most large topics hold links and images only, each "<" alone in its group
// without RTF codes, or a stray "<" or two before a link (as in "if a < b
// <LINK ...>"). In such a text every pass meets just these tags and takes
// its one sweep, and the sweeps can be made together as the tags come: each
// link, with the images of its hotspot converted on the way, and the images
// elsewhere. The findings are kept and reported at the end in the passes'
// order, the links' first. Any other text is left to the passes.

// What the piece of a group from one of its "<" names, as the passes read
// it; the "<" is the piece's only one and the piece holds no RTF codes.
enum class Head { None, Link, LinkClose, Image, Other };

// The names the passes look for, by what they make of a piece.
constexpr struct {
    std::string_view name;
    Head head;
} kHeads[] = {{"LINK", Head::Link},      {"/LINK", Head::LinkClose}, {"IMAGE", Head::Image},
              {"ANCHOR", Head::Other},   {"BTN", Head::Other},       {"MACRO", Head::Other},
              {"NOSCROLL", Head::Other}, {"SOUND", Head::Other},     {"ULINK", Head::Other},
              {"UMACRO", Head::Other},   {"VIDEO", Head::Other}};

Head HeadOf(std::string_view piece) {
    if (piece.size() < 2) return Head::None;
    const std::string_view rest = piece.substr(1);
    const char first = AsciiUpper(rest[0]);
    // The table rows are put together wherever "<" is followed by an "R".
    if (first == 'R') return Head::Other;
    // Only the links' closing tags close anything here: the others are
    // looked for after their opening tags alone, and name nothing alone.
    for (const auto& h : kHeads)
        if (h.name[0] == first && StartsWithNoCase(rest, h.name)) return h.head;
    return Head::None;
}

// A finding made ahead, kept until the walk is known to give the passes'
// bytes; `hash` is its entry's TOutputLog::KeyHash.
struct Finding {
    TError entry;
    std::size_t hash;
};

// The walk through one stretch of a text, from its start or from the "<" of
// a link's group up to the text's end or the "<" of a later link's group:
// such a place lies outside every link of a text the walk takes, so the
// stretches of one text can be walked side by side and joined. A cache line
// of its own each: the walks of one text stand side by side in memory and
// are written by different threads.
class alignas(64) TopicWalk {
public:
    // `lookups`, when given, is held around each image look-up that asks
    // the folder cache (which serves one walk at a time); `names` are then
    // those of the folders searched, which answer most missing pictures.
    TopicWalk(std::string_view text, const TPassContext& ctx, std::mutex* lookups,
              const std::vector<TFolderCache::TListedNames>* names)
        : text_(text), ctx_(ctx), lookups_(lookups), names_(names) {}

    // Converts [from, to) into Out with `room` bytes to spare; false (the
    // rest left unspecified) when the stretch is not one the walk takes.
    bool Walk(std::size_t from, std::size_t to, std::size_t room);
    // Forgets the lock and the names, which the caller is done with.
    void Detach() {
        lookups_ = nullptr;
        names_ = nullptr;
    }

    std::string Out;
    std::vector<Finding> LinkFindings, ImageFindings;
    struct Anchored {
        const TTopicNode* record;
        std::string_view anchor;
    };
    std::vector<Anchored> Anchors;
    // Each link tag's span, from its "<" to the end of its closing tag. In a
    // group of several "<" the first tag's span holds the others' (covered).
    std::vector<std::pair<std::size_t, std::size_t>> Spans;
    std::vector<std::size_t> Covered;  // indexes into Spans

private:
    std::string_view Piece(std::size_t from, std::size_t to) const {
        return std::string_view(text_.data() + from, to - from);
    }
    bool Image(std::size_t lt, std::size_t end);
    // Keeps a finding as TPassContext::Report would add it.
    void Keep(std::vector<Finding>& findings, int code, std::string_view s) const;

    std::string_view text_;
    const TPassContext& ctx_;
    std::mutex* lookups_;
    const std::vector<TFolderCache::TListedNames>* names_;
    std::string suffix_, stripped_;
    // The images converted so far: a later copy of one is not looked at again.
    std::unordered_map<std::string_view, std::string> images_;
};

void TopicWalk::Keep(std::vector<Finding>& findings, int code, std::string_view s) const {
    if (!ctx_.Checks.GetError(code)) return;
    const TNodeId topic = ctx_.Topic.Id();
    findings.push_back({TError{static_cast<std::uint8_t>(ctx_.Checks.GetErrorType(code)), code, std::string(s), topic,
                               std::string(ctx_.Topic.Name.View()), 0},
                        TOutputLog::KeyHash(code, s, topic)});
}

bool TopicWalk::Walk(std::size_t from, std::size_t to, std::size_t room) {
    constexpr std::string_view kTopicPrefix = "<LINK TOPIC=\"", kPopupPrefix = "<LINK POPUP=\"";
    const auto linkReport = [this](int code, std::string_view s) { Keep(LinkFindings, code, s); };
    const char* const data = text_.data();
    std::size_t done = from;  // where the text is written up to
    // The text up to `upTo` as it stands; room is made at the first write,
    // so a text the walk leaves at its first tag costs no buffer.
    bool reserved = false;
    const auto copy = [&](std::size_t upTo) {
        if (!reserved) {
            Out.reserve(to - from + (to - from) / 8 + room);
            reserved = true;
        }
        Out.append(data + done, upTo - done);
    };
    bool inLink = false;        // a link's closing tag comes next
    bool hotspot = false;       // that link is written as a hotspot (else as its text)
    std::size_t linkSpans = 0;  // the first span of that link's group
    for (std::size_t lt = text_.find('<', from); lt < to; lt = text_.find('<', lt)) {
        // The group's "<" up to the ">" they share, read once: an RTF code in
        // it, or no ">", leaves the text to the passes, and so does a "<"
        // but the last that names a tag.
        std::size_t last = lt, count = 1;
        std::size_t gt = lt + 1;
        for (;; ++gt) {
            if (gt == text_.size()) return false;
            const char c = data[gt];
            if (c == '>') break;
            if (c == '<') {
                if (HeadOf(Piece(last, gt)) != Head::None) return false;
                last = gt;
                ++count;
            } else if (c == '\\' || c == '{' || c == '}') {
                return false;
            }
        }
        const std::size_t end = gt + 1;
        const Head head = HeadOf(Piece(last, end));
        if (count > 1 && head != Head::Link && head != Head::None) return false;

        switch (head) {
            case Head::None:
                break;
            case Head::Other:
                return false;
            case Head::Link: {
                if (inLink) return false;  // a link inside a hotspot
                // Every "<" of the group starts a link tag; the first takes
                // the others with it. Most groups have one.
                std::vector<std::size_t> several;
                if (count > 1)
                    for (std::size_t at = lt; at < end; at = text_.find('<', at + 1)) several.push_back(at);
                const std::size_t one[] = {lt};
                const std::span<const std::size_t> lts = count > 1 ? std::span<const std::size_t>(several) : one;
                bool topicLink = false, named = false;
                for (const std::size_t at : lts) {
                    const std::string_view s = Piece(at, end);
                    topicLink = StartsWithNoCase(s, kTopicPrefix);
                    named = topicLink || StartsWithNoCase(s, kPopupPrefix);
                    if (!named) {
                        linkReport(Check::IncompleteTag, s);
                        continue;
                    }
                    suffix_.clear();
                    const LinkTarget link = ReadLinkTag(s, topicLink, false, ctx_, linkReport, suffix_);
                    if (link.hasAnchor) Anchors.push_back({link.record, link.anchor});
                }
                linkSpans = Spans.size();
                for (const std::size_t at : lts) Spans.emplace_back(at, 0);
                for (std::size_t i = 1; i < lts.size(); ++i) Covered.push_back(linkSpans + i);
                hotspot = lts.size() == 1 && named;
                copy(lts[0]);
                if (hotspot) Out += LinkPrefix(topicLink);
                done = end;
                inLink = true;
                break;
            }
            case Head::LinkClose:
                if (!inLink) break;  // a closing tag of no link stays
                copy(lt);
                if (hotspot) Out += suffix_;
                done = end;
                for (std::size_t i = linkSpans; i < Spans.size(); ++i) Spans[i].second = end;
                inLink = false;
                break;
            case Head::Image:
                if (Image(lt, end)) {
                    copy(lt);
                    Out += images_.find(Piece(lt, end))->second;
                    done = end;
                }
                break;
        }
        lt = end;
    }
    if (inLink) return false;  // a link without its closing tag
    copy(to);
    return true;
}

// Whether the IMAGE tag [lt, end) is converted; its replacement is then in
// images_.
bool TopicWalk::Image(std::size_t lt, std::size_t end) {
    const std::string_view raw = Piece(lt, end);
    if (!images_.empty() && images_.count(raw)) return true;
    const auto imageReport = [this](int code, std::string_view s) { Keep(ImageFindings, code, s); };
    std::optional<std::string> r;
    if (lookups_) {
        // A plain file name no folder of the search holds is not found there.
        const std::string_view file = FirstQuotedView(raw);
        const bool plain = file.find_first_of("\\/:") == std::string_view::npos;
        if (plain && ctx_.Checks.GetError(Check::ImageNotFound) &&
            std::none_of(names_->begin(), names_->end(),
                         [&](const TFolderCache::TListedNames& n) { return !file.empty() && n.MayHold(file); })) {
            imageReport(Check::ImageNotFound, raw);
            return false;
        }
        const std::lock_guard<std::mutex> hold(*lookups_);
        r = ImageReplacement(raw, ctx_, stripped_, true, imageReport);
    } else {
        r = ImageReplacement(raw, ctx_, stripped_, true, imageReport);
    }
    if (!r) return false;
    images_.emplace(raw, std::move(*r));
    return true;
}

// A large text is walked in stretches side by side, a few per thread so
// that a thread that starts late or walks slowly holds the others up little.
constexpr std::size_t kWalkStretch = 128 * 1024;  // less is not worth a thread's while
constexpr std::size_t kStretchesPerThread = 3;

std::size_t WalkThreads(std::size_t size) {
    if (size < 2 * kWalkStretch) return 1;
    return std::min(size / kWalkStretch, TWorkers::Shared().Threads() + 1);
}

// How long the kept threads stay awake for a large topic about to be
// converted (from the build's start, and again before each such topic).
constexpr std::chrono::milliseconds kAwakeForLargeTopic{5};

// The places `text` is cut at into `count` stretches: each cut moved on to
// the next group of "<" that ends in a LINK tag (never inside a link of a
// text the walk takes); a stretch in which none starts is not cut. Starts
// with 0 and ends with the text's size.
std::vector<std::size_t> WalkCuts(std::string_view text, std::size_t count) {
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 1; i < count; ++i) {
        std::size_t at = std::max(cuts.back() + 1, text.size() / count * i);
        const std::size_t limit = text.size() / count * (i + 1);
        // Out of any group first: after the ">" of a "<" that comes before
        // `at` without one.
        std::size_t back = at;
        while (back > cuts.back() && text[back - 1] != '<' && text[back - 1] != '>') --back;
        if (back > cuts.back() && text[back - 1] == '<') at = text.find('>', at);
        for (std::size_t lt = at == std::string_view::npos ? at : text.find('<', at); lt < limit;) {
            std::size_t last = lt, gt = lt + 1;
            for (; gt < text.size() && text[gt] != '>'; ++gt)
                if (text[gt] == '<') last = gt;
            if (gt == text.size()) break;
            if (HeadOf(text.substr(last, gt + 1 - last)) == Head::Link) {
                cuts.push_back(lt);
                break;
            }
            lt = text.find('<', gt + 1);
        }
    }
    cuts.push_back(text.size());
    return cuts;
}

// A module's converted text and its footnotes, which go in at `at` of the
// part `part` (0 for `text`, k for more[k - 1]).
struct TopicParts {
    std::string text;               // the text, or its first stretch
    std::vector<std::string> more;  // the stretches after it, for a text walked in stretches
    std::string footnotes;
    std::size_t part = 0;
    std::size_t at = 0;

    // The walks that converted the text, with what they found, until it is
    // reported (ReportWalks).
    std::vector<TopicWalk> walks;

    std::string& Part(std::size_t k) { return k == 0 ? text : more[k - 1]; }
    std::size_t Parts() const { return 1 + more.size(); }
};

// Converts the text of a topic the walk takes into `parts`, with room for
// its footnotes; false, having reported nothing, for any other text.
bool SweepCommonTopic(std::string_view text, const TPassContext& ctx, TopicParts& parts) {
    // Stretches side by side need the module index, read-only, for their
    // look-ups; without it one walk takes the whole text.
    const std::size_t threads = ctx.Index ? WalkThreads(text.size()) : 1;
    std::vector<std::size_t> cuts;
    if (threads > 1) cuts = WalkCuts(text, threads * kStretchesPerThread);
    std::vector<TopicWalk> walks;
    if (cuts.size() <= 2) {
        // One stretch, the usual case: walked here, and most texts the walk
        // does not take are left at their first tags.
        TopicWalk walk(text, ctx, nullptr, nullptr);
        if (!walk.Walk(0, text.size(), parts.footnotes.size())) return false;
        walks.push_back(std::move(walk));
    } else {
        std::mutex lookups;
        const bool shared = ctx.Folders != nullptr;
        const std::vector<TFolderCache::TListedNames> names =
            shared ? ctx.Project.SearchPathNames(*ctx.Folders) : std::vector<TFolderCache::TListedNames>();
        walks.reserve(cuts.size() - 1);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i)
            walks.emplace_back(text, ctx, shared ? &lookups : nullptr, &names);
        // Each thread walks the next stretch no one has taken; the first has
        // room for the footnotes.
        std::vector<char> taken(walks.size(), 0);
        TWorkers::Shared().Run(threads - 1, walks.size(), [&](std::size_t i) {
            taken[i] = walks[i].Walk(cuts[i], cuts[i + 1], i == 0 ? parts.footnotes.size() : 0);
        });
        if (std::find(taken.begin(), taken.end(), 0) != taken.end()) return false;
        // The look-ups are done: the walks' findings outlive the lock and names.
        for (TopicWalk& walk : walks) walk.Detach();
    }

    // As the LINK pass's sweep: a covered string standing twice goes to the
    // passes.
    CoveredStrings covered;
    const auto span = [&text](const std::pair<std::size_t, std::size_t>& s) {
        return text.substr(s.first, s.second - s.first);
    };
    for (const TopicWalk& walk : walks)
        for (const std::size_t c : walk.Covered) covered.Add(span(walk.Spans[c]));
    if (!covered.Empty())
        for (const TopicWalk& walk : walks)
            for (const auto& s : walk.Spans)
                if (!covered.Count(span(s))) return false;

    parts.text = std::move(walks[0].Out);
    for (std::size_t i = 1; i < walks.size(); ++i) parts.more.push_back(std::move(walks[i].Out));
    parts.walks = std::move(walks);
    return true;
}

// How many findings the walks of a topic have not yet reported.
std::size_t WalkFindings(const TopicParts& parts) {
    std::size_t findings = 0;
    for (const TopicWalk& walk : parts.walks) findings += walk.LinkFindings.size() + walk.ImageFindings.size();
    return findings;
}

// Reports what the walks of a topic found, in the passes' order: into the
// log, and its links' anchors into `unresolved`.
void ReportWalks(TopicParts& parts, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved) {
    ctx.Log.Reserve(WalkFindings(parts));
    for (TopicWalk& walk : parts.walks)
        for (Finding& f : walk.LinkFindings) ctx.Log.AddNext(std::move(f.entry), f.hash);
    for (const TopicWalk& walk : parts.walks)
        for (const TopicWalk::Anchored& a : walk.Anchors) unresolved.Add(ctx.Topic, a.record, a.anchor);
    for (TopicWalk& walk : parts.walks)
        for (Finding& f : walk.ImageFindings) ctx.Log.AddNext(std::move(f.entry), f.hash);
    parts.walks.clear();
}

TopicParts ConvertTopic(const TPassContext& ctx, TAnchorTable& anchors, TUnresolvedAnchorTable& unresolved) {
    TopicParts parts;
    parts.footnotes = BuildFootnotes(ctx.Topic);
    const std::string& footnotes = parts.footnotes;
    const auto finish = [&parts] {
        // The footnotes go before the first "\\viewkind4", which no cut
        // between stretches (each at a "<") can split, nor an escape.
        parts.part = parts.at = 0;
        for (std::size_t k = 0; k < parts.Parts(); ++k) UnescapeBrackets(parts.Part(k));
        for (std::size_t k = 0; k < parts.Parts(); ++k) {
            const std::size_t at = parts.Part(k).find("\\viewkind4");
            if (at == std::string::npos) continue;
            parts.part = k;
            parts.at = at;
            break;
        }
        return std::move(parts);
    };
    if (!ctx.LiteralReplace && SweepCommonTopic(ctx.Topic.Text, ctx, parts)) {
        if (ctx.Stats) {
            ++ctx.Stats->OneWalk;
            ctx.Stats->Stretches += static_cast<int>(parts.Parts());
        }
        return finish();
    }
    // The first passes read the module's own text until one of them changes
    // it, so a large text is copied once, by the pass that converts it; the
    // link passes leave room for the footnotes, which then go in in place.
    // The places where tags can stand are found once for the scans of every
    // pass, and again only after a pass changed the text.
    std::string& text = parts.text;
    std::string_view current = ctx.Topic.Text;
    std::optional<TTagGroups> groups;
    const auto currentGroups = [&]() -> const TTagGroups* {
        if (!groups) groups.emplace(current);
        return &*groups;
    };
    const auto adopt = [&](std::optional<std::string> changed) {
        if (!changed) return;
        text = std::move(*changed);
        current = text;
        groups.reset();
    };
    // A table's paragraphs become its rows first, while the text is the
    // editor's own (the later passes write codes of their own). Its rows
    // stand between RTF tags: a text no "<" of which can start one has none.
    if (currentGroups()->MayHold("RTF")) adopt(AssembleTableRows(current));
    adopt(NoScrollFrom(current, currentGroups(), ctx));
    adopt(AnchorsFrom(current, currentGroups(), ctx, anchors));
    // A link pass that leaves no "<" says so: the text is not looked through
    // again for places where no tag can stand.
    for (const bool user : {false, true}) {
        bool ltFree = false;
        adopt(LinksFrom(current, currentGroups(), ctx, unresolved, user, footnotes.size(), ltFree));
        if (ltFree) groups.emplace(TTagGroups::WithoutTags(current));
    }
    if (current.data() != text.data()) {
        text.reserve(current.size() + footnotes.size());
        text.assign(current);
        if (groups) groups->Moved(text);
    }
    // The later passes change the text in place.
    const auto run = [&](auto&& pass) {
        if (!groups) groups.emplace(text);
        if (pass(text, &*groups)) groups.reset();
    };
    run([&](std::string& t, const TTagGroups* g) { return ImagesIn(t, g, ctx); });
    run([&](std::string& t, const TTagGroups* g) { return ButtonsIn(t, g, ctx); });
    run([&](std::string& t, const TTagGroups* g) { return ConvertMacroTags(t, ctx, false, g); });
    run([&](std::string& t, const TTagGroups* g) { return ConvertMacroTags(t, ctx, true, g); });
    run([&](std::string& t, const TTagGroups* g) { return SoundsIn(t, g, ctx); });
    run([&](std::string& t, const TTagGroups* g) { return VideosIn(t, g, ctx); });
    run([&](std::string& t, const TTagGroups* g) { return RtfTagsIn(t, g, ctx); });
    return finish();
}

}  // namespace

std::string PreprocessTopic(const TPassContext& ctx, TAnchorTable& anchors, TUnresolvedAnchorTable& unresolved) {
    TopicParts parts = ConvertTopic(ctx, anchors, unresolved);
    ReportWalks(parts, ctx, unresolved);
    parts.Part(parts.part).insert(parts.at, parts.footnotes);
    for (const std::string& more : parts.more) parts.text += more;
    return std::move(parts.text);
}

namespace {

// A large body is written in parts, so it is not moved to make room for the
// footnotes; a small one is joined, one write being cheaper than three.
void WriteWorkFile(const std::string& path, TopicParts& parts, const std::string& workFolder) {
    constexpr std::size_t kJoinBelow = 64 * 1024;
    int err = 0;
    if (parts.more.empty() && parts.text.size() < kJoinBelow) {
        parts.text.insert(parts.at, parts.footnotes);
        err = WriteNewFile(path, parts.text);
    } else {
        std::vector<std::string_view> pieces;
        for (std::size_t k = 0; k < parts.Parts(); ++k) {
            const std::string_view part = parts.Part(k);
            if (k != parts.part) {
                pieces.push_back(part);
                continue;
            }
            pieces.push_back(part.substr(0, parts.at));
            pieces.push_back(parts.footnotes);
            pieces.push_back(part.substr(parts.at));
        }
        err = WriteNewFile(path, pieces);
    }
    if (err != 0) throw CreateFileAccessError(workFolder, false, WinCodeFromErrno(err, ToFsPath(path)));
}

}  // namespace

void WriteTopicFiles(const TProject& project, const std::string& workFolder, TOutputLog& log,
                     const TCheckSettings& checks) {
    constexpr std::size_t kFindingsWrittenAside = 2000;
    CheckProjectForBuild(project);
    // A large topic is walked by the kept threads: they are woken now, so
    // that they are up by the time it comes, and sleep again at the end.
    const auto large = [](const TTopicNode& node) { return WalkThreads(node.Text.size()) > 1; };
    const bool anyLarge = std::any_of(project.Topics.begin(), project.Topics.end(),
                                      [&](const auto& node) { return large(*node); });
    if (anyLarge) TWorkers::Shared().Expect(kAwakeForLargeTopic);
    struct Asleep {
        bool woken;
        ~Asleep() {
            if (woken) TWorkers::Shared().Expect(std::chrono::microseconds(0));
        }
    } asleep{anyLarge};
    std::vector<TAnchorTable> anchorTables(static_cast<std::size_t>(project.Topics.Count()));
    TUnresolvedAnchorTable unresolved;
    const std::string folder = IncludeBackslash(workFolder);
    const TModuleIndex modules(project.Topics);
    // One listing per image folder for this build; the next build lists again.
    TFolderCache folders;
    std::size_t index = 0;
    for (const auto& node : project.Topics) {
        const TPassContext ctx{project, *node, log, checks, false, &modules, &folders};
        if (anyLarge && large(*node)) TWorkers::Shared().Expect(kAwakeForLargeTopic);
        TopicParts parts = ConvertTopic(ctx, anchorTables[index++], unresolved);
        const std::string path = folder + node->GetName() + ".rtf";
        if (parts.walks.size() > 1 && WalkFindings(parts) >= kFindingsWrittenAside) {
            // A large text walked in stretches with many findings: its file
            // is written while they go into the log.
            TWorkers::Shared().Run(1, 2, [&](std::size_t i) {
                if (i == 0)
                    ReportWalks(parts, ctx, unresolved);
                else
                    WriteWorkFile(path, parts, workFolder);
            });
        } else {
            ReportWalks(parts, ctx, unresolved);
            WriteWorkFile(path, parts, workFolder);
        }
    }
    ResolveAnchors(anchorTables, unresolved, log, checks);
}

}  // namespace qm
