// The thread manager: one process-wide registry of framework threads that
// hands out serial numbers and stops every listed thread at shut-down.
#pragma once

#include <cstdint>

#include "framework/memory/heap.h"
#include "framework/thread/sync.h"

class PlThread;

// The memory the manager's heap formats (alignment 16).
struct PlThreadSystemArea {
    void* area;
    uint32_t size;
};

class PlThreadManager : public PlLockable {
public:
    // Status bit 30 when the area is null or the heap rejects it.
    PlThreadManager(void* area, uint32_t size);
    ~PlThreadManager() override;

    PlHeap& GetHeap() { return m_heap; }

private:
    friend class PlThread;
    friend int PlThreadSystemShutdown();
    friend uint64_t PlThreadTakeSerialLocked();

    uint64_t m_serial = 16;
    PlHeap m_heap;
    PlThread* m_head = nullptr;
    bool m_shuttingDown = false;
};

// Builds the manager on the area: 1 when built or when one already exists
// (then it only clears the single-threaded flag); 0 when the area is refused.
int PlThreadSystemCreate(const PlThreadSystemArea* area);
// Requests a stop on every listed thread, releases those not yet released,
// waits for each to end (a thread that does not end within the end-wait
// limit is reported and left running), empties the list and deletes the
// manager. 1, or 0 without a manager.
int PlThreadSystemShutdown();
// The manager, or null.
PlThreadManager* PlThreadSystemGet();
// Set by shut-down, cleared by PlThreadSystemCreate.
int PlThreadSystemIsSingleThreaded();
