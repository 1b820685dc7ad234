/*
 * Runs one caller's split work on a small pool of kept threads. Run publishes a task, a part count
 * and some seats under lock_, then does parts itself. A kept thread in Loop takes a seat when it
 * sees a new run number, and Work hands out part indices from next_ until none are left. Run then
 * closes the seats and waits on done_ until no kept thread is still in the run.
 */
#include "util/workers.h"

#include <algorithm>

namespace qm {

TWorkers::TWorkers(std::size_t threads) {
    threads_.reserve(threads);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

TWorkers::~TWorkers() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
        awakeUntil_.store(0, std::memory_order_relaxed);  // ends a thread's looking
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

TWorkers& TWorkers::Shared() {
    // Never destroyed: at the process's end its threads wait for work and
    // go with it, and no thread is joined while the process is torn down.
    static TWorkers* const shared =
        new TWorkers(std::min<std::size_t>(7, std::max(1u, std::thread::hardware_concurrency()) - 1));
    return *shared;
}

void TWorkers::Work() {
    for (;;) {
        std::size_t part;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (next_ >= count_) return;
            part = next_++;
        }
        try {
            (*task_)(part);
        } catch (...) {
            const std::lock_guard<std::mutex> hold(lock_);
            if (!error_) error_ = std::current_exception();
            // Setting next_ to count_ stops every thread, the caller included, from beginning
            // further parts; parts already begun still finish.
            next_ = count_;
        }
    }
}

bool TWorkers::KeptAwake() const {
    return std::chrono::steady_clock::now().time_since_epoch().count() < awakeUntil_.load(std::memory_order_relaxed);
}

void TWorkers::Expect(std::chrono::microseconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        awakeUntil_.store(until.time_since_epoch().count(), std::memory_order_relaxed);
    }
    if (within.count() > 0) wake_.notify_all();
}

void TWorkers::Loop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
        // `seen` keeps a thread from taking a second seat in a run it has already worked on.
        const auto ready = [&] { return seats_ > 0 && run_number_ != seen && next_ < count_; };
        wake_.wait(lk, [&] { return stop_ || ready() || KeptAwake(); });
        if (stop_) return;
        if (!ready()) {
            // A run is expected: looked for without sleeping until it is
            // posted or the time is up.
            const std::uint64_t posted = posted_.load(std::memory_order_acquire);
            // The lock is dropped while spinning so that Run can post. The spin ends when posted_
            // changes, or when Expect(0) or the destructor clears awakeUntil_.
            lk.unlock();
            while (KeptAwake() && posted_.load(std::memory_order_acquire) == posted) std::this_thread::yield();
            lk.lock();
            continue;
        }
        seen = run_number_;
        --seats_;
        ++inFlight_;
        lk.unlock();
        Work();
        lk.lock();
        if (--inFlight_ == 0) done_.notify_all();
    }
}

void TWorkers::Run(std::size_t helpers, std::size_t count, const std::function<void(std::size_t)>& task) {
    const std::lock_guard<std::mutex> one(run_);
    bool helped = false;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        task_ = &task;
        count_ = count;
        next_ = 0;
        error_ = nullptr;
        // The caller always does parts itself, so at most count-1 helpers have anything to do:
        // with 4 helpers, 7 threads and a count of 3, there are 2 seats.
        seats_ = std::min({helpers, threads_.size(), count > 0 ? count - 1 : 0});
        helped = seats_ > 0;
        ++run_number_;
        posted_.store(run_number_, std::memory_order_release);
    }
    if (helped) wake_.notify_all();
    Work();
    std::exception_ptr error;
    {
        // A kept thread that has not joined by now finds nothing left.
        std::unique_lock<std::mutex> lk(lock_);
        seats_ = 0;
        done_.wait(lk, [&] { return inFlight_ == 0; });
        // task_ points at the caller's function, which lives only for this call, so it is cleared
        // before returning.
        task_ = nullptr;
        count_ = 0;
        error = error_;
        error_ = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace qm
