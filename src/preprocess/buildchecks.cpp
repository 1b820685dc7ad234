/*
 * Checks a project before a build. Module names must work as file names, single-line texts must
 * hold no control characters, output names must have no folder, and the project path must be
 * writable in Windows-1252. Each check throws Error with a message for the user, and
 * CheckProjectForBuild stops at the first one. ForecastBuild turns that refusal into text; when
 * there is none, it preprocesses every topic, resolves anchors into a log, and counts errors and
 * warnings per check code. HelpIndexPath derives the .gid file that sits beside the project.
 */
#include "preprocess/buildchecks.h"

#include <array>
#include <optional>

#include "preprocess/outputlog.h"
#include "preprocess/topicwriter.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "util/qorsystem.h"

namespace qm {

namespace {

// Matches the stem before the first dot, ignoring case. For example, "con .txt" gives the stem
// "CON" and is a device, "COM1.log" is a device, and "COM0" is not.
bool IsDeviceName(std::string_view name) {
    // Windows takes the part before the first dot, without trailing blanks.
    std::string_view stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::string upper = AsciiUpperStr(stem);
    for (const char* device : {"CON", "PRN", "AUX", "NUL"})
        if (upper == device) return true;
    if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0)) {
        // The digits 1-9 and the superscripts one, two and three (cp1252).
        const auto d = static_cast<unsigned char>(upper[3]);
        return (d >= '1' && d <= '9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
    }
    return false;
}

bool HoldsFolderPart(std::string_view name) {
    // The colon catches a drive such as "C:". A lone "." is not caught here, but
    // IsPortableFileName rejects it.
    return name == ".." || name.find_first_of("\\/:") != std::string_view::npos;
}

[[noreturn]] void LineTextError(std::string_view field, std::string_view owner) {
    throw Error("The " + std::string(field) + " of " + std::string(owner) +
                " cannot hold a line break or other control character.");
}

void CheckText(std::string_view text, std::string_view field, std::string_view owner) {
    if (HoldsControlCharacter(text)) LineTextError(field, owner);
}

void CheckTexts(const StringList& texts, std::string_view field, std::string_view owner) {
    for (const std::string& text : texts) CheckText(text, field, owner);
}

void CheckOutputName(std::string_view name, std::string_view what) {
    if (name.empty()) return;
    if (HoldsFolderPart(name))
        throw Error("The " + std::string(what) + " name \"" + std::string(name) +
                    "\" must be a file name without a folder or drive.");
    if (!IsPortableFileName(name))
        throw Error("The " + std::string(what) + " name \"" + std::string(name) + "\" cannot be used as a file name.");
}

}  // namespace

bool HoldsControlCharacter(std::string_view text) {
    // Tab is allowed; DEL and bytes from 0x80 up do not count as control characters here.
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return true;
    return false;
}

bool IsPortableFileName(std::string_view name) {
    // Rejects empty and dot names, control bytes, the characters Windows forbids, and device
    // names; for example, "a?b" and "nul.txt" both fail.
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    if (name.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
    return !IsDeviceName(name);
}

void CheckModuleFileNames(const TProject& project) {
    // The longest file name the folders take (bytes here, UTF-16 units on Windows).
    constexpr std::size_t kMaxModuleFileName = 255;
    // Throws for the first module that fails, so later modules are not checked.
    for (const auto& node : project.Topics) {
        const std::string name = node->GetName();
        if (!IsPortableFileName(name))
            throw Error("The module name \"" + QuoteInput(name) + "\" cannot be used as a file name.");
        // The module's work file must fit the limit after the extension and
        // the conversion from Windows-1252.
        if (ToFsPath(name + ".rtf").native().size() > kMaxModuleFileName)
            throw Error("The module name \"" + QuoteInput(name) + "\" is too long to be used as a file name.");
    }
}

void CheckLineTexts(const TProject& project) {
    const std::string_view self = "the project";
    CheckText(project.GetTitle(), "title", self);
    CheckText(project.GetCopyright(), "copyright", self);
    CheckText(project.GetCitation(), "citation", self);
    CheckText(project.GetHlpFile(), "help file name", self);
    CheckText(project.GetCntFile(), "contents file name", self);
    CheckTexts(project.BmRoot, "image folders", self);
    CheckTexts(project.IncludeTags, "build tags to include", self);
    CheckTexts(project.ExcludeTags, "build tags to exclude", self);
    // Windows are numbered from 1 to Count inclusive.
    for (int i = 1; i <= project.Windows.Count(); ++i) {
        const TWindowDef& w = project.Windows.GetWindow(i);
        // The window is named by its own name even when that name is the text that fails the
        // check.
        const std::string owner = "window \"" + w.GetName() + "\"";
        CheckText(w.GetName(), "name", owner);
        CheckText(w.GetCaption(), "caption", owner);
        CheckTexts(w.Macros, "macros", owner);
    }
    for (const auto& node : project.Topics) {
        const std::string owner = "module \"" + node->GetName() + "\"";
        CheckText(node->GetTitle(), "title", owner);
        CheckTexts(node->Keywords, "keywords", owner);
        CheckTexts(node->AKeywords, "A-keywords", owner);
        CheckTexts(node->Macros, "entry macros", owner);
        CheckText(node->GetWindow(), "window", owner);
        CheckText(node->GetBrowse(), "browse string", owner);
        CheckText(node->GetBuildTag(), "build tag", owner);
    }
}

void CheckOutputFileNames(const TProject& project) {
    CheckOutputName(project.GetHlpFile(), "help file");
    CheckOutputName(project.GetCntFile(), "contents file");
}

std::string CompilerPathText(const DiskPath& path, std::string_view what, std::string_view advice) {
    std::optional<std::string> text = path.ModelText();
    // ModelText is empty when the path holds characters that Windows-1252 lacks; the message then
    // adds the caller's advice.
    if (!text)
        throw Error("The project cannot be built: the help compiler reads only names written in Windows-1252, and " +
                    std::string(what) + " \"" + QuoteInput(path.MessageText()) +
                    "\" holds characters that Windows-1252 lacks. " + std::string(advice));
    return std::move(*text);
}

std::string ProjectFileText(const TProject& project) {
    return CompilerPathText(project.FileName, "the path of the project file",
                            "Save the project under a name and in a folder written without them.");
}

void CheckProjectForBuild(const TProject& project) {
    // An unsaved project, with an empty file name, skips the check on the project path.
    if (!project.FileName.empty()) (void)ProjectFileText(project);
    CheckModuleFileNames(project);
    CheckLineTexts(project);
    CheckOutputFileNames(project);
}

TBuildForecast ForecastBuild(const TProject& project, const TCheckSettings& checks) {
    TBuildForecast forecast;
    try {
        CheckProjectForBuild(project);
    } catch (const Error& e) {
        forecast.Refusal = e.what();
        return forecast;
    }
    TOutputLog log;
    // One anchor table per topic, filled in the same order as project.Topics through `index`.
    std::vector<TAnchorTable> anchorTables(static_cast<std::size_t>(project.Topics.Count()));
    TUnresolvedAnchorTable unresolved;
    const TModuleIndex modules(project.Topics);
    TFolderCache folders;
    std::size_t index = 0;
    for (const auto& node : project.Topics) {
        const TPassContext ctx{project, *node, log, checks, false, &modules, &folders};
        (void)PreprocessTopic(ctx, anchorTables[index++], unresolved);
    }
    // Anchors are resolved only after every topic has been preprocessed, so a reference can find
    // an anchor in any module.
    ResolveAnchors(anchorTables, unresolved, log, checks);
    for (const TError& e : log.Entries()) {
        // Codes outside 1..kChecks are skipped, and code n is counted at index n-1; Kind 0 counts
        // as an error and every other kind as a warning.
        if (e.Code < 1 || e.Code > TCheckSettings::kChecks) continue;
        ++(e.Kind == 0 ? forecast.Errors : forecast.Warnings)[static_cast<std::size_t>(e.Code - 1)];
    }
    return forecast;
}

DiskPath HelpIndexPath(const TProject& project) {
    // Output names are checked, and may throw, even for an unsaved project, which then gets an
    // empty path.
    CheckOutputFileNames(project);
    if (project.FileName.empty()) return {};
    std::string name = project.GetHlpFile();
    // Without a help file name, the project file's own name is used: "Guide.qpf" leads to
    // "Guide.gid", and so does a help file named "Guide.hlp".
    if (name.empty()) name = ExtractFileName(ProjectFileText(project));
    ChangeExtension(name, "gid");
    return project.FileName.Folder() / DiskPath(name);
}

}  // namespace qm
