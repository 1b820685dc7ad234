/*
 * Shows the import dialog with the RTF type preselected; returns the chosen file's path, kind and
 * footnote choice, or nothing when cancelled.
 */
#include "dialogs/importcommand.h"

#include "dialogs/importdialog.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"

namespace qm {

std::optional<TImportRequest> ChooseImportFile(UiServices& ui) {
    TImportDlg dlg(ui.ParentWidget());
    dlg.SetFilterIndex(0);
    QObject::connect(&dlg, &TImportDlg::HelpRequested, &dlg, [&ui] { ui.ShowHelp(kImportHelpContext); });
    ui.RunDialog(dlg);
    if (!dlg.Accepted()) return std::nullopt;
    return TImportRequest{PathFromQt(dlg.FileName()), dlg.Kind(), dlg.UseFootnotes()};
}

}  // namespace qm
