/*
 * Runs the external programs through Qt's process and desktop services: the help compiler, the
 * WinHelp viewer, and files the user opens or starts. Each first decides whether a file runs
 * natively or only through a wine found on the PATH, then builds the program and arguments,
 * turning POSIX paths for wine into Z: paths. A compiler run blocks until its process ends. Help
 * viewers stay owned child processes until Quit, while shell launches are detached and not
 * tracked.
 */
#include "platform/qtprograms.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

#include "platform/qtpath.h"
#include "platform/uiservices.h"
#include "util/cp1252.h"

namespace qm {

namespace {

// Model text is Windows-1252 and goes through the program's table on its way to Qt's UTF-16.
QString QtText(const std::string& s) { return QString::fromStdU16String(Cp1252ToUtf16(s)); }
std::string ModelText(const QString& s) { return Utf16ToCp1252(s.toStdU16String()); }
QString QtArgument(const std::u16string& s) { return QString::fromStdU16String(s); }

}  // namespace

QString FindOnPath(const QString& program) { return QStandardPaths::findExecutable(program); }

bool IsNativeExecutable(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists() || !info.isFile()) return false;
#ifdef _WIN32
    return true;
#else
    // Only the first four bytes are read, enough for the ELF header or a "#!" script line.
    if (!info.isExecutable()) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    return head.startsWith(
               "\x7f"
               "ELF") ||
           head.startsWith("#!");
#endif
}

// For example, "/home/me/a.hpj" becomes "Z:\home\me\a.hpj"; relative or drive paths pass through
// unchanged.
QString WinePath(const QString& path) {
    if (!path.startsWith(QLatin1Char('/'))) return path;
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return QStringLiteral("Z:") + p;
}

// ---------------------------------------------------------------------------

CompilerAvailability QtCompilerRunner::Availability(const DiskPath& compilerFile) const {
    // An empty path is not converted at all, and a folder counts as missing.
    const QString file = compilerFile.empty() ? QString() : PathToQt(compilerFile);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return CompilerAvailability::Missing;
    if (IsNativeExecutable(file)) return CompilerAvailability::Native;
    return FindOnPath(QStringLiteral("wine")).isEmpty() ? CompilerAvailability::NoWine
                                                        : CompilerAvailability::ThroughWine;
}

CompilerResult QtCompilerRunner::Run(const CompilerCall& call) {
    CompilerResult result;
    const QString file = PathToQt(call.compilerFile);
    // The switches, then the help project as ONE argument (CompilerArguments).
    QStringList project;
    // project is either empty or exactly switches then project file, so project[1] below exists
    // whenever it is non-empty; without switches, no project file is passed.
    if (!call.switches.empty()) project << QtText(call.switches) << PathToQt(call.projectFile);
    QString program;
    QStringList arguments;
    switch (Availability(call.compilerFile)) {
        case CompilerAvailability::Missing:
            result.failure = "The compiler " + call.compilerFile.MessageText() + " does not exist.";
            return result;
        case CompilerAvailability::NoWine: result.failure = kMsgCompilerNeedsWine; return result;
        case CompilerAvailability::Native:
            program = file;
            arguments = project;
            break;
        case CompilerAvailability::ThroughWine:
            program = FindOnPath(QStringLiteral("wine"));
            arguments << file;
            // wine receives the compiler file, then the switches, then the project path as a Z:
            // path.
            if (!project.isEmpty()) arguments << project[0] << WinePath(project[1]);
            break;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!call.workingFolder.empty()) process.setWorkingDirectory(PathToQt(call.workingFolder));
    // The console output must never fill a pipe. Its error output goes to a
    // private file of ours, outside the work folder, so a run that leaves no
    // report can still say why; only its end is read.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    // The temporary file is removed when errors goes out of scope; if it cannot be opened, the
    // error output is discarded.
    QTemporaryFile errors;
    if (errors.open())
        process.setStandardErrorFile(errors.fileName());
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1)) {
        result.failure = Utf16ToMessage(process.errorString().toStdU16String());
        // errorString may convert to nothing, so a fixed sentence stands in.
        if (result.failure.empty()) result.failure = "The compiler could not be started.";
        return result;
    }
    result.started = true;
    // However long the compile takes: -1 never times out.
    process.waitForFinished(-1);
    // A crash reports -1 instead of whatever exit code Qt holds.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors.isOpen()) {
        QFile written(errors.fileName());
        if (written.open(QIODevice::ReadOnly)) {
            const qint64 size = written.size();
            const qint64 tail = static_cast<qint64>(kCompilerErrorOutputTail);
            // Only the last kCompilerErrorOutputTail bytes are read: with 10000 bytes written and
            // a tail of 4096, reading starts at 5904. The bytes are decoded in the local encoding,
            // then turned into model text.
            if (size > tail) written.seek(size - tail);
            result.errorOutput = ModelText(QString::fromLocal8Bit(written.read(tail)));
        }
    }
    return result;
}

// ---------------------------------------------------------------------------

QtHelpViewer::QtHelpViewer(UiServices& ui) : ui_(ui) {}

QtHelpViewer::~QtHelpViewer() { Quit(); }

void QtHelpViewer::Quit() {
    // Each viewer still running is asked to terminate and given 2 s, then killed and given 1 s
    // more.
    for (auto& p : viewers_) {
        if (p->state() == QProcess::NotRunning) continue;
        p->terminate();
        if (!p->waitForFinished(2000)) {
            p->kill();
            p->waitForFinished(1000);
        }
    }
    // Clearing destroys the QProcess objects, so nothing is tracked after Quit.
    viewers_.clear();
}

int QtHelpViewer::RunningViewers() const {
    int n = 0;
    for (const auto& p : viewers_)
        if (p->state() != QProcess::NotRunning) ++n;
    return n;
}

bool QtHelpViewer::Show(const HelpRequest& request) {
    const QString file = PathToQt(request.helpFile);
    // WinHelp names a window of the file after a ">".
    const QString inWindow = request.window.empty() ? QString() : QStringLiteral(">") + QtText(request.window);
    QString program;
    QStringList arguments;
    // The file and window go to HelpViewerArguments as one string; each argument it returns is
    // appended in order.
    const auto add = [&](const QString& shownFile) {
        for (const std::u16string& a : HelpViewerArguments(request, (shownFile + inWindow).toStdU16String()))
            arguments << QtArgument(a);
    };
#ifdef _WIN32
    program = QStringLiteral("winhlp32.exe");
    add(QDir::toNativeSeparators(file));
#else
    program = FindOnPath(QStringLiteral("wine"));
    // Without wine, nothing is started; the user is told how to view the file.
    if (program.isEmpty()) {
        ui_.Information(QStringLiteral("The help file cannot be shown here: it needs the WinHelp viewer, which runs on "
                                       "Windows, or on this system through wine (\"wine winhlp32\").\n\n"
                                       "To view it, install wine and run:\n  wine winhlp32 \"%1\"")
                            .arg(file));
        return false;
    }
    arguments << QStringLiteral("winhlp32");
    add(WinePath(file));
#endif
    // Forget the viewers that have ended on their own.
    std::erase_if(viewers_, [](const std::unique_ptr<QProcess>& p) { return p->state() == QProcess::NotRunning; });
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(QFileInfo(file).absolutePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    // A viewer that does not start within 10 s is destroyed here, never added to viewers_.
    if (!process->waitForStarted(10000)) {
        ui_.Information(QStringLiteral("The help viewer could not be started for \"%1\".").arg(file));
        return false;
    }
    viewers_.push_back(std::move(process));
    return true;
}

// ---------------------------------------------------------------------------

LaunchResult QtShellLauncher::Open(const DiskPath& target) {
    LaunchResult r;
    const QString path = PathToQt(target);
    const QFileInfo info(path);
    const std::string shown = "\"" + target.MessageText() + "\"";
    // An empty target or a missing file fails before anything is run.
    if (target.empty() || !info.exists()) {
        r.failure = shown + " could not be opened: there is no such file.";
        return r;
    }
#ifndef _WIN32
    // A program runs, as the shell runs it: no arguments, in the current
    // folder. (On Windows the desktop's open runs programs itself.)
    if (IsNativeExecutable(path)) {
        QProcess process;
        process.setProgram(info.absoluteFilePath());
        process.setStandardInputFile(QProcess::nullDevice());
        // Detached, the program outlives this process, gets no arguments, and runs in the current
        // folder.
        r.ok = process.startDetached();
        if (!r.ok)
            r.failure = "The program " + shown +
                        " could not be started: " + Utf16ToMessage(process.errorString().toStdU16String());
        return r;
    }
#endif
    // A document opens in the program the desktop has for it.
    r.ok = QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    if (!r.ok)
        r.failure =
            shown + " could not be opened: it is no program that runs here" +
            (info.isFile() && !info.isExecutable() ? std::string(" (it is not marked executable)") : std::string()) +
            ", and the desktop has no program that opens it.";
    return r;
}

LaunchResult QtShellLauncher::Start(const DiskPath& program, const std::vector<std::string>& arguments,
                                    const DiskPath& workingFolder) {
    LaunchResult r;
    QStringList args;
    // These arguments are read as UTF-8, not as Windows-1252 model text.
    for (const std::string& a : arguments) args << QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()));
    r.ok =
        QProcess::startDetached(PathToQt(program), args, workingFolder.empty() ? QString() : PathToQt(workingFolder));
    if (!r.ok) r.failure = "The program \"" + program.MessageText() + "\" could not be started.";
    return r;
}

}  // namespace qm
