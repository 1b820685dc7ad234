#pragma once
// A path on the disk as the platform names it: bytes on POSIX (UTF-8 as the
// file system holds them), UTF-16 on Windows. A file name the user chose, the
// command line named or the settings keep stays such a path from where it
// enters the program to where the file is opened, so a name Windows-1252
// cannot hold ("Проект.qpf") still names its own file.
//
// A std::string path elsewhere in the core is model text: Windows-1252 with
// "\" or "/" between its parts, as a help project writes names (BMROOT
// folders, the files of a .hpj). It becomes a DiskPath implicitly, through the
// one model-path conversion; the way back to model text is explicit and says
// when the path cannot be written in Windows-1252 (ModelText).
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The native path of a model path: Windows-1252 bytes become the platform's
// file-name encoding, and on POSIX "\" becomes "/". A drive prefix stays text.
std::filesystem::path ToFsPath(std::string_view modelPath);

class DiskPath {
public:
    DiskPath() = default;
    // A model path, through ToFsPath.
    DiskPath(std::string_view modelPath) : path_(ToFsPath(modelPath)) {}
    DiskPath(const std::string& modelPath) : DiskPath(std::string_view(modelPath)) {}
    DiskPath(const char* modelPath) : DiskPath(std::string_view(modelPath)) {}
    // The platform's own path, as it is.
    explicit DiskPath(std::filesystem::path native) : path_(std::move(native)) {}

    // The path as it is kept in text that is not the model's: UTF-8 (the
    // settings keep paths so). On POSIX the bytes are the path's own.
    static DiskPath FromUtf8(std::string_view utf8);
    std::string Utf8() const;

    const std::filesystem::path& Native() const noexcept { return path_; }
    bool empty() const noexcept { return path_.empty(); }
    void clear() noexcept { path_.clear(); }

    // The folder part ("/a/b" for "/a/b/c.qpf"), and the last part ("c.qpf").
    DiskPath Folder() const { return DiskPath(path_.parent_path()); }
    DiskPath FileName() const { return DiskPath(path_.filename()); }
    // The file name's extension, without its dot, compared without regard to
    // ASCII case: HasExtension("shg") for "x.SHG".
    bool HasExtension(std::string_view ext) const;
    // The path with everything from the last "." of its file name replaced by
    // "." and `ext` (model text); a name without a "." gets them appended.
    DiskPath WithExtension(std::string_view ext) const;
    // The file name without everything from its last "." ("c" for
    // "/a/b/c.qpf", "" for ".qpf").
    DiskPath Stem() const;
    // `rest` inside this folder; an absolute `rest` stands alone.
    DiskPath operator/(const DiskPath& rest) const { return DiskPath(path_ / rest.path_); }
    // The path with `suffix` appended to its last part ("a/OrdersHelp.h" from
    // "a/Orders" and "Help.h").
    DiskPath operator+(std::string_view modelSuffix) const;

    // The absolute path, counted from the current folder when it is relative,
    // with "." and ".." parts resolved as written. An empty path stays empty.
    DiskPath Absolute() const;

    // The path as model text (Windows-1252, with the platform's separators)
    // when every character of it has a byte there; nullopt when one has none.
    // What goes into a help project or to the help compiler must be such text.
    std::optional<std::string> ModelText() const;
    // The path as a message names it: Windows-1252 text in which a character
    // the code page lacks keeps its place (MessageToUtf16 shows it as itself),
    // so no name turns into "?" on its way to the user.
    std::string MessageText() const;

    friend bool operator==(const DiskPath&, const DiskPath&) = default;

private:
    std::filesystem::path path_;
};

// Test output: the path as UTF-8.
std::ostream& operator<<(std::ostream& out, const DiskPath& path);

}  // namespace qm
