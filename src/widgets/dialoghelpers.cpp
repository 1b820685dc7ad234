/*
 * Holds small widget helpers the dialogs share: a validator that reduces a line edit's text to its
 * digits, a palette switch that colours a field by whether it is enabled, a wrapper that edits a
 * QListWidget row by row while keeping a row selected, and a converter from Windows-style file
 * filters to Qt's. ListEditor works on the list's current row and, after a removal, selects the
 * row that SelectAfterRemoval names.
 */
#include "widgets/dialoghelpers.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QRegularExpression>
#include <QStringList>
#include <QValidator>

namespace qm {

namespace {

// Drops the characters that are no digits, keeping the cursor after what it
// followed.
class DigitsValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rebuilds the text from its digits and pulls the cursor back one place for each dropped
    // character that stood before it. For example, "1a23" with the cursor at 3 becomes "123" with
    // the cursor at 2, still after the "2". The result is always Acceptable, since only digits
    // remain.
    State validate(QString& input, int& pos) const override {
        QString kept;
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                kept += c;
            else if (i < pos)
                --newPos;
        }
        input = kept;
        pos = newPos;
        return Acceptable;
    }
};

}  // namespace

// The validator's parent is the edit, so it is deleted with the edit.
void DigitsOnly(QLineEdit* edit) { edit->setValidator(new DigitsValidator(edit)); }

void SetFieldEnabled(QWidget* field, bool enabled) {
    field->setEnabled(enabled);
    QPalette palette = field->palette();
    const QColor background = enabled ? QColor(Qt::white) : QColor(192, 192, 192);
    // This setColor overload sets every colour group, so the background holds whether the field is
    // on or off.
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Button}) palette.setColor(role, background);
    // The style's grey for disabled text all but vanishes on silver; this one
    // still looks switched off and reads at a contrast above 5 to 1.
    const QColor disabledText(64, 64, 64);
    // Only the Disabled group changes, so an enabled field keeps the style's own text colours.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    field->setPalette(palette);
}

// For example, removing row 4 leaves 4 rows and gives 3, the new last row. Removing row 1 leaves 4
// rows and gives 1, the row that moved up into its place. A count of 0 gives -1, which clears the
// selection.
int SelectAfterRemoval(int removed, int count) {
    if (count <= 0) return -1;
    if (removed < 0) return 0;
    return removed < count ? removed : count - 1;
}

// With no parent given, the list owns the editor, so the editor is deleted with the list.
ListEditor::ListEditor(QListWidget* list, QObject* parent) : QObject(parent ? parent : list), list_(list) {}

void ListEditor::Add(const QString& text) {
    list_->addItem(text);
    list_->setCurrentRow(list_->count() - 1);
}

void ListEditor::Insert(int row, const QString& text) {
    // For example, with 3 rows a row of -1 or 7 becomes 3, which appends.
    const int at = row < 0 || row > list_->count() ? list_->count() : row;
    list_->insertItem(at, text);
    list_->setCurrentRow(at);
}

bool ListEditor::Update(const QString& text) {
    QListWidgetItem* item = list_->currentItem();
    if (!item) return false;
    item->setText(text);
    return true;
}

bool ListEditor::Remove() {
    const int row = list_->currentRow();
    if (row < 0) return false;
    // takeItem hands the item to the caller, so it is deleted here. The count passed on is the one
    // after the removal.
    delete list_->takeItem(row);
    list_->setCurrentRow(SelectAfterRemoval(row, list_->count()));
    return true;
}

bool ListEditor::Move(int by) {
    const int row = list_->currentRow();
    const int to = row + by;
    // Everything is checked before any item is taken, so a refused move leaves the list untouched.
    if (row < 0 || to < 0 || to >= list_->count()) return false;
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(to, item);
    list_->setCurrentRow(to);
    return true;
}

bool ListEditor::MoveUp() { return Move(-1); }
bool ListEditor::MoveDown() { return Move(1); }

QString WindowsFilterToQt(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Description and pattern halves are read two at a time. A trailing description with no
    // pattern half is skipped, so "Text|*.txt|All" gives only "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // A description that names its own patterns would show them twice.
        static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        // For example, "Images (*.png)" becomes "Images" before the real patterns are added back.
        description.remove(ownPatterns);
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!p.trimmed().isEmpty()) patterns << p.trimmed();
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

}  // namespace qm
