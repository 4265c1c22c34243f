// Placeholder for the versus introduction screen until the result screens
// land: keeps its record and reports ready (0x20000000) 60 frames after it
// starts.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

namespace ResultVS {

// The seven words of the introduction record.
struct SInfo {
    int32_t number;  // battle number 1..8
    int32_t kind;    // stage index
    int32_t flagA;
    int32_t flagB;
    int32_t flagC;
    float skipTime;
    float endTime;
};

class TResultVS : public ApTask {
public:
    TResultVS(MlTask* parent, const SInfo* info);
    ~TResultVS() override;
    void Main() override;
    const SInfo& GetInfo() const { return m_info; }

private:
    SInfo m_info{};
    int32_t m_frames = 0;
};

// Null when allocation fails; a null info gives a cleared record.
TResultVS* Create(MlTask* parent, const SInfo* info);
// The live screen (the last one made), or null.
TResultVS* Get();

}  // namespace ResultVS
