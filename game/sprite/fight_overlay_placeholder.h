// Stands in for the fight overlays until they are built: the win-count
// overlay of linked versus play and the mission title of story play, each
// an empty task that keeps which one it is.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class TLoadTask : public ApTask {
public:
    enum : int32_t { KIND_WIN_COUNT = 1, KIND_MISSION_TITLE = 2 };

    TLoadTask(MlTask* parent, int32_t kind) : ApTask(parent), m_kind(kind) {}
    // The win-count overlay under the parent; null when the allocation fails.
    static TLoadTask* CreateHudSprites(MlTask* parent);
    // The mission-title overlay under the parent; null when the allocation fails.
    static TLoadTask* CreateHudSprites2(MlTask* parent);

    int32_t GetPlaceholderKind() const { return m_kind; }

private:
    int32_t m_kind;
};
