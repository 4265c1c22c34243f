// The scene-number table and the 132 scene records. Which mission each scene
// plays is fixed; the scenes' own banks after word 1, their score bonuses
// and their event casts and slots are tuning values (see
// docs/subsystems/game-stage.md). A mission scene's word 1 is the mission
// bank of its row's character and its mission's stage ("mission_zpCC_S",
// the stage's suffix as the event pictures number it), so a bank's events
// show the stage of every scene that plays them.
#include "game/stage/scene/scene_records.h"

const int32_t SceneNoTable[SCENE_ROWS][SCENE_ROW_WIDTH] = {
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, -1, -1},
    {22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
     34, 35, 36, 37, 38, 39, 40, 41, 42, 43, -1, -1},
    {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
     56, 57, 58, 59, 60, 61, 62, 63, 64, 65, -1, -1},
    {66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77,
     78, 79, 80, 81, 82, 83, 84, 85, 86, 87, -1, -1},
    {88,  89,  90,  91,  92,  93,  94,  95,  96,  97,  98, 99,
     100, 101, 102, 103, 104, 105, 106, 107, 108, 109, -1, -1},
    {110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 121,
     122, 123, 124, 125, 126, 127, 128, 129, 130, 131, -1,  -1},
};

namespace {

// Which events a scene has: the tutorial's default slot has no "ABD" item,
// the practice's default slot is off, every mission has its default event,
// the boss missions a kind-7 event and the last one a kind-8 event too.
enum class SceneEvent { Tutorial, Practice, Mission, Boss, FinalBoss };

constexpr EventCastRow kNoCast = {{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}};
constexpr EventSlot kNoSlot = {0, -1, -1, -1};

constexpr EventCastRow Cast(int32_t bank, int32_t first, int32_t motions) {
    EventCastRow row = kNoCast;
    row.word[0] = bank;
    row.word[1] = first;
    row.word[2] = first + 1;
    for (int32_t i = 0; i < motions; ++i) row.word[3 + i] = first + 2 + i;
    return row;
}

constexpr SceneRecord Scene(int32_t mission, int32_t bank1, int32_t bank2, int32_t bank3,
                            SceneEvent event) {
    SceneRecord r{};
    r.mission = &MissionTable[mission];
    r.bank[0] = bank1;
    r.bank[1] = bank2;
    r.bank[2] = bank3;
    r.castA = r.castB = r.cast7 = r.cast8 = kNoCast;
    r.slot = r.slot7 = r.slot8 = kNoSlot;
    r.event2D[0] = r.event2D[1] = r.event2D[2] = -1;
    switch (event) {
        case SceneEvent::Tutorial:
            r.slot = {1, 193, -1, -1};
            r.eventFrames = 600;
            return r;
        case SceneEvent::Practice:
            r.slot = {0, bank1, MISSION_BANK_OPENING, MISSION_BANK_OPENING + 1};
            r.eventFrames = 240;
            r.castA = Cast(bank1, MISSION_BANK_CAST_A, 3);
            return r;
        case SceneEvent::FinalBoss:
            r.slot8 = {1, bank1, MISSION_BANK_LAST_BOSS_EVENT, MISSION_BANK_LAST_BOSS_EVENT + 1};
            r.cast8 = Cast(bank1, MISSION_BANK_LAST_BOSS_CAST, 2);
            [[fallthrough]];
        case SceneEvent::Boss:
            r.slot7 = {1, bank1, MISSION_BANK_BOSS_EVENT, MISSION_BANK_BOSS_EVENT + 1};
            r.cast7 = Cast(bank1, MISSION_BANK_BOSS_CAST, 3);
            [[fallthrough]];
        case SceneEvent::Mission:
            r.bonus[0] = 1;
            r.bonus[1] = 10000;
            r.slot = {1, bank1, MISSION_BANK_OPENING, MISSION_BANK_OPENING + 1};
            r.eventFrames = 300;
            r.castA = Cast(bank1, MISSION_BANK_CAST_A, 3);
            r.castB = Cast(bank1, MISSION_BANK_CAST_B, 2);
            r.event2D[0] = 206;
            r.event2D[1] = MISSION_BANK_OPENING_2D;
            r.event2D[2] = MISSION_BANK_OPENING_2D + 1;
            return r;
    }
    return r;
}

}  // namespace

// Scene(mission record, scene banks (words 1 to 3), events).
const SceneRecord SceneTable[SCENE_COUNT] = {
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 0: row 0 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 1: row 0 step 1
    Scene(2, 238, -1, -1, SceneEvent::Mission),     // 2: row 0 step 2
    Scene(3, 238, -1, -1, SceneEvent::Mission),     // 3: row 0 step 3
    Scene(4, 241, -1, -1, SceneEvent::Mission),     // 4: row 0 step 4
    Scene(5, 241, -1, -1, SceneEvent::Mission),     // 5: row 0 step 5
    Scene(6, 241, -1, -1, SceneEvent::Mission),     // 6: row 0 step 6
    Scene(7, 239, -1, -1, SceneEvent::Mission),     // 7: row 0 step 7
    Scene(8, 239, -1, -1, SceneEvent::Mission),     // 8: row 0 step 8
    Scene(9, 240, -1, -1, SceneEvent::Mission),     // 9: row 0 step 9
    Scene(10, 240, -1, -1, SceneEvent::Mission),    // 10: row 0 step 10
    Scene(11, 242, -1, -1, SceneEvent::Mission),    // 11: row 0 step 11
    Scene(12, 242, -1, -1, SceneEvent::Mission),    // 12: row 0 step 12
    Scene(13, 243, -1, -1, SceneEvent::Mission),    // 13: row 0 step 13
    Scene(14, 244, -1, -1, SceneEvent::Mission),    // 14: row 0 step 14
    Scene(15, 244, -1, -1, SceneEvent::Mission),    // 15: row 0 step 15
    Scene(16, 244, -1, -1, SceneEvent::Mission),    // 16: row 0 step 16
    Scene(17, 245, -1, -1, SceneEvent::Mission),    // 17: row 0 step 17
    Scene(77, 246, -1, -1, SceneEvent::Mission),    // 18: row 0 step 18
    Scene(78, 246, -1, -1, SceneEvent::Boss),       // 19: row 0 step 19
    Scene(79, 246, -1, -1, SceneEvent::Boss),       // 20: row 0 step 20
    Scene(80, 246, -1, -1, SceneEvent::FinalBoss),  // 21: row 0 step 21
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 22: row 1 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 23: row 1 step 1
    Scene(2, 247, -1, -1, SceneEvent::Mission),     // 24: row 1 step 2
    Scene(3, 247, -1, -1, SceneEvent::Mission),     // 25: row 1 step 3
    Scene(18, 248, -1, -1, SceneEvent::Mission),    // 26: row 1 step 4
    Scene(19, 248, -1, -1, SceneEvent::Mission),    // 27: row 1 step 5
    Scene(20, 249, -1, -1, SceneEvent::Mission),    // 28: row 1 step 6
    Scene(21, 249, -1, -1, SceneEvent::Mission),    // 29: row 1 step 7
    Scene(22, 249, -1, -1, SceneEvent::Mission),    // 30: row 1 step 8
    Scene(23, 250, -1, -1, SceneEvent::Mission),    // 31: row 1 step 9
    Scene(24, 252, 316, -1, SceneEvent::Mission),   // 32: row 1 step 10
    Scene(25, 253, -1, -1, SceneEvent::Mission),    // 33: row 1 step 11
    Scene(26, 253, -1, -1, SceneEvent::Mission),    // 34: row 1 step 12
    Scene(14, 254, -1, -1, SceneEvent::Mission),    // 35: row 1 step 13
    Scene(15, 254, -1, -1, SceneEvent::Mission),    // 36: row 1 step 14
    Scene(27, 254, -1, -1, SceneEvent::Mission),    // 37: row 1 step 15
    Scene(28, 255, -1, -1, SceneEvent::Mission),    // 38: row 1 step 16
    Scene(29, 255, -1, -1, SceneEvent::Mission),    // 39: row 1 step 17
    Scene(77, 256, -1, -1, SceneEvent::Mission),    // 40: row 1 step 18
    Scene(78, 256, -1, -1, SceneEvent::Boss),       // 41: row 1 step 19
    Scene(79, 256, -1, -1, SceneEvent::Boss),       // 42: row 1 step 20
    Scene(80, 256, -1, -1, SceneEvent::FinalBoss),  // 43: row 1 step 21
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 44: row 2 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 45: row 2 step 1
    Scene(2, 257, -1, -1, SceneEvent::Mission),     // 46: row 2 step 2
    Scene(3, 257, -1, -1, SceneEvent::Mission),     // 47: row 2 step 3
    Scene(30, 262, -1, -1, SceneEvent::Mission),    // 48: row 2 step 4
    Scene(31, 262, -1, -1, SceneEvent::Mission),    // 49: row 2 step 5
    Scene(32, 260, -1, -1, SceneEvent::Mission),    // 50: row 2 step 6
    Scene(33, 258, -1, -1, SceneEvent::Mission),    // 51: row 2 step 7
    Scene(34, 258, -1, -1, SceneEvent::Mission),    // 52: row 2 step 8
    Scene(35, 259, -1, -1, SceneEvent::Mission),    // 53: row 2 step 9
    Scene(36, 259, -1, -1, SceneEvent::Mission),    // 54: row 2 step 10
    Scene(37, 261, -1, -1, SceneEvent::Mission),    // 55: row 2 step 11
    Scene(38, 261, -1, -1, SceneEvent::Mission),    // 56: row 2 step 12
    Scene(14, 263, -1, -1, SceneEvent::Mission),    // 57: row 2 step 13
    Scene(15, 263, -1, -1, SceneEvent::Mission),    // 58: row 2 step 14
    Scene(39, 263, -1, -1, SceneEvent::Mission),    // 59: row 2 step 15
    Scene(40, 264, -1, -1, SceneEvent::Mission),    // 60: row 2 step 16
    Scene(41, 264, -1, -1, SceneEvent::Mission),    // 61: row 2 step 17
    Scene(77, 265, -1, -1, SceneEvent::Mission),    // 62: row 2 step 18
    Scene(78, 265, -1, -1, SceneEvent::Boss),       // 63: row 2 step 19
    Scene(79, 265, -1, -1, SceneEvent::Boss),       // 64: row 2 step 20
    Scene(80, 265, -1, -1, SceneEvent::FinalBoss),  // 65: row 2 step 21
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 66: row 3 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 67: row 3 step 1
    Scene(2, 266, -1, -1, SceneEvent::Mission),     // 68: row 3 step 2
    Scene(3, 266, -1, -1, SceneEvent::Mission),     // 69: row 3 step 3
    Scene(42, 269, -1, -1, SceneEvent::Mission),    // 70: row 3 step 4
    Scene(43, 269, -1, -1, SceneEvent::Mission),    // 71: row 3 step 5
    Scene(44, 267, -1, -1, SceneEvent::Mission),    // 72: row 3 step 6
    Scene(45, 267, -1, -1, SceneEvent::Mission),    // 73: row 3 step 7
    Scene(46, 268, -1, -1, SceneEvent::Mission),    // 74: row 3 step 8
    Scene(47, 268, -1, -1, SceneEvent::Mission),    // 75: row 3 step 9
    Scene(48, 270, 316, -1, SceneEvent::Mission),   // 76: row 3 step 10
    Scene(49, 271, -1, -1, SceneEvent::Mission),    // 77: row 3 step 11
    Scene(50, 271, -1, -1, SceneEvent::Mission),    // 78: row 3 step 12
    Scene(51, 271, -1, -1, SceneEvent::Mission),    // 79: row 3 step 13
    Scene(14, 272, -1, -1, SceneEvent::Mission),    // 80: row 3 step 14
    Scene(15, 272, -1, -1, SceneEvent::Mission),    // 81: row 3 step 15
    Scene(52, 272, -1, -1, SceneEvent::Mission),    // 82: row 3 step 16
    Scene(53, 273, -1, -1, SceneEvent::Mission),    // 83: row 3 step 17
    Scene(77, 274, -1, -1, SceneEvent::Mission),    // 84: row 3 step 18
    Scene(78, 274, -1, -1, SceneEvent::Boss),       // 85: row 3 step 19
    Scene(79, 274, -1, -1, SceneEvent::Boss),       // 86: row 3 step 20
    Scene(80, 274, -1, -1, SceneEvent::FinalBoss),  // 87: row 3 step 21
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 88: row 4 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 89: row 4 step 1
    Scene(2, 275, -1, -1, SceneEvent::Mission),     // 90: row 4 step 2
    Scene(3, 275, -1, -1, SceneEvent::Mission),     // 91: row 4 step 3
    Scene(54, 278, -1, -1, SceneEvent::Mission),    // 92: row 4 step 4
    Scene(55, 278, -1, -1, SceneEvent::Mission),    // 93: row 4 step 5
    Scene(56, 278, -1, -1, SceneEvent::Mission),    // 94: row 4 step 6
    Scene(57, 276, -1, -1, SceneEvent::Mission),    // 95: row 4 step 7
    Scene(58, 276, -1, -1, SceneEvent::Mission),    // 96: row 4 step 8
    Scene(59, 277, -1, -1, SceneEvent::Mission),    // 97: row 4 step 9
    Scene(60, 277, -1, -1, SceneEvent::Mission),    // 98: row 4 step 10
    Scene(61, 279, -1, -1, SceneEvent::Mission),    // 99: row 4 step 11
    Scene(62, 279, -1, -1, SceneEvent::Mission),    // 100: row 4 step 12
    Scene(63, 280, -1, -1, SceneEvent::Mission),    // 101: row 4 step 13
    Scene(14, 281, -1, -1, SceneEvent::Mission),    // 102: row 4 step 14
    Scene(15, 281, -1, -1, SceneEvent::Mission),    // 103: row 4 step 15
    Scene(64, 281, -1, -1, SceneEvent::Mission),    // 104: row 4 step 16
    Scene(65, 282, -1, -1, SceneEvent::Mission),    // 105: row 4 step 17
    Scene(77, 283, -1, -1, SceneEvent::Mission),    // 106: row 4 step 18
    Scene(78, 283, -1, -1, SceneEvent::Boss),       // 107: row 4 step 19
    Scene(79, 283, -1, -1, SceneEvent::Boss),       // 108: row 4 step 20
    Scene(80, 283, -1, -1, SceneEvent::FinalBoss),  // 109: row 4 step 21
    Scene(0, -1, -1, -1, SceneEvent::Tutorial),     // 110: row 5 step 0
    Scene(1, 228, 324, -1, SceneEvent::Practice),   // 111: row 5 step 1
    Scene(2, 284, -1, -1, SceneEvent::Mission),     // 112: row 5 step 2
    Scene(3, 284, -1, -1, SceneEvent::Mission),     // 113: row 5 step 3
    Scene(66, 287, -1, -1, SceneEvent::Mission),    // 114: row 5 step 4
    Scene(43, 287, -1, -1, SceneEvent::Mission),    // 115: row 5 step 5
    Scene(67, 289, -1, -1, SceneEvent::Mission),    // 116: row 5 step 6
    Scene(68, 289, -1, -1, SceneEvent::Mission),    // 117: row 5 step 7
    Scene(69, 289, -1, -1, SceneEvent::Mission),    // 118: row 5 step 8
    Scene(70, 286, -1, -1, SceneEvent::Mission),    // 119: row 5 step 9
    Scene(71, 285, -1, -1, SceneEvent::Mission),    // 120: row 5 step 10
    Scene(72, 285, -1, -1, SceneEvent::Mission),    // 121: row 5 step 11
    Scene(73, 288, -1, -1, SceneEvent::Mission),    // 122: row 5 step 12
    Scene(74, 288, -1, -1, SceneEvent::Mission),    // 123: row 5 step 13
    Scene(14, 290, -1, -1, SceneEvent::Mission),    // 124: row 5 step 14
    Scene(15, 290, -1, -1, SceneEvent::Mission),    // 125: row 5 step 15
    Scene(75, 290, -1, -1, SceneEvent::Mission),    // 126: row 5 step 16
    Scene(76, 291, -1, -1, SceneEvent::Mission),    // 127: row 5 step 17
    Scene(77, 292, -1, -1, SceneEvent::Mission),    // 128: row 5 step 18
    Scene(78, 292, -1, -1, SceneEvent::Boss),       // 129: row 5 step 19
    Scene(79, 292, -1, -1, SceneEvent::Boss),       // 130: row 5 step 20
    Scene(80, 292, -1, -1, SceneEvent::FinalBoss),  // 131: row 5 step 21
};
