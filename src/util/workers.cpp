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
            next_ = count_;
        }
    }
}

void TWorkers::Loop() {
    std::uint64_t seen = 0;
    std::unique_lock<std::mutex> lk(lock_);
    for (;;) {
        wake_.wait(lk, [&] { return stop_ || (seats_ > 0 && run_number_ != seen && next_ < count_); });
        if (stop_) return;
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
        seats_ = std::min({helpers, threads_.size(), count > 0 ? count - 1 : 0});
        helped = seats_ > 0;
        ++run_number_;
    }
    if (helped) wake_.notify_all();
    Work();
    std::exception_ptr error;
    {
        // A kept thread that has not joined by now finds nothing left.
        std::unique_lock<std::mutex> lk(lock_);
        seats_ = 0;
        done_.wait(lk, [&] { return inFlight_ == 0; });
        task_ = nullptr;
        count_ = 0;
        error = error_;
        error_ = nullptr;
    }
    if (error) std::rethrow_exception(error);
}

}  // namespace qm
