// The hide position: an invisible hiding place. It gives the fighters a base
// point and a hide point d units along its own X axis, carries both with
// its area's moving frame and with the prop that holds it, pairs with a
// nearby hide position for hide type 20 and answers as weak cover next to
// an explosive about to go off.
#pragma once

#include <cstdint>

#include "game/gimmick/hide/gim_hide_base.h"

// The parameter record (node 2): the distance d as one 32-bit integer.
inline constexpr uint32_t GIM_HIDE_POSITION_PARAM_BYTES = 4;
// Holders nearer than this to the hide point take the hide position over.
inline constexpr float GIM_HIDE_HOLDER_REACH = 25.0f;
// Partners nearer than this to the hide point pair with it.
inline constexpr float GIM_HIDE_PARTNER_REACH = 30.0f;
// The bank a hide position waits for ("common").
inline constexpr int32_t GIM_HIDE_POSITION_BANK = 161;
// The matrix mode whose points the area frame does not carry.
inline constexpr int32_t GIM_HIDE_FIXED_FRAME = 2;

class CGimHidePosition : public CGimHideBase {
public:
    // Placed: node 0 the placement record, node 1 the hide record, node 2
    // the parameter record. Without all three it stays inert (one message).
    CGimHidePosition(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimHidePosition() override;

    void Prepare() override {}
    void Main() override { Step(); }
    void Draw() override {}
    // One frame of the state machine: 4 while the bank loads, 2 when ready,
    // then (active) whether a partner was found.
    int32_t Step();

    int32_t GetHp() const override { return 0; }
    bool IsWeakCover() const override;
    void LinkToHolder() override;
    bool FindPartnerHide() override;
    CGimBase* GetPartnerHide() const override { return m_partner; }
    // The points of the hide record through the area frame (the identity
    // in matrix mode 2), moved by the holder's offset; null when inert.
    const QvVector4* GetBasePos() const override;
    const QvVector4* GetHidePos() const override;
    // The base point (the position itself when inert).
    const QvVector4* GetPosition() const override;
    void RequestBreak() override;

    // Every live hide position lets go of the gimmick (as its holder or
    // partner); called as any gimmick is deleted.
    static void ForgetGimmick(const CGimBase* gone);

    int32_t GetHideState() const { return m_hideState; }
    const QvVector4& GetBgShift() const { return m_bgShift; }
    int32_t GetFrameMode() const { return m_frameMode; }

private:
    void SetUp();
    const QvVector4* ThroughFrame(uint32_t offset, QvVector4* out) const;

    int32_t m_hideState = 0;
    QvVector4 m_bgShift{0.0f, 0.0f, 0.0f, 1.0f};
    CGimBase* m_partner = nullptr;
    int32_t m_frameMode = 0;
    mutable QvVector4 m_baseOut{};
    mutable QvVector4 m_hideOut{};
    const uint8_t* m_param = nullptr;
    bool m_inert = false;
};
