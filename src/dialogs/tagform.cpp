/*
 * Provides the shared base for insert-tag dialogs: a vertical layout holding a field grid, with
 * the standard buttons below it and OK starting disabled. After that, OK follows the subclass's
 * okRule through updateEnabling. When the dialog is accepted, validate checks the rule again, then
 * checks that every file edit's text fits Windows-1252, and last runs the subclass's extraChecks.
 * The remaining helpers build the controls subclasses put in grid_, run the open-file dialog
 * through Ui(), and preset or read the name and alignment combo boxes.
 */
#include "dialogs/tagform.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/dialogfactory.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "util/qorstring.h"
#include "widgets/dialoghelpers.h"

namespace qm {

TTagForm::TTagForm(UiServices& ui, const QString& formName, const QString& caption, int helpContext, QWidget* parent)
    : QmDialog(ui, formName, parent), helpContext_(helpContext) {
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout;
    // Column 1 holds the fields, so it takes all of the spare width.
    grid_->setColumnStretch(1, 1);
    layout->addLayout(grid_);
    layout->addStretch(1);
    layout->addSpacing(10);  // the buttons apart from the last row of fields
    layout->addWidget(MakeStandardButtons());
    cmdOk->setEnabled(false);
}

bool TTagForm::validate() {
    // OK is off while the rule fails, so only a check beyond it refuses.
    if (!okRule()) return false;
    // A file's name goes into the topic (an image's folder into the help
    // project), both Windows-1252: a name it cannot write is refused, with
    // the field's own label.
    for (const QLineEdit* edit : fileEdits()) {
        QString field = QStringLiteral("File");
        // The message names the edit by the label whose buddy it is, with the mnemonic '&'
        // removed, so "&Image file:" becomes "Image file:"; an edit with no such label is called
        // "File", and if several labels match, the last one wins.
        for (const QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == edit) field = label->text().remove(QLatin1Char('&'));
        if (!CheckCp1252(edit->text(), field)) return false;
    }
    // The extra checks run only after every file name has passed.
    return extraChecks();
}

void TTagForm::updateEnabling() { cmdOk->setEnabled(okRule()); }

QLabel* TTagForm::MakeLabel(const QString& caption, QWidget* buddy) {
    auto* label = new QLabel(caption, this);
    // The first three characters of the buddy's name are replaced, so the label for "txtFile" is
    // named "lblFile".
    label->setObjectName(QStringLiteral("lbl") + buddy->objectName().mid(3));
    label->setBuddy(buddy);
    return label;
}

QLineEdit* TTagForm::MakeEdit(const QString& name) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setMinimumWidth(240);
    return edit;
}

QPushButton* TTagForm::MakeBrowseButton(const QString& name) {
    QPushButton* button = MakeButton(name, QStringLiteral("..."));
    // The width is the text width of "..." plus 20 pixels of padding.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    return button;
}

void TTagForm::ChainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // Links each consecutive pair; a list of zero or one widgets sets nothing.
        if (previous) setTabOrder(previous, w);
        previous = w;
    }
}

QComboBox* TTagForm::MakeNameCombo(const QString& name) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(240);
    return combo;
}

void TTagForm::BrowseFile(QLineEdit* edit, const QString& title, const QString& windowsFilter, const QString& extension,
                          const QString& folder) {
    FileDialogRequest request;
    request.caption = title;
    // The filter is given in Windows "description|pattern|..." form and converted for Qt here.
    request.filter = WindowsFilterToQt(windowsFilter);
    request.defaultSuffix = extension;
    request.folder = folder;
    // If the dialog is cancelled, no file comes back and the edit keeps its text.
    if (const auto file = Ui().OpenFileName(request)) edit->setText(*file);
}

void TTagForm::BrowseImage(QLineEdit* edit, const QString& title, const TProject& project) {
    const QString folder =
        project.BmRoot.empty() ? PathToQt(project.FileName.Folder()) : PathToQt(DiskPath(project.BmRoot.front()));
    BrowseFile(edit, title,
               QStringLiteral("All image files|*.bmp;*.shg;*.wmf;*.emf|Bitmap images (*.bmp)|*.bmp|"
                              "Segmented hypergraphic images (*.shg)|*.shg|Metafile images (*.wmf)|*.wmf|"
                              "Enhanced metafile images (*.emf)|*.emf"),
               QStringLiteral("bmp"), folder);
}

void BrowseMacroInto(TDialogFactory& factory, const TMacros& macros, QLineEdit* edit, QWidget* owner) {
    // The builder gets the edit's text as trimmed Windows-1252; a refused builder leaves the edit
    // unchanged.
    if (const auto expression = factory.RunMacroBuilder(macros, Trim(ToCp1252(edit->text())), owner))
        edit->setText(FromCp1252(*expression));
}

void PresetNameCombo(QComboBox* combo, const QString& text) {
    // The match is exact and case-sensitive, so "intro" does not select an item "Intro".
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0) {
        combo->setCurrentIndex(index);
    } else {
        // The selection is cleared first so the typed text is not tied to an item.
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

TImageAlign AlignOf(const QComboBox* combo) {
    switch (combo->currentIndex()) {
        case 1: return TImageAlign::Left;
        case 2: return TImageAlign::Right;
        // Index 0, no selection (-1) and any other index all read as Character.
        default: return TImageAlign::Character;
    }
}

void FillAlignCombo(QComboBox* combo) {
    combo->addItems({QStringLiteral("Character"), QStringLiteral("Left"), QStringLiteral("Right")});
    // Starts at the item whose index equals Character's numeric value.
    combo->setCurrentIndex(static_cast<int>(TImageAlign::Character));
}

}  // namespace qm
