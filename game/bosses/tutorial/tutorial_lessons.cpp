// The teaching lessons: come out and shoot (Kamae01, Kamae03, Kamae02), take
// cover under fire (Hide), step to the next cover (RightPedal), see the
// highlighted opponent (Mieru), shoot a background object (Haikei), react to
// a startling event (Bikkuri), zoom for a head shot (Zoom, HeadShot) and
// dodge and counter a zoomed shot (CounterShot). Each Exec writes only what
// its phase says into the two records; a lesson whose patience runs out
// plays itself and shows the failure mark.
#include "framework/core/frame_timer.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/zoom/zoom_ctrl.h"

namespace {
// Goes to the opponent's RequestDefault once Kamae03 sees the hit; that lesson then waits for the
// opponent to reach BaseWait.
constexpr int32_t kTutorialRequestHide = 6;
constexpr int32_t kTutorialRivalLife = 1;  // the opponent's life record
constexpr int32_t kTutorialHudMoves = 4;
// The camera mode that ends step 4 of Zoom when the player's slot has it, and step 0 of
// CounterShot when the opponent's slot has it.
constexpr int32_t kTutorialZoomedIn = 3;

// A null character is in no state, so callers can pass m_Player or m_Rival unchecked. A true
// answer also proves that the pointer is not null, which lets a condition go on to use it after
// the &&.
bool TutorialInState(const CZp* chara, int32_t state) { return chara != nullptr && chara->GetActionState() == state; }
bool TutorialMoving(const CZp* chara) { return chara != nullptr && chara->IsMoving(); }
// The -1 covers both a missing character and one without a base gimmick. The lessons compare the
// result with 1 or 2, so neither case can be taken for an arrival.
int32_t TutorialBaseId(const CZp* chara) {
    const CGimBase* base = chara != nullptr ? chara->GetBaseGimmick() : nullptr;
    return base != nullptr ? base->GetHideSeq() : -1;
}
void TutorialFullMagazine(CZp* chara) {
    if (chara != nullptr) chara->SetBullets(chara->GetMagazineSize());
}
// Walks the manager's list by index and skips null entries. Bikkuri uses it to open all gimmicks
// at once, while Haikei opens just the one object it teaches.
void TutorialAllDamageable(int32_t value) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        if (CGimBase* gimmick = GimMgrGetAt(i)) gimmick->SetDamageable(value);
    }
}
}  // namespace

// ---- Helpers ------------------------------------------------------------------------------
void CTutorial2::TickTimers(float step) {
    // Both timers run on below zero without a clamp, and the lessons test for less than zero. With
    // a step of 1, a timer set to 10 reads 0 after ten ticks and is not yet over; the eleventh
    // tick makes it -1 and the test passes.
    m_Timer -= step;
    m_LimitTimer -= step;
}

// Copies the aim position alone. The on-screen flag, trigger and pedals are left out, so a step
// that wants the player to aim but not act calls this instead of PassPlayerInput.
void CTutorial2::LiveAim() {
    m_PlayerFrame.x = m_LiveInput.x;
    m_PlayerFrame.y = m_LiveInput.y;
}

void CTutorial2::ShowBars(int32_t on) {
    THudMgr::ShowMoveSpritesA(on);
    THudMgr::ShowMoveSpritesB(on);
}

// Called every frame until it answers true, which needs the opponent both at base 2 and in
// BaseAttack. While it stands at another base, pedal A is pressed for it; once it moves, the pedal
// is left alone and the caller just waits. Without an opponent or its base the answer stays false.
bool CTutorial2::RivalToBaseTwo() {
    if (m_Rival == nullptr || m_Rival->GetBaseGimmick() == nullptr) return false;
    if (TutorialBaseId(m_Rival) == 2) return TutorialInState(m_Rival, ZpAction::BaseAttack);
    if (!m_Rival->IsMoving()) {
        m_RivalFrame.pedalAHeld = 1;
        m_RivalFrame.pedalAPressed = 1;
    }
    return false;
}

// Points camera 0 at a fixed view, setting the eye and target before the task is restarted. A
// lesson that calls this ends the view with FinishPlayerCamera in a later step; without a camera
// nothing changes.
void CTutorial2::PlayerCameraView(const QvVector4& eye, const QvVector4& target) {
    TCamera* camera = GetCameraTask(0);
    if (camera == nullptr) return;
    camera->RequestState(20, 0, 0);
    camera->SetEyeTarget(&eye, &target);
    TaskTree::Restart(camera);
}

// Pedal 0 selects the A fields and any other value the B fields. The choice between live and
// forced input hangs on m_LimitTimer, so a caller must have filled that timer before the step that
// uses this, or the pedal is pressed at once.
void CTutorial2::PedalLiveOrForced(int32_t pedal) {
    uint8_t* held = pedal == 0 ? &m_PlayerFrame.pedalAHeld : &m_PlayerFrame.pedalBHeld;
    uint8_t* pressed = pedal == 0 ? &m_PlayerFrame.pedalAPressed : &m_PlayerFrame.pedalBPressed;
    if (m_LimitTimer >= 0.0f) {
        *held = pedal == 0 ? m_LiveInput.pedalAHeld : m_LiveInput.pedalBHeld;
        *pressed = pedal == 0 ? m_LiveInput.pedalAPressed : m_LiveInput.pedalBPressed;
    } else {
        *held = 1;
        *pressed = 1;
        // The pedal was pressed for the player, so the lesson no longer counts as the player's own
        // work when the verdict is shown.
        m_Clean = 0;
    }
}

// Meant to be called every frame: the sprite is created again only after the last one has ended,
// so the hint plays through and repeats instead of restarting on each call.
void CTutorial2::LoopHint(int32_t item) {
    if (m_HintSpr.IsEnd() != 0) m_HintSpr.CreateTexSprite(kLessonBank, item);
}

// ---- 6 Kamae01 ---------------------------------------------------------------------------------
void CTutorial2::Kamae01Init() {
    // Kamae03 starts through this function too, which is why m_hintShown is cleared here:
    // Kamae01Exec does not read it, but Kamae03Exec uses it to show its hint once.
    m_LimitTimer = kPatience;
    ShowText(14);
    FinishResult();
    FreezeWorld();
    m_Timer = 0.0f;
    m_Step = 0;
    m_Clean = 1;
    m_hintShown = 0;
}

void CTutorial2::Kamae01Exec() {
    // This lesson ticks with ScaledStep, where the other lessons here use FrameStep.
    TickTimers(ScaledStep());
    RivalAim();
    switch (m_Step) {
        case 0:
            // Bringing the aim on screen ends the text early, so a player who already understands
            // need not wait for it.
            if (IsTextDone() || m_LiveInput.onScreen != 0) {
                PanelIn();
                m_TextTimer = 0.0f;
                ShowResult(13);
                ResumeWorld();
                m_Step = 1;
            }
            break;
        case 1:
            LiveAim();
            m_PlayerFrame.onScreen = m_LiveInput.onScreen;
            if (TutorialInState(m_Player, ZpAction::BaseAttack)) {
                ForceOnScreen();
                m_Step = 2;
            } else if (m_LimitTimer < 0.0f) {
                // With the patience used up the aim is forced on screen each frame, so the
                // character can come out without the player and the lesson moves on to the
                // shooting step.
                ForceOnScreen();
            }
            break;
        default:
            // The same timer runs on from Kamae01Init, so the time spent on the text and on coming
            // out is taken from the time left for shooting.
            if (m_LimitTimer >= 0.0f) {
                PassPlayerInput();
            } else {
                PlayerAutoAim();
                m_Clean = 0;
            }
            ForceOnScreen();
            // Being down to one bullet ends the lesson as a failure. This is tested before the
            // hit, so a frame in which both are true shows the failure mark and not the verdict.
            if (m_Player != nullptr && m_Player->GetBullets() == 1) {
                FinishResult();
                ShowFailure();
                NextLesson();
            } else if (m_Rival != nullptr && m_Rival->IsHitReacting()) {
                FinishResult();
                ShowVerdict();
                NextLesson();
            }
            break;
    }
}

void CTutorial2::Kamae01Exit() { m_RivalMark.SetVisible(0); }

// ---- 7 Hide ---------------------------------------------------------------------------------------
void CTutorial2::HideInit() {
    // A short stretch of free play before the text; HideExec ticks before it tests, so step 0
    // lasts until this has dropped below zero.
    m_Timer = 10.0f;
    m_LimitTimer = kPatience;
    m_Step = 0;
    if (m_Player != nullptr) m_Player->SetMember4140(0);
    m_Clean = 1;
}

// Steps 0 to 2 keep the opponent aiming and firing until the player is in cover. Steps 3 to 6 then
// explain reloading with the world frozen, filling the magazine partway through, and the default
// step hands over to the next lesson one frame later.
void CTutorial2::HideExec() {
    TickTimers(FrameStep());
    switch (m_Step) {
        case 0:
            PassPlayerInput();
            RivalAim();
            RivalFire();
            ForceOnScreen();
            if (m_Timer < 0.0f) {
                ShowText(16);
                FreezeWorld();
                // One bullet is left while the player is taught to hide; the magazine is filled
                // again in step 5.
                if (m_Player != nullptr) m_Player->SetBullets(1);
                THudMgr::HideGroup(kTutorialHudMoves);
                m_Timer = 60.0f;
                m_Step = 1;
            }
            break;
        case 1:
            ForceOnScreen();
            RivalAim();
            RivalFire();
            // The text can end by itself. Otherwise, once the 60 units set in step 0 have run out,
            // moving the aim off screen ends it; before that, off-screen aim is ignored.
            if (IsTextDone() || (m_Timer < 0.0f && m_LiveInput.onScreen == 0)) {
                m_TextTimer = 0.0f;
                ResumeWorld();
                ShowResult(15);
                m_Step = 2;
            }
            break;
        case 2:
            RivalAim();
            RivalFire();
            // Success is judged by the character's state and not by the input, so cover taken by
            // the player and cover taken after the time limit both pass here. Only m_Clean tells
            // the two apart.
            if (TutorialInState(m_Player, ZpAction::BaseHide)) {
                FinishResult();
                ShowVerdict();
                m_Step = 3;
            } else if (m_LimitTimer < 0.0f) {
                m_Clean = 0;  // the empty record: the character takes cover by itself
            } else {
                PassPlayerInput();
                // The hint appears only in the last kHintDelay of the patience, and LoopHint keeps
                // it repeating until the character hides or the time is over.
                if (m_LimitTimer < kHintDelay) LoopHint(2);
            }
            break;
        case 3:
            // The explanation waits until the character has settled in cover and any hit reaction
            // is over. TutorialInState rejects a null player first, so the direct call after it
            // cannot be reached with one.
            if (TutorialInState(m_Player, ZpAction::BaseWait) && !m_Player->IsHitReacting()) {
                ShowText(45);
                FreezeWorld();
                m_Step = 4;
            }
            break;
        case 4:
            if (IsTextDone()) {
                ShowText(4);
                m_Timer = 15.0f;
                m_Step = 5;
            }
            break;
        case 5:
            // The magazine is filled 15 units after the second text starts, so the refill happens
            // while that text is being shown.
            if (m_Timer < 0.0f) {
                TutorialFullMagazine(m_Player);
                m_Step = 6;
            }
            break;
        case 6:
            if (IsTextDone()) {
                ResumeWorld();
                FinishResult();
                m_Step = 7;
            }
            break;
        default:
            NextLesson();
            break;
    }
}

// Undoes the two changes HideInit and step 0 made. Doing it in the exit covers leaving the lesson
// at any step.
void CTutorial2::HideExit() {
    if (m_Player != nullptr) m_Player->SetMember4140(1);
    THudMgr::ShowGroup(kTutorialHudMoves);
}

// ---- 8 RightPedal ---------------------------------------------------------------------------------
void CTutorial2::RightPedalInit() {
    m_LimitTimer = kPatience;
    ShowText(33);
    // Set after ShowText so that this lesson's own text time of 120 is the one left in the timer.
    m_TextTimer = 120.0f;
    FinishResult();
    FreezeWorld();
    m_Timer = 0.0f;
    m_Step = 0;
    ShowBars(1);
    m_PedalSprA.CreateTexSprite(kLessonBank, 5);
    m_PedalSprB.CreateTexSprite(kLessonBank, 6);
    PlayerCameraView(QvVector4{14.18f, 75.16f, 360.67f, 1.0f}, QvVector4{13.36f, 38.15f, 239.88f, 1.0f});
    m_Clean = 1;
}

void CTutorial2::RightPedalExec() {
    TickTimers(FrameStep());
    switch (m_Step) {
        case 0:
            // Waits for the text sprite to reach its animation 2, then starts both pedal sprites
            // from frame 0 in the same frame so that they run together.
            if (m_TextSpr.GetAnimIndex() == 2) {
                for (CSprite2DObj* pedal : {&m_PedalSprA, &m_PedalSprB}) {
                    pedal->SetAnimIndex(1);
                    pedal->SetAnimFrame(0.0f);
                }
                m_Step = 1;
            }
            break;
        case 1:
            if (IsTextDone()) {
                FinishPlayerCamera();
                ShowText(18);
                // The patience starts afresh here, because the introduction and its camera view
                // have already been counted down from the value set in RightPedalInit.
                m_LimitTimer = kPatience;
                m_HintSpr.SetVisible(0);
                m_Step = 2;
            }
            break;
        case 2:
            // Only the held flag is passed on while this text is up. The pressed flag follows in
            // step 3, where PedalLiveOrForced writes both.
            m_PlayerFrame.pedalAHeld = m_LiveInput.pedalAHeld;
            if (IsTextDone() || m_LiveInput.pedalAHeld != 0) {
                ShowResult(17);
                m_TextTimer = 0.0f;
                ResumeWorld();
                PanelIn();
                m_Timer = kPatience;
                m_Step = 3;
            }
            break;
        case 3:
            if (TutorialMoving(m_Player)) {
                FinishResult();
                ShowVerdict();
                m_Step = 4;
            } else {
                PedalLiveOrForced(0);
                // The lower bound stops the hint once the pedal is being forced, since the player
                // no longer has anything to do.
                if (m_LimitTimer >= 0.0f && m_LimitTimer < kHintDelay) LoopHint(9);
            }
            break;
        case 4:
            // The step is finished only when the movement has ended at base 2. Standing still is
            // not enough, as the character could have stopped at another base.
            if (!TutorialMoving(m_Player) && TutorialBaseId(m_Player) == 2) m_Step = 5;
            break;
        default:
            PanelOut();
            NextLesson();
            break;
    }
}

void CTutorial2::RightPedalExit() { ShowBars(0); }

// ---- 9 Mieru -----------------------------------------------------------------------------------------
void CTutorial2::MieruInit() {
    m_LimitTimer = kPatience;
    m_Step = 0;
    m_Clean = 1;
}

// Waits for the player to come out, then freezes the world and marks the opponent while the text
// runs. It calls NextLesson with the world still frozen; Kamae03, the next section, freezes in its
// own init and resumes in its step 0.
void CTutorial2::MieruExec() {
    TickTimers(FrameStep());
    ForceOnScreen();
    if (m_Step == 0) {
        if (TutorialInState(m_Player, ZpAction::BaseAttack)) m_Step = 1;
    } else if (m_Step == 1) {
        ShowText(21);
        FreezeWorld();
        m_RivalMark.Show();
        m_Step = 2;
    } else if (IsTextDone()) {
        NextLesson();
    }
}

void CTutorial2::MieruExit() { m_RivalMark.SetVisible(0); }

// ---- 10 Kamae03 ---------------------------------------------------------------------------------------
void CTutorial2::Kamae03Init() { Kamae01Init(); }

void CTutorial2::Kamae03Exec() {
    TickTimers(FrameStep());
    switch (m_Step) {
        case 0:
            LiveAim();
            ForceOnScreen();
            // The text timer is cleared before IsTextDone is asked, so pulling the trigger with
            // the aim on screen can end the text in this same frame.
            if (m_LiveInput.onScreen != 0 && m_LiveInput.triggerHeld != 0) m_TextTimer = 0.0f;
            if (IsTextDone()) {
                ShowResult(13);
                ResumeWorld();
                PanelIn();
                m_Step = 1;
            }
            break;
        case 1:
            if (m_LimitTimer >= 0.0f) {
                PassPlayerInput();
                // Unlike LoopHint this shows the hint a single time: m_hintShown blocks a second
                // one, and IsEnd keeps it from replacing a hint sprite that is still playing.
                if (m_LimitTimer < kHintDelay && m_hintShown == 0 && m_HintSpr.IsEnd() != 0) {
                    m_HintSpr.CreateTexSprite(kLessonBank, 3);
                    m_hintShown = 1;
                }
            } else {
                m_Clean = 0;
                PlayerAutoAim();
            }
            if (m_Rival != nullptr && m_Rival->IsHitReacting()) {
                ShowVerdict();
                FinishResult();
                // The opponent is sent off after the hit, and the default step holds the lesson
                // until it reaches BaseWait. The player's input is passed on during that wait.
                m_Rival->RequestDefault(kTutorialRequestHide);
                m_Step = 2;
            }
            break;
        default:
            PassPlayerInput();
            ForceOnScreen();
            if (TutorialInState(m_Rival, ZpAction::BaseWait)) {
                NextLesson();
                PanelOut();
            }
            break;
    }
}

void CTutorial2::Kamae03Exit() {}

// ---- 11 Haikei ------------------------------------------------------------------------------------------
void CTutorial2::HaikeiInit() {
    // Releases the world in case the previous lesson ended while it was frozen; step 0 has to see
    // the player come out.
    ResumeWorld();
    m_LimitTimer = kPatience;
    m_Step = 0;
    TutorialFullMagazine(m_Player);
    m_Clean = 1;
}

void CTutorial2::HaikeiExec() {
    TickTimers(FrameStep());
    // Looked up again every frame, so no pointer is kept to an object that may have gone. It is
    // null when there is no opponent to give the area or when the search finds nothing.
    CGimBase* object = m_Rival != nullptr ? GimMgrFindInArea(m_Rival->GetAreaNo(), 1) : nullptr;
    switch (m_Step) {
        case 0:
            LiveAim();
            ForceOnScreen();
            if (TutorialInState(m_Player, ZpAction::BaseAttack)) {
                ShowText(22);
                m_ObjectMark.Show();
                FreezeWorld();
                m_Timer = 120.0f;
                m_Step = 1;
            }
            break;
        case 1:
            LiveAim();
            ForceOnScreen();
            if (IsTextDone()) {
                // Leaves a gap of 20 units between the end of the first text and the start of the
                // next.
                m_Timer = 20.0f;
                m_Step = 2;
            }
            break;
        case 2:
            LiveAim();
            ForceOnScreen();
            if (m_Timer < 0.0f) {
                ShowText(24);
                // Refilled before the second text, so the time spent reading it counts against the
                // time left to shoot the object.
                m_LimitTimer = kPatience;
                m_Timer = 60.0f;
                m_Step = 3;
            }
            break;
        case 3:
            LiveAim();
            ForceOnScreen();
            if (m_LiveInput.onScreen != 0 && m_LiveInput.triggerHeld != 0) m_TextTimer = 0.0f;
            if (IsTextDone()) {
                ShowResult(23);
                // The object takes damage only from this point, which keeps the target from being
                // destroyed before the shooting step begins.
                if (object != nullptr) object->SetDamageable(1);
                m_ObjectMark.SetVisible(0);
                ResumeWorld();
                PanelIn();
                m_Step = 4;
            }
            break;
        case 4:
            if (m_LimitTimer >= 0.0f) {
                PassPlayerInput();
            } else {
                m_Clean = 0;
                PlayerAutoAim();
            }
            // A missing object counts as destroyed. Without that, an object removed on being
            // broken, or never found, would leave the lesson waiting in this step.
            if (object == nullptr || object->GetHp() <= 0) {
                FinishResult();
                ShowVerdict();
                m_Timer = 130.0f;
                m_Step = 5;
            }
            break;
        case 5:
            if (m_Timer < 0.0f) {
                FreezeWorld();
                ShowText(36);
                LifeBullet::SetLife(kTutorialRivalLife, 150);
                m_Step = 6;
            }
            break;
        case 6:
            if (IsTextDone()) {
                ResumeWorld();
                m_Step = 7;
            }
            break;
        default:
            // A downed opponent has pedal A held for it until it starts to move, and that movement
            // is what ends the lesson.
            if (m_Rival != nullptr && m_Rival->IsDown()) m_RivalFrame.pedalAHeld = 1;
            if (TutorialMoving(m_Rival)) {
                PanelOut();
                NextLesson();
            }
            break;
    }
}

void CTutorial2::HaikeiExit() { m_ObjectMark.SetVisible(0); }

// ---- 12 Bikkuri ---------------------------------------------------------------------------------------------
void CTutorial2::BikkuriInit() {
    m_LimitTimer = kPatience;
    m_Step = 0;
    PanelOut();
    // The opponent has to fire throughout step 2, so it starts with a full magazine.
    TutorialFullMagazine(m_Rival);
    m_Clean = 1;
}

// The opponent goes to base 2, all gimmicks are made damageable, and it fires until the player's
// character notices one. After 90 units the world freezes for a text, and then the player is asked
// for pedal B, the way back to base 1.
void CTutorial2::BikkuriExec() {
    TickTimers(FrameStep());
    switch (m_Step) {
        case 0:
            LiveAim();
            ForceOnScreen();
            RivalAim();
            if (RivalToBaseTwo()) m_Step = 1;
            break;
        case 1:
            // Done once, in a step of its own, before the opponent starts to fire in step 2.
            TutorialAllDamageable(1);
            m_Step = 2;
            break;
        case 2:
            RivalAim();
            RivalFire();
            if (m_Player != nullptr && m_Player->IsNoticingGimmick()) {
                m_Timer = 90.0f;
                m_Step = 3;
            }
            break;
        case 3:
            if (m_Timer < 0.0f) {
                FreezeWorld();
                ShowText(38);
                m_Step = 4;
            }
            break;
        case 4:
            if (IsTextDone()) {
                ShowText(18);
                ResumeWorld();
                PanelIn();
                ShowBars(1);
                // The pedal gets its own full patience, as the wait for the event has no fixed
                // length and may have used up the value from BikkuriInit.
                m_LimitTimer = kPatience;
                m_Step = 5;
            }
            break;
        case 5:
            // As in RightPedal, the held flag alone passes during the text, and step 6 then writes
            // held and pressed together.
            m_PlayerFrame.pedalBHeld = m_LiveInput.pedalBHeld;
            if (IsTextDone() || m_LiveInput.pedalBHeld != 0) {
                ShowResult(17);
                m_TextTimer = 0.0f;
                m_Step = 6;
            }
            break;
        case 6:
            if (TutorialMoving(m_Player)) {
                ShowVerdict();
                FinishResult();
                m_Step = 7;
            } else {
                PedalLiveOrForced(1);
            }
            break;
        default:
            // Both conditions are needed: the base number shows where the character is, and
            // BaseWait that it has settled there.
            if (TutorialInState(m_Player, ZpAction::BaseWait) && TutorialBaseId(m_Player) == 1) {
                ShowBars(0);
                NextLesson();
            }
            break;
    }
}

void CTutorial2::BikkuriExit() {}

// ---- 13 Zoom -----------------------------------------------------------------------------------------------------
void CTutorial2::ZoomInit() {
    // Three times the usual patience, because this one timer covers the whole lesson. It is not
    // refilled when a lost zoom sends the lesson back to step 1, so repeated tries end in the
    // lesson playing itself.
    m_LimitTimer = 3.0f * kPatience;
    m_Step = 0;
    m_Clean = 1;
}

void CTutorial2::ZoomExec() {
    TickTimers(FrameStep());
    RivalAim();
    switch (m_Step) {
        case 0:
            LiveAim();
            ForceOnScreen();
            if (RivalToBaseTwo()) m_Step = 1;
            break;
        case 1:
            LiveAim();
            ForceOnScreen();
            if (TutorialInState(m_Player, ZpAction::BaseAttack)) {
                m_Timer = 60.0f;
                FreezeWorld();
                m_RivalMark.Show();
                ShowText(25);
                // Stays on when this lesson ends, since HeadShot follows on from the same zoom;
                // HeadShotExit turns it off.
                if (m_Player != nullptr) m_Player->SetAttackEnable(1);
                TutorialFullMagazine(m_Player);
                m_Step = 2;
            }
            break;
        case 2:
            if (IsTextDone()) {
                ShowText(27);
                FreezeWorld();
                FinishResult();
                m_Step = 3;
            }
            break;
        case 3:
            LiveAim();
            ForceOnScreen();
            if (IsTextDone()) {
                ShowResult(26);
                m_RivalMark.SetVisible(0);
                ResumeWorld();
                PanelIn();
                m_Step = 4;
            }
            break;
        case 4:
            if (m_LimitTimer >= 0.0f) {
                LiveAim();
                m_PlayerFrame.onScreen = m_LiveInput.onScreen;
            } else {
                // The opponent's body part 2 through player 0's camera, no jitter, no shot.
                m_Clean = 0;
                AimAtRival();
            }
            // The cursor is switched on in every frame of this step, for live aim and for
            // automatic aim alike.
            m_CursorOn = 1;
            // Judged by the camera and not by the input, so a zoom reached through the automatic
            // aim passes as well, with m_Clean already 0.
            if (m_Player != nullptr && GetPlayerCameraMode(m_Player->GetCharaSlot()) == kTutorialZoomedIn) {
                ShowVerdict();
                FreezeWorld();
                FinishResult();
                ShowText(29);
                PanelOut();
                m_Timer = 60.0f;
                m_Step = 5;
            }
            break;
        case 5:
            LiveAim();
            ForceOnScreen();
            if (IsTextDone()) {
                ShowResult(28);
                ResumeWorld();
                PanelIn();
                m_Step = 6;
            }
            break;
        default:
            if (m_LimitTimer >= 0.0f) {
                PassPlayerInput();
            } else {
                m_Clean = 0;
                PlayerAutoAim();
            }
            // The opponent's HeadShot state is the proof of success. It is tested before the loss
            // of zoom, so a hit on the frame in which the zoom ends still counts.
            if (TutorialInState(m_Rival, ZpAction::HeadShot)) {
                ShowVerdict();
                FinishResult();
                NextLesson();
            } else if (m_Player != nullptr && !m_Player->IsZooming()) {
                // The zoom ended without a head shot: the result is closed and step 1 repeats the
                // explanation. m_Clean is kept, so help given in an earlier try still shows in the
                // verdict.
                FinishResult();
                PanelOut();
                m_Step = 1;
            }
            break;
    }
}

void CTutorial2::ZoomExit() {}

// ---- 14 HeadShot ------------------------------------------------------------------------------------------------
void CTutorial2::HeadShotInit() {
    m_LimitTimer = kPatience;
    m_Step = 0;
    m_Timer = 100.0f;
    m_Clean = 1;
}

// Lets the head shot play for 100 units, freezes for the text, then waits for the opponent to
// leave its HeadShot state before the next lesson starts.
void CTutorial2::HeadShotExec() {
    TickTimers(FrameStep());
    if (m_Step == 0) {
        PassPlayerInput();
        ForceOnScreen();
        if (m_Timer < 0.0f) {
            ShowText(30);
            LifeBullet::SetLife(kTutorialRivalLife, 80);
            m_Timer = 60.0f;
            FreezeWorld();
            m_Step = 1;
        }
    } else if (m_Step == 1) {
        if (IsTextDone()) {
            ResumeWorld();
            m_Step = 2;
        }
    } else if (!TutorialInState(m_Rival, ZpAction::HeadShot)) {
        FinishResult();
        NextLesson();
    }
}

void CTutorial2::HeadShotExit() {
    if (m_Player != nullptr) m_Player->SetAttackEnable(0);
}

// ---- 15 CounterShot ------------------------------------------------------------------------------------------------
void CTutorial2::CounterShotInit() {
    m_Step = 0;
    // No patience is needed yet; step 2 fills the timer just before step 3 uses it. Left at 0 it
    // would be negative by then, and the pedal would be forced at once.
    m_LimitTimer = 0.0f;
    if (m_Player != nullptr) m_Player->SetInfiniteAmmo(1);
    if (m_Rival != nullptr) m_Rival->SetAttackEnable(1);
    m_Clean = 1;
}

// The opponent zooms in, the player dodges with a pedal, and the world freezes for the shooting
// text. Step 7 then ends in one of two ways: a head shot leads through steps 8 and 9, and the
// opponent's zoom ending first leads to step 10, handled by the default case.
void CTutorial2::CounterShotExec() {
    TickTimers(FrameStep());
    LiveAim();
    ForceOnScreen();
    RivalAim();
    m_RivalFrame.onScreen = 1;
    // Slot 1 stands in when there is no opponent, so the camera queries below still get an index.
    const int32_t rivalSlot = m_Rival != nullptr ? m_Rival->GetCharaSlot() : 1;
    switch (m_Step) {
        case 0:
            if (GetPlayerCameraMode(rivalSlot) == kTutorialZoomedIn) {
                ShowText(41);
                FreezeWorld();
                m_Step = 1;
            }
            break;
        case 1:
            if (IsTextDone()) {
                ShowText(18);
                ShowBars(1);
                PanelIn();
                ResumeWorld();
                m_Step = 2;
            }
            break;
        case 2:
            m_PlayerFrame.pedalAHeld = m_LiveInput.pedalAHeld;
            m_PlayerFrame.pedalBHeld = m_LiveInput.pedalBHeld;
            // Either pedal ends the text, since the dodge may begin from either side.
            if (IsTextDone() || m_LiveInput.pedalAHeld != 0 || m_LiveInput.pedalBHeld != 0) {
                ShowResult(17);
                m_TextTimer = 0.0f;
                m_LimitTimer = kPatience;
                m_Step = 3;
            }
            break;
        case 3:
            if (TutorialMoving(m_Player)) {
                FinishResult();
                // Five units of movement are shown before the freeze, so the picture stops with
                // the dodge already under way.
                m_Timer = 5.0f;
                m_Step = 4;
            } else {
                PedalLiveOrForced(0);
            }
            break;
        case 4:
            if (m_Timer < 0.0f) {
                PanelOut();
                FreezeWorld();
                m_Timer = 90.0f;
                m_Step = 5;
            }
            break;
        case 5:
            if (m_Timer < 0.0f) {
                ShowText(14);
                m_Step = 6;
            }
            break;
        case 6:
            // The trigger alone is enough to cut the text short here; the aim is already forced on
            // screen in every step of this lesson.
            if (IsTextDone() || m_LiveInput.triggerHeld != 0) {
                ShowResult(13);
                m_TextTimer = 0.0f;
                PanelIn();
                ResumeWorld();
                m_Step = 7;
            }
            break;
        case 7:
            if (TutorialInState(m_Rival, ZpAction::HeadShot)) {
                LifeBullet::SetLife(kTutorialRivalLife, 5);
                m_Timer = 120.0f;
                ShowVerdict();
                FinishResult();
                m_Step = 8;
            } else if (IsPlayerZoomActive(rivalSlot) != 0) {
                PassPlayerInput();
            } else {
                FinishResult();
                ShowFailure();
                m_Timer = 30.0f;
                m_Step = 10;
            }
            break;
        case 8:
            if (m_Timer < 0.0f) {
                ShowText(44);
                ShowBars(0);
                FreezeWorld();
                m_Step = 9;
            }
            break;
        case 9:
            if (IsTextDone()) NextLesson();
            break;
        default:
            if (m_Timer < 0.0f) NextLesson();
            break;
    }
}

void CTutorial2::CounterShotExit() {
    if (m_Player != nullptr) m_Player->SetInfiniteAmmo(0);
}

// ---- 17 Kamae02 ------------------------------------------------------------------------------------------------------
void CTutorial2::Kamae02Init() {
    m_LimitTimer = kPatience;
    ShowText(14);
    FinishResult();
    FreezeWorld();
    m_HintTimer = kHintDelay;
    m_Timer = 0.0f;
    m_Step = 0;
    // As in Bikkuri, the opponent fires during the lesson and needs the bullets for it.
    TutorialFullMagazine(m_Rival);
    m_Clean = 1;
}

void CTutorial2::Kamae02Exec() {
    TickTimers(FrameStep());
    switch (m_Step) {
        case 0:
            if (IsTextDone() || m_LiveInput.onScreen != 0) {
                ShowResult(13);
                m_TextTimer = 0.0f;
                PanelIn();
                ResumeWorld();
                m_Step = 1;
            }
            break;
        case 1:
            RivalAim();
            RivalFire();
            if (m_LimitTimer >= 0.0f) {
                PassPlayerInput();
                IdleHint();
            } else {
                m_Clean = 0;
                PlayerAutoAim();
            }
            // The hit that matters is the opponent's jump hit, whether it came from the player or
            // from the automatic aim. An ordinary hit leaves the step running.
            if (m_Rival != nullptr && m_Rival->GetJumpHit() != 0) {
                FinishResult();
                // Slows the game to 0.3 of its speed for the fixed camera view of the hit.
                // m_speedChanged records that the scale is not the normal one.
                CFrameTimer::SetSpeedScale(0.3f);
                m_speedChanged = 1;
                PlayerCameraView(QvVector4{-6.0254f, 15.6285f, 175.1634f, 1.0f},
                                 QvVector4{26.2991f, 12.8110f, 79.4064f, 1.0f});
                m_Step = 2;
            }
            break;
        default:
            LiveAim();
            ForceOnScreen();
            // The opponent reaching BaseWait marks the end of its reaction, and the fixed view is
            // released only then.
            if (TutorialInState(m_Rival, ZpAction::BaseWait)) {
                FinishPlayerCamera();
                PanelOut();
                NextLesson();
            }
            break;
    }
}

// The scale is put back to 1 here and not in the last step, so leaving the lesson at any point
// cannot carry the slow motion into the next one.
void CTutorial2::Kamae02Exit() {
    CFrameTimer::SetSpeedScale(1.0f);
    m_speedChanged = 0;
}
