// The tutorial task: construction and destruction, the lesson machine, the
// per-frame update of its sprites and models, and its drawing.
#include "game/bosses/tutorial/tutorial.h"

#include <cstdio>
#include <new>

#include "board/backup/backup_mgr.h"
#include "engine/fade/fade.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/root/system_root.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "sound/manager/sound_manager.h"

namespace {
CTutorial2* g_Tutorial2 = nullptr;
constexpr int32_t kTutorialLightSet = 4;
// The band's tile spacing: a fifth of the screen width in sprite units.
constexpr float kTutorialBandNarrow = 929.0f / 5.0f;
constexpr float kTutorialBandWide = 1858.0f / 5.0f;
}  // namespace

const CTutorial2::Caption CTutorial2::kCaptionTable[kCaptions] = {
    {20.0f, 30.0f, 0}, {110.0f, 205.0f, 3}, {230.0f, 260.0f, 2}, {295.0f, 455.0f, 4}};

// Rows are picked by position, so their order must match the lesson enum. An id outside 0 to 17
// gets row 0, which has no handlers.
const CTutorial2::LessonRec& CTutorial2::LessonRecord(int32_t id) {
    using T = CTutorial2;
    // clang-format off
    static const LessonRec kTable[kLessons] = {
        {"CTutorial2::Dummy", 0, nullptr, nullptr, nullptr, nullptr, 1, 0},
        {"CTutorial2::Start", 1, nullptr, &T::StartInit, &T::StartExec, &T::StartExit, 1, 0},
        {"CTutorial2::Demo", 2, nullptr, &T::DemoInit, &T::DemoExec, &T::DemoExit, 1, 0},
        {"CTutorial2::BlackOut", 3, nullptr, &T::BlackOutInit, &T::BlackOutExec, &T::BlackOutExit, 1, 0},
        {"CTutorial2::WaitData", 4, nullptr, nullptr, &T::WaitDataExec, nullptr, 1, 0},
        {"CTutorial2::Practice", 5, nullptr, &T::PracticeInit, &T::PracticeExec, &T::PracticeExit, 1, 0},
        {"CTutorial2::Kamae01", 6, nullptr, &T::Kamae01Init, &T::Kamae01Exec, &T::Kamae01Exit, 1, 0},
        {"CTutorial2::Hide", 7, nullptr, &T::HideInit, &T::HideExec, &T::HideExit, 1, 0},
        {"CTutorial2::RightPedal", 8, nullptr, &T::RightPedalInit, &T::RightPedalExec, &T::RightPedalExit, 1, 0},
        {"CTutorial2::Mieru", 9, nullptr, &T::MieruInit, &T::MieruExec, &T::MieruExit, 1, 0},
        {"CTutorial2::Kamae03", 10, nullptr, &T::Kamae03Init, &T::Kamae03Exec, &T::Kamae03Exit, 1, 0},
        {"CTutorial2::Haikei", 11, nullptr, &T::HaikeiInit, &T::HaikeiExec, &T::HaikeiExit, 1, 0},
        {"CTutorial2::Bikkuri", 12, nullptr, &T::BikkuriInit, &T::BikkuriExec, &T::BikkuriExit, 1, 0},
        {"CTutorial2::Zoom", 13, nullptr, &T::ZoomInit, &T::ZoomExec, &T::ZoomExit, 1, 0},
        {"CTutorial2::HeadShot", 14, nullptr, &T::HeadShotInit, &T::HeadShotExec, &T::HeadShotExit, 1, 0},
        {"CTutorial2::CounterShot", 15, nullptr, &T::CounterShotInit, &T::CounterShotExec, &T::CounterShotExit, 1, 0},
        {"CTutorial2::End", 16, nullptr, &T::EndInit, &T::EndExec, nullptr, 1, 0},
        {"CTutorial2::Kamae02", 17, nullptr, &T::Kamae02Init, &T::Kamae02Exec, &T::Kamae02Exit, 1, 0},
    };
    // clang-format on
    return kTable[id >= 0 && id < kLessons ? id : 0];
}

CTutorial2::CTutorial2(MlTask* parent) : ApTask(parent) {
    // The trailing parentheses null the entries. If the allocation fails the list is null, and
    // Main's loop still does not touch it while m_spriteCount is 0.
    m_spriteList = new (std::nothrow) CSprite2DObj*[kSpriteListCapacity]();
    m_LessonNo = 1;
    // Set before the Step() below, so code reached from the first lesson can already find the
    // tutorial through Get().
    g_Tutorial2 = this;
    SetLesson(kStart);
    m_PanelAnim.Set(kPanelBank, 6, 5);
    m_CaptionSpr.SetTexAnim(&m_PanelAnim);
    m_CaptionSpr.SetUnscaled(1);
    m_PanelSpr.SetTexAnim(&m_PanelAnim);
    m_PanelSpr.CreateTexSprite(kPanelBank, 1);
    m_PanelSpr.SetLayerWord(kSpriteLayer);
    SprHolderSetTarget(0);
    // Runs the machine once during construction instead of waiting for the first Prepare, so the
    // sprite set-up has to come before it. It also takes one step off the total timer.
    Step();
}

CTutorial2::~CTutorial2() {
    for (int32_t i = 0; i < 5; ++i) {
        // Releases only the banks whose bit is set: a mask of 5 (bits 0 and 2) releases banks 197
        // and 106.
        if ((m_banksRequested >> i) & 1) DataBank_RequestRelease("CTutorial2::~CTutorial2()", kBanks[i]);
    }
    Fade_InFromBlack(0);
    // The pointer is cleared only if it still names this task, because a tutorial constructed
    // later would have replaced it.
    if (g_Tutorial2 == this) g_Tutorial2 = nullptr;
    if (m_speedChanged != 0) CFrameTimer::SetSpeedScale(1.0f);
    delete[] m_spriteList;
}

CTutorial2* CTutorial2::Create(TCtrlGenerate* setup) {
    if (setup == nullptr) return nullptr;
    return new CTutorial2(setup);
}

CTutorial2* CTutorial2::Get() { return g_Tutorial2; }

float CTutorial2::FrameStep() { return CFrameTimer::GetStep(); }
float CTutorial2::ScaledStep() { return CFrameTimer::GetScaledStep(); }

TCtrlGenerate* CTutorial2::SetUp() const { return dynamic_cast<TCtrlGenerate*>(GetParent()); }

void CTutorial2::SetLesson(int32_t id) {
    if (id < 0 || id >= kLessons) return;
    m_Machine.Request(LessonRecord(id));
}

// Advances from m_LessonNo, which SetLesson does not change, so a lesson requested directly does
// not move the sequence. From 17 the number becomes 18 and nothing is requested.
void CTutorial2::NextLesson() {
    ++m_LessonNo;
    if (m_LessonNo <= kKamae02) SetLesson(m_LessonNo);
}

void CTutorial2::Step() {
    // Both records start empty each frame, so a lesson must write again whatever input it wants
    // held.
    m_PlayerFrame = InputFrame{};
    m_RivalFrame = InputFrame{};
    m_pressPassed = 0;
    // Read before the machine steps, so the lesson sees this frame's input. Without a sync block
    // the previous input stays.
    if (const PlayerSyncBlock* block = PlayerSync::GetBlock()) m_LiveInput = block->slot[0].input;
    m_TotalTimer -= FrameStep();
    // The timer has run since construction, so time spent before lesson 5 counts too. If it
    // expires earlier, the clear waits until m_LessonNo reaches 5, and it is then requested again
    // on every step.
    if (m_LessonNo >= kPractice && (m_LiveInput.extra1Pressed != 0 || m_TotalTimer < 0.0f)) {
        SceneCheckClear(kEndCondition, 120.0f);
    }
    m_Machine.Step();
    TraceLesson();
}

void CTutorial2::TraceLesson() {
    const int32_t lesson = GetCurrentLesson();
    // The traced values start at -1, so the first step with tracing on prints a line. They stay
    // unchanged while tracing is off.
    if (AppGetTraceFlow() == 0 || (lesson == m_tracedLesson && m_Step == m_tracedStep)) return;
    m_tracedLesson = lesson;
    m_tracedStep = m_Step;
    std::printf("flow: tutorial %d %d\n", int(lesson), int(m_Step));
    std::fflush(stdout);
}

void CTutorial2::Main() {
    m_PanelSpr.Advance();
    m_CaptionSpr.Advance();
    m_LessonSet.Update();
    // Stops the result mark on the first update past sub-frame 20 and holds it there; state 2
    // keeps this from running again.
    if (m_ResultState == 1 && m_ResultSpr.GetSubFrame() > 20.0f) {
        m_ResultSpr.SetSpeed(0.0f);
        m_ResultState = 2;
    }
    // The text plays animation 0 to its end, holds animation 1 while m_TextTimer lasts, then
    // switches to 2. With 2.0 left and a step of 1.0 the timer goes 1, 0, -1, so the switch comes
    // on the third update.
    if (m_TextSpr.HasAnim() != 0) {
        if (m_TextSpr.GetAnimIndex() == 0) {
            if (m_TextSpr.IsEnd() != 0) {
                m_TextSpr.SetAnimIndex(1);
                m_TextSpr.SetAnimFrame(0.0f);
            }
        } else if (m_TextSpr.GetAnimIndex() == 1) {
            m_TextTimer -= FrameStep();
            if (m_TextTimer < 0.0f) {
                m_TextSpr.SetAnimIndex(2);
                m_TextSpr.SetAnimFrame(0.0f);
            }
        }
    }
    for (int32_t i = 0; i < m_spriteCount; ++i) m_spriteList[i]->Advance();
    if (m_SuccessSpr.IsEnd() != 0) m_SuccessSpr.SetVisible(0);
    if (m_FailSpr.IsEnd() != 0) m_FailSpr.SetVisible(0);
    m_RivalMark.UpdatePulse();
    m_ObjectMark.UpdatePulse();
    // A frozen world stops the demo actor, while the demo set below keeps updating.
    if (m_WorldFrozen == 0) m_DemoActor.Update();
    m_DemoSet.Update();
    // Acts only on a change, so the cue sounds once when the cursor appears and not on each frame
    // it stays.
    if (m_CursorOn != m_CursorWas) {
        if (m_CursorOn != 0) {
            SprHolderSetTarget(1);
            SoundPlaySe(kCueCursor);
        } else {
            SprHolderSetTarget(0);
        }
    }
    m_CursorWas = m_CursorOn;
    // Cleared every frame, so m_CursorOn must be raised again before the next Main or the cursor
    // target drops back to 0.
    m_CursorOn = 0;
}

void CTutorial2::Draw() {
    CSprite2DObj* const sprites[] = {&m_CaptionSpr, &m_ResultSpr, &m_TextSpr, &m_HintSpr, &m_SuccessSpr,
                                     &m_FailSpr,    &m_PedalSprA, &m_PedalSprB};
    m_PanelSpr.Draw();
    for (CSprite2DObj* sprite : sprites) sprite->Draw();
    const float w = CBackupMgr::IsNarrowScreen() != 0 ? kTutorialBandNarrow : kTutorialBandWide;
    m_bandDrawCount = 0;
    // Twelve draws, exactly filling m_bandDrawn, so a wider range would overrun it. The first
    // keeps the identity matrix; the rest run from -5 to 5 spacings, which on a narrow screen
    // (185.8 each) is -929 to 929.
    for (int32_t k = -6; k <= 5; ++k) {
        QvMatrix m = kQvMtxIdentity;
        if (k >= -5) m.m[12] = float(k) * w;
        *m_BandSpr.GetMatrix() = m;
        m_bandDrawn[m_bandDrawCount++] = m;
        m_BandSpr.Draw();
    }
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    if (m_Rival != nullptr) {
        QvMatrix world;
        m_Rival->GetWorldMatrix(&world);
        m_RivalMark.SetMatrix(world);
        if (HyNodeMatrices* frame = m_Rival->GetMotionFrame()) m_RivalMark.ApplyNodeAttr(frame);
        m_RivalMark.DrawHighlight();
        // Looks in the opponent's current area, so the object mark follows the opponent from area
        // to area. A gimmick without a position is marked at the origin.
        if (CGimBase* gimmick = GimMgrFindInArea(m_Rival->GetAreaNo(), 1)) {
            QvMatrix at = kQvMtxIdentity;
            if (const QvVector4* p = gimmick->GetPosition()) {
                at.m[12] = p->x;
                at.m[13] = p->y;
                at.m[14] = p->z;
            }
            m_ObjectMark.SetMatrix(at);
            m_ObjectMark.DrawHighlight();
        }
    }
    LightEnv_ApplyToPass(RENDER_PASS_GAME, kTutorialLightSet, 0.0f, 0.0f, 0.0f);
    m_DemoActor.Draw();
    m_DemoSet.Draw();
    // Written after the demo models and before the lesson set, so moving either draw across this
    // line changes which value it is drawn under.
    if (HyDrawContext* context = RenderPassMgr_Get(RENDER_PASS_GAME)) context->WritableAttr()->words[0] = 1;
    m_LessonSet.Draw();
}
