/*
 * Exercises TWorkers, a pool whose Run(helpers, count, fn) calls fn once for each index below
 * count. The parts are shared between the calling thread and up to helpers pool threads. A part
 * that throws is rethrown only after every running part has returned, and the pool then takes
 * further runs. Runs started from two threads do not overlap. Expect keeps the threads awake for a
 * given time without delaying the pool's destruction, and Shared hands out one pool for the whole
 * process.
 */
#include "util/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace qm {
namespace {

TEST(Workers, EveryPartRunsOnce) {
    TWorkers workers(3);
    const struct {
        std::size_t helpers, count;
    } rows[] = {{0, 0}, {0, 5}, {3, 0}, {3, 1}, {1, 2}, {3, 1000}, {9, 50}};
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.helpers << " helpers, " << row.count << " parts");
        // The counters are atomic because parts may run on several threads at once.
        std::vector<std::atomic<int>> calls(row.count);
        workers.Run(row.helpers, row.count, [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < row.count; ++i) EXPECT_EQ(calls[i].load(), 1) << i;
    }
}

// Two parts that each wait for the other finish only when they run side by
// side; a run without helpers does them one after the other on the caller.
TEST(Workers, HelpersRunPartsSideBySide) {
    TWorkers workers(2);
    std::mutex m;
    std::condition_variable cv;
    int inside = 0;
    // met is cleared only when the ten-second wait runs out before both parts are inside.
    bool met = true;
    std::set<std::thread::id> threads;
    workers.Run(1, 2, [&](std::size_t) {
        std::unique_lock<std::mutex> lk(m);
        threads.insert(std::this_thread::get_id());
        ++inside;
        cv.notify_all();
        // With one helper, the two parts meet only if the caller runs one and the helper runs the
        // other; run in turn, the first would wait out its ten seconds.
        if (!cv.wait_for(lk, std::chrono::seconds(10), [&] { return inside == 2; })) met = false;
    });
    EXPECT_TRUE(met);
    EXPECT_EQ(threads.size(), 2u);

    threads.clear();
    // With zero helpers all four parts must run on the calling thread, which the set checks.
    workers.Run(0, 4, [&](std::size_t) {
        const std::lock_guard<std::mutex> hold(m);
        threads.insert(std::this_thread::get_id());
    });
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST(Workers, AFailingPartIsThrownAfterTheOthersReturn) {
    TWorkers workers(3);
    // running counts the parts currently inside fn.
    std::atomic<int> running{0}, finished{0};
    EXPECT_THROW(workers.Run(3, 40,
                             [&](std::size_t i) {
                                 ++running;
                                 std::this_thread::sleep_for(std::chrono::microseconds(200));
                                 if (i == 3) {
                                     // The count is lowered before throwing, so zero afterwards
                                     // means no part was still inside when Run threw.
                                     --running;
                                     throw std::runtime_error("part 3");
                                 }
                                 --running;
                                 ++finished;
                             }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);  // nothing still runs once Run has thrown
    // At most 39, since part 3 throws and is never counted.
    EXPECT_LT(finished.load(), 40);
    // The workers take the next run as before.
    std::atomic<int> calls{0};
    workers.Run(3, 100, [&](std::size_t) { ++calls; });
    EXPECT_EQ(calls.load(), 100);
}

TEST(Workers, RunsFromTwoThreadsTakeTurns) {
    TWorkers workers(2);
    std::atomic<int> inRun{0}, most{0}, calls{0};
    const auto run = [&] {
        for (int r = 0; r < 50; ++r)
            workers.Run(2, 8, [&](std::size_t i) {
                // Only part 0 of each run counts, so inRun above 1 would mean two runs
                // overlapping.
                if (i == 0) {
                    const int now = ++inRun;
                    // On failure compare_exchange_weak reloads seen, so the loop raises most to
                    // now unless another thread has already stored a higher value.
                    for (int seen = most.load(); now > seen && !most.compare_exchange_weak(seen, now);) {
                    }
                    // The sleep gives an overlapping run time to show itself in inRun.
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                    --inRun;
                }
                ++calls;
            });
    };
    std::thread other(run);
    run();
    other.join();
    // Two threads times 50 runs times 8 parts gives 800 calls.
    EXPECT_EQ(calls.load(), 2 * 50 * 8);
    EXPECT_EQ(most.load(), 1);
}

// Kept awake for an expected run, the threads still take each part once,
// stop looking when told, and do not hold up their own end.
TEST(Workers, ThreadsKeptAwakeTakeRunsAndEndWhenAsked) {
    auto workers = std::make_unique<TWorkers>(3);
    workers->Expect(std::chrono::seconds(60));
    for (int round = 0; round < 20; ++round) {
        std::vector<std::atomic<int>> calls(64);
        workers->Run(3, calls.size(), [&](std::size_t i) { ++calls[i]; });
        for (std::size_t i = 0; i < calls.size(); ++i) ASSERT_EQ(calls[i].load(), 1) << round << " " << i;
    }
    // A zero keep-awake time still lets the next run take all ten parts.
    workers->Expect(std::chrono::microseconds(0));
    std::atomic<int> calls{0};
    workers->Run(3, 10, [&](std::size_t) { ++calls; });
    EXPECT_EQ(calls.load(), 10);
    // Kept awake for a minute, the threads still end with their owner.
    workers->Expect(std::chrono::seconds(60));
    // The pool is destroyed on another thread, so a destructor that waited out the 60 seconds
    // shows as a timeout here instead of stalling the test.
    auto ended = std::async(std::launch::async, [&] { workers.reset(); });
    EXPECT_EQ(ended.wait_for(std::chrono::seconds(20)), std::future_status::ready);
}

TEST(Workers, SharedKeepsOneFewerThanTheProcessors) {
    // hardware_concurrency may report 0, hence the floor of 1; with 16 processors the pool keeps
    // min(7, 15) = 7 threads, and with one processor none.
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(TWorkers::Shared().Threads(), std::min<std::size_t>(7, processors - 1));
    // Shared returns the same object every time.
    EXPECT_EQ(&TWorkers::Shared(), &TWorkers::Shared());
}

}  // namespace
}  // namespace qm
