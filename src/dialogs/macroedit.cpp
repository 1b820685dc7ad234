/*
 * Builds the macro expression builder: the list of known macros, edits for the parameters of the
 * selected one, and the expression list, whose lines are the calls that form the expression.
 * Choosing a macro shows its syntax and empty edits (ShowMacro); choosing a line selects its macro
 * and fills the edits from the call's arguments (LoadMacroCall). Add, Update and Remove turn the
 * edits into a line through BuildCall and ListEditor, and store joins the lines with ';' into
 * expression_, the reverse of SetExpression. Signal blockers stop programmatic row changes from
 * running these handlers a second time.
 */
#include "dialogs/macroedit.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialogs/dialogfactory.h"
#include "model/macros.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "util/qorstring.h"
#include "widgets/commandguard.h"
#include "widgets/dialoghelpers.h"
#include "widgets/icons.h"

namespace qm {

namespace {

// The row height of the macro list; each item gets 2 pixels more.
constexpr int kMacroLineHeight = 17;

// Clamps a macro's declared count to the edits there are: -1 gives 0, and 9 gives kMaxMacroParams.
int ParamCountOf(const TMacroInfo& m) {
    return m.ParamCount < 0 ? 0 : (m.ParamCount > kMaxMacroParams ? kMaxMacroParams : m.ParamCount);
}

}  // namespace

TfrmMacroEdit::TfrmMacroEdit(TDialogFactory& factory, const TMacros& macros, QWidget* parent)
    : QmDialog(factory.Ui(), QStringLiteral("frmMacroEdit"), parent), factory_(factory), macros_(macros) {
    setWindowTitle(QStringLiteral("Macro Expression Builder"));

    lstMacros = new QListWidget(this);
    lstMacros->setObjectName(QStringLiteral("lstMacros"));
    lstMacros->setUniformItemSizes(true);
    lstMacros->setIconSize(QSize(16, 16));
    lstMacros->setMinimumWidth(200);
    // Macros that take parameters carry a mark; the others an empty one of
    // the same size, so that every name starts at the same place.
    const QIcon mark = QmIcon(QStringLiteral("go-next"));
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    const QIcon none(blank);
    // One item per macro in the same order, so a list row is also the index that GetMacro takes.
    for (int i = 0; i < macros_.Count(); ++i) {
        const TMacroInfo& m = *macros_.GetMacro(i);
        auto* item = new QListWidgetItem(ParamCountOf(m) > 0 ? mark : none, FromCp1252(m.Name + "()"), lstMacros);
        item->setSizeHint(QSize(0, kMacroLineHeight + 2));
    }

    lblDisplay = new QLabel(this);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    lblDisplay->setWordWrap(true);
    lblDisplay->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblDisplay->setMinimumHeight(40);
    lblDisplay->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblDisplay->setTextFormat(Qt::PlainText);
    lblDisplay->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grpParams = new QGroupBox(QStringLiteral(" Parameters "), this);
    grpParams->setObjectName(QStringLiteral("grpParams"));
    auto* paramGrid = new QGridLayout(grpParams);
    cmdBrowseMacro = MakeButton(QStringLiteral("cmdBrowseMacro"), QStringLiteral("&..."), grpParams);
    // As wide as "..." plus 16 pixels of margin.
    cmdBrowseMacro->setFixedWidth(cmdBrowseMacro->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 16);
    for (int i = 0; i < kMaxMacroParams; ++i) {
        lblarg[i] = new QLabel(grpParams);
        lblarg[i]->setObjectName(QStringLiteral("lblarg%1").arg(i + 1));
        txtarg[i] = new QLineEdit(grpParams);
        txtarg[i]->setObjectName(QStringLiteral("txtarg%1").arg(i + 1));
        txtarg[i]->setMinimumWidth(225);
        lblarg[i]->setBuddy(txtarg[i]);
        // Each edit sits in a row layout of its own, so the browse button can be placed beside any
        // of them.
        argRows_[i] = new QHBoxLayout;
        argRows_[i]->addWidget(txtarg[i], 1);
        paramGrid->addWidget(lblarg[i], i, 0);
        paramGrid->addLayout(argRows_[i], i, 1);
    }
    lblNoParams = new QLabel(QStringLiteral("No parameters expected."), grpParams);
    lblNoParams->setObjectName(QStringLiteral("lblNoParams"));
    paramGrid->addWidget(lblNoParams, kMaxMacroParams, 0, 1, 2);
    paramGrid->setColumnStretch(1, 1);
    paramGrid->setRowStretch(kMaxMacroParams + 1, 1);
    // The browse button starts in the first row; ShowMacro moves it to the row of a "macro"
    // parameter.
    argRows_[0]->addWidget(cmdBrowseMacro);
    // The group keeps the height of all six rows, so the dialog does not
    // jump as macros with more or fewer parameters are shown.
    grpParams->setMinimumHeight(grpParams->sizeHint().height());

    lstExpression = new QListWidget(this);
    lstExpression->setObjectName(QStringLiteral("lstExpression"));
    lstExpression->setMinimumHeight(90);
    expressionList_ = new ListEditor(lstExpression, this);

    cmdAdd = MakeButton(QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    cmdUpdate = MakeButton(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    cmdRemove = MakeButton(QStringLiteral("cmdRemove"), QStringLiteral("&Remove"));
    cmdMacroHelp = MakeButton(QStringLiteral("cmdMacroHelp"), QStringLiteral("&Macro Help..."));

    auto* lblMacros = new QLabel(QStringLiteral("Macros"), this);
    auto* lblExpression = new QLabel(QStringLiteral("Expression"), this);
    lblMacros->setBuddy(lstMacros);
    lblExpression->setBuddy(lstExpression);

    auto* right = new QVBoxLayout;
    right->addWidget(lblDisplay);
    right->addWidget(grpParams, 1);
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(lblMacros);
    left->addWidget(lstMacros, 1);
    top->addLayout(left, 2);
    top->addLayout(right, 3);

    auto* commands = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd, cmdUpdate, cmdRemove, cmdMacroHelp}) commands->addWidget(b);
    commands->addStretch(1);
    auto* bottom = new QHBoxLayout;
    auto* exprColumn = new QVBoxLayout;
    exprColumn->addWidget(lblExpression);
    exprColumn->addWidget(lstExpression, 1);
    bottom->addLayout(exprColumn, 1);
    bottom->addLayout(commands);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 3);
    layout->addLayout(bottom, 2);
    layout->addWidget(MakeStandardButtons());

    // The tab order follows the work: pick, fill, add, then the list.
    QWidget* order[] = {lstMacros,     txtarg[0],      txtarg[1], txtarg[2], txtarg[3], txtarg[4],
                        txtarg[5],     cmdBrowseMacro, cmdAdd,    cmdUpdate, cmdRemove, cmdMacroHelp,
                        lstExpression, cmdOk,          cmdCancel, cmdHelp};
    // Each widget is chained after the one before it in the array.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // A click shows the macro again (emptying the edits), so it listens to
    // clicks as well as to moves of the current row.
    connect(lstMacros, &QListWidget::currentRowChanged, this,
            [this](int row) { runCommand(Ui(), [&] { ShowMacro(row); }); });
    connect(lstMacros, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runCommand(Ui(), [&] { ShowMacro(lstMacros->row(item)); }); });
    connect(lstExpression, &QListWidget::currentRowChanged, this,
            [this](int row) { runCommand(Ui(), [&] { LoadMacroCall(row); }); });
    connect(lstExpression, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { runCommand(Ui(), [&] { LoadMacroCall(lstExpression->row(item)); }); });
    connect(cmdAdd, &QPushButton::clicked, this, guarded(Ui(), [this] { AddClick(); }));
    connect(cmdUpdate, &QPushButton::clicked, this, guarded(Ui(), [this] { UpdateClick(); }));
    connect(cmdRemove, &QPushButton::clicked, this, guarded(Ui(), [this] { RemoveClick(); }));
    connect(cmdMacroHelp, &QPushButton::clicked, this, guarded(Ui(), [this] { MacroHelpClick(); }));
    connect(cmdBrowseMacro, &QPushButton::clicked, this, guarded(Ui(), [this] { BrowseMacroClick(); }));
    Watch(lstMacros);
    Watch(lstExpression);

    // Nothing shown until a macro is: every row hidden, the label empty.
    ShowMacro(-1);
    // The signal is blocked and ShowMacro called directly, so the first macro is shown once.
    if (lstMacros->count() > 0) {
        const QSignalBlocker block(lstMacros);
        lstMacros->setCurrentRow(0);
        ShowMacro(0);
    }
    // The expression list is still empty here, so nothing that needs a line is enabled.
    cmdOk->setEnabled(false);
    cmdRemove->setEnabled(false);
    cmdUpdate->setEnabled(false);
}

const TMacroInfo* TfrmMacroEdit::SelectedMacro() const { return macros_.GetMacro(lstMacros->currentRow()); }

// Shows the syntax and one labelled edit per parameter, hiding the rest; with m null every row is
// hidden and the label empty. Every edit is emptied, hidden ones too.
void TfrmMacroEdit::ShowMacro(int row) {
    const TMacroInfo* m = macros_.GetMacro(row);
    const int count = m ? ParamCountOf(*m) : 0;
    lblNoParams->setVisible(m && count == 0);
    lblDisplay->setText(m ? FromCp1252(m->Syntax) : QString());
    cmdBrowseMacro->hide();
    // 0 means no parameter is a "macro" one; otherwise the 1-based number of the edit that has the
    // browse button.
    macroParam_ = 0;
    for (int i = 1; i <= kMaxMacroParams; ++i) {
        const auto k = static_cast<std::size_t>(i - 1);
        lblarg[k]->setVisible(i <= count);
        txtarg[k]->setVisible(i <= count);
        if (m) {
            lblarg[k]->setText(FromCp1252(m->Param(i)));
            // With more than one "macro" parameter, the last one gets the button.
            if (i <= count && m->Param(i) == "macro") {
                // The browse button moves beside this edit.
                for (QHBoxLayout* r : argRows_) r->removeWidget(cmdBrowseMacro);
                argRows_[k]->addWidget(cmdBrowseMacro);
                cmdBrowseMacro->show();
                macroParam_ = i;
            }
        }
        txtarg[k]->clear();
    }
}

// Joins the visible parameter edits as typed, without quoting or trimming: macro Foo with edits a
// and b gives "Foo(a,b)".
QString TfrmMacroEdit::BuildCall() const {
    const TMacroInfo* m = SelectedMacro();
    if (!m) return {};
    QStringList args;
    for (int i = 0; i < ParamCountOf(*m); ++i) args << txtarg[static_cast<std::size_t>(i)]->text();
    return FromCp1252(m->Name) + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

// Splits at ';', so "A();B(1)" gives the two lines A() and B(1); the first line is then loaded
// into the edits.
void TfrmMacroEdit::SetExpression(const std::string& expression) {
    StringList calls;
    SplitToStrings(expression, ';', calls);
    {
        const QSignalBlocker block(lstExpression);
        for (const std::string& call : calls) lstExpression->addItem(FromCp1252(call));
        // Blocked so that loading happens once, directly below.
        if (lstExpression->count() > 0) lstExpression->setCurrentRow(0);
    }
    if (lstExpression->count() > 0) LoadMacroCall(0);
    Activate();
}

// Finds the macro by the trimmed name before the first '(', compared with SameText. A line without
// '(' or with an unknown name leaves the controls as they are.
void TfrmMacroEdit::LoadMacroCall(int row) {
    QListWidgetItem* item = lstExpression->item(row);
    if (!item) return;
    const std::string line = ToCp1252(item->text());
    const std::size_t open = line.find('(');
    if (open == std::string::npos) return;
    const std::string name = Trim(std::string_view(line).substr(0, open));
    int found = -1;
    for (int i = 0; i < macros_.Count() && found < 0; ++i)
        if (SameText(macros_.GetMacro(i)->Name, name)) found = i;
    if (found < 0) return;
    {
        const QSignalBlocker block(lstMacros);
        lstMacros->setCurrentRow(found);
    }
    // Shown here, not by the list's signal: re-selecting the same row sends
    // none, and the edits must empty all the same.
    ShowMacro(found);
    // The arguments run to the last ")" after the "(", or to the end of a call
    // that lacks it, so "Foo(" has none and no argument loses a character.
    const std::size_t close = line.rfind(')');
    // In "Foo(a,b)" the arguments are "a,b"; in "Foo(a", with no ')', open is 3 and end is 5,
    // giving "a".
    const std::size_t end = close != std::string::npos && close > open ? close : line.size();
    StringList args;
    SplitToStrings(std::string_view(line).substr(open + 1, end - open - 1), ',', args);
    const int count = ParamCountOf(*macros_.GetMacro(found));
    // Arguments beyond the macro's count are dropped; missing ones leave their edits empty, as
    // ShowMacro cleared them.
    for (int k = 0; k < count && k < static_cast<int>(args.size()); ++k)
        txtarg[static_cast<std::size_t>(k)]->setText(FromCp1252(args[static_cast<std::size_t>(k)]));
    Activate();
}

void TfrmMacroEdit::AddClick() {
    if (!SelectedMacro()) return;
    {
        // The blocker keeps a row change during Add from running LoadMacroCall, which would reload
        // the edits from the new line.
        const QSignalBlocker block(lstExpression);
        expressionList_->Add(BuildCall());
    }
    Activate();
}

void TfrmMacroEdit::UpdateClick() {
    if (!SelectedMacro()) return;
    expressionList_->Update(BuildCall());
    Activate();
}

void TfrmMacroEdit::RemoveClick() {
    {
        const QSignalBlocker block(lstExpression);
        // Blocked like Add, so a row change during Remove does not reload the edits.
        expressionList_->Remove();
    }
    Activate();
}

void TfrmMacroEdit::MacroHelpClick() {
    const TMacroInfo* m = SelectedMacro();
    if (!m) return;
    // The macro's own help context in the macro help file from the program folder.
    Ui().Viewer().ShowContext(factory_.ProgramFolder() / kMacrosHelpFile, m->HelpContext);
}

void TfrmMacroEdit::BrowseMacroClick() {
    // No "macro" parameter is shown, so there is nothing to browse for.
    if (macroParam_ < 1) return;
    QLineEdit* edit = txtarg[static_cast<std::size_t>(macroParam_ - 1)];
    // A nested builder edits the trimmed argument; when it returns no value, the edit keeps its
    // text.
    if (const auto expression = factory_.RunMacroBuilder(macros_, Trim(ToCp1252(edit->text())), this))
        edit->setText(FromCp1252(*expression));
}

bool TfrmMacroEdit::validate() {
    // OK is off while the list is empty; an empty expression is never handed back.
    return lstExpression->count() > 0;
}

void TfrmMacroEdit::store() {
    QStringList lines;
    for (int i = 0; i < lstExpression->count(); ++i) lines << lstExpression->item(i)->text();
    // Joined with ';', the separator SetExpression splits at, so expression_ passed back there
    // gives these lines again when none contains ';'.
    expression_ = ToCp1252(lines.join(QLatin1Char(';')));
}

void TfrmMacroEdit::updateEnabling() {
    const bool macro = SelectedMacro() != nullptr;
    const bool lines = lstExpression->count() > 0;
    const bool current = lstExpression->currentRow() >= 0;
    cmdAdd->setEnabled(macro);
    // Update needs all three: a macro to build from and a current line to replace.
    cmdUpdate->setEnabled(macro && lines && current);
    cmdRemove->setEnabled(lines && current);
    cmdMacroHelp->setEnabled(macro);
    cmdOk->setEnabled(lines);
}

}  // namespace qm
