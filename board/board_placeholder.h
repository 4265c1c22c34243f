// Placeholder for the game board interface's process-wide board flags, until
// the board interface lands: board I/O enabled (starts at 0) and polling on.
#pragma once

#include <cstdint>

int32_t IsBoardEnabled();
void SetBoardEnabled(int32_t value);
// The polling flag when board I/O is enabled, else 0.
int32_t IsBoardPolling();
// Nothing when board I/O is disabled; otherwise 1 for a non-zero argument, else 0.
void SetBoardPolling(int32_t on);
