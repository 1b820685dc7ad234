// The build command and the help file's viewing commands.
#include "mainwindow/buildcommands.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMainWindow>
#include <filesystem>

#include "editor/richtext2.h"
#include "formats/idconstants.h"
#include "mainwindow/maincontext.h"
#include "mainwindow/outputfiles.h"
#include "model/options.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/uiservices.h"
#include "preprocess/buildchecks.h"
#include "preprocess/checksettings.h"
#include "preprocess/compilerreport.h"
#include "preprocess/outputlog.h"
#include "preprocess/projectwriter.h"
#include "preprocess/topicwriter.h"
#include "util/externalprograms.h"
#include "util/fileio.h"
#include "util/qorsystem.h"
#include "util/textfile.h"
#include "util/workfolder.h"
#include "widgets/actiontable.h"
#include "widgets/busycursor.h"
#include "widgets/statusbar.h"

namespace qm {

void TBuildCommands::CreateActions(ActionTable& table) {
    actCompile = table.Add({"actCompile", "B&uild...", "F5", "Build Help File|Builds the help file.", "build",
                            [this] { actCompileExecute(); }});
    actView = table.Add({"actView", "&View Help File", "", "View Help File|Opens the built help file.", "help-file",
                         [this] { actViewExecute(); }});
    actViewCurTopic = table.Add({"actViewCurTopic", "View &Current Topic", "",
                                 "View Current Topic|Shows the current topic in the help file.", "help-topic",
                                 [this] { actViewCurTopicExecute(); }});
}

namespace {

// What the compiler tab shows for a run that left no report: that it left
// none, and the end of what the compiler wrote on its error output.
StringList NoReportLines(const CompilerResult& result) {
    StringList lines;
    lines.push_back(result.exitCode == -1
                        ? std::string("The compiler stopped abnormally and wrote no report.")
                        : "The compiler ended with exit code " + std::to_string(result.exitCode) +
                              " and wrote no report.");
    std::string_view rest = result.errorOutput;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (!line.empty()) lines.emplace_back(line);
    }
    return lines;
}

// Restores the project's modified flag on every way out of the build.
class ModifiedKeeper {
public:
    explicit ModifiedKeeper(TMainContext& ctx) : ctx_(ctx), was_(ctx.Project().Modified) {}
    ~ModifiedKeeper() {
        if (!was_) ctx_.Project().Modified = false;
    }

private:
    TMainContext& ctx_;
    bool was_;
};

// The help file beside the project file. The compiler may write the name in
// another case (through wine it writes capitals), so an existing file is
// found whatever its case.
DiskPath HelpFilePath(const TProject& project, std::string_view ext) {
    std::string name = project.GetHlpFile();
    if (!ext.empty()) ChangeExtension(name, ext);
    const DiskPath folder = project.FileName.Folder();
    const DiskPath found = name.empty() ? DiskPath() : FindFileInFolder(folder, name);
    return found.empty() ? folder / DiskPath(name) : found;
}

// A folder without its trailing separator: the writers add their own.
std::string WithoutTrailingSeparator(std::string folder) {
    if (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

// Shows the topic open in the editor in the built help file, by its context
// string; the contents when no module is open.
void ShowCurrentTopic(TMainContext& ctx, const DiskPath& helpFile) {
    if (const TTopicNode* node = ctx.CurrentNode())
        ctx.Ui().Viewer().ShowTopic(helpFile, node->GetName());
    else
        ctx.Ui().Viewer().ShowContents(helpFile);
}

}  // namespace

// The temporary folder; empty when unknown.
DiskPath TBuildCommands::TempRoot() const { return tempFolder_.empty() ? GetTempFolder() : tempFolder_; }

DiskPath TBuildCommands::WorkFolder() const {
    const DiskPath temp = TempRoot();
    return temp.empty() ? DiskPath() : WorkFolderPath(temp);
}

void TBuildCommands::actCompileExecute() {
    BusyCursor busy;
    ModifiedKeeper keep(ctx_);
    ctx_.RemoveSearchHighlights();
    UiServices& ui = ctx_.Ui();
    TProject& project = ctx_.Project();
    const TOptions& options = ctx_.Options();
    TOutputLog& log = ctx_.BuildLog();
    StatusPanels& status = ctx_.Status();
    ui.Viewer().Quit();

    const DiskPath temp = TempRoot();
    if (temp.empty()) {
        ui.ErrorBox(QString::fromLatin1(kMsgNoTempFolder));
        return;
    }
    // One build at a time in the work folder, which starts empty; the lock
    // holds until the command returns, report and clean-up included.
    TWorkFolderLock lock = BeginWorkFolderBuild(temp);
    const DiskPath work = lock.Folder();
    if (project.FileName.empty()) {
        ui.Information(QString::fromLatin1(kMsgMustSave));
        return;
    }
    const DiskPath compiler = CompilerFile(options.CompilerPath);
    const CompilerAvailability availability = ui.Compiler().Availability(compiler);
    if (availability == CompilerAvailability::Missing) {
        ui.Warning(QString::fromLatin1(kMsgNoCompiler));
        ui.ShowHelp(kHelpContextNoCompiler);
        return;
    }
    if (availability == CompilerAvailability::NoWine) {
        ui.Warning(QString::fromLatin1(kMsgCompilerNeedsWine));
        return;
    }
    // The compiler reads Windows-1252 names only: a project or work folder it
    // could not be given stops the build here, with nothing written.
    const std::string projectFolder = WithoutTrailingSeparator(ExtractFilePath(ProjectFileText(project)));
    const std::string workFolder = CompilerPathText(
        work, "the work folder",
        "Point the temporary folder (TMPDIR, or TEMP on Windows) at a folder whose path is written without them.");
    ctx_.StoreCurrentModule();
    try {
        status.SetStatus(QStringLiteral("Preprocessing modules..."));
        ctx_.ClearBuildLog();
        const TPathMapper mapPath =
            availability == CompilerAvailability::ThroughWine ? TPathMapper(MapPathForWine) : TPathMapper(MapPathAsIs);
        // Everything is checked, and the topics written into the work folder,
        // before anything is written beside the project: a build that stops
        // leaves the project's folder as it was.
        const THelpProjectFile hpj = MakeProjectFile(project, projectFolder, workFolder, mapPath);
        const TCheckSettings checks = CheckSettingsFrom(options);
        QElapsedTimer timer;
        timer.start();
        WriteTopicFiles(project, workFolder, log, checks);
        const int elapsed = static_cast<int>(timer.elapsed());
        if (!ctx_.PaneShown(Pane::Messages)) ctx_.ShowPane(Pane::Messages, true);
        if (ctx_.CurrentOutput() == OutputTab::Search) ctx_.ShowOutput(OutputTab::Quillmark);
        ctx_.Window().repaint();
        ctx_.ShowLogTree(elapsed);
        if (log.ErrorCount() > 0) {
            // The old report would read as this build's: it goes, and the
            // log that says why the build stopped comes to the front.
            ctx_.ClearCompilerReport();
            ctx_.ShowOutput(OutputTab::Quillmark);
            status.SetStatus(QString::fromLatin1(kMsgCouldNotCompile));
            return;
        }
        std::vector<TOutputFile> outputs{{hpj.Path, IsOwnHelpProject}};
        for (TOutputFile& f :
             IdConstantOutputs(project, project.MakeCppInclude, project.MakeVbInclude, project.MakePascalInclude))
            outputs.push_back(std::move(f));
        if (!MayReplaceOutputs(ui, outputs)) {
            status.SetReady();
            ClearTempFolder();
            return;
        }
        if (options.SaveBeforeCompile) project.SaveToFile(project.FileName);
        WriteProjectFile(hpj);
        std::error_code ec;
        const DiskPath gid = HelpIndexPath(project);
        const DiskPath existingGid = FindFileInFolder(gid.Folder(), gid.FileName().ModelText().value_or(""));
        std::filesystem::remove((existingGid.empty() ? gid : existingGid).Native(), ec);

        CompilerCall call;
        call.compilerFile = compiler;
        call.switches = CompilerSwitches(options.AcViewCnt, options.AcDoNothing, options.AcViewCurrent);
        const DiskPath hpjPath(hpj.Path);
        call.projectFile = hpjPath;
        call.workingFolder = hpjPath.Folder();
        status.SetStatus(QStringLiteral("Compiling help file..."));
        const CompilerResult result = ui.Compiler().Run(call);
        if (!result.started) {
            status.SetStatus(QString::fromLatin1(kMsgCouldNotCompile));
            ClearTempFolder();
            ui.ErrorBox(QString::fromLatin1(kMsgCouldNotCompile) + QLatin1Char('\n') + FromMessage(result.failure));
            return;
        }
        // The exit code and the report decide: a refused compile must not
        // look like a good one.
        const std::optional<std::string> report = ReadReport();
        const bool compiled = result.exitCode == 0 && report && !CompilerReportHasErrors(*report);
        if (report)
            ctx_.ShowCompilerReport(CompilerReportLines(*report));
        else
            ctx_.ShowCompilerReport(NoReportLines(result));
        if (!compiled) {
            ctx_.ShowOutput(OutputTab::Compiler);
            status.SetStatus(QString::fromLatin1(kMsgCouldNotCompile));
            if (!report && result.exitCode != 0 && availability == CompilerAvailability::ThroughWine)
                ui.Warning(QString::fromLatin1(kMsgWineCannotRunCompiler));
        } else {
            if (options.AcViewCurrent) ShowCurrentTopic(ctx_, HelpFilePath(project, "hlp"));
            status.SetReady();
        }
        if (project.MakeCppInclude) WriteCIdHeader(project);
        if (project.MakeVbInclude) ExportVbConstants(project);
        if (project.MakePascalInclude) WritePascalIdUnit(project);
        ClearTempFolder();
    } catch (...) {
        status.SetReady();
        ClearTempFolder();
        throw;  // the command guard shows it
    }
}

std::optional<std::string> TBuildCommands::ReadReport() const {
    const DiskPath work = WorkFolder();
    if (work.empty()) return std::nullopt;
    try {
        return ReadCompilerReport(work);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void TBuildCommands::LoadCompilerReport() {
    // No report: the tree keeps what it shows.
    if (const std::optional<std::string> report = ReadReport()) ctx_.ShowCompilerReport(CompilerReportLines(*report));
}

void TBuildCommands::ClearTempFolder() {
    const DiskPath work = WorkFolder();
    if (!work.empty()) EmptyWorkFolder(work);
}

void TBuildCommands::actViewExecute() {
    UiServices& ui = ctx_.Ui();
    const TProject& project = ctx_.Project();
    const DiskPath hlp = HelpFilePath(project, "");
    if (project.FileName.empty() || project.GetHlpFile().empty() || !FileExists(hlp)) {
        ui.Information(QString::fromLatin1(kMsgNoHelpFile));
        return;
    }
    // The viewer, as for the current topic, so both say the same when none can run.
    ui.Viewer().ShowContents(hlp);
}

void TBuildCommands::actViewCurTopicExecute() {
    UiServices& ui = ctx_.Ui();
    const TProject& project = ctx_.Project();
    const DiskPath hlp = HelpFilePath(project, "");
    if (project.FileName.empty() || project.GetHlpFile().empty() || !FileExists(hlp)) {
        ui.Information(QString::fromLatin1(kMsgNoHelpFile));
        return;
    }
    ShowCurrentTopic(ctx_, HelpFilePath(project, "hlp"));
}

}  // namespace qm
