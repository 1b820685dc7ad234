/*
 * Three commands move the open module's text to and from files: two imports replace the editor's
 * text with a chosen RTF or plain-text file, and one export writes the editor's RTF to a chosen
 * file. Each command first asks for a file through the UI services, using a request built by
 * FileRequest. A cancelled dialog ends the command with nothing changed. Both imports finish in
 * ReplaceEditorText, which marks the project modified and refreshes the panes that show the text.
 * Any exception thrown while reading, checking size or writing passes out to the caller.
 */
#include "mainwindow/transfercommands.h"

#include <optional>
#include <string>

#include "editor/richtext2.h"
#include "import/import.h"
#include "mainwindow/maincontext.h"
#include "model/options.h"
#include "model/project.h"
#include "model/projectfile.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "widgets/actiontable.h"
#include "widgets/dialoghelpers.h"
#include "widgets/statusbar.h"

namespace qm {

namespace {

// Filters are written in the "description|pattern" form and converted by WindowsFilterToQt before
// use.
const char* const kRtfFilter = "Rich text files (*.rtf)|*.rtf";
const char* const kTextFilter = "Text files (*.txt)|*.txt";

// The default suffix is given without a dot ("rtf", "txt") and is passed on unchanged.
FileDialogRequest FileRequest(const char* caption, const char* filter, const char* suffix) {
    FileDialogRequest request;
    request.caption = QString::fromLatin1(caption);
    request.filter = WindowsFilterToQt(QString::fromLatin1(filter));
    request.defaultSuffix = QString::fromLatin1(suffix);
    return request;
}

}  // namespace

void TTransferCommands::CreateActions(ActionTable& table) {
    actImportRtf = table.Add({"actImportRtf", "&Rich Text File into Topic...", "",
                              "Import Rich Text|Replaces the open module's text by an RTF file.", "import-rtf",
                              [this] { actImportRtfExecute(); }});
    actImportText = table.Add({"actImportText", "&Text File into Topic...", "",
                               "Import Text|Replaces the open module's text by a text file.", "import-text",
                               [this] { actImportTextExecute(); }});
    actExportRtf = table.Add({"actExportRtf", "Topic as &Rich Text File...", "",
                              "Export Rich Text|Saves the open module's text as an RTF file.", "export-rtf",
                              [this] { actExportRtfExecute(); }});
}

// Setting Modified right after the replacement makes the import count as an unsaved change. The
// Rich Text Output pane is refreshed only when the ShowRtf option is on.
void TTransferCommands::ReplaceEditorText(const std::string& rtf) {
    TRichText2* editor = ctx_.Editor();
    editor->ReplaceRtfText(rtf);
    ctx_.Project().Modified = true;
    // The Rich Text Output pane shows the new text, as after an open.
    if (ctx_.Options().ShowRtf) ctx_.ShowRtfOutput(true);
    ctx_.RefreshGutter();
    editor->setFocus();
}

void TTransferCommands::actImportRtfExecute() {
    // ReadWholeFile is called before ReplaceEditorText, so a read that throws (for example a file
    // over kMaxImportFileBytes) leaves the editor's text as it was.
    const std::optional<DiskPath> file = ctx_.Ui().AskOpenFile(FileRequest("Import Rich Text File", kRtfFilter, "rtf"));
    if (!file) return;
    // Read whole before anything changes; a refusal names the file.
    ReplaceEditorText(ReadWholeFile(*file, kMaxImportFileBytes));
}

void TTransferCommands::actImportTextExecute() {
    const std::optional<DiskPath> name = ctx_.Ui().AskOpenFile(FileRequest("Import Text File", kTextFilter, "txt"));
    if (!name) return;
    // The size limit is applied to the converted RTF rather than to the file, because conversion
    // adds markup around the text.
    const std::string rtf =
        ImportTextToRtf(ReadWholeFile(*name, kMaxImportFileBytes), ctx_.Editor()->defaultCharFormat());
    // The throw comes before ReplaceEditorText, so an oversized result changes nothing. The ">>
    // 20" reports the limit in whole megabytes, rounded down.
    if (rtf.size() > projectfile::MaxModuleTextBytes)
        throw Error("The file " + QuoteInput(name->MessageText()) +
                    " is too large to import: its text would pass the limit of " +
                    std::to_string(projectfile::MaxModuleTextBytes >> 20) + " MB of a module.");
    ReplaceEditorText(rtf);
}

void TTransferCommands::actExportRtfExecute() {
    const std::optional<DiskPath> file = ctx_.Ui().AskSaveFile(FileRequest("Export Rich Text File", kRtfFilter, "rtf"));
    if (!file) return;
    // The status message is set only when the write returns without throwing.
    WriteFileAtomic(*file, ctx_.Editor()->GetRtfText());
    ctx_.Status().SetStatus(QString::fromLatin1(kMsgTopicExported));
}

}  // namespace qm
