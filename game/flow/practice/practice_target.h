// The practice target: the guided practice mission against the training
// dummy. Once the mission starts it walks the player through twelve lessons:
// for each it shows the instruction, hands the dummy's computer player the
// lesson's thinking pattern and watches the player's and the dummy's action
// states until the lesson's condition is met (or 1200 frames pass), then
// shows the result and moves on. The three shooting lessons draw their
// target's marker with a pulsing highlight. START quits the practice. It is
// also the dummy's hit listener (a hit on the dummy counts for lesson 1).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/collision/collider/hit_receiver.h"
#include "game/flow/practice/practice_lessons.h"

class CGimBase;
class CSprTexList;
class HyObject;
class HyTexture;
class TCtrlGenerate;
class TPracticeSprite;

class TPracticeTarget : public ApTask, public CHitReceiver {
public:
    enum : int32_t { kSetUp = 0, kWaitStart, kLessons };
    static constexpr float kGiveUpFrames = 1200.0f;
    static constexpr float kNextLessonFrames = 180.0f;
    static constexpr float kResultFrames = 300.0f;
    static constexpr int32_t kWrongTargetFrames = 10;
    static constexpr int32_t kQuitCondition = 12;

    // The scene's user word becomes -1.
    explicit TPracticeTarget(MlTask* parent);
    // Leaves the dummy's listener table when it entered one and the dummy
    // still lives; the texture list goes.
    ~TPracticeTarget() override;
    TPracticeTarget(const TPracticeTarget&) = delete;
    TPracticeTarget& operator=(const TPracticeTarget&) = delete;
    // The practice mission's start hook: the target under the set-up task;
    // null without one or when allocation fails.
    static TPracticeTarget* Create(TCtrlGenerate* setup);

    void* OnHitPart(CZp* chara, CZpDamageResult* damage) override;
    void Prepare() override {}
    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    int32_t GetCurrentLesson() const { return m_current; }
    int32_t GetPendingLesson() const { return m_pending; }
    int32_t IsCleared() const { return m_cleared; }
    int32_t IsClean() const { return m_clean; }
    int32_t GetStepsDone() const { return m_stepsDone; }
    int32_t GetStepsNeeded() const { return m_stepsNeeded; }
    int32_t GetWrongTargetCount() const { return m_wrongTarget; }
    int32_t GetThinkingPattern() const { return m_pattern; }
    float GetLessonTimer() const { return m_lessonTimer; }
    TPracticeSprite* GetInstruction() const { return m_instruction; }
    TPracticeSprite* GetResultSprite() const { return m_result; }
    bool IsListening() const { return m_listening != 0; }
    // The marker's pulse: cos(timer x 2184.5334) as a 16-bit angle.
    static float MarkerAlpha(float lessonTimer);

private:
    void SetUp();
    void StartMission();
    void RunLessons(float step);
    void StartPending();
    void TestLesson();
    void LessonMet();
    void ChooseNext();
    // Condition kind `lesson`, step 0 or 1: 1 when met.
    int StepMet(int32_t lesson, int32_t step);
    int CoverStepMet(int32_t step, int32_t side);
    int MoveBetweenMet();
    void HandPattern(int32_t lesson);
    void DrawMarker(int32_t k);
    static CGimBase* MarkerGimmick(int32_t k);
    static bool MarkerDestroyed(int32_t k);
    TPracticeSprite* MakeSprite(int32_t item, int32_t layer, bool looping, bool oneShot, bool autoOut,
                                float linger);

    int32_t m_cleared = 0;
    int32_t m_clean = 1;
    int32_t m_state = kSetUp;
    int32_t m_pattern = -1;
    HyTexture* m_texture = nullptr;
    CSprTexList* m_texList = nullptr;
    TPracticeSprite* m_instruction = nullptr;
    TPracticeSprite* m_result = nullptr;
    int32_t m_pending = -1;
    int32_t m_current = -1;
    float m_lessonTimer = 0.0f;
    float m_resultTimer = 0.0f;
    float m_totalTimer = 0.0f;
    int32_t m_giveUp = 0;
    int32_t m_wrongTarget = 0;
    int32_t m_condition = 0;
    int32_t m_stepsDone = 0;
    int32_t m_stepsNeeded = 1;
    int32_t m_lastBase = -1;
    int32_t m_hit = 0;
    HyObject* m_markers[PRACTICE_MARKERS] = {};
    int32_t m_listening = 0;
    int32_t m_dummyHandle = 0;
};
