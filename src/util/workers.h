#pragma once
// A few threads kept for work that one caller splits into parts done side by
// side (a large topic's stretches), so that such work does not start threads
// of its own each time.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

class TWorkers {
public:
    // `threads` kept threads, which wait until there is work.
    explicit TWorkers(std::size_t threads);
    ~TWorkers();
    TWorkers(const TWorkers&) = delete;
    TWorkers& operator=(const TWorkers&) = delete;

    // The workers of the process: one fewer than the processors, at most
    // seven. Made at the first call and kept to the end.
    static TWorkers& Shared();
    std::size_t Threads() const { return threads_.size(); }

    // Calls task(i) for every i in [0, count), each once, on the calling
    // thread and up to `helpers` kept threads, and returns when every call has
    // returned. The first exception a call throws is thrown here once all are
    // done (the parts not yet begun are then left out). One run at a time: a
    // second caller waits for the first.
    void Run(std::size_t helpers, std::size_t count, const std::function<void(std::size_t)>& task);

    // Says that a run is likely within `within`: until then the kept threads
    // stay awake looking for it, so that it need not wait for them to wake
    // (which can take a good part of a millisecond). Zero ends that now.
    void Expect(std::chrono::microseconds within);

private:
    void Loop();
    void Work();
    bool KeptAwake() const;

    std::mutex run_;  // held by the run in progress
    std::mutex lock_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    std::size_t count_ = 0;
    std::size_t next_ = 0;       // the next part to begin
    std::size_t seats_ = 0;      // how many more kept threads may join the run
    std::size_t inFlight_ = 0;   // kept threads working on the run
    std::uint64_t run_number_ = 0;
    std::atomic<std::uint64_t> posted_{0};     // run_number_, for threads kept awake
    std::atomic<std::int64_t> awakeUntil_{0};  // steady-clock ticks; see Expect
    bool stop_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
};

}  // namespace qm
