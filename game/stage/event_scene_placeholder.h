// Stands in for the event scenes until they are built: the shared win
// event's variant counter (0 until a test sets it).
#pragma once

#include <cstdint>

int32_t EventSceneGetWinVariant();
void EventSceneSetPlaceholderWinVariant(int32_t variant);
