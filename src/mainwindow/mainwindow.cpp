// The main window's construction, start-up, shutdown, panes and command state.
#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QScreen>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

#include "dialogs/dialogfactory.h"
#include "dialogs/findform.h"
#include "editor/gutter.h"
#include "editor/richtext2.h"
#include "editor/ruler.h"
#include "editor/vlist.h"
#include "mainwindow/aboutcommands.h"
#include "mainwindow/authoringcommands.h"
#include "mainwindow/buildcommands.h"
#include "mainwindow/charformatcommands.h"
#include "mainwindow/charpane.h"
#include "mainwindow/editcommands.h"
#include "mainwindow/editorframecommands.h"
#include "mainwindow/exportcommands.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/formatcommands.h"
#include "mainwindow/helpcommands.h"
#include "mainwindow/imagecommands.h"
#include "mainwindow/importcommands.h"
#include "mainwindow/menulayout.h"
#include "mainwindow/modulecommands.h"
#include "mainwindow/nameboxmodel.h"
#include "mainwindow/navigationcommands.h"
#include "mainwindow/printcommands.h"
#include "mainwindow/progresswindow.h"
#include "mainwindow/projectcommands.h"
#include "mainwindow/rtfoutputcommands.h"
#include "mainwindow/settingscommands.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/splash.h"
#include "mainwindow/stylecombo.h"
#include "mainwindow/tagcommands.h"
#include "mainwindow/topiccommands.h"
#include "mainwindow/topicsviewdelegate.h"
#include "mainwindow/transfercommands.h"
#include "mainwindow/usertoolsmenu.h"
#include "mainwindow/viewcommands.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "spell/spellengine.h"
#include "util/fileio.h"
#include "util/settingsstore.h"
#include "widgets/actiontable.h"
#include "widgets/commandbar.h"
#include "widgets/commandguard.h"
#include "widgets/icons.h"
#include "widgets/mrumenu.h"
#include "widgets/statusbar.h"

namespace qm {

// --- construction ---------------------------------------------------------------

TfrmMain::TfrmMain(TMainWindowEnv env, QWidget* parent) : QMainWindow(parent), env_(std::move(env)), ui_(*env_.Ui) {
    // The dialog factory is built first, from the ui services and the data folder. Each handler
    // that takes another handler by reference is built after that one: import after project, topic
    // after module, rtf output after view, image after tag, edit after topic.
    dialogs_ = std::make_unique<TDialogFactory>(ui_, DataFolder());
    projectCommands_ = std::make_unique<TProjectCommands>(*this);
    moduleCommands_ = std::make_unique<TModuleCommands>(*this);
    navigationCommands_ = std::make_unique<TNavigationCommands>(*this);
    viewCommands_ = std::make_unique<TViewCommands>(*this);
    buildCommands_ = std::make_unique<TBuildCommands>(*this, env_.TempFolder);
    importCommands_ = std::make_unique<TImportCommands>(*this, *projectCommands_);
    spellCommands_ = std::make_unique<TSpellCommands>(*this);
    findCommands_ = std::make_unique<TFindCommands>(*this);
    topicCommands_ = std::make_unique<TTopicCommands>(*this, *moduleCommands_);
    exportCommands_ = std::make_unique<TExportCommands>(*this);
    settingsCommands_ = std::make_unique<TSettingsCommands>(*this);
    // handlers_ holds plain pointers whose objects the unique_ptr members own. Its order, built up
    // over the following lines to 23 entries, is the order in which CreateActions and
    // updateActions visit the handlers. The dialog factory is not one of them.
    handlers_ = {projectCommands_.get(), moduleCommands_.get(), navigationCommands_.get(), viewCommands_.get(),
                 buildCommands_.get(),   importCommands_.get(), spellCommands_.get(),      findCommands_.get()};
    editorFrameCommands_ = std::make_unique<TEditorFrameCommands>(*this);
    rtfOutputCommands_ = std::make_unique<TRtfOutputCommands>(*this, *viewCommands_);
    helpCommands_ = std::make_unique<THelpCommands>(*this);
    handlers_.insert(handlers_.end(), {editorFrameCommands_.get(), rtfOutputCommands_.get(), helpCommands_.get()});
    handlers_.insert(handlers_.end(), {topicCommands_.get(), exportCommands_.get(), settingsCommands_.get()});
    authoringCommands_ = std::make_unique<TAuthoringCommands>(*this);
    handlers_.push_back(authoringCommands_.get());
    tagCommands_ = std::make_unique<TTagCommands>(*this);
    handlers_.push_back(tagCommands_.get());
    formatCommands_ = std::make_unique<TFormatCommands>(*this);
    handlers_.push_back(formatCommands_.get());
    imageCommands_ = std::make_unique<TImageCommands>(*this, *tagCommands_, env_.ProgramFolder, env_.TempFolder);
    aboutCommands_ = std::make_unique<TAboutCommands>(*this);
    handlers_.insert(handlers_.end(), {imageCommands_.get(), aboutCommands_.get()});
    editCommands_ = std::make_unique<TEditCommands>(*this, *topicCommands_);
    printCommands_ = std::make_unique<TPrintCommands>(*this);
    transferCommands_ = std::make_unique<TTransferCommands>(*this);
    charFormatCommands_ = std::make_unique<TCharFormatCommands>(*this);
    handlers_.insert(handlers_.end(),
                     {editCommands_.get(), printCommands_.get(), transferCommands_.get(), charFormatCommands_.get()});
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(QmIcon(QStringLiteral("quillmark")));
    setWindowTitle(QStringLiteral("Quillmark"));
    // Fits a screen 1280 pixels wide with its frame.
    resize(1200, 760);
    // Widgets come before actions: CreateActions hooks signals of lstTopics, lstPopups,
    // tbsProject, TheEditor and both docks. CreateMenus then hands the combos and menus made here
    // to the layout.
    CreateWidgets();
    CreateActions();
}

namespace {

// Single selection and drag-only mean a name can be dragged out of the list but nothing can be
// dropped into it. Drags that land on the editor are handled in eventFilter.
QListWidget* MakeModuleList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setDragEnabled(true);
    list->setDragDropMode(QAbstractItemView::DragOnly);
    // Every line has the height of the delegate's fonts and the width of the
    // list (a name that does not fit ends in an ellipsis), so the view lays
    // out one line for all: measuring each name made opening a large
    // project spend most of its time shaping text nobody sees.
    list->setUniformItemSizes(true);
    return list;
}

// Builds a stand-alone header over an empty two-column model that the header owns, so it works as
// a clickable column bar above a list. Column 0 is 50 pixels wide and the second column stretches.
// The height is the font height plus 8, so a 13-pixel font gives a 21-pixel bar.
QHeaderView* MakeHeader(const char* name, const QString& second, QWidget* parent) {
    auto* header = new QHeaderView(Qt::Horizontal, parent);
    header->setObjectName(QString::fromLatin1(name));
    auto* model = new QStandardItemModel(0, 2, header);
    model->setHorizontalHeaderLabels({QStringLiteral("ID"), second});
    header->setModel(model);
    header->setSectionsClickable(true);
    header->resizeSection(0, 50);
    header->setStretchLastSection(true);
    header->setFixedHeight(header->fontMetrics().height() + 8);
    return header;
}

// A flat tree with no header and no root decoration; lvwFind turns its header back on after this.
QTreeWidget* MakeTree(const char* name, QWidget* parent) {
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QString::fromLatin1(name));
    tree->setHeaderHidden(true);
    tree->setRootIsDecorated(false);
    return tree;
}

}  // namespace

void TfrmMain::CreateWidgets() {
    // Editor with ruler and editor command bar.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("pnlEditor"));
    auto* vbox = new QVBoxLayout(central);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    // The ruler sits on top. Below it, the editor command bar and the frame from CreateEditorFrame
    // share one row, and the frame takes all the spare width.
    Ruler = new TRuler(central);
    vbox->addWidget(Ruler);
    auto* hbox = new QHBoxLayout();
    hbox->setSpacing(0);
    ncbEditor = new TQorCommandBar(QStringLiteral("ncbEditor"), 16, central);
    hbox->addWidget(ncbEditor);
    TheEditor = new TRichText2(central);
    TheEditor->setObjectName(QStringLiteral("TheEditor"));
    // The viewport receives the drag, drop and navigation events, and the editor itself receives
    // FocusIn; eventFilter handles both.
    TheEditor->viewport()->installEventFilter(this);
    TheEditor->installEventFilter(this);
    TheEditor->setAcceptDrops(true);
    // TheEditor is not put in a layout here; the only widget added to this row is what
    // CreateEditorFrame returns.
    hbox->addWidget(CreateEditorFrame(central), 1);
    vbox->addLayout(hbox, 1);
    // The special characters, under the text they go into.
    pnlSpecChars = new TSpecCharPane(central);
    pnlSpecChars->hide();
    vbox->addWidget(pnlSpecChars);
    // A second rich text control, created hidden and never added to a layout.
    rtfUser = new TRichText2(central);
    rtfUser->setObjectName(QStringLiteral("rtfUser"));
    rtfUser->hide();
    setCentralWidget(central);

    // Project explorer.
    pnlProject = new QDockWidget(QStringLiteral("Project"), this);
    pnlProject->setObjectName(QStringLiteral("pnlProject"));
    tbsProject = new QTabWidget(pnlProject);
    tbsProject->setObjectName(QStringLiteral("tbsProject"));
    // Builds one explorer tab: the header on top, then the list and its command bar side by side.
    // The reference parameters set the member pointers for the caller. Topics is added first and
    // gets tab index 0, and Popups gets index 1; ActiveList relies on this order.
    auto makePage = [&](const char* pageName, const char* listName, const char* headerName, const QString& title,
                        const char* barName, QListWidget*& list, QHeaderView*& header, TQorCommandBar*& bar) {
        auto* page = new QWidget(tbsProject);
        page->setObjectName(QString::fromLatin1(pageName));
        auto* pv = new QVBoxLayout(page);
        pv->setContentsMargins(2, 2, 2, 2);
        pv->setSpacing(0);
        header = MakeHeader(headerName, title, page);
        pv->addWidget(header);
        auto* ph = new QHBoxLayout();
        list = MakeModuleList(listName, page);
        // The list's key presses go through eventFilter, where Return, Enter and Delete are taken.
        list->installEventFilter(this);
        ph->addWidget(list, 1);
        bar = new TQorCommandBar(QString::fromLatin1(barName), 15, page);
        ph->addWidget(bar);
        pv->addLayout(ph, 1);
        tbsProject->addTab(page, title);
    };
    makePage("pnlTopics", "lstTopics", "hdrTopics", QStringLiteral("Topics"), "ncbTopics", lstTopics, hdrTopics,
             ncbTopics);
    makePage("pnlPopups", "lstPopups", "hdrPopups", QStringLiteral("Popups"), "ncbPopups", lstPopups, hdrPopups,
             ncbPopups);
    pnlProject->setWidget(tbsProject);
    // The panes dock at either side or at the bottom; the top holds the tool bars.
    constexpr Qt::DockWidgetAreas kPaneSites =
        Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea;
    pnlProject->setAllowedAreas(kPaneSites);
    addDockWidget(Qt::LeftDockWidgetArea, pnlProject);

    // Messages pane.
    pnlMessages = new QDockWidget(QStringLiteral("Messages"), this);
    pnlMessages->setObjectName(QStringLiteral("pnlMessages"));
    auto* msgs = new QWidget(pnlMessages);
    auto* mv = new QVBoxLayout(msgs);
    mv->setContentsMargins(0, 0, 0, 0);
    mv->setSpacing(0);
    tvwQuillmark = MakeTree("tvwQuillmark", msgs);
    tvwHCRTF = MakeTree("tvwHCRTF", msgs);
    // Only the search results tree shows a header, with three columns. Its rows share one height
    // and the Module column starts 250 pixels wide.
    lvwFind = MakeTree("lvwFind", msgs);
    lvwFind->setHeaderHidden(false);
    lvwFind->setHeaderLabels({QStringLiteral("Module"), QStringLiteral("Offset"), QStringLiteral("Length")});
    lvwFind->setUniformRowHeights(true);
    lvwFind->header()->resizeSection(0, 250);
    lvwFind->installEventFilter(this);
    tvwQuillmark->installEventFilter(this);
    mv->addWidget(tvwQuillmark, 1);
    mv->addWidget(tvwHCRTF, 1);
    mv->addWidget(lvwFind, 1);
    // Tab order decides meaning elsewhere: 0 is Quillmark, 1 is HCRTF and 2 is Search. The results
    // menu tests for index 2.
    tsOutputs = new QTabBar(msgs);
    tsOutputs->setObjectName(QStringLiteral("tsOutputs"));
    tsOutputs->setShape(QTabBar::RoundedSouth);
    tsOutputs->addTab(QStringLiteral(" Quillmark "));
    tsOutputs->addTab(QStringLiteral("  HCRTF  "));
    tsOutputs->addTab(QStringLiteral("  Search  "));
    mv->addWidget(tsOutputs);
    pnlMessages->setWidget(msgs);
    pnlMessages->setAllowedAreas(kPaneSites);
    addDockWidget(Qt::BottomDockWidgetArea, pnlMessages);
    // currentChanged is connected further down, so the first tab's state is applied here by hand.
    tsOutputsChange(0);

    // One results menu serves all three trees. Its first item changes role with the current tab.
    mnuPopResults = new QMenu(this);
    mnuPopResults->setObjectName(QStringLiteral("mnuPopResults"));
    QAction* action1 = mnuPopResults->addAction(QStringLiteral("Save Output"));
    action1->setObjectName(QStringLiteral("mnuPopResultsAction1"));
    action1->setIcon(QmIcon(QStringLiteral("document-save-as")));
    mnuPopResults->addSeparator();
    QAction* closeResults = mnuPopResults->addAction(QStringLiteral("Close Results"));
    closeResults->setObjectName(QStringLiteral("mnuPopResultsClose"));
    closeResults->setIcon(QmIcon(QStringLiteral("pane-close")));
    closeResults->setStatusTip(QStringLiteral("Closes the results pane."));
    // Each time the menu opens, it hides frmVList if one exists. It then relabels the first item:
    // Clear results on the Search tab, and Save Output on the other tabs.
    connect(mnuPopResults, &QMenu::aboutToShow, this, [this, action1] {
        if (frmVList) frmVList->hide();
        const bool search = tsOutputs->currentIndex() == 2;
        action1->setText(search ? QStringLiteral("Clear results") : QStringLiteral("Save Output"));
        action1->setIcon(QmIcon(search ? QStringLiteral("edit-clear") : QStringLiteral("document-save-as")));
        action1->setStatusTip(search ? QStringLiteral("Clears the search results.")
                                     : QStringLiteral("Saves the output"));
    });
    // The tab is read again when the item is triggered. Search clears lvwFind; any other tab saves
    // that tab's output.
    connect(action1, &QAction::triggered, this, [this] {
        run([this] {
            const int tab = tsOutputs->currentIndex();
            if (tab == 2)
                lvwFind->clear();
            else
                SaveOutput(tab);
        });
    });
    connect(closeResults, &QAction::triggered, this, [this] { run([this] { viewCommands_->ToggleMessages(); }); });
    // The request point is local to the tree, so it is mapped to the screen before the menu pops
    // up.
    for (QWidget* w :
         {static_cast<QWidget*>(tvwQuillmark), static_cast<QWidget*>(tvwHCRTF), static_cast<QWidget*>(lvwFind)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& p) { mnuPopResults->popup(w->mapToGlobal(p)); });
    }

    // The explorer's pop-up menu; the state items are the shared actions.
    ProjectPopMenu = new QMenu(this);
    ProjectPopMenu->setObjectName(QStringLiteral("ProjectPopMenu"));
    mnuProjPopEdit = ProjectPopMenu->addAction(QStringLiteral("Edit"));
    mnuProjPopEdit->setObjectName(QStringLiteral("mnuProjPopEdit"));
    mnuProjPopEdit->setIcon(QmIcon(QStringLiteral("accessories-text-editor")));
    // Edit does nothing unless the active explorer list has a current item.
    connect(mnuProjPopEdit, &QAction::triggered, this, [this] {
        run([this] {
            if (ActiveList()->currentItem()) OpenSelectedItem(ActiveList());
        });
    });
    mnuProjPopSetCnt = ProjectPopMenu->addAction(QStringLiteral("&Set as contents page"));
    mnuProjPopSetCnt->setObjectName(QStringLiteral("mnuProjPopSetCnt"));
    mnuProjPopSetCnt->setIcon(imlCommands().Glyph(kContentsTopicImage));
    connect(mnuProjPopSetCnt, &QAction::triggered, this, [this] { run([this] { moduleCommands_->SetContents(); }); });
    // The page's own routine runs before the menu appears, so it can set up the shared menu for
    // that list. A list's context request gives viewport coordinates, which is why the viewport
    // maps the point.
    for (QListWidget* list : {lstTopics, lstPopups}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& p) {
            if (list == lstTopics)
                lstTopicsContextPopup();
            else
                lstPopupsContextPopup();
            ProjectPopMenu->popup(list->viewport()->mapToGlobal(p));
        });
    }

    // Combo boxes.
    cboTopics = new QComboBox(this);
    cboTopics->setObjectName(QStringLiteral("cboTopics"));
    cboTopics->setMinimumContentsLength(20);
    // Each name box gets its own model, given a glyph and owned by its combo.
    cboTopics->setModel(new TNameBoxModel(imlCommands().Glyph(kGlyphTopic), cboTopics));
    cboPopups = new QComboBox(this);
    cboPopups->setObjectName(QStringLiteral("cboPopups"));
    cboPopups->setMinimumContentsLength(20);
    cboPopups->setModel(new TNameBoxModel(imlCommands().Glyph(kGlyphPopup), cboPopups));
    cboFonts = new QComboBox(this);
    cboFonts->setObjectName(QStringLiteral("cboFonts"));
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboStyles = new QComboBox(this);
    cboStyles->setObjectName(QStringLiteral("cboStyles"));
    cboStyles->setMinimumWidth(125);

    status_ = new StatusPanels(statusBar());
    statusBar()->setObjectName(QStringLiteral("sbrStatus"));

    mnuFileReopen = new QMenu(QStringLiteral("&Reopen"), this);
    mnuFileReopen->setObjectName(QStringLiteral("mnuFileReopen"));
    MruPopup = new QMenu(this);
    MruPopup->setObjectName(QStringLiteral("MruPopup"));

    // A list filled in name order keeps the mark until its rows change.
    for (QListWidget* list : {lstTopics, lstPopups}) {
        QAbstractItemModel* rows = list->model();
        bool& mark = inNameOrder_[list == lstPopups ? 1 : 0];
        const auto clear = [&mark] { mark = false; };
        connect(rows, &QAbstractItemModel::rowsInserted, this, clear);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, clear);
        connect(rows, &QAbstractItemModel::rowsMoved, this, clear);
        connect(rows, &QAbstractItemModel::dataChanged, this, clear);
        connect(rows, &QAbstractItemModel::layoutChanged, this, clear);
        connect(rows, &QAbstractItemModel::modelReset, this, clear);
    }

    // Signals of the lists, combos, header and editor.
    connect(lstTopics, &QListWidget::itemDoubleClicked, this, [this] { run([this] { lstTopicsDblClick(); }); });
    connect(lstPopups, &QListWidget::itemDoubleClicked, this, [this] { run([this] { lstPopupsDblClick(); }); });
    connect(cboTopics, qOverload<int>(&QComboBox::activated), this, [this] { run([this] { cboTopicsChange(); }); });
    connect(cboPopups, qOverload<int>(&QComboBox::activated), this, [this] { run([this] { cboPopupsChange(); }); });
    connect(hdrTopics, &QHeaderView::sectionClicked, this,
            [this](int s) { run([this, s] { hdrTopicsSectionClick(s); }); });
    connect(hdrPopups, &QHeaderView::sectionClicked, this,
            [this](int s) { run([this, s] { hdrPopupsSectionClick(s); }); });
    connect(tvwQuillmark, &QTreeWidget::itemDoubleClicked, this, [this] { run([this] { tvwQuillmarkDblClick(); }); });
    connect(lvwFind, &QTreeWidget::itemDoubleClicked, this,
            [this] { run([this] { findCommands_->lvwFindDblClick(); }); });
    connect(tsOutputs, &QTabBar::currentChanged, this, [this](int i) { tsOutputsChange(i); });
    // Both handlers receive every tag from the explorer bars, the module handler first.
    connect(ncbTopics, &TQorCommandBar::OnButtonClick, this, [this](int t) {
        run([this, t] {
            moduleCommands_->TopicButtonClick(t);
            topicCommands_->TopicButtonClick(t);
        });
    });
    connect(ncbPopups, &TQorCommandBar::OnButtonClick, this, [this](int t) {
        run([this, t] {
            moduleCommands_->PopupButtonClick(t);
            topicCommands_->PopupButtonClick(t);
        });
    });
    connect(ncbEditor, &TQorCommandBar::OnButtonClick, this,
            [this](int t) { run([this, t] { EditorButtonClick(t); }); });
    // These editor callbacks call the window directly, not through run.
    TheEditor->OnChange = [this] { TheEditorChange(); };
    TheEditor->OnSelectionChange = [this] { TheEditorSelectionChange(); };
}

// The single route by which commands run: runCommand with the window's ui services.
void TfrmMain::run(const std::function<void()>& command) { runCommand(ui_, command); }

// The action table exists before any handler adds actions, and handlers add them in handlers_
// order. The updater is set before the menus are built from those actions. The RequestOn
// registrations name the signals after which the action states are worked out again.
void TfrmMain::CreateActions() {
    actions_ = new ActionTable(this, ui_, status_);
    for (TCommandHandler* h : handlers_) h->CreateActions(*actions_);
    actions_->SetUpdater([this] { updateActions(); });
    CreateMenus();
    actions_->RequestOn(lstTopics, &QListWidget::currentRowChanged);
    actions_->RequestOn(lstPopups, &QListWidget::currentRowChanged);
    actions_->RequestOn(tbsProject, &QTabWidget::currentChanged);
    actions_->RequestOn(TheEditor, &QTextEdit::selectionChanged);
    actions_->RequestOnFocusChange();
    // The pane toggles' checks follow the panes however they are moved or closed.
    for (QDockWidget* pane : {pnlProject, pnlMessages}) {
        actions_->RequestOn(pane, &QDockWidget::visibilityChanged);
        actions_->RequestOn(pane, &QDockWidget::topLevelChanged);
        actions_->RequestOn(pane, &QDockWidget::dockLocationChanged);
    }
}

void TfrmMain::CreateMenus() {
    // The parts of the menus and tool bars that are more than an action;
    // MainWindowLayout (menulayout.cpp) places them by objectName.
    CreateHistoryBar();
    // A default action makes each button mirror that action's text, icon and enabled state.
    tbbRemoveSelection = new QToolButton(this);
    tbbRemoveSelection->setObjectName(QStringLiteral("tbbRemoveSelection"));
    tbbRemoveSelection->setDefaultAction(topicCommands_->actRemoveTopic);
    tbbSelectionProps = new QToolButton(this);
    tbbSelectionProps->setObjectName(QStringLiteral("tbbSelectionProps"));
    tbbSelectionProps->setDefaultAction(topicCommands_->mnuProjectItemProperties);
    // The user tools follow this separator at the end of the Tools menu.
    mnuToolsUserTools = new QAction(this);
    mnuToolsUserTools->setObjectName(QStringLiteral("mnuToolsUserTools"));
    mnuToolsUserTools->setSeparator(true);
    // The boxes keep one width whatever the fonts and names they list, so
    // the tool bars' rows stay as laid out.
    for (auto [box, letters] :
         {std::pair{cboFonts, 16}, std::pair{cboFontSize, 3}, std::pair{cboTopics, 16}, std::pair{cboPopups, 16}}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(letters);
    }
    // Maps each part's objectName to the part, so the names set when the parts were made must
    // match the ones MainWindowLayout uses. tbHistory comes from CreateHistoryBar, so that call
    // has to come first.
    TNamedParts named;
    for (QObject* part : std::initializer_list<QObject*>{mnuFileReopen, MruPopup, charFormatCommands_->ColorPopMenu,
                                                         charFormatCommands_->tbbColors, cboStyles, cboFonts,
                                                         cboFontSize, cboTopics, cboPopups, tbHistory,
                                                         tbbRemoveSelection, tbbSelectionProps, mnuToolsUserTools})
        named.insert(part->objectName(), part);
    layout_ = BuildLayout(*this, *actions_, named, MainWindowLayout());
    // Every menu is watched and each tool bar is registered, so actions refresh when a menu or bar
    // changes; the bars also get 16 by 16 icons.
    for (QMenu* menu : layout_.AllMenus()) actions_->WatchMenu(menu);
    for (QToolBar* bar : layout_.ToolBars) {
        bar->setIconSize(QSize(16, 16));
        actions_->RequestOn(bar, &QToolBar::visibilityChanged);
    }

    // The pop-up menus: the explorer's, the editor's and the Rich Text Output pane's.
    const TModuleCommands& m = *moduleCommands_;
    const TTopicCommands& t = *topicCommands_;
    // The inserts build this final order: Edit, New, Remove, Rename, Renumber, Properties, Set as
    // contents page, a separator, then Editing and Done. Rename has to be in the menu before New
    // and Remove can be inserted ahead of it.
    ProjectPopMenu->insertActions(mnuProjPopSetCnt, {m.mnuProjPopRename, m.mnuProjPopRenumber});
    ProjectPopMenu->addSeparator();
    ProjectPopMenu->addAction(m.actSetEditing);
    ProjectPopMenu->addAction(m.actSetDone);
    ProjectPopMenu->insertActions(m.mnuProjPopRename, {t.mnuProjPopNew, t.mnuProjPopRemove});
    ProjectPopMenu->insertAction(mnuProjPopSetCnt, t.mnuProjPopProperties);
    // The editor's menu gets the image handler's view and edit actions, so the image handler must
    // already exist.
    tagCommands_->CreateEditorPopMenu(this, imageCommands_->actViewImage, imageCommands_->actEditImage);
    CreateNavigationPopItems();
}

// Returns null for a name that has no tool bar.
QToolBar* TfrmMain::ToolBarNamed(const char* name) const { return layout_.ToolBars.value(QString::fromLatin1(name)); }

// Uses isHidden rather than isVisible, so a bar counts as shown even before the main window is on
// screen.
bool TfrmMain::ToolBarShown(const char* name) const {
    const QToolBar* bar = ToolBarNamed(name);
    return bar && !bar->isHidden();
}

// A name with no tool bar is ignored.
void TfrmMain::ShowToolBar(const char* name, bool show) {
    if (QToolBar* bar = ToolBarNamed(name)) bar->setVisible(show);
}

// Nothing happens without a tool list or when the index is outside 0 to Count()-1. On failure, the
// tool's name, converted from code page 1252, is shown together with the launch failure.
void TfrmMain::UserToolMenuClick(int index) {
    if (!userTools_ || index < 0 || index >= userTools_->Count()) return;
    // As the shell opens a file: a program runs, a document opens in its
    // program; when neither can be done, the user is told why.
    const TTool tool = userTools_->GetTool(index);
    const LaunchResult r = ui_.Shell().Open(tool.Path);
    if (!r.ok)
        ui_.ErrorBox(QStringLiteral("The tool \"%1\" could not be run.\n").arg(FromCp1252(tool.Name)) +
                     FromMessage(r.failure));
}

// --- command state --------------------------------------------------------------------

QListWidget* TfrmMain::ActiveList() const { return tbsProject->currentIndex() == 1 ? lstPopups : lstTopics; }

// The 20 actions that updateActions disables while the editor's text is held, including the Reopen
// submenu's action.
QList<QAction*> TfrmMain::ModuleActions() const {
    const TProjectCommands& p = *projectCommands_;
    const TNavigationCommands& n = *navigationCommands_;
    return {p.actNew,
            p.actOpen,
            p.actClose,
            importCommands_->actImport,
            topicCommands_->actAddTopic,
            topicCommands_->actAddPopup,
            topicCommands_->actRemoveTopic,
            topicCommands_->actTopicProps,
            topicCommands_->actPopupProps,
            topicCommands_->mnuProjectItemProperties,
            n.actNavToFirst,
            n.actNavToPrev,
            n.actNavToNext,
            n.actNavToLast,
            n.actHistBack,
            n.actHistForward,
            n.actFollowLink,
            mnuFileReopen->menuAction(),
            spellCommands_->actCheckSpell,
            spellCommands_->actCheckSpellAll};
}

// The text counts as held while the spell handler is waiting.
bool TfrmMain::EditorTextHeld() const { return spellCommands_->Waiting(); }

// Without a project nothing is recomputed, and actions keep their last states. For the held
// actions the order matters. They are enabled first, then each handler may turn them off by its
// own rules, and last, a held text turns all of them off whatever the handlers decided.
void TfrmMain::updateActions() {
    if (!project_) return;
    // The handlers' own rules apply to these first; while the editor's text
    // is held, none of them may run at all.
    const QList<QAction*> held = ModuleActions();
    for (QAction* a : held) a->setEnabled(true);
    for (TCommandHandler* h : handlers_) h->UpdateActions();
    if (EditorTextHeld())
        for (QAction* a : held) a->setEnabled(false);
    // The editor bar's navigation buttons follow their actions.
    const TNavigationCommands& n = *navigationCommands_;
    const TEditorFrameCommands& ef = *editorFrameCommands_;
    // Maps bar button tags to the actions they mirror. Tags 1 and 10 are not listed, so the gutter
    // and bookmark toggle buttons keep their own state. A tag with no button is skipped.
    for (auto [tag, action] : {std::pair{6, n.actNavToFirst},
                               {7, n.actNavToPrev},
                               {8, n.actNavToNext},
                               {9, n.actNavToLast},
                               {11, ef.actNavToPrevBookmark},
                               {12, ef.actNavToNextBookmark},
                               {13, ef.actClearBookmarks},
                               {2, topicCommands_->actAddToKeywords},
                               {3, topicCommands_->actAddToAKeywords},
                               {4, charFormatCommands_->actConvertLower},
                               {5, charFormatCommands_->actConvertUpper}})
        if (QToolButton* b = ncbEditor->Button(tag)) b->setEnabled(action->isEnabled());
}

// Tag 1 toggles the gutter. Tags 6 to 9 become navigation steps 0 to 3, so tag 8 gives step 2.
// Tags 10 to 13 index the bookmark actions, so tag 12 triggers next bookmark. After that, every
// tag, handled or not, also goes to the topic and character format handlers.
void TfrmMain::EditorButtonClick(int tag) {
    const TEditorFrameCommands& ef = *editorFrameCommands_;
    if (tag == 1)
        viewCommands_->actToggleGutter->trigger();
    else if (tag >= 6 && tag <= 9)
        navigationCommands_->NavigateTo(static_cast<TNavigationCommands::Step>(tag - 6));
    else if (tag >= 10 && tag <= 13) {
        QAction* const bookmarkCommands[] = {ef.actToggleBookmark, ef.actNavToPrevBookmark, ef.actNavToNextBookmark,
                                             ef.actClearBookmarks};
        bookmarkCommands[tag - 10]->trigger();
    }
    topicCommands_->EditorButtonClick(tag);
    charFormatCommands_->EditorButtonClick(tag);
}

// --- panes ---------------------------------------------------------------------------

TfrmMessage* TfrmMain::ProgressForm() const { return frmMessage; }

void TfrmMain::UpdateCaption() { setWindowTitle(projectCommands_->BuildCaption()); }

// Any pane other than Explorer gives the messages dock.
QDockWidget* TfrmMain::PaneWidget(Pane pane) const { return pane == Pane::Explorer ? pnlProject : pnlMessages; }

bool TfrmMain::PaneShown(Pane pane) const { return !PaneWidget(pane)->isHidden(); }

bool TfrmMain::PaneFloating(Pane pane) const { return PaneWidget(pane)->isFloating(); }

// Moves a pane to a side and docks it. A pane that was closed is hidden again afterwards, so
// docking it does not bring it back. An open pane gets its site's size, as after a drop there.
void TfrmMain::DockPane(Pane pane, DockSite site) {
    QDockWidget* dock = PaneWidget(pane);
    // Left and Right map to their areas; every other site gives the bottom.
    const Qt::DockWidgetArea area = site == DockSite::Left    ? Qt::LeftDockWidgetArea
                                    : site == DockSite::Right ? Qt::RightDockWidgetArea
                                                              : Qt::BottomDockWidgetArea;
    const bool hidden = dock->isHidden();
    addDockWidget(area, dock);
    dock->setFloating(false);
    if (hidden)
        dock->hide();
    else
        OpenDockSite(dock);  // as a drop on the site
}

// Hidden or floating panes are left as they are. At a side, the pane is widened to dockWidth_ only
// when that is positive, otherwise the layout keeps its width. At the bottom it always gets
// kBottomDockHeight. Any other area is left alone.
void TfrmMain::OpenDockSite(QDockWidget* pane) {
    if (pane->isHidden() || pane->isFloating()) return;
    switch (dockWidgetArea(pane)) {
        case Qt::LeftDockWidgetArea:
        case Qt::RightDockWidgetArea:
            if (dockWidth_ > 0) resizeDocks({pane}, {dockWidth_}, Qt::Horizontal);
            break;
        case Qt::BottomDockWidgetArea: resizeDocks({pane}, {kBottomDockHeight}, Qt::Vertical); break;
        default: break;
    }
}

void TfrmMain::ShowPane(Pane pane, bool show) {
    // A pane that comes back opens its site; one already shown keeps the size the user gave it.
    const bool reopened = show && PaneWidget(pane)->isHidden();
    PaneWidget(pane)->setVisible(show);
    if (reopened) OpenDockSite(PaneWidget(pane));
    // Without options, the pane changes but the choice is not stored.
    if (!options_) return;
    if (pane == Pane::Explorer)
        options_->ShowProject = show;
    else
        options_->ShowMessages = show;
}

void TfrmMain::ShowRuler(bool show) { Ruler->setVisible(show); }

TSpecCharGrid* TfrmMain::SpecCharGrid() const { return pnlSpecChars->Grid(); }

void TfrmMain::ShowSpecChars(bool show) {
    pnlSpecChars->setVisible(show);
    if (options_) options_->ShowSpecChars = show;
    // The editor's viewport and the gutter are repainted after the pane changes.
    TheEditor->viewport()->update();
    pnlGutter->update();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* e) {
    if (watched == TheEditor->viewport()) {
        // Navigation gets the viewport's events first; an event it takes goes no further.
        if (NavigationViewportEvent(e)) return true;
        if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
            auto* d = static_cast<QDragMoveEvent*>(e);
            auto* source = qobject_cast<QListWidget*>(d->source());
            // Drags from any other source fall through to the editor's own handling.
            if (source == lstTopics || source == lstPopups) {
                if (CanDropFromList(source)) {
                    // While a list item is dragged, the caret follows the pointer so the drop
                    // lands where it is shown. A refused drag is ignored but still consumed, so
                    // the editor never takes the list's data as text.
                    const QTextCursor c = TheEditor->cursorForPosition(d->position().toPoint());
                    TheEditor->SetSelStart(c.position());
                    TheEditor->setFocus();
                    d->acceptProposedAction();
                } else {
                    d->ignore();
                }
                return true;
            }
        } else if (e->type() == QEvent::Drop) {
            auto* d = static_cast<QDropEvent*>(e);
            auto* source = qobject_cast<QListWidget*>(d->source());
            if (source == lstTopics || source == lstPopups) {
                // The drop runs through run like any other command, and it is consumed whatever
                // DropFromList does.
                run([this, source] { DropFromList(source); });
                d->acceptProposedAction();
                return true;
            }
        }
    } else if ((watched == lstTopics || watched == lstPopups) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            auto* list = static_cast<QListWidget*>(watched);
            // Return or Enter opens the current item, and is consumed even when no item is
            // current.
            if (list->currentItem()) run([this, list] { OpenSelectedItem(list); });
            return true;
        }
        // Only a plain Delete is taken; Delete with any modifier goes on to the list.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            const ExplorerPage page = watched == lstPopups ? ExplorerPage::Popups : ExplorerPage::Topics;
            run([this, page] { topicCommands_->ListDeleteKey(page); });
            return true;
        }
    } else if ((watched == tvwQuillmark || watched == lvwFind) && e->type() == QEvent::FocusOut) {
        // Losing focus from the messages or search tree clears the search marks. The event is not
        // consumed.
        RemoveSearchHighlights();
    } else if (watched == TheEditor && e->type() == QEvent::FocusIn) {
        // The editor draws its own selection again: a search mark has done its work.
        RemoveSearchHighlights();
    }
    // Every event not consumed above goes on to the base class.
    return QMainWindow::eventFilter(watched, e);
}

}  // namespace qm
