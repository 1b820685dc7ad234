/*
 * Builds the command lines for the help compiler and the help viewer from option flags and
 * requests; it starts no process itself.
 */
#include "util/externalprograms.h"

#include "util/cp1252.h"

namespace qm {

DiskPath CompilerFile(const DiskPath& compilerFolder) { return compilerFolder / "hcrtf.exe"; }

std::string CompilerSwitches(bool acViewCnt, bool acDoNothing, bool acViewCurrent) {
    // AcViewCnt takes precedence over the other two options.
    if (acViewCnt) return "-xh";
    if (acDoNothing || acViewCurrent) return "-x";
    return {};
}

std::vector<std::string> CompilerArguments(const CompilerCall& call) {
    // Without switches the compiler gets no arguments at all, not even the project file.
    if (call.switches.empty()) return {};
    return {call.switches, call.projectFile.Utf8()};
}

std::vector<std::u16string> HelpViewerArguments(const HelpRequest& request, std::u16string_view file) {
    std::vector<std::u16string> arguments;
    switch (request.command) {
        case HelpCommand::Context: {
            const std::string number = std::to_string(request.context);
            // The number's text holds only ASCII digits and perhaps a minus sign, so widening each
            // char to char16_t is exact.
            arguments = {u"-N", std::u16string(number.begin(), number.end())};
            break;
        }
        case HelpCommand::Topic: arguments = {u"-i", Cp1252ToUtf16(request.keyword)}; break;
        case HelpCommand::Index:
            // Without a keyword the index opens as the contents do.
            if (!request.keyword.empty()) arguments = {u"-k", Cp1252ToUtf16(request.keyword)};
            break;
        case HelpCommand::Contents: break;
    }
    // The file comes last for every command, also when no switch precedes it.
    arguments.emplace_back(file);
    return arguments;
}

}  // namespace qm
