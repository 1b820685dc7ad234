// The project commands and the save question.
#include "mainwindow/projectcommands.h"

#include <QMainWindow>
#include <cstdio>

#include "mainwindow/maincontext.h"
#include "model/mru.h"
#include "model/options.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "util/qorstring.h"
#include "widgets/actiontable.h"

namespace qm {

namespace {
// The file filter that the Open and Save As dialogs both offer.
constexpr const char* kProjectFilter = "Quillmark project files (*.qpf)";
// Separates the lines of the RTF text that DefaultTopicText builds.
constexpr const char* kCrLf = "\r\n";
}  // namespace

// Works byte by byte. A backslash or a brace gets a backslash before it, and every byte from 0x80
// up becomes a lower-case hex escape. Bytes below 0x20 and ";" are dropped. For example, the bytes
// A, {, 0xe9 give A\{\'e9.
std::string RtfEscapeFontName(std::string_view name) {
    std::string out;
    for (const char ch : name) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || c == '{' || c == '}') {
            out += '\\';
            out += ch;
        } else if (c >= 0x80) {
            char buf[8];
            // "%02x" always writes two lower-case hex digits, so the result is four characters
            // plus the terminator, which fits in the 8-byte buffer.
            std::snprintf(buf, sizeof buf, "\\'%02x", c);
            out += buf;
        } else if (c >= 0x20 && c != ';') {
            // A ";" would end the font-table entry; control bytes have no place in a name.
            out += ch;
        }
    }
    return out;
}

// The \fs keyword counts half-points, so the size is doubled: a DefFontSize of 10 becomes \fs20.
// The font table always holds entry f0. An f1 entry holding the escaped default font is added only
// when that font is not the f0 font.
std::string DefaultTopicText(std::string_view defFont, std::int32_t defFontSize) {
    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff1\\deflang3084{\\fonttbl{\\f0\\fnil MS Sans Serif;}";
    s += kCrLf;
    const std::string size = std::to_string(defFontSize * 2);
    // The comparison is made after ASCII lower-casing, so any spelling of the f0 font name reuses
    // entry f0 and adds no second entry.
    if (AsciiLowerStr(defFont) != "ms sans serif") {
        // The closing "}}" ends both the f1 entry and the font table.
        s += "{\\f1\\fnil " + RtfEscapeFontName(defFont) + ";}}";
        s += kCrLf;
        s += "{\\colortbl ;\\red0\\green0\\blue0;}";
        s += kCrLf;
        s += "\\viewkind4\\uc1\\pard\\cf1\\lang3084\\f1\\fs" + size + "\\par";
    } else {
        // With no f1 entry, only the font table is closed here.
        s += "}";
        s += kCrLf;
        s += "{\\colortbl ;\\red0\\green0\\blue0;}";
        s += kCrLf;
        s += "\\viewkind4\\uc1\\pard\\cf1\\lang3084\\f0\\fs" + size + "\\par";
    }
    s += kCrLf;
    s += "}";
    return s;
}

void TProjectCommands::CreateActions(ActionTable& table) {
    actNew = table.Add({"actNew", "&New", "Ctrl+N", "New Project|Creates a new project.", "document-new",
                        [this] { actNewExecute(); }});
    actOpen = table.Add({"actOpen", "&Open...", "Ctrl+O", "Open Project|Opens an existing project.", "document-open",
                         [this] { actOpenExecute(); }});
    actSave = table.Add({"actSave", "&Save", "Ctrl+S", "Save Project|Saves the project.", "document-save",
                         [this] { actSaveExecute(); }});
    actSaveAs = table.Add({"actSaveAs", "Save &As...", "", "Save Project As|Saves the project under a new name.",
                           "document-save-as", [this] { actSaveAsExecute(); }});
    actClose = table.Add({"actClose", "&Close", "", "Close Project|Closes the project.", "document-close",
                          [this] { actCloseExecute(); }});
    actExit = table.Add(
        {"actExit", "E&xit", "Alt+F4", "Exit|Quits the program.", "system-log-out", [this] { actExitExecute(); }});
}

// The save question comes first, so cancelling it leaves the open project as it was. The folder is
// remembered even when the chosen file could not be read, because the result of OpenProjectFile is
// not checked.
void TProjectCommands::actOpenExecute() {
    if (!QuerySaveChanges()) return;
    FileDialogRequest req;
    req.caption = QStringLiteral("Open");
    req.filter = QString::fromLatin1(kProjectFilter);
    req.folder = PathToQt(ctx_.Options().LastOpenDir);
    req.defaultSuffix = QStringLiteral("qpf");
    const std::optional<DiskPath> name = ctx_.Ui().AskOpenFile(req);
    if (!name) return;
    OpenProjectFile(*name);
    ctx_.Options().LastOpenDir = name->Folder();
}

// The search highlights are removed before SaveProject stores the open module into the project.
void TProjectCommands::actSaveExecute() {
    ctx_.RemoveSearchHighlights();
    SaveProject();
}

void TProjectCommands::actExitExecute() { ctx_.Window().close(); }

// When the save question is cancelled or saving fails, the recent project in that slot is not
// opened.
void TProjectCommands::ReopenProject(int slot) {
    if (QuerySaveChanges()) OpenProjectFile(ctx_.Mru().GetItem(slot));
}

void TProjectCommands::SetDefaultTopicText(TTopicNode& node) const {
    node.Text = DefaultTopicText(ctx_.Options().DefFont, ctx_.Options().DefFontSize);
}

// The caption shows only the file name, without its folder, or "[Untitled]" when the project has
// never been saved.
QString TProjectCommands::BuildCaption() const {
    const DiskPath& file = ctx_.Project().FileName;
    const QString name = file.empty() ? QStringLiteral("[Untitled]") : PathToQt(file.FileName());
    return QStringLiteral("Quillmark 1.51 - ") + name;
}

// --- the save question and saving -----------------------------------------------------

bool TProjectCommands::QuerySaveChanges() {
    TProject& project = ctx_.Project();
    // An unmodified project passes without any question.
    if (!project.Modified) return true;
    const QString name = project.FileName.empty() ? QStringLiteral("Untitled") : PathToQt(project.FileName.FileName());
    switch (ctx_.Ui().Message(MsgKind::Confirmation,
                              QStringLiteral("Save changes to project ") + name + QStringLiteral("?"),
                              MsgButtons::YesNoCancel)) {
        // "Yes" returns whatever saving returns. For an untitled project that goes through Save
        // As, whose dialog can still be cancelled and give false.
        case MsgResult::Yes: return SaveProject();
        case MsgResult::No: return true;
        // "Cancel", and any other result, stops the caller.
        default: return false;
    }
}

bool TProjectCommands::SaveProject() {
    TProject& project = ctx_.Project();
    // A project without a file name is saved through the Save As dialog.
    if (project.FileName.empty()) return SaveProjectAs();
    // The module open in the editor is stored into the project first, so its current text is
    // written.
    ctx_.StoreCurrentModule();
    try {
        project.SaveToFile(project.FileName);
    } catch (const std::exception& e) {
        // The caller (New, Open, Close, Reopen) must stop: nothing is discarded.
        ctx_.Ui().ErrorBox(FromMessage(e.what()));
        return false;
    }
    // Modified is cleared only after the file was written. Unlike Save As, this path does not
    // touch the recent list or the caption.
    project.Modified = false;
    ctx_.Options().LastProject = project.FileName;
    return true;
}

bool TProjectCommands::SaveProjectAs() {
    TProject& project = ctx_.Project();
    TOptions& options = ctx_.Options();
    FileDialogRequest req;
    req.caption = QStringLiteral("Save As");
    req.filter = QString::fromLatin1(kProjectFilter);
    req.folder = PathToQt(options.LastSaveDir);
    // This is empty for an untitled project, which leaves the name field of the dialog empty.
    req.fileName = PathToQt(project.FileName.FileName());
    req.defaultSuffix = QStringLiteral("qpf");
    // Whatever the name, a file that is there is replaced only when the user says so.
    const std::optional<DiskPath> chosen = ctx_.Ui().AskSaveFile(req);
    if (!chosen) return false;
    const DiskPath name = *chosen;
    // The editor's text is stored only after a name has been chosen, so a cancelled dialog changes
    // nothing.
    ctx_.StoreCurrentModule();
    try {
        project.SaveToFile(name);
    } catch (const std::exception& e) {
        ctx_.Ui().ErrorBox(FromMessage(e.what()));
        return false;
    }
    // Every step from here on runs only after a successful write. That includes the recent list,
    // the caption and the remembered save folder.
    project.Modified = false;
    options.LastProject = name;
    ctx_.Mru().Add(name);
    ctx_.UpdateCaption();
    options.LastSaveDir = name.Folder();
    return true;
}

// --- opening and resetting ---------------------------------------------------------------

void TProjectCommands::EnsureContentsTopic(TProject& project) const {
    // A project that has at least one topic is left as it is.
    if (project.Topics.TopicCount() > 0) return;
    // A file without topics gets the contents topic a new project has, so
    // there is always a topic to open.
    TTopicNode& node = project.Topics.AddNew();
    node.Kind = TopicKind::Topic;
    // When "Contents" is taken, a new topic name is used instead. In the same way, context ID 5 is
    // replaced by the next free ID after it when it is in use.
    node.SetName(project.Topics.NameExists("Contents") ? project.Topics.NewTopicName() : "Contents");
    node.SetTitle("Contents Page");
    node.ContextId = project.Topics.ContextIdExists(5) ? project.Topics.NextFreeContextId(5) : 5;
    node.IsContents = true;
    SetDefaultTopicText(node);
}

bool TProjectCommands::OpenProjectFile(const DiskPath& fileName) {
    // The file is loaded into a separate project, so a failed load leaves the open project in
    // place.
    auto fresh = std::make_unique<TProject>();
    try {
        fresh->LoadFromFile(fileName);
    } catch (const std::exception& e) {
        // A file that cannot be read is removed from the recent list, then the error is shown.
        ctx_.Mru().Remove(fileName);
        ctx_.Ui().ErrorBox(FromMessage(e.what()));
        return false;
    }
    fresh->FileName = fileName;
    // The contents topic is added before the project is installed, so row 0 of the topic list
    // always has a topic to open.
    EnsureContentsTopic(*fresh);
    ctx_.InstallProject(std::move(fresh));
    ctx_.Options().LastProject = fileName;
    ctx_.SortListsByName();
    ctx_.ShowPage(ExplorerPage::Topics);
    ctx_.SetListRow(ExplorerPage::Topics, 0);
    ctx_.OpenSelected(ExplorerPage::Topics);
    ctx_.Mru().Add(fileName);
    // Modified is cleared only after the first topic has been opened.
    ShowFreshProject();
    return true;
}

void TProjectCommands::ResetToNewProject() {
    // Unlike OpenProjectFile, this does not sort the lists or touch the recent list.
    ctx_.ResetProject();
    ctx_.ShowPage(ExplorerPage::Topics);
    ctx_.SetListRow(ExplorerPage::Topics, 0);
    ctx_.OpenSelected(ExplorerPage::Topics);
    ShowFreshProject();
}

void TProjectCommands::ShowFreshProject() {
    // Modified is cleared first, before the outputs and history are cleared and the caption is
    // refreshed.
    ctx_.Project().Modified = false;
    ctx_.ClearOutputs();
    ctx_.UpdateCaption();
    ctx_.ClearHistory();
}

bool TProjectCommands::CloseProject() {
    // When the question is refused, the project stays open and nothing is reset.
    if (!QuerySaveChanges()) return false;
    ResetToNewProject();
    return true;
}

}  // namespace qm
