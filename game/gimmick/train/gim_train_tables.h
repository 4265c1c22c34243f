// The subway train's fixed data: window rows of its two models, their
// offsets in the train's frame and the departure schedules.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_vector.h"

// One window: the train model's node, the broken model, its break motion
// (-1: unbreakable) and the window's gun-hit collider (bank 477 items).
struct GimTrainPartRow {
    int32_t node, brokenModel, breakMotion, collider;
};

inline constexpr int32_t GIM_TRAIN_PARTS_A = 23, GIM_TRAIN_PARTS_B = 20;
inline constexpr int32_t GIM_TRAIN_PARTS_MAX = 23;

namespace GimTrainData {

inline constexpr int32_t kBrokenA[GIM_TRAIN_PARTS_A] = {
    31, 32, 33, 31, 32, 33, 34, 34, 36, 36, 37, 38, 39, 40, 40, 41, 41, 41, 41, 41, 41, 42, 42};
inline constexpr int32_t kBrokenB[GIM_TRAIN_PARTS_B] = {31, 32, 33, 37, 38, 39, 34, 34, 36, 36,
                                                        40, 40, 41, 41, 41, 41, 41, 41, 42, 42};

// Break motion = broken model + 110 in both tables.
inline constexpr int32_t kMotionStep = 110;

struct Tables {
    GimTrainPartRow a[GIM_TRAIN_PARTS_A + 1];
    GimTrainPartRow b[GIM_TRAIN_PARTS_B + 1];
};

constexpr Tables MakeTables() {
    Tables t{};
    for (int32_t i = 0; i < GIM_TRAIN_PARTS_A; ++i)
        t.a[i] = {2 + i, kBrokenA[i], kBrokenA[i] + kMotionStep, 275 + i};
    t.a[GIM_TRAIN_PARTS_A] = {-1, -1, -1, -1};
    for (int32_t i = 0; i < GIM_TRAIN_PARTS_B; ++i)
        t.b[i] = {2 + i, kBrokenB[i], kBrokenB[i] + kMotionStep, 304 + i};
    t.b[GIM_TRAIN_PARTS_B] = {-1, -1, -1, -1};
    return t;
}

inline constexpr Tables kTables = MakeTables();

inline constexpr QvVector4 kOffsetA[GIM_TRAIN_PARTS_A] = {
    {-82.902f, 11.5947f, -0.29765f, 1}, {-83.2232f, 11.6117f, 8.5951f, 1},
    {-83.2232f, 11.615f, -8.59508f, 1}, {-78.2744f, 11.5947f, -0.29765f, 1},
    {-79.8864f, 11.6117f, 8.73469f, 1}, {-79.8864f, 11.615f, -8.73468f, 1},
    {-26.7474f, 12.8554f, -14.001f, 1}, {29.0053f, 12.8554f, -14.001f, 1},
    {-71.2971f, 12.8554f, -14.001f, 1}, {73.555f, 12.8554f, -14.001f, 1},
    {83.4404f, 11.5947f, 0.29765f, 1},  {83.8421f, 11.615f, 8.73468f, 1},
    {83.8421f, 11.6117f, -8.73469f, 1}, {-26.7474f, 12.8554f, 14.001f, 1},
    {26.7474f, 12.8554f, 14.001f, 1},   {-59.6552f, 14.5502f, 13.5257f, 1},
    {-49.5925f, 14.5502f, 13.5257f, 1}, {-3.90237f, 14.5502f, 13.5257f, 1},
    {6.16031f, 14.5502f, 13.5257f, 1},  {51.8504f, 14.5502f, 13.5257f, 1},
    {61.9131f, 14.5502f, 13.5257f, 1},  {-71.2971f, 12.8554f, 14.001f, 1},
    {73.555f, 12.8554f, 14.001f, 1},
};
inline constexpr QvVector4 kOffsetB[GIM_TRAIN_PARTS_B] = {
    {-76.1548f, 11.5947f, 0.29765f, 1},  {-76.9355f, 11.615f, 8.73468f, 1},
    {-76.9355f, 11.6117f, -8.73469f, 1}, {83.4404f, 11.5947f, 0.29765f, 1},
    {83.8421f, 11.615f, 8.73468f, 1},    {83.8421f, 11.6117f, -8.73469f, 1},
    {-24.1555f, 12.8554f, -14.001f, 1},  {31.5973f, 12.8554f, -14.001f, 1},
    {-68.7053f, 12.8554f, -14.001f, 1},  {76.147f, 12.8554f, -14.001f, 1},
    {-24.1555f, 12.8554f, 14.001f, 1},   {31.5973f, 12.8554f, 14.001f, 1},
    {-57.0632f, 14.5502f, 13.5257f, 1},  {-47.0005f, 14.5502f, 13.5257f, 1},
    {-1.31041f, 14.5502f, 13.5257f, 1},  {8.75227f, 14.5502f, 13.5257f, 1},
    {54.4423f, 14.5502f, 13.5257f, 1},   {64.505f, 14.5502f, 13.5257f, 1},
    {-68.6804f, 12.8554f, 14.001f, 1},   {76.147f, 12.8554f, 14.001f, 1},
};

inline constexpr float kTimedAreaOne[] = {0.2f, 9.4f, 19.5f, -1.0f};
inline constexpr float kTimedOther[] = {3.5f, 13.0f, 23.5f, -1.0f};
inline constexpr float kRunAreaOne[] = {14.0f, 23.0f, 84.0f, -1.0f};
inline constexpr float kRunOther[] = {4.0f, 35.0f, 47.0f, 70.0f, 90.0f, -1.0f};

}  // namespace GimTrainData

// Table A (train types 0, 2, 5) or B (1, 3, 4), ended by a row of -1.
constexpr const GimTrainPartRow* GimTrainPartTable(bool tableB) {
    return tableB ? GimTrainData::kTables.b : GimTrainData::kTables.a;
}
// The row's offset in the train's frame (w = 1).
constexpr const QvVector4& GimTrainPartOffset(bool tableB, int32_t row) {
    return tableB ? GimTrainData::kOffsetB[row] : GimTrainData::kOffsetA[row];
}
// Departure times in seconds, ended by -1.0: the timed run's or any other
// motion-driven scene's, for area 1 or the other areas.
constexpr const float* GimTrainSchedule(bool timedRun, bool areaOne) {
    if (timedRun) return areaOne ? GimTrainData::kTimedAreaOne : GimTrainData::kTimedOther;
    return areaOne ? GimTrainData::kRunAreaOne : GimTrainData::kRunOther;
}
