// Placeholder for the per-frame board input/output path's state block, until
// that path lands: only the working copies of the board's system records,
// exactly as stored in backup memory (cleared at start).
#pragma once

#include "board/am_sys_data.h"

struct BoardIoState {
    SysMainBoardRecord mainBoard;
    SysNetworkTypeRecord networkType;
    SysNetworkRecord mainNetwork;
    SysNetworkRecord extNetwork;
    SysCreditRecord credit;
    SysCoinRecord coin;
    SysStorageRecord storage;
};

// The one state block.
BoardIoState* BoardIoGetBlock();
