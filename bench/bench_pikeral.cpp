// Pikeral on a 4,000 x 4,000 24-bit picture with 500 hotspots, written as a
// .shg file by the project's own writer: the Open command from the file's
// name until the new window has painted the picture, and a drag of one
// hotspot, from each mouse move posted to the canvas until the window has
// repainted it.
//
// The anchor is the reader's load of the same file (reading it and
// decoding the bitmap), taking turns with the open in the same run; beside
// it, the conversion of the loaded bitmap to the picture the window draws.
//
// Goals: the open within 3 times the anchor; the drag's repaints under
// 16 ms (the 95th percentile and the slowest).
//
//   bench_pikeral [rounds [moves]]   (default 5 rounds, 300 moves a drag; the
//                                     best round is the figure to compare)
// Runs offscreen when no display is named; under a virtual X display:
//   xvfb-run -a -s "-screen 0 1280x800x24" out/default/bin/bench_pikeral
#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QScrollArea>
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

#include "benchrepaint.h"
#include "benchui.h"
#include "platform/qtcp1252.h"
#include "platform/qtuiservices.h"
#include "shg/qorshg.h"
#include "shgedit/dibimage.h"
#include "shgedit/mainform.h"
#include "shgedit/shgchild.h"
#include "util/settingsstore.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qmbench::Ms;
using qmbench::Of;
using qmbench::Percentiles;
using qmbench::RunUntilIdle;

namespace {

constexpr int kSide = 4000;
constexpr int kHotspots = 500;
constexpr double kOpenGoal = 3.0;
constexpr double kDragGoalMs = 16;

// The dragged hotspot: in view at the picture's top left.
const QRect kDragged(120, 90, 300, 220);

std::string MakePicture(const fs::path& dir) {
    qm::TShg shg;
    auto dib = std::make_unique<qm::TDib>(qm::TDib::Create(kSide, kSide, 24));
    // A gradient with some noise, so no two rows are alike.
    std::mt19937 rng(3);
    const std::size_t stride = dib->Stride();
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<unsigned char*>(&dib->Bits[static_cast<std::size_t>(y) * stride]);
        for (int x = 0; x < kSide; ++x) {
            row[3 * x] = static_cast<unsigned char>(x * 255 / kSide);
            row[3 * x + 1] = static_cast<unsigned char>(y * 255 / kSide);
            row[3 * x + 2] = static_cast<unsigned char>(rng() & 0x3F);
        }
    }
    shg.Bitmap = std::move(dib);
    std::uniform_int_distribution<int> at(0, kSide - 400), size(30, 380);
    for (int i = 0; i < kHotspots; ++i) {
        qm::THotspot h;
        h.ID = "hs" + std::to_string(i + 1);
        h.Kind = static_cast<qm::THotspotKind>(i % 3);
        (h.Kind == qm::THotspotKind::Macro ? h.Macro : h.Context) =
            h.Kind == qm::THotspotKind::Macro ? "JumpId(`x.hlp', `T" + std::to_string(i) + "')"
                                              : "T" + std::to_string(i);
        if (i == kHotspots - 1) {
            // The last is on top, so a press inside it takes it.
            h.Left = kDragged.left();
            h.Top = kDragged.top();
            h.Right = kDragged.right() + 1;
            h.Bottom = kDragged.bottom() + 1;
        } else {
            h.Left = at(rng);
            h.Top = at(rng);
            h.Right = h.Left + size(rng);
            h.Bottom = h.Top + size(rng);
        }
        shg.Hotspots.Add(h);
    }
    const std::string file = (dir / "big.shg").string();
    shg.SaveToFile(file);
    return file;
}

void PostMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QCoreApplication::postEvent(
        target, new QMouseEvent(type, QPointF(at), QPointF(target->mapToGlobal(at)), button, buttons, Qt::NoModifier));
}

// Presses inside the dragged hotspot, moves it `moves` times by a few
// pixels (down and right, then back), and lets go. Each move's time until
// the repaint; nothing when a move was not repainted.
std::optional<Percentiles> Drag(qmbench::RepaintApp& app, qm::shgedit::TfrmShg& child, int moves) {
    QWidget* canvas = child.Canvas();
    QPoint at = kDragged.center();
    PostMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    RunUntilIdle();
    if (!child.Moving()) return std::nullopt;
    std::vector<double> times;
    for (int i = 0; i < moves; ++i) {
        const int step = (i / 40) % 2 ? -3 : 3;
        at += QPoint(step, step / 3 * 2);
        app.Reset();
        const auto t0 = Clock::now();
        PostMouse(canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
        if (!qmbench::WaitForRepaint(app, t0)) return std::nullopt;
        times.push_back(Ms(t0, app.repaintEnd));
        RunUntilIdle();
    }
    PostMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    RunUntilIdle();
    return Of(times);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qmbench::RepaintApp app(argc, argv);
    app.watched = [](QObject* receiver) { return qobject_cast<qm::shgedit::TShgCanvas*>(receiver) != nullptr; };
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int moves = argc > 2 ? std::max(20, std::atoi(argv[2])) : 300;
    const fs::path dir = fs::temp_directory_path() / ("qm-bench-pikeral-" + std::to_string(std::random_device{}()));
    const qmbench::ScratchFolder scratch{dir};
    fs::create_directories(dir);
    const std::string file = MakePicture(dir);
    std::printf("Pikeral (%s): a %d x %d 24-bit picture with %d hotspots, %.1f MB; %d rounds, %d moves a drag\n",
                qPrintable(QGuiApplication::platformName()), kSide, kSide, kHotspots,
                static_cast<double>(fs::file_size(file)) / 1048576.0, rounds, moves);
    std::printf("the anchor is the reader's load of the file; convert: the bitmap to the picture drawn; times in ms\n");
    std::printf("%5s %9s %9s %9s %7s %9s %9s %9s\n", "round", "load", "convert", "open", "ratio", "drag p50",
                "drag p95", "drag max");

    qmbench::BenchUi ui("bench_pikeral");
    ui.file = qm::FromCp1252(file);
    qm::MemorySettingsStore settings;
    qm::shgedit::TShgEditEnv env;
    env.Ui = &ui;
    env.Settings = &settings;
    env.ProgramFolder = qm::FromCp1252(dir.string());
    int rc = 0;
    double bestLoad = 1e300, bestOpen = 1e300;
    Percentiles bestDrag{1e300, 1e300, 1e300};
    {
        qm::shgedit::TfrmMain frame(env);
        ui.SetParentWidget(&frame);
        frame.resize(1200, 780);
        frame.Start({});
        frame.activateWindow();
        RunUntilIdle();
        for (int r = 1; r <= rounds; ++r) {
            // The anchor and the window take turns, so both see the same machine.
            double load = 0, convert = 0;
            {
                const auto l0 = Clock::now();
                qm::TShg shg;
                shg.LoadFromFile(file);
                load = Ms(l0, Clock::now());
                if (!shg.Bitmap || shg.Hotspots.Count() != kHotspots) {
                    std::fprintf(stderr, "bench_pikeral: the picture did not load\n");
                    return 1;
                }
                // The part of the open that makes the picture the window draws.
                const auto c0 = Clock::now();
                const QImage image = qm::shgedit::DibToImage(*shg.Bitmap);
                convert = Ms(c0, Clock::now());
                if (image.width() != kSide) return 1;
            }

            app.Reset();
            const auto o0 = Clock::now();
            frame.actOpen->trigger();
            const bool shown = qmbench::WaitForRepaint(app, Clock::now());
            qm::shgedit::TfrmShg* child = frame.ActiveChild();
            if (!shown || !child || child->PictureWidth() != kSide) {
                std::fprintf(stderr, "bench_pikeral: the picture did not open and paint\n");
                return 1;
            }
            const double open = Ms(o0, app.repaintEnd);
            RunUntilIdle();

            const std::optional<Percentiles> drag = Drag(app, *child, moves);
            if (!drag) {
                std::fprintf(stderr, "bench_pikeral: the drag did not move the hotspot or was not repainted\n");
                return 1;
            }
            std::printf("%5d %9.1f %9.1f %9.1f %6.2fx %9.2f %9.2f %9.2f\n", r, load, convert, open, open / load,
                        drag->p50, drag->p95, drag->max);
            std::fflush(stdout);
            bestLoad = std::min(bestLoad, load);
            bestOpen = std::min(bestOpen, open);
            // The round whose slowest repaint was fastest: each repaint has the goal.
            if (drag->max < bestDrag.max) bestDrag = *drag;
            // Closed unsaved: the next round opens the same file afresh.
            child->SetModified(false);
            frame.MdiArea()->closeAllSubWindows();
            RunUntilIdle();
        }
    }
    const double ratio = bestOpen / bestLoad;
    std::printf("open: best %.1f ms against the load's best %.1f ms, %.2fx (goal: within %.0fx)%s\n", bestOpen,
                bestLoad, ratio, kOpenGoal, ratio > kOpenGoal ? "  over" : "");
    std::printf("drag repaint, best round: p50 %.2f, p95 %.2f, max %.2f ms (goal: under %.0f ms)%s\n", bestDrag.p50,
                bestDrag.p95, bestDrag.max, kDragGoalMs,
                bestDrag.p95 >= kDragGoalMs || bestDrag.max >= kDragGoalMs ? "  over" : "");
    return rc;
}
