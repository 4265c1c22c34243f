// The ship's iron box: unbreakable cover that slides with the roll while
// the deck runs, at most 20 units either way, and carries the hiding place
// beside it.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimIronBox : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kObject = 2;
    static constexpr int32_t kColl = 206;
    static constexpr float kSlideLimit = 20.0f;

    // Nodes 0 and 1: the placement record and the parameter record (hit
    // points, slide bias). Without them the box stays inert.
    CGimIronBox(MlTask* loader, const uint8_t* root, const uint8_t* record);
    ~CGimIronBox() override;

    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetPhase() const { return m_phase; }
    int32_t GetSlideBias() const { return m_slideBias; }
    const QvVector4& GetOffset() const { return m_offset; }
    HyObject* GetDrawObject() const { return m_drawObj; }

private:
    void Run();

    const uint8_t* m_param = nullptr;
    int32_t m_phase = 0;
    QvVector4 m_offset{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t m_slideBias = 0;
};
