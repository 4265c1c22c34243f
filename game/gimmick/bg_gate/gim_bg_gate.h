// The gates of the factory background. The background control makes them
// as its task children (never registered with the manager), each on one of
// the background's 3 or 4 parts: a gate moves with its part along -z as the
// part loops, blocks shots and sight, slides up to a little over 100 units
// while a hiding place of area 1 or 2 or a player's fighter is within 100
// along z and down again when nobody is, and is hidden while the next part
// directly follows its own (when its show flag is set). Some variants stand
// on a sill that follows the gate along the ground but never rises.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimBgGateSill;

// One row of the variant table: model object, hit and sight collider item,
// wall collider item (-1: none) and sill (-1: none).
struct GimBgGateVariant {
    int32_t object;
    int32_t coll;
    int32_t wall;
    int32_t sill;
};

class CGimBgGate : public CGimBase {
public:
    static constexpr int32_t kBank = 469;
    static constexpr int32_t kVariants = 12;
    static constexpr int32_t kParts = 4;
    static constexpr int32_t kHitPoints = 10;
    static constexpr float kNear = 100.0f;
    static constexpr float kRise = 100.0f;
    // Cue-sheet slot 8, cue 30606.
    static constexpr uint32_t kCueRise = 0x80000000u | (8u << 16) | 30606u;

    // The control's record: position, variant and part number.
    struct Record {
        float x, y, z, w;
        int32_t id;
        int32_t group;
    };
    // A gate under the control; a variant outside 0..11 or a part outside
    // 0..3 is refused with a message (the gate stays inert and hidden).
    static CGimBgGate* Create(MlTask* parent, const Record& record, int32_t flag);
    CGimBgGate(MlTask* parent, const Record& record, int32_t flag);
    ~CGimBgGate() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    // Whether a hiding place of area lists 1 and 2 or player 0's or 1's
    // fighter lies within 100 of the point along z; never without a manager.
    static bool IsAnyoneNear(const QvVector4& p);
    static const GimBgGateVariant* Variant(int32_t variant);
    // The show rule: part k of N parts with the parts' loop numbers is
    // hidden while the next part (part 0 after the last) directly follows.
    static bool IsShown(int32_t part, int32_t parts, const int32_t loops[kParts + 1]);

    int32_t GetGateState() const { return m_GateState; }
    int32_t GetVariant() const { return m_GateVariant; }
    int32_t GetPart() const { return m_GatePart; }
    int32_t GetShowFlag() const { return m_GateShow; }
    int32_t IsNear() const { return m_GateNear; }
    float GetRise() const { return m_GateOffset.y; }
    const QvVector4& GetOffset() const { return m_GateOffset; }
    CGimBgGateSill* GetSill() const { return m_GateSill; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Live();
    void ApplyShowRule();

    int32_t m_GateParam = kHitPoints;
    int32_t m_GateState = 0;
    int32_t m_GateShow = 0;
    QvVector4 m_GateOffset{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_GateNear = 0;
    int32_t m_GateLoop = 0;
    const GimBgGateVariant* m_GateTable = nullptr;
    int32_t m_GateVariant = 0;
    int32_t m_GatePart = 0;
    CGimBgGateSill* m_GateSill = nullptr;
};

// The fixed ground piece under some gate leaves; the gate moves it.
class CGimBgGateSill : public CGimBase {
public:
    static constexpr int32_t kSills = 6;
    static constexpr int32_t kHitPoints = 1000;

    // Under the gate at the position; an index outside 0..5 is refused with
    // a message (inert, hidden).
    CGimBgGateSill(MlTask* gate, const QvVector4& position, int32_t index);
    ~CGimBgGateSill() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    // Set by the gate every frame.
    void MoveTo(const QvVector4& position) { m_pos = position; }

    int32_t GetSillState() const { return m_SillState; }
    int32_t GetIndex() const { return m_SillIndex; }
    HyObject* GetDrawObject() const { return m_drawObj; }
    static int32_t ObjectOf(int32_t index);
    static int32_t CollOf(int32_t index);

private:
    int32_t m_SillState = 0;
    int32_t m_SillIndex = 0;
    bool m_valid = false;
};

// The gate's or sill's model in render pass 4 at its matrix, light set 3,
// while it is visible, drawing is on, no break is requested and the model
// exists.
void GimBgGateDraw(CGimBase* gimmick, const HyObject* model);
