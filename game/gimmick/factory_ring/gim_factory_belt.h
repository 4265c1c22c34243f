// One of the factory's eight conveyor belt sections: draws the belt model
// of its index, shifted along z by the background control's count for its
// pair of sections, and scrolls the belt texture while the conveyor runs.
// It has no colliders and takes no damage.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimFactoryBelt : public CGimBase {
public:
    static constexpr int32_t kBank = 469;
    static constexpr int32_t kFirstObject = 4;  // objects 4..11
    static constexpr int32_t kSections = 8;

    // Nodes 0 and 1: the placement record and {hit points, section index}.
    // Without them the belt stays inert.
    CGimFactoryBelt(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimFactoryBelt() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    // The z shift of a section: -(part count x 500 x the control's count of
    // its pair), 0 for an index outside 0..7.
    static float ShiftFor(int32_t index);
    // The texture's scroll per frame at a step of 1 for the belt speed.
    static float ScrollFor(float speed);

    int32_t GetBeltState() const { return m_beltState; }
    int32_t GetIndex() const { return m_beltIndex; }
    const QvVector4& GetOffset() const { return m_beltOffset; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Convey();

    int32_t m_beltState = 0;
    int32_t m_beltIndex = 0;
    QvVector4 m_beltOffset{0.0f, 0.0f, 0.0f, 1.0f};
};
