// The sign parts' tables.
#include "game/gimmick/sign_part/gim_sign_part_tables.h"

namespace {

// Two patterns hold in the rows of classes 0 to 3: the broken object is the intact one plus 1 (35,
// 36), and the motion of area 2 is that of area 1 plus 9 (251, 260). The loop start, 15 here,
// repeats the number that CGimSignPart0::StopAction writes, so the two must change together.
constexpr GimSignResource kSign0[] = {{35, 3, 15.0f, 541, {251, 260}, 36}};
// A loop motion of -1 means no light motion, so the start frame beside it carries no meaning.
constexpr GimSignResource kSign1[] = {{50, -1, 0.0f, 548, {258, 267}, 51}};
// The loop start of 30 matches CGimSignPart2::StopAction in these three rows.
constexpr GimSignResource kSign2[] = {{38, 4, 30.0f, 542, {252, 261}, 39},
                                      {40, 5, 30.0f, 543, {253, 262}, 41},
                                      {42, 6, 30.0f, 544, {254, 263}, 43}};
constexpr GimSignResource kSign3[] = {{44, 7, 0.0f, 545, {255, 264}, 45},
                                      {46, 8, 0.0f, 546, {256, 265}, 47},
                                      {48, 9, 0.0f, 547, {257, 266}, 49}};

// One offset for each part index, in the signboard's own frame, so the signs turn with the board.
// The three share one z and differ only across and in height.
constexpr QvVector kOffset2[] = {{-0.6511248f, 14.00495f, -0.0221778f},
                                 {-3.869044f, -3.891354f, -0.0221778f},
                                 {8.378191f, -8.781152f, -0.0221778f}};
constexpr QvVector kOffset3[] = {{-11.40941f, -0.2209564f, -0.1417942f},
                                 {5.495942f, 6.713946f, -0.1417942f},
                                 {6.084825f, -10.957f, -0.1417942f}};

// w is 1 because these are places, not directions, so a matrix's translation applies to them.
constexpr QvVector4 P(float x, float y, float z) { return {x, y, z, 1.0f}; }

// Class 0.
constexpr float kF0a1[] = {30, 90, 119, 168, -1};
// Point n belongs to frame n of the list above: the burst at frame 119 is entry 2, at (312, 0, 3).
// The closing -1 has no point, so a reader must test the frame before it takes the point.
constexpr QvVector4 kP0a1[] = {P(295, 0, -1), P(310, 0, 2), P(312, 0, 3), P(312, 0, 3)};
constexpr float kF0a2[] = {12, 36, 75, 99, 170, -1};
// Five points for five frames. A burst added to one list needs its partner in the other, and the
// frames must stay in rising order before the -1.
constexpr QvVector4 kP0a2[] = {P(295, 0, 90), P(295, 0, 90), P(280, 0, 87), P(280, 0, 87), P(280, -23, 70)};
// Class 2.
constexpr float kF2a1p0[] = {70, 143, -1};
constexpr QvVector4 kP2a1p0[] = {P(252, 0, 3), P(252, -25, 20)};
constexpr float kF2a1p1[] = {60, 114, -1};
constexpr QvVector4 kP2a1p1[] = {P(260, 0, 4), P(250, -25, 10)};
constexpr float kF2a1p2[] = {148, -1};
constexpr QvVector4 kP2a1p2[] = {P(260, -25, 17)};
constexpr float kF2a2p0[] = {70, 124, 207, -1};
constexpr QvVector4 kP2a2p0[] = {P(252, 0, 87), P(252, -23, 76), P(237, -23, 71)};
constexpr float kF2a2p1[] = {34, 63, 89, 123, 153, -1};
constexpr QvVector4 kP2a2p1[] = {P(265, 0, 88), P(240, 0, 86), P(252.5f, 0, 86), P(252.5f, -22, 84),
                                 P(255, -24, 70)};
constexpr float kF2a2p2[] = {12, 33, 113, 124, -1};
constexpr QvVector4 kP2a2p2[] = {P(243, 0, 88), P(243, 0, 88), P(250, -23, 72), P(235, -23, 70)};
// Class 3.
constexpr float kF3a1p0[] = {35, 78, -1};
constexpr QvVector4 kP3a1p0[] = {P(328.6f, 0, -1), P(328.6f, 0, -1)};
constexpr float kF3a1p1[] = {63, -1};
constexpr QvVector4 kP3a1p1[] = {P(347, 0, 3)};
constexpr float kF3a1p2[] = {12, 38, -1};
constexpr QvVector4 kP3a1p2[] = {P(347, 0, 2), P(347, 0, 3)};
constexpr float kF3a2p0[] = {35, 92, 123, 135, 177, -1};
constexpr QvVector4 kP3a2p0[] = {P(351, 0, 90), P(362, 0, 88), P(378, 0, 86), P(362, -22, 81), P(380, -23, 66)};
constexpr float kF3a2p1[] = {63, 69, 100, -1};
constexpr QvVector4 kP3a2p1[] = {P(337, 0, 88), P(333, 0, 88), P(335, 0, 86)};
constexpr float kF3a2p2[] = {12, 40, -1};
constexpr QvVector4 kP3a2p2[] = {P(340, 0, 89), P(330, 0, 86)};

// [area - 1][part]
constexpr GimSignSchedule kSchedule0[2][1] = {{{kF0a1, kP0a1}}, {{kF0a2, kP0a2}}};
// The first index is the area less one, the second the part. Area 2, part 1 is entry [1][1], five
// bursts from frame 34 to frame 153.
constexpr GimSignSchedule kSchedule2[2][3] = {{{kF2a1p0, kP2a1p0}, {kF2a1p1, kP2a1p1}, {kF2a1p2, kP2a1p2}},
                                              {{kF2a2p0, kP2a2p0}, {kF2a2p1, kP2a2p1}, {kF2a2p2, kP2a2p2}}};
constexpr GimSignSchedule kSchedule3[2][3] = {{{kF3a1p0, kP3a1p0}, {kF3a1p1, kP3a1p1}, {kF3a1p2, kP3a1p2}},
                                              {{kF3a2p0, kP3a2p0}, {kF3a2p1, kP3a2p1}, {kF3a2p2, kP3a2p2}}};

// Two rows of three at one height: x is 56.42205 for lamps 0 to 2 and -26.14947 for lamps 3 to 5,
// and z grows by 26 within a row.
constexpr QvVector4 kLamps[GIM_LAMP_BOXES] = {
    P(56.42205f, -3.601024f, 19.94691f),  P(56.42205f, -3.601024f, 45.94691f),  P(56.42205f, -3.601024f, 71.94691f),
    P(-26.14947f, -3.601024f, 19.94691f), P(-26.14947f, -3.601024f, 45.94691f), P(-26.14947f, -3.601024f, 71.94691f)};

}  // namespace

// The index is checked against the size of the class's own table: 1 for classes 0 and 1, 3 for
// classes 2 and 3. Class 4, the lamp boxes, falls to the default and gets null. The pointer leads
// into constant data, so the caller must not free it.
const GimSignResource* GimSignResourceOf(int32_t signClass, int32_t index) {
    switch (signClass) {
    case 0: return index == 0 ? &kSign0[0] : nullptr;
    case 1: return index == 0 ? &kSign1[0] : nullptr;
    case 2: return index >= 0 && index < 3 ? &kSign2[index] : nullptr;
    case 3: return index >= 0 && index < 3 ? &kSign3[index] : nullptr;
    default: return nullptr;
    }
}

// The index is tested before the class, so neither table is read out of range. Classes 0 and 1 get
// a zero offset and hang right at the signboard's matrix.
QvVector GimSignOffsetOf(int32_t signClass, int32_t index) {
    if (index < 0 || index >= 3) return {0.0f, 0.0f, 0.0f};
    if (signClass == 2) return kOffset2[index];
    if (signClass == 3) return kOffset3[index];
    return {0.0f, 0.0f, 0.0f};
}

const GimSignSchedule* GimSignScheduleOf(int32_t signClass, int32_t area, int32_t index) {
    // This test must come first: the tables are indexed by area - 1, and area 0 would read before
    // their start.
    if (area != 1 && area != 2) return nullptr;
    switch (signClass) {
    case 0: return index == 0 ? &kSchedule0[area - 1][0] : nullptr;
    case 2: return index >= 0 && index < 3 ? &kSchedule2[area - 1][index] : nullptr;
    case 3: return index >= 0 && index < 3 ? &kSchedule3[area - 1][index] : nullptr;
    default: return nullptr;
    }
}

// Unlike the other lookups this one cannot report a bad index: 6 or -1 gives the place of lamp 0,
// so a wrong index shows as two lamps in one spot.
QvVector4 GimLampPositionOf(int32_t index) { return kLamps[index >= 0 && index < GIM_LAMP_BOXES ? index : 0]; }
