/*
 * Runs the character select and then, outside versus, the practice select, as a chain of child
 * tasks. For each screen the controller makes an empty list, a loader fills it from its sprite
 * bank, and the screen then works on the same list. Control passes by polling: a child raises its
 * FINISHED bit, and the controller kills it, clears the pointer and starts the next one. The
 * controller owns both lists, while loaders and screens only borrow them, so a list is released
 * after its screen is killed. The choice itself travels through the game data, not through the
 * tasks.
 */
#include "game/flow/chara_select/player_select_ctrl.h"

#include <new>

#include "engine/fade/fade.h"
#include "board/device/mem_collector.h"
#include "game/flow/chara_select/player_select_screen.h"
#include "game/flow/chara_select/player_select_slots.h"
#include "game/flow/chara_select/practice_select_screen.h"
#include "game/flow/game_data/game_data.h"
#include "game/flow/select_screen/select_list.h"
#include "game/result/ranking/ranking_screen.h"
#include "game/sprite/list/spr_anim_list.h"

namespace {

// Index of the last entry, not a count, so arrays indexed by entry need one more element.
constexpr int32_t kCharacterLast = 132;
constexpr int32_t kCharacterExtra = 49;
constexpr int32_t kPracticeLast = 5;
constexpr int32_t kPracticeExtra = 3;
constexpr int32_t kPracticeOrders[kPracticeLast + 1] = {5000, 4700, 4800, 4900, 4700, 4800};
constexpr int32_t kPlayOnce[] = {130, 5,  10, 19, 16, 13, 22, 25, 28, 118, 119, 120, 121, 74, 73,
                                 81,  80, 97, 96, 92, 91, 87, 86, 102, 101, 108, 106, 113, 112};

struct OrderRange {
    int32_t first, last, order;
};
// Both ends of a range are inclusive. Entries 11 to 28, 53 to 70 and 84 to 103 are absent here
// because CharacterOrders fills them by pattern; a new range must not overlap those, or the loops
// overwrite it.
constexpr OrderRange kCharacterOrderRanges[] = {
    {0, 0, 4500},     {1, 1, 4450},     {2, 3, 4500},     {4, 4, 4550},     {5, 5, 3000},
    {6, 6, 4450},     {7, 8, 4500},     {9, 9, 4550},     {10, 10, 3000},   {29, 29, 4970},
    {30, 30, 5000},   {31, 32, 4800},   {33, 37, 4500},   {38, 38, 4450},   {39, 40, 4500},
    {41, 41, 4280},   {42, 44, 4200},   {45, 48, 4250},   {49, 49, 2000},   {50, 51, 4800},
    {52, 52, 4600},   {71, 72, 4990},   {73, 74, 4980},   {75, 75, 4975},   {76, 76, 4400},
    {77, 77, 4940},   {78, 79, 4990},   {80, 81, 4980},   {82, 82, 4975},   {83, 83, 4400},
    {104, 105, 4990}, {106, 106, 4980}, {107, 107, 4975}, {108, 108, 4980}, {109, 109, 4975},
    {110, 111, 4990}, {112, 113, 4980}, {114, 114, 4975}, {115, 117, 4700}, {118, 121, 4200},
    {122, 129, 4500}, {130, 130, 2900}, {131, 132, 4800},
};

// The character list's draw orders by entry.
void CharacterOrders(int32_t out[kCharacterLast + 1]) {
    for (const OrderRange& r : kCharacterOrderRanges)
        for (int32_t i = r.first; i <= r.last; ++i) out[i] = r.order;
    // Six groups of three: g = 11 gives entry 11 order 4450, entry 12 order 4500 and entry 13
    // order 3000, and the last group, g = 26, ends at entry 28.
    for (int32_t g = 11; g <= 26; g += 3) {
        out[g] = 4450;
        out[g + 1] = 4500;
        out[g + 2] = 3000;
    }
    for (int32_t i = 53; i <= 70; ++i) out[i] = i % 2 == 1 ? 4300 : 4350;
    constexpr int32_t kGroup[5] = {4990, 4990, 4980, 4980, 4975};
    // Four groups of five, starting at 84, 89, 94 and 99. For g = 89, entries 89 and 90 get 4990,
    // 91 and 92 get 4980, and 93 gets 4975.
    for (int32_t g = 84; g <= 99; g += 5)
        for (int32_t k = 0; k < 5; ++k) out[g + k] = kGroup[k];
}

// A null child counts as unfinished, so the controller keeps waiting instead of reading through
// the pointer.
bool SelectChildFinished(const MlTask* task) {
    return task != nullptr && (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0;
}

}  // namespace

TGamePlayerSelectLoad::TGamePlayerSelectLoad(MlTask* parent, CSprAnimList* list, int32_t practice)
    : ApTask(parent), m_list(list), m_practice(practice) {}

// Requests the bank once, then polls each frame until it is ready and builds the list in that same
// frame. State 1 is not used; state 3 falls to the default and does nothing until the controller
// kills the task.
void TGamePlayerSelectLoad::Main() {
    const int32_t bank = m_practice != 0 ? PRACTICE_SELECT_BANK : PLAYER_SELECT_BANK;
    switch (m_state) {
        case 0:
            SelectRequestBank(m_practice != 0 ? "void TGamePracticeSelectLoad::Main()"
                                              : "void TGamePlayerSelectLoad::Main()",
                              bank);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 2;
            break;
        case 2: {
            if (!SelectBankReady(bank)) break;
            bool built = false;
            if (m_practice != 0) {
                const int32_t extra[1] = {kPracticeExtra};
                built = SelectBuildList(m_list, bank, 0, kPracticeLast, kPracticeOrders, extra, 1, nullptr, 0);
            } else {
                int32_t orders[kCharacterLast + 1] = {};
                CharacterOrders(orders);
                const int32_t extra[1] = {kCharacterExtra};
                built = SelectBuildList(m_list, bank, 0, kCharacterLast, orders, extra, 1, nullptr, 0);
                // Entries can only be switched to play once after the list has been built.
                if (built)
                    for (int32_t e : kPlayOnce) SelectEntryPlayOnce(m_list, e);
            }
            // The index equal to the range count is the one the character screen draws and ticks
            // right after entry 49.
            if (built) SelectEntrySetHalfway(m_list, m_list->GetRangeCount());
            // Raised whether or not the build succeeded, so the controller moves on to the screen
            // in either case.
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 3;
            break;
        }
        default:
            break;
    }
}

TGamePlayerSelectCtrl* TGamePlayerSelectCtrl::Create(MlTask* parent, void* option) {
    return new TGamePlayerSelectCtrl(parent, option);
}

// The display goes black here and stays under the loading; the character screen fades it back in
// from its own set-up.
TGamePlayerSelectCtrl::TGamePlayerSelectCtrl(MlTask* parent, void* option) : ApTask(parent), m_option(option) {
    CMemCollector::Collect();
    Fade_OutToBlack(0);
}

// Covers a controller killed partway. After a normal run both pointers are already null and these
// calls do nothing.
TGamePlayerSelectCtrl::~TGamePlayerSelectCtrl() {
    ReleaseList(m_characterList, PLAYER_SELECT_BANK, "TGamePlayerSelectCtrl::~TGamePlayerSelectCtrl()");
    ReleaseList(m_practiceList, PRACTICE_SELECT_BANK, "TGamePlayerSelectCtrl::~TGamePlayerSelectCtrl()");
}

// Takes the pointer by reference so that it can null the member, which keeps a second call from
// releasing the bank or deleting the list again.
void TGamePlayerSelectCtrl::ReleaseList(CSprAnimList*& list, int32_t bank, const char* requester) {
    if (list == nullptr) return;
    SelectReleaseBank(requester, bank);
    delete list;
    list = nullptr;
}

void TGamePlayerSelectCtrl::Main() {
    switch (m_state) {
        case 0:
            m_characterList = new (std::nothrow) CSprAnimList;
            m_loader = new TGamePlayerSelectLoad(this, m_characterList, 0);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            if (!SelectChildFinished(m_loader)) break;
            m_loader->Kill();
            m_loader = nullptr;
            m_screen = new TGamePlayerSelectScreen(this, m_option, m_characterList);
            m_state = 2;
            break;
        case 2:
            if (!SelectChildFinished(m_screen)) break;
            m_screen->Kill();
            m_screen = nullptr;
            // The character bank goes before the practice loader is created, so this controller
            // does not hold both at once.
            ReleaseList(m_characterList, PLAYER_SELECT_BANK, "void TGamePlayerSelectCtrl::Main()");
            if (GameDataGetStatus(GAME_STATUS_VERSUS) != 0) {
                RankingRequestKind(0);
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                break;
            }
            // The kind follows the confirmed character: character 2 asks for kind 7, character 6
            // for kind 10. Versus asks for 0 above and ends without a practice select.
            RankingRequestKind(SelectRankingKind(GameDataGetStatus(GAME_STATUS_CHARACTER)));
            m_practiceList = new (std::nothrow) CSprAnimList;
            m_loader = new TGamePracticeSelectLoad(this, m_practiceList);
            m_state = 3;
            break;
        case 3:
            if (!SelectChildFinished(m_loader)) break;
            m_loader->Kill();
            m_loader = nullptr;
            m_screen = new TGamePracticeSelectScreen(this, m_practiceList);
            m_state = 4;
            break;
        case 4:
            if (!SelectChildFinished(m_screen)) break;
            m_screen->Kill();
            m_screen = nullptr;
            ReleaseList(m_practiceList, PRACTICE_SELECT_BANK, "void TGamePlayerSelectCtrl::Main()");
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            break;
        default:
            break;
    }
    // The branches that finish leave m_state alone; this moves it to 5, which no case handles, so
    // later frames do nothing.
    if ((GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0) m_state = 5;
}
