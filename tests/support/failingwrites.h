#pragma once
// Makes the writes of a save fail while in scope. On Linux the process's
// file-size limit is lowered, so writing beyond it fails even for root
// (SIGXFSZ is ignored, so the write reports EFBIG instead of killing the
// test); Windows has no such limit, so the save's test hook fails every
// write as a full disk does.
#ifdef _WIN32
#include <cstddef>
#else
#include <sys/resource.h>

#include <csignal>
#endif

#include "util/errors.h"
#include "util/fileio.h"

namespace qmtest {

#ifdef _WIN32
class FailingWrites {
public:
    explicit FailingWrites(std::size_t) {
        qm::SetSaveFaultHookForTesting(
            [](qm::SaveStep step) { return step == qm::SaveStep::Write ? qm::winerr::DiskFull : 0; });
    }
    ~FailingWrites() { qm::SetSaveFaultHookForTesting({}); }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    bool ok() const { return true; }
};
#else
class FailingWrites {
public:
    explicit FailingWrites(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        ok_ = setrlimit(RLIMIT_FSIZE, &lim) == 0;
    }
    ~FailingWrites() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FailingWrites(const FailingWrites&) = delete;
    FailingWrites& operator=(const FailingWrites&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
    bool ok_ = false;
};
#endif

}  // namespace qmtest
