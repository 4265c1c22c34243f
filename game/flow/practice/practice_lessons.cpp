/*
 * Keeps the constant lesson and marker tables and the rules that read them: which lesson follows
 * which, and what a finished practice counts as. Nothing here changes state; the result is worked
 * out from the scene's clear condition and user word.
 */
#include "game/flow/practice/practice_lessons.h"

#include "game/stage/scene/scene_table.h"

namespace {

// Lessons 1, 3 and 4 need two steps; 10 and 11 have no result picture.
constexpr PracticeLesson kLessons[PRACTICE_LESSONS] = {
    {3, 4, 1, 0},   {5, 6, 2, 0},   {7, 8, 1, 0},   {9, 10, 2, 0},  {11, 12, 2, 0},  {13, 14, 1, 0},
    {15, 16, 1, 0}, {17, 18, 1, 0}, {19, 20, 1, 0}, {21, 22, 1, 0}, {23, -1, 1, 0}, {24, -1, 1, 0},
};

constexpr PracticeMarker kMarkers[PRACTICE_MARKERS] = {
    {11, {47.0f, 0.1f, 120.0f}, {1.1f, 1.0f, 1.1f}, 116},
    {8, {45.0f, 20.1f, 20.0f}, {1.1f, 1.0f, 1.1f}, 117},
    {13, {41.4835f, 35.0827f, 5.5789f}, {1.1f, 1.0f, 1.1f}, 115},
};

constexpr int32_t kQuitCondition = 12;
constexpr int32_t kDummyDownCondition = 2;

}  // namespace

const PracticeLesson& PracticeLessonOf(int32_t lesson) {
    if (lesson < 0) lesson = 0;
    if (lesson >= PRACTICE_LESSONS) lesson = PRACTICE_LESSONS - 1;
    return kLessons[lesson];
}

const PracticeMarker& PracticeMarkerOf(int32_t k) {
    if (k < 0) k = 0;
    if (k >= PRACTICE_MARKERS) k = PRACTICE_MARKERS - 1;
    return kMarkers[k];
}

int32_t PracticeNextLesson(int32_t current, bool met) {
    // Missing 5 skips 6 and 7, which also test jumps; missing 9 skips 10, which needs the quick
    // zoom. After 11 the answer is 12, one past the table, which the caller takes as the end.
    if (current == 5) return met ? 6 : 8;
    if (current == 9) return met ? 10 : 11;
    return current + 1;
}

int32_t PracticeGetResult(bool failed) {
    if (!failed) return 2;
    const int32_t condition = SceneGetClearCondition();
    if (condition == kQuitCondition) return 0;
    if (condition == kDummyDownCondition && SceneGetUserPtr() == 1) return 1;
    return 2;
}
