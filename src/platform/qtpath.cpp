/*
 * Converts file paths between Qt strings and DiskPath, as wide strings on Windows and as the file
 * system's byte encoding elsewhere.
 */
#include "platform/qtpath.h"

#include <QDir>
#include <QFile>

namespace qm {

DiskPath PathFromQt(const QString& path) {
#ifdef _WIN32
    // The toolkit's dialogs name files with "/"; the system's own is "\\".
    return DiskPath(std::filesystem::path(QDir::toNativeSeparators(path).toStdWString()));
#else
    return DiskPath(std::filesystem::path(QFile::encodeName(path).toStdString()));
#endif
}

QString PathToQt(const DiskPath& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.Native().native());
#else
    const std::string& bytes = path.Native().native();
    // The bytes go back through decodeName, which matches encodeName.
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
#endif
}

}  // namespace qm
