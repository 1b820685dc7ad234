/*
 * Finds the files a command would write over that this program did not write, words the question
 * put to the author about them, and keeps a copy of each before the command replaces it.
 * ForeignFiles tests each output with symlink_status, so a link counts by itself and not by its
 * target, and with the output's own IsOwn test, and it picks a backup name that nothing uses yet.
 * ReplaceQuestion and KeepCopies then work on that same list: the question names each file with
 * its copy, and KeepCopies makes those copies. FirstLineIs is the kind of check an IsOwn test can
 * use.
 */
#include "util/ownfiles.h"

#include <filesystem>

#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Whether anything (a file, a link, even a dangling one, a pipe) stands at
// `path`; a folder does not count, a command cannot write over one anyway.
bool EntryInTheWay(const DiskPath& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path.Native(), ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

// An error from symlink_status gives a status of unknown type, which exists() counts as absent, so
// the name is taken as free.
bool NameIsFree(const DiskPath& path) {
    std::error_code ec;
    return !fs::exists(fs::symlink_status(path.Native(), ec));
}

// Counting starts at 2, so there is never a ".bak1": with X.hpj.bak and X.hpj.bak2 taken, the
// result is X.hpj.bak3.
DiskPath BackupName(const DiskPath& path) {
    const DiskPath base = path + ".bak";
    if (NameIsFree(base)) return base;
    for (int n = 2;; ++n) {
        const DiskPath name = base + std::to_string(n);
        if (NameIsFree(name)) return name;
    }
}

// "a", "a and b", "a, b and c".
std::string Listed(const StringList& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// On Windows the error value is already a Windows code; elsewhere the errno is first mapped to
// one, with the copy's path.
[[noreturn]] void CopyFailed(const DiskPath& backup, const std::error_code& ec) {
#ifdef _WIN32
    throw CreateFileAccessError(backup.MessageText(), false, ec.value());
#else
    throw CreateFileAccessError(backup.MessageText(), false, WinCodeFromErrno(ec.value(), backup.Native()));
#endif
}

}  // namespace

std::vector<TForeignFile> ForeignFiles(const std::vector<TOutputFile>& outputs) {
    std::vector<TForeignFile> out;
    for (const TOutputFile& f : outputs) {
        // An output with no IsOwn test counts as foreign whenever something stands at its path.
        if (!EntryInTheWay(f.Path) || (f.IsOwn && f.IsOwn(f.Path))) continue;
        out.push_back({f.Path, BackupName(f.Path)});
    }
    return out;
}

std::string ReplaceQuestion(const std::vector<TForeignFile>& files) {
    StringList names, copies;
    for (const TForeignFile& f : files) {
        names.push_back(f.Path.FileName().MessageText());
        copies.push_back(f.Backup.FileName().MessageText());
    }
    // One file gets the singular wording; more get joined lists in the order of `files`.
    if (files.size() == 1)
        return names[0] + " was not written by Quillmark. Replace it? A copy is kept as " + copies[0] + ".";
    return Listed(names) + " were not written by Quillmark. Replace them? A copy of each is kept: " + Listed(copies) +
           ".";
}

void KeepCopies(const std::vector<TForeignFile>& files) {
    for (const TForeignFile& f : files) {
        const fs::path& from = f.Path.Native();
        const fs::path& to = f.Backup.Native();
        std::error_code ec;
        // A failed status check also raises, naming the copy.
        const fs::file_status st = fs::symlink_status(from, ec);
        if (!ec) {
            // A regular file stays where it is until the command replaces it.
            if (fs::is_regular_file(st))
                fs::copy_file(from, to, fs::copy_options::none, ec);
            else
                fs::rename(from, to, ec);
        }
        // Copying fails if the backup name has been taken meanwhile.
        if (ec) CopyFailed(f.Backup, ec);
    }
}

bool FirstLineIs(const DiskPath& path, std::string_view line) {
    std::string head;
    try {
        // line.size() + 2 bytes are enough to see the byte after the line. Any error, such as a
        // missing file or a refused link, means no match.
        head = ReadWholeFileNoFollow(path, line.size() + 2);
    } catch (const Error&) {
        return false;
    }
    if (head.size() < line.size() || head.compare(0, line.size(), line) != 0) return false;
    const std::string_view rest = std::string_view(head).substr(line.size());
    // For line "[OPTIONS]", the file "[OPTIONS]\r\n..." matches and "[OPTIONS]X" does not; a file
    // that is exactly the line matches too.
    return rest.empty() || rest[0] == '\r' || rest[0] == '\n';
}

}  // namespace qm
