#include "tools/formats/sample_mission_gimmicks.h"

SampleBox SampleBombBodyBox() { return {{-40.0f, 0.0f, -10.0f}, {40.0f, 60.0f, 0.0f}}; }

SampleBox SampleBombPartBox(int part) {
    const float x = -30.0f + 22.0f * float(part % 3), y = 4.0f + 14.0f * float(part / 3);
    return {{x, y, 0.0f}, {x + 16.0f, y + 10.0f, 4.0f}};
}

SampleBox SampleBombDetonatorBox() { return {{-10.0f, 50.0f, 0.0f}, {10.0f, 58.0f, 4.0f}}; }

SampleBox SampleBombTimerBox(int cell) {
    const float x = -30.0f + 12.0f * float(cell);
    return {{x, 62.0f, -4.0f}, {x + 10.0f, 74.0f, 0.0f}};
}

bool SampleBombColliderBox(int32_t item, SampleBox* out) {
    if (item == 643) *out = SampleBombBodyBox();
    else if (item == 633) *out = SampleBombDetonatorBox();
    else if (item >= 640 && item <= 642) *out = SampleBombPartBox(item - 640);
    else if (item >= 634 && item <= 639) *out = SampleBombPartBox(3 + item - 634);
    else return false;
    return true;
}

SampleBox SampleHostageBox(int hostage) {
    const float x = -90.0f + 30.0f * float(hostage);
    return {{x - 8.0f, 0.0f, -8.0f}, {x + 8.0f, 30.0f, 8.0f}};
}
