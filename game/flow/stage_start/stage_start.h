// The opening of a stage each time play begins on it: the story's opening
// events or, in a versus match's first battle, the cameras' flight over the
// stage; then the play positions, the versus battle banner, the start mark
// and the game timer. The game main waits for its finished bit, and tells it
// by bit 0x10 when the loading cover may open.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CZp;
class TEventScene;
class TCSprTarget;
class TCSprBattleBanner;
class TStageIntroCamera;
class TCamera;
class TDrawTask;

constexpr uint32_t STAGE_START_COVER_OPEN = 0x10;  // set by the parent
constexpr int32_t STAGE_START_MARK_KIND = 12;
constexpr float STAGE_START_FAR_CLIP = 5000.0f;

// The start record the game main gives.
struct StageStartRecord {
    int32_t versus;       // play mode (status byte 2) non-zero
    int32_t stage;        // status byte 8
    int32_t unused;
    int32_t secondEvent;  // play the previous mission's kind-7 event first
    int32_t openingEvent; // story: the scene has an event of slot 6
    int32_t position;     // story: the mission position (status byte 19)
};

class TStageStart : public ApTask {
public:
    TStageStart(MlTask* parent, const StageStartRecord& record);
    ~TStageStart() override;
    // Null when allocation fails.
    static TStageStart* Create(MlTask* parent, const StageStartRecord& record);
    void Main() override;

    int32_t GetState() const { return m_state; }
    TEventScene* GetEvent() const { return m_event; }
    TStageIntroCamera* GetIntroCamera() const { return m_introCamera; }
    TCSprTarget* GetStartMark() const { return m_startMark; }
    TCSprBattleBanner* GetBanner() const { return m_banner; }
    // Missions with flag 0x100 park the second character after the event:
    // suspended, far above the stage, out of play.
    static void ParkSecondCharacter();
    static bool IsParked(const CZp* chara);

private:
    void CreateEvent(int32_t kind);
    void RunEvents();
    static bool StartPressed(int32_t slot);

    StageStartRecord m_record;
    int32_t m_frames = 0;
    int32_t m_state = 0;
    int32_t m_nextState = 0;
    TEventScene* m_event = nullptr;
    TStageIntroCamera* m_introCamera = nullptr;
    TCSprTarget* m_startMark = nullptr;
    TCSprBattleBanner* m_banner = nullptr;
    int32_t m_cameraKillDone = 0;
};

// The flight of both players' cameras over the stage in a versus match's
// first battle (camera state 16); on the desert stage with its dressing.
class TStageIntroCamera : public ApTask {
public:
    static constexpr int32_t kDesertBank = 467;  // "stage_desert"
    static constexpr int32_t kDesertStage = 2;
    static constexpr int32_t kDressingNumber = 7;

    TStageIntroCamera(MlTask* parent, int32_t stage, int32_t variant);
    ~TStageIntroCamera() override;
    void Main() override;

    int32_t GetState() const { return m_state; }
    // The desert dressing: drawn by a child task from the cached desert scene.
    TDrawTask* GetDressing() const { return m_dressing; }

private:
    void BeginFlight();
    void ReleaseDressingScene();

    int32_t m_frames = 0;
    int32_t m_stage;
    int32_t m_variant;
    TCamera* m_cameras[2] = {};
    int32_t m_state = 0;
    TDrawTask* m_dressing = nullptr;  // a child: dies with the flight
    // The cache entry the dressing is drawn from, held until the dressing
    // has gone (the set-up's reference may go first); -1: none held.
    int32_t m_dressingItem = -1;
};
