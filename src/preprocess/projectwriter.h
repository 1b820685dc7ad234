#pragma once
// The help project writer: the .hpj file the help compiler reads, beside the
// project file.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/project.h"

namespace qm {

// Turns a path as the model holds it into the form the help compiler reads
// (used for ERRORLOG, BMROOT and the [FILES] entries).
using TPathMapper = std::function<std::string(std::string_view)>;

// The path as it is (a compiler that runs natively). The writer joins a file
// name to a folder with the folder's own separator, so a native folder gives
// a native path.
std::string MapPathAsIs(std::string_view path);
// The path as a compiler under wine sees it: an absolute POSIX path becomes
// "Z:" + the path with backslashes; any other path is kept.
std::string MapPathForWine(std::string_view path);

// Gives the RGB value (0x00BBGGRR) of a stored colour, resolving a system
// colour (high bit set, index in the low byte) to its current value.
using TColorResolver = std::function<std::uint32_t(TColorRef)>;

// Resolves system colours by the standard Windows scheme; other colours stay.
std::uint32_t ResolveStoredColor(TColorRef color);

std::string WindowFlags(const TWindowDef& window);
std::string WindowFSuffix(const TWindowDef& window);

// The first line of every help project the build writes: a comment, which the
// help compiler and the .hpj reader skip. By it the build tells its own file
// from one the author keeps at that place.
inline constexpr std::string_view kHelpProjectMark = "; Written by Quillmark's build, which writes it anew each time.";

// Whether the file at `path` is a help project the build wrote: a regular
// file whose first line is kHelpProjectMark.
bool IsOwnHelpProject(const DiskPath& path);

// The text of the help project file, kHelpProjectMark first.
std::string HelpProjectText(const TProject& project, const std::string& workFolder,
                            const TPathMapper& mapPath = MapPathAsIs,
                            const TColorResolver& resolveColor = ResolveStoredColor);

// The .hpj path: `projectFolder`, its own separator (when missing; the
// project file's when the folder has none, else "\"), and the project file's
// name with the extension "hpj": "/a/b" gives "/a/b/P.hpj", "D:\Help" gives
// "D:\Help\P.hpj".
std::string HelpProjectPath(const TProject& project, const std::string& projectFolder);

// The help project file a build writes: where, and its text.
struct THelpProjectFile {
    std::string Path;
    std::string Text;
};

// Makes the help project file without writing it. Runs CheckProjectForBuild
// first and refuses a project or work folder whose name holds a control
// character: each raises qm::Error.
THelpProjectFile MakeProjectFile(const TProject& project, const std::string& projectFolder,
                                 const std::string& workFolder, const TPathMapper& mapPath = MapPathAsIs,
                                 const TColorResolver& resolveColor = ResolveStoredColor);

// Writes the file MakeProjectFile made. A symbolic link standing at its path
// is replaced, never written through. Raises EFileAccess in its write form,
// naming the .hpj path, when the file cannot be written.
void WriteProjectFile(const THelpProjectFile& file);

// MakeProjectFile, then WriteProjectFile; returns the path written.
std::string WriteProjectFile(const TProject& project, const std::string& projectFolder, const std::string& workFolder,
                             const TPathMapper& mapPath = MapPathAsIs,
                             const TColorResolver& resolveColor = ResolveStoredColor);

}  // namespace qm
