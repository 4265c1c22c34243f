// The count of versus matches won in link battles, and the spare module.
#include <cstdlib>

#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/lamp/lamp.h"

namespace {

// Counts wins for link battles and holds one small heap record, both as state private to these
// functions.
int32_t g_linkWins = 0;

struct SpareRecord {
    int32_t word;
};
SpareRecord* g_spareRecord = nullptr;

}  // namespace

void PlayCounterCountWin() {
    // Without a sync block the win is dropped before the status byte is read.
    if (PlayerSync::GetBlock() == nullptr) return;
    if (GameDataGetStatus(GAME_STATUS_LINK_BATTLE) != 0) ++g_linkWins;
}

int32_t PlayCounterGetOutcomeWins() { return g_linkWins; }
void PlayCounterReset() { g_linkWins = 0; }
void PlayCounterResetOutcomeWins() { g_linkWins = 0; }

void SpareModuleCreate() {
    // A repeated create keeps the record and its word; after a destroy, the null pointer lets it
    // be allocated again.
    if (g_spareRecord != nullptr) return;
    g_spareRecord = static_cast<SpareRecord*>(std::malloc(sizeof(SpareRecord)));
    if (g_spareRecord != nullptr) g_spareRecord->word = 0;
}

void SpareModuleDestroy() {
    std::free(g_spareRecord);
    g_spareRecord = nullptr;
}
