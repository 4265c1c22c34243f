// A shot streak: an effect of the authoring tool drawn along the line from
// the shot's start to its end (origin). Type 2 is the common streak of bank
// 320 stretched over the line; type 6 (bank 139) travels from the start
// towards the end and starts again there. Each lives 101 frames.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_angle_vector.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CSceneEffect;

// {origin, a matrix whose translation is the start, spare word (a bank
// number, never read), type: the effect index, 2 or 6}.
struct TModelFx2Record {
    const QvVector4* origin;
    const QvMatrix* start;
    int32_t spare;
    int32_t type;
};

// As TModelFx2Record with the start given as a point.
struct TModelFx2AtRecord {
    const QvVector4* origin;
    const QvVector4* start;
    int32_t spare;
    int32_t type;
};

class TModelFx2 : public ApTask {
public:
    static constexpr float kLifetime = 101.0f;
    static constexpr int32_t kCommonBank = 320;  // "player_common"
    static constexpr int32_t kZp07Bank = 139;    // "ch2_zp07"
    static constexpr float kTravelStep = 50.0f;

    // Under the parent; null without a parent or either point. The spare
    // argument is not used.
    static TModelFx2* Create(MlTask* parent, const TModelFx2Record& record, int32_t spare = 0);
    static TModelFx2* CreateAt(MlTask* parent, const TModelFx2AtRecord& record, int32_t spare = 0);
    ~TModelFx2() override;
    TModelFx2(const TModelFx2&) = delete;
    TModelFx2& operator=(const TModelFx2&) = delete;

    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetType() const { return m_type; }
    CSceneEffect* GetEffect() const { return m_effect; }
    const QvVector4& GetOrigin() const { return m_origin; }
    const QvVector4& GetStart() const { return m_start; }
    float GetTravel() const { return m_travel; }
    float GetLength() const { return m_length; }
    float GetLifetime() const { return m_lifetime; }
    float GetScaleZ() const { return m_scale[2]; }

private:
    TModelFx2(MlTask* parent, const QvVector4& origin, const QvVector4& start, int32_t type, float stretch);

    CSceneEffect* m_effect = nullptr;
    QvMatrix m_matrix = kQvMtxIdentity;  // last drawn
    QvVector4 m_origin;
    QvVector4 m_start;
    QvVector4 m_savedOrigin;
    QvAngleVector m_facing{0, 0, 0};
    float m_lifetime = kLifetime;
    QvVector4 m_direction;
    int32_t m_type;
    float m_travel = 0.0f;
    float m_scale[3] = {1.0f, 1.0f, 1.0f};
    float m_length = 0.0f;
};
