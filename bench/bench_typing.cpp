// Typing in the main window's topic editor: from a key event posted to the
// editor until the window has repainted it, for 1,000 keys (words, a blank
// between them, now and then a Backspace and an Enter) typed into a topic of
// 1 MB of RTF, once in its middle paragraph and once in its fourth, above
// almost all of the text (each key moves the paragraphs below it). Everything
// that listens to the editor runs as in use: the tag insight, the gutter, the
// caret's line and column, the ruler, the format boxes and the commands'
// enabling rules.
//
// The anchor is the same keys typed into a small topic of the same project,
// in the same run: what the large topic costs beyond it grows with the text.
// "cpu" is this thread's CPU time from the key to the repaint, which other
// programs on the machine change least; "idle" is the time until every event
// the key set off has run (the enabling rules run after the repaint), which
// is what the next key waits for.
//
// Goal: the 1 MB topic's 95th percentile under 16 ms at both places.
//
//   bench_typing [rounds [keys]]   (default 3 rounds of 1,000 keys; the best
//                                   round is the figure to compare)
// Runs offscreen when no display is named; under a virtual X display:
//   xvfb-run -a -s "-screen 0 1280x800x24" out/default/bin/bench_typing
// For where the time goes, in instructions of the keys alone:
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*Type*' bench_typing 1 200
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchui.h"
#include "benchrepaint.h"
#include "benchutil.h"
#include "editor/richtext2.h"
#include "mainwindow/mainwindow.h"
#include "model/project.h"
#include "platform/qtcp1252.h"
#include "platform/qtuiservices.h"
#include "util/settingsstore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qmbench::Ms;
using qmbench::Of;
using qmbench::Percentiles;
using qmbench::RunUntilIdle;

namespace {

constexpr std::size_t kLargeBytes = 1024 * 1024;
constexpr std::size_t kSmallBytes = 2 * 1024;
constexpr double kGoalMs = 16;

const char* const kWords[] = {"help",  "file",   "topic",   "window", "press", "button",   "select", "menu",
                              "the",   "and",    "to",      "of",     "you",   "that",     "for",    "with",
                              "click", "dialog", "keyword", "index",  "build", "contents", "jump",   "popup"};

// A topic of about `bytes` of RTF in the editor's dialect: paragraphs of
// three to six display lines with bold and italic runs and link tags.
std::string MakeTopic(std::size_t bytes, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
    std::uniform_int_distribution<int> pick(0, 99);
    std::uniform_int_distribution<int> length(40, 110);
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    int paragraph = 0;
    while (rtf.size() < bytes) {
        const int words = length(rng);
        rtf += "Paragraph " + std::to_string(++paragraph) + ":";
        for (int i = 0; i < words; ++i) {
            const int kind = pick(rng);
            rtf += ' ';
            if (kind < 6)
                rtf += std::string("{\\b ") + kWords[word(rng)] + "}";
            else if (kind < 9)
                rtf += std::string("{\\i ") + kWords[word(rng)] + "}";
            else if (kind < 12)
                rtf += "<LINK TOPIC=\"T" + std::to_string(word(rng)) + "\">" + kWords[word(rng)] + "</LINK>";
            else
                rtf += kWords[word(rng)];
        }
        rtf += ".\\par\r\n";
    }
    return rtf + "}";
}

std::string MakeProject(const fs::path& dir) {
    qm::TProject p;
    p.NewProject();
    p.Topics.GetNode(0).Text = MakeTopic(kLargeBytes, 1);
    qm::TTopicNode& small = p.Topics.AddNew();
    small.SetName("Small");
    small.SetTitle("A small topic");
    small.ContextId = 10;
    small.Text = MakeTopic(kSmallBytes, 2);
    const std::string file = (dir / "typing.qpf").string();
    p.SaveToFile(file);
    return file;
}

struct Key {
    int code;
    QString text;
};

// The keys of one round: words and blanks, a Backspace after every 23rd
// key and an Enter after every 150th.
std::vector<Key> MakeKeys(int count) {
    std::vector<Key> keys;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> word(0, static_cast<int>(std::size(kWords)) - 1);
    while (static_cast<int>(keys.size()) < count) {
        for (const char* c = kWords[word(rng)]; *c; ++c) keys.push_back({Qt::Key_A + (*c - 'a'), QString(QChar(*c))});
        keys.push_back({Qt::Key_Space, QStringLiteral(" ")});
        if (keys.size() % 23 < 5) keys.push_back({Qt::Key_Backspace, QStringLiteral("\b")});
        if (keys.size() % 150 < 5) keys.push_back({Qt::Key_Return, QStringLiteral("\r")});
    }
    keys.resize(static_cast<std::size_t>(count));
    return keys;
}

struct Round {
    // Wall times to the repaint; this thread's CPU time to it (what other
    // programs on the machine change least); wall times until idle.
    Percentiles repaint, cpu, idle;
    int missed = 0;  // keys after which no repaint came
};

// Types `keys` into the editor, which has the focus; each key waits for the
// one before it to be done with.
[[gnu::noinline]] Round Type(qmbench::RepaintApp& app, qm::TRichText2& editor, const std::vector<Key>& keys) {
    std::vector<double> repaint, cpu, idle;
    int missed = 0;
    for (const Key& k : keys) {
        RunUntilIdle();
        app.Reset();
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &editor;
        const double c0 = qmbench::ThreadCpuSeconds();
        const auto t0 = Clock::now();
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k.code, Qt::NoModifier, k.text));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k.code, Qt::NoModifier, k.text));
        if (!qmbench::WaitForRepaint(app, t0)) ++missed;
        const auto painted = app.watchedPainted ? app.repaintEnd : Clock::now();
        const double paintedCpu = app.watchedPainted ? app.repaintCpu : qmbench::ThreadCpuSeconds();
        RunUntilIdle();
        repaint.push_back(Ms(t0, painted));
        cpu.push_back((paintedCpu - c0) * 1000);
        idle.push_back(Ms(t0, Clock::now()));
    }
    return {Of(repaint), Of(cpu), Of(idle), missed};
}

// Opens topic `id` from the topics list, puts the caret in the middle of
// paragraph `paragraph` (-1: the middle one) and gives the editor the focus.
bool OpenTopic(qm::TfrmMain& w, qm::TNodeId id, int paragraph) {
    auto* list = w.findChild<QListWidget*>(QStringLiteral("lstTopics"));
    if (!list) return false;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->data(Qt::UserRole).toULongLong() == id) list->setCurrentRow(i);
    w.OpenSelected(qm::ExplorerPage::Topics);
    const qm::TTopicNode* open = w.CurrentNode();
    if (!open || open->Id() != id) return false;
    qm::TRichText2& editor = *w.Editor();
    const QTextDocument* doc = editor.document();
    const QTextBlock block = doc->findBlockByNumber(paragraph < 0 ? doc->blockCount() / 2 : paragraph);
    editor.SetSelStart(block.position() + block.length() / 2);
    editor.ensureCursorVisible();
    editor.setFocus();
    RunUntilIdle();
    return QApplication::focusWidget() == &editor;
}

// One row of the table; "over" when the row's 95th percentile misses the goal.
void PrintRound(const char* name, int chars, int round, const Round& r, bool goal) {
    std::printf("%-10s %9d %5d %8.2f %8.2f %8.2f %8.2f %8.2f %9.2f %9.2f", name, chars, round, r.repaint.p50,
                r.repaint.p95, r.repaint.max, r.cpu.p50, r.cpu.p95, r.idle.p95, r.idle.max);
    if (r.missed) std::printf("  (%d keys not repainted)", r.missed);
    if (goal && r.repaint.p95 >= kGoalMs) std::printf("  over");
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qmbench::RepaintApp app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int count = argc > 2 ? std::max(20, std::atoi(argv[2])) : 1000;
    const fs::path dir = fs::temp_directory_path() / ("qm-bench-typing-" + std::to_string(std::random_device{}()));
    const qmbench::ScratchFolder scratch{dir};
    fs::create_directories(dir / "prog");
    fs::create_directories(dir / "tmp");
    const std::string file = MakeProject(dir);

    qmbench::BenchUi ui("bench_typing");
    ui.file = qm::FromCp1252(file);
    qm::MemorySettingsStore settings;
    qm::TMainWindowEnv env;
    env.Ui = &ui;
    env.Settings = &settings;
    env.ProgramFolder = (dir / "prog").string();
    env.PersonalDictionaryFolder = (dir / "dict").string();
    env.TempFolder = (dir / "tmp").string();
    env.WaitScale = 0;
    int rc = 0;
    {
        auto w = std::make_unique<qm::TfrmMain>(env);
        ui.SetParentWidget(w.get());
        if (!w->Startup({})) {
            std::fprintf(stderr, "bench_typing: the window did not start\n");
            return 1;
        }
        w->resize(1200, 780);
        w->show();
        w->activateWindow();
        RunUntilIdle();
        QAction* actOpen = w->findChild<QAction*>(QStringLiteral("actOpen"));
        if (!actOpen) return 1;
        actOpen->trigger();
        RunUntilIdle();
        qm::TProject& project = w->Project();
        if (project.Topics.Count() != 2) {
            std::fprintf(stderr, "bench_typing: the project did not open\n");
            return 1;
        }
        const qm::TNodeId largeId = project.Topics.GetNode(0).Id();
        const qm::TNodeId smallId = project.Topics.GetNode(1).Id();
        qm::TRichText2& editor = *w->Editor();
        QWidget* const viewport = editor.viewport();
        app.watched = [viewport](QObject* receiver) { return receiver == viewport; };
        const std::vector<Key> keys = MakeKeys(count);

        std::printf("Typing %d keys a round into the main window's editor (%s), %d rounds; times in ms\n", count,
                    qPrintable(QGuiApplication::platformName()), rounds);
        std::printf(
            "the anchor is the same keys in a small topic; cpu: this thread's CPU time to the repaint; "
            "idle: until every event the key set off has run\n");
        std::printf("%-10s %9s %5s %8s %8s %8s %8s %8s %9s %9s\n", "topic", "chars", "round", "p50", "p95", "max",
                    "cpu p50", "cpu p95", "idle p95", "idle max");
        // The caret in the middle paragraph, and in the fourth, above almost
        // every paragraph, which the layout then moves on each key.
        struct Place {
            const char* name;
            qm::TNodeId id;
            int paragraph;
            Round best;
        } places[] = {{"small", smallId, -1, {}}, {"1 MB", largeId, -1, {}}, {"1 MB top", largeId, 3, {}}};
        for (Place& p : places) p.best.repaint.p95 = 1e300;
        for (int r = 1; r <= rounds; ++r) {
            // The anchor and the large topic take turns, so all see the same machine.
            for (Place& p : places) {
                if (!OpenTopic(*w, p.id, p.paragraph)) {
                    std::fprintf(stderr, "bench_typing: the topic did not open with the focus in the editor\n");
                    return 1;
                }
                const int chars = editor.GetTextLen();
                const Round round = Type(app, editor, keys);
                const bool large = p.id == largeId;
                PrintRound(p.name, chars, r, round, large);
                if (round.repaint.p95 < p.best.repaint.p95) p.best = round;
                if (round.missed) rc = 1;
            }
        }
        const Round& small = places[0].best;
        for (const Place& p : places) {
            if (p.id != largeId) continue;
            const Round& b = p.best;
            std::printf(
                "best round, %s: p50 %.2f, p95 %.2f, max %.2f ms (%.1fx the small topic's p95); goal: p95 "
                "under %.0f ms%s\n",
                p.name, b.repaint.p50, b.repaint.p95, b.repaint.max, b.repaint.p95 / std::max(small.repaint.p95, 1e-9),
                kGoalMs, b.repaint.p95 >= kGoalMs ? "  over" : "");
        }
        project.Modified = false;  // closing asks nothing
    }
    return rc;
}
