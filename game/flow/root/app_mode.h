// The game's modes: one row per mode number 0 to 7, each with the factory of
// its task under the root, a frame limit (0: until the task asks) and the
// mode a request for the next one selects (-1: none).
#pragma once

#include <cstdint>

class MlTask;

constexpr int32_t APP_MODE_COUNT = 8;

struct SAppMode {
    MlTask* (*factory)(MlTask* parent);
    int32_t frameLimit;
    int32_t nextMode;
};

// Power-on, link negotiation, warning, attract, game, attract after a game,
// I/O-board error, link error.
extern const SAppMode g_AppModeTable[APP_MODE_COUNT];
