#include "util/qorsystem.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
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

DiskPath GetTempFolder() {
    std::error_code ec;
    fs::path p = fs::temp_directory_path(ec);
    if (ec || p.empty()) return {};
    if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    return DiskPath(std::move(p));
}

namespace {
// A listed name as model text; none for a name Windows-1252 cannot hold.
std::optional<std::string> ModelName(const fs::path& name) {
#ifndef _WIN32
    // Most names are ASCII, the same in both encodings.
    const std::string& raw = name.native();
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return raw;
#endif
    return DiskPath(name).ModelText();
}
}  // namespace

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

void ListFiles(const DiskPath& folder, StringList& list, std::string_view mask) {
    list.clear();
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? fs::path(".") : folder.Native(), ec);
    if (ec) return;
    for (const fs::directory_entry& e : it) {
        std::error_code ec2;
        if (!e.is_regular_file(ec2)) continue;
        std::optional<std::string> name = ModelName(e.path().filename());
        if (name && MatchesMask(*name, mask)) list.push_back(std::move(*name));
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
    std::unordered_map<fs::path::string_type, DiskPath> resolvedFolders;
    // The listing of each folder as the look-ups name it, so that a look-up
    // that finds nothing makes no string or path at all.
    std::unordered_map<fs::path::string_type, const Listing*> byName;
    // The folder of the last look-up, the usual one of the next.
    fs::path::string_type lastName;
    const Listing* last = nullptr;

    const Listing& OfName(const fs::path& folder);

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
                // Most names are ASCII, the same in both encodings. A name
                // Windows-1252 cannot hold is never the one a look-up asks for.
                const bool ascii =
                    std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                std::optional<std::string> name = ascii ? std::optional<std::string>(std::string(raw))
                                                        : DiskPath(fs::path(std::string(raw))).ModelText();
                if (!name) continue;
                Entry& entry = entries.emplace_back(Entry{std::move(*name)});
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
            for (const fs::directory_entry& e : it)
                if (std::optional<std::string> name = ModelName(e.path().filename()))
                    entries.push_back(Entry{std::move(*name)});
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
// The folder a listing is made of: the current one for an empty path.
fs::path ListedFolder(const fs::path& folder) { return folder.empty() ? fs::path(".") : folder; }
}  // namespace

const TFolderCache::Listings::Listing& TFolderCache::Listings::OfName(const fs::path& folder) {
    if (last && folder.native() == lastName) return *last;
    auto it = byName.find(folder.native());
    if (it == byName.end()) it = byName.emplace(folder.native(), &Of(ListedFolder(folder))).first;
    lastName = folder.native();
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
        std::optional<std::string> name = ModelName(e.path().filename());
        if (name && SameText(*name, part) && IsWantedKind(e.path(), wantFile)) return *name;
    }
    return {};
}

DiskPath Lookup(const fs::path& folder, std::string_view name, TFolderCache::Listings* cache) {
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
        const auto regular = [&](const TFolderCache::Listings::Entry& e) {
            if (e.regular < 0) e.regular = IsWantedKind(ListedFolder(folder) / ToFsPath(e.name), true);
            return e.regular != 0;
        };
        const auto inFolder = [&](std::string_view n) { return DiskPath(folder / ToFsPath(n)); };
        if (same) {
            if (regular(*same)) return inFolder(name);
        } else if (listing.caseBlind == 1 && count == 1) {
            // A folder that finds names in any case finds this one as its
            // only entry of that name.
            return regular(*only) ? inFolder(name) : DiskPath();
        } else if (listing.caseBlind != 0 || count > 1) {
            // Only the file system knows whether it finds the name in
            // another case; its answer for a name with one entry holds for
            // the whole folder.
            DiskPath exact = inFolder(name);
            std::error_code ec;
            const fs::file_status status = fs::status(exact.Native(), ec);
            if (listing.caseBlind < 0 && count == 1 && fs::status_known(status))
                listing.caseBlind = fs::exists(status) ? 1 : 0;
            if (fs::is_regular_file(status)) return exact;
        }
        const TFolderCache::Listings::Entry* file = listing.FindIf(name, regular);
        return file ? inFolder(file->name) : DiskPath();
    }
    const DiskPath exact(folder / ToFsPath(name));
    if (FileExists(exact)) return exact;

    // Resolve each component of `name` without regard to case.
    fs::path result = folder;
    fs::path dir = ListedFolder(folder);
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string part(name.substr(start, end - start));
        if (!part.empty()) {
            const std::string found = FindEntry(dir, part, end == name.size(), cache);
            if (found.empty()) return {};
            result /= ToFsPath(found);
            dir /= ToFsPath(found);
        }
        start = end + 1;
    }
    return FileExists(DiskPath(result)) ? DiskPath(result) : DiskPath();
}

#ifndef _WIN32
bool IsDriveLetter(const std::string& p) {
    return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}
#endif

DiskPath ResolveFolder(const DiskPath& path, TFolderCache::Listings* cache) {
    if (path.empty()) return {};
#ifndef _WIN32
    // A drive names no folder where there are no drives.
    if (IsDriveLetter(path.Native().native())) return {};
#endif
    if (FolderExists(path)) return path;
    fs::path p = path.Native();
    while (!p.has_filename() && p.has_relative_path()) p = p.parent_path();
    // The longest part of the path that exists as written; the rest is
    // matched part by part.
    const std::vector<fs::path> parts(p.begin(), p.end());
    std::size_t kept = parts.size();
    fs::path result;
    for (; kept > 0; --kept) {
        result.clear();
        for (std::size_t i = 0; i < kept; ++i) result /= parts[i];
        std::error_code ec;
        if (fs::is_directory(result, ec)) break;
    }
    if (kept == 0) result.clear();
    fs::path dir = ListedFolder(result);
    for (std::size_t i = kept; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        // A part Windows-1252 cannot hold is there as written or not at all.
        const std::optional<std::string> part = DiskPath(parts[i]).ModelText();
        if (!part) return {};
        const std::string found = FindEntry(dir, *part, false, cache);
        if (found.empty()) return {};
        result /= ToFsPath(found);
        dir /= ToFsPath(found);
    }
    return DiskPath(result);
}
}  // namespace

DiskPath FindFileInFolder(const DiskPath& folder, std::string_view name) {
    return Lookup(folder.Native(), name, nullptr);
}

DiskPath FindFolderAnyCase(const DiskPath& path) { return ResolveFolder(path, nullptr); }

DiskPath TFolderCache::FindFolder(const DiskPath& path) {
    const auto [it, added] = listings_->resolvedFolders.try_emplace(path.Native().native());
    if (added) it->second = ResolveFolder(path, listings_.get());
    return it->second;
}

DiskPath TFolderCache::FindFile(const DiskPath& folder, std::string_view name) {
    return Lookup(folder.Native(), name, listings_.get());
}

}  // namespace qm
