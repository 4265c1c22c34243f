// The game-play set-up task as the game main and the stage start reach it:
// created under the game main, its ready bit, its subtree's skip bits and
// the characters' start records.
#pragma once

#include <cstdint>

class MlTask;

// Creates the set-up task under the parent; null when that fails.
MlTask* SetUpCreate(MlTask* parent);
// The running set-up task, or null.
MlTask* SetUpTask();
// Copies the three five-word start records (zeros without a set-up task).
void SetUpGetStartRecords(int32_t out[15]);
// Non-zero when the set-up task exists and has raised its ready bit.
int SetUpIsReady();
// The bank the running set-up stopped on (it cannot be read), or -1.
int32_t SetUpGetUnreadableBank();
