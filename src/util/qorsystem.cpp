#include "util/qorsystem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "util/cp1252.h"
#include "util/fileio.h"

#ifndef _WIN32
#include <dirent.h>
#endif

namespace fs = std::filesystem;

namespace qm {

std::string GetTempFolder() {
    std::error_code ec;
    const fs::path p = fs::temp_directory_path(ec);
    if (ec || p.empty()) return {};
    std::string s = FromFsPath(p);
#ifdef _WIN32
    const char sep = '\\';
#else
    const char sep = '/';
#endif
    if (s.back() != '\\' && s.back() != '/') s += sep;
    return s;
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    // "*.*" is the classic "every file", dot or not.
    if (mask == "*.*" || mask == "*") return true;
    // Iterative glob with one backtrack point.
    std::size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || AsciiLower(mask[m]) == AsciiLower(name[n]))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

void ListFiles(std::string_view folder, StringList& list, std::string_view mask) {
    list.clear();
    std::error_code ec;
    fs::directory_iterator it(ToFsPath(folder.empty() ? std::string_view(".") : folder), ec);
    if (ec) return;
    for (const fs::directory_entry& e : it) {
        std::error_code ec2;
        if (!e.is_regular_file(ec2)) continue;
        std::string name = FromFsPath(e.path().filename());
        if (MatchesMask(name, mask)) list.push_back(std::move(name));
    }
    std::sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
        const int c = CompareText(a, b);
        return c != 0 ? c < 0 : a < b;
    });
}

// The names of one folder, by their ASCII-folded form, in the order the
// folder lists them; per folder, by its native path.
struct TFolderCache::Listings {
    // One name of a folder, and whether it is a regular file (following a
    // link) once known: the listing tells it for most entries, so a look-up
    // asks the file system nothing.
    static constexpr std::uint32_t kNone = ~std::uint32_t{0};
    struct Entry {
        std::string name;
        mutable std::int8_t regular = -1;  // -1 not known yet
        std::uint32_t next = kNone;        // the next entry of the same folded name
    };
    struct Listing {
        std::vector<Entry> entries;  // in the order the folder lists them
        // The first entry of each name, looked up in any case, without a
        // folded copy; the names stand in `entries`, which no longer grows.
        std::unordered_map<std::string_view, std::uint32_t, FoldedTextHash, FoldedTextEqual> first;
        // Whether the folder finds a name in another case than listed (as
        // Windows does), once a look-up has asked; -1 not known yet.
        mutable std::int8_t caseBlind = -1;

        // Calls `f` with each entry named `name` in any case, in the folder's
        // order, until it returns true; gives that entry or null.
        template <typename F>
        const Entry* FindIf(std::string_view name, F&& f) const {
            const auto it = first.find(name);
            if (it == first.end()) return nullptr;
            for (std::uint32_t i = it->second; i != kNone; i = entries[i].next)
                if (f(entries[i])) return &entries[i];
            return nullptr;
        }
    };
    std::unordered_map<fs::path::string_type, Listing> folders;
    // FindFolderAnyCase by the path asked for.
    std::unordered_map<std::string, std::string> resolvedFolders;
    // The listing of each folder name as the look-ups give it, so that a
    // look-up that finds nothing makes no string or path at all.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const Listing*, NameHash, std::equal_to<>> byName;
    // The folder of the last look-up, the usual one of the next.
    std::string lastName;
    const Listing* last = nullptr;

    const Listing& OfName(std::string_view folder);

    const Listing& Of(const fs::path& dir) {
        // "art", "art/" and "x/../art" are one folder with one listing.
        fs::path key = dir.lexically_normal();
        if (!key.has_filename() && key.has_relative_path()) key = key.parent_path();
        auto [it, added] = folders.try_emplace(key.native());
        if (added) List(dir, it->second);
        return it->second;
    }

    static void List(const fs::path& dir, Listing& listing) {
        std::vector<Entry>& entries = listing.entries;
#ifndef _WIN32
        // A crowded folder is listed for a build's first picture: the
        // entries as they come, without a path object each.
        if (DIR* d = ::opendir(dir.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string_view raw(e->d_name);
                if (raw == "." || raw == "..") continue;
                Entry& entry = entries.emplace_back(Entry{Utf8ToCp1252(raw)});
#ifdef DT_REG
                // A link or an entry of unknown kind is asked about when needed.
                if (e->d_type == DT_REG)
                    entry.regular = 1;
                else if (e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
                    entry.regular = 0;
#endif
            }
            ::closedir(d);
        }
#else
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (!ec)
            for (const fs::directory_entry& e : it) entries.push_back(Entry{FromFsPath(e.path().filename())});
#endif
        listing.first.reserve(entries.size());
        for (std::uint32_t i = 0; i < entries.size(); ++i) {
            const auto [it, added] = listing.first.try_emplace(entries[i].name, i);
            if (added) continue;
            std::uint32_t at = it->second;
            while (entries[at].next != kNone) at = entries[at].next;
            entries[at].next = i;
        }
    }
};

namespace {
// `folder` with the separator that a file name is added after (none when
// empty: the current folder).
std::string FolderBase(std::string_view folder) {
    std::string base(folder);
    if (!base.empty() && base.back() != '\\' && base.back() != '/')
        base += base.find('/') != std::string::npos ? '/' : '\\';
    return base;
}
}  // namespace

const TFolderCache::Listings::Listing& TFolderCache::Listings::OfName(std::string_view folder) {
    if (last && folder == lastName) return *last;
    auto it = byName.find(folder);
    if (it == byName.end()) {
        const std::string base = FolderBase(folder);
        it = byName.emplace(std::string(folder), &Of(ToFsPath(base.empty() ? std::string(".") : base))).first;
    }
    lastName.assign(folder);
    last = it->second;
    return *last;
}

TFolderCache::TFolderCache() : listings_(std::make_unique<Listings>()) {}
TFolderCache::~TFolderCache() = default;

int TFolderCache::ListedFolders() const { return static_cast<int>(listings_->folders.size()); }

namespace {
// The entry of `dir` named `part` ignoring ASCII case (exact match first),
// of the wanted kind: a folder for a middle part, a file for the last one, so
// a folder "IMG.BMP" never hides the file "img.bmp".
bool IsWantedKind(const fs::path& p, bool wantFile) {
    std::error_code ec;
    return wantFile ? fs::is_regular_file(p, ec) : fs::is_directory(p, ec);
}

std::string FindEntry(const fs::path& dir, const std::string& part, bool wantFile, TFolderCache::Listings* cache) {
    std::error_code ec;
    if (IsWantedKind(dir / ToFsPath(part), wantFile)) return part;
    if (part == "." || part == "..") return {};
    if (cache) {
        // The same first match as the walk below: the folder's order is kept.
        const TFolderCache::Listings::Entry* found =
            cache->Of(dir).FindIf(part, [&](const TFolderCache::Listings::Entry& entry) {
                return IsWantedKind(dir / ToFsPath(entry.name), wantFile);
            });
        return found ? found->name : std::string();
    }
    fs::directory_iterator it(dir, ec);
    if (ec) return {};
    for (const fs::directory_entry& e : it) {
        std::string name = FromFsPath(e.path().filename());
        if (SameText(name, part) && IsWantedKind(e.path(), wantFile)) return name;
    }
    return {};
}

std::string Lookup(std::string_view folder, std::string_view name, TFolderCache::Listings* cache) {
    if (name.empty()) return {};
    if (cache && std::none_of(name.begin(), name.end(), [](char c) { return c == '\\' || c == '/'; })) {
        // A plain file name, the usual case: the folder's listing says at once
        // whether a file of that name in any case is there, so most look-ups
        // ask the file system nothing, and the others what the walk below asks.
        const TFolderCache::Listings::Listing& listing = cache->OfName(folder);
        // The name as written first: listed as such, it is what the file
        // system finds under it.
        std::size_t count = 0;
        const TFolderCache::Listings::Entry* only = nullptr;
        const TFolderCache::Listings::Entry* same = listing.FindIf(name, [&](const TFolderCache::Listings::Entry& e) {
            ++count;
            only = &e;
            return e.name == name;
        });
        if (count == 0) return {};
        const std::string base = FolderBase(folder);
        const auto regular = [&](const TFolderCache::Listings::Entry& e) {
            if (e.regular < 0)
                e.regular = IsWantedKind(ToFsPath(base.empty() ? std::string(".") : base) / ToFsPath(e.name), true);
            return e.regular != 0;
        };
        if (same) {
            if (regular(*same)) return base + std::string(name);
        } else if (listing.caseBlind == 1 && count == 1) {
            // A folder that finds names in any case finds this one as its
            // only entry of that name.
            return regular(*only) ? base + std::string(name) : std::string();
        } else if (listing.caseBlind != 0 || count > 1) {
            // Only the file system knows whether it finds the name in
            // another case; its answer for a name with one entry holds for
            // the whole folder.
            std::string exact = base + std::string(name);
            std::error_code ec;
            const fs::file_status status = fs::status(ToFsPath(exact), ec);
            if (listing.caseBlind < 0 && count == 1 && fs::status_known(status))
                listing.caseBlind = fs::exists(status) ? 1 : 0;
            if (fs::is_regular_file(status)) return exact;
        }
        const TFolderCache::Listings::Entry* file = listing.FindIf(name, regular);
        return file ? base + file->name : std::string();
    }
    const std::string base = FolderBase(folder);
    const std::string exact = base + std::string(name);
    if (FileExists(exact)) return exact;

    // Resolve each component of `name` without regard to case.
    std::string result = base;
    fs::path dir = ToFsPath(base.empty() ? std::string(".") : base);
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string part(name.substr(start, end - start));
        if (!part.empty()) {
            const std::string found = FindEntry(dir, part, end == name.size(), cache);
            if (found.empty()) return {};
            result += found;
            dir /= ToFsPath(found);
            if (end < name.size()) result += name[end];
        }
        start = end + 1;
    }
    return FileExists(result) ? result : std::string();
}
std::string ResolveFolder(std::string_view path, TFolderCache::Listings* cache) {
    if (path.empty()) return {};
#ifndef _WIN32
    if (path.size() >= 2 && path[1] == ':' &&
        ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        return {};
#endif
    if (FolderExists(path)) return std::string(path);
    std::string p(path);
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    // The longest part of the path that exists as written; the rest is
    // matched part by part.
    std::size_t cut = p.find_last_of("\\/");
    while (cut != std::string::npos && !FolderExists(cut == 0 ? p.substr(0, 1) : p.substr(0, cut)))
        cut = cut == 0 ? std::string::npos : p.find_last_of("\\/", cut - 1);
    std::string result = cut == std::string::npos ? std::string() : p.substr(0, cut + 1);
    fs::path dir = ToFsPath(result.empty() ? std::string(".") : result);
    std::size_t start = cut == std::string::npos ? 0 : cut + 1;
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("\\/", start);
        if (end == std::string::npos) end = p.size();
        const std::string part = p.substr(start, end - start);
        if (!part.empty()) {
            const std::string found = FindEntry(dir, part, false, cache);
            if (found.empty()) return {};
            result += found;
            dir /= ToFsPath(found);
            if (end < p.size()) result += p[end];
        }
        start = end + 1;
    }
    return result;
}
}  // namespace

std::string FindFileInFolder(std::string_view folder, std::string_view name) { return Lookup(folder, name, nullptr); }

std::string FindFolderAnyCase(std::string_view path) { return ResolveFolder(path, nullptr); }

std::string TFolderCache::FindFolder(std::string_view path) {
    const auto [it, added] = listings_->resolvedFolders.try_emplace(std::string(path));
    if (added) it->second = ResolveFolder(path, listings_.get());
    return it->second;
}

std::string TFolderCache::FindFile(std::string_view folder, std::string_view name) {
    return Lookup(folder, name, listings_.get());
}

}  // namespace qm
