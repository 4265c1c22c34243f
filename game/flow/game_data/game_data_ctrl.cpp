// The game data control: bank lists, keep / load / release, readiness.
#include "game/flow/game_data/game_data_ctrl.h"

#include <algorithm>
#include <new>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "framework/core/debug.h"

namespace {

constexpr const char* kLoadRequester = "unsigned int CGameDataCtrl::load()";
constexpr const char* kFreeRequester = "unsigned int CGameDataCtrl::free()";
constexpr const char* kFreeAllRequester = "unsigned int CGameDataCtrl::freeAll()";

CGameDataCtrl* g_gameDataCtrl = nullptr;

// Looks at the used entries only. The entries behind them are zero and would otherwise pass for
// bank 0.
CGameDataCtrl::Entry* FindEntry(CGameDataCtrl::Half& half, int32_t bank) {
    for (int32_t i = 0; i < half.entryCount; ++i)
        if (half.entries[i].bank == bank) return &half.entries[i];
    return nullptr;
}

// Walks all the entries without looking at the count: unused ones are zero, which is the
// not-loaded state, so they cannot match.
bool HeldLoaded(const CGameDataCtrl::Half& half, int32_t bank) {
    for (const CGameDataCtrl::Entry& e : half.entries)
        if (e.bank == bank && e.state == GAME_DATA_BANK_LOADED) return true;
    return false;
}

// The list must already have its closing -1, or the walk runs past the end.
bool InList(const int32_t* list, int32_t bank) {
    for (; *list != -1; ++list)
        if (*list == bank) return true;
    return false;
}

// Sorted, each bank once; numbers that name no bank are dropped. The count
// left.
int32_t SortedBanks(const int32_t* banks, int32_t count, int32_t* out) {
    // For example {7, -1, 3, 7} is copied as 7, 3, 7, sorted to 3, 7, 7 and cut to 3, 7, with 2
    // returned. The room at out must hold count numbers, since duplicates go only after the copy.
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (banks[i] == -1) continue;
        if (banks[i] < 0 || banks[i] >= DATA_BANK_COUNT) {
            PlErrorPrintf("[GameDataCtrl] bank %d of the list dropped: no such bank", banks[i]);
            continue;
        }
        out[n++] = banks[i];
    }
    // Sorting must come first, as std::unique removes only equal neighbours.
    std::sort(out, out + n);
    return int32_t(std::unique(out, out + n) - out);
}

}  // namespace

int32_t GameDataCtrlCreate() {
    // A second call leaves the existing instance and its lists untouched.
    if (g_gameDataCtrl != nullptr) return 0;
    g_gameDataCtrl = new (std::nothrow) CGameDataCtrl{};
    if (g_gameDataCtrl == nullptr) return 0;
    // Empty lists until the first list is set: a free or load before it does nothing.
    for (CGameDataCtrl::Half* half : {&g_gameDataCtrl->current, &g_gameDataCtrl->previous}) {
        half->releaseList[0] = half->keepList[0] = half->loadList[0] = -1;
    }
    return 1;
}

// No bank is released here; GameDataCtrlFreeAll has to run first for banks still held.
void GameDataCtrlDestroy() {
    delete g_gameDataCtrl;
    g_gameDataCtrl = nullptr;
}

const CGameDataCtrl* GameDataCtrlGet() { return g_gameDataCtrl; }

int32_t GameDataCtrlSetList(const int32_t* banks, int32_t count) {
    CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr) return 0;
    // Checked before anything is changed, so a refused list leaves the current one in force.
    if (count < 0 || count > CGameDataCtrl::kEntries || (count > 0 && banks == nullptr)) {
        PlErrorPrintf("[GameDataCtrl] bank list of %d numbers refused (at most %d)", count,
                      CGameDataCtrl::kEntries);
        return 0;
    }
    // Only one older list is remembered. The release list built below must be worked off by
    // GameDataCtrlFree before the next list is set, because those banks are no longer among the
    // entries and the next call would not find them.
    c->previous = c->current;
    CGameDataCtrl::Half& cur = c->current;
    cur = CGameDataCtrl::Half{};
    int32_t sorted[CGameDataCtrl::kEntries];
    cur.entryCount = SortedBanks(banks, count, sorted);

    // For example, with banks 3 and 7 loaded before and a new list of 7 and 9, bank 7 goes to the
    // keep list, 9 to the load list and 3 to the release list. One bank is then pending.
    int32_t keeps = 0, loads = 0, releases = 0;
    for (int32_t i = 0; i < cur.entryCount; ++i) {
        CGameDataCtrl::Entry& e = cur.entries[i];
        e.bank = sorted[i];
        if (HeldLoaded(c->previous, e.bank)) {
            e.state = GAME_DATA_BANK_LOADED;
            // Kept banks do not add to loadedCount. That count covers only the banks asked for
            // from the load list, and the readiness check uses it as an index into that list.
            cur.keepList[keeps++] = e.bank;
        } else {
            e.state = GAME_DATA_BANK_WANTED;
            cur.loadList[loads++] = e.bank;
            ++cur.pendingCount;
        }
    }
    // The keep and load lists are closed here, before the release pass below searches them.
    cur.keepList[keeps] = -1;
    cur.loadList[loads] = -1;
    for (int32_t i = 0; i < c->previous.entryCount; ++i) {
        const CGameDataCtrl::Entry& e = c->previous.entries[i];
        // Only banks marked loaded are released; one that was listed but never asked for holds
        // nothing to give back.
        if (e.state == GAME_DATA_BANK_LOADED && !InList(cur.keepList, e.bank) &&
            !InList(cur.loadList, e.bank))
            cur.releaseList[releases++] = e.bank;
    }
    cur.releaseList[releases] = -1;
    return 1;
}

int32_t GameDataCtrlLoad() {
    CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr) return 0;
    CGameDataCtrl::Half& cur = c->current;
    for (const int32_t* bank = cur.loadList; *bank != -1; ++bank) {
        CGameDataCtrl::Entry* e = FindEntry(cur, *bank);
        // A second load of the same list asks for nothing again.
        if (e == nullptr || e->state == GAME_DATA_BANK_LOADED) continue;
        // Loaded means that the load was asked for, not that the data has arrived;
        // GameDataCtrlIsReady answers that.
        e->state = GAME_DATA_BANK_LOADED;
        ++cur.loadedCount;
        --cur.pendingCount;
        DataBank_RequestLoad(kLoadRequester, *bank);
    }
    return 1;
}

int32_t GameDataCtrlFree() {
    CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr) return 0;
    CGameDataCtrl::Half& cur = c->current;
    for (const int32_t* bank = cur.releaseList; *bank != -1; ++bank) {
        CGameDataCtrl::Entry* e = FindEntry(cur, *bank);
        if (e != nullptr && e->state == GAME_DATA_BANK_LOADED) {
            e->state = GAME_DATA_BANK_NOT_LOADED;
            --cur.loadedCount;
        }
        DataBank_RequestRelease(kFreeRequester, *bank);
    }
    // Released once: a second free of the same list takes no reference
    // that another holder keeps.
    cur.releaseList[0] = -1;
    CJobQue::DoAllJobs();
    return 1;
}

int32_t GameDataCtrlIsReady() {
    const CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr || c->current.loadedCount <= 0) return 1;
    // Loads are asked for in list order, so the count minus 1 is the place of the latest one. With
    // 9 and 12 both asked for, the count is 2 and bank 12 is checked. A list with only kept banks
    // has a count of 0 and is ready at once.
    return DataBank_IsReady(c->current.loadList[c->current.loadedCount - 1]) ? 1 : 0;
}

int32_t GameDataCtrlGetUnreadableBank() {
    const CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr) return -1;
    // The count ends the walk at the banks already asked for, and kept banks are not looked at.
    for (int32_t i = 0; i < c->current.loadedCount && c->current.loadList[i] != -1; ++i) {
        const int32_t bank = c->current.loadList[i];
        if (DataBank_IsUnreachable(bank)) return bank;
    }
    return -1;
}

int32_t GameDataCtrlFreeAll() {
    CGameDataCtrl* c = g_gameDataCtrl;
    if (c == nullptr) return 0;
    CGameDataCtrl::Half& cur = c->current;
    // Goes through the entries rather than the load list, so kept banks are released as well. With
    // every entry marked not loaded, the next list finds nothing to keep or release and puts all
    // its banks in the load list.
    for (int32_t i = 0; i < cur.entryCount; ++i) {
        CGameDataCtrl::Entry& e = cur.entries[i];
        if (e.state == GAME_DATA_BANK_LOADED) DataBank_RequestRelease(kFreeAllRequester, e.bank);
        e.state = GAME_DATA_BANK_NOT_LOADED;
    }
    CJobQue::DoAllJobs();
    cur.pendingCount = 0;
    cur.loadedCount = 0;
    return 1;
}
