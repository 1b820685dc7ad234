#pragma once
// Context-ID constant files: the modules' context numbers as named constants
// for C/C++, Visual Basic and Pascal, written beside the project file and
// named after it (<base>Help.h, <base>Help.bas, <base>Help.pas).
#include <string>
#include <string_view>
#include <vector>

#include "model/project.h"
#include "util/ownfiles.h"

namespace qm {

// The path of a constant file for the project file `projectFile`: its folder,
// its name without extension, then `suffix` ("Help.h" and so on).
DiskPath IdConstantFileName(const DiskPath& projectFile, std::string_view suffix);

// The constant of one module: upper(prefix) + "_" + upper(name), or
// upper(name) with no prefix; ASCII letters only are upper-cased.
std::string IdConstantName(std::string_view prefix, std::string_view name);

// The file texts, CR LF throughout; `fileName` is the output file's name
// without folder.
std::string CIdHeaderText(const TProject& project, std::string_view fileName);
std::string VbConstantsText(const TProject& project, std::string_view fileName);
std::string PascalIdUnitText(const TProject& project, std::string_view fileName);

// Whether the file at `path` is a constant file of its kind (`suffix`) that
// this program wrote: a regular file that begins with the lines every such
// file begins with, up to its description (compared ignoring ASCII case, so
// a project renamed only in case still knows its files).
bool IsOwnConstantFile(const DiskPath& path, std::string_view suffix);

// The constant files the three choices ask for, in the order they are
// written, each with its IsOwnConstantFile test.
std::vector<TOutputFile> IdConstantOutputs(const TProject& project, bool cpp, bool vb, bool pascal);

// Write the files for the project's FileName (which must not be empty),
// replacing any file of that name, and return the path written. A failure
// raises EFileAccess in its write form; a file name that Windows-1252 cannot
// write (the text names its file) raises qm::Error, and nothing is written.
DiskPath WriteCIdHeader(const TProject& project);
DiskPath ExportVbConstants(const TProject& project);
DiskPath WritePascalIdUnit(const TProject& project);

}  // namespace qm
