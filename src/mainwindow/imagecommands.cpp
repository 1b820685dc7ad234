/*
 * Finds the file named by the image tag at the caret in the project's image folders, then shows it
 * in a modal viewer, passes a bitmap to the desktop's opener, or starts Pikeral on a hypergraphic.
 * Every Pikeral start first writes the topic and popup names into a new private folder under the
 * temporary folder and passes that folder as an option. If the start fails, the folder is removed
 * here; otherwise it is left for Pikeral. The free functions hold the parts that need no window:
 * the name lists, their file text, the program's path, the preview loading and the viewer's size.
 */
#include "mainwindow/imagecommands.h"

#include <QAction>
#include <QImageReader>
#include <QMainWindow>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "editor/richtext2.h"
#include "mainwindow/imgview.h"
#include "mainwindow/maincontext.h"
#include "mainwindow/tagcommands.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "preprocess/edittags.h"
#include "shg/qorshg.h"
#include "shgedit/dibimage.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorsystem.h"
#include "util/workfolder.h"
#include "widgets/actiontable.h"

namespace qm {

namespace {

#ifdef _WIN32
constexpr const char* kShgEditorFile = "Pikeral.exe";
#else
constexpr const char* kShgEditorFile = "pikeral";
#endif

constexpr const char* kHandoffFolderPrefix = "Quillmark-handoff-";

}  // namespace

// Names are copied in the order NodesOfKindByName returns the nodes; no sorting happens here.
StringList SortedModuleNames(const TProject& project, TopicKind kind) {
    const std::vector<const TTopicNode*> nodes = project.Topics.NodesOfKindByName(kind);
    StringList names;
    names.reserve(nodes.size());
    for (const TTopicNode* n : nodes) names.push_back(n->GetName());
    return names;
}

// Example: {"Intro", "Index"} gives "Intro\r\nIndex\r\n". The last name is also ended, and an
// empty list gives an empty string.
std::string HandoffFileText(const StringList& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\r\n";
    return text;
}

DiskPath ShgEditorProgram(const DiskPath& programFolder) { return programFolder / kShgEditorFile; }

QImage LoadPreviewPicture(const DiskPath& path, QString& whyNot) {
    if (path.HasExtension("SHG")) {
        TShg shg;
        // Errors from reading the hypergraphic propagate to the caller; a hypergraphic without a
        // bitmap comes back as a null image.
        shg.LoadFromFile(path);
        return shg.Bitmap ? shgedit::DibToImage(*shg.Bitmap) : QImage();
    }
    // No packaged reader of metafiles is small and safe enough to take
    // such a file from anywhere.
    if (path.HasExtension("WMF") || path.HasExtension("EMF")) {
        whyNot = QStringLiteral("The picture \"%1\" is a Windows metafile, which cannot be previewed here.")
                     .arg(PathToQt(path));
        return {};
    }
    QImageReader reader(PathToQt(path));
    // The size from the file's header, before any pixel is read.
    if (const QSize size = reader.size(); size.isValid())
        CheckPictureSize(static_cast<std::uint64_t>(std::max(size.width(), 0)),
                         static_cast<std::uint64_t>(std::max(size.height(), 0)));
    // Pixels are read only once the header's size has passed CheckPictureSize, or when the header
    // gave no valid size.
    QImage picture = reader.read();
    // whyNot is set only when reading failed, so a non-null picture leaves the caller's string as
    // it was.
    if (picture.isNull())
        whyNot = QStringLiteral("The picture \"%1\" cannot be previewed here: %2.")
                     .arg(PathToQt(path), reader.errorString());
    return picture;
}

// Example: a 100x50 picture on a 1920x1080 screen gives 110x60. A 5x5 picture gives 32x32 (15 is
// raised to 32), and a 3000-wide picture is capped at 1920.
QSize ViewerClientSize(QSize picture, QSize screen) {
    auto side = [](int pictureSide, int screenSide) {
        return std::min(std::max(pictureSide + 10, 32), std::max(screenSide, 32));
    };
    return {side(picture.width(), screen.width()), side(picture.height(), screen.height())};
}

TImageCommands::TImageCommands(TMainContext& context, TTagCommands& tags, DiskPath programFolder, DiskPath tempFolder)
    : TCommandHandler(context),
      tags_(tags),
      programFolder_(std::move(programFolder)),
      tempFolder_(std::move(tempFolder)) {}

void TImageCommands::CreateActions(ActionTable& table) {
    actViewImage = table.Add({"actViewImage", "Vie&w Image", "", "View Image|Shows the image of the tag at the caret.",
                              "image-x-generic", [this] { actViewImageExecute(); }});
    actEditImage = table.Add({"actEditImage", "Edit Ima&ge...", "",
                              "Edit Image|Opens the image of the tag at the caret for editing.", "image-edit",
                              [this] { actEditImageExecute(); }});
    actShg = table.Add({"actShg", "Segmented &Hypergraphic Editor", "Ctrl+H",
                        "Segmented Hypergraphic Editor|Starts the hotspot editor Pikeral.", "pikeral",
                        [this] { actShgExecute(); }});
}

std::string TImageCommands::imageNameAtCaret() {
    const TRichText2* editor = ctx_.Editor();
    if (!editor) return {};
    // Parts[1] of an image tag is taken as the file name.
    const TTagInfo info = tags_.ParseTagAt(editor->GetSelStart());
    return IsImageTag(info) ? info.Parts[1] : std::string();
}

DiskPath TImageCommands::locate(const std::string& name) {
    // The error box is shown here, so each caller only has to return on an empty path.
    DiskPath path = ctx_.Project().FindInImageFolders(name);
    if (path.empty()) ctx_.Ui().ErrorBox(QString::fromLatin1(kMsgImageNotLocated));
    return path;
}

void TImageCommands::actViewImageExecute() {
    const std::string name = imageNameAtCaret();
    if (name.empty()) return;
    const DiskPath path = locate(name);
    if (path.empty()) return;
    QString whyNot;
    const QImage picture = LoadPreviewPicture(path, whyNot);
    // Never an empty viewer: the user is told why there is nothing to see.
    if (picture.isNull()) {
        ctx_.Ui().Information(whyNot);
        return;
    }
    TfrmImgView view(&ctx_.Window());
    view.SetGraphic(picture);
    view.setWindowTitle(PathToQt(path));
    const QScreen* screen = ctx_.Window().screen();
    // Without a screen, INT_MAX sides leave only the picture's size and the 32 minimum to decide.
    view.resize(ViewerClientSize(picture.size(), screen ? screen->size() : QSize(INT_MAX, INT_MAX)));
    // A window never shown has its resize still to come: centre the picture now.
    view.FormResize();
    // The viewer lives on this stack frame, so the dialog must be run modally before the method
    // returns.
    ctx_.Ui().RunDialog(view);
}

void TImageCommands::actEditImageExecute() {
    const std::string name = imageNameAtCaret();
    if (name.empty()) return;
    // Only what the editors here open: nothing is looked for otherwise.
    const bool bitmap = SameText(ExtractExtension(name), "BMP");
    if (!bitmap && !SameText(ExtractExtension(name), "SHG")) return;
    const DiskPath path = locate(name);
    if (path.empty()) return;
    if (bitmap) {
        // The desktop says why no program opened it.
        const LaunchResult r = ctx_.Ui().Shell().Open(path);
        if (!r.ok) ctx_.Ui().ErrorBox(FromMessage(r.failure));
        return;
    }
    if (!LaunchShgEditor(path).ok) ctx_.Ui().ErrorBox(QString::fromLatin1(kMsgPikeralNotFound));
}

void TImageCommands::actShgExecute() {
    // An empty path starts Pikeral without a file, but still with the hand-off lists.
    if (!LaunchShgEditor({}).ok) ctx_.Ui().ErrorBox(QString::fromLatin1(kMsgPikeralNotFound));
}

DiskPath TImageCommands::writeHandoffFolder() {
    // An empty tempFolder_ falls back to the system's temporary folder.
    const DiskPath temp = tempFolder_.empty() ? GetTempFolder() : tempFolder_;
    DiskPath folder;
    try {
        folder = MakePrivateFolder(temp, kHandoffFolderPrefix);
    } catch (const Error&) {
        return {};  // Pikeral then starts without the lists
    }
    // A list that cannot be written is left out; Pikeral reads what it finds.
    WriteNewFile(folder / kHandoffTopicsFile, HandoffFileText(SortedModuleNames(ctx_.Project(), TopicKind::Topic)));
    WriteNewFile(folder / kHandoffPopupsFile, HandoffFileText(SortedModuleNames(ctx_.Project(), TopicKind::Popup)));
    return folder;
}

LaunchResult TImageCommands::LaunchShgEditor(const DiskPath& file) {
    const DiskPath folder = writeHandoffFolder();
    std::vector<std::string> arguments;
    // The option is "--handoff=" joined to the folder's UTF-8 path. It is left out when no folder
    // could be made.
    if (!folder.empty()) arguments.push_back(kHandoffOptionPrefix + folder.Utf8());
    // One argument, blanks and all.
    if (!file.empty()) arguments.push_back(file.Utf8());
    // The program is looked for only in programFolder_; a failed start is what callers report as
    // Pikeral not found.
    LaunchResult r = ctx_.Ui().Shell().Start(ShgEditorProgram(programFolder_), arguments, {});
    // Nobody is there to take the lists away.
    if (!r.ok && !folder.empty()) RemovePrivateFolder(folder);
    return r;
}

}  // namespace qm
