#pragma once
// Ends the test program when a step that must finish at once does not: it
// waits longer than its time or its memory grows past a bound. A regression
// of a read that could block on a pipe or read a device without end then
// fails its test, rather than hanging the run or taking the machine's memory.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#ifdef __linux__
#include <unistd.h>
#endif

namespace qmtest {

class Watchdog {
public:
    explicit Watchdog(std::string what, std::chrono::milliseconds limit = std::chrono::seconds(5),
                      std::size_t maxGrowthBytes = std::size_t{512} << 20)
        : what_(std::move(what)) {
        const std::size_t start = ResidentBytes();
        thread_ = std::thread([this, limit, maxGrowthBytes, start] {
            const auto end = std::chrono::steady_clock::now() + limit;
            std::unique_lock lock(mutex_);
            while (!done_) {
                if (cv_.wait_for(lock, std::chrono::milliseconds(10), [this] { return done_; })) return;
                const std::size_t now = ResidentBytes();
                if (now > start && now - start > maxGrowthBytes) Fail("took more than its memory");
                if (std::chrono::steady_clock::now() > end) Fail("did not finish in time");
            }
        });
    }
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    // The process's resident memory (0 where it cannot be told).
    static std::size_t ResidentBytes() {
#ifdef __linux__
        std::ifstream statm("/proc/self/statm");
        std::size_t size = 0, resident = 0;
        if (statm >> size >> resident) return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
#endif
        return 0;
    }
    [[noreturn]] void Fail(const char* how) {
        std::fprintf(stderr, "Watchdog: %s %s; the test program ends here.\n", what_.c_str(), how);
        std::fflush(stderr);
        std::_Exit(3);
    }

    std::string what_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace qmtest
