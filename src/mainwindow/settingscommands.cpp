/*
 * Runs the project and program settings dialogs from the menu actions and applies what they
 * change. Each project dialog marks the project modified and refreshes the caption only when it
 * reports acceptance; renumbering also repaints the lists. For the program options, a run record
 * is filled from the context, the font boxes and the spell engine. The dialog then runs, the
 * dictionaries are applied whatever the outcome, and the other options are applied only when the
 * dialog was accepted.
 */
#include "mainwindow/settingscommands.h"

#include <QAction>
#include <QComboBox>

#include "dialogs/dialogfactory.h"
#include "dialogs/programoptions.h"
#include "editor/richtext2.h"
#include "mainwindow/maincontext.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/usertoolsmenu.h"
#include "model/mru.h"
#include "model/options.h"
#include "model/project.h"
#include "model/renumber.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "spell/spellengine.h"
#include "util/errors.h"
#include "widgets/actiontable.h"
#include "widgets/busycursor.h"
#include "widgets/statusbar.h"

namespace qm {

namespace {

// A null box gives an empty list, because the loop condition fails at once.
QStringList Items(const QComboBox* box) {
    QStringList out;
    for (int i = 0; box && i < box->count(); ++i) out << box->itemText(i);
    return out;
}

}  // namespace

void TSettingsCommands::CreateActions(ActionTable& table) {
    actWinEdit =
        table.Add({"actWinEdit", "&Windows Editor", "Ctrl+W", "Windows Editor|Defines the help windows of the project.",
                   "preferences-system-windows", [this] { actWinEditExecute(); }});
    actProjectOptions =
        table.Add({"actProjectOptions", "&Options...", "", "Project Options|Edits the settings of the help project.",
                   "document-properties", [this] { actProjectOptionsExecute(); }});
    actBrowseEdit = table.Add({"actBrowseEdit", "&Browse Sequence Editor", "",
                               "Browse Sequence Editor|Arranges the topics into browse sequences.", "browse-sequence",
                               [this] { actBrowseEditExecute(); }});
    actRenumberIDs = table.Add({"actRenumberIDs", "Renumber Context &IDs", "",
                                "Renumber Context IDs|Gives every topic and popup a new context ID.", "renumber",
                                [this] { actRenumberIDsExecute(); }});
    actOptions = table.Add({"actOptions", "&Options...", "", "Options|Edits the program's settings.",
                            "preferences-system", [this] { actOptionsExecute(); }});
}

void TSettingsCommands::actWinEditExecute() {
    TProject& project = ctx_.Project();
    // A dialog that was not accepted leaves the project unmodified and the caption as it was.
    if (!ctx_.Dialogs().RunWindowsEditor(project, ctx_.Macros())) return;
    project.Modified = true;
    ctx_.UpdateCaption();
}

void TSettingsCommands::actProjectOptionsExecute() {
    TProject& project = ctx_.Project();
    if (!ctx_.Dialogs().RunProjectOptions(project, ctx_.Macros())) return;
    project.Modified = true;
    ctx_.RepaintLists();
    ctx_.UpdateCaption();
}

void TSettingsCommands::actBrowseEditExecute() {
    TProject& project = ctx_.Project();
    if (!ctx_.Dialogs().RunBrowseEditor(project)) return;
    project.Modified = true;
    ctx_.UpdateCaption();
}

void TSettingsCommands::actRenumberIDsExecute() {
    TProject& project = ctx_.Project();
    const auto values = ctx_.Dialogs().RunRenumberIds(project);
    if (!values) return;
    // The three values are passed in the order the dialog returned them. When the dialog was
    // cancelled, no ID changes.
    RenumberContextIds(project.Topics, (*values)[0], (*values)[1], (*values)[2]);
    ctx_.RepaintLists();
    project.Modified = true;
    ctx_.UpdateCaption();
}

std::function<std::optional<TTool>(const TTool&, QWidget*)> TSettingsCommands::ToolEditor() {
    // The parent widget that is passed in is ignored; the dialog factory chooses its own.
    return [this](const TTool& tool, QWidget*) { return ctx_.Dialogs().RunAddTool(tool); };
}

void TSettingsCommands::actOptionsExecute() {
    TOptions& options = ctx_.Options();
    TQorSpellEngine* engine = ctx_.SpellEngine();
    TOptionsRun run;
    run.Options = &options;
    run.Tools = &ctx_.UserTools();
    run.Settings = &ctx_.Settings();
    run.FontNames = Items(ctx_.FontNameBox());
    run.FontSizes = Items(ctx_.FontSizeBox());
    run.ToolIcon = [](const TTool& tool) { return TUserToolsMenu::ToolIcon(tool); };
    run.EditTool = ToolEditor();
    // Without a spell engine, the dictionary lists and the personal folder stay empty in the run.
    if (engine) {
        run.MainDictionaries = engine->ListDictionaries(kSpellMainDictionaryMask);
        run.PersonalDictionaries = engine->ListDictionaries(kSpellUserDictionaryMask);
        run.PersonalFolder = engine->UserDictionaryFolder;
        // Edits in the word-list editor start from the words the engine holds.
        try {
            engine->SaveUserDictionary();
        } catch (const Error& e) {
            // A failed save is only reported, and the options dialog still opens.
            ctx_.Ui().ErrorBox(FromMessage(e.what()));
        }
    }
    ctx_.Dialogs().RunOptions(run);
    // The dictionaries are applied even when the dialog was not accepted, so a personal word list
    // that was switched or edited is reloaded either way.
    ApplyDictionaries(run);
    if (run.Accepted) ApplyOptions(run);
}

void TSettingsCommands::ApplyDictionaries(const TOptionsRun& run) {
    TQorSpellEngine* engine = ctx_.SpellEngine();
    if (!engine) return;
    // Names keep their case: file names are case-sensitive here.
    const std::string& personal = run.PersonalDictionary;
    // The personal dictionary is reloaded when its name changed or its words were edited. The
    // option takes the name the engine reports, and only after the load succeeded.
    if (personal != engine->UserDictionaryName() || run.UserDictionaryEdited) {
        try {
            engine->LoadUserDictionary(personal);
            ctx_.Options().UserDictionary = engine->UserDictionaryName();
        } catch (const Error& e) {
            ctx_.Ui().ErrorBox(FromMessage(e.what()));
        }
    }
}

void TSettingsCommands::ApplyOptions(const TOptionsRun& run) {
    const TOptions& options = ctx_.Options();
    ctx_.RepaintLists();
    if (run.MruCleared) ctx_.Mru().Clear();
    // With HotCursor off, any cursor set on the editor's viewport is removed.
    if (!options.HotCursor && ctx_.Editor()) ctx_.Editor()->viewport()->unsetCursor();
    TQorSpellEngine* engine = ctx_.SpellEngine();
    if (!engine) return;
    engine->MoveDialog = options.SpellEnsureVisible;
    // The option "start at beginning" is stored inverted, as the engine's start-at-caret flag.
    engine->StartAtCaret = !options.SpellStartBeginning;
    const std::string& main = run.MainDictionary;
    // An empty choice, or the dictionary already loaded, means nothing is loaded.
    if (main.empty() || main == engine->MainDictionaryName()) return;
    StatusPanels& status = ctx_.Status();
    try {
        // The busy cursor lasts only as long as the try block. The status panel is reset to ready
        // on both the failure path and the success path.
        BusyCursor busy;
        status.SetStatus(QStringLiteral("Loading dictionary..."));
        engine->LoadMainDictionary(main);
        ctx_.Options().Dictionary = engine->MainDictionaryName();
    } catch (const Error& e) {
        status.SetReady();
        ctx_.Ui().ErrorBox(FromMessage(e.what()));
        return;
    }
    status.SetReady();
}

}  // namespace qm
