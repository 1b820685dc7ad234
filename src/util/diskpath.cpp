/*
 * Implements DiskPath by keeping a std::filesystem::path in the platform's native form and
 * converting only where text enters or leaves. ToFsPath brings model text (Windows-1252) in, while
 * FromUtf8 and Utf8 carry settings text. ModelText and MessageText turn the native path back into
 * Windows-1252 text, strictly or with escapes.
 */
#include "util/diskpath.h"

#include <ostream>
#include <system_error>

#include "util/cp1252.h"
#include "util/qorstring.h"

namespace fs = std::filesystem;

namespace qm {

fs::path ToFsPath(std::string_view modelPath) {
#ifdef _WIN32
    const std::u16string u = Cp1252ToUtf16(modelPath);
    // wchar_t is 16 bits on Windows, so each UTF-16 unit copies across unchanged.
    return fs::path(std::wstring(u.begin(), u.end()));
#else
    std::string s = Cp1252ToUtf8(modelPath);
    for (char& c : s)
        if (c == '\\') c = '/';
    return fs::path(s);
#endif
}

DiskPath DiskPath::FromUtf8(std::string_view utf8) {
#ifdef _WIN32
    // Through std::u8string the path reads the bytes as UTF-8 rather than in the active code page.
    return DiskPath(fs::path(std::u8string(utf8.begin(), utf8.end())));
#else
    return DiskPath(fs::path(std::string(utf8)));
#endif
}

std::string DiskPath::Utf8() const {
#ifdef _WIN32
    const std::u8string u = path_.u8string();
    return std::string(u.begin(), u.end());
#else
    return path_.native();
#endif
}

bool DiskPath::HasExtension(std::string_view ext) const {
    const std::string own = DiskPath(path_.extension()).Utf8();
    // extension() keeps its dot, which substr(1) drops; a name without an extension, including a
    // leading-dot name such as ".qpf" whose extension() is empty, gives false.
    return !own.empty() && SameText(std::string_view(own).substr(1), ext);
}

DiskPath DiskPath::Stem() const {
    const fs::path::string_type name = path_.filename().native();
    // rfind on the file name, not path::stem, so ".qpf" yields an empty stem and "a.b.c" yields
    // "a.b".
    const auto dot = name.rfind('.');
    return DiskPath(fs::path(dot == fs::path::string_type::npos ? name : name.substr(0, dot)));
}

DiskPath DiskPath::WithExtension(std::string_view ext) const {
    // A path ending in a separator, or an empty one, has no file name to change and comes back
    // unchanged.
    if (path_.filename().empty()) return *this;
    fs::path p = path_.parent_path() / Stem().path_;
    p += ToFsPath("." + std::string(ext));
    return DiskPath(std::move(p));
}

DiskPath DiskPath::operator+(std::string_view modelSuffix) const {
    fs::path p = path_;
    p += ToFsPath(modelSuffix);
    return DiskPath(std::move(p));
}

DiskPath DiskPath::Absolute() const {
    if (path_.empty()) return {};
    std::error_code ec;
    const fs::path absolute = fs::absolute(path_, ec);
    // If the absolute path cannot be formed, the relative path is normalized as it stands.
    return DiskPath(ec ? path_.lexically_normal() : absolute.lexically_normal());
}

std::optional<std::string> DiskPath::ModelText() const {
#ifdef _WIN32
    const std::wstring& w = path_.native();
    const std::u16string u(w.begin(), w.end());
    // Only what comes back unchanged has a byte for every character.
    std::string text = Utf16ToCp1252(u);
    if (Cp1252ToUtf16(text) != u) return std::nullopt;
    return text;
#else
    const std::string& bytes = path_.native();
    // Bytes that are not UTF-8 would turn into '?' and could not come back, so they are refused
    // first.
    if (!IsValidUtf8(bytes)) return std::nullopt;
    std::string text = Utf8ToCp1252(bytes);
    // The round trip differs exactly when some character had no Windows-1252 byte.
    if (Cp1252ToUtf8(text) != bytes) return std::nullopt;
    return text;
#endif
}

std::string DiskPath::MessageText() const {
#ifdef _WIN32
    const std::wstring& w = path_.native();
    return Utf16ToMessage(std::u16string(w.begin(), w.end()));
#else
    return Utf8ToMessage(path_.native());
#endif
}

std::ostream& operator<<(std::ostream& out, const DiskPath& path) { return out << '"' << path.Utf8() << '"'; }

}  // namespace qm
