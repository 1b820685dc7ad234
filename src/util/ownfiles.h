#pragma once
// Files that a command writes beside the project (the help project, the
// context-ID constant files) may stand there already, written by the author
// or another tool. Such a file is never replaced without the author's yes,
// and a copy of it is kept first.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "util/diskpath.h"

namespace qm {

// A file a command is about to write, and how to tell whether the file
// standing there now was written by this program.
struct TOutputFile {
    DiskPath Path;
    std::function<bool(const DiskPath& path)> IsOwn;
};

// A file in the way of a command that this program did not write, and the
// name its copy gets beside it.
struct TForeignFile {
    DiskPath Path;
    DiskPath Backup;
};

// Of `outputs`, the files that stand there now (anything but a folder) and
// were not written by this program, each with a name for its copy that names
// nothing yet: "<name>.bak", else "<name>.bak2", "<name>.bak3", ...
std::vector<TForeignFile> ForeignFiles(const std::vector<TOutputFile>& outputs);

// The question that names them: "X.hpj was not written by Quillmark. Replace
// it? A copy is kept as X.hpj.bak." (file names without their folder), as
// message text.
std::string ReplaceQuestion(const std::vector<TForeignFile>& files);

// Keeps each file as its copy: a regular file is copied (it stays in place
// until it is replaced); anything else (a link, a pipe) is renamed. Raises
// EFileAccess naming the copy when one cannot be made; the copies made
// before it stay.
void KeepCopies(const std::vector<TForeignFile>& files);

// Whether the file at `path` is a regular file (a link is not) whose first
// line is `line`. Reads at most the first few kilobytes.
bool FirstLineIs(const DiskPath& path, std::string_view line);

}  // namespace qm
