#include "formats/cntfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <initializer_list>
#include <iterator>
#include <tuple>
#include <vector>

#include "util/binio.h"
#include "util/cp1252.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "util/textfile.h"

namespace qm {

// ---------------------------------------------------------------- TCntTree

TCntTree::~TCntTree() { Clear(); }

TCntTreeNode* TCntTree::ParentOf(const TCntTreeNode* node) {
    if (!node) return nullptr;
    while (node->PrevSibling) node = node->PrevSibling;
    return node->Parent;
}

TCntTreeNode* TCntTree::LastSibling(TCntTreeNode* node) {
    if (!node) return nullptr;
    while (node->NextSibling) node = node->NextSibling;
    return node;
}

bool TCntTree::IsAncestorOf(const TCntTreeNode* ancestor, const TCntTreeNode* node) {
    for (const TCntTreeNode* p = ParentOf(node); p; p = ParentOf(p))
        if (p == ancestor) return true;
    return false;
}

TCntTreeNode* TCntTree::NextInPreorder(const TCntTreeNode* node) {
    if (!node) return nullptr;
    if (node->FirstChild) return node->FirstChild;
    while (node && !node->NextSibling) node = ParentOf(node);
    return node ? node->NextSibling : nullptr;
}

int TCntTree::SubtreeSize(const TCntTreeNode* node) {
    int n = 1;
    const TCntTreeNode* cur = node->FirstChild;
    while (cur) {
        ++n;
        if (cur->FirstChild) {
            cur = cur->FirstChild;
            continue;
        }
        while (cur && !cur->NextSibling) {
            cur = ParentOf(cur);
            if (cur == node) cur = nullptr;
        }
        if (cur) cur = cur->NextSibling;
    }
    return n;
}

namespace {
constexpr std::size_t kNodeBlock = 256;
}  // namespace

TCntTreeNode* TCntTree::NewNode() {
    if (!spare_.empty()) {
        TCntTreeNode* node = spare_.back();
        spare_.pop_back();
        return node;
    }
    if (blocks_.empty() || lastBlockUsed_ == kNodeBlock) {
        blocks_.push_back({std::make_unique<TCntTreeNode[]>(kNodeBlock), std::make_unique<TCntNode[]>(kNodeBlock)});
        lastBlockUsed_ = 0;
    }
    const std::size_t i = lastBlockUsed_++;
    TCntTreeNode* node = &blocks_.back().Nodes[i];
    node->Item = &blocks_.back().Entries[i];
    return node;
}

TCntTreeNode* TCntTree::NewNode(std::unique_ptr<TCntNode> item) {
    TCntTreeNode* node = NewNode();
    *node->Item = std::move(*item);
    return node;
}

void TCntTree::FreeNode(TCntTreeNode* node) {
    TCntNode* entry = node->Item;
    *entry = TCntNode();
    *node = TCntTreeNode();
    node->Item = entry;
    spare_.push_back(node);
}

void TCntTree::FreeSubtree(TCntTreeNode* node) {
    // An explicit stack: a file may describe a tree far deeper than the call stack.
    std::vector<TCntTreeNode*> pending{node};
    while (!pending.empty()) {
        TCntTreeNode* n = pending.back();
        pending.pop_back();
        for (TCntTreeNode* c = n->FirstChild; c; c = c->NextSibling) pending.push_back(c);
        FreeNode(n);
    }
}

void TCntTree::Clear() {
    // Every node goes, with its entry, at once.
    blocks_.clear();
    spare_.clear();
    lastBlockUsed_ = 0;
    first_ = nullptr;
    count_ = 0;
}

void TCntTree::Unlink(TCntTreeNode* node) {
    TCntTreeNode* prev = node->PrevSibling;
    TCntTreeNode* next = node->NextSibling;
    if (prev) {
        prev->NextSibling = next;
    } else {
        TCntTreeNode* parent = node->Parent;
        if (parent)
            parent->FirstChild = next;
        else
            first_ = next;
        if (next) next->Parent = parent;
    }
    if (next) next->PrevSibling = prev;
    node->PrevSibling = node->NextSibling = node->Parent = nullptr;
}

void TCntTree::LinkBefore(TCntTreeNode* node, TCntTreeNode* target) {
    TCntTreeNode* prev = target->PrevSibling;
    node->PrevSibling = prev;
    node->NextSibling = target;
    target->PrevSibling = node;
    if (prev) {
        prev->NextSibling = node;
        node->Parent = nullptr;
    } else {
        node->Parent = target->Parent;
        target->Parent = nullptr;
        if (node->Parent)
            node->Parent->FirstChild = node;
        else
            first_ = node;
    }
}

void TCntTree::LinkAfter(TCntTreeNode* node, TCntTreeNode* target) {
    TCntTreeNode* next = target->NextSibling;
    node->PrevSibling = target;
    node->NextSibling = next;
    node->Parent = nullptr;
    target->NextSibling = node;
    if (next) next->PrevSibling = node;
}

void TCntTree::LinkLastChild(TCntTreeNode* node, TCntTreeNode* parent) {
    TCntTreeNode* head = parent ? parent->FirstChild : first_;
    if (head) {
        LinkAfter(node, LastSibling(head));
        return;
    }
    node->PrevSibling = node->NextSibling = nullptr;
    node->Parent = parent;
    if (parent)
        parent->FirstChild = node;
    else
        first_ = node;
}

TCntTreeNode* TCntTree::AddChild(TCntTreeNode* parent, std::unique_ptr<TCntNode> item) {
    if (!item) return nullptr;
    if (parent && parent->Item->Kind != TCntNodeKind::Book) return nullptr;
    TCntTreeNode* node = NewNode(std::move(item));
    LinkLastChild(node, parent);
    ++count_;
    return node;
}

TCntTreeNode* TCntTree::AppendAfter(TCntTreeNode* parent, TCntTreeNode* last) {
    TCntTreeNode* node = NewNode();
    if (last) {
        LinkAfter(node, last);
    } else {
        node->Parent = parent;
        if (parent)
            parent->FirstChild = node;
        else
            first_ = node;
    }
    ++count_;
    return node;
}

TCntTreeNode* TCntTree::GetNode(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    TCntTreeNode* n = first_;
    for (int i = 0; n && i < index; ++i) n = NextInPreorder(n);
    return n;
}

TCntNode* TCntTree::GetItem(int index) const {
    TCntTreeNode* n = GetNode(index);
    return n ? n->Item : nullptr;
}

int TCntTree::IndexOf(const TCntTreeNode* node) const {
    if (!node) return -1;
    int i = 0;
    for (const TCntTreeNode* n = first_; n; n = NextInPreorder(n), ++i)
        if (n == node) return i;
    return -1;
}

TCntTreeNode* TCntTree::GetParent(int index) const { return ParentOf(GetNode(index)); }

int TCntTree::LevelOf(const TCntTreeNode* node) const {
    if (!node) return 0;
    int level = 1;
    for (const TCntTreeNode* p = ParentOf(node); p; p = ParentOf(p)) ++level;
    return level;
}

int TCntTree::GetLevel(const TCntNode* item) const {
    if (!item) return 0;
    for (const TCntTreeNode* n = first_; n; n = NextInPreorder(n))
        if (n->Item == item) return LevelOf(n);
    return 0;
}

TCntTreeNode* TCntTree::Insert(std::unique_ptr<TCntNode> item, int index) {
    if (!item) return nullptr;
    TCntTreeNode* target = GetNode(index);
    if (!target) return nullptr;
    TCntTreeNode* node = NewNode(std::move(item));
    LinkBefore(node, target);
    ++count_;
    return node;
}

int TCntTree::Delete(int index) {
    TCntTreeNode* node = GetNode(index);
    if (!node) return 0;
    const int removed = SubtreeSize(node);
    Unlink(node);
    FreeSubtree(node);
    count_ -= removed;
    return removed;
}

bool TCntTree::MoveUp(int index) {
    TCntTreeNode* node = GetNode(index);
    if (!node || !node->PrevSibling) return false;
    TCntTreeNode* prev = node->PrevSibling;
    Unlink(node);
    LinkBefore(node, prev);
    return true;
}

bool TCntTree::MoveDown(int index) {
    TCntTreeNode* node = GetNode(index);
    if (!node || !node->NextSibling) return false;
    TCntTreeNode* next = node->NextSibling;
    Unlink(next);
    LinkBefore(next, node);
    return true;
}

bool TCntTree::MoveLeft(int index) {
    TCntTreeNode* node = GetNode(index);
    TCntTreeNode* parent = ParentOf(node);
    if (!parent) return false;
    Unlink(node);
    LinkAfter(node, parent);
    return true;
}

bool TCntTree::MoveRight(int index) {
    TCntTreeNode* node = GetNode(index);
    if (!node) return false;
    // Only a book can hold children, so the node goes into the nearest earlier
    // sibling book.
    for (TCntTreeNode* p = node->PrevSibling; p; p = p->PrevSibling) {
        if (p->Item->Kind == TCntNodeKind::Book) {
            Unlink(node);
            LinkLastChild(node, p);
            return true;
        }
    }
    return false;
}

bool TCntTree::Move(TCntTreeNode* node, int index) {
    if (!node || index == -1) return false;
    const int own = IndexOf(node);
    if (own < 0 || index == own) return false;
    TCntTreeNode* target = GetNode(index);
    if (!target || IsAncestorOf(node, target)) return false;
    Unlink(node);
    if (index < own)
        LinkBefore(node, target);
    else
        LinkAfter(node, target);
    return true;
}

// ------------------------------------------------------------- TCntExDatas

void TCntExDatas::Clear() {
    IndexFiles.clear();
    LinkFiles.clear();
    Tabs.clear();
}

void TCntExDatas::Assign(const TCntExDatas& other) {
    if (&other == this) return;
    IndexFiles = other.IndexFiles;
    LinkFiles = other.LinkFiles;
    Tabs = other.Tabs;
}

namespace {

template <typename T>
bool CopyAt(const std::vector<T>& list, int i, T& out) {
    if (i < 0 || static_cast<std::size_t>(i) >= list.size()) return false;
    out = list[static_cast<std::size_t>(i)];
    return true;
}

}  // namespace

bool TCntExDatas::GetIndexFile(int i, TIndexFile& out) const { return CopyAt(IndexFiles, i, out); }
bool TCntExDatas::GetLinkFile(int i, TLinkFile& out) const { return CopyAt(LinkFiles, i, out); }
bool TCntExDatas::GetTab(int i, TTab& out) const { return CopyAt(Tabs, i, out); }

// ----------------------------------------------------------------- TCntFile

namespace {

bool StartsWithText(std::string_view line, std::string_view prefix) {
    return line.size() >= prefix.size() && SameText(line.substr(0, prefix.size()), prefix);
}

std::string After(std::string_view s, std::size_t n) { return n < s.size() ? std::string(s.substr(n)) : std::string(); }

// Cuts a ";comment" tail off a header line; the line keeps its trimmed front.
std::string CutComment(std::string_view line, std::string& comment) {
    const std::size_t semi = line.find(';');
    if (semi == std::string_view::npos) return std::string(line);
    comment = line.substr(semi + 1);
    return Trim(line.substr(0, semi));
}

// Levels beyond this are all "deeper than any open book", which is all they
// can mean; the cap only keeps the arithmetic in range.
constexpr int kLevelCap = 1000000000;

void SplitTopicRef(std::string_view ref, TCntNode& node) {
    // "id@file>window": the file runs from the first "@" to the next ">", the
    // window is everything after that ">". Without an "@" before the first
    // ">", all after the ">" is the window. This is exactly what the writer
    // puts back, so entries keep their text through a load and save.
    const std::size_t at = ref.find('@');
    const std::size_t gt = ref.find('>');
    if (at != std::string_view::npos && (gt == std::string_view::npos || at < gt)) {
        node.TopicId = ref.substr(0, at);
        const std::size_t end = ref.find('>', at + 1);
        node.HelpFile = ref.substr(at + 1, end == std::string_view::npos ? std::string_view::npos : end - at - 1);
        if (end != std::string_view::npos) node.Window = ref.substr(end + 1);
    } else if (gt != std::string_view::npos) {
        node.TopicId = ref.substr(0, gt);
        node.Window = ref.substr(gt + 1);
    } else {
        node.TopicId = ref;
    }
}

}  // namespace

void TCntFile::Clear() {
    Tree.Clear();
    ExDatas.Clear();
    FileName.clear();
    BaseFile.clear();
    Title.clear();
    BaseWindow.clear();
    Modified = false;
    lastError_.clear();
}

// Reads the lines of contents text into a file's tree and header fields, a
// line at a time, so that a file can be read a piece at a time.
class TCntLineReader {
public:
    explicit TCntLineReader(TCntFile& file) : file_(file), tree_(file.Tree) { tree_.Clear(); }

    // Reads every line of `text`, whose last line is complete; CR, LF and
    // CR LF end a line.
    void Lines(std::string_view view) {
        for (std::size_t start = 0; start < view.size();) {
            // The line ends at its first CR or LF; memchr finds them fastest.
            std::size_t end = view.find('\n', start);
            if (end == std::string_view::npos) end = view.size();
            if (const void* cr = std::memchr(view.data() + start, '\r', end - start))
                end = static_cast<std::size_t>(static_cast<const char*>(cr) - view.data());
            const std::string_view line = view.substr(start, end - start);
            start = end + (end + 1 < view.size() && view[end] == '\r' && view[end + 1] == '\n' ? 2 : 1);
            Line(line);
        }
    }

    // Whether the text read as a contents file: some line was read, or no
    // line held anything but blanks.
    bool Read() const { return anyRead_ || !anyText_; }

private:
    struct Open {
        TCntTreeNode* book;
        TCntTreeNode* last;
    };

    // A new entry at the end of the open book; its fields are filled in place.
    TCntTreeNode* Append(TCntNodeKind kind) {
        TCntTreeNode* node;
        if (open_.empty()) {
            node = topLast_ = tree_.AppendAfter(nullptr, topLast_);
        } else {
            Open& o = open_.back();
            node = o.last = tree_.AppendAfter(o.book, o.last);
        }
        node->Item->Kind = kind;
        return node;
    }

    void Line(std::string_view line) {
        if (line.empty()) return;
        if (!anyText_ && !Trim(line).empty()) anyText_ = true;
        if (line[0] == ';') {
            anyRead_ = true;
            Append(TCntNodeKind::Comment)->Item->Title = line.substr(1);
            return;
        }
        if (line[0] == ':') {
            if (StartsWithText(line, ":base ")) {
                anyRead_ = true;
                const std::string rest = After(line, 6);
                const std::size_t gt = rest.find('>');
                file_.BaseFile = rest.substr(0, gt);
                file_.BaseWindow = gt == std::string::npos ? std::string() : rest.substr(gt + 1);
            } else if (StartsWithText(line, ":include ")) {
                anyRead_ = true;
                // An include stands on level 1, and so does what follows it
                // until the next book.
                open_.clear();
                Append(TCntNodeKind::Include)->Item->HelpFile = After(line, 9);
            } else if (StartsWithText(line, ":index ")) {
                std::string comment;
                const std::string l = CutComment(line, comment);
                const std::size_t eq = l.find('=');
                if (eq != std::string::npos && eq >= 7) {
                    anyRead_ = true;
                    file_.ExDatas.IndexFiles.push_back({l.substr(7, eq - 7), l.substr(eq + 1), comment});
                }
            } else if (StartsWithText(line, ":link ")) {
                std::string comment;
                const std::string l = CutComment(line, comment);
                anyRead_ = true;
                file_.ExDatas.LinkFiles.push_back({After(l, 6), comment});
            } else if (StartsWithText(line, ":tab ")) {
                std::string comment;
                const std::string l = CutComment(line, comment);
                const std::size_t eq = l.find('=');
                if (eq != std::string::npos && eq >= 5) {
                    anyRead_ = true;
                    file_.ExDatas.Tabs.push_back({l.substr(5, eq - 5), l.substr(eq + 1), comment});
                }
            } else if (StartsWithText(line, ":title ")) {
                anyRead_ = true;
                file_.Title = After(line, 7);
            }
            return;
        }
        if (line[0] < '0' || line[0] > '9') return;
        anyRead_ = true;

        // A numbered entry: the level is every digit written, then one blank.
        std::size_t i = 0;
        int level = 0;
        while (i < line.size() && line[i] >= '0' && line[i] <= '9') {
            level = level >= kLevelCap / 10 ? kLevelCap : level * 10 + (line[i] - '0');
            ++i;
        }
        if (level < 1) level = 1;
        if (i < line.size() && line[i] == ' ') ++i;
        const std::string_view body = i < line.size() ? line.substr(i) : std::string_view();

        const std::size_t eq = body.find('=');
        const TCntNodeKind kind = eq == std::string_view::npos                  ? TCntNodeKind::Book
                                  : eq + 1 < body.size() && body[eq + 1] == '!' ? TCntNodeKind::Macro
                                                                                : TCntNodeKind::Topic;

        // Every numbered entry goes under the open book one level above it.
        // Levels never jump: a deeper digit than the open books allow goes
        // just below the deepest one.
        const std::size_t depth = std::min(static_cast<std::size_t>(level), open_.size() + 1);
        open_.resize(depth - 1);
        TCntTreeNode* node = Append(kind);
        TCntNode* item = node->Item;
        if (kind == TCntNodeKind::Book) {
            item->Title = body;
            open_.push_back({node, nullptr});
        } else if (kind == TCntNodeKind::Macro) {
            item->Title = body.substr(0, eq);
            std::size_t m = eq + 2;
            if (m < body.size() && body[m] == ' ') ++m;
            item->Macro = After(body, m);
        } else {
            item->Title = body.substr(0, eq);
            SplitTopicRef(body.substr(eq + 1), *item);
        }
    }

    TCntFile& file_;
    TCntTree& tree_;
    bool anyRead_ = false;
    bool anyText_ = false;
    // The books open at the current line, level 1 first, each with its last
    // child so that appending stays cheap on wide trees.
    std::vector<Open> open_;
    TCntTreeNode* topLast_ = nullptr;
};

namespace {

// An editor's UTF-8 mark would otherwise hide the first line.
std::string_view WithoutUtf8Mark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

}  // namespace

bool TCntFile::ParseText(const std::string& text) {
    TCntLineReader reader(*this);
    reader.Lines(WithoutUtf8Mark(text));
    return reader.Read();
}

bool TCntFile::ReadFrom(const DiskPath& name) {
    // A piece at a time through one buffer: the whole file is never held, so
    // a large file's open touches no more fresh memory than its entries take.
    FileReader file(name, kMaxFileBytes);
    TCntLineReader reader(*this);
    std::string buffer(std::size_t{64} << 10, '\0');
    std::size_t held = 0;  // bytes of an unfinished line at the front
    std::uintmax_t total = 0;
    bool first = true;
    for (;;) {
        // A line longer than the buffer makes it grow.
        if (held == buffer.size()) buffer.resize(buffer.size() * 2);
        const std::size_t got = file.Read(buffer.data() + held, buffer.size() - held);
        total += got;
        // The file grew after it was opened.
        if (total > kMaxFileBytes) throw CreateFileTooLargeError(name.MessageText(), kMaxFileBytes);
        std::string_view view(buffer.data(), held + got);
        if (first && (view.size() >= 3 || got == 0)) {
            view = WithoutUtf8Mark(view);
            first = false;
        }
        if (got == 0) {
            reader.Lines(view);
            return reader.Read();
        }
        if (first) {
            held = view.size();
            continue;
        }
        // Up to the last line end: a CR LF cut in two reads as an empty line
        // more, which is skipped as any empty line is.
        const std::size_t end = view.find_last_of("\r\n");
        if (end == std::string_view::npos) {
            held = view.size();
            if (view.data() != buffer.data()) std::memmove(buffer.data(), view.data(), held);
            continue;
        }
        reader.Lines(view.substr(0, end + 1));
        held = view.size() - end - 1;
        std::memmove(buffer.data(), view.data() + end + 1, held);
    }
}

bool TCntFile::LoadFromFile(const DiskPath& name) {
    Tree.Clear();
    lastError_.clear();
    try {
        if (!ReadFrom(name)) {
            // Nothing was read, so nothing but the (empty) tree was touched.
            Tree.Clear();
            lastError_ =
                "\"" + QuoteInput(name.MessageText()) + "\" holds nothing that can be read as a contents file.";
            return false;
        }
    } catch (const std::exception& e) {
        Tree.Clear();
        lastError_ = e.what();
        return false;
    }
    FileName = name;
    return true;
}

namespace {
// Whether `window` names the main window, blanks around it aside: an entry
// written without one opens there too.
bool IsMainWindow(std::string_view window) {
    std::size_t b = 0, e = window.size();
    while (b < e && static_cast<unsigned char>(window[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(window[e - 1]) <= 0x20) --e;
    return SameText(window.substr(b, e - b), "main");
}
}  // namespace

// ------------------------------------------------------- what a line can hold

namespace {

// Whether a field of kind `field` refuses `c` as its character number `i`.
bool Refuses(TCntField field, char32_t c, std::size_t i) {
    if (c == U'\r' || c == U'\n') return true;
    if (c != U'?' && CodePointToCp1252(c) == '?') return true;
    switch (field) {
        case TCntField::EntryTitle: return c == U'=';
        case TCntField::TopicId: return c == U'@' || c == U'>' || (i == 0 && c == U'!');
        case TCntField::HelpFileName: return c == U'>';
        case TCntField::HeaderName: return c == U'=' || c == U';';
        case TCntField::HeaderFile: return c == U';';
        case TCntField::Text: return false;
    }
    return false;
}

constexpr std::size_t kFieldKinds = static_cast<std::size_t>(TCntField::Text) + 1;

// Per kind of field, per byte of model text: whether the field refuses it
// as its first character ([0]) and anywhere else ([1]). A save checks every
// field of every entry, so a byte is one look-up.
using TRefusedTable = std::array<std::array<std::array<bool, 256>, kFieldKinds>, 2>;
const TRefusedTable& RefusedBytes() {
    static const auto table = [] {
        TRefusedTable t{};
        for (std::size_t at = 0; at < 2; ++at)
            for (std::size_t f = 0; f < kFieldKinds; ++f)
                for (int b = 0; b < 256; ++b)
                    t[at][f][static_cast<std::size_t>(b)] =
                        Refuses(static_cast<TCntField>(f), Cp1252ToCodePoint(static_cast<unsigned char>(b)), at);
        return t;
    }();
    return table;
}

}  // namespace

std::optional<char32_t> CntRefusedChar(TCntField field, std::u32string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (Refuses(field, text[i], i)) return text[i];
    return std::nullopt;
}

namespace {

// Eight bytes at a time, for the common case of plain text: a word is let
// through whole when none of its bytes is a control character, none has the
// high bit, and none is one of the printable bytes the field refuses. Any
// other word is looked at byte by byte through the table.
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t HasZeroByte(std::uint64_t v) { return (v - kOnes) & ~v & kHighBits; }

// Per kind of field, the printable ASCII bytes it refuses past its first
// byte, each repeated across a word (at most four; unused ones repeat one).
using TRefusedWords = std::array<std::array<std::uint64_t, 4>, kFieldKinds>;
const TRefusedWords& RefusedWords() {
    static const auto words = [] {
        TRefusedWords w{};
        const TRefusedTable& table = RefusedBytes();
        for (std::size_t f = 0; f < kFieldKinds; ++f) {
            std::vector<unsigned char> found;
            for (int b = 0x20; b < 0x80; ++b)
                if (table[1][f][static_cast<std::size_t>(b)]) found.push_back(static_cast<unsigned char>(b));
            // None refused: a byte of 0 stands in, which the control test catches anyway.
            if (found.empty()) found.push_back(0);
            if (found.size() > 4) std::terminate();  // the fields refuse two at most
            for (std::size_t k = 0; k < 4; ++k) w[f][k] = kOnes * found[std::min(k, found.size() - 1)];
        }
        return w;
    }();
    return words;
}

}  // namespace

namespace {

// The place of the first byte of `text` that a field of kind `field` refuses;
// npos when there is none.
std::size_t RefusedAt(TCntField field, std::string_view text) {
    if (text.empty()) return std::string_view::npos;
    const TRefusedTable& table = RefusedBytes();
    if (table[0][static_cast<std::size_t>(field)][static_cast<unsigned char>(text[0])]) return 0;
    const std::array<bool, 256>& refused = table[1][static_cast<std::size_t>(field)];
    const std::array<std::uint64_t, 4>& specials = RefusedWords()[static_cast<std::size_t>(field)];
    std::size_t i = 1;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t x;
        std::memcpy(&x, text.data() + i, 8);
        const std::uint64_t odd = (x & kHighBits) | ((x - kOnes * 0x20) & ~x & kHighBits) |
                                  HasZeroByte(x ^ specials[0]) | HasZeroByte(x ^ specials[1]) |
                                  HasZeroByte(x ^ specials[2]) | HasZeroByte(x ^ specials[3]);
        if (!odd) continue;
        for (std::size_t k = i; k < i + 8; ++k)
            if (refused[static_cast<unsigned char>(text[k])]) return k;
    }
    for (; i < text.size(); ++i)
        if (refused[static_cast<unsigned char>(text[i])]) return i;
    return std::string_view::npos;
}

bool FieldHolds(TCntField field, std::string_view text) { return RefusedAt(field, text) == std::string_view::npos; }

}  // namespace

std::optional<char32_t> CntRefusedChar(TCntField field, std::string_view text) {
    const std::size_t at = RefusedAt(field, text);
    if (at == std::string_view::npos) return std::nullopt;
    return Cp1252ToCodePoint(static_cast<unsigned char>(text[at]));
}

// ------------------------------------------------------------ saving

namespace {

// A byte-word with every byte that is a control character, has the high bit
// or is one of the first `n` of `specials` flagged (and maybe a byte after a
// flagged one): what may be refused, to be looked at byte by byte.
template <int n>
std::uint64_t OddBytes(std::uint64_t x, const std::array<std::uint64_t, 4>& specials) {
    std::uint64_t odd = (x & kHighBits) | ((x - kOnes * 0x20) & ~x & kHighBits);
    for (int k = 0; k < n; ++k) odd |= HasZeroByte(x ^ specials[static_cast<std::size_t>(k)]);
    return odd;
}

// How each kind of field is checked as it is copied: the bytes it refuses
// first, and the printable ASCII bytes it refuses anywhere, as words.
struct TFieldScan {
    const std::array<bool, 256>* first = nullptr;
    const std::array<bool, 256>* rest = nullptr;
    std::array<std::uint64_t, 4> specials{};
    int count = 0;
};

const std::array<TFieldScan, kFieldKinds>& FieldScans() {
    static const auto scans = [] {
        std::array<TFieldScan, kFieldKinds> out{};
        for (std::size_t f = 0; f < kFieldKinds; ++f) {
            out[f].first = &RefusedBytes()[0][f];
            out[f].rest = &RefusedBytes()[1][f];
            out[f].specials = RefusedWords()[f];
            for (int b = 0x20; b < 0x80; ++b) out[f].count += RefusedBytes()[1][f][static_cast<std::size_t>(b)] ? 1 : 0;
        }
        return out;
    }();
    return scans;
}

// The lines of a contents file, written straight into one buffer: a large
// file's save makes no string per line. A line is made by Room (its length),
// then its parts, then End.
class TLineBuffer {
public:
    // Into `out`, all of it; with a sink, `out` is a chunk handed to the sink
    // each time it is full, so a save holds no copy of the whole file.
    TLineBuffer(std::string& out, std::size_t expected, const ByteSink* sink = nullptr)
        : out_(out), sink_(sink), scans_(FieldScans()) {
        out_.resize(sink ? kChunk : expected);
        p_ = out_.data();
    }
    void Room(std::size_t n) {
        n += 2;
        if (static_cast<std::size_t>(out_.data() + out_.size() - p_) < n) {
            auto used = static_cast<std::size_t>(p_ - out_.data());
            if (sink_ && used) {
                (*sink_)(std::string_view(out_.data(), used));
                used = 0;
            }
            if (out_.size() - used < n) out_.resize(std::max(2 * out_.size(), used + n));
            p_ = out_.data() + used;
        }
    }
    void Put(std::string_view s) {
        std::memcpy(p_, s.data(), s.size());
        p_ += s.size();
    }
    void Put(char c) { *p_++ = c; }
    // Copies a field of kind `field`; with `check`, false when the field
    // cannot hold one of its characters. Each word is checked as it is
    // copied; only a word that may hold a refused byte is looked at closer.
    template <bool check>
    bool Field(TCntField field, std::string_view s) {
        if constexpr (!check) {
            Put(s);
            return true;
        }
        const TFieldScan& scan = scans_[static_cast<std::size_t>(field)];
        switch (scan.count) {
            case 0: return Copy<0>(scan, field, s);
            case 1: return Copy<1>(scan, field, s);
            case 2: return Copy<2>(scan, field, s);
            case 3: return Copy<3>(scan, field, s);
            default: return Copy<4>(scan, field, s);
        }
    }
    void End() {
        *p_++ = '\r';
        *p_++ = '\n';
    }
    void Finish() {
        out_.resize(static_cast<std::size_t>(p_ - out_.data()));
        if (sink_ && !out_.empty()) (*sink_)(out_);
    }

private:
    template <int n>
    bool Copy(const TFieldScan& scan, TCntField field, std::string_view s) {
        const std::size_t size = s.size();
        if (size == 0) return true;
        if ((*scan.first)[static_cast<unsigned char>(s[0])]) return false;
        if (size < 8) {
            // Short fields (ids, most file names) byte by byte: the table is exact.
            const std::array<bool, 256>& refused = *scan.rest;
            bool bad = false;
            for (std::size_t i = 0; i < size; ++i) {
                p_[i] = s[i];
                bad |= refused[static_cast<unsigned char>(s[i])];
            }
            p_ += size;
            return !bad;
        }
        std::uint64_t odd = 0;
        std::uint64_t x;
        for (std::size_t i = 0; i + 8 <= size; i += 8) {
            std::memcpy(&x, s.data() + i, 8);
            std::memcpy(p_ + i, &x, 8);
            odd |= OddBytes<n>(x, scan.specials);
        }
        if (size % 8) {
            // The last eight bytes again, overlapping the words before.
            std::memcpy(&x, s.data() + size - 8, 8);
            std::memcpy(p_ + size - 8, &x, 8);
            odd |= OddBytes<n>(x, scan.specials);
        }
        p_ += size;
        return !odd || FieldHolds(field, s);
    }

    static constexpr std::size_t kChunk = std::size_t{64} << 10;
    std::string& out_;
    const ByteSink* sink_;
    const std::array<TFieldScan, kFieldKinds>& scans_;
    char* p_;
};

// The file's text into `out`. With `check`, every field CntFileFault looks at
// is checked as it is copied, in CntFileFault's order, and the walk stops at
// the first that its line cannot hold (false): the save's one walk over the
// entries.
template <bool check>
bool MakeText(const TCntFile& f, std::string& out, const ByteSink* sink = nullptr) {
    using namespace std::string_view_literals;
    const auto holds = [](TCntField field, const std::string& text) { return !check || FieldHolds(field, text); };
    if (!holds(TCntField::Text, f.Title) || !holds(TCntField::HelpFileName, f.BaseFile) ||
        !holds(TCntField::Text, f.BaseWindow))
        return false;
    // About the length of a line of a large file, so that one allocation is the rule.
    TLineBuffer b(out, 48 * static_cast<std::size_t>(f.Tree.Count()) + 256, sink);
    const auto line = [&b](std::initializer_list<std::string_view> parts) {
        std::size_t n = 0;
        for (const std::string_view part : parts) n += part.size();
        b.Room(n);
        for (const std::string_view part : parts) b.Put(part);
        b.End();
    };
    if (!f.Title.empty()) line({":TITLE "sv, f.Title});
    if (!f.BaseFile.empty()) line({":BASE "sv, f.BaseFile, f.BaseWindow.empty() ? ""sv : ">"sv, f.BaseWindow});
    const auto withComment = [](const std::string& comment) { return comment.empty() ? ""sv : ";"sv; };
    for (const TLinkFile& l : f.ExDatas.LinkFiles) {
        if (!holds(TCntField::HeaderFile, l.HelpFile) || !holds(TCntField::Text, l.Comment)) return false;
        line({":LINK "sv, l.HelpFile, withComment(l.Comment), l.Comment});
    }
    for (const TIndexFile& x : f.ExDatas.IndexFiles) {
        if (!holds(TCntField::HeaderName, x.Title) || !holds(TCntField::HeaderFile, x.HelpFile) ||
            !holds(TCntField::Text, x.Comment))
            return false;
        line({":INDEX "sv, x.Title, "="sv, x.HelpFile, withComment(x.Comment), x.Comment});
    }
    for (const TTab& t : f.ExDatas.Tabs) {
        if (!holds(TCntField::HeaderName, t.TabName) || !holds(TCntField::HeaderFile, t.DllName) ||
            !holds(TCntField::Text, t.Comment))
            return false;
        line({":TAB "sv, t.TabName, "="sv, t.DllName, withComment(t.Comment), t.Comment});
    }

    // Preorder walk keeping the open books (so going up walks no sibling
    // chain) and the level; its digits are made again only when it changes.
    std::vector<const TCntTreeNode*> books;
    const TCntTreeNode* node = f.Tree.First();
    int level = 1;
    char digits[16] = "1";
    std::string_view lv(digits, 1);
    while (node) {
        const TCntNode& e = *node->Item;
        switch (e.Kind) {
            case TCntNodeKind::Book:
                b.Room(lv.size() + 1 + e.Title.size());
                b.Put(lv);
                b.Put(' ');
                if (!b.Field<check>(TCntField::EntryTitle, e.Title)) return false;
                break;
            case TCntNodeKind::Topic: {
                // The window is checked even where it is not written (the main window).
                const bool window = !e.Window.empty() && !IsMainWindow(e.Window);
                b.Room(lv.size() + 4 + e.Title.size() + e.TopicId.size() + e.HelpFile.size() + e.Window.size());
                b.Put(lv);
                b.Put(' ');
                if (!b.Field<check>(TCntField::EntryTitle, e.Title)) return false;
                b.Put('=');
                if (!b.Field<check>(TCntField::TopicId, e.TopicId)) return false;
                if (!e.HelpFile.empty()) b.Put('@');
                if (!b.Field<check>(TCntField::HelpFileName, e.HelpFile)) return false;
                if (window) {
                    b.Put('>');
                    b.Put(e.Window);
                }
                if (check && !FieldHolds(TCntField::Text, e.Window)) return false;
                break;
            }
            case TCntNodeKind::Macro:
                b.Room(lv.size() + 4 + e.Title.size() + e.Macro.size());
                b.Put(lv);
                b.Put(' ');
                if (!b.Field<check>(TCntField::EntryTitle, e.Title)) return false;
                b.Put("=! "sv);
                if (!b.Field<check>(TCntField::Text, e.Macro)) return false;
                break;
            case TCntNodeKind::Include:
                b.Room(9 + e.HelpFile.size());
                b.Put(":INCLUDE "sv);
                if (!b.Field<check>(TCntField::Text, e.HelpFile)) return false;
                break;
            case TCntNodeKind::Comment:
                b.Room(1 + e.Title.size());
                b.Put(';');
                if (!b.Field<check>(TCntField::Text, e.Title)) return false;
                break;
        }
        b.End();
        const int was = level;
        if (node->FirstChild) {
            books.push_back(node);
            node = node->FirstChild;
            ++level;
        } else {
            while (node && !node->NextSibling) {
                node = books.empty() ? nullptr : books.back();
                if (!books.empty()) books.pop_back();
                --level;
            }
            if (node) node = node->NextSibling;
        }
        if (level != was) {
            const auto r = std::to_chars(std::begin(digits), std::end(digits), level);
            lv = std::string_view(digits, static_cast<std::size_t>(r.ptr - digits));
        }
    }
    b.Finish();
    return true;
}

}  // namespace

std::string TCntFile::ToText() const {
    std::string out;
    MakeText<false>(*this, out);
    return out;
}

bool TCntFile::SaveToFile(const DiskPath& name) {
    const DiskPath target = name.empty() ? FileName : name;
    lastError_.clear();
    // The dialogs refuse what a line cannot hold; this is the last net, so a
    // file never reads back other than it was written. The text is checked as
    // it is made and written; a field refused ends the write (the old file
    // stays), and only then is the file walked again, for its message, which
    // goes before any trouble with the file itself.
    struct Refused {};
    const auto refusal = [&]() -> bool {
        const std::string fault = CntFileFault(*this);
        if (fault.empty()) return false;
        lastError_ = "Cannot save " + QuoteInput(target.MessageText()) + ". " + fault;
        return true;
    };
    try {
        WriteFileAtomic(target, [this](const ByteSink& sink) {
            std::string chunk;
            if (!MakeText<true>(*this, chunk, &sink)) throw Refused{};
        });
    } catch (const Refused&) {
        refusal();
        return false;
    } catch (const EFileAccess& e) {
        // Reported in the access form, naming the file, with the failing code.
        if (!refusal()) lastError_ = CreateFileAccessError(target.MessageText(), true, e.code()).what();
        return false;
    } catch (const std::exception& e) {
        if (!refusal()) lastError_ = e.what();
        return false;
    }
    FileName = target;
    return true;
}

namespace {

std::string Fill(std::string_view pattern, std::string_view one, std::string_view two = {}) {
    std::string out(pattern);
    ReplaceString(out, "%1", one, false);
    ReplaceString(out, "%2", two, false);
    return out;
}

std::optional<TCntFault> FieldFault(const char* name, TCntField field, const std::string& text) {
    if (const auto c = CntRefusedChar(field, text)) return TCntFault{name, *c};
    return std::nullopt;
}

// "The <label> cannot hold ..." for a fault found in model text, whose
// characters are all Windows-1252.
std::string FaultText(const std::string& label, const TCntFault& fault) {
    return CntRefusalText(label, CodePointToCp1252(fault.Char));
}

std::string Quoted(std::string_view s) { return "\"" + QuoteInput(s) + "\""; }

}  // namespace

std::string CntRefusalText(std::string_view label, char c) {
    if (c == '\r' || c == '\n') return Fill(kMsgCntLineBreak, label);
    return Fill(kMsgCntRefusedChar, label, std::string_view(&c, 1));
}

std::optional<TCntFault> CntEntryFault(const TCntNode& e) {
    std::optional<TCntFault> f;
    switch (e.Kind) {
        case TCntNodeKind::Book: f = FieldFault("title", TCntField::EntryTitle, e.Title); break;
        case TCntNodeKind::Topic:
            if (!(f = FieldFault("title", TCntField::EntryTitle, e.Title)) &&
                !(f = FieldFault("topic id", TCntField::TopicId, e.TopicId)) &&
                !(f = FieldFault("help file", TCntField::HelpFileName, e.HelpFile)))
                f = FieldFault("window", TCntField::Text, e.Window);
            break;
        case TCntNodeKind::Macro:
            if (!(f = FieldFault("title", TCntField::EntryTitle, e.Title)))
                f = FieldFault("macro", TCntField::Text, e.Macro);
            break;
        case TCntNodeKind::Include: f = FieldFault("included file", TCntField::Text, e.HelpFile); break;
        case TCntNodeKind::Comment: f = FieldFault("text", TCntField::Text, e.Title); break;
    }
    return f;
}

std::string CntFileFault(const TCntFile& file) {
    for (const auto& [name, field, text] : {std::tuple{"title", TCntField::Text, &file.Title},
                                            std::tuple{"base help file", TCntField::HelpFileName, &file.BaseFile},
                                            std::tuple{"base window", TCntField::Text, &file.BaseWindow}})
        if (const auto f = FieldFault(name, field, *text)) return FaultText(f->Field, *f);
    for (const TLinkFile& l : file.ExDatas.LinkFiles) {
        std::optional<TCntFault> f;
        if (!(f = FieldFault("help file", TCntField::HeaderFile, l.HelpFile)))
            f = FieldFault("comment", TCntField::Text, l.Comment);
        if (f) return FaultText(f->Field + " of the link file " + Quoted(l.HelpFile), *f);
    }
    for (const TIndexFile& x : file.ExDatas.IndexFiles) {
        std::optional<TCntFault> f;
        if (!(f = FieldFault("title", TCntField::HeaderName, x.Title)) &&
            !(f = FieldFault("help file", TCntField::HeaderFile, x.HelpFile)))
            f = FieldFault("comment", TCntField::Text, x.Comment);
        if (f) return FaultText(f->Field + " of the index file " + Quoted(x.Title), *f);
    }
    for (const TTab& t : file.ExDatas.Tabs) {
        std::optional<TCntFault> f;
        if (!(f = FieldFault("tab name", TCntField::HeaderName, t.TabName)) &&
            !(f = FieldFault("DLL name", TCntField::HeaderFile, t.DllName)))
            f = FieldFault("comment", TCntField::Text, t.Comment);
        if (f) return FaultText(f->Field + " of the tab " + Quoted(t.TabName), *f);
    }
    int row = 1;
    for (const TCntTreeNode* n = file.Tree.First(); n; n = TCntTree::NextInPreorder(n), ++row) {
        const TCntNode& e = *n->Item;
        if (const auto f = CntEntryFault(e)) {
            const std::string& name = e.Kind == TCntNodeKind::Include ? e.HelpFile : e.Title;
            return FaultText(f->Field + " of entry " + std::to_string(row) + " (" + Quoted(name) + ")", *f);
        }
    }
    return {};
}

}  // namespace qm
