// The factory's arm-trap controller: an invisible gimmick that keeps the
// machines of the last stretches of the conveyor line (2, or 4 in mode 3)
// and, whenever player 0's fighter reaches a new area more than 250 units
// from where the last shift happened, drops the oldest stretch's machines
// and fills the stretch ahead: loaded swinging arms (mode 0), sliding arms
// (mode 1), flaming burners (mode 2) or burners without flame (mode 3).
// Created from a placement file and registered with the gimmick manager.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimFactoryArmTrapCtrl : public CGimBase {
public:
    static constexpr int32_t kSlots = 20;
    static constexpr float kShiftDistance = 250.0f;
    static constexpr float kAreaStep = -500.0f;

    // Nodes 0 and 1: the placement record and the parameter record (word 0:
    // the mode).
    CGimFactoryArmTrapCtrl(MlTask* parent, const uint8_t* root, const uint8_t* record);
    ~CGimFactoryArmTrapCtrl() override;

    void Prepare() override {}
    void Main() override;

    int32_t GetTrapState() const { return m_TrapState; }
    int32_t GetTrapMode() const { return m_TrapMode; }
    int32_t GetCurArea() const { return m_CurArea; }
    const QvVector4& GetSectionOrigin() const { return m_SectionOrigin; }
    int32_t GetSectionCount() const { return m_SectionCount; }
    // Slot i of stretch k (0 the oldest); null when empty or out of range.
    CGimBase* GetSlot(int32_t k, int32_t i) const;
    const QvVector4& GetLastShiftPos() const { return m_LastShiftPos; }
    int32_t GetBurnerCount() const { return m_BurnerCount; }
    int32_t GetShiftCount() const { return m_ShiftCount; }

private:
    void Shift(const QvVector4* player);
    void Fill(CGimBase** slots, int32_t area);
    void FillArms(CGimBase** slots, int32_t area, bool slide);
    void FillBurners(CGimBase** slots, int32_t area, bool flame);
    // The slot's machine killed and the slot cleared.
    static void Drop(CGimBase** slot);

    const uint8_t* m_TrapParam = nullptr;
    int32_t m_TrapState = 0;
    int32_t m_TrapMode = 0;
    int32_t m_CurArea = -1;
    QvVector4 m_SectionOrigin{};
    int32_t m_SectionCount = 2;
    CGimBase** m_SectionSlots = nullptr;
    CGimBase*** m_Sections = nullptr;
    QvVector4 m_LastShiftPos{};
    int32_t m_BurnerCount = 0;
    int32_t m_ShiftCount = 0;
};
