// The set-up lessons: waiting for play, the captioned demonstration, the
// black-out, loading and placing the lesson stage and the opponent, the
// practice introduction, and the closing lesson that ends the mission.
#include "engine/data_bank/data_bank.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/shadow/shadow_mgr.h"
#include "framework/core/debug.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/parts/zp_part_model.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/game_main/game_main.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_state.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"

namespace {
constexpr uint32_t kTutorialCameraSnap = 0x2;  // the cameras' flag bit the loading holds
constexpr float kTutorialDemoSetZ = 12.823f;
// The player, the demo actor, the demo set and the camera's focus all take this depth in DemoInit,
// so moving one of them means moving the others.
constexpr float kTutorialDemoZ = 500.0f;
constexpr int32_t kTutorialRequest66 = 66;
constexpr int32_t kTutorialRequestStart = 7;

// The translation sits in elements 12 to 14, the same places TutorialBodyPartOnScreen reads a
// part's position from.
QvMatrix TutorialTranslated(float x, float y, float z) {
    QvMatrix m = kQvMtxIdentity;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// The cast gives null for an empty attachment and for a part of another class, so both are left
// alone.
void TutorialShowAttachment(CZp* chara, int32_t visible) {
    if (chara == nullptr) return;
    if (auto* part = dynamic_cast<CZpPartModel*>(chara->GetAttachment(0))) part->SetVisible(visible);
}

// Ends the camera's running scripted state (or its main state).
void TutorialFinishCamera(TCamera* camera) {
    if (camera == nullptr) return;
    // The exclusive state goes first; the main state is ended just when no exclusive one is
    // running. The finished bit is OR-ed in, so the other status bits survive.
    TCameraState* state = camera->GetExclusiveState();
    if (state == nullptr) state = camera->GetMainState();
    if (state != nullptr) state->SetStatusWord(state->GetStatusWord() | ML_TASK_STATUS_FINISHED);
}

void TutorialSetAllDamageable(int32_t value) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        if (CGimBase* gimmick = GimMgrGetAt(i)) gimmick->SetDamageable(value);
    }
}
}  // namespace

// ---- 1 Start ----------------------------------------------------------------------
void CTutorial2::StartInit() {
    // The marker bit set here stays on for the whole wait and is taken off again in StartExit.
    SetFlags(GetFlags() | ML_TASK_DRAW_MARKER);
    Fade_OutToBlack(0);
}

void CTutorial2::StartExec() {
    if (TGameMain::GetState() == GAME_MAIN_STATE_PLAY) NextLesson();
}

void CTutorial2::StartExit() {
    // The player is the character on side 0. The look-up can give null, which is why later lessons
    // test m_Player before using it.
    m_Player = CCharaMgr::GetRivalChara(0);
    m_DemoActor.SetModel(kDemoBank, 1);
    m_DemoSet.SetModel(kDemoBank, 0);
    // This position holds until DemoInit gives the set the same matrix as the actor.
    m_DemoSet.SetMatrix(TutorialTranslated(0.0f, 0.0f, kTutorialDemoSetZ));
    ShadowMgr_Enable(0);
    ShadowMgr_Enable(1);
    SetFlags(GetFlags() & ~ML_TASK_DRAW_MARKER);
    Fade_OutToBlack(10);
    THudMgr::SetDangerRate(0.8f);
    THudMgr::ShowMoveSpritesA(0);
    THudMgr::ShowMoveSpritesB(0);
    THudMgr::SetTimerVisible(0);
}

// ---- 2 Demo -------------------------------------------------------------------------
void CTutorial2::DemoInit() {
    GameTimerStop();
    const QvMatrix m = TutorialTranslated(0.0f, 0.0f, kTutorialDemoZ);
    if (m_Player != nullptr) {
        m_Player->SetWorldTransform(&m);
        m_Player->RequestDefault(kTutorialRequest66);
    }
    m_DemoActor.SetMatrix(m);
    m_DemoActor.SetMotion(kDemoBank, 4);
    m_DemoActor.SetVisible(1);
    m_DemoSet.SetMatrix(m);
    m_DemoSet.SetVisible(1);
    // Clears m_WorldFrozen as well; with it still set, DemoExec would not advance m_Timer and no
    // caption would come up.
    ResumeWorld();
    m_Timer = 0.0f;
    m_Step = 0;
    m_Caption = 0;
    THudMgr::SetAllVisible(0);
    // Stays hidden through the demonstration and the loading; PracticeInit shows it again.
    TutorialShowAttachment(m_Player, 0);
    if (TCamera* camera = GetCameraTask(0)) {
        camera->RequestState(17, 0, 0);
        camera->SetFocusPoint(QvVector4{0.0f, 0.0f, kTutorialDemoZ, 1.0f});
    }
    Fade_InFromBlack(1);
    PanelHide();
    // The lesson banks are requested while the demonstration plays, and WaitDataExec later waits
    // for them. Bit i of m_banksRequested stands for kBanks[i]: an accepted request for i = 3 sets
    // the value 8.
    for (int32_t i = 0; i < 5; ++i) {
        if (DataBank_RequestLoad("void CTutorial2::Demo_Init()", kBanks[i]) != 0) m_banksRequested |= 1 << i;
    }
    SprHolderSetTarget(0);
}

// Each caption goes through four steps: wait for its start time, hold the world frozen for a
// moment, stay up until its end time, then play its closing animation before the next caption's
// turn.
void CTutorial2::DemoExec() {
    // The demo clock stands still while a caption freezes the world, so caption start and end
    // times count demonstration time, not time spent reading.
    if (m_WorldFrozen == 0) m_Timer += FrameStep();
    // The skip is tested ahead of the steps and returns at once, so no step acts after the lesson
    // has been changed.
    if (m_LiveInput.extra1Pressed != 0) {
        NextLesson();
        return;
    }
    // Past the last caption this is null, and step 0 then just waits for kDemoEnd.
    const Caption* caption = m_Caption < kCaptions ? &kCaptionTable[m_Caption] : nullptr;
    switch (m_Step) {
        case 0:
            if (caption != nullptr && m_Timer > caption->start) {
                m_CaptionTimer = 60.0f;
                m_CaptionSpr.CreateTexSprite(kPanelBank, caption->item);
                FreezeWorld();
                m_Step = 1;
            }
            // Tested in step 0 alone, so a caption that is still up when kDemoEnd passes finishes
            // its steps first.
            if (m_Timer >= kDemoEnd) NextLesson();
            break;
        case 1:
            // The freeze has its own timer because m_Timer does not move during it. It starts at
            // 60 and ends on the first value below zero.
            m_CaptionTimer -= ScaledStep();
            if (m_CaptionTimer < 0.0f) {
                m_CaptionSpr.SetAnimIndex(1);
                m_CaptionSpr.SetAnimFrame(0.0f);
                ResumeWorld();
                m_Step = 2;
            }
            break;
        case 2:
            if (caption == nullptr || m_Timer > caption->end) {
                m_CaptionSpr.SetAnimIndex(2);
                m_CaptionSpr.SetAnimFrame(0.0f);
                m_Step = 3;
            }
            break;
        default:
            // Step 3 waits for the end of animation 2, which step 2 started; moving on sooner
            // would let the next caption replace the sprite while it is still closing.
            if (m_CaptionSpr.IsEnd() != 0) {
                ++m_Caption;
                m_Step = 0;
            }
            break;
    }
}

// A skip can end the demonstration during the freeze of step 1, so the world has to be set running
// on the way out.
void CTutorial2::DemoExit() { ResumeWorld(); }

// ---- 3 BlackOut -----------------------------------------------------------------------
void CTutorial2::BlackOutInit() { m_Step = 0; }

// The fade is started on the first update and polled from the second on. The lesson changes one
// update after the fade reports done, so BlackOutExit swaps the scene behind a black screen.
void CTutorial2::BlackOutExec() {
    if (m_Step == 0) {
        Fade_OutToBlack(30);
        m_Step = 1;
    } else if (m_Step == 1) {
        if (Fade_IsDone() != 0) m_Step = 2;
    } else {
        NextLesson();
    }
}

void CTutorial2::BlackOutExit() {
    // The focus returns to the origin and the camera state that DemoInit requested is ended, so
    // the demonstration's view does not carry over into the lessons.
    if (TCamera* camera = GetCameraTask(0)) {
        camera->SetFocusPoint(QvVector4{0.0f, 0.0f, 0.0f, 1.0f});
        TutorialFinishCamera(camera);
    }
    m_CaptionSpr.SetVisible(0);
    m_DemoActor.SetVisible(0);
    m_DemoSet.SetVisible(0);
}

// ---- 4 WaitData -------------------------------------------------------------------------
void CTutorial2::WaitDataExec() {
    // The first bank that is not ready ends this update before anything is set up, and the test
    // starts again on the next one.
    for (int32_t bank : kBanks) {
        if (!DataBank_IsReady(bank)) return;
    }
    m_LessonAnim.Set(kLessonBank, 53, 52);
    CSprite2DObj* const lessonSprites[] = {&m_TextSpr,    &m_ResultSpr, &m_HintSpr,   &m_BandSpr,
                                           &m_SuccessSpr, &m_FailSpr,   &m_PedalSprA, &m_PedalSprB};
    // The eight sprites share one animation object, so m_LessonAnim must outlive them. A missing
    // or full sprite list leaves a sprite out of the list, but it still gets its animation and
    // scaling.
    for (CSprite2DObj* sprite : lessonSprites) {
        if (m_spriteList != nullptr && m_spriteCount < kSpriteListCapacity) m_spriteList[m_spriteCount++] = sprite;
        sprite->SetTexAnim(&m_LessonAnim);
        sprite->SetUnscaled(1);
    }
    m_BandSpr.CreateTexSprite(kLessonBank, 50);
    m_BandSpr.SetLoop(1);
    m_LessonSet.SetModel(197, 0);
    TCtrlGenerate* setup = SetUp();
    if (setup != nullptr) {
        setup->LoadPlacementFile("fsys+MxTestData", "tutorial2.mxe");
        setup->CreateCamera(1, 1);
        setup->CreateZoomCtrl(1, 1);
        // The game main gave the cameras their start signal when play began,
        // before this one existed: without it player 1's camera never runs.
        if (TCamera* camera = GetCameraTask(1)) camera->SetStartFlag();
    }
    // EntryChara returns nothing, even when it refuses the request, so the opponent is looked up
    // by side 1 afterwards and null means that it was not created.
    CCharaMgr::EntryChara(CZp::CreateParam{12, 0, 1, 1, 2, 65, 0});
    if (setup != nullptr) setup->AddCacheRef(TCtrlGenerate::CacheRef{106, 0, 1});
    m_Rival = CCharaMgr::GetRivalChara(1);
    if (m_Rival == nullptr) {
        PlErrorPrintf("[CTutorial2] the opponent cannot be created; the tutorial ends");
        SceneCheckClear(kEndCondition, 120.0f);
        return;
    }
    m_Rival->OnCreate();
    // The start record carries the same request number that PracticeInit gives the player.
    m_Rival->Reset(CZp::StartRecord{kTutorialRequestStart, 1, 0, 0, 0});
    for (int32_t n = 0; n < 2; ++n) {
        if (TCamera* camera = GetCameraTask(n)) {
            camera->SetTutorialWord(1);
            // The first argument masks the bits to keep and the second adds bits: this call keeps
            // all and sets the snap bit, and PracticeExec's call with the inverted mask clears it.
            camera->SetFlags(0xFFFFFFFFu, kTutorialCameraSnap);
        }
    }
    m_RivalMark.SetModel(107, 4);
    m_RivalMark.SetVisible(0);
    m_ObjectMark.SetModel(197, 77);
    m_ObjectMark.SetVisible(0);
    LifeBullet::ResetAll();
    NextLesson();
}

// ---- 5 Practice ----------------------------------------------------------------------------
void CTutorial2::PracticeInit() {
    TutorialShowAttachment(m_Player, 1);
    if (m_Player != nullptr) m_Player->RequestDefault(kTutorialRequestStart);
    // Both fighters stay active but can neither attack, react nor be hurt while the introduction
    // runs.
    for (CZp* chara : {m_Player, m_Rival}) {
        if (chara == nullptr) continue;
        chara->SetVulnerable(0);
        chara->SetAttackEnable(0);
        chara->SetReactEnable(0);
        chara->SetActive(1);
    }
    TutorialSetAllDamageable(0);
    m_Step = 0;
    // Keeps the screen black a little longer. With a step of 1 the timer reads 3, 2, 1, 0 and then
    // -1, so the fade-in starts on the fifth update.
    m_Timer = 4.0f;
}

void CTutorial2::PracticeExec() {
    m_Timer -= ScaledStep();
    switch (m_Step) {
        case 0:
            if (m_Timer < 0.0f) {
                Fade_InFromBlack(30);
                m_Step = 1;
            }
            break;
        case 1:
            if (Fade_IsDone() != 0) {
                // The snap bit set during loading is released once the fade-in is over, on both
                // cameras.
                for (int32_t n = 0; n < 2; ++n) {
                    if (TCamera* camera = GetCameraTask(n)) camera->SetFlags(~kTutorialCameraSnap, 0);
                }
                m_Step = 2;
            }
            break;
        case 2:
            ShowText(7);
            // FreezeWorld leaves this task running, so the steps below go on while the fighters
            // stand still. The world stays frozen through both texts, until PracticeExit.
            FreezeWorld();
            m_Step = 3;
            break;
        // Both waits share this code: from 3 the count goes to 4, which shows the second text, and
        // from 5 to 6, which falls to the default and ends the lesson.
        case 3:
        case 5:
            if (IsTextDone()) ++m_Step;
            break;
        case 4:
            ShowText(12);
            m_Step = 5;
            break;
        default:
            NextLesson();
            break;
    }
}

void CTutorial2::PracticeExit() { ResumeWorld(); }

// ---- 16 End ------------------------------------------------------------------------------------
void CTutorial2::EndInit() {
    PanelOut();
    ShowText(49);
    m_LimitTimer = kPatience;
    m_Step = 0;
    m_Timer = 120.0f;
    FreezeWorld();
    m_Clean = 1;
}

void CTutorial2::EndExec() {
    m_Timer -= FrameStep();
    m_LimitTimer -= FrameStep();
    // The whole input record is copied here, unlike PassPlayerInput, which takes over the aim and
    // trigger fields.
    m_PlayerFrame = m_LiveInput;
    // Held and pressed are set together, and just while the opponent is not moving, so a movement
    // under way gets no new press.
    if (m_Rival != nullptr && !m_Rival->IsMoving()) {
        m_RivalFrame.pedalAHeld = 1;
        m_RivalFrame.pedalAPressed = 1;
    }
    if (m_Step == 0) {
        // The timer starts at 120, so with a step of 1 the fade begins on update 61, when it reads
        // 59.
        if (m_Timer < 60.0f) {
            Fade_OutToBlack(60);
            m_Step = 1;
        }
    } else {
        // Reached from the update after the fade began and repeated on every later one; it does
        // not wait for the fade to finish.
        SceneCheckClear(kEndCondition, 120.0f);
    }
}

// Gives the class a way to the file-local helper, for the player's camera, number 0.
void CTutorial2::FinishPlayerCamera() { TutorialFinishCamera(GetCameraTask(0)); }
