/*
 * A dialog for one Tools menu entry, holding a program path with a browse button and a display
 * name. SetTool fills the fields from a TTool and activates the dialog. validate refuses an empty
 * field or a name that CheckCp1252 refuses; store then builds tool_ from the fields, the path
 * taken as a disk path and the name converted to Windows-1252. updateEnabling keeps OK off while
 * either field is empty.
 */
#include "dialogs/addtool.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qtcp1252.h"
#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "widgets/commandguard.h"
#include "widgets/dialoghelpers.h"

namespace qm {

TfrmAddTool::TfrmAddTool(UiServices& ui, QWidget* parent) : QmDialog(ui, QStringLiteral("frmAddTool"), parent) {
    setWindowTitle(QStringLiteral("Tool Properties"));
    txtPath = new QLineEdit(this);
    txtPath->setObjectName(QStringLiteral("txtPath"));
    txtPath->setMinimumWidth(320);
    cmdBrowseTool = MakeButton(QStringLiteral("cmdBrowseTool"), QStringLiteral("..."));
    // The browse button is sized to its "..." caption plus 20 pixels rather than to the style's
    // button width.
    cmdBrowseTool->setFixedWidth(cmdBrowseTool->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 20);
    txtDisplayName = new QLineEdit(this);
    txtDisplayName->setObjectName(QStringLiteral("txtDisplayName"));

    auto label = [this](const QString& caption, QWidget* buddy) {
        auto* l = new QLabel(caption, this);
        // A label's name follows its buddy's with the three-letter prefix dropped: "txtPath" gives
        // "lblPath", "txtDisplayName" gives "lblDisplayName".
        l->setObjectName(QStringLiteral("lbl") + buddy->objectName().mid(3));
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("&Path"), txtPath), 0, 0);
    grid->addWidget(txtPath, 0, 1);
    grid->addWidget(cmdBrowseTool, 0, 2);
    grid->addWidget(label(QStringLiteral("&Display name"), txtDisplayName), 1, 0);
    // The name field spans columns 1 and 2, as wide as the path field and the browse button
    // together; column 1 takes all the spare width.
    grid->addWidget(txtDisplayName, 1, 1, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(10);
    layout->addStretch(1);
    layout->addWidget(MakeStandardButtons(false));
    setTabOrder(txtPath, cmdBrowseTool);
    setTabOrder(cmdBrowseTool, txtDisplayName);

    connect(cmdBrowseTool, &QPushButton::clicked, this, guarded(Ui(), [this] { BrowseToolClick(); }));
    Watch(txtPath);
    Watch(txtDisplayName);
}

void TfrmAddTool::SetTool(const TTool& tool) {
    txtPath->setText(PathToQt(tool.Path));
    txtDisplayName->setText(FromCp1252(tool.Name));
    Activate();
}

void TfrmAddTool::BrowseToolClick() {
    FileDialogRequest request;
#ifdef _WIN32
    request.filter = WindowsFilterToQt(QStringLiteral("Executable files (*.exe)|*.exe|All files (*.*)|*.*"));
    request.defaultSuffix = QStringLiteral("exe");
#else
    // Programs here carry no extension of their own.
    request.filter = QStringLiteral("Executable files (*);;All files (*)");
#endif
    const QString proposed = txtPath->text();
    // With a path already typed, the dialog opens in that file's folder with the file proposed;
    // QFileInfo resolves a relative path against the working folder. An empty field leaves the
    // request's folder unset.
    if (!proposed.isEmpty()) {
        request.fileName = proposed;
        request.folder = QFileInfo(proposed).absolutePath();
    }
    // A cancelled dialog gives no value and leaves the field as it was; a chosen file is put in as
    // an absolute path.
    if (const auto file = Ui().OpenFileName(request)) txtPath->setText(QFileInfo(*file).absoluteFilePath());
}

bool TfrmAddTool::validate() {
    if (txtPath->text().isEmpty() || txtDisplayName->text().isEmpty()) return false;
    // The path is the disk's, whatever its characters; the name is model text.
    return CheckCp1252(txtDisplayName->text(), QStringLiteral("Display name"));
}

// By the time this runs, validate has accepted the name, so ToCp1252 gets only text that
// CheckCp1252 let through.
void TfrmAddTool::store() { tool_ = {PathFromQt(txtPath->text()), ToCp1252(txtDisplayName->text())}; }

void TfrmAddTool::updateEnabling() {
    // As typed: a name of blanks is a name.
    cmdOk->setEnabled(!txtPath->text().isEmpty() && !txtDisplayName->text().isEmpty());
}

void TfrmAddTool::showEvent(QShowEvent* event) {
    QmDialog::showEvent(event);
    // Set after the base's showEvent, so the path field has the focus whatever the base focused.
    txtPath->setFocus();
}

}  // namespace qm
