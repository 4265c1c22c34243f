// The screen overlay task.
#include "game/stage/scene_fx/screen_overlay_task.h"

#include "engine/screen_overlay/screen_overlay.h"

// The overlay lives exactly as long as the task: built here, released in the destructor, so Main
// and Draw have it in between.
TScreenOverlayTask::TScreenOverlayTask(MlTask* parent) : ApTask(parent) { ScreenOverlay_Build(); }

TScreenOverlayTask::~TScreenOverlayTask() { ScreenOverlay_Release(); }

TScreenOverlayTask* TScreenOverlayTask::Create(MlTask* parent) { return new TScreenOverlayTask(parent); }

void TScreenOverlayTask::Main() { ScreenOverlay_Advance(); }

void TScreenOverlayTask::Draw() { ScreenOverlay_Draw(); }
