#pragma once

#include <chrono>

#include "system/editlock.h"

// The file lock's wait limit for the scope of a test: short where a lock held on purpose should
// cost the test little time, `kBeyondAnyLoad` where writers contend for a lock and none may give
// up, however loaded the machine is.
class LockWait {
public:
    static constexpr std::chrono::milliseconds kBeyondAnyLoad = std::chrono::minutes(10);

    explicit LockWait(std::chrono::milliseconds limit) : m_before(ctl::EditLock::waitLimit())
    {
        ctl::EditLock::setWaitLimit(limit);
    }
    ~LockWait() { ctl::EditLock::setWaitLimit(m_before); }
    LockWait(const LockWait &) = delete;
    LockWait &operator=(const LockWait &) = delete;

private:
    std::chrono::milliseconds m_before;
};
