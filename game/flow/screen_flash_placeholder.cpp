// Placeholder: the screen flash's starts.
#include "game/flow/screen_flash_placeholder.h"

namespace {

int32_t g_flashStarts = 0;
float g_flashLevel = 0.0f;
MlTask* g_flashParent = nullptr;

}  // namespace

void ScreenFlashStart(MlTask* parent) { ScreenFlashStartLevel(parent, 255.0f); }

// Each start replaces the level and parent of the one before, while the count goes on. The parent
// is only stored, neither used nor owned here.
void ScreenFlashStartLevel(MlTask* parent, float level) {
    ++g_flashStarts;
    g_flashLevel = level;
    g_flashParent = parent;
}

int32_t ScreenFlashPlaceholderStarts() { return g_flashStarts; }
float ScreenFlashPlaceholderLevel() { return g_flashLevel; }
MlTask* ScreenFlashPlaceholderParent() { return g_flashParent; }

void ScreenFlashPlaceholderClear() {
    g_flashStarts = 0;
    g_flashLevel = 0.0f;
    g_flashParent = nullptr;
}
