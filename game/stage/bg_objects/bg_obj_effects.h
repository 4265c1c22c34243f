// Background objects holding one effect instance of a bank's cached scene,
// each placing it its own way before the base advances it.
#pragma once

#include <cstdint>

#include "game/stage/bg_objects/bg_obj.h"

// Effect `index` of the bank's cached scene; no effect without one.
class TBGObjEffect : public TBGObj {
public:
    TBGObjEffect(MlTask* parent, int32_t bank, int32_t index, int32_t pass);

protected:
    int32_t m_bank;
    int32_t m_index;
};

// At background matrix 1.
class TBGObjEffectStage : public TBGObjEffect {
public:
    using TBGObjEffect::TBGObjEffect;
    void Main() override;
};

// At the eye of player 0's camera.
class TBGObjEffectCamera : public TBGObjEffect {
public:
    using TBGObjEffect::TBGObjEffect;
    void Main() override;
};

// At translate(position) x Rz x Ry x Rx (angles); null: origin, zero angles.
class TBGObjEffectPlaced : public TBGObjEffect {
public:
    TBGObjEffectPlaced(MlTask* parent, int32_t bank, int32_t index, int32_t pass, const QvVector4* position,
                       const QvAngleVector* angles);
    void Main() override;
};

// Moves with the factory floor: part group `rail` (0..3) carried along -z by
// its section count times the floor's period (1500 with three parts, 2000
// with four); the angles are not applied.
class TBGObjEffectRail : public TBGObjEffectPlaced {
public:
    TBGObjEffectRail(MlTask* parent, int32_t bank, int32_t index, int32_t pass, const QvVector4* position,
                     const QvAngleVector* angles, int32_t rail);
    void Main() override;
    int32_t GetRail() const { return m_rail; }
    float GetOffsetZ() const { return m_offsetZ; }

private:
    int32_t m_rail;
    float m_offsetZ = 0.0f;
};

// At the origin.
class TBGObjEffectOrigin : public TBGObjEffect {
public:
    using TBGObjEffect::TBGObjEffect;
    void Main() override;
};

// At background matrix 1 x translate(position).
class TBGObjEffectStagePos : public TBGObjEffect {
public:
    TBGObjEffectStagePos(MlTask* parent, int32_t bank, int32_t index, int32_t pass, const QvVector4& position);
    void Main() override;
};

// At background matrix 1; kills itself once its lifetime (frames) has run
// out, checked after the advance.
class TBGObjEffectTimed : public TBGObjEffect {
public:
    TBGObjEffectTimed(MlTask* parent, int32_t bank, int32_t index, int32_t pass, float lifetime);
    void Main() override;
    float GetLifetime() const { return m_lifetime; }

private:
    float m_lifetime;
};

// Binds a new instance whenever the instance has finished.
class TBGObjEffectLoop : public TBGObjEffect {
public:
    using TBGObjEffect::TBGObjEffect;
    void Main() override;
    int32_t GetRestarts() const { return m_restarts; }

private:
    int32_t m_restarts = 0;
};
