// The process-wide board flags: board I/O enabled and polling on.
#include "board/io/board.h"

namespace {

int32_t g_enabled = 0;
int32_t g_polling = 0;

}  // namespace

int32_t IsBoardEnabled() { return g_enabled; }

void SetBoardEnabled(int32_t value) { g_enabled = value; }

int32_t IsBoardPolling() { return g_enabled != 0 ? g_polling : 0; }

void SetBoardPolling(int32_t on) {
    if (g_enabled == 0) return;
    g_polling = on != 0 ? 1 : 0;
}
