// The movie layer's system object: starts and ends the movie middleware,
// keeps up to 16 live layer objects under IDs that are never reused, and
// serves them once a frame, deleting released ones when their TTL has passed.
#pragma once

#include <cstdint>

#include "framework/core/object.h"

class MlSfdBase;

// The layer's tags: 32-bit values whose bytes, most significant first, read
// the letters.
enum : uint32_t {
    MLSFD_TAG_SYSTEM = 0x53464453u,   // SFDS
    MLSFD_TAG_BASE = 0x53464442u,     // SFDB
    MLSFD_TAG_CONTROL = 0x53464443u,  // SFDC
    MLSFD_TAG_DRAW = 0x53464444u,     // SFDD
    MLSFD_TAG_WORK = 0x53464457u,     // SFDW
    MLSFD_TAG_ANALYZE = 0x53464441u,  // SFDA
};

// Flag bits shared by the layer's objects.
enum : uint32_t {
    MLSFD_FLAG_ERROR = 0x40000000u,
    MLSFD_FLAG_READY = 0x20000000u,
    MLSFD_FLAG_RELEASED = 0x00008000u,
};

class MlSfdSystem : public PlObject {
public:
    static constexpr uint32_t kCapacity = 16;

    MlSfdSystem();
    ~MlSfdSystem() override;

    // 1 when registered (or already registered); 0 in error, not ready, for
    // null or with every slot taken.
    int Regist(MlSfdBase* object);
    void Unregist(MlSfdBase* object);
    int IsRegistered(int32_t id) const;
    int HasObjects() const;
    // One pass over the slots: released objects past their TTL are deleted,
    // the others not in error served.
    void Server();
    // Serves released objects until they are deleted; reports and deletes
    // the others (an unreleased object would never pass its TTL).
    void DeleteObjects();

    void SetReady() { m_status |= MLSFD_FLAG_READY; }
    bool IsUsable() const { return (m_status & (MLSFD_FLAG_ERROR | MLSFD_FLAG_READY)) == MLSFD_FLAG_READY; }

private:
    MlSfdBase* m_slots[kCapacity] = {};
    int32_t m_nextId = 0;
};

// 1 when the system was created and is ready; 0 when one exists already.
int MlSfdSystemCreate(float vsyncHz, int32_t vsyncCycle);
void MlSfdSystemDestroy();
void MlSfdSystemServer();
// The system, or null.
MlSfdSystem* MlSfdSystemGet();
