// The hiding-place base: a gimmick with a hide record (base point, hide
// point, area, sequence number in the area's chain, hide type, stance), the
// chain walks to the previous and next hiding place of its area and an
// offset that a moving holder pushes onto the points.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/hide_types/gim_hide_types.h"

// The hide record (node 1 of a hiding place's entity record, 52 bytes).
inline constexpr uint32_t GIM_HIDE_BYTES = 52;
enum : uint32_t {
    GIM_HIDE_BASE_POINT = 0,  // 4 floats
    GIM_HIDE_HIDE_POINT = 16, // 4 floats
    GIM_HIDE_EXTRA = 32,      // float
    GIM_HIDE_AREA = 36,
    GIM_HIDE_SEQUENCE = 40,
    GIM_HIDE_TYPE = 44,
    GIM_HIDE_STANCE = 48,
};
// The chain walks look no further than this sequence number.
inline constexpr int32_t GIM_HIDE_SEQ_BOUND = 64;

class CGimHideBase : public CGimBase {
public:
    CGimHideBase(MlTask* parent, const uint8_t* root, const uint8_t* record);
    explicit CGimHideBase(MlTask* parent);
    ~CGimHideBase() override;

    void Prepare() override {}
    void Main() override {}
    void Draw() override {}

    int32_t GetHp() const override { return m_hp; }
    int32_t GetAreaNo() const override;
    int32_t GetHideSeq() const override;
    // The previous / next active hiding place of the area's chain; with skip
    // near set, an active place skips a neighbour standing closer than
    // sqrt (200) units. Null when there is none.
    CGimBase* GetPrevHide(int32_t skipNear) const override;
    CGimBase* GetNextHide(int32_t skipNear) const override;
    const QvVector4* GetHidePos() const override;
    int32_t CalcHideYawDiff(const QvVector4* point) const override;
    int32_t GetHideYaw() const override;
    const QvVector4* GetBasePos() const override;
    int32_t GetHideType() const override { return m_hideType; }
    void SetHideType(int32_t type) override { m_hideType = type; }
    int32_t GetHideStance() const override;
    virtual void SetHideOffset(const QvVector4* offset) { m_hideOffset = *offset; }

    // The normalised direction from this hide point to the next (0) or
    // previous (1) neighbour's; null for another value or no neighbour.
    const QvVector4* GetNeighbourHideDir(int32_t which);
    const uint8_t* GetHideRecord() const { return m_hideRec; }
    const QvVector4& GetHideOffset() const { return m_hideOffset; }

protected:
    // Node 1 as the hide record (52 bytes inside the loader's buffer); 0 and
    // the record stays null without it.
    int TakeHideRecord();
    // The placement, hide and parameter (node 2, `paramBytes`) records of a
    // placed hiding place: the parameter record, or null with the gimmick
    // left inert (and without a hide record) when one of them is missing.
    const uint8_t* TakeHideRecords(uint32_t paramBytes);
    // A zero-filled hide record of the gimmick's own (code-created ones).
    void OwnHideRecord();
    // The walks over the sequence numbers from `lowest` up (1: 0 is no
    // place in a chain).
    CGimBase* WalkNext(int32_t skipNear, int32_t lowest) const;
    CGimBase* WalkPrev(int32_t skipNear, int32_t lowest) const;

    uint8_t* m_hideRec = nullptr;
    int32_t m_hideType = 0;
    QvVector4 m_hideDir{};
    QvVector4 m_hideOffset{};

private:
    void SetUpHide();
    bool m_ownsHideRec = false;
};
