// The sprite holder: the one task under the root that keeps the gun sight for
// the whole run, and the functions the screens switch the sight through.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TCSprSight;

class TSprHolder : public ApTask {
public:
    explicit TSprHolder(MlTask* parent);
    // Clears the global holder when it is this one.
    ~TSprHolder() override;
    TSprHolder(const TSprHolder&) = delete;
    TSprHolder& operator=(const TSprHolder&) = delete;

    TCSprSight* GetSight() const { return m_sight; }
    void SetSight(TCSprSight* sight) { m_sight = sight; }

private:
    TCSprSight* m_sight = nullptr;
};

// The holder, or null.
TSprHolder* SprHolderGet();
// Makes the holder under the parent unless one exists.
void SprHolderCreate(MlTask* parent);
// The sight under the holder at (320, 100, 1900): 1, or 0 without a holder.
int32_t SprHolderCreateSight();
// The sight's visible word, shape word and zoom switch; nothing without the
// holder or the sight.
void SprHolderSetVisible(int32_t visible);
void SprHolderSetTarget(int32_t shape);
void SprHolderSetMode(int32_t mode);
