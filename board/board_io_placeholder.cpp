// Placeholder: the board input/output path's state block.
#include "board/board_io_placeholder.h"

namespace {

BoardIoState g_state{};

}  // namespace

BoardIoState* BoardIoGetBlock() { return &g_state; }
