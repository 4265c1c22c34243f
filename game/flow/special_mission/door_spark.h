// The sparks of a bullet on a door leaf: effect 13 of the ship's shared
// effect scene (bank 466) at the hit, turned from +z to the hit's surface
// normal. Without the effect scene the spark ends in its first Finish.
#pragma once

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CSceneEffect;

class TDoorSpark : public ApTask {
public:
    static constexpr int32_t kEffectBank = 466;
    static constexpr int32_t kEffectIndex = 13;

    TDoorSpark(MlTask* parent, const QvMatrix& place);
    ~TDoorSpark() override;
    TDoorSpark(const TDoorSpark&) = delete;
    TDoorSpark& operator=(const TDoorSpark&) = delete;
    static TDoorSpark* Create(MlTask* parent, const QvMatrix& place);
    // Translation to the point times the turn of (0, 0, 1) into the direction.
    static QvMatrix PlaceAt(const QvVector4& point, const QvVector4& direction);

    void Main() override;
    void Draw() override;
    void Finish() override;

    const QvMatrix& GetPlace() const { return m_place; }
    CSceneEffect* GetEffect() const { return m_effect; }

private:
    QvMatrix m_place;
    CSceneEffect* m_effect = nullptr;
};
