/*
 * Builds and runs the picture editor's main multiple-document frame: its actions, menus, toolbar,
 * status bar, recent-files list and saved settings, and the commands that open, save, import,
 * export and edit pictures. Open goes from OpenFile through LoadPictureFile to AddChild, which
 * wraps each picture in its own subwindow. Save goes through SaveChild, which either writes
 * through WriteChild or falls back to SaveChildAs and AskSaveName. The commands share options_
 * (last folders, bar visibility, placement), mru_ and a one-hotspot clipboard_. UpdateActions
 * recomputes which commands are enabled after subwindow activation, child state changes and
 * subwindow destruction. closeEvent writes the settings back only after every child has agreed to
 * close.
 */
#include "shgedit/mainform.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "shgedit/aboutdlg.h"
#include "shgedit/handoff.h"
#include "shgedit/optionsdlg.h"
#include "shgedit/picpropsdlg.h"
#include "shgedit/rundialog.h"
#include "shgedit/selectdlg.h"
#include "shgedit/shgchild.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "widgets/actiontable.h"
#include "widgets/commandguard.h"
#include "widgets/dialoghelpers.h"
#include "widgets/icons.h"
#include "widgets/mrumenu.h"
#include "widgets/statusbar.h"

namespace qm::shgedit {

namespace {

// Filters use the "description|pattern" pairs form, and WindowsFilterToQt converts them before
// they reach a dialog. Open and Import share this one.
constexpr const char* kOpenFilter =
    "Segmented hypergraphics (*.shg)|*.shg|Bitmap images (*.bmp)|*.bmp|All image files (*.shg;*.bmp)|*.shg;*.bmp";
// Save As offers only .shg files; Export, below, offers only .bmp.
constexpr const char* kShgFilter = "Segmented hypergraphics (*.shg)|*.shg";
constexpr const char* kBmpFilter = "Bitmap images (*.bmp)|*.bmp";

// The first bytes of a file; fewer when it is shorter or unreadable.
std::string FileHead(const DiskPath& name, std::size_t count) {
    std::ifstream in(name.Native(), std::ios::binary);
    // The string is sized before the read so the read can write straight into it.
    std::string head(count, '\0');
    // A file that cannot be opened gives an empty string without reading.
    if (!in) return {};
    in.read(head.data(), static_cast<std::streamsize>(count));
    // Cut to what was actually read: asking 4 bytes of a 1-byte file gives a 1-byte string.
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace

int PicturesInFile(const DiskPath& name) {
    const std::string head = FileHead(name, 4);
    // Fewer than 4 bytes, which includes a missing file, counts as no .shg file and gives 0.
    if (head.size() < 4 || head[0] != 'l' || (head[1] != 'p' && head[1] != 'P')) return 0;
    // The count is the little-endian 16-bit value in bytes 2 and 3; bytes 0x02, 0x01 give 2 + 256
    // = 258. The cast to uint8_t comes first so that bytes above 0x7F do not sign-extend through
    // char.
    return static_cast<std::uint8_t>(head[2]) | (static_cast<std::uint8_t>(head[3]) << 8);
}

QRect ClampToScreen(QRect r, const QRect& screen) {
    if (screen.isEmpty()) return r;
    // The size is cut first so that the clamp bounds below stay ordered, with the low bound never
    // above the high one.
    r.setWidth(std::min(r.width(), screen.width()));
    r.setHeight(std::min(r.height(), screen.height()));
    // QRect's right() is left + width - 1, hence the + 1. With screen 0..1919 and r at left 1800,
    // width 400, the left is clamped to [0, 1520] and becomes 1520.
    r.moveLeft(std::clamp(r.left(), screen.left(), screen.right() + 1 - r.width()));
    r.moveTop(std::clamp(r.top(), screen.top(), screen.bottom() + 1 - r.height()));
    return r;
}

std::unique_ptr<TShg> LoadPictureFile(const DiskPath& name) {
    // Read whole into memory: a file far beyond any help picture is refused first.
    std::error_code ec;
    // The error_code form does not throw; when the size cannot be read, the check is skipped and
    // the reader reports the problem itself.
    const std::uintmax_t size = std::filesystem::file_size(name.Native(), ec);
    // Refused before any allocation; kMaxPictureFile is 256 MiB.
    if (!ec && size > kMaxPictureFile) throw Error("The file " + name.MessageText() + " is too large to be a picture.");
    auto shg = std::make_unique<TShg>();
    // Help folders hold plain bitmaps that were only renamed .shg.
    if (name.HasExtension("BMP") || FileHead(name, 2) == "BM")
        shg->ImportBitmap(name);
    else
        shg->LoadFromFile(name);
    return shg;
}

// ---- construction ------------------------------------------------------------

TfrmMain::TfrmMain(TShgEditEnv env, QWidget* parent)
    : QMainWindow(parent), env_(std::move(env)), ui_(*env_.Ui), settings_(*env_.Settings), mru_(kMruKey) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(QmIcon(QStringLiteral("pikeral")));

    // 1. The names Quillmark handed over, if it did.
    THandoffLists lists = TakeHandoffLists(env_.HandoffFolder);
    // Moved into the members that TopicNames and PopupNames return.
    topicNames_ = std::move(lists.Topics);
    popupNames_ = std::move(lists.Popups);

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiMain"));
    setCentralWidget(mdiArea_);
    status_ = new StatusPanels(statusBar());
    statusBar()->setObjectName(QStringLiteral("sbrStatus"));
    // A single panel: the hints.
    status_->Panel(1)->hide();
    actions_ = new ActionTable(this, ui_, status_);
    // The table calls UpdateActions through this updater whenever an update is requested.
    actions_->SetUpdater([this] { UpdateActions(); });
    // Must run before CreateMenus, which inserts these action pointers into the menus and toolbar.
    CreateActions();
    // 2. The recent files, after the menus that show them.
    CreateMenus();
    // Needs mruMenu_, which CreateMenus has just created.
    mru_.AttachMenu(mruMenu_->Setter());
    mru_.ReadFromRegistry(settings_);

    // 4. The help file beside the program.
    QString folder = env_.ProgramFolder;
    // Makes sure a separator ends the folder before the file name is appended, so "C:/Prog"
    // becomes "C:/Prog/" + the help file name.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    ui_.SetHelpFile(folder + QString::fromLatin1(kHelpFileName));

    // 5. The settings: an unreadable store gives the defaults.
    options_.ReadFromRegistry(settings_);
    // Runs after the options are read, because it uses options_.Position.
    ApplyPlacement();
    // 6. The bars as they were.
    actViewToolbar->setChecked(options_.ViewToolbar);
    actViewStatusBar->setChecked(options_.ViewStatusBar);
    tbrMain_->setVisible(options_.ViewToolbar);
    statusBar()->setVisible(options_.ViewStatusBar);
    // 7. A setting that could not be read is said once, in the status bar:
    // never a box before the window shows.
    if (const std::vector<std::string> problems = settings_.TakeReadProblems(); !problems.empty()) {
        QString text = FromMessage(problems.front());
        // Three problems show the first one followed by " (2 more)".
        if (problems.size() > 1) text += QStringLiteral(" (%1 more)").arg(problems.size() - 1);
        status_->SetStatus(text);
    }

    // Switching subwindows changes which commands apply, so an update is requested.
    connect(mdiArea_, &QMdiArea::subWindowActivated, actions_, &ActionTable::RequestUpdate);
    // Run once now, with no child yet, so the picture commands start disabled.
    UpdateActionsNow();
}

TfrmMain::~TfrmMain() {
    // Cleared so that update requests raised while the subwindows are torn down no longer call
    // back into this frame's UpdateActions.
    actions_->SetUpdater(nullptr);
    // The children reach the frame while they go; they go first.
    for (QMdiSubWindow* sw : mdiArea_->subWindowList()) delete sw;
}

void TfrmMain::CreateActions() {
    // Turns a member-function pointer into a no-argument handler bound to this frame.
    auto slot = [this](void (TfrmMain::*method)()) { return [this, method] { (this->*method)(); }; };
    ActionTable& t = *actions_;
    // Each entry gives the object name, menu text, shortcut, hint (short part before "|", long
    // part after), icon name and handler. The short part is empty for several actions.
    actOpen = t.Add({"actOpen", "&Open...", "Ctrl+O", "Open|Opens an existing document.", "document-open",
                     slot(&TfrmMain::actOpenExecute)});
    actClose = t.Add({"actClose", "&Close", "", "Close|Closes the active window, prompts to save the changes.",
                      "document-close", slot(&TfrmMain::actCloseExecute)});
    actSave = t.Add({"actSave", "&Save", "Ctrl+S", "Save|Saves the active image.", "document-save",
                     slot(&TfrmMain::actSaveExecute)});
    actSaveAs = t.Add({"actSaveAs", "Save &As...", "", "|Saves the active image under a new name.", "document-save-as",
                       slot(&TfrmMain::actSaveAsExecute)});
    actImport = t.Add({"actImport", "&Import Image...", "", "Import|Import an image in to active document.",
                       "image-import", slot(&TfrmMain::actImportExecute)});
    actExport =
        t.Add({"actExport", "&Export Image...", "", "Export|Exports the image in the active document to an image file.",
               "image-export", slot(&TfrmMain::actExportExecute)});
    actPicProps = t.Add({"actPicProps", "Properties...", "", "|Displays the active picture properties.",
                         "document-properties", slot(&TfrmMain::actPicPropsExecute)});
    actExit = t.Add({"actExit", "E&xit", "Alt+F4", "|Quits the application, prompts to save the changes.",
                     "system-log-out", slot(&TfrmMain::actExitExecute)});
    actCut = t.Add(
        {"actCut", "&Cut", "Ctrl+X", "Cut|Cuts the selected hotspot.", "edit-cut", slot(&TfrmMain::actCutExecute)});
    actCopy = t.Add({"actCopy", "C&opy", "Ctrl+C", "Copy|Copies the selected hotspot to the clipboard.", "edit-copy",
                     slot(&TfrmMain::actCopyExecute)});
    actPaste = t.Add({"actPaste", "&Paste", "Ctrl+V", "Paste|Pastes a hotspot from the clipboard.", "edit-paste",
                      slot(&TfrmMain::actPasteExecute)});
    actDelete = t.Add({"actDelete", "&Delete", "Del", "Delete|Deletes the selected hotspot.", "edit-delete",
                       slot(&TfrmMain::actDeleteExecute)});
    actSelect = t.Add({"actSelect", "Select...", "", "Select|Displays a list of hotspots.", "edit-select-all",
                       slot(&TfrmMain::actSelectExecute)});
    actHSProps =
        t.Add({"actHSProps", "Hotspot Properties...", "F4", "Properties|Edits the selected hotspot properties.",
               "document-properties", slot(&TfrmMain::actHSPropsExecute)});
    actOptions = t.Add({"actOptions", "Preferences...", "", "|Edits the application preferences.", "preferences-system",
                        slot(&TfrmMain::actOptionsExecute)});
    // The trailing true marks the two view toggles, whose checked state their handlers and
    // closeEvent read.
    actViewToolbar = t.Add({"actViewToolbar", "Toolbar", "", "|Toggles the toolbar.", "view-toolbar",
                            slot(&TfrmMain::actViewToolbarExecute), true});
    actViewStatusBar = t.Add({"actViewStatusBar", "Status Bar", "", "|Toggles the status bar.", "view-statusbar",
                              slot(&TfrmMain::actViewStatusBarExecute), true});
    // Cascade, Previous and Next call the MDI area directly instead of a member command.
    actWindowCascade = t.Add({"actWindowCascade", "&Cascade", "", "|Cascades windows on the desktop.", "window-cascade",
                              [this] { mdiArea_->cascadeSubWindows(); }});
    actWindowTileHorizontal =
        t.Add({"actWindowTileHorizontal", "Tile &Horizontally", "", "|Tiles windows horizontally on the desktop.",
               "window-tile-horizontal", slot(&TfrmMain::actWindowTileHorizontalExecute)});
    actWindowTileVertical =
        t.Add({"actWindowTileVertical", "&Tile Vertically", "", "|Tiles windows vertically on the desktop.",
               "window-tile-vertical", slot(&TfrmMain::actWindowTileVerticalExecute)});
    actWindowMinimizeAll = t.Add({"actWindowMinimizeAll", "&Minimize All", "", "|Minimizes all opened windows.",
                                  "window-minimize-all", slot(&TfrmMain::actWindowMinimizeAllExecute)});
    actWindowArrange = t.Add({"actWindowArrange", "&Arrange", "", "|Arranges all iconized windows.", "window-arrange",
                              slot(&TfrmMain::actWindowArrangeExecute)});
    actWindowPrev = t.Add({"actWindowPrev", "Previous", "", "|Activates the previous window.", "go-previous",
                           [this] { mdiArea_->activatePreviousSubWindow(); }});
    actWindowNext = t.Add({"actWindowNext", "Next", "", "|Activates the next window.", "go-next",
                           [this] { mdiArea_->activateNextSubWindow(); }});
    actHelpContents = t.Add({"actHelpContents", "&Contents...", "F1", "Help|Displays the Pikeral help contents.",
                             "help-browser", slot(&TfrmMain::actHelpContentsExecute)});
    actHelpIndex = t.Add({"actHelpIndex", "&Index...", "", "|Displays the Pikeral help index.", "help-index",
                          slot(&TfrmMain::actHelpIndexExecute)});
    actAbout = t.Add(
        {"actAbout", "&About...", "", "|Shows the program's version.", "pikeral", slot(&TfrmMain::actAboutExecute)});
}

void TfrmMain::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mnuMain"));

    mnuFile_ = bar->addMenu(QStringLiteral("&File"));
    mnuFile_->setObjectName(QStringLiteral("mnuFile"));
    // The recent files come last (positions 13 to 16): made first, the
    // other items then go in front of them.
    mruMenu_ = new TMruMenu(
        mnuFile_, TMru::kCount, [this](int slot) { return mru_.GetItem(slot); }, this);
    for (int k = 0; k < TMru::kCount; ++k) mruMenu_->Item(k)->setStatusTip(QStringLiteral("Opens this document."));
    QAction* first = mruMenu_->Item(0);
    // Inserting before the first recent item keeps the items in the order of these calls. The 13
    // items (Open, Close, separator, Save, Save As, separator, Import, Export, separator,
    // Properties, separator, Exit, separator) put the first recent file at index 13, as
    // kMruMenuIndex says.
    auto add = [&](QAction* a) { mnuFile_->insertAction(first, a); };
    auto separator = [&] { mnuFile_->insertSeparator(first); };
    add(actOpen);
    add(actClose);
    separator();
    add(actSave);
    add(actSaveAs);
    separator();
    add(actImport);
    add(actExport);
    separator();
    add(actPicProps);
    separator();
    add(actExit);
    separator();
    connect(mruMenu_, &TMruMenu::projectChosen, this, [this](int, const DiskPath& file) {
        // The chosen path is copied into the handler, so it does not depend on the signal's
        // argument outliving the call.
        runCommand(ui_, [this, name = file] {
            // A failed open has taken the name out of the list; it stays out.
            if (OpenFile(name)) mru_.AddFile(name);
        });
    });

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    edit->addActions({actCut, actCopy, actPaste, actDelete});
    edit->addSeparator();
    edit->addActions({actSelect, actHSProps});
    edit->addSeparator();
    edit->addAction(actOptions);

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("mnuView"));
    view->addActions({actViewToolbar, actViewStatusBar});

    QMenu* window = bar->addMenu(QStringLiteral("&Window"));
    window->setObjectName(QStringLiteral("mnuWindow"));
    window->addActions(
        {actWindowCascade, actWindowTileHorizontal, actWindowTileVertical, actWindowMinimizeAll, actWindowArrange});
    window->addSeparator();
    window->addActions({actWindowPrev, actWindowNext});

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    help->addActions({actHelpContents, actHelpIndex});
    help->addSeparator();
    help->addAction(actAbout);

    for (QMenu* m : {mnuFile_, edit, view, window, help}) actions_->WatchMenu(m);

    tbrMain_ = addToolBar(QStringLiteral("Toolbar"));
    tbrMain_->setObjectName(QStringLiteral("tbrMain"));
    tbrMain_->setToolButtonStyle(Qt::ToolButtonFollowStyle);
    // The toolbar holds a subset of the commands, sharing the same action objects, so enabling a
    // command applies to both menu and button.
    tbrMain_->addActions({actOpen, actSave});
    tbrMain_->addSeparator();
    tbrMain_->addActions({actImport, actExport});
    tbrMain_->addSeparator();
    tbrMain_->addActions({actCut, actCopy, actPaste, actDelete});
    tbrMain_->addSeparator();
    tbrMain_->addActions({actSelect, actHSProps});
    tbrMain_->addSeparator();
    tbrMain_->addActions({actWindowCascade, actWindowTileHorizontal, actWindowTileVertical, actClose});
    tbrMain_->addSeparator();
    tbrMain_->addAction(actHelpContents);
    // Where a button shows text (no icon), it is the short hint: "Import", not "Import Image".
    for (QAction* a : tbrMain_->actions())
        if (!a->isSeparator() && !a->toolTip().isEmpty()) a->setIconText(a->toolTip());
}

void TfrmMain::ApplyPlacement() {
    // The default size, kept when no usable placement is stored.
    resize(800, 600);
    const TWindowPlacement& p = options_.Position;
    // A placement never stored keeps the default place.
    if (!p.IsUsable()) return;
    // The placement is stored as edges: Left 100 and Right 900 give a width of 800.
    QRect r(p.Left, p.Top, p.Right - p.Left, p.Bottom - p.Top);
    // Uses the screen under the window's centre. The primary screen stands in when that centre
    // lies on no screen at all.
    QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) r = ClampToScreen(r, screen->availableGeometry());
    setGeometry(r);
    // Only remembered here; Start reads it to choose between a maximised and a normal show.
    maximized_ = p.Maximized();
}

void TfrmMain::Start(const QStringList& args) {
    if (maximized_)
        showMaximized();
    else
        show();
    // Runs after the show, so any error box for the argument appears over a visible frame.
    FormShow(args);
}

void TfrmMain::FormShow(const QStringList& args) {
    // FileArgumentOf skips the hand-off option; an empty argument is treated like none.
    const std::optional<QString> file = FileArgumentOf(args);
    if (!file || file->isEmpty()) return;
    runCommand(ui_, [&] {
        // Absolute once, here where it enters: the recent files name it so.
        const DiskPath name = PathFromQt(*file).Absolute();
        // A file that is there but cannot be read has shown its own message.
        if (!FileExists(name)) {
            // The message names the argument as typed, not the absolute path.
            ui_.ErrorBox(QString::fromLatin1(kMsgUnableToOpen) + *file);
            return;
        }
        // Only a successful open puts the name at the top of the recent files.
        if (OpenFile(name)) mru_.AddFile(name);
    });
}

// ---- children ------------------------------------------------------------------

QList<TfrmShg*> TfrmMain::Children() const {
    QList<TfrmShg*> out;
    for (QMdiSubWindow* sw : mdiArea_->subWindowList())
        if (auto* child = qobject_cast<TfrmShg*>(sw->widget())) out << child;
    return out;
}

TfrmShg* TfrmMain::ActiveChild() const {
    QMdiSubWindow* sw = mdiArea_->currentSubWindow();
    // With no current subwindow, or one holding another widget, the result is null.
    return sw ? qobject_cast<TfrmShg*>(sw->widget()) : nullptr;
}

TShg* TfrmMain::ActiveShg() const {
    TfrmShg* child = ActiveChild();
    return child ? &child->Shg() : nullptr;
}

THotspot* TfrmMain::SelectedHotspot() const {
    TfrmShg* child = ActiveChild();
    if (!child || !child->HasSelection()) return nullptr;
    // Points into the active child's hotspot list, not at a copy.
    return &child->Shg().Hotspots.GetItem(child->SelectedIndex());
}

void TfrmMain::SelectHotspot(int index) {
    if (TfrmShg* child = ActiveChild()) child->SelectHotspot(index);
}

QMdiSubWindow* TfrmMain::AddChild(TfrmShg* child) {
    QMdiSubWindow* sw = mdiArea_->addSubWindow(child);
    // Closing the subwindow deletes it together with its child, and its destroyed signal,
    // connected below, then refreshes the commands.
    sw->setAttribute(Qt::WA_DeleteOnClose);
    sw->setObjectName(QStringLiteral("subShg"));
    connect(child, &TfrmShg::stateChanged, actions_, &ActionTable::RequestUpdate);
    connect(sw, &QObject::destroyed, actions_, &ActionTable::RequestUpdate);
    // Shown before measuring, so that size and contentsRect include the real decorations.
    sw->show();
    // The whole picture where the frame has room for it: the window's own
    // frame and the scroll area's border come on top of the picture.
    const QSize chrome = sw->size() - sw->contentsRect().size();
    const int border = 2 * child->ScrollArea()->frameWidth();
    // A 640x480 picture with a scroll-area frame width of 1 (border 2) and 10x30 of chrome wants
    // 652x512.
    const QSize want = QSize(child->PictureWidth(), child->PictureHeight()) + QSize(border, border) + chrome;
    QSize room = mdiArea_->size();
    // Before the frame is laid out its area has no size worth keeping to.
    if (room.width() < 200 || room.height() < 150) room = want;
    // Leaves only the room from the subwindow's own position to the area's edge.
    room -= QSize(sw->x(), sw->y());
    // Never below 200x150. For example, a want of 652x512 with 600x700 of room at (0,0) gives
    // 600x512.
    sw->resize(std::max(200, std::min(want.width(), room.width())),
               std::max(150, std::min(want.height(), room.height())));
    mdiArea_->setActiveSubWindow(sw);
    // Keyboard input goes to the picture at once.
    child->Canvas()->setFocus();
    return sw;
}

bool TfrmMain::OpenFile(const DiskPath& name) {
    std::unique_ptr<TShg> shg;
    try {
        shg = LoadPictureFile(name);
    } catch (const std::exception& e) {
        // A name that failed leaves the recent files, and the false return keeps callers from
        // adding it back.
        mru_.RemoveFile(name);
        ui_.ErrorBox(FromMessage(e.what()));
        return false;
    }
    // The child takes ownership of the loaded picture; the subwindow made in AddChild holds the
    // child.
    AddChild(new TfrmShg(*this, std::move(shg)));
    return true;
}

// ---- saving ------------------------------------------------------------------

bool TfrmMain::SaveActive() {
    TfrmShg* child = ActiveChild();
    return child ? SaveChild(*child) : false;
}

bool TfrmMain::SaveActiveAs() {
    TfrmShg* child = ActiveChild();
    return child ? SaveChildAs(*child) : false;
}

bool TfrmMain::SaveChild(TfrmShg& child) {
    // A picture not read as .shg, such as an imported bitmap, has no .shg name to write to, so it
    // goes through Save As.
    if (!child.Shg().IsShg) return SaveChildAs(child);
    return WriteChild(child, child.Shg().FileName, false);
}

bool TfrmMain::WriteChild(TfrmShg& child, const DiskPath& name, bool askedToReplace) {
    // We keep the first picture only: never drop the others without asking.
    const int pictures = PicturesInFile(name);
    // askedToReplace is true when the save dialog already asked about this same file.
    if (pictures > 1 && !askedToReplace) {
        const QString question =
            QStringLiteral("This file holds %1 pictures; only the first is kept. Save anyway?").arg(pictures);
        // Answering No writes nothing and leaves the modified flag as it was.
        if (ui_.Confirm(question, MsgButtons::YesNo) != MsgResult::Yes) return false;
    }
    child.Shg().SaveToFile(name);
    // Cleared only after SaveToFile returns; if it throws, the picture still counts as changed.
    child.SetModified(false);
    return true;
}

std::optional<DiskPath> TfrmMain::AskSaveName(const QString& caption, const QString& filter, const DiskPath& folder,
                                              const DiskPath& preset, const QString& suffix, bool shgTarget) {
    FileDialogRequest request;
    request.caption = caption;
    request.filter = WindowsFilterToQt(filter);
    request.folder = PathToQt(folder);
    request.fileName = PathToQt(preset);
    request.defaultSuffix = suffix;
    // The callback supplies the text of the replace question for the chosen file. For a .shg
    // target holding several pictures, the question warns that pictures are dropped; otherwise it
    // is a plain "already exists" question.
    return ui_.AskSaveFile(request, [shgTarget](const DiskPath& name) {
        const int pictures = shgTarget ? PicturesInFile(name) : 0;
        return pictures > 1
                   ? QStringLiteral("This file holds %1 pictures; only the first is kept. Save anyway?").arg(pictures)
                   : QDir::toNativeSeparators(PathToQt(name)) +
                         QStringLiteral(" already exists.\nDo you want to replace it?");
    });
}

bool TfrmMain::SaveChildAs(TfrmShg& child) {
    const std::optional<DiskPath> name = AskSaveName(QStringLiteral("Save As"), QString::fromLatin1(kShgFilter),
                                                     options_.LastSaveDir, {}, QStringLiteral("shg"), true);
    if (!name) return false;
    // Passes true, since AskSaveName's question already covered a file holding several pictures.
    WriteChild(child, *name, true);
    // From now on the child carries a .shg name, so a later Save writes directly without asking.
    child.Shg().FileName = *name;
    child.Shg().IsShg = true;
    child.setWindowTitle(PathToQt(*name));
    options_.LastSaveDir = name->Folder();
    return true;
}

// ---- the commands ----------------------------------------------------------------

void TfrmMain::actOpenExecute() {
    FileDialogRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = WindowsFilterToQt(QString::fromLatin1(kOpenFilter));
    request.folder = PathToQt(options_.LastOpenDir);
    request.defaultSuffix = QStringLiteral("shg");
    const std::optional<DiskPath> name = ui_.AskOpenFile(request);
    if (!name) return;
    // The folder is remembered even if the open then fails.
    options_.LastOpenDir = name->Folder();
    if (OpenFile(*name)) mru_.AddFile(*name);
}

void TfrmMain::actCloseExecute() {
    // The child may refuse to close; if it closes, WA_DeleteOnClose frees it.
    if (QMdiSubWindow* sw = mdiArea_->currentSubWindow()) sw->close();
}

void TfrmMain::actSaveExecute() { SaveActive(); }

void TfrmMain::actSaveAsExecute() { SaveActiveAs(); }

void TfrmMain::actImportExecute() {
    // Checked before the dialog, so no dialog appears without a picture to receive the import.
    if (!ActiveChild()) return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Import Image");
    request.filter = WindowsFilterToQt(QString::fromLatin1(kOpenFilter));
    request.folder = PathToQt(options_.LastOpenDir);
    request.defaultSuffix = QStringLiteral("shg");
    // ImportImage throws on a bad file, and nothing here catches it.
    if (const std::optional<DiskPath> name = ui_.AskOpenFile(request)) ImportImage(*name);
}

void TfrmMain::ImportImage(const DiskPath& name) {
    TfrmShg* child = ActiveChild();
    if (!child) return;
    // Read whole before anything changes: a bad file leaves the picture as it was.
    std::unique_ptr<TShg> loaded = LoadPictureFile(name);
    // Checked before the child is touched, so a file without a picture changes nothing.
    if (!loaded->Bitmap) throw Error("The file holds no picture.");
    // Only the bitmap is taken; any hotspots the imported file held are dropped with `loaded`.
    child->Shg().Bitmap = std::move(loaded->Bitmap);
    child->PictureReplaced();
    // Runs after PictureReplaced, so it sees the new picture.
    ClampHotspots();
    // A new picture is a change to save like any other.
    child->SetModified(true);
}

void TfrmMain::ClampHotspots() {
    if (TfrmShg* child = ActiveChild()) child->ClampHotspots();
}

void TfrmMain::actExportExecute() {
    TfrmShg* child = ActiveChild();
    // Nothing is exported when there is no picture or no bitmap.
    if (!child || !child->Shg().Bitmap) return;
    // The last "." of the file name, never one of a folder.
    const DiskPath preset = child->Shg().FileName.WithExtension("bmp");
    const std::optional<DiskPath> name = AskSaveName(QStringLiteral("Export Bitmap"), QString::fromLatin1(kBmpFilter),
                                                     {}, preset, QStringLiteral("bmp"), false);
    // Writes only the bitmap; the child's name and modified flag stay unchanged.
    if (name) child->Shg().Bitmap->SaveToFile(*name);
}

void TfrmMain::actPicPropsExecute() {
    TShg* shg = ActiveShg();
    if (!shg || !shg->Bitmap) return;
    TfrmProperties dialog(ui_, this);
    // The figures come from the bitmap and whether the picture was read as .shg.
    dialog.SetFigures(TPictureFigures::Of(*shg->Bitmap, shg->IsShg));
    RunShgDialog(dialog);
}

void TfrmMain::actExitExecute() { close(); }

void TfrmMain::actCutExecute() {
    TfrmShg* child = ActiveChild();
    if (!child || !child->HasSelection()) return;
    // Copied before DeleteSelected, because SelectedHotspot points into the list that the delete
    // changes.
    clipboard_ = std::make_unique<THotspot>(*SelectedHotspot());
    child->DeleteSelected();
    // Paste's enabling depends on clipboard_, which has just been filled.
    RequestUpdateActions();
}

void TfrmMain::actCopyExecute() {
    const THotspot* selected = SelectedHotspot();
    if (!selected) return;
    clipboard_ = std::make_unique<THotspot>(*selected);
    RequestUpdateActions();
}

void TfrmMain::actPasteExecute() {
    TfrmShg* child = ActiveChild();
    if (!child || !clipboard_) return;
    THotspot pasted = *clipboard_;
    // Moved to the origin while keeping its size: Left 30, Top 40, Right 130, Bottom 90 becomes 0,
    // 0, 100, 50.
    pasted.Right -= pasted.Left;
    pasted.Bottom -= pasted.Top;
    pasted.Left = 0;
    pasted.Top = 0;
    // The clipboard keeps its copy, so each Paste appends another hotspot.
    child->AppendHotspot(pasted);
}

void TfrmMain::actDeleteExecute() {
    if (TfrmShg* child = ActiveChild()) child->DeleteSelected();
}

void TfrmMain::actSelectExecute() {
    TShg* shg = ActiveShg();
    if (!shg) return;
    StringList ids;
    // The IDs are listed in hotspot order, so the dialog's index is the hotspot's index.
    for (std::int32_t i = 0; i < shg->Hotspots.Count(); ++i) ids.push_back(shg->Hotspots.GetItem(i).ID);
    TfrmSelect dialog(ui_, this);
    dialog.SetItems(ids);
    if (!RunShgDialog(dialog)) return;
    const int index = dialog.SelectedIndex();
    // A negative index means nothing was chosen.
    if (index >= 0) SelectHotspot(index);
}

void TfrmMain::actHSPropsExecute() {
    if (TfrmShg* child = ActiveChild()) child->EditHotspotProperties();
}

void TfrmMain::actOptionsExecute() {
    TfrmOptions dialog(ui_, this);
    dialog.SetOptions(options_);
    if (!RunShgDialog(dialog)) return;
    // The options change only when the dialog is accepted, and the association is written after
    // each accepted dialog, using the places from env_.
    dialog.ApplyTo(options_);
    RegisterFileType(options_.AssocSHG, env_.Association);
}

void TfrmMain::actViewToolbarExecute() {
    // Mirrors the action's checked state into the options and into the toolbar's visibility.
    options_.ViewToolbar = actViewToolbar->isChecked();
    tbrMain_->setVisible(options_.ViewToolbar);
}

void TfrmMain::actViewStatusBarExecute() {
    // The same for the status bar.
    options_.ViewStatusBar = actViewStatusBar->isChecked();
    statusBar()->setVisible(options_.ViewStatusBar);
}

std::vector<QMdiSubWindow*> TfrmMain::VisibleSubWindows() const {
    std::vector<QMdiSubWindow*> out;
    for (QMdiSubWindow* sw : mdiArea_->subWindowList())
        if (!sw->isHidden() && !sw->isMinimized()) out.push_back(sw);
    return out;
}

void TfrmMain::actWindowTileHorizontalExecute() {
    // One above the other, each as wide as the frame.
    const std::vector<QMdiSubWindow*> windows = VisibleSubWindows();
    if (windows.empty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        // Restored first, so that a maximised window takes the new geometry.
        windows[static_cast<std::size_t>(i)]->showNormal();
        // Integer division splits the height without gaps: a height of 500 shared by 3 windows
        // gives edges 0, 166, 333 and 500.
        const int top = area.height() * i / n, bottom = area.height() * (i + 1) / n;
        windows[static_cast<std::size_t>(i)]->setGeometry(0, top, area.width(), bottom - top);
    }
}

void TfrmMain::actWindowTileVerticalExecute() {
    // Side by side, each as high as the frame.
    const std::vector<QMdiSubWindow*> windows = VisibleSubWindows();
    if (windows.empty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        windows[static_cast<std::size_t>(i)]->showNormal();
        // Column edges, split the same way as the rows of the horizontal tiling.
        const int left = area.width() * i / n, right = area.width() * (i + 1) / n;
        windows[static_cast<std::size_t>(i)]->setGeometry(left, 0, right - left, area.height());
    }
}

void TfrmMain::actWindowMinimizeAllExecute() {
    for (QMdiSubWindow* sw : mdiArea_->subWindowList()) sw->showMinimized();
    // The freshly minimised windows are then lined up along the bottom.
    actWindowArrangeExecute();
}

void TfrmMain::actWindowArrangeExecute() {
    // The minimised windows in rows along the bottom, left to right.
    const QRect area = mdiArea_->viewport()->rect();
    // y starts at the bottom edge; the first window lifts it by its own height.
    int x = 0, y = area.height();
    for (QMdiSubWindow* sw : mdiArea_->subWindowList()) {
        if (!sw->isMinimized()) continue;
        const QSize size = sw->size();
        // A row wraps only when it already holds a window. With a width of 500 and 160x30 icons,
        // three fit at x 0, 160 and 320, and the fourth wraps to (0, y - 30).
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        // True only for the first window, which then moves up by its height to sit inside the
        // area.
        if (x == 0 && y == area.height()) y -= size.height();
        sw->move(x, y);
        x += size.width();
    }
}

void TfrmMain::actHelpContentsExecute() { ui_.ShowHelpContents(); }

void TfrmMain::actHelpIndexExecute() { ui_.ShowHelpIndex(QString()); }

void TfrmMain::actAboutExecute() {
    TfrmAbout dialog(ui_, this);
    RunShgDialog(dialog);
}

// ---- action states ----------------------------------------------------------------

void TfrmMain::UpdateActionsNow() { actions_->UpdateNow(); }

void TfrmMain::RequestUpdateActions() { actions_->RequestUpdate(); }

void TfrmMain::UpdateActions() {
    TfrmShg* child = ActiveChild();
    const bool any = child != nullptr;
    const bool selection = any && child->HasSelection();
    for (QAction* a : {actClose, actSave, actSaveAs, actImport, actExport, actPicProps}) a->setEnabled(any);
    for (QAction* a : {actCut, actCopy, actDelete, actHSProps}) a->setEnabled(selection);
    actPaste->setEnabled(any && clipboard_ != nullptr);
    // The short-circuit on `any` keeps child from being dereferenced when it is null.
    actSelect->setEnabled(any && child->Shg().Hotspots.Count() > 0);
    // Counts every subwindow, minimised ones included.
    const bool several = mdiArea_->subWindowList().size() >= 2;
    actWindowPrev->setEnabled(several);
    actWindowNext->setEnabled(several);
}

// ---- closing ----------------------------------------------------------------------

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Every child is asked in turn; a Cancel stops the whole close there.
    for (QMdiSubWindow* sw : mdiArea_->subWindowList()) {
        // A refusal stops the frame's close and skips saving settings. Children closed before the
        // refusal stay closed.
        if (!sw->close()) {
            event->ignore();
            return;
        }
    }
    // normalGeometry gives the unmaximised rectangle, so a frame closed maximised reopens with its
    // normal size; an empty result falls back to the current geometry.
    QRect normal = normalGeometry();
    if (normal.isEmpty()) normal = geometry();
    options_.Position =
        TWindowPlacement::FromWindow(normal.x(), normal.y(), normal.width(), normal.height(), isMaximized());
    options_.ViewToolbar = actViewToolbar->isChecked();
    options_.ViewStatusBar = actViewStatusBar->isChecked();
    // Written only once every child has closed, so a cancelled close stores nothing.
    mru_.WriteToRegistry(settings_);
    options_.WriteToRegistry(settings_);
    event->accept();
}

}  // namespace qm::shgedit
