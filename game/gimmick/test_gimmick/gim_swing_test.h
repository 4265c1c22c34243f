// A stage object for trying out: a model of the ship bank that swings by
// the manager's roll settings and marks the shots it takes. Nothing in the
// game makes it.
#pragma once

#include <cstdint>

#include "game/gimmick/base/gim_base.h"

class CGimSwingTest : public CGimBase {
public:
    static constexpr int32_t kBank = 474;
    static constexpr int32_t kModel = 52, kHitItem = 249, kWallItem = 247;

    // Placed: the placement record and a parameter record (hit points);
    // without both it stays inert (one message).
    CGimSwingTest(MlTask* loader, const uint8_t* root, const uint8_t* record);
    explicit CGimSwingTest(MlTask* parent);

    void Prepare() override {}
    void Main() override;
    void Draw() override;
    void DrawPost() override {}

    int32_t GetTestState() const { return m_testState; }
    int32_t GetSwingDir() const { return m_swingDir; }

private:
    int32_t m_testState = 0;
    QvVector4 m_swingOffset{};
    int32_t m_swingDir = 0;
};

// The draw both test objects share: the pass, the light set, the pose at
// the position plus the offset (turned and scaled), plainly or see-through.
void GimTestDraw(CGimBase* gimmick, HyObject* object, const QvVector4& at, int32_t lightSet);
