// State shared by the source files of the per-frame board input/output path.
#pragma once

#include "board/credit/am_credit.h"
#include "board/io/board_io.h"

// The one state block.
extern BoardIoState g_boardIo;
// The credit event being acted on; kind 0 while none is in progress.
extern AmCreditEvent g_boardIoEvent;
// The last write of the credit record failed (reported once per run of failures).
extern int32_t g_boardIoSaveFailing;

// Loads the system records, applies the region rule to the coin block, starts
// the credit engine and assigns the coin-feeding nodes (the steps of the
// device initialisation after the JVS identification).
void BoardIoLoadRecords();
