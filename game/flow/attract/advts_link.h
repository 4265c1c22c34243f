// The attract cycle's link record (type 21): what each cabinet's controller
// sends every frame so that two linked cabinets show the same screens, and
// the last one received from the other cabinet.
#pragma once

#include <cstdint>

struct AdvtsLinkRecord {
    int32_t active;       // 1 while a controller runs
    int32_t state;        // the sender's controller state
    int32_t rankingTurn;  // 0 .. 3
    int32_t demoTurn;     // 0 .. 2
};
static_assert(sizeof(AdvtsLinkRecord) == 16);

// A received record: kept as the partner's; on cabinet id 1 the partner's
// two rotation counters become this cabinet's. A record with a word out of
// its range is dropped with a message.
void AdvtsApplyLinkRecord(const AdvtsLinkRecord& record);
// The partner's last record (all 0 until one arrives or a controller starts).
const AdvtsLinkRecord& AdvtsGetPartnerRecord();
void AdvtsClearPartnerRecord();

// The rotation counters that pick the ranking kind and the demonstration
// film; each new controller advances them.
int32_t AdvtsGetRankingTurn();
int32_t AdvtsGetDemoTurn();
void AdvtsSetTurns(int32_t rankingTurn, int32_t demoTurn);
