// Stands in for the event scenes' win-event variant counter.
#include "game/stage/event_scene_placeholder.h"

namespace {

// Keeps a variant number for the win event and models an event scene as a task that is over after
// its first Main. Both factories only store the kind, scene number and overlay flag; the set-up
// record is dropped unread.
int32_t g_winVariant = 0;

}  // namespace

int32_t EventSceneGetWinVariant() { return g_winVariant; }
void EventSceneSetPlaceholderWinVariant(int32_t variant) { g_winVariant = variant; }

// ---- Event scenes of the stage start and the game main ----------------------

TEventScene::TEventScene(MlTask* parent, int32_t kind, int32_t sceneNo, int32_t closeOverlay)
    : ApTask(parent), m_kind(kind), m_sceneNo(sceneNo), m_closeOverlay(closeOverlay) {}

TEventScene* TEventScene::Create(MlTask* parent, int32_t kind, int32_t, int32_t, int32_t sceneNo,
                                 const SEventSetup*, int32_t closeOverlay) {
    return new TEventScene(parent, kind, sceneNo, closeOverlay);
}

TEventScene* TEventScene::PlayEvent00(MlTask* parent, int32_t, int32_t kind, const SEventSetup*,
                                      int32_t closeOverlay) {
    return new TEventScene(parent, kind, -1, closeOverlay);
}

void TEventScene::Main() {
    m_ended = 1;
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

// Gives 1 only between construction and the first Main; null gives 0.
int TEventScene::CanSkip(const TEventScene* event) { return event != nullptr && event->m_ended == 0 ? 1 : 0; }

// Only answers the question: m_ended stays as it is, so the event still ends through Main.
TEventScene* TEventScene::Skip(TEventScene* event) { return CanSkip(event) != 0 ? event : nullptr; }

void TEventScene::Stop(TEventScene*) {}

void TEventScene::ClearFlag(TEventScene* event) {
    if (event != nullptr) event->m_closeOverlay = 0;
}

// Null reads as 0, the same as an event that has not ended yet.
int32_t TEventScene::GetState(const TEventScene* event) { return event != nullptr ? event->m_ended : 0; }
