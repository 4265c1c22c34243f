// Placeholder for the 3-D text model task until it lands: a task under its
// parent that keeps its position, scale and text index; it loads and draws
// nothing.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

// Position x, y, z, w, scale, text index 0..3.
struct CStringModelSetup {
    QvVector4 position;
    float scale;
    int32_t kind;
};

class CStringModel : public ApTask {
public:
    CStringModel(MlTask* parent, const CStringModelSetup& setup);

    // The base per-frame step; derived classes call it at the end of theirs.
    virtual void Update() {}
    void Main() override { Update(); }

    void SetPos(const QvVector4& position) { m_position = position; }
    void SetScale(float scale) { m_scale = scale; }
    const QvVector4& GetPos() const { return m_position; }
    float GetScale() const { return m_scale; }
    int32_t GetKind() const { return m_kind; }

protected:
    QvVector4 m_position;
    float m_scale;
    int32_t m_kind;
};
