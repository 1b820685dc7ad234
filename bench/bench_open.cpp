// Opening a project in the real main window, offscreen: the Open command from
// the file's name to the first topic open in the editor and the window
// painted, for projects of 5,000, 10,000, 20,000 and 40,000 topics. Beside
// it, from the same run, the core's load of the same file (the anchor), the
// ratio of the two, and the growth factor from each size to the next, so a
// path that grows faster than the topics shows at once.
//
// Goal: 40,000 topics open in under 0.5 s, and each doubling costs at most
// 2.2 times the time before it; a line that misses says "over".
//
//   bench_open [rounds [topics...]]   (default 7 rounds of every size; the best
//                                      and the mean are printed)
// An open of 20,000 topics takes some 30 ms, which on a shared machine swings
// by half from run to run: the best of fewer rounds made the growth from one
// size to the next swing from 1.3 to 2.8 between runs of the same build. Each
// round opens every size in turn, so all sizes share the machine's moods, and
// the growth is the median over the rounds of one round's two times' ratio.
// For instruction counts of the open alone, on a busy machine:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*TimedOpen*' bench_open 1 20000
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchproject.h"
#include "benchutil.h"
#include "benchui.h"
#include "mainwindow/mainwindow.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtuiservices.h"
#include "util/settingsstore.h"

namespace fs = std::filesystem;
using qmbench::Clock;
using qmbench::Seconds;
using qmbench::Timing;

namespace {

// The timed part, on its own so that a profiler can count it alone.
[[gnu::noinline]] double TimedOpen(QAction* actOpen) {
    const auto t0 = Clock::now();
    actOpen->trigger();
    QApplication::processEvents();  // the lists and the editor painted
    return Seconds(t0, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const fs::path dir = fs::temp_directory_path() / ("qm-bench-open-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "tmp");

    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::max(2, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {5000, 10000, 20000, 40000};
    std::printf("Open in the main window (offscreen), %d rounds; the anchor is the core's load of the same file\n",
                rounds);
    std::printf("%8s %10s %10s %10s %10s %8s %8s\n", "topics", "open best", "open mean", "load best", "load mean",
                "ratio", "growth");
    // Every size in each round, so that the best times of all sizes come from
    // the same stretches of a shared machine: measured one size after the
    // other, a busy minute at one size and a quiet one at the next read as
    // growth.
    std::vector<std::string> files;
    for (int topics : sizes) files.push_back(qmbench::MakeLargeProject(dir, topics, "open"));
    std::vector<Timing> opens(sizes.size()), loads(sizes.size());
    int rc = 0;
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const int topics = sizes[i];
            const std::string& file = files[i];
            // The anchor and the window take turns, so both see the same machine.
            {
                const auto t0 = Clock::now();
                qm::TProject p;
                p.LoadFromFile(file);
                loads[i].Add(Seconds(t0, Clock::now()));
            }
            qmbench::BenchUi ui("bench_open");
            ui.file = qm::FromCp1252(file);
            qm::MemorySettingsStore settings;
            qm::TMainWindowEnv env;
            env.Ui = &ui;
            env.Settings = &settings;
            env.ProgramFolder = (dir / "prog").string();
            env.PersonalDictionaryFolder = (dir / "dict").string();
            env.TempFolder = (dir / "tmp").string();
            env.WaitScale = 0;
            auto w = std::make_unique<qm::TfrmMain>(env);
            ui.SetParentWidget(w.get());
            if (!w->Startup({})) {
                std::fprintf(stderr, "bench_open: the window did not start\n");
                return 1;
            }
            QApplication::processEvents();
            QAction* actOpen = w->findChild<QAction*>(QStringLiteral("actOpen"));
            if (!actOpen) return 1;
            opens[i].Add(TimedOpen(actOpen));
            const qm::TTopicNode* current = w->CurrentNode();
            if (!current || w->Project().Topics.Count() != topics) {
                std::fprintf(stderr, "bench_open: the project did not open\n");
                rc = 1;
            }
            w->Project().Modified = false;  // closing asks nothing
            w.reset();
        }
    }
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int topics = sizes[i];
        const Timing& open = opens[i];
        const Timing& load = loads[i];
        const double growth = i > 0 ? qmbench::RoundGrowth(opens[i - 1].samples, open.samples) : 0;
        std::printf("%8d %9.3fs %9.3fs %9.3fs %9.3fs %7.1fx", topics, open.best, open.Mean(), load.best, load.Mean(),
                    open.best / load.best);
        if (i > 0)
            std::printf(" %7.2fx%s\n", growth, growth > 2.2 ? "  over 2.2x" : "");
        else
            std::printf(" %8s\n", "-");
        std::fflush(stdout);
        if (topics == sizes.back())
            std::printf("%d topics: %.3f s (goal: under 0.5 s)%s\n", topics, open.best,
                        open.best < 0.5 ? "" : "  over");
        fs::remove(files[i]);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return rc;
}
