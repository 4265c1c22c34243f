#include "tools/formats/sample_cover_layout.h"

namespace {

// Panes are thin boxes, z in [kGap, kGap + 4]: the wall's position, which
// the wall makes its base point, lies kGap behind them (-z), where its
// fighter stands clear of them.
constexpr float kDepth = 4.0f, kGap = 8.0f;

SampleBox Flat(float x0, float y0, float x1, float y1) { return {{x0, y0, kGap}, {x1, y1, kGap + kDepth}}; }

}  // namespace

SampleBox SamplePumpBox(int stage) {
    return {{-15.0f, 0.0f, -15.0f}, {15.0f, SAMPLE_PUMP_HEIGHT - SAMPLE_PUMP_STAGE_DROP * float(stage), 15.0f}};
}

SampleBox SamplePumpWreckBox() { return {{-18.0f, 0.0f, -18.0f}, {18.0f, SAMPLE_PUMP_WRECK_HEIGHT, 18.0f}}; }

SampleBox SampleShardBox(const SampleBox& pane) {
    SampleBox b = pane;
    b.max[1] = 0.5f * (pane.min[1] + pane.max[1]);
    return b;
}

SampleBox SampleSmallPaneBox(int pane) {
    if (pane == 5) return Flat(-130.0f, 70.0f, 130.0f, 90.0f);
    const float x = -125.0f + 50.0f * float(pane);
    return Flat(x, 20.0f, x + 45.0f, 70.0f);
}

// Window panes in seven columns of three rows; the linked pairs' pieces
// above the middle (the wall moves 23/24 and 25/26 sideways by 30); the
// fixed pieces around them.
SampleBox SampleWallPaneBox(int pane) {
    if (pane <= 20) {
        const float x = -210.0f + 60.0f * float(pane % 7), y = 20.0f + 60.0f * float(pane / 7);
        return Flat(x, y, x + 50.0f, y + 50.0f);
    }
    if (pane <= 26) return pane % 2 != 0 ? Flat(-10.0f, 200.0f, 10.0f, 215.0f) : Flat(-10.0f, 220.0f, 10.0f, 235.0f);
    switch (pane) {
    case 27: return Flat(-245.0f, 0.0f, -215.0f, 200.0f);
    case 28: return Flat(215.0f, 0.0f, 245.0f, 200.0f);
    case 29: return Flat(-200.0f, 200.0f, -150.0f, 230.0f);
    case 30: return Flat(-200.0f, 235.0f, -150.0f, 250.0f);
    case 31: return Flat(150.0f, 200.0f, 200.0f, 230.0f);
    case 32: return Flat(150.0f, 235.0f, 200.0f, 250.0f);
    case 33: return Flat(-245.0f, 255.0f, 245.0f, 265.0f);
    case 34: return Flat(-245.0f, 0.0f, 245.0f, 15.0f);
    case 35: return Flat(-140.0f, 200.0f, -100.0f, 250.0f);
    default: return Flat(100.0f, 200.0f, 140.0f, 250.0f);
    }
}

SampleWallPane SampleWallPaneItems(int pane, bool second) {
    const GimWallPaneRow row = GimWallPaneOf(pane, second);
    return {GimWallObjectOf(pane, second).object, row.broken, row.motion, row.collider};
}

bool SampleWallColliderBox(int32_t item, SampleBox* out) {
    for (int second = 0; second <= 1; ++second) {
        for (int pane = 0; pane < SAMPLE_WALL_PANES; ++pane) {
            if (GimWallPaneOf(pane, second != 0).collider != item) continue;
            *out = SampleWallPaneBox(pane);
            return true;
        }
    }
    return false;
}

void SampleBoxCentre(const SampleBox& box, float out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = 0.5f * (box.min[i] + box.max[i]);
}

SampleBox SampleMachineBox(int unit) {
    const float x = -150.0f + 40.0f * float(unit);
    return {{x, 0.0f, -30.0f}, {x + 30.0f, 40.0f, 0.0f}};
}

SampleBox SampleMachineBrokenBox(int unit) {
    SampleBox b = SampleMachineBox(unit);
    b.max[1] = 25.0f;
    return b;
}

SampleBox SampleSmokeWallBox() { return {{-15.0f, 0.0f, -5.0f}, {15.0f, 60.0f, 5.0f}}; }
