#include "platform/qtpath.h"

#include <QFile>

namespace qm {

DiskPath PathFromQt(const QString& path) {
#ifdef _WIN32
    return DiskPath(std::filesystem::path(path.toStdWString()));
#else
    return DiskPath(std::filesystem::path(QFile::encodeName(path).toStdString()));
#endif
}

QString PathToQt(const DiskPath& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.Native().native());
#else
    const std::string& bytes = path.Native().native();
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
#endif
}

}  // namespace qm
