// The operations the lessons share: texts and marks, freezing the world,
// the lesson panel, and what the two input records receive.
#include "engine/maths/project_to_screen.h"
#include "game/bosses/tutorial/tutorial.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/lib/math/qv_random.h"
#include "sound/manager/sound_manager.h"

namespace {
constexpr int32_t kTutorialBodyPart = 2;

// Screen point of a character's body part 2 through a player's camera.
bool TutorialBodyPartOnScreen(const CZp* chara, int32_t player, int32_t* x, int32_t* y) {
    if (chara == nullptr) return false;
    QvMatrix part;
    chara->GetPartMatrix(&part, kTutorialBodyPart);
    const QvVector4 point{part.m[12], part.m[13], part.m[14], 1.0f};
    return ProjectToScreen(x, y, GetPlayerCamera(player), &point) != 0;
}

// From the game's seeded generators, so that a scripted run repeats.
int32_t TutorialJitter() { return 30 - int32_t(qvRandomInt(60)); }
// The base is fixed and the draw comes on top: base 5 with a draw of 12 waits 17.
float TutorialFireInterval(float base, float spread) { return base + qvRandomFloat(spread); }
}  // namespace

// The item is kept in m_textItem beside the sprite, so the text on show can be told later.
void CTutorial2::ShowText(int32_t item) {
    m_TextSpr.CreateTexSprite(kLessonBank, item);
    m_TextSpr.SetLayerWord(kSpriteLayer);
    m_TextTimer = 60.0f;
    m_textItem = item;
}

bool CTutorial2::IsTextDone() const {
    // Animation 2 is the closing one, so the end of an earlier animation does not count as done.
    return m_TextSpr.GetAnimIndex() == 2 && m_TextSpr.IsEnd() != 0;
}

void CTutorial2::ShowResult(int32_t item) {
    m_ResultSpr.CreateTexSprite(kLessonBank, item);
    m_ResultState = 1;
    m_resultItem = item;
}

void CTutorial2::FinishResult() {
    // Acts on a result in state 1 or 2 and moves it to 3. A repeated call therefore does nothing,
    // where it would otherwise throw the animation back to frame 80.
    if (m_ResultState != 1 && m_ResultState != 2) return;
    m_ResultState = 3;
    m_ResultSpr.SetSpeed(1.0f);
    m_ResultSpr.SetAnimFrame(80.0f);
    m_HintSpr.SetVisible(0);
}

void CTutorial2::ShowVerdict() {
    // m_Clean at zero turns the verdict into a failure; otherwise the success sprite and its two
    // cues follow. Either way the text and the result sprite are hidden.
    if (m_Clean == 0) {
        ShowFailure();
        return;
    }
    m_SuccessSpr.CreateTexSprite(kLessonBank, 1);
    m_SuccessSpr.SetLayerWord(kSpriteLayer);
    m_SuccessSpr.SetLoop(0);
    SoundPlaySe(kCueSuccess);
    SoundPlaySe(kCueSuccess2);
    m_TextSpr.SetVisible(0);
    m_ResultSpr.SetVisible(0);
}

void CTutorial2::ShowFailure() {
    m_FailSpr.CreateTexSprite(kLessonBank, 0);
    m_FailSpr.SetLayerWord(kSpriteLayer);
    m_FailSpr.SetLoop(0);
    SoundPlaySe(kCueFailure);
    m_TextSpr.SetVisible(0);
    m_ResultSpr.SetVisible(0);
}

void CTutorial2::FreezeWorld() {
    // The stop reaches every task below the set-up task, this one included, so Restart(this) has
    // to come after it. In the other order the tutorial would stop itself and could not end the
    // freeze. The HUD is restarted for the same reason.
    if (TCtrlGenerate* setup = SetUp()) TaskTree::Stop(setup);
    TaskTree::Restart(this);
    THudMgr::Restart();
    m_WorldFrozen = 1;
}

// May be called when nothing is frozen, as the Exit methods do: it then clears bits that are
// already clear. The stop bits go from the whole subtree, even where a task was stopped on its own
// before.
void CTutorial2::ResumeWorld() {
    if (TCtrlGenerate* setup = SetUp()) TaskTree::Restart(setup);
    m_WorldFrozen = 0;
}

void CTutorial2::PanelIn() {
    // A panel already in is left alone; otherwise each call would start its slide again.
    if (m_PanelIn != 0) return;
    m_PanelSpr.SetAnimIndex(1);
    m_PanelSpr.SetAnimFrame(0.0f);
    THudMgr::SetAllVisible(1);
    THudMgr::StartSlideIn();
    m_PanelIn = 1;
}

void CTutorial2::PanelOut() {
    if (m_PanelIn == 0) return;
    m_PanelSpr.SetAnimIndex(2);
    m_PanelSpr.SetAnimFrame(0.0f);
    THudMgr::SetAllVisible(1);
    THudMgr::StartSlideOut();
    m_PanelIn = 0;
}

// Has no test of m_PanelIn and plays no slide: it jumps to frame 100 of the slide-out animation
// and hides the HUD, where PanelOut keeps the HUD visible so that it can slide.
void CTutorial2::PanelHide() {
    m_PanelSpr.SetAnimIndex(2);
    m_PanelSpr.SetAnimFrame(100.0f);
    THudMgr::SetAllVisible(0);
    m_PanelIn = 0;
}

void CTutorial2::PassPlayerInput() {
    m_PlayerFrame.x = m_LiveInput.x;
    m_PlayerFrame.y = m_LiveInput.y;
    m_PlayerFrame.onScreen = m_LiveInput.onScreen;
    // With the aim off the screen, the trigger fields and m_pressPassed keep the values they had.
    if (m_LiveInput.onScreen != 0) {
        m_PlayerFrame.triggerHeld = m_LiveInput.triggerHeld;
        m_PlayerFrame.triggerPressed = m_LiveInput.triggerPressed;
        m_pressPassed = m_LiveInput.triggerPressed;
    }
    m_CursorOn = 1;
}

void CTutorial2::AimAtRival() {
    int32_t x = 0, y = 0;
    // The result is not tested, so without a rival the aim is the starting point 0, 0.
    TutorialBodyPartOnScreen(m_Rival, 0, &x, &y);
    m_PlayerFrame.x = int16_t(x);
    m_PlayerFrame.y = int16_t(y);
    m_PlayerFrame.onScreen = 1;
}

void CTutorial2::PlayerAutoAim() {
    AimAtRival();
    // Tops an empty gun up to one bullet, so the scripted shooting does not run dry.
    if (m_Player != nullptr && m_Player->GetBullets() <= 0) m_Player->SetBullets(1);
    // Each axis has its own draw, subtracted from 30: a draw of 0 moves the aim by 30, a draw of
    // 45 by -15.
    m_PlayerFrame.x = int16_t(m_PlayerFrame.x + TutorialJitter());
    m_PlayerFrame.y = int16_t(m_PlayerFrame.y + TutorialJitter());
    m_FireTimer -= FrameStep();
    if (m_FireTimer < 0.0f) {
        // One frame's pull: held and pressed, so that guns firing on the
        // press fire too.
        m_PlayerFrame.triggerHeld = 1;
        m_PlayerFrame.triggerPressed = 1;
        m_FireTimer = TutorialFireInterval(5.0f, 20.0f);
    }
}

void CTutorial2::RivalAim() {
    // Without a bullet the on-screen flag is not set here, though the aim below is still updated.
    if (m_Rival != nullptr && m_Rival->GetBullets() >= 1) m_RivalFrame.onScreen = 1;
    int32_t x = 0, y = 0;
    // Projected through camera 1, the opponent's own view, while AimAtRival uses camera 0.
    TutorialBodyPartOnScreen(m_Player, 1, &x, &y);
    m_RivalFrame.x = int16_t(x);
    m_RivalFrame.y = int16_t(y);
}

void CTutorial2::RivalFire() {
    // Shares m_FireTimer with PlayerAutoAim; calling both in one frame would count it down twice.
    m_FireTimer -= FrameStep();
    if (m_FireTimer < 0.0f) {
        m_RivalFrame.triggerHeld = 1;
        m_RivalFrame.triggerPressed = 1;
        m_FireTimer = TutorialFireInterval(30.0f, 30.0f);
    }
}

void CTutorial2::IdleHint() {
    if (m_PlayerFrame.onScreen != 0) {
        m_HintTimer = kHintDelay;
        m_HintSpr.SetVisible(0);
        return;
    }
    m_HintTimer -= FrameStep();
    // The timer is not set back here, so while the aim stays off the screen the hint comes up
    // again each time its animation ends. Aiming at the screen hides it and restores the full
    // delay.
    if (m_HintTimer < 0.0f && m_HintSpr.IsEnd() != 0) m_HintSpr.CreateTexSprite(kLessonBank, 3);
}
