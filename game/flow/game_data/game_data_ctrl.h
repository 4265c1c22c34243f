// The game data control: the set of data banks the coming play needs. Given a
// new list it works out which loaded banks to keep, which to release and
// which to load, and drives the bank layer accordingly. One instance, reached
// through free functions that do nothing (answer 0) without it; readiness
// answers 1 then.
#pragma once

#include <cstdint>

// Entry states.
enum : int32_t {
    GAME_DATA_BANK_NOT_LOADED = 0,
    GAME_DATA_BANK_WANTED = 1,
    GAME_DATA_BANK_LOADED = 2,
};

class CGameDataCtrl {
public:
    static constexpr int32_t kEntries = 492;

    struct Entry {
        int32_t bank;
        int32_t state;
    };
    // One list of banks: the current one or the previous one. The three
    // lists end with -1.
    struct Half {
        int32_t entryCount;
        int32_t pendingCount;
        int32_t loadedCount;
        Entry entries[kEntries];
        int32_t releaseList[kEntries + 1];
        int32_t keepList[kEntries + 1];
        int32_t loadList[kEntries + 1];
    };

    Half current;
    Half previous;
};

// Creates the instance with both halves zero; 0 when one exists already.
int32_t GameDataCtrlCreate();
void GameDataCtrlDestroy();
// Installs a new bank list: duplicates and -1 dropped, sorted; banks loaded
// under the previous list are kept, the others loaded, and loaded banks no
// longer listed released. More than 492 numbers are refused (0).
int32_t GameDataCtrlSetList(const int32_t* banks, int32_t count);
// Releases the banks of the release list (once), then runs the bank job
// queue dry.
int32_t GameDataCtrlFree();
// Requests the load of every bank of the load list not loaded yet.
int32_t GameDataCtrlLoad();
// 1 without an instance or before a load; else whether the last bank loaded
// is ready.
int32_t GameDataCtrlIsReady();
// The first bank of the load list whose load was asked for and cannot end
// (unreadable, or no longer held), or -1: readiness alone does not see an
// unreadable bank that is not the last of the list.
int32_t GameDataCtrlGetUnreadableBank();
// Releases every loaded bank of the list, runs the job queue dry; nothing
// counts as loaded or pending afterwards.
int32_t GameDataCtrlFreeAll();
// The instance (tests), null without one.
const CGameDataCtrl* GameDataCtrlGet();
