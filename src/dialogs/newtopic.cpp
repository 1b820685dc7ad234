/*
 * Implements the topic-entry dialog: a title, a choice between linking inside this help file or to
 * another one, a topic ID and an optional window. The constructor fills the topic and window boxes
 * from the project and wires the two link radios to ShowLinkChoice, which enables the help-file
 * field only for an outside link. PresetNew or LoadEntry fill the fields. checkFields, store and
 * SaveEntry then take the values back. SaveEntry reads the help file that store set, so store has
 * to run before SaveEntry.
 */
#include "dialogs/newtopic.h"

#include <algorithm>

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/tagform.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "util/qorstring.h"
#include "widgets/commandguard.h"
#include "widgets/dialoghelpers.h"

namespace qm {

namespace {

// Takes names by value, so sorting leaves the caller's list alone. The box is editable with
// NoInsert, so typed text is never added as an item. Index -1 starts it blank until a preset fills
// it.
QComboBox* MakeSortedNameCombo(const QString& name, StringList names, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(240);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    for (const std::string& n : names) combo->addItem(FromCp1252(n));
    combo->setCurrentIndex(-1);
    return combo;
}

}  // namespace

TfrmNewTopic::TfrmNewTopic(UiServices& ui, const TProject& project, QWidget* parent)
    : TCntEntryDialog(ui, QStringLiteral("frmNewTopic"), QStringLiteral("Topic Properties"), kNewTopicHelpContext,
                      parent) {
    txtTitle = MakeEdit(QStringLiteral("txtTitle"));
    optLinkIn = new QRadioButton(QStringLiteral("&Link to this help file"), this);
    optLinkIn->setObjectName(QStringLiteral("optLinkIn"));
    optLinkOut = new QRadioButton(QStringLiteral("Link to &other help file"), this);
    optLinkOut->setObjectName(QStringLiteral("optLinkOut"));
    txtHelpFile = MakeEdit(QStringLiteral("txtHelpFile"));
    cmdBrowseFile = MakeBrowseButton(QStringLiteral("cmdBrowseFile"));
    StringList topics;
    // Only nodes of kind Topic are offered, so other kinds of node in the project never appear in
    // the box.
    for (const TTopicNode* node : project.Topics.NodesOfKind(TopicKind::Topic)) topics.push_back(node->GetName());
    cboTopic = MakeSortedNameCombo(QStringLiteral("cboTopic"), topics, this);
    StringList windows;
    // GetWindow takes 1-based indices, so the loop runs from 1 to Count inclusive.
    for (int i = 1; i <= project.Windows.Count(); ++i) windows.push_back(project.Windows.GetWindow(i).GetName());
    cboWindow = MakeSortedNameCombo(QStringLiteral("cboWindow"), windows, this);

    int row = 0;
    grid_->addWidget(MakeLabel(QStringLiteral("&Topic title"), txtTitle), row, 0);
    grid_->addWidget(txtTitle, row++, 1, 1, 2);
    grid_->addWidget(optLinkIn, row++, 1, 1, 2);
    grid_->addWidget(optLinkOut, row++, 1, 1, 2);
    grid_->addWidget(MakeLabel(QStringLiteral("&Help file"), txtHelpFile), row, 0);
    grid_->addWidget(txtHelpFile, row, 1);
    grid_->addWidget(cmdBrowseFile, row++, 2);
    grid_->addWidget(MakeLabel(QStringLiteral("To&pic"), cboTopic), row, 0);
    grid_->addWidget(cboTopic, row++, 1, 1, 2);
    grid_->addWidget(MakeLabel(QStringLiteral("&Window"), cboWindow), row, 0);
    grid_->addWidget(cboWindow, row++, 1, 1, 2);
    // Tab moves field by field down the grid, matching the layout rows, and ends on OK.
    for (auto [a, b] : {std::pair<QWidget*, QWidget*>{txtTitle, optLinkIn},
                        {optLinkIn, optLinkOut},
                        {optLinkOut, txtHelpFile},
                        {txtHelpFile, cmdBrowseFile},
                        {cmdBrowseFile, cboTopic},
                        {cboTopic, cboWindow},
                        {cboWindow, cmdOk}})
        setTabOrder(a, b);

    // These are the widgets okRule reads. cboWindow is left out because okRule never looks at it.
    Watch(txtTitle);
    Watch(txtHelpFile);
    Watch(cboTopic);
    Watch(optLinkIn);
    Watch(optLinkOut);
    // Only optLinkIn's toggled signal is connected. Checking either radio unchecks the other, so
    // this fires on every switch between them.
    connect(optLinkIn, &QRadioButton::toggled, this, [this] { ShowLinkChoice(); });
    connect(cmdBrowseFile, &QPushButton::clicked, this, guarded(Ui(), [this] { BrowseFileClick(); }));
    // setChecked emits nothing if the radio is already checked, so ShowLinkChoice is also called
    // directly to set the starting state.
    optLinkIn->setChecked(true);
    ShowLinkChoice();
    txtTitle->setFocus();
}

// The help-file field and its browse button follow the outside-link radio. Any text left in the
// box while linking inside stays there, and store ignores it.
void TfrmNewTopic::ShowLinkChoice() {
    const bool other = optLinkOut->isChecked();
    SetFieldEnabled(txtHelpFile, other);
    cmdBrowseFile->setEnabled(other);
}

// Only the file name is kept and the chosen folder is dropped: docs/guide.hlp becomes guide.hlp. A
// cancelled browse leaves the box unchanged.
void TfrmNewTopic::BrowseFileClick() {
    if (const auto file =
            BrowseFile(QStringLiteral("Help File"), QStringLiteral("Help files (*.hlp)|*.hlp"), QStringLiteral("hlp")))
        txtHelpFile->setText(QFileInfo(*file).fileName());
}

// A new entry links inside this file, points at the given contents topic and has no window. Both
// the selection and the edit text of the window box are cleared.
void TfrmNewTopic::PresetNew(const std::string& contentsTopic) {
    optLinkIn->setChecked(true);
    PresetNameCombo(cboTopic, FromCp1252(contentsTopic));
    cboWindow->setCurrentIndex(-1);
    cboWindow->setEditText(QString());
}

void TfrmNewTopic::LoadEntry(const TCntNode& entry) {
    txtTitle->setText(FromCp1252(entry.Title));
    // An entry without a window shows main, so saving it back unchanged stores main rather than an
    // empty window.
    PresetNameCombo(cboWindow, entry.Window.empty() ? QStringLiteral("main") : FromCp1252(entry.Window));
    PresetNameCombo(cboTopic, FromCp1252(entry.TopicId));
    // A stored help file marks an outside link. Otherwise the inside radio is checked and the
    // help-file box keeps whatever it held.
    if (!entry.HelpFile.empty()) {
        optLinkOut->setChecked(true);
        txtHelpFile->setText(FromCp1252(entry.HelpFile));
    } else {
        optLinkIn->setChecked(true);
    }
}

void TfrmNewTopic::SaveEntry(TCntNode& entry) const {
    entry.TopicId = ToCp1252(cboTopic->currentText());
    entry.Title = ToCp1252(txtTitle->text());
    entry.Window = ToCp1252(cboWindow->currentText());
    // Comes from helpFile_, which store sets, not from the box. If store has not run, this is
    // whatever the member already held.
    entry.HelpFile = helpFile_;
}

// Title and topic are always required, and the help file only while linking out. An inside link
// with an empty help-file box passes.
bool TfrmNewTopic::okRule() const {
    return !txtTitle->text().isEmpty() && !cboTopic->currentText().isEmpty() &&
           (optLinkIn->isChecked() || !txtHelpFile->text().isEmpty());
}

// The && chain checks fields in screen order and stops at the first failure, so later fields are
// not checked once one fails.
bool TfrmNewTopic::checkFields() {
    // The help file is checked only where it is stored.
    return CheckField(txtTitle, QStringLiteral("&Topic title"), TCntField::EntryTitle, txtTitle->text()) &&
           (!optLinkOut->isChecked() ||
            CheckField(txtHelpFile, QStringLiteral("&Help file"), TCntField::HelpFileName, txtHelpFile->text())) &&
           CheckField(cboTopic, QStringLiteral("To&pic"), TCntField::TopicId, cboTopic->currentText()) &&
           CheckField(cboWindow, QStringLiteral("&Window"), TCntField::Text, cboWindow->currentText());
}

// An inside link stores an empty help file even when the box still holds text from an earlier
// outside choice.
void TfrmNewTopic::store() { helpFile_ = optLinkOut->isChecked() ? ToCp1252(txtHelpFile->text()) : std::string(); }

}  // namespace qm
