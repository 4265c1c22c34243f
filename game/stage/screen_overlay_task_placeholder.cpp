// Placeholder: the screen overlay task.
#include "game/stage/screen_overlay_task_placeholder.h"

TScreenOverlayTask* TScreenOverlayTask::Create(MlTask* parent) { return new TScreenOverlayTask(parent); }
