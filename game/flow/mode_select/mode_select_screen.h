// The mode select's screen and its two option panels (0 versus, 1 story).
#pragma once

#include <cstdint>

#include "framework/task/task.h"

// Declares the screen as one task that keeps pointers to two panel tasks, a cursor and a timer
// task. Screen and panels are each built around a sprite animation list and run through their own
// Main, Draw and Finish. A panel's availability is readable by everyone, but outside the class
// only the befriended free function can write it.
class CSprAnimList;

// Option availability.
enum : int32_t {
    MODE_OPTION_BECOMING_UNAVAILABLE = 0,
    MODE_OPTION_UNAVAILABLE = 1,
    MODE_OPTION_BECOMING_AVAILABLE = 2,
    MODE_OPTION_AVAILABLE = 3,
};

class TGameModeSelectOption : public ApTask {
public:
    TGameModeSelectOption(MlTask* parent, int32_t index, CSprAnimList* list);
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetAvailability() const { return m_availability; }
    int32_t GetMissing() const { return m_missing; }

private:
    friend void ModeSelectSetAvailability(TGameModeSelectOption* option, int32_t a);

    int32_t m_step = 0;
    [[maybe_unused]] int32_t m_index = 0;
    CSprAnimList* m_list = nullptr;
    // A new panel reads as available (3) until something changes it.
    int32_t m_availability = MODE_OPTION_AVAILABLE;
    int32_t m_missing = 0;
    int32_t m_elements[5] = {};
    int32_t m_digitBase = 9;
    int32_t m_extraPair[2] = {-1, -1};  // -1: none (region 0)
};

// a in 0..2: every element of the panel (and the extra pair) plays animation
// a from frame 0, looping for 1; availability = a. Else nothing.
void ModeSelectSetAvailability(TGameModeSelectOption* option, int32_t a);

class TGameModeSelectScreen : public ApTask {
public:
    TGameModeSelectScreen(MlTask* parent, CSprAnimList* list);
    void Main() override;
    void Draw() override;
    void Finish() override;

    int32_t GetStep() const { return m_step; }
    int32_t GetCursor() const { return m_cursor; }
    // Only 0 gives the first panel; every other index, such as 1, 2 or -1, gives the second with
    // no range check. Both pointers start null, so the answer can be null.
    TGameModeSelectOption* GetOption(int32_t i) const { return i == 0 ? m_option0 : m_option1; }
    MlTask* GetTimer() const { return m_timer; }

private:
    void SetUp();
    void Choose();
    void SetCursor(int32_t cursor);

    float m_inputDelay = 0.0f;
    int32_t m_cursor = 0;
    TGameModeSelectOption* m_option0 = nullptr;
    TGameModeSelectOption* m_option1 = nullptr;
    CSprAnimList* m_list = nullptr;
    int32_t m_step = 0;
    MlTask* m_timer = nullptr;
    int32_t m_entries[12] = {};
};
