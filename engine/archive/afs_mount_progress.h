// The data banks' mount-progress object: created by the game's create-all
// hook, advanced by every service pass, complete after its first advance.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

// Bit of the status word set once the mount has completed.
inline constexpr uint32_t AFS_MOUNT_COMPLETE = 0x20000000;

class AfsMountProgress : public PlObject {
public:
    enum State : int32_t { kCreated = 0, kRestarted = 1, kMounting = 2, kMounted = 3 };

    AfsMountProgress() = default;
    // Clears the entry word; the base writes "DEAD".
    ~AfsMountProgress() override;

    // Created or restarted: mounting from entry 0. Mounting: takes the entry
    // the counter selects and, with the counter past it, completes.
    void Advance();
    bool IsMounted() const { return m_state == kMounted; }
    int32_t GetState() const { return m_state; }
    int32_t GetCounter() const { return m_counter; }

private:
    uint32_t m_entry = 0;
    int32_t m_state = kCreated;
    int32_t m_counter = 0;
    uint32_t m_cleared = 0;
};

// Makes the object (deleting an older one); 1.
int AfsMountProgress_Create();
// Deletes the object; 0 when there is none, else 1.
int AfsMountProgress_Delete();
AfsMountProgress* AfsMountProgress_Get();
// The advance of the service passes; nothing without the object.
void DataBank_Server();
// 1 when the object exists and is mounted.
int AfsMountProgress_IsMounted();
