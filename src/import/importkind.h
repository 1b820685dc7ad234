#pragma once
// Which import a file gets: by what the file is, not by the file type left
// selected in the import dialog.
#include <cstddef>
#include <string_view>

#include "import/import.h"

namespace qm {

// How many of a file's first bytes ImportKindOf looks at.
inline constexpr std::size_t kImportHeadBytes = 4096;

// The import for a file with the extension `extension` (without its dot,
// any case) whose first bytes are `head` (up to kImportHeadBytes; fewer, or
// none when it cannot be read). A file that starts as RTF does ("{\rtf",
// after blanks or a UTF-8 byte-order mark) is RTF whatever its name; else
// the extensions .rtf, .txt and .hpj name their import; else a file whose
// first line, past blank and ";" comment lines, is a section of a help
// project (such as "[OPTIONS]") is a project; else `chosen`.
TImportFilter ImportKindOf(std::string_view extension, std::string_view head, TImportFilter chosen);

}  // namespace qm
