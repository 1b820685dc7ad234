// Writes what a build makes of a project into a folder (the help project,
// the topic files and the build log, the folder's own name made "$OUT"), so
// that the outputs of two versions of the build can be compared with diff.
//
//   buildcompare random SEED OUT [large]  a random project of that seed
//   buildcompare project FILE.qpf OUT     a saved project
//   buildcompare topic FILE OUT           one module body as the build's fuzz
//                                         target takes it (the first byte
//                                         switches the checks)
//   buildcompare import FILE.hpj OUT.qpf  imports a help project and saves it
//
// OUT gets one file per output, and "digest" with the digest of them all.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "import/import.h"
#include "support/buildoutputs.h"
#include "support/randomproject.h"
#include "util/fileio.h"

namespace fs = std::filesystem;

namespace {

void Save(const qmtest::TBuildOutputs& outputs, const fs::path& out) {
    fs::create_directories(out / "files");
    for (const auto& [name, bytes] : outputs) std::ofstream(out / "files" / name, std::ios::binary) << bytes;
    std::ofstream(out / "digest") << qmtest::DigestOf(outputs) << "\n";
}

// The project of the build's fuzz target, the input's first byte choosing
// the checks as there.
void BuildTopic(const std::string& file, const fs::path& out) {
    const std::string data = qm::ReadWholeFile(file);
    qm::TProject p;
    const char* names[] = {"Intro", "Details", "Def"};
    for (int i = 0; i < 3; ++i) {
        qm::TTopicNode& t = p.Topics.AddNew();
        t.SetName(names[i]);
        t.ContextId = 5 * (i + 1);
        t.Kind = i == 2 ? qm::TopicKind::Popup : qm::TopicKind::Topic;
    }
    p.Windows.Add().SetName("main");
    p.Windows.Add().SetName("proc4");
    p.FileName = (out / "Guide.qpf").string();
    qm::TCheckSettings checks;
    const unsigned char first = data.empty() ? 0 : static_cast<unsigned char>(data[0]);
    for (int n = 1; n <= 9; ++n) {
        checks.SetError(n, (first >> (n % 8)) & 1);
        checks.SetErrorType(n, (first >> ((n + 3) % 8)) & 1);
    }
    checks.SetError(qm::Check::ImageNotFound, false);
    p.Topics.GetNode(0).Text = data.empty() ? std::string() : data.substr(1);
    Save(qmtest::BuildOutputs(p, checks, out), out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: buildcompare random SEED OUT [large] | project FILE.qpf OUT | topic FILE OUT | "
                     "import FILE.hpj OUT.qpf\n");
        return 2;
    }
    const std::string mode = argv[1];
    try {
        if (mode == "random") {
            const fs::path out = fs::absolute(argv[3]);
            const bool large = argc > 4 && std::string(argv[4]) == "large";
            qmtest::TRandomProjectMaker maker(std::strtoull(argv[2], nullptr, 10),
                                              large ? qmtest::TProjectSize::Large : qmtest::TProjectSize::Small);
            qm::TProject p;
            maker.Make(p, out / "proj");
            const qm::TCheckSettings checks = maker.Checks();
            Save(qmtest::BuildOutputs(p, checks, out), out);
        } else if (mode == "project") {
            const fs::path out = fs::absolute(argv[3]);
            qm::TProject p;
            p.LoadFromFile(argv[2]);
            p.FileName = fs::absolute(argv[2]).string();
            Save(qmtest::BuildOutputs(p, qm::TCheckSettings(), out), out);
        } else if (mode == "topic") {
            BuildTopic(argv[2], fs::absolute(argv[3]));
        } else if (mode == "import") {
            qm::TImportUi ui;
            std::unique_ptr<qm::TProject> p = qm::ImportHpjProject(argv[2], ui);
            if (!p) {
                std::fprintf(stderr, "buildcompare: the import failed\n");
                return 1;
            }
            p->SaveToFile(argv[3]);
        } else {
            std::fprintf(stderr, "buildcompare: unknown mode %s\n", mode.c_str());
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "buildcompare: %s\n", e.what());
        return 1;
    }
    return 0;
}
