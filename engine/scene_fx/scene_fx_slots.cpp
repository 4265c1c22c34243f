// The scene-effect slot table: the game creates slot 0 at start-up and
// frees it at exit; nothing reads the slots.
#include "engine/scene_fx/scene_fx.h"

namespace {

struct SceneFxSlot {
    int32_t index;
};

SceneFxSlot* g_slots[SCENE_FX_SLOTS] = {};

bool InRange(int32_t n) { return n >= 0 && n < SCENE_FX_SLOTS; }

}  // namespace

int SceneFx_AllocSlot(int32_t n) {
    if (!InRange(n)) return 0;
    if (g_slots[n] == nullptr) g_slots[n] = new SceneFxSlot{n};
    return 1;
}

int SceneFx_FreeSlot(int32_t n) {
    if (!InRange(n) || g_slots[n] == nullptr) return 0;
    delete g_slots[n];
    g_slots[n] = nullptr;
    return 1;
}

int32_t SceneFx_GetSlot(int32_t n) { return InRange(n) && g_slots[n] != nullptr ? g_slots[n]->index : -1; }
