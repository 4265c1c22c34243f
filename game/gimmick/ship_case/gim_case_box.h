// A case thrown onto the ship's rocking deck: it spins in the air, lands on
// its corners, bounces and settles at its rest angles while the roll slides
// it; shot open it leaves its debris and spills targets; unshot it fades
// away after its lifetime. The base of the case's targets.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"

class HyMotion;

// What a case or target is made from: bank, position, word 5 (always 1)
// and word 6 (not read).
struct GimCaseRecord {
    int32_t bank;
    float x, y, z, w;
    int32_t fades;
    float unused;
};

// Bank items of a case or a target: model, broken model, collider item, a
// word always -1 and the broken model's motion (-1: none).
struct GimCaseItemRow {
    int32_t model, broken, collider, unused, motion;
};

inline constexpr int32_t GIM_CASE_CORNERS = 8;

class CGimCaseBox : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kCommonBank = 466;
    static constexpr float kCaseLife = 1200.0f;
    static constexpr uint32_t kCueBreak = 0x80000000u | (6u << 16) | 30413u;
    static constexpr uint32_t kCueSpill = 0x80000000u | (6u << 16) | 30414u;
    static constexpr uint32_t kCueBounce = 0x80000000u | (6u << 16) | 30416u;

    // A task child of the owner (the thrower, or the case of a target) with
    // the owner's hit points and area, from the record, living `life` frames.
    CGimCaseBox(CGimBase* owner, const GimCaseRecord& record, float life);
    ~CGimCaseBox() override;

    // The gun-hit and sight colliders from the collider item of the row.
    virtual void AttachColliders(int32_t row);

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetPhase() const { return m_Phase; }
    int32_t GetBounces() const { return m_Bounces; }
    int32_t IsExpired() const { return m_Expired; }
    float GetLife() const { return m_Life; }
    float GetFallSpeed() const { return m_FallSpeed; }
    float GetSlideFactor() const { return m_SlideFactor; }
    float GetSlideBias() const { return m_SlideBias; }
    int32_t GetRestYaw() const { return m_RestYaw; }
    int32_t GetSpinAmp() const { return m_SpinAmp; }
    int32_t GetRollAmp() const { return m_RollAmp; }
    int32_t IsMatrixValid() const { return m_MatrixValid; }
    const QvVector4& GetLocalCorner(int32_t i) const { return m_LocalCorners[i]; }
    const QvVector4& GetWorldCorner(int32_t i) const { return m_WorldCorners[i]; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    // Test hook: the angles.
    void SetAngles(int32_t x, int32_t y, int32_t z) {
        m_rotX = x;
        m_rotY = y;
        m_rotZ = z;
    }

protected:
    // The flight of one frame (only while visible with a built matrix).
    void Fly(float dt);
    // Background matrix 1 x the position x the angles; the colliders follow.
    void BuildWorldMatrix();
    // The lifetime while the scene runs, then the fade; true once the fade
    // has run out.
    bool CountLife(float dt);
    // The model in pass 4 at the world matrix, translucent by the fade when
    // asked; only while shown with a built matrix and the manager drawing.
    void DrawWorld(bool translucent);

    const GimCaseItemRow* m_ItemRow = nullptr;
    QvVector4 m_FloorPoints[GIM_CASE_CORNERS] = {};
    QvVector4 m_WorldCorners[GIM_CASE_CORNERS] = {};
    QvVector4 m_LocalCorners[GIM_CASE_CORNERS] = {};
    CGimBase* m_Owner = nullptr;
    int32_t m_Phase = 0;
    int32_t m_Expired = 0;
    int32_t m_MatrixValid = 0;
    int32_t m_Bounces = 0;
    float m_Life = 0.0f;
    QvVector4 m_Floor{};
    float m_SlideFactor = 0.0f;
    HyObject* m_BrokenModel = nullptr;
    HyMotion* m_BrokenMotion = nullptr;
    GimDebrisRequest m_Debris{};
    GimEffectRequest m_Effect{};
    float m_SlideBias = 5.0f;
    int32_t m_RestAngleX = 16384, m_RestYaw = 0, m_RestAngleZ = 0;
    int32_t m_SpinDir = 1;
    float m_FallSpeed = 0.0f;
    int32_t m_SpinAmp = 65536;
    int32_t m_RollDir = 1;
    int32_t m_RollAmp = 65536;
    int32_t m_BounceFrames = 0;
    GimCaseRecord m_Record{};
    QvMatrix m_DebrisMatrix{};

private:
    void React();
    void Break();
    void SpillTargets();
    void Settle(float dt);
    void TouchDown();
};

// Corners -x-y, +x-y, -x+y, +x+y at the near z, then at the far z.
void GimCaseSetCorners(QvVector4* out, float nearX, float nearY, float nearZ, float farX, float farY, float farZ);

// The count of targets a broken case spills in the scene: from the scene's
// weight table by one draw (scenes 6 and 94), else 0 without a draw.
int32_t GimCaseSpillCount(int32_t scene);
