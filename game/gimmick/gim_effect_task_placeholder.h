// Placeholder for the gimmick effect task until it lands: a task under its
// owner that keeps a copy of the twelve-word effect request and the
// auto-kill flag. It binds and plays nothing and lives until its owner goes.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

// Position, three angles and a spare word, an optional direction (copied by
// the task), the scene bank and effect number, the life in frames (0 or
// less: until the effect ends).
struct GimEffectRequest {
    float x, y, z, w;
    int32_t angles[4];
    const QvVector4* direction;
    int32_t bank;
    int32_t number;
    float life;
};

class TGimEffectTask : public ApTask {
public:
    TGimEffectTask(MlTask* owner, const GimEffectRequest& request, int32_t autoKill);

    const GimEffectRequest& GetRequest() const { return m_request; }
    // The pointed direction, or (0, 0, 0, 1) without one.
    const QvVector4& GetDir() const { return m_dir; }
    int32_t GetAutoKill() const { return m_autoKill; }

private:
    GimEffectRequest m_request;
    QvVector4 m_dir;
    int32_t m_autoKill;
};
