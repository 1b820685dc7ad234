#pragma once
// What a build writes, collected for comparison: the help project, every
// module's topic file and the build log, with the build's own folder named
// "$OUT" wherever it appears, so that two builds into two folders compare
// byte for byte.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "model/project.h"
#include "preprocess/checksettings.h"
#include "preprocess/outputlog.h"
#include "preprocess/projectwriter.h"
#include "preprocess/topicwriter.h"
#include "util/errors.h"
#include "util/fileio.h"
#include "util/qorstring.h"

namespace qmtest {

using TBuildOutputs = std::vector<std::pair<std::string, std::string>>;  // name, bytes

inline void ReplaceEvery(std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return;
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Builds `project` as the build command does (the help project into
// `folder`, the topic files into `folder`/work) and collects the result: the
// .hpj, each module's file in list order, then "log" (the log's rows and
// every entry's fields). A build the checks refuse gives "refused" with the
// message.
inline TBuildOutputs BuildOutputs(const qm::TProject& project, const qm::TCheckSettings& checks,
                                  const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    TBuildOutputs out;
    const fs::path work = folder / "work";
    fs::create_directories(work);
    qm::TOutputLog log;
    const std::string folderText = folder.string();
    const auto clean = [&](std::string s) {
        ReplaceEvery(s, folderText, "$OUT");
        return s;
    };
    try {
        const std::string hpj = qm::WriteProjectFile(project, folderText, work.string());
        out.emplace_back("project.hpj", clean(qm::ReadWholeFile(hpj)));
        qm::WriteTopicFiles(project, work.string(), log, checks);
        // Named as the writer names them.
        const std::string workText = qm::IncludeBackslash(work.string());
        for (const auto& node : project.Topics)
            out.emplace_back(node->GetName() + ".rtf", qm::ReadWholeFile(workText + node->GetName() + ".rtf"));
    } catch (const qm::Error& e) {
        out.emplace_back("refused", clean(e.what()));
    }
    std::string text;
    for (const qm::TLogRow& row : log.ShowLog(-1)) text += row.Text + " [" + std::to_string(row.ImageIndex) + "]\n";
    for (const qm::TError& e : log.Entries())
        text += "code " + std::to_string(e.Code) + " kind " + std::to_string(e.Kind) + " occurrence " +
                std::to_string(e.Occurrence) + " module " + e.TopicName + ": " + e.Text + "\n";
    out.emplace_back("log", clean(text));
    return out;
}

// FNV-1a over the names and bytes of `outputs`, as 16 hex digits.
inline std::string DigestOf(const TBuildOutputs& outputs) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    const auto add = [&h](const std::string& s) {
        for (const char c : s) {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
        h ^= 0xff;  // ends the piece
        h *= 0x100000001b3ull;
    };
    for (const auto& [name, bytes] : outputs) {
        add(name);
        add(bytes);
    }
    static const char hex[] = "0123456789abcdef";
    std::string s;
    for (int i = 60; i >= 0; i -= 4) s += hex[(h >> i) & 15];
    return s;
}

}  // namespace qmtest
