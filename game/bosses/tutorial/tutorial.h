// The gun tutorial: one task under the game-play set-up that runs a machine
// of eighteen lessons. Each frame, in the Prepare pass, the current lesson
// fills two input records, one for the player's character (side 0) and one
// for the opponent the tutorial creates (side 1); the characters' tutorial
// controllers copy them. The tutorial shows the lesson texts, result and
// verdict marks and hint pictures, freezes and resumes the world (the set-up
// task's subtree) and ends the mission through condition 11.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/bosses/tutorial/tutorial_model.h"
#include "game/chara/player_sync/input_frame.h"
#include "game/chara/sprite_obj/sprite_2d_obj.h"
#include "game/chara/sprite_obj/tex_anim.h"
#include "game/fighter/state_machine/zp_state_machine.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;
class TCtrlGenerate;

class CTutorial2 : public ApTask {
public:
    using LessonRec = CZpStateRec<CTutorial2>;
    using LessonMachine = CZpStateMachine<CTutorial2>;

    enum : int32_t {
        kDummy = 0, kStart, kDemo, kBlackOut, kWaitData, kPractice, kKamae01, kHide, kRightPedal,
        kMieru, kKamae03, kHaikei, kBikkuri, kZoom, kHeadShot, kCounterShot, kEnd, kKamae02,
        kLessons
    };
    // The mission's end condition (in the tutorial record's mask).
    static constexpr int32_t kEndCondition = 11;
    static constexpr float kTotalTime = 18000.0f;
    static constexpr float kPatience = 600.0f;
    static constexpr float kHintDelay = 300.0f;
    static constexpr float kDemoEnd = 770.0f;
    static constexpr int32_t kCaptions = 4;
    // The five banks loaded by the demonstration and released at the end.
    static constexpr int32_t kBanks[5] = {197, 198, 106, 107, 108};
    static constexpr int32_t kSpriteLayer = 2000;
    static constexpr int32_t kPanelBank = 194;
    static constexpr int32_t kLessonBank = 198;
    static constexpr int32_t kDemoBank = 193;
    static constexpr uint32_t kCueSuccess = 0x800027d7, kCueSuccess2 = 0x800027bc;
    static constexpr uint32_t kCueFailure = 0x800027c5, kCueCursor = 0x800027e8;
    // Demonstration captions: start, end (elapsed frames), item of bank 194.
    struct Caption {
        float start, end;
        int32_t item;
    };
    static const Caption kCaptionTable[kCaptions];

    explicit CTutorial2(MlTask* parent);
    ~CTutorial2() override;
    CTutorial2(const CTutorial2&) = delete;
    CTutorial2& operator=(const CTutorial2&) = delete;

    // The mission's start hook: the task under the set-up task; null when
    // there is no parent or the allocation fails.
    static CTutorial2* Create(TCtrlGenerate* setup);
    // The running tutorial, or null.
    static CTutorial2* Get();

    void Prepare() override { Step(); }
    void Main() override;
    void Draw() override;

    // ---- Lesson machine ---------------------------------------------------------
    void Step();
    // Requests lesson id (0..17); other ids are ignored.
    void SetLesson(int32_t id);
    // The next lesson of the sequence, while it is at most 17.
    void NextLesson();
    static const LessonRec& LessonRecord(int32_t id);

    // ---- Read by the controllers ----------------------------------------------------
    const InputFrame& GetPlayerFrame() const { return m_PlayerFrame; }
    const InputFrame& GetRivalFrame() const { return m_RivalFrame; }
    const InputFrame& GetLiveInput() const { return m_LiveInput; }
    // The live trigger was newly pressed this frame and passed to side 0.
    bool IsPressPassed() const { return m_pressPassed != 0; }

    // ---- Read-outs (tests) --------------------------------------------------------
    int32_t GetLessonNo() const { return m_LessonNo; }
    int32_t GetCurrentLesson() const { return m_Machine.GetCurrentId(); }
    const LessonMachine& GetMachine() const { return m_Machine; }
    int32_t GetPhase() const { return m_Step; }
    int32_t GetCaption() const { return m_Caption; }
    float GetTimer() const { return m_Timer; }
    float GetTotalTimer() const { return m_TotalTimer; }
    float GetLimitTimer() const { return m_LimitTimer; }
    int32_t IsWorldFrozen() const { return m_WorldFrozen; }
    int32_t IsPanelIn() const { return m_PanelIn; }
    int32_t GetClean() const { return m_Clean; }
    int32_t GetResultState() const { return m_ResultState; }
    int32_t GetCursorWas() const { return m_CursorWas; }
    // The bank-198 items of the last text and result shown (-1 none yet).
    int32_t GetTextItem() const { return m_textItem; }
    int32_t GetResultItem() const { return m_resultItem; }
    CZp* GetPlayer() const { return m_Player; }
    CZp* GetRival() const { return m_Rival; }
    CSprite2DObj* GetTextSpr() { return &m_TextSpr; }
    CSprite2DObj* GetResultSpr() { return &m_ResultSpr; }
    CSprite2DObj* GetSuccessSpr() { return &m_SuccessSpr; }
    CSprite2DObj* GetFailSpr() { return &m_FailSpr; }
    CSprite2DObj* GetCaptionSpr() { return &m_CaptionSpr; }
    CSprite2DObj* GetBandSpr() { return &m_BandSpr; }
    CTutorialModel* GetRivalMark() { return &m_RivalMark; }
    CTutorialModel* GetObjectMark() { return &m_ObjectMark; }
    // The band's matrices of the last Draw (twelve), for tests.
    const QvMatrix* GetBandMatrices() const { return m_bandDrawn; }
    int32_t GetBandDrawCount() const { return m_bandDrawCount; }

    // ---- Shared operations of the lessons -------------------------------------------
    void ShowText(int32_t item);
    bool IsTextDone() const;
    void ShowResult(int32_t item);
    void FinishResult();
    void ShowVerdict();
    void ShowFailure();
    void FreezeWorld();
    void ResumeWorld();
    void PanelIn();
    void PanelOut();
    void PanelHide();
    void PassPlayerInput();
    // The opponent's body part 2 through player 0's camera, on the screen.
    void AimAtRival();
    void PlayerAutoAim();
    void RivalAim();
    void RivalFire();
    void IdleHint();

protected:
    // ---- Lesson handlers, Init, Exec and Exit by id ---------------------------------------
    void StartInit();
    void StartExec();
    void StartExit();
    void DemoInit();
    void DemoExec();
    void DemoExit();
    void BlackOutInit();
    void BlackOutExec();
    void BlackOutExit();
    void WaitDataExec();
    void PracticeInit();
    void PracticeExec();
    void PracticeExit();
    void Kamae01Init();
    void Kamae01Exec();
    void Kamae01Exit();
    void HideInit();
    void HideExec();
    void HideExit();
    void RightPedalInit();
    void RightPedalExec();
    void RightPedalExit();
    void MieruInit();
    void MieruExec();
    void MieruExit();
    void Kamae03Init();
    void Kamae03Exec();
    void Kamae03Exit();
    void HaikeiInit();
    void HaikeiExec();
    void HaikeiExit();
    void BikkuriInit();
    void BikkuriExec();
    void BikkuriExit();
    void ZoomInit();
    void ZoomExec();
    void ZoomExit();
    void HeadShotInit();
    void HeadShotExec();
    void HeadShotExit();
    void CounterShotInit();
    void CounterShotExec();
    void CounterShotExit();
    void EndInit();
    void EndExec();
    void Kamae02Init();
    void Kamae02Exec();
    void Kamae02Exit();

    // ---- Helpers of the lessons ----------------------------------------------------
    // m_Timer and m_LimitTimer count down by the step.
    void TickTimers(float step);
    // The live screen X and Y into the player's record.
    void LiveAim();
    void ForceOnScreen() { m_PlayerFrame.onScreen = 1; }
    // The life bars and bullet bars of the HUD.
    void ShowBars(int32_t on);
    // The opponent walks to its base 2 (pedal A while it stands still) and
    // comes out there; true once it is in its attack stance at base 2.
    bool RivalToBaseTwo();
    // Player 0's camera: the scripted view (state 20) at eye and target, its
    // task running while the world is frozen; and the end of that state.
    void PlayerCameraView(const QvVector4& eye, const QvVector4& target);
    void FinishPlayerCamera();
    // Pedal A (0) or B (1) of the player's record: the live one while the
    // patience lasts, else forced (held and pressed) and the lesson unclean.
    void PedalLiveOrForced(int32_t pedal);
    // A hint item of bank 198 each time the hint sprite has played out.
    void LoopHint(int32_t item);

    // "flow: tutorial L P" when the lesson or its phase changed (flow trace).
    void TraceLesson();
    // Frame step, and frame step x game speed scale.
    static float FrameStep();
    static float ScaledStep();
    // The set-up task (the parent), or null.
    TCtrlGenerate* SetUp() const;

    int32_t m_LessonNo = 1;
    LessonMachine m_Machine{this};
    int32_t m_Step = 0;
    int32_t m_Caption = 0;
    float m_Timer = 0.0f;
    float m_CaptionTimer = 0.0f;
    float m_LimitTimer = 0.0f;
    float m_HintTimer = 0.0f;
    int32_t m_Clean = 0;
    int32_t m_CursorOn = 0, m_CursorWas = 0;
    int32_t m_WorldFrozen = 0;
    int32_t m_PanelIn = 0;
    InputFrame m_PlayerFrame{};
    InputFrame m_RivalFrame{};
    InputFrame m_LiveInput{};
    CZp* m_Player = nullptr;
    CZp* m_Rival = nullptr;
    CTexAnim m_PanelAnim;
    CSprite2DObj m_CaptionSpr;
    CSprite2DObj m_PanelSpr;
    CTexAnim m_LessonAnim;
    CSprite2DObj m_TextSpr;
    CSprite2DObj m_ResultSpr;
    CSprite2DObj m_HintSpr;
    CSprite2DObj m_BandSpr;
    CSprite2DObj m_SuccessSpr;
    CSprite2DObj m_FailSpr;
    CSprite2DObj m_PedalSprA;
    CSprite2DObj m_PedalSprB;
    static constexpr int32_t kSpriteListCapacity = 16;
    int32_t m_spriteCount = 0;
    CSprite2DObj** m_spriteList = nullptr;
    float m_FireTimer = 0.0f;
    CModelObj m_DemoActor;
    CModelObj m_DemoSet;
    CModelObj m_LessonSet;
    CTutorialModel m_RivalMark;
    CTutorialModel m_ObjectMark;
    float m_TextTimer = 0.0f;
    int32_t m_ResultState = 0;
    float m_TotalTimer = kTotalTime;
    // What the last Draw placed the band at.
    QvMatrix m_bandDrawn[12] = {};
    int32_t m_bandDrawCount = 0;
    // The banks the demonstration's requests took (bit i: kBanks[i]).
    int32_t m_banksRequested = 0;
    // PassPlayerInput handed this frame's live press to side 0.
    int32_t m_pressPassed = 0;
    // Kamae03's hint was shown (it does not loop).
    int32_t m_hintShown = 0;
    // Lesson 17 changed the game speed scale (the destructor restores it).
    int32_t m_speedChanged = 0;
    int32_t m_textItem = -1, m_resultItem = -1;
    int32_t m_tracedLesson = -1, m_tracedStep = -1;
};
