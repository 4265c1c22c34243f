// Stands in for the screen flash until it is built: a start only remembers
// its parent and level (255 for a full flash) and counts the starts; tests
// read them back.
#pragma once

#include <cstdint>

class MlTask;

void ScreenFlashStart(MlTask* parent);
void ScreenFlashStartLevel(MlTask* parent, float level);

int32_t ScreenFlashPlaceholderStarts();
float ScreenFlashPlaceholderLevel();
MlTask* ScreenFlashPlaceholderParent();
void ScreenFlashPlaceholderClear();
