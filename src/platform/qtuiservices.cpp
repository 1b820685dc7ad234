/*
 * Implements the desktop's UiServices with Qt's standard boxes and dialogs. Each method that shows
 * a modal window first calls BeforeModal, parents the window to ParentWidget, and then maps the
 * dialog's outcome to the interface's values, with nullopt standing for a cancel. The object owns
 * the compiler runner, the help viewer and the shell launcher, and hands the viewer a reference to
 * itself. Help first checks that a help file named with a folder exists, and only then passes the
 * request to the viewer.
 */
#include "platform/qtuiservices.h"

#include <QApplication>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/qtpath.h"
#include "platform/qtprograms.h"
#include "util/cp1252.h"

namespace qm {

// The viewer is given these services by reference while this object is still being constructed.
QtUiServices::QtUiServices()
    : compiler_(std::make_unique<QtCompilerRunner>()),
      viewer_(std::make_unique<QtHelpViewer>(*this)),
      shell_(std::make_unique<QtShellLauncher>()) {
    // The program's folder can only be asked for once an application object exists; without one,
    // the help file stays empty.
    if (QCoreApplication::instance())
        SetHelpFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Quillmark.hlp")));
}

QtUiServices::~QtUiServices() = default;

MsgResult QtUiServices::Message(MsgKind kind, const QString& text, MsgButtons buttons) {
    BeforeModal();
    // This default covers any MsgKind value that none of the cases below match.
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (kind) {
        case MsgKind::Information: icon = QMessageBox::Information; break;
        case MsgKind::Warning: icon = QMessageBox::Warning; break;
        case MsgKind::Error: icon = QMessageBox::Critical; break;
        case MsgKind::Confirmation: icon = QMessageBox::Question; break;
    }
    // Escape gives the answer that changes nothing: No for YesNo, Cancel for YesNoCancel, and Ok
    // for a plain Ok box.
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    QMessageBox::StandardButton escape = QMessageBox::Ok;
    if (buttons == MsgButtons::YesNo) {
        set = QMessageBox::Yes | QMessageBox::No;
        escape = QMessageBox::No;
    } else if (buttons == MsgButtons::YesNoCancel) {
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        escape = QMessageBox::Cancel;
    }
    QString caption = QApplication::applicationName();
    // Falls back to a fixed caption when no application name has been set.
    if (caption.isEmpty()) caption = QStringLiteral("Quillmark");
    QMessageBox box(icon, caption, text, set, ParentWidget());
    box.setObjectName(QStringLiteral("dlgMessage"));
    box.setEscapeButton(escape);
    // exec returns the StandardButton that was pressed; any other value means the box was closed
    // without a button.
    const int chosen = box.exec();
    switch (chosen) {
        case QMessageBox::Yes: return MsgResult::Yes;
        case QMessageBox::No: return MsgResult::No;
        case QMessageBox::Cancel: return MsgResult::Cancel;
        case QMessageBox::Ok: return MsgResult::Ok;
        default: break;
    }
    // A box closed without a button answers Ok for Ok, No for YesNo and Cancel for YesNoCancel, as
    // the interface documents.
    return buttons == MsgButtons::Ok ? MsgResult::Ok : buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
}

std::optional<QString> QtUiServices::InputText(const QString& caption, const QString& prompt, const QString& value) {
    BeforeModal();
    bool ok = false;
    const QString text = QInputDialog::getText(ParentWidget(), caption, prompt, QLineEdit::Normal, value, &ok);
    // ok is false only when the dialog is cancelled; an accepted empty text comes back as an empty
    // string, not as nullopt.
    if (!ok) return std::nullopt;
    return text;
}

namespace {

// Builds one dialog for both open and save. The save flag chooses the object name, the accept mode
// and whether the file must already exist.
std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogRequest& r, bool save) {
    QFileDialog dialog(parent, r.caption, r.folder, r.filter);
    dialog.setObjectName(save ? QStringLiteral("dlgSaveFile") : QStringLiteral("dlgOpenFile"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!r.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(r.defaultSuffix);
    // Turns off Qt's own overwrite question when the caller asks for it; AskSaveFile does this and
    // asks its own question instead.
    if (save && !r.confirmOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    // An accepted dialog that has no selection is treated as cancelled, too; otherwise the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

}  // namespace

std::optional<QString> QtUiServices::OpenFileName(const FileDialogRequest& request) {
    BeforeModal();
    return RunFileDialog(ParentWidget(), request, false);
}

std::optional<QString> QtUiServices::SaveFileName(const FileDialogRequest& request) {
    BeforeModal();
    return RunFileDialog(ParentWidget(), request, true);
}

std::optional<QString> QtUiServices::ChooseFolder(const QString& caption, const QString& folder) {
    BeforeModal();
    const QString chosen = QFileDialog::getExistingDirectory(ParentWidget(), caption, folder);
    // getExistingDirectory returns an empty string on cancel, so an empty result becomes nullopt.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen;
}

std::optional<QColor> QtUiServices::ChooseColor(const QColor& initial) {
    BeforeModal();
    const QColor c = QColorDialog::getColor(initial, ParentWidget());
    // QColorDialog returns an invalid colour when cancelled.
    if (!c.isValid()) return std::nullopt;
    return c;
}

std::optional<FontChoice> QtUiServices::ChooseFont(const FontChoice& initial) {
    // A font-dialog hook, when set, takes the whole call, including any BeforeModal.
    if (fontDialog_) return fontDialog_(*this, initial);
    BeforeModal();
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial.font, ParentWidget());
    if (!ok) return std::nullopt;
    // The Qt dialog edits only the font, so the colour is passed through unchanged from `initial`.
    return FontChoice{f, initial.color};
}

int QtUiServices::RunDialog(QDialog& dialog) {
    BeforeModal();
    return dialog.exec();
}

// Returns true after telling the user that the file is absent; false means the help can go ahead.
bool QtUiServices::HelpFileMissing(const QString& file) {
    // Without the file a viewer could only fail, and the advice on starting
    // one would send the user after a file that is not there.
    if (QFileInfo(file).isFile()) return false;
    Information(MissingHelpFileText(file));
    return true;
}

void QtUiServices::Help(const HelpRequest& request) {
    const QString file = PathToQt(request.helpFile);
    // A bare name, with no separator, is left to the viewer to find, so only a path gets the
    // existence check. For example, "Quillmark.hlp" goes straight to the viewer, while
    // "C:\Help\Guide.hlp" is checked first.
    const bool bare = !file.contains(QLatin1Char('/')) && !file.contains(QLatin1Char('\\'));
    if (!bare && HelpFileMissing(file)) return;
    Viewer().Show(request);
}

QString MissingHelpFileText(const QString& helpFile) {
    // Native separators make the path appear as the user's desktop writes it.
    return QStringLiteral("The help file \"%1\" is not installed, so no help can be shown.")
        .arg(QDir::toNativeSeparators(helpFile));
}

}  // namespace qm
