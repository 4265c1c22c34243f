// The sign part base: a breakable piece hung on a signboard, a gimmick of
// its own (child task of the signboard, registered, inactive). Signs of
// classes 0 to 3 share the steps here: the load of their models, motions
// and colliders, the hits, the drop (blast, broken model, hit points back)
// and the fall with its timed bursts, and the draw under the signboard's
// matrix. The neon signs' light phase answers the stage lighting.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class CGimSignboard;
class HyModel;
class HyMotion;
struct GimSignResource;
struct GimSignSchedule;

class CGimSignPart : public CGimBase {
public:
    // Cues: a hit, the first kill (and a lamp's break), a timed burst.
    static constexpr uint32_t kCueHit = 0x800475FE;
    static constexpr uint32_t kCueBreak = 0x800475FF;
    static constexpr uint32_t kCueBurst = 0x80047606;
    // Light codes: neon phases 4, 3, 5, and 7 (dark) between them.
    static constexpr int32_t kLightDark = 7;

    // A child task of the signboard at a part index of the class (0..4); an
    // index outside the class's tables is refused with one message, and the
    // part stays inert (nothing loaded, never drawn), as without a signboard.
    CGimSignPart(CGimSignboard* owner, int32_t partIndex, int32_t signClass);
    ~CGimSignPart() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetHp() const override { return m_partHp; }
    const QvVector4* GetAreaPoint() override { return &m_partPos; }
    const QvVector4* GetPosition() const override { return &m_partPos; }
    virtual int32_t* GetRotXPtr() { return &m_rotX; }
    virtual int32_t* GetRotYPtr() { return &m_rotY; }
    virtual int32_t* GetRotZPtr() { return &m_rotZ; }

    // The light a character next to the sign takes: by the loop frame, or
    // 7 without a light model (plain signs, lamp boxes, every broken sign).
    virtual int32_t GetLightCode() const;
    static int32_t LightCodeAt(float loopFrame);

    int32_t GetSignClass() const { return m_signClass; }
    int32_t GetPartIndex() const { return m_partIndex; }
    CGimSignboard* GetOwner() const { return m_owner; }
    bool IsRefused() const { return m_refused; }
    int32_t GetMainState() const { return m_mainState; }
    int32_t GetFallStage() const { return m_fallStage; }
    int32_t IsDropped() const { return m_dropped; }
    float GetLoopFrame() const { return m_loopFrame; }
    float GetLoopEnd() const { return m_loopEnd; }
    float GetAnimFrame() const { return m_animFrame; }
    float GetAnimEnd() const { return m_animEnd; }
    int32_t GetFxNext() const { return m_fxNext; }
    const GimSignSchedule* GetSchedule() const { return m_fxSchedule; }
    TGimEffectTask* GetSmokeTask() const { return m_smokeTask.Get(); }
    HyModel* GetAnimModel() const { return m_animModel; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    const QvVector4& GetHitShotDir() const { return m_hitShotDir; }

protected:
    // An auto-killing effect task of bank 470 (or the given one) at the point.
    TGimEffectTask* StartEffect(const QvVector4& at, int32_t bank, int32_t number);
    // The blast sphere at the point: radius, lifetime, growth and damage.
    void StartBlast(const QvVector4& at, float radius, float lifetime, float growth, int32_t damage);
    float FrameStep() const;
    QvVector4 MatrixOrigin() const;

    CGimSignboard* m_owner = nullptr;
    int32_t m_signClass = 0;
    int32_t m_partIndex = 0;
    bool m_refused = false;
    int32_t m_mainState = 0;
    int32_t m_dropped = 0;
    const GimSignSchedule* m_fxSchedule = nullptr;
    int32_t m_fxNext = 0;
    int32_t m_partHp = 0;
    int32_t m_fallStage = 0;
    float m_loopEnd = 0.0f;
    float m_loopFrame = 0.0f;
    HyMotion* m_loopMotion = nullptr;
    HyModel* m_animModel = nullptr;
    QvMatrix m_localMatrix = kQvMtxIdentity;
    QvVector4 m_partPos{};
    int32_t m_ownerRot[3] = {};
    QvVector4 m_hitShotDir{};
    float m_animFrame = 0.0f;
    float m_animEnd = 0.0f;
    GimEffectHandle m_smokeTask;
    GimEffectRequest m_effectRequest{};

private:
    void Load(const GimSignResource& r);
    void SetAreaMotion(const GimSignResource& r);
    void HitStep();
    void HitEach(CHitCollider* c, int32_t count, bool contact);
    void FallStart();
    void Break();
    void FallStep();
    void AdvanceFall();
    void DropDrawObjects();
};
