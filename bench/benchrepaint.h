#pragma once
// What the benchmarks that time a window's repaint share: an application
// that notes when a watched widget has painted and when the window's repaint
// that painted it is done (the backing store flushed), running events until
// idle or until that repaint, and percentiles of the times.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <vector>

#include "benchutil.h"

namespace qmbench {

inline double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

class RepaintApp : public QApplication {
public:
    using QApplication::QApplication;
    // Whether a paint of `receiver` is the one watched.
    std::function<bool(QObject*)> watched;
    bool watchedPainted = false;
    bool repainted = false;
    Clock::time_point repaintEnd;
    double repaintCpu = 0;  // this thread's CPU seconds then

    void Reset() { watchedPainted = repainted = false; }

    bool notify(QObject* receiver, QEvent* e) override {
        const QEvent::Type type = e->type();
        const bool result = QApplication::notify(receiver, e);
        if (type == QEvent::Paint && watched && watched(receiver)) {
            watchedPainted = true;
            Note();
        } else if (type == QEvent::UpdateRequest && watchedPainted && receiver->isWidgetType() &&
                   static_cast<QWidget*>(receiver)->isWindow()) {
            repainted = true;
            Note();
        }
        return result;
    }

private:
    void Note() {
        repaintEnd = Clock::now();
        repaintCpu = ThreadCpuSeconds();
    }
};

// Runs events until none is left (bounded: a timer that keeps coming back
// ends it after a second).
inline void RunUntilIdle() {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    const auto start = Clock::now();
    while (d->processEvents(QEventLoop::AllEvents) && Ms(start, Clock::now()) < 1000) {
    }
}

// Runs events until the window has repainted the watched widget, for at most
// two seconds; whether it did.
inline bool WaitForRepaint(RepaintApp& app, Clock::time_point since) {
    QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance();
    while (!app.repainted && Ms(since, Clock::now()) < 2000) d->processEvents(QEventLoop::AllEvents);
    return app.repainted;
}

struct Percentiles {
    double p50 = 0, p95 = 0, max = 0;
};

inline Percentiles Of(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        const std::size_t i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
        return v[std::min(i, v.size() - 1)];
    };
    return {at(0.50), at(0.95), v.back()};
}

// Removes the scratch folder however the run ends (but for a box, which exits).
struct ScratchFolder {
    std::filesystem::path path;
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace qmbench
