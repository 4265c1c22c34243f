/*
 * Wraps the sprite entries, input, timer, music and data banks that a choosing screen needs. Every
 * entry helper goes through SelectEntry and does nothing when the list or the entry is missing, so
 * a screen can run without its pictures. The expected order is to request a bank, poll
 * SelectBankReady, build the list, then tick and draw its entries each frame. SelectStartTimer
 * starts the game timer that SelectConfirmed later reads as a forced choice.
 */
#include "game/flow/select_screen/select_list.h"

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/sprite/timer/tc_spr_timer.h"
#include "game/sprite/list/spr_anim_list.h"
#include "graphics/sprite/player/spr_player.h"
#include "game/sprite/sight/spr_holder.h"
#include "graphics/lib/math/qv_matrix.h"
#include "sound/manager/sound_manager.h"

namespace {

constexpr int32_t kSelectMusic = 17;
constexpr float kSelectMusicVolume = 0.8f;
constexpr float kSelectNarrowTop = 48.0f;
constexpr float kTimerDepth = 3000.0f;
constexpr int32_t kTimerMode = 1;

}  // namespace

CSprPlayer* SelectEntry(const CSprAnimList* list, int32_t i) {
    if (list == nullptr) return nullptr;
    const SSprPair* e = list->GetEntry(i);
    return e != nullptr ? e->player : nullptr;
}

void SelectEntryStart(const CSprAnimList* list, int32_t i, int32_t animation, bool loop) {
    CSprPlayer* p = SelectEntry(list, i);
    if (p == nullptr) return;
    p->SetAnimation(animation);
    p->SetLoop(loop);
    p->SetFrame(0.0f);
    // The pose is evaluated at once so that a draw before the first tick already shows frame 0 of
    // the new animation.
    p->Evaluate(true);
}

void SelectEntryPlayOnce(const CSprAnimList* list, int32_t i) {
    CSprPlayer* p = SelectEntry(list, i);
    if (p != nullptr) p->SetLoop(false);
}

void SelectEntryTick(const CSprAnimList* list, int32_t i) {
    CSprPlayer* p = SelectEntry(list, i);
    if (p == nullptr) return;
    // Advances by a fixed 1, not by SelectFrameStep, so the pictures do not follow the scaled step
    // that the confirmed wait uses.
    p->TickLife(1.0f);
    p->Evaluate(false);
}

bool SelectEntryAtEnd(const CSprAnimList* list, int32_t i) {
    const CSprPlayer* p = SelectEntry(list, i);
    // Only an animation that does not loop is sure to stay at its end. A missing entry reports the
    // end, so that a screen waiting on it cannot hang.
    return p == nullptr || p->GetFrame() >= float(p->GetAnimLength());
}

void SelectEntrySetHalfway(const CSprAnimList* list, int32_t i) {
    CSprPlayer* p = SelectEntry(list, i);
    if (p == nullptr) return;
    p->SetFrame(float(p->GetAnimLength()) * 0.5f);
    p->Evaluate(true);
}

void SelectEntryDraw(const CSprAnimList* list, int32_t i, const QvMatrix* matrix) {
    CSprPlayer* p = SelectEntry(list, i);
    if (p != nullptr) p->Draw(matrix != nullptr ? matrix : &kQvMtxIdentity);
}

void SelectEntryDrawAt(const CSprAnimList* list, int32_t i, float x, float y) {
    QvMatrix m = kQvMtxIdentity;
    // Elements 12 and 13 hold the x and y translation; the rest stays identity.
    m.m[12] = x;
    m.m[13] = y;
    SelectEntryDraw(list, i, &m);
}

float SelectFrameStep() { return CFrameTimer::GetScaledStep(); }

InputFrame SelectInput() {
    InputFrame input{};
    PlayerSync::GetInput(&input, 0);
    return input;
}

int32_t SelectHalfOf(const InputFrame& input) {
    if (input.onScreen == 0) return -1;
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    // The middle belongs to the first half: in a window 640 wide, x = 320 gives 0 and 321 gives 1.
    return input.x <= width / 2 ? 0 : 1;
}

bool SelectConfirmed(const InputFrame& input) {
    // The exact comparison relies on the timer stopping at 0; a time left that is merely small
    // does not confirm.
    return input.triggerPressed != 0 || GameTimerGetRemain() == 0.0f;
}

// The wait is tested before it is reduced: with 2 left and a step of 1, two calls return false and
// the third starts the fade. The wait keeps falling, so a further call would start the fade again;
// the caller should move on after the first true.
bool SelectWaitThenFadeOut(float* wait) {
    const bool done = *wait <= 0.0f;
    if (done) Fade_OutToBlack(15);
    *wait -= SelectFrameStep();
    return done;
}

void SelectStartMusicAndSight() {
    int32_t file = -1;
    // Leaves the music alone when it is already playing, so going from one select screen to the
    // next does not restart it. The volume is set in both cases.
    if (SoundGetCurrentBgm(&file) == 0 || file != kSelectMusic) SoundBgmPlay(kSelectMusic);
    SoundSetBgmVolume(kSelectMusicVolume);
    SprHolderSetVisible(1);
    SprHolderSetTarget(1);
    SprHolderSetMode(1);
}

MlTask* SelectStartTimer(MlTask* parent, float seconds) {
    const TCSprInfo info{0.0f, CBackupMgr::IsNarrowScreen() != 0 ? kSelectNarrowTop : 0.0f, kTimerDepth};
    const int32_t record[1] = {kTimerMode};  // the record's seconds word is unread
    MlTask* timer = new TCSprTimer(parent, &info, record, 0);
    // Sets the limit before the start, so that the countdown runs from the seconds given here and
    // not from an earlier limit.
    GameTimerSetLimit(seconds);
    GameTimerStart();
    return timer;
}

void SelectRequestBank(const char* requester, int32_t bank) { DataBank_RequestLoad(requester, bank); }
void SelectReleaseBank(const char* requester, int32_t bank) { DataBank_RequestRelease(requester, bank); }
bool SelectBankReady(int32_t bank) {
    // A bank that never comes counts as ready: the list is not built and the
    // screen goes on without its pictures.
    return DataBank_Await(bank, "[Select]", "the screen goes on without its pictures") !=
           DATA_BANK_AWAIT_LOADING;
}

// The bank must hold the texture list and the texture directly after the last sprite item: for
// items 0 to 9 they are items 10 and 11.
bool SelectBuildList(CSprAnimList* list, int32_t bank, int32_t first, int32_t last, const int32_t* drawOrders,
                     const int32_t* extraItems, int32_t extraCount, const int32_t* specialItems,
                     int32_t specialCount) {
    if (list == nullptr) return false;
    SSprAnimListInfo info{};
    info.bank = bank;
    info.firstItem = first;
    info.lastItem = last;
    info.texListItem = last + 1;
    info.textureItem = last + 2;
    info.animation = 0;
    info.unused = -1;
    info.drawOrders = drawOrders;
    info.extraItems = extraItems;
    info.extraCount = extraCount;
    info.specialItems = specialItems;
    info.specialCount = specialCount;
    return list->Build(info) != 0;
}
