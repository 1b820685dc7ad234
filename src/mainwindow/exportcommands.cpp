/*
 * Exports the project's help context IDs as constants for C, Visual Basic and Pascal.
 * actExportIdConstantsExecute needs a saved project. It asks which of the three files to write,
 * starting from the project's stored choices, and lets MayReplaceOutputs stop the run. It then
 * writes each chosen file and reports that the export is done.
 */
#include "mainwindow/exportcommands.h"

#include <QAction>
#include <QString>

#include "dialogs/dialogfactory.h"
#include "formats/idconstants.h"
#include "mainwindow/maincontext.h"
#include "mainwindow/outputfiles.h"
#include "model/project.h"
#include "platform/uiservices.h"
#include "widgets/actiontable.h"

namespace qm {

void TExportCommands::CreateActions(ActionTable& table) {
    actExportIdConstants = table.Add(
        {"actExportIdConstants", "&Help Context ID Constants", "",
         "Export Help Context ID Constants|Writes the context IDs as constants for C, Visual Basic and Pascal.", "export-constants",
         [this] { actExportIdConstantsExecute(); }});
}

void TExportCommands::actExportIdConstantsExecute() {
    const TProject& project = ctx_.Project();
    UiServices& ui = ctx_.Ui();
    // An unsaved project is refused with a message before any dialog opens.
    if (project.FileName.empty()) {
        ui.Information(QString::fromLatin1(kMsgExportMustSave));
        return;
    }
    const std::optional<TExportChoice> choice =
        ctx_.Dialogs().RunExportChoice({project.MakeCppInclude, project.MakeVbInclude, project.MakePascalInclude});
    if (!choice) return;
    // All chosen outputs are checked in one call before any is written, so a refusal leaves every
    // file untouched.
    if (!MayReplaceOutputs(ui, IdConstantOutputs(project, choice->Cpp, choice->Vb, choice->Pascal))) return;
    if (choice->Cpp) WriteCIdHeader(project);
    if (choice->Vb) ExportVbConstants(project);
    if (choice->Pascal) WritePascalIdUnit(project);
    ui.Information(QString::fromLatin1(kMsgExported));
}

}  // namespace qm
