/*
 * Builds the find form's controls and keeps them in step with two ints, options_ (bits) and
 * scope_, which the main window reads and sets through the header's accessors. Control signals
 * write into these ints: the check boxes set or clear their bits, the direction box swaps the
 * direction bit, and the scope buttons call ScopeChosen. ShowState, run at construction and on
 * every show, goes the other way and sets the controls from the ints. Find Next adds the text to
 * the box's history and emits OnFind. The replace form reuses the protected layouts and history
 * helpers.
 */
#include "dialogs/findform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/uiservices.h"
#include "widgets/dialoghelpers.h"

namespace qm {

namespace {

QPushButton* MakePushButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Radio buttons with the same parent are auto-exclusive, so the four scope options made under
// grpScope form one choice.
QRadioButton* MakeOption(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QRadioButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

// Builds every control and layout, connects the handlers, then runs ShowState so the controls
// match the defaults before the first show.
TSearchForm::TSearchForm(UiServices& ui, const QString& name, const QString& caption, int helpContext, QWidget* owner)
    : QDialog(owner), ui_(ui) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cboFind = MakeHistoryBox(this, "cboFind");
    lblFind = new QLabel(QStringLiteral("Fin&d:"), this);
    lblFind->setObjectName(QStringLiteral("lblFind"));
    lblFind->setBuddy(cboFind);

    cboDirection = new QComboBox(this);
    cboDirection->setObjectName(QStringLiteral("cboDirection"));
    // The order Up, Down, All gives indexes 0, 1, 2, which both kBits in DirectionChanged and
    // ShowState rely on.
    cboDirection->addItems({QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("All")});
    lblDirection = new QLabel(QStringLiteral("D&irection:"), this);
    lblDirection->setObjectName(QStringLiteral("lblDirection"));
    lblDirection->setBuddy(cboDirection);
    chkMatchCase = new QCheckBox(QStringLiteral("&Match case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkWholeWords = new QCheckBox(QStringLiteral("&Whole words"), this);
    chkWholeWords->setObjectName(QStringLiteral("chkWholeWords"));

    grpScope = new QGroupBox(QStringLiteral(" Scope "), this);
    grpScope->setObjectName(QStringLiteral("grpScope"));
    optCurText = MakeOption(grpScope, "optCurText", QStringLiteral("Current &text"));
    optTopics = MakeOption(grpScope, "optTopics", QStringLiteral("To&pics"));
    optPopups = MakeOption(grpScope, "optPopups", QStringLiteral("Pop&ups"));
    optProject = MakeOption(grpScope, "optProject", QStringLiteral("Pro&ject"));
    auto* scopeGrid = new QGridLayout(grpScope);
    scopeGrid->addWidget(optCurText, 0, 0);
    scopeGrid->addWidget(optTopics, 0, 1);
    scopeGrid->addWidget(optPopups, 1, 0);
    scopeGrid->addWidget(optProject, 1, 1);

    cmdFind = MakePushButton(this, "cmdFind", QStringLiteral("&Find Next"));
    cmdFind->setDefault(true);
    cmdCancel = MakePushButton(this, "cmdCancel", QStringLiteral("Cancel"));
    cmdHelp = MakePushButton(this, "cmdHelp", QStringLiteral("&Help"));
    // Not auto-default, so focus on Cancel or Help does not take Enter away from Find Next.
    for (QPushButton* b : {cmdCancel, cmdHelp}) b->setAutoDefault(false);

    // Texts and their labels above, direction and checks below, the scope
    // at the bottom; the buttons in a column at the right.
    fields_ = new QGridLayout;
    fields_->addWidget(lblFind, 0, 0);
    fields_->addWidget(cboFind, 0, 1, 1, 2);
    fields_->addWidget(lblDirection, 2, 0);
    fields_->addWidget(cboDirection, 2, 1);
    auto* checks = new QVBoxLayout;
    checks->addWidget(chkMatchCase);
    checks->addWidget(chkWholeWords);
    fields_->addLayout(checks, 2, 2, 2, 1);
    fields_->setColumnStretch(2, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(fields_);
    left->addWidget(grpScope);
    left->addStretch(1);
    buttons_ = new QVBoxLayout;
    buttons_->addWidget(cmdFind);
    buttons_->addWidget(cmdCancel);
    buttons_->addWidget(cmdHelp);
    buttons_->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons_);
    // A fixed dialog border: the size the controls need.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cboFind, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(cboDirection, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int index) { DirectionChanged(index); });
    // Sets or clears one bit: with options_ 16 (All), ticking gives 17 and unticking gives 16
    // again.
    connect(chkMatchCase, &QCheckBox::toggled, this,
            [this](bool on) { options_ = on ? options_ | kOptMatchCase : options_ & ~kOptMatchCase; });
    connect(chkWholeWords, &QCheckBox::toggled, this,
            [this](bool on) { options_ = on ? options_ | kOptWholeWords : options_ & ~kOptWholeWords; });
    const std::pair<QRadioButton*, int> scopes[] = {{optCurText, kScopeCurrentText},
                                                    {optTopics, kScopeTopics},
                                                    {optPopups, kScopePopups},
                                                    {optProject, kScopeProject}};
    // The binding is copied into a capture of its own name, as a C++17 lambda cannot capture a
    // structured binding.
    for (const auto& [button, value] : scopes)
        connect(button, &QRadioButton::toggled, this, [this, value = value](bool on) {
            // Switching scopes also sends toggled(false) from the old button; only the one
            // switched on counts.
            if (on) ScopeChosen(value);
        });
    connect(cmdFind, &QPushButton::clicked, this, [this] { FindClicked(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this, [this, helpContext] { ui_.ShowHelp(helpContext); });
    ShowState();
}

QComboBox* TSearchForm::MakeHistoryBox(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // Only Find Next and Replace fill the history, never the Enter key.
    box->setInsertPolicy(QComboBox::NoInsert);
    // No completion from the history: it matches without regard to case and
    // would put a history entry over what was typed ("ABC" becoming "abc"),
    // and without a completer the box matches its entries case-sensitively
    // when it loses the focus. The history stays in the drop-down list.
    box->setCompleter(nullptr);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(30);
    return box;
}

QString TSearchForm::GetFindText() const { return cboFind->currentText(); }

// History first: AddToHistory puts back the shown text after inserting, so setting the edit text
// afterwards wins.
void TSearchForm::SetFindText(const QString& text) {
    AddToHistory(cboFind, text);
    cboFind->setEditText(text);
}

bool TSearchForm::IsInFindHistory(const QString& text) const { return InHistory(cboFind, text); }

bool TSearchForm::InHistory(const QComboBox* box, const QString& text) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text) return true;
    return false;
}

void TSearchForm::AddToHistory(QComboBox* box, const QString& text) {
    // A duplicate keeps its place in the list rather than moving to the top.
    if (text.isEmpty() || InHistory(box, text)) return;
    // Inserting may change the shown entry; the typed text stays.
    const QString shown = box->currentText();
    box->insertItem(0, text);
    box->setEditText(shown);
}

void TSearchForm::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as a restore after minimizing, and skip
    // the placing.
    if (!placed_ && !event->spontaneous()) {
        // Centred on the screen the first time; afterwards where the user left it.
        adjustSize();
        // adjustSize ran first, so rect() has the final size. With the available area centred at
        // (960, 520) and rect() centred at (200, 120), the form moves to (760, 400).
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        placed_ = true;
    }
    // On every show, so options and scope set by the main window while the form was hidden reach
    // the controls.
    ShowState();
    QDialog::showEvent(event);
    FocusFindText();
}

void TSearchForm::FocusFindText() {
    cboFind->setFocus();
    cboFind->lineEdit()->selectAll();
}

void TSearchForm::ShowState() {
    // A copy: setting the controls below runs their handlers, which write options_ back.
    const int options = options_;
    // Up wins over Down, and Down over All: options 9 (Match case and Down) select index 1, and
    // options 1, with no direction bit, select All.
    cboDirection->setCurrentIndex(options & kOptUp ? 0 : options & kOptDown ? 1 : 2);
    // Any value other than the three named scopes shows Project: scope_ 7 checks optProject, and
    // ScopeChosen turns scope_ into 0.
    const int scope =
        scope_ == kScopeCurrentText || scope_ == kScopeTopics || scope_ == kScopePopups ? scope_ : kScopeProject;
    QRadioButton* button = scope == kScopeCurrentText ? optCurText
                           : scope == kScopeTopics    ? optTopics
                           : scope == kScopePopups    ? optPopups
                                                      : optProject;
    button->setChecked(true);
    // Switching the button on runs its handler; an already checked one not.
    ScopeChosen(scope);
    chkMatchCase->setChecked(options & kOptMatchCase);
    chkWholeWords->setChecked(options & kOptWholeWords);
    UpdateButtons();
}

// Clears all three direction bits and sets the chosen one: options_ 17 (All, Match case) with
// index 0 gives 17 & ~28 = 1, then 1 | 4 = 5. Index -1, sent when the box has no current item, is
// ignored.
void TSearchForm::DirectionChanged(int index) {
    static constexpr int kBits[] = {kOptUp, kOptDown, kOptAll};
    if (index < 0 || index > 2) return;
    options_ = (options_ & ~(kOptUp | kOptDown | kOptAll)) | kBits[index];
}

// Called by the scope buttons and by ShowState; stores the scope and enables the direction
// controls only for the current text.
void TSearchForm::ScopeChosen(int scope) {
    scope_ = scope;
    // Only the current text is searched in a direction; the module scopes
    // run forward through each module, so the direction waits unchanged.
    const bool current = scope == kScopeCurrentText;
    lblDirection->setEnabled(current);
    SetFieldEnabled(cboDirection, current);
    UpdateButtons();
}

void TSearchForm::UpdateButtons() { cmdFind->setEnabled(!GetFindText().isEmpty()); }

void TSearchForm::FindClicked() {
    if (GetFindText().isEmpty()) return;
    // The history gets the text before OnFind, so a directly connected receiver already sees it
    // through IsInFindHistory.
    AddToHistory(cboFind, GetFindText());
    emit OnFind();
}

TfrmFind::TfrmFind(UiServices& ui, QWidget* owner)
    : TSearchForm(ui, QStringLiteral("frmFind"), QStringLiteral("Find"), kHelpFind, owner) {}

}  // namespace qm
