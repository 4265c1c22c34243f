// Owns one file descriptor (-1 when none) and closes it when destroyed.
#pragma once

#include <cstdint>

class CFdHolder {
public:
    CFdHolder() = default;
    virtual ~CFdHolder();
    CFdHolder(const CFdHolder&) = delete;
    CFdHolder& operator=(const CFdHolder&) = delete;

    // Closes a descriptor that is not negative and sets it to -1: 1; else 0.
    int32_t Close();
    int32_t GetFd() const { return m_fd; }

protected:
    int m_fd = -1;
};
