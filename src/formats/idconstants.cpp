/*
 * Builds the three constant files' texts from the project's topics and popups, writes them beside
 * the project file, and recognises such files on disk. Each text is a fixed prologue that names
 * its own file, then a Topics block and a Popups block of constants from ConstantsOfKind. The same
 * prologue functions serve IsOwnConstantFile, so a file counts as this program's only when it
 * starts with exactly what the writer puts first. WriteConstantFile checks the project's file name
 * and its Windows-1252 form before any text is built.
 */
#include "formats/idconstants.h"

#include <optional>
#include <vector>

#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"
#include "util/textfile.h"

namespace qm {

namespace {

// A constant's name and its context number as decimal text.
struct Constant {
    std::string name;
    std::string value;
};

// Topics first, then popups, each in list order.
std::vector<Constant> ConstantsOfKind(const TProject& project, TopicKind kind) {
    std::vector<Constant> out;
    const std::string prefix = project.GetIdPrefix();
    // Keeps the order of project.Topics; each writer calls this once per kind, so topics come
    // before popups. Example: prefix "app", a node named "Intro" with ContextId 12 gives
    // {"APP_INTRO", "12"}.
    for (const auto& node : project.Topics)
        if (node->Kind == kind)
            out.push_back({IdConstantName(prefix, node->GetName()), std::to_string(node->ContextId)});
    return out;
}

// Callers pass only 53 and 62.
std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

constexpr std::string_view kCppSuffix = "Help.h";
constexpr std::string_view kVbSuffix = "Help.bas";
constexpr std::string_view kPascalSuffix = "Help.pas";

// The lines each file begins with, whatever the project holds: up to its
// description.
StringList CIdHeaderPrologue(std::string_view fileName) {
    return {"#if !defined(_HELP_ID)",
            "#define _HELP_ID",
            "",
            "/*" + Repeat('*', 62),
            " Program     :",
            " Version     :",
            " Header      : " + std::string(fileName),
            " Description : Help context ID constants for contextual help."};
}

StringList VbConstantsPrologue(std::string_view fileName) {
    // VB_Name takes the file name through RemoveExtension, while the Module line keeps the full
    // name.
    return {"Attribute VB_Name = \"" + RemoveExtension(fileName) + "\"",
            "'" + Repeat('=', 62),
            "'Program     :",
            "'Version     :",
            "'Module      : " + std::string(fileName),
            "'Description : Help context ID constants for contextual help."};
}

StringList PascalIdUnitPrologue(std::string_view fileName) {
    return {"Unit " + RemoveExtension(fileName) + ";",
            "",
            "{" + Repeat('=', 62),
            " Program     :",
            " Version     :",
            " Unit        : " + std::string(fileName),
            " Description : Help context ID constants for contextual help."};
}

// Any suffix other than the VB and Pascal ones gets the C prologue, so an unknown suffix is tested
// against the C header lines.
StringList PrologueOf(std::string_view suffix, std::string_view fileName) {
    if (suffix == kVbSuffix) return VbConstantsPrologue(fileName);
    if (suffix == kPascalSuffix) return PascalIdUnitPrologue(fileName);
    return CIdHeaderPrologue(fileName);
}

// The text callback gets the file name in its Windows-1252 form, the same form IsOwnConstantFile
// builds its prologue from, so a written file passes that test.
DiskPath WriteConstantFile(const TProject& project, std::string_view suffix,
                           std::string (*text)(const TProject&, std::string_view)) {
    // Without a file name there is no folder or stem to name the output after.
    if (project.FileName.empty()) throw Error("Project must be saved in order to export help ID constants.");
    const DiskPath path = IdConstantFileName(project.FileName, suffix);
    // The file names itself in its text, which is Windows-1252: a name the
    // code page lacks characters of would come out as another name.
    const std::optional<std::string> name = path.FileName().ModelText();
    if (!name)
        throw Error("Help ID constants cannot be written to \"" + QuoteInput(path.FileName().MessageText()) +
                    "\": the file names itself inside, in Windows-1252, which lacks characters of that name. Save "
                    "the project under a name written without them.");
    // The name check comes first, so a bad name throws before anything is written.
    WriteFileAtomic(path, text(project, *name));
    return path;
}

}  // namespace

DiskPath IdConstantFileName(const DiskPath& projectFile, std::string_view suffix) {
    // Example: "C:\proj\Manual.qpf" with "Help.h" gives "C:\proj\ManualHelp.h".
    return projectFile.Folder() / (projectFile.Stem() + suffix);
}

std::string IdConstantName(std::string_view prefix, std::string_view name) {
    // An empty prefix gives the bare name, with no leading underscore.
    if (prefix.empty()) return AsciiUpperStr(name);
    return AsciiUpperStr(prefix) + "_" + AsciiUpperStr(name);
}

std::string CIdHeaderText(const TProject& project, std::string_view fileName) {
    const std::string rule = "//" + Repeat('=', 53);
    StringList l = CIdHeaderPrologue(fileName);
    l.push_back("");
    l.push_back(" " + Repeat('*', 62) + "*/");
    l.push_back("");
    l.push_back(rule);
    l.push_back("//Topics");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Topic))
        l.push_back("#define " + c.name + " " + c.value);
    l.push_back("");
    l.push_back(rule);
    l.push_back("//Popups");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Popup))
        l.push_back("#define " + c.name + " " + c.value);
    l.push_back("");
    // Ends the guard the prologue opened, so a second include of the header defines nothing again.
    l.push_back("#endif /*_HELP_ID*/");
    return JoinLinesCrLf(l);
}

std::string VbConstantsText(const TProject& project, std::string_view fileName) {
    const std::string frame = "'" + Repeat('=', 62);
    const std::string rule = "'" + Repeat('=', 53);
    StringList l = VbConstantsPrologue(fileName);
    l.push_back("'");
    l.push_back(frame);
    l.push_back("");
    l.push_back(rule);
    l.push_back("'Topics");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Topic))
        l.push_back("Global Const " + c.name + " = " + c.value);
    l.push_back("");
    l.push_back(rule);
    l.push_back("'Popups");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Popup))
        l.push_back("Global Const " + c.name + " = " + c.value);
    return JoinLinesCrLf(l);
}

std::string PascalIdUnitText(const TProject& project, std::string_view fileName) {
    const std::string rule = "    //" + Repeat('=', 53);
    StringList l = PascalIdUnitPrologue(fileName);
    l.push_back("");
    // Closes the brace comment the Pascal prologue opened with "{".
    l.push_back(" " + Repeat('=', 62) + "}");
    l.push_back("");
    l.push_back("Interface");
    l.push_back("");
    l.push_back("Const");
    l.push_back("");
    l.push_back(rule);
    l.push_back("    //Topics");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Topic))
        l.push_back("    " + c.name + " = " + c.value + ";");
    l.push_back("");
    l.push_back(rule);
    l.push_back("    //Popups");
    l.push_back(rule);
    for (const Constant& c : ConstantsOfKind(project, TopicKind::Popup))
        l.push_back("    " + c.name + " = " + c.value + ";");
    l.push_back("");
    l.push_back("Implementation");
    l.push_back("");
    l.push_back("End.");
    return JoinLinesCrLf(l);
}

bool IsOwnConstantFile(const DiskPath& path, std::string_view suffix) {
    // A name Windows-1252 cannot hold was never written by this program.
    const std::optional<std::string> name = path.FileName().ModelText();
    if (!name) return false;
    // The prologue is rebuilt from the name on disk, so a file moved or renamed after writing no
    // longer matches its Header, Module or Unit line.
    const StringList prologue = PrologueOf(suffix, *name);
    std::string head;
    try {
        // A file that cannot be read, within the first 4096 bytes, counts as not this program's.
        head = ReadWholeFileNoFollow(path, 4096);
    } catch (const Error&) {
        return false;
    }
    const StringList lines = SplitLines(head);
    // At least one line past the prologue is required, since the writer always adds more. Example:
    // the C prologue has 8 lines, so the head must split into 9 or more.
    if (lines.size() <= prologue.size()) return false;
    for (std::size_t i = 0; i < prologue.size(); ++i)
        if (!SameText(lines[i], prologue[i])) return false;
    return true;
}

std::vector<TOutputFile> IdConstantOutputs(const TProject& project, bool cpp, bool vb, bool pascal) {
    std::vector<TOutputFile> out;
    for (const auto& [wanted, suffix] :
         {std::pair{cpp, kCppSuffix}, std::pair{vb, kVbSuffix}, std::pair{pascal, kPascalSuffix}})
        if (wanted)
            out.push_back({IdConstantFileName(project.FileName, suffix),
                           [suffix = suffix](const DiskPath& path) { return IsOwnConstantFile(path, suffix); }});
    return out;
}

// Each writer passes its text function, so the name checks and the write path are shared.
DiskPath WriteCIdHeader(const TProject& project) { return WriteConstantFile(project, kCppSuffix, CIdHeaderText); }

DiskPath ExportVbConstants(const TProject& project) { return WriteConstantFile(project, kVbSuffix, VbConstantsText); }

DiskPath WritePascalIdUnit(const TProject& project) {
    return WriteConstantFile(project, kPascalSuffix, PascalIdUnitText);
}

}  // namespace qm
