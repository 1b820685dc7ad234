/*
 * Extends the search form with a replace-text history box and Replace / Replace All buttons,
 * placed in its field grid, button row and tab chain. Editing the replace text re-runs
 * UpdateButtons: Replace is enabled only in the current-text scope, and Replace All whenever there
 * is a find text. A click records both texts in their histories, stores which button was pressed
 * in replaceAll_, and then emits OnReplace, so the handler reads the choice and both texts from
 * the form.
 */
#include "dialogs/replaceform.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qm {

TfrmReplace::TfrmReplace(UiServices& ui, QWidget* owner)
    : TSearchForm(ui, QStringLiteral("frmReplace"), QStringLiteral("Replace"), kHelpReplace, owner) {
    cboReplace = MakeHistoryBox(this, "cboReplace");
    lblReplace = new QLabel(QStringLiteral("Repla&ce:"), this);
    lblReplace->setObjectName(QStringLiteral("lblReplace"));
    lblReplace->setBuddy(cboReplace);
    fields_->addWidget(lblReplace, 1, 0);
    // Row 1 under the find row: the box spans two columns starting at column 1, and the label sits
    // in column 0.
    fields_->addWidget(cboReplace, 1, 1, 1, 2);
    setTabOrder(cboFind, cboReplace);
    setTabOrder(cboReplace, cboDirection);

    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplace->setObjectName(QStringLiteral("cmdReplace"));
    cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    cmdReplaceAll->setObjectName(QStringLiteral("cmdReplaceAll"));
    // With auto-default off, a focused Replace button does not become the dialog's default, so
    // Enter does not start a replace.
    for (QPushButton* b : {cmdReplace, cmdReplaceAll}) b->setAutoDefault(false);
    buttons_->insertWidget(1, cmdReplace);
    buttons_->insertWidget(2, cmdReplaceAll);
    setTabOrder(cmdFind, cmdReplace);
    setTabOrder(cmdReplace, cmdReplaceAll);
    setTabOrder(cmdReplaceAll, cmdCancel);

    connect(cboReplace, &QComboBox::editTextChanged, this, [this] { UpdateButtons(); });
    connect(cmdReplace, &QPushButton::clicked, this, [this] { ReplaceClicked(0); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [this] { ReplaceClicked(1); });
    // Sets the starting state: both buttons stay off while the find text is empty.
    UpdateButtons();
}

QString TfrmReplace::GetReplaceText() const { return cboReplace->currentText(); }

void TfrmReplace::SetReplaceText(const QString& text) {
    AddToHistory(cboReplace, text);
    cboReplace->setEditText(text);
}

void TfrmReplace::UpdateButtons() {
    TSearchForm::UpdateButtons();
    if (!cmdReplace) return;  // still being made
    // An empty replace text is allowed: replacing with nothing deletes the
    // hits. An empty find text has nothing to replace.
    const bool find = !GetFindText().isEmpty();
    cmdReplace->setEnabled(find && Scope() == kScopeCurrentText);
    cmdReplaceAll->setEnabled(find);
}

void TfrmReplace::ReplaceClicked(int all) {
    if (GetFindText().isEmpty()) return;
    // 0 for Replace, 1 for Replace All; it is set before the signal so that its handler sees the
    // choice.
    replaceAll_ = all;
    AddToHistory(cboFind, GetFindText());
    AddToHistory(cboReplace, GetReplaceText());
    emit OnReplace();
}

}  // namespace qm
