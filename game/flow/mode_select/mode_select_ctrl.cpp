/*
 * Brings the mode select up in two stages: a loader task requests the region's sprite bank, waits
 * for it and fills a sprite list, then a screen task runs the choice on that list. The controller
 * polls the finished bit of each child and raises its own when the screen is done. It owns the
 * list, which both children merely borrow, so the list has to outlive their use of it.
 */
#include "game/flow/mode_select/mode_select_ctrl.h"

#include <new>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "board/device/mem_collector.h"
#include "game/flow/mode_select/mode_select_screen.h"
#include "game/flow/select_screen/select_list.h"
#include "game/sprite/list/spr_anim_list.h"

namespace {

constexpr int32_t kBankJapanese = 308;
constexpr int32_t kBankEnglish = 309;
constexpr int32_t kLastSceneJapanese = 29;
constexpr int32_t kLastSceneEnglish = 37;
constexpr int32_t kExtraScene = 1;
constexpr int32_t kFirstDigit = 9;
constexpr int32_t kDigits = 10;

// One order value per scene from 0 to the last, 30 and 38 in all. When a scene is added, raise the
// last-scene constant and insert its value at the same index; a value left out would silently
// become 0 at the end of the table.
constexpr int32_t kOrdersJapanese[kLastSceneJapanese + 1] = {
    4850, 3000, 4900, 4900, 4920, 4930, 4800, 5000, 2000, 3500, 3500, 3500, 3500, 3500, 3500,
    3500, 3500, 3500, 3500, 4500, 4500, 4000, 3900, 3500, 4000, 3500, 3900, 4940, 4950, 4800};
constexpr int32_t kOrdersEnglish[kLastSceneEnglish + 1] = {
    4850, 3000, 4900, 4900, 4920, 4930, 4800, 5000, 2000, 3500, 3500, 3500, 3500,
    3500, 3500, 3500, 3500, 3500, 3500, 4500, 4500, 4000, 3500, 3500, 3900, 3500,
    3500, 3500, 4000, 3500, 3500, 3500, 3500, 3500, 3900, 4940, 4950, 4800};

bool ModeSelectEnglish() { return GetRegion() != 0; }

bool ModeSelectBuildList(CSprAnimList* list) {
    int32_t special[kFirstDigit + kDigits];
    // Entries 9 to 18, the ten digits, are marked with their own number and entries 0 to 8 with
    // -1.
    for (int32_t k = 0; k < kFirstDigit + kDigits; ++k) special[k] = k >= kFirstDigit ? k : -1;
    const int32_t extra[1] = {kExtraScene};
    const bool english = ModeSelectEnglish();
    return SelectBuildList(list, ModeSelectBank(), 0, english ? kLastSceneEnglish : kLastSceneJapanese,
                           english ? kOrdersEnglish : kOrdersJapanese, extra, 1, special, kFirstDigit + kDigits);
}

}  // namespace

// Worked out from the region on each call. The request, the readiness check, the list build and
// the release all use it, so the region must not change in between, or the release would name
// another bank.
int32_t ModeSelectBank() { return ModeSelectEnglish() ? kBankEnglish : kBankJapanese; }
// The screen uses this entry and the two after it, so the highest is 29 or 37, exactly the last
// scene of the region's list.
int32_t ModeSelectEntryA() { return ModeSelectEnglish() ? 35 : 27; }

TGameModeSelectLoad::TGameModeSelectLoad(MlTask* parent, CSprAnimList* list) : ApTask(parent), m_list(list) {}

void TGameModeSelectLoad::Main() {
    switch (m_state) {
        case 0:
            SelectRequestBank("void TGameModeSelectLoad::Main()", ModeSelectBank());
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 2;
            break;
        case 2:
            if (!SelectBankReady(ModeSelectBank())) break;
            // The halfway start is set only on a list that was built, but the loader finishes
            // either way, so a failed build does not hold up the controller.
            if (ModeSelectBuildList(m_list)) SelectEntrySetHalfway(m_list, m_list->GetRangeCount());
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 3;
            break;
        default:
            break;
    }
}

TGameModeSelectCtrl* TGameModeSelectCtrl::Create(MlTask* parent) { return new TGameModeSelectCtrl(parent); }

TGameModeSelectCtrl::TGameModeSelectCtrl(MlTask* parent) : ApTask(parent) {
    CMemCollector::Collect();
    Fade_OutToBlack(0);
}

TGameModeSelectCtrl::~TGameModeSelectCtrl() {
    SelectReleaseBank("TGameModeSelectCtrl::~TGameModeSelectCtrl()", ModeSelectBank());
    delete m_list;
}

void TGameModeSelectCtrl::Main() {
    switch (m_state) {
        case 0:
            // This can yield null, and the pointer is passed on as it is; the screen tests it
            // before asking for the range count.
            m_list = new (std::nothrow) CSprAnimList;
            m_loader = new TGameModeSelectLoad(this, m_list);
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            break;
        case 1:
            // The screen is made only after the loader has finished, since until then the list has
            // not been filled.
            if (m_loader == nullptr || (m_loader->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) break;
            m_loader->Kill();
            m_loader = nullptr;
            m_screen = new TGameModeSelectScreen(this, m_list);
            m_state = 2;
            break;
        case 2:
            if (m_screen == nullptr || (m_screen->GetStatusWord() & ML_TASK_STATUS_FINISHED) == 0) break;
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
            m_state = 3;
            break;
        default:
            break;
    }
}
