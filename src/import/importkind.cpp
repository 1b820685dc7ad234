/*
 * Picks the import for a file from its first bytes and extension, in a fixed order: RTF content
 * beats any extension, the three known extensions come next, and a help-project section header as
 * the first line comes last, before falling back to the dialog's choice.
 */
#include "import/importkind.h"

#include "util/qorstring.h"

namespace qm {

namespace {

// Blanks, line ends and a UTF-8 byte-order mark before the first text.
std::string_view SkipLeadingBlanks(std::string_view s) {
    // Only a mark at the very start is dropped, before any blanks.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    return s;
}

bool StartsAsRtf(std::string_view head) { return SkipLeadingBlanks(head).substr(0, 5) == "{\\rtf"; }

// The sections a help project may open with; "CONFIG" also stands for the
// named and numbered [CONFIG-...] and [CONFIG:...] sections.
bool IsProjectSection(std::string_view name) {
    static constexpr std::string_view kSections[] = {"OPTIONS", "FILES",   "WINDOWS", "CONFIG",    "MAP",
                                                     "ALIAS",   "BITMAPS", "BAGGAGE", "BUILDTAGS", "EXCLUDE",
                                                     "INCLUDE", "MACROS",  "FONTS",   "CHARTAB"};
    for (std::string_view section : kSections)
        if (SameText(name, section)) return true;
    // The length test needs a name after the separator: "CONFIG:1" passes, a bare "CONFIG-" fails.
    return name.size() > 7 && SameText(name.substr(0, 6), "CONFIG") && (name[6] == '-' || name[6] == ':');
}

bool StartsAsProject(std::string_view head) {
    head = SkipLeadingBlanks(head);
    while (!head.empty()) {
        const std::size_t end = head.find_first_of("\r\n");
        const std::string line = Trim(head.substr(0, end));
        // With no line end left, the rest is the last line; a line cut off by the head's limit is
        // still judged.
        head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
        // Blank and ";" lines are skipped; the first other line alone decides.
        if (line.empty() || line.front() == ';') continue;
        return line.size() > 2 && line.front() == '[' && line.back() == ']' &&
               IsProjectSection(std::string_view(line).substr(1, line.size() - 2));
    }
    return false;
}

}  // namespace

TImportFilter ImportKindOf(std::string_view extension, std::string_view head, TImportFilter chosen) {
    // A ".txt" holding RTF imports as RTF, but a ".txt" starting "[OPTIONS]" stays text.
    if (StartsAsRtf(head)) return TImportFilter::Rtf;
    if (SameText(extension, "rtf")) return TImportFilter::Rtf;
    if (SameText(extension, "txt")) return TImportFilter::Text;
    if (SameText(extension, "hpj")) return TImportFilter::Hpj;
    if (StartsAsProject(head)) return TImportFilter::Hpj;
    return chosen;
}

}  // namespace qm
