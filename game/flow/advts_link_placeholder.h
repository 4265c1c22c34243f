// Placeholder for the attract cycle's link record until the attract cycle
// lands: the last record of the other cabinet is kept, nothing more.
#pragma once

#include <cstdint>

struct AdvtsLinkRecord {
    int32_t active;       // 1 while a controller runs
    int32_t state;        // the sender's state
    int32_t rankingTurn;  // the sender's ranking turn
    int32_t demoTurn;     // the sender's demo turn
};

// The other cabinet's record, received as a link record of type 21.
void AdvtsApplyLinkRecord(const AdvtsLinkRecord* record);
// The last record applied (all zero before the first).
AdvtsLinkRecord AdvtsPlaceholderLastRecord();
