/*
 * Runs find, replace and find-next, and the project-wide link update. The find and replace forms
 * both feed Search. Search either steps through the open editor's text or, for module scopes,
 * lists every hit in the search output pane, where a double click jumps back to a hit.
 * ReplaceDlgReplace replaces the selection, or all matches in the current text or across modules.
 * UpdateLinks reuses the same EditModules walk with its own plan and apply callbacks. Module-wide
 * searching goes through cache_, and each entry point calls StoreCurrentModule before working.
 */
#include "mainwindow/findcommands.h"

#include <QAction>
#include <QTextCursor>
#include <QTreeWidget>
#include <algorithm>

#include "dialogs/findform.h"
#include "dialogs/replaceform.h"
#include "editor/richtext2.h"
#include "mainwindow/maincontext.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "util/cp1252.h"
#include "widgets/actiontable.h"
#include "widgets/busycursor.h"
#include "widgets/icons.h"
#include "widgets/statusbar.h"

namespace qm {

namespace {

std::u16string ToUtf16(const QString& s) { return s.toStdU16String(); }

// The editor's search flags from the forms' option bits.
int SearchFlags(int options, bool forward) {
    int flags = 0;
    if (options & kOptWholeWords) flags |= kSearchWholeWord;
    if (options & kOptMatchCase) flags |= kSearchMatchCase;
    // Direction is not taken from the options: the caller decides it. For example, options with
    // only kOptMatchCase and forward true give kSearchMatchCase | kSearchDown.
    if (forward) flags |= kSearchDown;
    return flags;
}

// Any value other than the topics or popups scope maps to All; callers pass it only module scopes,
// never kScopeCurrentText.
TModuleScope ModuleScope(int scope) {
    return scope == kScopeTopics   ? TModuleScope::Topics
           : scope == kScopePopups ? TModuleScope::Popups
                                   : TModuleScope::All;
}

}  // namespace

// The count is the sum over all edited texts; zero still produces the message.
QString ReplacementsMessage(int count) {
    return QStringLiteral("The specified region has been searched. %1 replacements were made.").arg(count);
}

void TFindCommands::CreateActions(ActionTable& table) {
    actFind = table.Add({"actFind", "&Find...", "Ctrl+F", "Find|Finds text in the topic, the topics or the project.",
                         "edit-find", [this] { actFindExecute(); }});
    actReplace = table.Add({"actReplace", "R&eplace...", "Ctrl+R",
                            "Replace|Replaces text in the topic, the topics or the project.", "edit-find-replace",
                            [this] { actReplaceExecute(); }});
    actFindNext = table.Add({"actFindNext", "Find &Next", "F3", "Find Next|Finds the next occurrence of the text.",
                             "find-next", [this] { actFindNextExecute(); }});
}

// --- the forms ------------------------------------------------------------------------------

void TFindCommands::ShowForm(TSearchForm* show, TSearchForm* hide) {
    // With no form to show, nothing happens, and the other form is not hidden either.
    if (!show) return;
    if (TRichText2* editor = ctx_.Editor()) {
        // A find text never spans lines, so only a selection on one line is taken.
        const QString selected = editor->textCursor().selectedText();
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator) &&
            !selected.contains(QChar::LineSeparator))
            show->SetFindText(selected);
    }
    // Only one of the two forms is left visible: opening one hides the other.
    if (hide && hide->isVisible()) hide->hide();
    show->show();
    show->raise();
    show->activateWindow();
    // Showing focuses the find box; a form that was open already is brought
    // to the same state, so that typing replaces its text.
    show->FocusFindText();
}

void TFindCommands::actFindExecute() { ShowForm(ctx_.FindForm(), ctx_.ReplaceForm()); }

void TFindCommands::actReplaceExecute() { ShowForm(ctx_.ReplaceForm(), ctx_.FindForm()); }

void TFindCommands::actFindNextExecute() {
    TSearchForm* form = ctx_.FindForm();
    if (!form) return;
    // With an empty find box, F3 opens the find form instead of searching.
    if (form->GetFindText().isEmpty()) {
        actFindExecute();
        return;
    }
    Search(*form);
}

void TFindCommands::FindDlgFind() {
    if (TSearchForm* form = ctx_.FindForm()) Search(*form);
}

void TFindCommands::ReplaceDlgFind() {
    if (TSearchForm* form = ctx_.ReplaceForm()) Search(*form);
}

// --- find ---------------------------------------------------------------------------------------

void TFindCommands::Search(TSearchForm& form) {
    const std::u16string text = ToUtf16(form.GetFindText());
    // Nothing to look for: no search, no box.
    if (text.empty()) return;
    ctx_.StoreCurrentModule();
    const int options = form.Options();
    const int scope = form.Scope();
    if (scope == kScopeCurrentText) {
        // In the current text the search runs down when either kOptDown or kOptAll is set, so
        // kOptAll alone searches forward and may then wrap.
        FindInCurrentText(text, options, SearchFlags(options, options & (kOptDown | kOptAll)));
        return;
    }
    // The module scopes run forward through each module, whatever the direction.
    FindInModules(form, text, ModuleScope(scope), SearchFlags(options, true));
}

void TFindCommands::FindInCurrentText(const std::u16string& text, int options, int flags) {
    TRichText2* editor = ctx_.Editor();
    if (!editor) return;
    const int length = editor->GetTextLen();
    const bool forward = flags & kSearchDown;
    int pos = -1;
    // Upward a hit must end at or before the selection's start: at 0 there
    // is nothing before it to search.
    if (forward || editor->GetSelStart() > 0) {
        // Forward starts after the selection so the current hit is not found again; for example, a
        // selection at 10 of length 4 searches from 14. Upward passes the selection start instead.
        const int start = forward ? editor->GetSelStart() + editor->GetSelLength() : editor->GetSelStart();
        pos = editor->FindText(std::u16string_view(text), start, length, flags);
        // With kOptAll, a miss retries once over the whole text, from 0 to its length.
        if (pos == -1 && (options & kOptAll)) pos = editor->FindText(std::u16string_view(text), 0, length, flags);
    }
    if (pos == -1) {
        ctx_.Ui().Information(QString::fromLatin1(kMsgNoMoreMatches));
        return;
    }
    editor->SetSelStart(pos);
    // The selection length is the find text's length in UTF-16 units, the unit the editor
    // positions use here.
    editor->SetSelLength(static_cast<int>(text.size()));
    // While the form is active the editor does not draw its selection: the mark shows the hit.
    MarkHit(pos, static_cast<int>(text.size()));
}

void TFindCommands::MarkHit(int start, int length) {
    TRichText2* editor = ctx_.Editor();
    // A focused editor draws its selection: no mark to linger while typing.
    if (!editor || editor->hasFocus()) return;
    // The mark is set as the editor's only extra selection, so each new hit replaces the previous
    // yellow mark.
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(editor->document());
    mark.cursor.setPosition(start);
    mark.cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    mark.format.setBackground(QColor(255, 255, 0));
    mark.format.setForeground(QColor(0, 0, 0));
    editor->setExtraSelections({mark});
}

void TFindCommands::FindInModules(TSearchForm& form, const std::u16string& text, TModuleScope scope, int flags) {
    // The busy cursor lasts for the whole method, including filling the list.
    const BusyCursor busy;
    ctx_.Status().SetStatus(QString::fromLatin1(kStatusSearching));
    // A hidden messages pane is opened and the actions are asked to update their state.
    if (!ctx_.PaneShown(Pane::Messages)) {
        ctx_.ShowPane(Pane::Messages, true);
        ctx_.Actions().RequestUpdate();
    }
    // The form is hidden and old results are cleared before the search runs, so the list shows
    // only this search.
    form.hide();
    ctx_.ClearSearchResults();
    ctx_.ShowOutput(OutputTab::Search);

    TProject& project = ctx_.Project();
    // Qualified so that it calls the free function, not this member of the same name.
    const std::vector<TSearchHit> hits = qm::FindInModules(project.Topics, scope, text, flags, cache_);
    QTreeWidget* list = ctx_.SearchList();
    const QIcon topicIcon = imlCommands().Glyph(kGlyphTopic);
    const QIcon popupIcon = imlCommands().Glyph(kGlyphPopup);
    // Points at one of the two icons above; it only changes when the hit's node changes.
    const QIcon* hitIcon = &topicIcon;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(hits.size()) + 1);
    // The hits come module by module in list order: one walk along the list
    // names them all.
    auto node = project.Topics.begin();
    // Hits of one node share one lookup. The cursor only moves forward, so a node not found leaves
    // it at end and that hit and all later ones get an empty name.
    TNodeId lastId = 0;
    QString name;
    for (const TSearchHit& hit : hits) {
        if (hit.Node != lastId) {
            while (node != project.Topics.end() && (*node)->Id() != hit.Node) ++node;
            name = node != project.Topics.end() ? FromCp1252((*node)->GetName()) : QString();
            hitIcon = node != project.Topics.end() && (*node)->IsPopup() ? &popupIcon : &topicIcon;
            lastId = hit.Node;
        }
        // Columns are name, offset and length; lvwFindDblClick reads the offset and length back
        // from columns 1 and 2.
        auto* row = new QTreeWidgetItem(QStringList{name, QString::number(hit.Offset), QString::number(hit.Length)});
        row->setIcon(0, *hitIcon);
        // The node id is kept in the row for the double click handler.
        row->setData(0, Qt::UserRole, QVariant::fromValue<qulonglong>(hit.Node));
        rows << row;
    }
    // The total row stores no id, so lvwFindDblClick reads it as 0 and ignores it.
    auto* total = new QTreeWidgetItem(QStringList{QStringLiteral("Total matches: %1").arg(hits.size())});
    total->setIcon(0, QmIcon(QStringLiteral("dialog-information")));
    rows << total;
    // One insertion for all rows: a search with many hits never inserts row by row.
    list->addTopLevelItems(rows);
    ctx_.Status().SetReady();
}

void TFindCommands::lvwFindDblClick() {
    QTreeWidget* list = ctx_.SearchList();
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row) return;
    const TNodeId id = row->data(0, Qt::UserRole).toULongLong();
    if (id == 0) return;  // the total row
    // A module deleted since the search is reported instead of opened.
    if (!ctx_.Project().Topics.FindById(id)) {
        ctx_.Ui().Information(QString::fromLatin1(kMsgModuleGone));
        return;
    }
    ctx_.GotoModule(id);
    TRichText2* editor = ctx_.Editor();
    // If GotoModule did not make the module current, no selection is made.
    if (!editor || ctx_.CurrentModule() != id) return;
    // The module may have changed since the search: the hit is kept inside the text.
    const int length = editor->GetTextLen();
    // For example, with a text of length 100 and a stored offset 120, length 5: offset becomes 100
    // and count becomes clamp(5, 0, 0) = 0.
    const int offset = std::clamp(row->text(1).toInt(), 0, length);
    const int count = std::clamp(row->text(2).toInt(), 0, length - offset);
    editor->SetSelStart(offset);
    editor->SetSelLength(count);
    MarkHit(offset, count);
    // Focus goes back to the list, which keeps the editor unfocused, so the mark set above is what
    // shows the hit.
    list->setFocus();
}

// --- replace ------------------------------------------------------------------------------------

void TFindCommands::ReplaceDlgReplace() {
    TfrmReplace* form = ctx_.ReplaceForm();
    if (!form) return;
    const std::u16string text = ToUtf16(form->GetFindText());
    if (text.empty()) return;
    const std::u16string replacement = ToUtf16(form->GetReplaceText());
    ctx_.StoreCurrentModule();
    TRichText2* editor = ctx_.Editor();

    // A ReplaceAll() of 0 means a single replace of the current selection.
    if (form->ReplaceAll() == 0) {
        // Replace: the selection, whatever it holds (normally the last hit).
        if (!editor || editor->GetSelLength() == 0) return;
        const int start = editor->GetSelStart();
        editor->SetSelText(std::u16string_view(replacement));
        // The selection is reset over the new text; for example, "cat" at 5 replaced by "tiger"
        // selects 5 to 10.
        editor->SetSelStart(start);
        editor->SetSelLength(static_cast<int>(replacement.size()));
        MarkHit(start, static_cast<int>(replacement.size()));
        return;
    }

    // Replace All always searches each text forward from its start.
    const int flags = SearchFlags(form->Options(), true);
    int total = 0;
    if (form->Scope() == kScopeCurrentText) {
        if (!editor) return;
        const BusyCursor busy;
        std::u16string plain = editor->GetCharText();
        if (SearchNeedsFolding(flags)) plain = FoldSearchText(plain);
        // The edits are planned on the plain copy, folded when the flags need it, and applied to
        // the editor in one call. The total is the number of edits.
        const std::vector<TTextEdit> edits = ReplaceAllEdits(plain, text, flags, replacement);
        editor->ApplyEdits(edits);
        total = static_cast<int>(edits.size());
    } else {
        const BusyCursor busy;
        ctx_.Status().SetStatus(QString::fromLatin1(kStatusReplacing));
        form->hide();
        ctx_.ClearSearchResults();
        ctx_.ShowOutput(OutputTab::Search);
        // One matcher serves all modules. The lambdas capture it and the texts by reference, so
        // they are valid only during the EditModules call below.
        const TTextMatcher matcher(text, flags);
        TModuleEdit edit;
        edit.options = flags;
        edit.plan = [&](std::u16string_view searchText) { return matcher.ReplaceAllEdits(searchText, replacement); };
        edit.apply = [&](std::string& rtf, const CharFormat& plain) {
            return ReplaceAllInRtf(rtf, text, flags, replacement, plain);
        };
        total = EditModules(ModuleScope(form->Scope()), edit);
        ctx_.Status().SetReady();
    }
    // Also when the open module was outside the scope: the project changed.
    if (total > 0) ctx_.Project().Modified = true;
    ctx_.Ui().Information(ReplacementsMessage(total));
}

// Walks the topic nodes in list order, skipping those outside the scope. The open module is edited
// in the editor; every other module is tested with plan on its cached search text, then changed by
// apply on its stored RTF. Returns the summed counts.
int TFindCommands::EditModules(TModuleScope scope, const TModuleEdit& edit) {
    TProject& project = ctx_.Project();
    TRichText2* editor = ctx_.Editor();
    const TNodeId current = ctx_.CurrentModule();
    // Passed to every apply call; a default format is used when there is no editor.
    const CharFormat plainFormat = editor ? editor->defaultCharFormat() : CharFormat();
    const int count = project.Topics.Count();
    int total = 0;
    for (int i = 0; i < count; ++i) {
        // Progress is reported for every index before the scope check, so it runs from 0 to count
        // − 1 even when few nodes are in scope.
        if (edit.progress) edit.progress(i, count);
        TTopicNode& node = project.Topics.GetNode(i);
        if (!InModuleScope(node, scope)) continue;
        // With no editor, the open module takes the cached path like any other.
        if (node.Id() == current && editor) {
            // The open module changes in the editor, as one undoable step,
            // and is stored from there.
            std::u16string plain = editor->GetCharText();
            if (SearchNeedsFolding(edit.options)) plain = FoldSearchText(plain);
            const std::vector<TTextEdit> edits = edit.plan(plain);
            // A module without edits is not stored again.
            if (edits.empty()) continue;
            editor->ApplyEdits(edits);
            ctx_.StoreCurrentModule();
            total += static_cast<int>(edits.size());
            continue;
        }
        // A module without a hit is neither read again nor written.
        if (edit.plan(cache_.SearchText(node, edit.options)).empty()) continue;
        // Here the count comes from apply working on the RTF; the plan above only tests for a hit.
        total += edit.apply(node.Text, plainFormat);
    }
    return total;
}

// --- the link update ----------------------------------------------------------------------------

int TFindCommands::UpdateLinks(const std::string& oldText, const std::string& newText) {
    const BusyCursor busy;
    ctx_.StoreCurrentModule();
    StatusPanels& status = ctx_.Status();
    status.SetStatus(QString::fromLatin1(kStatusUpdatingLinks));
    // Both texts are converted from CP-1252 to UTF-16 for matching.
    const TLinkRule rule(Cp1252ToUtf16(oldText), Cp1252ToUtf16(newText));
    int dots = 0;
    TModuleEdit edit;
    edit.options = 0;  // ignoring case, parts of words too
    edit.plan = [&](std::u16string_view folded) { return rule.Edits(folded); };
    edit.apply = [&](std::string& rtf, const CharFormat& plain) { return rule.ApplyToRtf(rtf, plain); };
    edit.progress = [&](int i, int count) {
        // For example, with count 200 and i 16: 16 / 200 × 25 = 2 dots. The status only changes
        // when the dot count grows; the last index gives at most 24. With count 0 no node is
        // visited, so this is never called.
        const int d = static_cast<int>(static_cast<double>(i) / count * 25);
        if (d <= dots) return;
        dots = d;
        status.SetStatus(QString::fromLatin1(kStatusUpdatingLinks) + QString(d, QLatin1Char('.')));
    };
    const int total = EditModules(TModuleScope::All, edit);
    if (total > 0) ctx_.Project().Modified = true;
    status.SetReady();
    return total;
}

}  // namespace qm
