// The messages pane: the build log, the compiler's report and the search
// results.
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTreeWidget>
#include <functional>

#include "dialogs/replaceform.h"
#include "editor/richtext2.h"
#include "mainwindow/findcommands.h"
#include "mainwindow/mainwindow.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "util/fileio.h"
#include "widgets/icons.h"

namespace qm {

// --- messages pane ------------------------------------------------------------------------------

void TfrmMain::ClearBuildLog() {
    // The tree's rows name log entries by index, so they go with the log.
    if (log_) log_->Clear();
    tvwQuillmark->clear();
}

// Rebuilds the tree from the rows the log gives for `milliseconds`; each row keeps its log entry's
// index under Qt::UserRole, which tvwQuillmarkDblClick reads back to find the entry.
void TfrmMain::ShowLogTree(int milliseconds) {
    tvwQuillmark->clear();
    for (const TLogRow& row : log_->ShowLog(milliseconds)) {
        auto* item = new QTreeWidgetItem(tvwQuillmark, QStringList{FromMessage(row.Text)});
        item->setData(0, Qt::UserRole, row.Entry);
        item->setIcon(0, imlMisc().Glyph(row.ImageIndex));
    }
}

// Tab 0 shows the build log, 1 the compiler report and 2 the search results; any other index hides
// all three trees.
void TfrmMain::tsOutputsChange(int index) {
    tvwQuillmark->setVisible(index == 0);
    tvwHCRTF->setVisible(index == 1);
    lvwFind->setVisible(index == 2);
}

// Opens the module a build log row names and marks the line of its error; earlier highlights go
// first, even when the row leads nowhere.
void TfrmMain::tvwQuillmarkDblClick() {
    QTreeWidgetItem* item = tvwQuillmark->currentItem();
    if (!item) return;
    RemoveSearchHighlights();
    const int entry = item->data(0, Qt::UserRole).toInt();
    // Rows from ShowImportNotes carry -1, and a log cleared since the tree was filled no longer
    // holds the index: both end here.
    if (entry < 0 || entry >= log_->Count()) return;
    const TError error = log_->Entry(entry);
    const TTopicNode* node = project_->Topics.FindById(error.Topic);
    if (!node) {
        ui_.Information(QString::fromLatin1(kMsgModuleGone));
        return;
    }
    // The explorer page, list row and open routine follow the node's kind, so the combo box and
    // history see an ordinary open.
    QListWidget* list = node->IsPopup() ? lstPopups : lstTopics;
    tbsProject->setCurrentIndex(node->IsPopup() ? 1 : 0);
    SelectListRow(list, node->Id());
    OpenSelectedItem(list);

    // Finds the Occurrence-th match, each search starting one past the last: with Occurrence 2 and
    // a first match at 40, the second search starts at 41. An Occurrence of 0 or fewer matches
    // leaves pos at -1 and nothing is marked.
    int pos = -1;
    const int length = TheEditor->GetTextLen();
    for (int i = 0; i < error.Occurrence; ++i) {
        pos = TheEditor->FindText(error.Text, pos + 1, length - (pos + 1), kFindDown);
        if (pos == -1) break;
    }
    if (pos == -1) return;
    // The marking is an extra selection: it never touches the text, the
    // modified flag or the undo history, so it cannot reach a save or build.
    const QTextBlock block = TheEditor->document()->findBlock(pos);
    QTextEdit::ExtraSelection mark;
    // The mark runs from the block's start to its end, and FullWidthSelection paints it across the
    // editor's whole width.
    mark.cursor = QTextCursor(block);
    mark.cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 0, 0));
    mark.format.setProperty(QTextFormat::FullWidthSelection, true);
    TheEditor->setExtraSelections({mark});
    // The caret goes to the line's start with nothing selected, and focus returns to the tree for
    // the next row.
    TheEditor->SetSelStart(block.position());
    TheEditor->SetSelLength(0);
    tvwQuillmark->setFocus();
}

TfrmFind* TfrmMain::FindForm() const { return frmFind; }

TfrmReplace* TfrmMain::ReplaceForm() const { return frmReplace; }

TModuleTextCache& TfrmMain::ModuleTexts() { return findCommands_->TextCache(); }

int TfrmMain::UpdateLinks(const std::string& oldText, const std::string& newText) {
    return findCommands_->UpdateLinks(oldText, newText);
}

// Clears every extra selection of the editor, the error mark included; does nothing while
// TheEditor is null.
void TfrmMain::RemoveSearchHighlights() {
    if (TheEditor) TheEditor->setExtraSelections({});
}

// Tab 1 saves the compiler report; any other tab saves the build log tree. A cancelled dialog
// saves nothing.
void TfrmMain::SaveOutput(int tab) {
    QTreeWidget* tree = tab == 1 ? tvwHCRTF : tvwQuillmark;
    FileDialogRequest req;
    req.caption = QStringLiteral("Save Output");
    req.filter = QStringLiteral("Text files (*.txt)");
    req.fileName = tab == 1 ? QStringLiteral("HCRTFLog.txt") : QStringLiteral("QuillmarkLog.txt");
    req.defaultSuffix = QStringLiteral("txt");
    const std::optional<DiskPath> chosen = ui_.AskSaveFile(req);
    if (!chosen) return;
    std::string text;
    // Writes rows depth first, each parent before its children, converted to CP1252 and ended by
    // CR LF.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        text += ToCp1252(item->text(0));
        text += "\r\n";
        for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i) walk(tree->topLevelItem(i));
    try {
        // A failed write is reported in an error box and leaves nothing else changed.
        WriteFileAtomic(*chosen, text);
    } catch (const std::exception& e) {
        ui_.ErrorBox(FromMessage(e.what()));
    }
}

// The tab index is taken as the OutputTab value, so their orders must match.
OutputTab TfrmMain::CurrentOutput() const { return static_cast<OutputTab>(tsOutputs->currentIndex()); }

void TfrmMain::ShowOutput(OutputTab tab) { tsOutputs->setCurrentIndex(static_cast<int>(tab)); }

void TfrmMain::ShowCompilerReport(const StringList& lines) {
    tvwHCRTF->clear();
    for (const std::string& line : lines) new QTreeWidgetItem(tvwHCRTF, QStringList{FromCp1252(line)});
}

void TfrmMain::ClearCompilerReport() { tvwHCRTF->clear(); }

void TfrmMain::ClearSearchResults() { lvwFind->clear(); }

void TfrmMain::ClearOutputs() {
    // ClearBuildLog also empties the log itself, not only its tree.
    ClearBuildLog();
    tvwHCRTF->clear();
    lvwFind->clear();
}

void TfrmMain::ShowImportNotes(const StringList& lines) {
    // The notes replace the build log's rows in the shared tree, while the log's entries stay.
    tvwQuillmark->clear();
    for (const std::string& line : lines) {
        auto* item = new QTreeWidgetItem(tvwQuillmark, QStringList{FromMessage(line)});
        item->setData(0, Qt::UserRole, -1);  // no log entry: a double-click leads nowhere
        item->setIcon(0, QmIcon(QStringLiteral("dialog-information")));
    }
}

}  // namespace qm
