// Stands in for the event scenes until they are built: the shared win
// event's variant counter (0 until a test sets it).
#pragma once

#include <cstdint>

int32_t EventSceneGetWinVariant();
void EventSceneSetPlaceholderWinVariant(int32_t variant);

// ---- Event scenes of the stage start and the game main ----------------------
// An event scene that has ended and finished as soon as it is made: its first
// Main reports the end (GetState 1) and sets the finished bit.
#include "framework/task/task.h"

// The caller's set-up record.
struct SEventSetup {
    const float* placement;  // 16 floats, or null for the identity
    uint32_t flags;
    int32_t actorA;
    int32_t typeA;
    int32_t actorB;
    int32_t typeB;
    int32_t stage;
};

class TEventScene : public ApTask {
public:
    TEventScene(MlTask* parent, int32_t kind, int32_t sceneNo, int32_t closeOverlay);
    static TEventScene* Create(MlTask* parent, int32_t kind, int32_t row, int32_t eventNo, int32_t sceneNo,
                               const SEventSetup* setup, int32_t closeOverlay);
    // The shared win event (scene -1).
    static TEventScene* PlayEvent00(MlTask* parent, int32_t ignored, int32_t kind, const SEventSetup* setup,
                                    int32_t closeOverlay);
    void Main() override;

    static int CanSkip(const TEventScene* event);
    // The event when it could be skipped, else null.
    static TEventScene* Skip(TEventScene* event);
    static void Stop(TEventScene* event);
    static void ClearFlag(TEventScene* event);
    // 1 once the event has ended.
    static int32_t GetState(const TEventScene* event);

    int32_t GetKind() const { return m_kind; }
    int32_t GetSceneNo() const { return m_sceneNo; }
    int32_t GetCloseOverlay() const { return m_closeOverlay; }

private:
    int32_t m_kind;
    int32_t m_sceneNo;
    int32_t m_closeOverlay;
    int32_t m_ended = 0;
};
