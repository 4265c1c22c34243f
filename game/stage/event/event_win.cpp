// The shared win event of bank 188: the effect and its duration chosen by
// player 0's character type and a variant that advances with every win.
#include <iterator>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/stage/event/event_scene.h"
#include "game/stage/event_actor/event_actor.h"

namespace {

// Holds the variant of the latest win, so that the next one moves on by one. It outlives the event
// scenes, and PlayEvent00 changes it only when the start effect is 0, which is kind 0's case.
int32_t g_winVariant = 0;

constexpr int32_t kTypes = 11;
constexpr int32_t kVariants = 3;
constexpr int32_t kEffects[kTypes][kVariants] = {{0, 1, 2},    {3, 4, 5},    {6, 7, 8},    {9, 10, 11},
                                                  {13, 14, 12}, {16, 17, 15}, {18, 19, 20}, {21, 22, 23},
                                                  {21, 22, 23}, {0, 0, 0},    {0, 0, 0}};
constexpr float kDurations[kTypes][kVariants] = {{360, 360, 320}, {360, 360, 340}, {600, 380, 360}, {380, 300, 340},
                                                  {300, 320, 340}, {500, 400, 300}, {440, 320, 340}, {600, 600, 460},
                                                  {600, 600, 460}, {600, 600, 460}, {600, 600, 460}};
constexpr int32_t kMotionSets[kVariants] = {4, 5, 6};

// Start effect and countdown use of kinds 0..5.
struct WinStart {
    int32_t effect;
    int32_t countdown;
};
// Indexed by the event kind. A countdown of 0 or more switches the timer on; its length comes from
// kDurations, not from this value.
constexpr WinStart kStarts[] = {{0, 1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}};

constexpr int32_t kWinDataItem = 0;
constexpr int32_t kWinResourceItem = 1;

}  // namespace

int32_t EventSceneGetWinVariant() { return g_winVariant; }
// Stores the value as given. The next win adds one before it takes the remainder, so setting -1
// makes that win use variant 0.
void EventSceneSetWinVariant(int32_t variant) { g_winVariant = variant; }

TEventScene* TEventScene::PlayEvent00(MlTask* parent, int32_t, int32_t kind, const SEventSetup* setup,
                                      int32_t closeOverlay) {
    const SEventSetup none = {nullptr, 0, 0, 0, 0, -1, 0};
    const SEventSetup& s = setup != nullptr ? *setup : none;
    const WinStart start = kind >= 0 && kind < int32_t(std::size(kStarts)) ? kStarts[kind] : WinStart{-1, -1};
    int32_t effect = start.effect;
    TEventActor::EnableCamera();
    if (kind == 2 || kind == 3) {
        const int32_t types[2] = {s.typeA, s.typeB};
        TEventActor::LoadTypeSprites(2, types);
        effect = -1;
    }
    // A type outside the table plays as type 0.
    const int32_t type = s.typeA >= 0 && s.typeA < kTypes ? s.typeA : 0;
    int32_t variant = g_winVariant;
    // For type 4 with the stored variant 0, the variant becomes 1, the effect 14, the motion set 5
    // and the duration 320. After variant 2 the remainder leads back to 0.
    if (effect == kEffects[0][0]) {
        variant = (g_winVariant + 1) % kVariants;
        g_winVariant = variant;
        effect = kEffects[type][variant];
        if (CZp* own = CCharaMgr::GetPlayerChara(0)) own->SetMotionRequest(kMotionSets[variant]);
    }
    if (kind == 0) {
        if (CZp* other = CCharaMgr::GetPlayerChara(1)) other->SetDisp(0);
    }
    TEventScene* event = new TEventScene(parent, kind, -1, -1.0f, setup, 0, closeOverlay);
    if (start.countdown >= 0) {
        event->m_countdownOn = 1;
        event->m_countdown = kDurations[type][variant];
    }
    // Scene data can be taken only from a loaded bank, and an event that already has its data is
    // left alone. CreateInstances comes last so that it runs after any load, and it runs even when
    // nothing was loaded.
    if (DataBank_IsLoaded(kWinBank) && event->m_loaded == 0) {
        event->LoadSceneA(kWinBank, kWinDataItem, kWinResourceItem, event->ResourceVariant());
    }
    event->CreateInstances(effect, -1);
    return event;
}
