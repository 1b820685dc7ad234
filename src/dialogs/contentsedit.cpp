/*
 * Runs the contents-file editor dialog: a sorted list of the project's topics on the left, and on
 * the right the entry list with move and delete buttons, all sharing one action table with the
 * menus, the toolbar and the pop-up menu. Each command that changes file_.Tree ends in ShowTree,
 * which rebuilds the rows model and selects a row again, because the model keeps node pointers and
 * levels only from its last Rebuild. file_.Modified marks unsaved changes, and QuerySave is asked
 * before New, Open and closing. Drops reach DropOnTree through the view's OnDrop: row drags move
 * an entry, and topic drags insert a new topic entry.
 */
#include "dialogs/contentsedit.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/cntdialog.h"
#include "dialogs/cntprops.h"
#include "dialogs/cnttreeview.h"
#include "dialogs/dialogfactory.h"
#include "dialogs/newtopic.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "util/cp1252.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "widgets/actiontable.h"
#include "widgets/commandguard.h"
#include "widgets/dialoghelpers.h"
#include "widgets/icons.h"

namespace qm {

namespace {

// The caption prefix; SetCaption appends the file's name or "[untitled]".
constexpr const char* kCaption = "Contents File Editor - ";
// Filters in Qt's file-dialog form, separated by ";;".
constexpr const char* kFilter = "Contents files (*.cnt);;All files (*)";

}  // namespace

TfrmContentsEdit::TfrmContentsEdit(TDialogFactory& factory, const TProject& project, const TMacros& macros,
                                   bool openProjectContents, QWidget* parent)
    : QDialog(parent), factory_(factory), project_(project), macros_(macros) {
    setObjectName(QStringLiteral("frmContentsEdit"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    // Actions come first, because CreateWidgets puts them into menus, buttons and the pop-up menu
    // and reads their icons.
    CreateActions();
    CreateWidgets();
    resize(820, 560);

    // Only topic nodes are listed, sorted with CompareText before they are added, so the list
    // shows them in that order.
    StringList topics;
    for (const TTopicNode* node : project_.Topics.NodesOfKind(TopicKind::Topic)) topics.push_back(node->GetName());
    std::sort(topics.begin(), topics.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    for (const std::string& name : topics) lstTopics->AddTopic(name);

    SetCaption();
    // Without a project file the name would count from the current folder,
    // and an empty contents-file name would name the folder itself.
    const DiskPath path = ProjectFolder() / DiskPath(project_.GetCntFile());
    // The && order matters: a missing project or contents-file name skips the existence check on
    // the joined path. A file that opens returns here; a failed open has already shown its error
    // and left an empty untitled file, which then gets the presets below.
    if (openProjectContents && !project_.FileName.empty() && !project_.GetCntFile().empty() && FileExists(path) &&
        OpenFile(path))
        return;
    // A loaded file keeps its own base file and title, since this preset is reached only when
    // nothing was opened.
    file_.BaseFile = ExtractFileName(project_.GetHlpFile());
    file_.Title = project_.GetTitle();
    // No entry is selected, so only the insert commands that need no selection are useful at
    // first.
    ShowTree(-1);
}

TfrmContentsEdit::~TfrmContentsEdit() = default;

UiServices& TfrmContentsEdit::Ui() const { return factory_.Ui(); }

DiskPath TfrmContentsEdit::ProjectFolder() const { return project_.FileName.Folder(); }

// --- construction ------------------------------------------------------------

void TfrmContentsEdit::CreateActions() {
    actions_ = new ActionTable(this, Ui());
    ActionTable& t = *actions_;
    // actClose runs the same handler as actNew, so closing a file asks to save it and then starts
    // an empty one.
    actNew =
        t.Add({"actNew", "New", "Ctrl+N", "New|Starts a new, empty contents file.", "", [this] { actNewExecute(); }});
    actOpen = t.Add({"actOpen", "Open", "Ctrl+O", "Open|Opens a contents file.", "", [this] { actOpenExecute(); }});
    actClose = t.Add({"actClose", "Close", "", "Close|Closes the contents file and starts a new one.", "",
                      [this] { actNewExecute(); }});
    actSave = t.Add({"actSave", "Save", "Ctrl+S", "Save|Saves the contents file.", "", [this] { actSaveExecute(); }});
    actSaveAs = t.Add({"actSaveAs", "Save As", "", "Save As|Saves the contents file under a new name.", "",
                       [this] { actSaveAsExecute(); }});
    actFileProps = t.Add({"actFileProps", "Properties...", "",
                          "Properties|Edits the title, the base help file and the lists of the contents file.", "",
                          [this] { actFilePropsExecute(); }});
    // close() goes through closeEvent and reject, so it asks about unsaved changes too.
    actExit = t.Add({"actExit", "E&xit", "", "Exit|Closes the contents file editor.", "", [this] { close(); }});
    actAddTopic =
        t.Add({"actAddTopic", "Topic", "", "Topic|Inserts a new topic entry.", "", [this] { actAddTopicExecute(); }});
    actAddHeader =
        t.Add({"actAddHeader", "Header", "", "Header|Inserts a new book.", "", [this] { actAddHeaderExecute(); }});
    actAddMacro =
        t.Add({"actAddMacro", "Macro", "", "Macro|Inserts a new macro entry.", "", [this] { actAddMacroExecute(); }});
    actAddInclude = t.Add({"actAddInclude", "Include", "", "Include|Inserts an included contents file.", "",
                           [this] { actAddIncludeExecute(); }});
    actAddComment =
        t.Add({"actAddComment", "Comment", "", "Comment|Inserts a comment.", "", [this] { actAddCommentExecute(); }});
    actInsertSel =
        t.Add({"actInsertSel", "Selected Topic", "", "Selected Topic|Inserts the topic selected in the topic list.", "",
               [this] { actInsertSelExecute(); }});
    actItemProps = t.Add({"actItemProps", "Node Properties...", "", "Node Properties|Edits the selected entry.", "",
                          [this] { actItemPropsExecute(); }});
    actMoveUp = t.Add({"actMoveUp", "Move &Up", "", "Move Up|Moves the selected entry above the one before it.", "",
                       [this] { actMoveUpExecute(); }});
    actMoveDown = t.Add({"actMoveDown", "Move &Down", "", "Move Down|Moves the selected entry below the one after it.",
                         "", [this] { actMoveDownExecute(); }});
    actMoveLeft = t.Add({"actMoveLeft", "Move &Left", "", "Move Left|Moves the selected entry out of its book.", "",
                         [this] { actMoveLeftExecute(); }});
    actMoveRight =
        t.Add({"actMoveRight", "Move &Right", "", "Move Right|Moves the selected entry into the book before it.", "",
               [this] { actMoveRightExecute(); }});
    actDelete =
        t.Add({"actDelete", "Delete", "Del", "Delete|Deletes the selected entry.", "", [this] { actDeleteExecute(); }});
    actHelp = t.Add({"actHelp", "Help", "F1", "Help|Shows the help on the contents file editor.", "",
                     [this] { actHelpExecute(); }});
    // UpdateActions is the table's updater, and it is also called directly on selection changes
    // and before the pop-up menu is shown.
    t.SetUpdater([this] { UpdateActions(); });

    actNew->setIcon(QmIcon(QStringLiteral("document-new")));
    actOpen->setIcon(QmIcon(QStringLiteral("document-open")));
    actSave->setIcon(QmIcon(QStringLiteral("document-save")));
    actSaveAs->setIcon(QmIcon(QStringLiteral("document-save-as")));
    actFileProps->setIcon(QmIcon(QStringLiteral("document-properties")));
    // The insert commands carry the same picture the delegate paints for rows of that entry kind.
    actAddTopic->setIcon(CntKindIcon(TCntNodeKind::Topic));
    actAddHeader->setIcon(CntKindIcon(TCntNodeKind::Book));
    actAddMacro->setIcon(CntKindIcon(TCntNodeKind::Macro));
    actAddInclude->setIcon(CntKindIcon(TCntNodeKind::Include));
    actAddComment->setIcon(CntKindIcon(TCntNodeKind::Comment));
    actItemProps->setIcon(QmIcon(QStringLiteral("document-properties")));
    actMoveUp->setIcon(QmIcon(QStringLiteral("go-up")));
    actMoveDown->setIcon(QmIcon(QStringLiteral("go-down")));
    actMoveLeft->setIcon(QmIcon(QStringLiteral("go-previous")));
    actMoveRight->setIcon(QmIcon(QStringLiteral("go-next")));
    actDelete->setIcon(QmIcon(QStringLiteral("edit-delete")));
    actHelp->setIcon(QmIcon(QStringLiteral("help-browser")));
}

void TfrmContentsEdit::CreateWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    mnuMain = new QMenuBar(this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    layout->setMenuBar(mnuMain);
    // Builds one menu from a list of actions and hands it to the action table to watch.
    const auto addMenu = [this](const char* name, const QString& caption, std::initializer_list<QAction*> items) {
        QMenu* menu = mnuMain->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        for (QAction* a : items) {
            if (a)
                menu->addAction(a);
            else
                menu->addSeparator();
        }
        actions_->WatchMenu(menu);
        return menu;
    };
    // A null entry is a separator.
    mnuFile = addMenu("mnuFile", QStringLiteral("&File"),
                      {actNew, actOpen, actClose, actSave, actSaveAs, nullptr, actFileProps, nullptr, actExit});
    mnuEdit = addMenu("mnuEdit", QStringLiteral("&Edit"),
                      {actItemProps, nullptr, actMoveUp, actMoveDown, actMoveLeft, actMoveRight, nullptr, actDelete});
    mnuInsert = addMenu("mnuInsert", QStringLiteral("&Insert"),
                        {actInsertSel, nullptr, actAddTopic, actAddHeader, actAddMacro, actAddInclude, actAddComment});

    tbCommands = new QToolBar(this);
    tbCommands->setObjectName(QStringLiteral("tbCommands"));
    tbCommands->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The size every picture has, so that the captions line up.
    tbCommands->setIconSize(QSize(16, 16));
    for (QAction* a : {actNew, actOpen, actSave, actSaveAs, actFileProps}) tbCommands->addAction(a);
    tbCommands->addSeparator();
    for (QAction* a : {actAddTopic, actAddHeader, actAddMacro, actAddInclude, actAddComment}) tbCommands->addAction(a);
    tbCommands->addSeparator();
    tbCommands->addAction(actHelp);
    layout->addWidget(tbCommands);

    auto* body = new QWidget(this);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(4, 2, 4, 4);
    splMain = new QSplitter(Qt::Horizontal, body);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    bodyLayout->addWidget(splMain);
    layout->addWidget(body, 1);

    lstTopics = new TTopicDragList(splMain);
    lstTopics->setObjectName(QStringLiteral("lstTopics"));
    lstTopics->setMinimumWidth(120);

    auto* right = new QWidget(splMain);
    auto* rightLayout = new QHBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    pnlCommands = new QFrame(right);
    pnlCommands->setObjectName(QStringLiteral("pnlCommands"));
    auto* buttons = new QVBoxLayout(pnlCommands);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(1);
    // Each side button takes its picture, enabled state and command from its action, and NoFocus
    // keeps a click from taking the keyboard focus away from the entry list.
    const auto button = [this, buttons](const char* name, QAction* action) {
        auto* b = new QToolButton(pnlCommands);
        b->setDefaultAction(action);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setIconSize(QSize(16, 16));
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    spbMoveUp = button("spbMoveUp", actMoveUp);
    spbMoveDown = button("spbMoveDown", actMoveDown);
    spbMoveLeft = button("spbMoveLeft", actMoveLeft);
    spbMoveRight = button("spbMoveRight", actMoveRight);
    auto* line = new QFrame(pnlCommands);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    buttons->addWidget(line);
    spbMoveDelete = button("spbMoveDelete", actDelete);
    spbMoveProperties = button("spbMoveProperties", actItemProps);
    buttons->addStretch(1);
    rightLayout->addWidget(pnlCommands);

    lstTree = new TCntTreeView(right);
    lstTree->setObjectName(QStringLiteral("lstTree"));
    // The model holds a reference to file_.Tree, so file_ must be cleared and loaded in place,
    // never replaced, or the model would read a stale tree.
    rows_ = new TCntRowsModel(file_.Tree, lstTree);
    lstTree->setModel(rows_);
    lstTree->setItemDelegate(new TCntRowDelegate(lstTree));
    // Only row drags made by this rows_ model (recognised by its token) or topic drags are
    // accepted; anything else is refused before a drop.
    lstTree->CanDrop = [this](const QMimeData* data) {
        return rows_->DraggedRow(data) >= 0 || DraggedTopic(data).has_value();
    };
    // DropOnTree runs inside runCommand with the dialog's UI services.
    lstTree->OnDrop = [this](const QMimeData* data, int row) { runCommand(Ui(), [&] { DropOnTree(data, row); }); };
    rightLayout->addWidget(lstTree, 1);
    splMain->addWidget(lstTopics);
    splMain->addWidget(right);
    splMain->setStretchFactor(0, 0);
    splMain->setStretchFactor(1, 1);
    // 230 + 590 matches the 820-pixel width the constructor gives the dialog.
    splMain->setSizes({230, 590});

    // The tree's pop-up menu names the commands as a pop-up does.
    mnuTreePop = new QMenu(this);
    mnuTreePop->setObjectName(QStringLiteral("mnuTreePop"));
    for (auto [name, caption, action] :
         {std::tuple{"popProperties", "Properties...", actItemProps}, std::tuple{"popMoveUp", "Move Up", actMoveUp},
          std::tuple{"popMoveDown", "Move Down", actMoveDown}, std::tuple{"popMoveLeft", "Move Left", actMoveLeft},
          std::tuple{"popMoveRight", "Move Right", actMoveRight}, std::tuple{"popDelete", "Delete", actDelete}}) {
        // Each pop-up item is a separate action with its own caption: triggering it triggers the
        // table's action, and it follows later changes to that action's enabled state.
        QAction* item = mnuTreePop->addAction(action->icon(), QString::fromLatin1(caption));
        item->setObjectName(QString::fromLatin1(name));
        QAction* target = action;
        connect(item, &QAction::triggered, target, &QAction::trigger);
        connect(target, &QAction::enabledChanged, item, &QAction::setEnabled);
        // The properties item is made the menu's default item, matching the double-click on a row.
        if (target == actItemProps) mnuTreePop->setDefaultAction(item);
    }
    lstTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(lstTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // Enabled states are refreshed first, so the menu matches the current selection.
        UpdateActions();
        mnuTreePop->popup(lstTree->viewport()->mapToGlobal(p));
    });

    // A double-click edits the entry and a double-click on a topic inserts it, both through
    // guarded like the other handlers.
    connect(lstTree, &QAbstractItemView::doubleClicked, this, guarded(Ui(), [this] { actItemPropsExecute(); }));
    connect(lstTopics, &QListWidget::itemDoubleClicked, this, guarded(Ui(), [this] { actInsertSelExecute(); }));
    connect(lstTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(lstTopics, &QListWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // Tab goes from the topics to the entries, and the focus starts on the entries.
    setTabOrder(lstTopics, lstTree);
    lstTree->setFocus();
}

// --- state -------------------------------------------------------------------

void TfrmContentsEdit::SetCaption() {
    // Only the last part of the path is shown, not its folders.
    setWindowTitle(QString::fromLatin1(kCaption) +
                   (file_.FileName.empty() ? QStringLiteral("[untitled]") : PathToQt(file_.FileName.FileName())));
}

void TfrmContentsEdit::ClearFile() {
    file_.Clear();
    SetCaption();
}

// Uses the first selected index, or -1 when nothing is selected.
int TfrmContentsEdit::SelectedRow() const {
    const QModelIndexList selected = lstTree->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.front().row();
}

// An out-of-range row, such as -1, gives an invalid index, so the selection is cleared instead. In
// both cases the actions are updated.
void TfrmContentsEdit::SelectRow(int row) {
    const QModelIndex index = rows_->index(row, 0);
    if (index.isValid()) {
        lstTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lstTree->scrollTo(index);
    } else {
        lstTree->selectionModel()->clear();
    }
    UpdateActions();
}

void TfrmContentsEdit::ShowTree(int row) {
    // Rebuild resets the model and drops the old indexes, so the row is selected only afterwards,
    // against the new rows.
    rows_->Rebuild();
    SelectRow(row);
}

void TfrmContentsEdit::UpdateActions() {
    // The entry commands depend only on whether a row is selected, not on its kind; Move itself
    // refuses sideways moves of includes and comments.
    const bool entry = SelectedRow() >= 0;
    for (QAction* a : {actItemProps, actMoveUp, actMoveDown, actMoveLeft, actMoveRight, actDelete})
        a->setEnabled(entry);
    actInsertSel->setEnabled(!lstTopics->selectedItems().isEmpty());
}

// --- files -------------------------------------------------------------------

bool TfrmContentsEdit::OpenFile(const DiskPath& name) {
    // The old tree is cleared before loading, so a partly read file never mixes with the previous
    // one.
    file_.Clear();
    if (!file_.LoadFromFile(name)) {
        // Untitled, so that the empty tree is never saved over the file unasked.
        const QString why = FromMessage(file_.LastError());
        ClearFile();
        ShowTree(-1);
        Ui().ErrorBox(why);
        return false;
    }
    SetCaption();
    ShowTree(-1);
    return true;
}

bool TfrmContentsEdit::SaveFile(const DiskPath& name) {
    if (!file_.SaveToFile(name)) {
        Ui().ErrorBox(FromMessage(file_.LastError()));
        return false;
    }
    // Modified is reset only after a successful save. A failure shows the error and keeps the
    // changes marked.
    file_.Modified = false;
    SetCaption();
    return true;
}

DiskPath TfrmContentsEdit::ProposedFileName() const {
    // Proposes the project's contents-file name; otherwise it uses the project's stem plus ".cnt"
    // (a project "manual.hpj" gives "manual.cnt"), or "untitled.cnt" when there is no stem.
    const std::string cnt = ExtractFileName(project_.GetCntFile());
    if (!cnt.empty()) return cnt;
    // ".cnt" alone would be a hidden file.
    const DiskPath base = project_.FileName.Stem();
    return base.empty() ? DiskPath("untitled.cnt") : base + ".cnt";
}

// Returns nullopt when the user dismisses the dialog.
std::optional<DiskPath> TfrmContentsEdit::ExecuteSaveDialog() {
    FileDialogRequest request;
    request.caption = QStringLiteral("Save As");
    request.filter = QString::fromLatin1(kFilter);
    request.folder = PathToQt(ProjectFolder());
    request.fileName = PathToQt(ProposedFileName());
    request.defaultSuffix = QStringLiteral("cnt");
    return Ui().AskSaveFile(request);
}

// True means the caller may go on: the file is unchanged, it was saved, or the user chose No.
// Cancel, a dismissed save dialog or a failed save return false.
bool TfrmContentsEdit::QuerySave() {
    if (!file_.Modified) return true;
    switch (Ui().Confirm(QString::fromLatin1(kMsgCntSaveChanges), MsgButtons::YesNoCancel)) {
        case MsgResult::Yes: {
            DiskPath name = file_.FileName;
            if (name.empty()) {
                const auto chosen = ExecuteSaveDialog();
                if (!chosen) return false;
                name = *chosen;
            }
            return SaveFile(name);
        }
        case MsgResult::No: return true;
        default: return false;
    }
}

void TfrmContentsEdit::reject() {
    if (!closing_) {
        // closing_ records that the user has already agreed, so a second reject or close does not
        // ask again.
        if (!QuerySave()) return;
        closing_ = true;
    }
    QDialog::reject();
}

void TfrmContentsEdit::closeEvent(QCloseEvent* event) {
    // reject() asks; QDialog's own handler would ask a second time.
    if (!closing_) reject();
    // If the user cancelled inside reject, closing_ is still false and the close is refused.
    if (closing_)
        event->accept();
    else
        event->ignore();
}

void TfrmContentsEdit::actNewExecute() {
    if (!QuerySave()) return;
    // Only creation presets the help file and title from the project.
    ClearFile();
    ShowTree(-1);
}

void TfrmContentsEdit::actOpenExecute() {
    // A dismissed open dialog keeps the current file, even if it was just saved through QuerySave.
    if (!QuerySave()) return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Open");
    request.filter = QString::fromLatin1(kFilter);
    request.folder = PathToQt(ProjectFolder());
    request.defaultSuffix = QStringLiteral("cnt");
    if (const auto chosen = Ui().AskOpenFile(request)) OpenFile(*chosen);
}

void TfrmContentsEdit::actSaveExecute() {
    // A file without a name is saved through the Save As dialog.
    if (!file_.FileName.empty()) {
        SaveFile(file_.FileName);
        return;
    }
    actSaveAsExecute();
}

void TfrmContentsEdit::actSaveAsExecute() {
    if (const auto name = ExecuteSaveDialog()) SaveFile(*name);
}

void TfrmContentsEdit::actFilePropsExecute() {
    TfrmCntProps dialog(factory_, this);
    dialog.Preset(file_);
    if (!factory_.Run(dialog)) return;
    dialog.StoreInto(file_);
    // Any accepted properties dialog marks the file modified, even if nothing was changed.
    file_.Modified = true;
}

void TfrmContentsEdit::actHelpExecute() { Ui().ShowHelp(kContentsEditHelpContext); }

// --- entries -----------------------------------------------------------------

void TfrmContentsEdit::InsertItem(std::unique_ptr<TCntNode> item) {
    // Chooses where a new entry goes from the selection. With none, it is added under the root and
    // nothing is selected afterwards. An include goes before the selected entry's level-1
    // ancestor; a comment goes at the selected row; other kinds become a child of a selected book,
    // or a child of the selected entry's parent.
    TCntTree& tree = file_.Tree;
    const int selected = SelectedRow();
    int show = selected;
    const TCntNodeKind kind = item->Kind;
    if (selected < 0 || !tree.GetNode(selected)) {
        tree.AddChild(nullptr, std::move(item));
        show = -1;
    } else if (kind == TCntNodeKind::Include) {
        // The reader puts an include on level 1, and what follows it too: it
        // goes before the selected entry's level-1 entry (itself on level 1).
        int top = selected;
        while (const TCntTreeNode* parent = tree.GetParent(top)) top = tree.IndexOf(parent);
        // Example: with row 5 inside a book at row 2, which is inside a book at row 0, the walk
        // goes 5 → 2 → 0, and the include is inserted at row 0 and selected there.
        tree.Insert(std::move(item), top);
        show = top;
    } else if (kind == TCntNodeKind::Comment) {
        tree.Insert(std::move(item), selected);
    } else if (tree.GetItem(selected)->Kind == TCntNodeKind::Book) {
        tree.AddChild(tree.GetNode(selected), std::move(item));
    } else {
        tree.AddChild(tree.GetParent(selected), std::move(item));
    }
    ShowTree(show);
}

bool TfrmContentsEdit::RunEntryDialog(TCntNode& entry, bool isNew) {
    // Returns false, leaving entry untouched, when no dialog exists for the kind or the user
    // cancels; SaveEntry writes into entry only after acceptance.
    const std::unique_ptr<TCntEntryDialog> dialog = MakeCntEntryDialog(entry.Kind, factory_, project_, macros_, this);
    if (!dialog) return false;
    if (!isNew) {
        dialog->LoadEntry(entry);
    } else if (auto* topic = qobject_cast<TfrmNewTopic*>(dialog.get())) {
        const TTopicNode* contents = project_.Topics.FindContents();
        topic->PresetNew(contents ? contents->GetName() : std::string());
    }
    if (!factory_.Run(*dialog)) return false;
    dialog->SaveEntry(entry);
    return true;
}

void TfrmContentsEdit::AddEntry(TCntNodeKind kind) {
    auto entry = std::make_unique<TCntNode>();
    entry->Kind = kind;
    // The entry is inserted and the file marked modified only if its dialog was accepted.
    if (!RunEntryDialog(*entry, true)) return;
    InsertItem(std::move(entry));
    file_.Modified = true;
}

void TfrmContentsEdit::actAddTopicExecute() { AddEntry(TCntNodeKind::Topic); }
void TfrmContentsEdit::actAddHeaderExecute() { AddEntry(TCntNodeKind::Book); }
void TfrmContentsEdit::actAddMacroExecute() { AddEntry(TCntNodeKind::Macro); }
void TfrmContentsEdit::actAddIncludeExecute() { AddEntry(TCntNodeKind::Include); }
void TfrmContentsEdit::actAddCommentExecute() { AddEntry(TCntNodeKind::Comment); }

std::unique_ptr<TCntNode> TfrmContentsEdit::TopicEntry(const std::string& name) {
    // Builds a topic entry from the project's topic of that name. It returns nullptr for a name
    // that is not a topic, or when CntEntryFault finds a character the entry cannot hold; in that
    // case it first tells the user which field and character were refused.
    const TTopicNode* topic = project_.Topics.FindByName(name);
    if (!topic || !topic->IsTopic()) return nullptr;
    auto entry = std::make_unique<TCntNode>();
    entry->Kind = TCntNodeKind::Topic;
    entry->TopicId = name;
    entry->Title = topic->GetTitle();
    entry->Window = topic->GetWindow();
    if (const auto fault = CntEntryFault(*entry)) {
        Ui().Information(FromCp1252(CntRefusalText(fault->Field + " of the topic \"" + QuoteInput(name) + "\"",
                                                   CodePointToCp1252(fault->Char))));
        return nullptr;
    }
    return entry;
}

void TfrmContentsEdit::actInsertSelExecute() {
    const QList<QListWidgetItem*> selected = lstTopics->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected topic is inserted.
    auto entry = TopicEntry(lstTopics->TopicAt(lstTopics->row(selected.front())));
    if (!entry) return;
    InsertItem(std::move(entry));
    file_.Modified = true;
}

void TfrmContentsEdit::actItemPropsExecute() {
    const int row = SelectedRow();
    TCntNode* entry = file_.Tree.GetItem(row);
    // Returns quietly when there is no entry at the selected row.
    if (!entry) return;
    if (!RunEntryDialog(*entry, false)) return;
    file_.Modified = true;
    ShowTree(row);
}

// op is one of TCntTree's move members, called on the selected row. The node pointer is kept
// because the entry's row number changes, and IndexOf finds its new row to select. Modified is set
// only when op reports a move.
void TfrmContentsEdit::Move(bool (TCntTree::*op)(int), bool sideways) {
    const int row = SelectedRow();
    const TCntTreeNode* node = file_.Tree.GetNode(row);
    if (!node) return;
    // Includes and comments are never moved in or out of books.
    if (sideways && (node->Item->Kind == TCntNodeKind::Include || node->Item->Kind == TCntNodeKind::Comment)) return;
    if (!(file_.Tree.*op)(row)) return;
    ShowTree(file_.Tree.IndexOf(node));
    file_.Modified = true;
}

void TfrmContentsEdit::actMoveUpExecute() { Move(&TCntTree::MoveUp, false); }
void TfrmContentsEdit::actMoveDownExecute() { Move(&TCntTree::MoveDown, false); }
void TfrmContentsEdit::actMoveLeftExecute() { Move(&TCntTree::MoveLeft, true); }
void TfrmContentsEdit::actMoveRightExecute() { Move(&TCntTree::MoveRight, true); }

void TfrmContentsEdit::actDeleteExecute() {
    const int row = SelectedRow();
    const TCntNode* entry = file_.Tree.GetItem(row);
    if (!entry) return;
    const bool book = entry->Kind == TCntNodeKind::Book;
    // Books and other entries get different confirmation messages.
    if (Ui().Confirm(QString::fromLatin1(book ? kMsgCntDeleteHeader : kMsgCntDeleteItem), MsgButtons::YesNo) !=
        MsgResult::Yes)
        return;
    file_.Tree.Delete(row);
    file_.Modified = true;
    // SelectAfterRemoval picks the row to select from the removed row and the new entry count.
    ShowTree(SelectAfterRemoval(row, file_.Tree.Count()));
}

void TfrmContentsEdit::DropOnTree(const QMimeData* data, int row) {
    TCntTree& tree = file_.Tree;
    // A row drag made by this model moves the dragged entry. A drop off the rows (-1) or onto its
    // own row does nothing.
    if (const int source = rows_->DraggedRow(data); source >= 0) {
        if (row < 0 || row == source) return;
        TCntTreeNode* node = tree.GetNode(source);
        // The entry lands beside the target, so an include must not land
        // beside one inside a book.
        if (node->Item->Kind == TCntNodeKind::Include && tree.GetParent(row)) return;
        // The move is made by node, and IndexOf then gives its new row to select.
        if (!tree.Move(node, row)) return;
        ShowTree(tree.IndexOf(node));
        file_.Modified = true;
        return;
    }
    // A topic drag that does not name a usable topic inserts nothing.
    const auto topic = DraggedTopic(data);
    if (!topic) return;
    auto entry = TopicEntry(*topic);
    if (!entry) return;
    // Off the rows, the entry is placed by the selection rules of InsertItem; on a row, it is
    // inserted at that row and selected there.
    if (row < 0 || !tree.GetNode(row)) {
        InsertItem(std::move(entry));
    } else {
        tree.Insert(std::move(entry), row);
        ShowTree(row);
    }
    file_.Modified = true;
}

}  // namespace qm
