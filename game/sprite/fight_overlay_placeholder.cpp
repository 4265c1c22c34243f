// Placeholder: the fight overlays.
#include "game/sprite/fight_overlay_placeholder.h"

// Both makers build the same empty task and differ only in the kind stored.
TLoadTask* TLoadTask::CreateHudSprites(MlTask* parent) { return new TLoadTask(parent, KIND_WIN_COUNT); }

TLoadTask* TLoadTask::CreateHudSprites2(MlTask* parent) { return new TLoadTask(parent, KIND_MISSION_TITLE); }
