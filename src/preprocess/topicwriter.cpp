#include "preprocess/topicwriter.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

#include "preprocess/tablerows.h"
#include "preprocess/tagtext.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"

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
class SnapshotPass {
public:
    // The pass reads `text` as it stands and gives the result back into it
    // in Finish. `groups`, when given, are those of `text`.
    SnapshotPass(std::string& text, std::string_view name, std::string_view closeName = {},
                 const TTagGroups* groups = nullptr)
        : text_(text), source_(text) {
        hits_ = ScanIn(source_, groups, name);
        if (!closeName.empty() && !hits_.empty()) closes_ = ScanIn(source_, groups, closeName);
        items_.reserve(hits_.size());
    }

    std::size_t Count() const { return hits_.size(); }
    std::string_view Raw(std::size_t k) const { return Piece(hits_[k]); }

    // The first closing tag that starts one character after opening tag k.
    std::optional<TTagSpan> Close(std::size_t k) const {
        const std::size_t from = hits_[k].begin + 1;
        const auto it = std::lower_bound(closes_.begin(), closes_.end(), from,
                                         [](const TTagSpan& t, std::size_t v) { return t.begin < v; });
        if (it == closes_.end()) return std::nullopt;
        return *it;
    }

    // The raw text between opening tag k and its closing tag.
    std::string_view Hotspot(std::size_t k, const TTagSpan& close) const {
        const TTagSpan& open = hits_[k];
        if (close.begin < open.end) return {};
        return source_.substr(open.end, close.begin - open.end);
    }

    void ReplaceTag(std::size_t k, std::string_view newText) {
        Item item;
        item.hit = k;
        item.begin = hits_[k].begin;
        item.end = hits_[k].end;
        item.safe = newText.find('<') == std::string_view::npos;
        Keep(item, newText);
    }

    void ReplacePaired(std::size_t k, const TTagSpan& close, std::string_view newText) {
        Item item;
        item.hit = k;
        item.begin = hits_[k].begin;
        const std::string_view hotspot = Hotspot(k, close);
        item.close = close;
        // Every "<" of the new text must be one of the hotspot's, and the
        // hotspot's last "<" must be followed by a ">" inside it.
        const std::size_t lastLt = hotspot.rfind('<');
        item.safe = lastLt == std::string_view::npos ? newText.find('<') == std::string_view::npos
                                                     : std::count(newText.begin(), newText.end(), '<') ==
                                                               std::count(hotspot.begin(), hotspot.end(), '<') &&
                                                           hotspot.find('>', lastLt) != std::string_view::npos;
        // A closing tag that starts inside the opening one makes a string
        // that does not stand in the text as such.
        item.isSpan = close.begin >= hits_[k].end;
        item.end = item.isSpan ? close.end : hits_[k].end;
        Keep(item, newText);
    }

    // Puts the replacements into the text; false when there were none.
    bool Finish(const TPassContext& ctx) {
        if (items_.empty()) return false;
        if (!ctx.LiteralReplace && PlanSweep()) {
            std::string out;
            out.reserve(source_.size() + texts_.size());
            std::size_t done = 0;
            for (const Item& item : items_) {
                if (!item.swept) continue;
                out.append(source_.substr(done, item.begin - done));
                out.append(NewText(item));
                done = item.end;
            }
            out.append(source_.substr(done));
            if (StraddlesAreHarmless(out)) {
                text_.swap(out);
                return true;
            }
        }
        ctx.NoteTagByTag();
        std::vector<std::string> olds;
        olds.reserve(items_.size());
        for (const Item& item : items_) olds.push_back(OldText(item));
        for (std::size_t i = 0; i < items_.size(); ++i) ReplaceAllFrom(text_, olds[i], NewText(items_[i]), 0);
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
        TTagSpan close{0, 0};    // of a paired tag whose closing tag starts inside the opening one
        std::size_t textAt = 0;  // the new text, in texts_
        std::size_t textSize = 0;
    };

    // The new texts of all items stand one after the other in one string.
    void Keep(Item& item, std::string_view newText) {
        item.textAt = texts_.size();
        item.textSize = newText.size();
        texts_.append(newText);
        items_.push_back(item);
    }
    std::string_view NewText(const Item& item) const {
        return std::string_view(texts_).substr(item.textAt, item.textSize);
    }

    // The string the written-out replacement looks for: the raw span, or, for
    // a closing tag inside the opening one, the two tags one after the other.
    std::string OldText(const Item& item) const {
        if (item.isSpan) return std::string(source_.substr(item.begin, item.end - item.begin));
        return std::string(Raw(item.hit)) + std::string(Piece(item.close));
    }

    std::string_view Piece(const TTagSpan& t) const { return source_.substr(t.begin, t.end - t.begin); }
    std::string_view Span(const Item& item) const { return source_.substr(item.begin, item.end - item.begin); }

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
        std::unordered_map<std::string_view, int> covered;
        for (const Item& item : items_)
            if (!item.swept) covered.emplace(Span(item), 0);
        for (const Item& item : items_) {
            const auto it = covered.find(Span(item));
            if (it != covered.end() && ++it->second > 1) return false;
        }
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
        std::unordered_set<std::string_view> raws;  // gathered once a "<" stays
        std::ptrdiff_t shift = 0;
        std::size_t next = 0;  // first item not yet passed
        for (std::size_t k = 0; k + 1 < hits_.size(); ++k) {
            if (hits_[k + 1].begin >= hits_[k].end) continue;  // not shared
            for (; next < items_.size() && items_[next].end <= hits_[k].begin; ++next)
                if (items_[next].swept)
                    shift += static_cast<std::ptrdiff_t>(items_[next].textSize) -
                             static_cast<std::ptrdiff_t>(items_[next].end - items_[next].begin);
            if (InSweptSpan(next, hits_[k].begin)) continue;
            if (raws.empty())
                for (const Item& item : items_) raws.insert(Raw(item.hit));
            const std::size_t at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(hits_[k].begin) + shift);
            const std::size_t gt = out.find('>', at);
            if (gt != std::string_view::npos && raws.count(out.substr(at, gt - at + 1))) return false;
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

    std::string& text_;
    std::string_view source_;  // text_ as it stood when the pass began
    std::vector<TTagSpan> hits_;
    std::vector<TTagSpan> closes_;
    std::vector<Item> items_;
    std::string texts_;
};

// s from its 1-based `first` character up to, not including, the last one.
std::string InnerFrom(std::string_view s, int first) { return MidStr(s, first, static_cast<int>(s.size()) - first); }

std::string_view LinkTag(bool user) { return user ? "ULINK" : "LINK"; }
std::string_view LinkClose(bool user) { return user ? "/ULINK" : "/LINK"; }

// The LINK (or ULINK) replacements of a pass, which the caller finishes.
void ConvertLinkTags(SnapshotPass& pass, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved, bool user) {
    const std::string_view topicPrefix = user ? "<ULINK TOPIC=\"" : "<LINK TOPIC=\"";
    const std::string_view popupPrefix = user ? "<ULINK POPUP=\"" : "<LINK POPUP=\"";
    // A large topic holds thousands of links: their texts are made in the
    // same few buffers.
    std::string s, us, replacement;
    for (std::size_t k = 0; k < pass.Count(); ++k) {
        StripRtfInto(pass.Raw(k), s);
        us.resize(s.size());
        std::transform(s.begin(), s.end(), us.begin(), AsciiUpper);
        bool topicLink;
        if (us.starts_with(topicPrefix))
            topicLink = true;
        else if (us.starts_with(popupPrefix))
            topicLink = false;
        else {
            ctx.Report(Check::IncompleteTag, s);
            // A link without a target can jump nowhere: its text stays as
            // text, and no tag syntax reaches the help.
            if (const std::optional<TTagSpan> close = pass.Close(k))
                pass.ReplacePaired(k, *close, pass.Hotspot(k, *close));
            else
                pass.ReplaceTag(k, {});
            continue;
        }

        const std::string_view value = FirstQuotedView(s);
        const std::size_t colon = value.find(':');
        const bool hasAnchor = colon != std::string_view::npos;
        const std::string_view target = hasAnchor ? value.substr(0, colon) : value;
        const std::string_view anchor = hasAnchor ? value.substr(colon + 1) : std::string_view();

        const TTopicNode* record = ctx.FindModule(target);
        const std::size_t filePos = us.find("FILE=");
        // A target the project lacks is reported, and the link is still
        // written as one to the context string it names: the compiler then
        // reports it too, and the help shows a hotspot, not the tag.
        if (!record && (user || filePos == std::string::npos)) ctx.Report(Check::UnresolvedLink, s);

        std::string windowPart;
        if (topicLink) {
            const std::size_t w = us.find("WINDOW=");
            if (w != std::string::npos) {
                const std::size_t from = w + 7;
                std::size_t to = s.find_first_of(" >", from);
                if (to == std::string::npos) to = s.size();
                const std::string window = s.substr(from, std::min<std::size_t>(to - from, 8));
                if (!window.empty()) {
                    if (ctx.Project.Windows.NameExists(window))
                        windowPart = ">" + EscapeRtf(window);
                    else
                        ctx.Report(Check::UndefinedWindow, s);
                }
            }
        }

        std::string filePart;
        if (filePos != std::string::npos) {
            // Everything after "FILE=" up to the ">" that ends the tag.
            const std::size_t from = filePos + 5;
            const std::size_t to = s.size() - 1;
            if (to > from) filePart = "@" + EscapeRtf(s.substr(from, to - from));
        }

        if (record) {
            if (topicLink && record->IsPopup()) ctx.Report(Check::PopupInTopicLink, s);
            if (!topicLink && record->IsTopic()) ctx.Report(Check::TopicInPopupLink, s);
        }

        const std::optional<TTagSpan> close = pass.Close(k);
        if (!close) {
            ctx.Report(Check::UnclosedTag, s);
            // No hotspot to make: the tag goes, the text after it stays.
            pass.ReplaceTag(k, {});
            continue;
        }

        // The hotspot, then the hidden target: "%" and the module's own name
        // for a user link, the anchor after "_", the window and the file.
        replacement.assign(topicLink ? "\\uldb " : "\\ul ");
        replacement += pass.Hotspot(k, *close);
        replacement += "\\ulnone\\v ";
        if (user) {
            replacement += '%';
            AppendEscapedRtf(replacement, record ? record->GetName() : std::string(target));
        } else {
            AppendEscapedRtf(replacement, target);
        }
        if (hasAnchor) {
            replacement += '_';
            AppendEscapedRtf(replacement, anchor);
        }
        if (topicLink) replacement += windowPart;
        if (!hasAnchor) replacement += filePart;
        replacement += "\\v0 ";
        pass.ReplacePaired(k, *close, replacement);
        if (hasAnchor) unresolved.Add(ctx.Topic, record, anchor);
    }
}

// ---------------------------------------------------------------------------
// The passes. Each changes `text` in place and says whether it changed it;
// `groups`, when given, are those of `text` (which then no longer fit).

bool NoScrollIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    // The first NOSCROLL tag, as FindTag finds it from the start.
    const std::vector<TTagSpan> hits = ScanIn(text, groups, "NOSCROLL");
    if (hits.empty()) return false;
    const std::string open = text.substr(hits[0].begin, hits[0].end - hits[0].begin);
    const int p = static_cast<int>(hits[0].begin) + 1;
    // Only a closing tag after the opening one closes the region; one that
    // starts inside the opening tag does not.
    std::string close;
    const int c = FindTag(text, "/NOSCROLL", p + static_cast<int>(open.size()), close);
    if (c < 0) {
        if (ctx.Checks.GetError(Check::UnclosedTag))
            ctx.Log.Add(ctx.Checks.GetErrorType(Check::UnclosedTag), Check::UnclosedTag, open, ctx.Topic, 1);
        return false;
    }
    const std::size_t regionBegin = static_cast<std::size_t>(p - 1);
    const std::size_t closeBegin = static_cast<std::size_t>(c - 1);
    std::string region = text.substr(regionBegin, closeBegin - regionBegin);
    ReplaceAllFrom(region, "\\pard", "\\ql", 0);
    ReplaceString(region, open, "\\keepn ", false);
    text.replace(regionBegin, closeBegin + close.size() - regionBegin, region + "\\par\\pard ");
    return true;
}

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

bool AnchorsIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx, TAnchorTable& anchors) {
    if (!ctx.LiteralReplace) {
        const std::vector<TTagSpan> hits = ScanIn(text, groups, "ANCHOR");
        if (hits.empty()) return false;
        if (CanSweepDirect(text, hits, ctx.Topic.GetName(), false)) {
            std::string out;
            out.reserve(text.size() + hits.size() * 16);
            std::size_t done = 0;
            for (const TTagSpan& hit : hits) {
                if (hit.begin < done) continue;  // in the group of the tag just replaced
                const std::optional<std::string> r =
                    AnchorReplacement(std::string_view(text).substr(hit.begin, hit.end - hit.begin), ctx, anchors);
                if (!r) continue;
                out.append(text, done, hit.begin - done);
                out.append(*r);
                done = hit.end;
            }
            out.append(text, done, std::string::npos);
            text.swap(out);
            return true;
        }
    }
    std::string tag;
    int p = FindTag(text, "ANCHOR", 1, tag);
    if (p < 0) return false;
    ctx.NoteTagByTag();
    while (p > 0) {
        // The first occurrence at or after p is the tag found at p.
        if (const std::optional<std::string> r = AnchorReplacement(tag, ctx, anchors))
            text.replace(static_cast<std::size_t>(p - 1), tag.size(), *r);
        p = FindTag(text, "ANCHOR", p + 1, tag);
    }
    return true;
}

bool LinksIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved,
             bool user) {
    SnapshotPass pass(text, LinkTag(user), LinkClose(user), groups);
    ConvertLinkTags(pass, ctx, unresolved, user);
    return pass.Finish(ctx);
}

// Checks one IMAGE tag; gives its replacement when it is converted.
std::optional<std::string> ImageReplacement(std::string_view tag, const TPassContext& ctx) {
    std::string buffer;
    const std::string_view s = StripRtfView(tag, buffer);
    const std::string_view file = FirstQuotedView(s);
    if (ctx.Checks.GetError(Check::ImageNotFound) && !ctx.Project.FileExistsInSearchPath(file, ctx.Folders)) {
        ctx.Report(Check::ImageNotFound, s);
        return std::nullopt;
    }
    if (file.empty()) {
        ctx.Report(Check::IncompleteTag, s);
        return std::nullopt;
    }
    // The letter after IMAGE, in either case, places the image.
    const char placement = s.size() >= 7 ? AsciiUpper(s[6]) : ' ';
    std::string r = placement == 'L' ? "\\{bml " : placement == 'R' ? "\\{bmr " : "\\{bmc ";
    AppendEscapedRtf(r, file);
    r += "\\}";
    return r;
}

bool ImagesIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx) {
    if (!ctx.LiteralReplace) {
        const std::vector<TTagSpan> hits = ScanIn(text, groups, "IMAGE");
        if (hits.empty()) return false;
        if (CanSweepDirect(text, hits, {}, true)) {
            // A converted tag also replaces every later copy of itself, which
            // then is not looked at again.
            std::unordered_map<std::string_view, std::string> converted;
            std::string out;
            out.reserve(text.size() + hits.size() * 8);
            std::size_t done = 0;
            for (const TTagSpan& hit : hits) {
                if (hit.begin < done) continue;  // in the group of the tag just replaced
                const std::string_view raw = std::string_view(text).substr(hit.begin, hit.end - hit.begin);
                auto it = converted.find(raw);
                if (it == converted.end()) {
                    std::optional<std::string> r = ImageReplacement(raw, ctx);
                    if (!r) continue;
                    it = converted.emplace(raw, std::move(*r)).first;
                }
                out.append(text, done, hit.begin - done);
                out.append(it->second);
                done = hit.end;
            }
            if (converted.empty()) return false;
            out.append(text, done, std::string::npos);
            text.swap(out);
            return true;
        }
    }
    std::string tag;
    int p = FindTag(text, "IMAGE", 1, tag);
    if (p > 0) ctx.NoteTagByTag();
    bool changed = false;
    while (p > 0) {
        if (const std::optional<std::string> r = ImageReplacement(tag, ctx)) {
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
        pass.ReplacePaired(k, *close,
                           "\\{button " + std::string(pass.Hotspot(k, *close)) + ", " + EscapeRtf(macro) + "\\}");
    }
    return pass.Finish(ctx);
}

// The MACRO (or UMACRO) pass.
bool MacrosIn(std::string& text, const TTagGroups* groups, const TPassContext& ctx, bool user) {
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
                           "\\uldb " + std::string(pass.Hotspot(k, *close)) +
                               (user ? "\\ulnone\\v %!" : "\\ulnone\\v !") + EscapeRtf(macro) + "\\v0 ");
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
        pass.ReplaceTag(k, r);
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
        pass.ReplaceTag(k, code);
    }
    return pass.Finish(ctx);
}

}  // namespace

void ConvertNoScroll(std::string& text, const TPassContext& ctx) { NoScrollIn(text, nullptr, ctx); }
void ConvertAnchors(std::string& text, const TPassContext& ctx, TAnchorTable& anchors) {
    AnchorsIn(text, nullptr, ctx, anchors);
}
void ConvertLinks(std::string& text, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved) {
    LinksIn(text, nullptr, ctx, unresolved, false);
}
void ConvertULinks(std::string& text, const TPassContext& ctx, TUnresolvedAnchorTable& unresolved) {
    LinksIn(text, nullptr, ctx, unresolved, true);
}
void ConvertImages(std::string& text, const TPassContext& ctx) { ImagesIn(text, nullptr, ctx); }
void ConvertButtons(std::string& text, const TPassContext& ctx) { ButtonsIn(text, nullptr, ctx); }
void ConvertMacros(std::string& text, const TPassContext& ctx) {
    MacrosIn(text, nullptr, ctx, false);
    MacrosIn(text, nullptr, ctx, true);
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

std::string PreprocessTopic(const TPassContext& ctx, TAnchorTable& anchors, TUnresolvedAnchorTable& unresolved) {
    const std::string footnotes = BuildFootnotes(ctx.Topic);
    std::string text;
    text.reserve(ctx.Topic.Text.size() + footnotes.size());
    text.assign(ctx.Topic.Text);
    // The places where tags can stand are found once for the scans of every
    // pass, and again only after a pass changed the text.
    std::optional<TTagGroups> groups;
    const auto run = [&](auto&& pass) {
        if (!groups) groups.emplace(text);
        if (pass(&*groups)) groups.reset();
    };
    // A table's paragraphs become its rows first, while the text is the
    // editor's own (the later passes write codes of their own). Its rows
    // stand between RTF tags. A row the assembly had to close is always
    // reported, as a warning.
    run([&](const TTagGroups* g) {
        std::vector<std::string> unclosedRows;
        std::optional<std::string> rows;
        if (g->MayHold("RTF")) rows = AssembleTableRows(text, &unclosedRows);
        for (const std::string& row : unclosedRows)
            ctx.Log.AddNext(1, Check::UnclosedTableRow, row, ctx.Topic.Id(), ctx.Topic.Name.View());
        if (!rows) return false;
        text = std::move(*rows);
        return true;
    });
    run([&](const TTagGroups* g) { return NoScrollIn(text, g, ctx); });
    run([&](const TTagGroups* g) { return AnchorsIn(text, g, ctx, anchors); });
    run([&](const TTagGroups* g) { return LinksIn(text, g, ctx, unresolved, false); });
    run([&](const TTagGroups* g) { return LinksIn(text, g, ctx, unresolved, true); });
    run([&](const TTagGroups* g) { return ImagesIn(text, g, ctx); });
    run([&](const TTagGroups* g) { return ButtonsIn(text, g, ctx); });
    run([&](const TTagGroups* g) { return MacrosIn(text, g, ctx, false); });
    run([&](const TTagGroups* g) { return MacrosIn(text, g, ctx, true); });
    run([&](const TTagGroups* g) { return SoundsIn(text, g, ctx); });
    run([&](const TTagGroups* g) { return VideosIn(text, g, ctx); });
    run([&](const TTagGroups* g) { return RtfTagsIn(text, g, ctx); });
    ReplaceAllFrom(text, "&lt;", "<", 0);
    ReplaceAllFrom(text, "&rt;", ">", 0);
    const std::size_t at = text.find("\\viewkind4");
    text.insert(at == std::string::npos ? 0 : at, footnotes);
    return text;
}

void WriteTopicFiles(const TProject& project, const std::string& workFolder, TOutputLog& log,
                     const TCheckSettings& checks) {
    CheckProjectForBuild(project);
    std::vector<TAnchorTable> anchorTables(static_cast<std::size_t>(project.Topics.Count()));
    TUnresolvedAnchorTable unresolved;
    const std::string folder = IncludeBackslash(workFolder);
    const TModuleIndex modules(project.Topics);
    // One listing per image folder for this build; the next build lists again.
    TFolderCache folders;
    std::size_t index = 0;
    for (const auto& node : project.Topics) {
        const TPassContext ctx{project, *node, log, checks, false, &modules, &folders};
        const std::string rtf = PreprocessTopic(ctx, anchorTables[index++], unresolved);
        const std::string path = folder + node->GetName() + ".rtf";
        if (const int err = WriteNewFile(path, rtf); err != 0)
            throw CreateFileAccessError(workFolder, false, WinCodeFromErrno(err, ToFsPath(path)));
    }
    ResolveAnchors(anchorTables, unresolved, log, checks);
}

}  // namespace qm
