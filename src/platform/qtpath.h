#pragma once
// Paths on the disk at the toolkit's edge: the one place where a file name
// that Qt holds (from a file dialog, the command line, a folder of the
// system) becomes the platform's own path, and back. On POSIX it is the file
// system's bytes (QFile::encodeName and decodeName), on Windows UTF-16.
// Never through the Windows-1252 table: a path is no model text.
#include <QString>

#include "util/diskpath.h"

namespace qm {

DiskPath PathFromQt(const QString& path);
QString PathToQt(const DiskPath& path);

}  // namespace qm
