#pragma once
// Settings files that cannot be read whole (too large, a pipe, a link to a
// device, a folder), for the tests of the store and of both programs' start,
// and what a test compares to tell that nothing was written over one.
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/qtcp1252.h"
#include "platform/qtsettingsstore.h"

namespace qmtest {

struct NotReadWhole {
    const char* name;
    std::string why;  // as the sentence at start-up gives it
    std::function<void(const std::string& path)> make;
};

// The user's compiler, font and recent project, then one value that takes
// the file past the store's limit.
inline std::string SettingsOverTheLimit() {
    std::string text =
        "[Settings]\r\nCompilerPath=\"/home/me/hc\"\r\nDefFont=\"Arial\"\r\n[MRU]\r\nMRU1=\"/home/me/a.qpf\"\r\n"
        "[Big]\r\nValue=\"";
    text.resize(static_cast<std::size_t>(qm::QtSettingsStore::kMaxFileBytes) + 4096, 'x');
    return text + "\"\r\n";
}

inline std::vector<NotReadWhole> SettingsFilesNotReadWhole() {
    return {
        {"over the limit", "is larger than 16 MB",
         [](const std::string& path) { std::ofstream(path, std::ios::binary) << SettingsOverTheLimit(); }},
        {"a pipe", "is no ordinary file", [](const std::string& path) { ::mkfifo(path.c_str(), 0600); }},
        {"a link to /dev/zero", "is no ordinary file",
         [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
    };
}

// A store on a pipe made at `path`, for a picture of what the programs say.
inline std::unique_ptr<qm::QtSettingsStore> StoreOnAPipe(const std::string& path) {
    ::mkfifo(path.c_str(), 0600);
    return std::make_unique<qm::QtSettingsStore>(qm::FromCp1252(path));
}

inline std::string NotReadSentence(const std::string& path, const std::string& why) {
    return "The settings file \"" + path + "\" " + why +
           ": it was not read and is left as it is. The default settings are used, and changes to them are not "
           "saved.";
}

// What stands at a path, as far as a write would change it: the entry
// itself (never what a link points to) and, for a regular file, its bytes.
struct EntryState {
    mode_t Mode = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};
    std::string Bytes;
    bool operator==(const EntryState& o) const {
        return Mode == o.Mode && Inode == o.Inode && Size == o.Size && Modified.tv_sec == o.Modified.tv_sec &&
               Modified.tv_nsec == o.Modified.tv_nsec && Bytes == o.Bytes;
    }
};

inline void PrintTo(const EntryState& s, std::ostream* os) {
    *os << "mode " << std::oct << s.Mode << std::dec << ", inode " << s.Inode << ", " << s.Size << " bytes, modified "
        << s.Modified.tv_sec << "." << s.Modified.tv_nsec;
}

inline EntryState StateOf(const std::string& path) {
    EntryState s;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return s;
    s = {st.st_mode, st.st_ino, st.st_size, st.st_mtim, {}};
    if (S_ISREG(st.st_mode)) {
        std::ifstream f(path, std::ios::binary);
        s.Bytes.assign(std::istreambuf_iterator<char>(f), {});
    }
    return s;
}

}  // namespace qmtest
#endif
