// The cabinet lamps: six LEDs (board output bits 9..14) and a lit panel (bit
// 15) driven from one selected pattern 0..19, recomputed every frame. Beside
// them the count of versus matches won in link battles, and a spare module
// of the same hook lists.
#pragma once

#include <cstdint>

constexpr int32_t LAMP_PATTERNS = 20;

// Selects the pattern and restarts its clock and sweep.
void LampSetPattern(int32_t n);
// Pattern 0, clock 0, sweep direction +1 (the sweep register kept).
void LampReset();
void LampModuleCreate();
void LampModuleDestroy();
// Per frame: the pattern's LED mask and panel written to the board outputs
// (nothing above pattern 19); the clock advances by 1.0.
void LampUpdate();
int32_t LampGetPattern();

// A won match counts while status byte 6 (link battle) of player slot 0 is set.
void PlayCounterCountWin();
int32_t PlayCounterGetOutcomeWins();
void PlayCounterReset();
void PlayCounterResetOutcomeWins();

// The spare module's record: allocated once (first word 0), freed; unread.
void SpareModuleCreate();
void SpareModuleDestroy();
