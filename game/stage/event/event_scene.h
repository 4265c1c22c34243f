// An event scene: a short authored cut scene played in the middle of play.
// An effect scene of the authoring tool animates the camera, the two
// fighters, their attachments and extra props; play is suspended (for
// events drawn off-screen), the acting characters are held and posed by the
// scene, the game camera follows the scene's camera and the event's 2-D
// cut-ins play on top. When the scene's effects end, or the caller stops
// it, the event restores characters and play and reports itself finished.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/event/event_setup.h"

class CAvpDiamante;
class CSceneEffect;
class CZp;
class CZpPartModel;
class LckObjectNode;

class TEventScene : public ApTask {
public:
    static constexpr int32_t kObjects = 16;
    static constexpr int32_t kFirstObjectId = 100;
    static constexpr int32_t kWinBank = 188;
    static constexpr int32_t kOffscreenPass = 0;
    static constexpr int32_t kOffscreenSize = 1024;
    // Light sets: the event's own, and the off-screen pictures' two.
    static constexpr int32_t kLightEvent = 6;
    static constexpr int32_t kLightEventA = 8;
    static constexpr int32_t kLightEventB = 9;

    // Flag word bits.
    enum : uint32_t { kFlagEnded = 1u, kFlagReleased = 2u };

    // Creates, loads and starts the event of the scene's slot for `kind`;
    // row and eventNo are where the caller found sceneNo in the stage table.
    static TEventScene* Create(MlTask* parent, int32_t kind, int32_t row, int32_t eventNo, int32_t sceneNo,
                               const SEventSetup* setup, int32_t closeOverlay);
    // The shared win event of bank 188, its effect chosen by player 0's
    // character type and the next variant.
    static TEventScene* PlayEvent00(MlTask* parent, int32_t ignored, int32_t kind, const SEventSetup* setup,
                                    int32_t closeOverlay);

    // The skip time lies at least two frame steps ahead.
    static int CanSkip(const TEventScene* event);
    // The event when it could be skipped (the voices stopped, the next Main
    // jumps), else null.
    static TEventScene* Skip(TEventScene* event);
    // The voices stopped; the next Main ends the event.
    static void Stop(TEventScene* event);
    // The screen overlay stays open after the event.
    static void ClearFlag(TEventScene* event);
    // 1 once the event has ended.
    static int32_t GetState(const TEventScene* event);
    // Ends the event once: play resumed (off-screen events), gimmicks
    // marked, the actors released and the players' characters restarted.
    static void End(TEventScene* event);

    // Viewport (0, 0, width, height), centre, render targets, and the pass
    // camera at (0, 0, 200) looking at the origin.
    static void SetupOffscreenPass(int32_t pass, int32_t width, int32_t height, int32_t targetWidth,
                                   int32_t targetHeight, float aspect);
    static void ReleaseOffscreenPass(int32_t pass);

    TEventScene(MlTask* parent, int32_t kind, int32_t sceneNo, float skipTime, const SEventSetup* setup,
                int32_t onFlag, int32_t closeOverlay);
    ~TEventScene() override;
    TEventScene(const TEventScene&) = delete;
    TEventScene& operator=(const TEventScene&) = delete;

    void Main() override;
    void MainPost() override;
    void Draw() override;
    void Finish() override;

    // Both scenes from the bank (the sprite variant when its items are set).
    void LoadScenes(int32_t bank, int32_t abd, int32_t abr, int32_t sprAbd, int32_t sprAbr);
    // The instances of the loaded scenes: 1, or 0 when nothing was made.
    int32_t CreateInstances(int32_t startA, int32_t startC);

    int32_t GetKind() const { return m_kind; }
    int32_t GetSceneNo() const { return m_sceneNo; }
    int32_t GetCloseOverlay() const { return m_closeOverlay; }
    uint32_t GetFlags() const { return m_flags; }
    int32_t IsLoaded() const { return m_loaded; }
    int32_t IsFinished() const { return m_finished; }
    int32_t IsOffscreen() const { return m_offscreen; }
    float GetElapsed() const { return m_elapsed; }
    float GetTotalTime() const { return m_totalTime; }
    float GetCountdown() const { return m_countdown; }
    int32_t IsCountdownOn() const { return m_countdownOn; }
    float GetSkipTime() const { return m_skipTime; }
    CAvpDiamante* GetSceneA() const { return m_sceneA; }
    CSceneEffect* GetEffectA() const { return m_fxA; }
    CSceneEffect* GetEffectB() const { return m_fxB; }
    CSceneEffect* GetEffectC() const { return m_fxC; }
    LckObjectNode* GetObject(int32_t i) const { return i >= 0 && i < kObjects ? m_objects[i] : nullptr; }

private:
    // The character listed under the area number (0: none), and its
    // attachment n as a part model.
    static CZp* ActorChara(int32_t area);
    static CZpPartModel* Attachment(CZp* chara, int32_t n);
    void HoldActors();
    void ReleaseActors();
    // Player 0's character type for a per-character event drawn off-screen
    // in the alternative costume, else -1.
    int32_t ResourceVariant() const;
    void LoadSceneA(int32_t bank, int32_t abd, int32_t abr, int32_t variant);
    void PlaceEffects(const float* world);
    void AdvanceEffects(float step);
    void ExecuteEffects();
    void SkipStep(float step);
    void FollowCamera();
    void ApplyPoses();
    void QueueFullScreenPicture();
    void React();

    uint32_t m_flags = 0;
    int32_t m_sceneNo = -1;
    CAvpDiamante* m_sceneA = nullptr;
    int32_t m_hasSceneB = 0;
    CAvpDiamante* m_sceneB = nullptr;
    CSceneEffect* m_fxA = nullptr;
    CSceneEffect* m_fxB = nullptr;
    CSceneEffect* m_fxC = nullptr;
    int32_t m_loaded = 0;
    float m_placement[16] = {};
    int32_t m_kind = 0;
    LckObjectNode* m_objects[kObjects] = {};
    int32_t m_finished = 0;
    int32_t m_offscreen = 0;
    int32_t m_closeOverlay = 0;
    int32_t m_actorIndexA = 0;
    int32_t m_actorIndexB = 0;
    float m_totalTime = 0.0f;
    float m_countdown = -1.0f;
    int32_t m_countdownOn = 0;
    float m_skipTime = -1.0f;
    int32_t m_skipRequested = 0;
    int32_t m_stopRequested = 0;
    float m_elapsed = 0.0f;
    int32_t m_ended = 0;
    int32_t m_endedByEnd = 0;
};

// The shared win event's variant counter (0 before the first win event).
int32_t EventSceneGetWinVariant();
void EventSceneSetWinVariant(int32_t variant);
