/*
 * Implements the UiServices helpers that are built on the virtual dialog and message calls. These
 * cover file choices turned into DiskPath values, the save dialog's own overwrite question, and
 * requests on the program's own help file.
 */
#include "platform/uiservices.h"

#include <QDir>
#include <QFileInfo>

#include "platform/qtpath.h"
#include "util/cp1252.h"
#include "util/fileio.h"

namespace qm {

std::optional<DiskPath> UiServices::AskOpenFile(const FileDialogRequest& request) {
    const std::optional<QString> chosen = OpenFileName(request);
    if (!chosen) return std::nullopt;
    return PathFromQt(*chosen);
}

std::optional<DiskPath> UiServices::AskSaveFile(FileDialogRequest request,
                                                const std::function<QString(const DiskPath&)>& question) {
    // The question is ours, so it comes whatever the dialog makes of the
    // name, and the same on every desktop.
    request.confirmOverwrite = false;
    // Repeats until the user picks a new file, confirms a replacement, or cancels. After No, the
    // dialog opens again with the completed name preset.
    for (;;) {
        const std::optional<QString> chosen = SaveFileName(request);
        if (!chosen) return std::nullopt;
        QString name = *chosen;
        // The suffix is added only when the name has none and does not end in a dot. For example,
        // "notes" with "qpf" becomes "notes.qpf", while "notes." is kept as typed.
        if (!request.defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty() && !name.endsWith(QLatin1Char('.')))
            name += QLatin1Char('.') + request.defaultSuffix;
        const DiskPath path = PathFromQt(name);
        if (!FileExists(path)) return path;
        const QString ask =
            question ? question(path)
                     : QDir::toNativeSeparators(name) + QStringLiteral(" already exists.\nDo you want to replace it?");
        if (Confirm(ask, MsgButtons::YesNo) == MsgResult::Yes) return path;
        request.fileName = name;
    }
}

HelpRequest UiServices::ProgramHelp(HelpCommand command, int context) const {
    HelpRequest request;
    request.helpFile = PathFromQt(QDir::toNativeSeparators(helpFile_));
    request.command = command;
    request.context = context;
    return request;
}

void UiServices::ShowHelpIndex(const QString& keyword) {
    HelpRequest request = ProgramHelp(HelpCommand::Index);
    // The help request carries the keyword in Windows-1252.
    request.keyword = Utf16ToCp1252(keyword.toStdU16String());
    Help(request);
}

}  // namespace qm
