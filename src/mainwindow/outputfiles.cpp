/*
 * Asks the single replace question only when some outputs are foreign to this program, and keeps
 * copies of those before the command writes.
 */
#include "mainwindow/outputfiles.h"

#include "platform/qtcp1252.h"
#include "platform/uiservices.h"

namespace qm {

bool MayReplaceOutputs(UiServices& ui, const std::vector<TOutputFile>& outputs) {
    const std::vector<TForeignFile> foreign = ForeignFiles(outputs);
    if (foreign.empty()) return true;
    if (ui.Confirm(FromMessage(ReplaceQuestion(foreign))) != MsgResult::Yes) return false;
    KeepCopies(foreign);
    return true;
}

}  // namespace qm
