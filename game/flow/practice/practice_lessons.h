// Practice's fixed data: the sprite bank, the twelve lessons with their
// instruction and result sprites, and the three target markers; and the
// practice result that the game main asks for.
#pragma once

#include <cstdint>

constexpr int32_t PRACTICE_BANK = 324;
constexpr int32_t PRACTICE_TEXLIST_ITEM = 30;
constexpr int32_t PRACTICE_TEXTURE_ITEM = 32;
constexpr int32_t PRACTICE_MARKER_BANK = 475;
constexpr int32_t PRACTICE_LESSONS = 12;
constexpr int32_t PRACTICE_MARKERS = 3;

struct PracticeLesson {
    int32_t instructionItem;
    int32_t resultItem;  // -1: none
    int32_t stepsNeeded;
    int32_t threshold;   // frames before the condition is tested
};

struct PracticeMarker {
    int32_t gimmickIndex;  // in the gimmick manager's registry
    float position[3];
    float scale[3];
    int32_t modelItem;  // of bank 475
};

// Lesson 0..11 (clamped).
const PracticeLesson& PracticeLessonOf(int32_t lesson);
// Marker 0..2 (clamped); marker k belongs to lesson k.
const PracticeMarker& PracticeMarkerOf(int32_t k);

// The lesson after `current`: 6 or 8 after lesson 5, 10 or 11 after lesson 9
// (met or not), else the next one.
int32_t PracticeNextLesson(int32_t current, bool met);

// 2 when the practice did not fail; else 0 when the player quit (condition
// 12), 1 when it ended by condition 2 with lesson 10 met cleanly (the
// scene's user word 1), else 2.
int32_t PracticeGetResult(bool failed);
