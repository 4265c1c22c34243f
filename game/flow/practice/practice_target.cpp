/*
 * Leads the player through the practice lessons. Main sets up, waits for the mission to start,
 * then runs the lessons each frame. A lesson travels from m_pending through StartPending to
 * m_current; while its instruction sprite exists, TestLesson checks it, and meeting it or giving
 * up drops the sprite. After a pause ChooseNext fills m_pending again. The scene's user word
 * carries a clean finish to PracticeGetResult.
 */
#include "game/flow/practice/practice_target.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/practice/practice_controller.h"
#include "game/flow/practice/practice_sprite.h"
#include "game/flow/root/system_root.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "engine/helpers/spr_bank_items.h"
#include "graphics/sprite/player/spr_tex_list.h"
#include "game/sprite/task/tc_spr.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_manager.h"

using namespace ZpAction;

namespace {

constexpr uint32_t kCueInstruction = 0x800027d5;
constexpr uint32_t kCueMet = 0x800027d7;
constexpr uint32_t kCueMetSecond = 0x800027bc;
constexpr uint32_t kCueSuccessMark = 0x800027d6;
constexpr int32_t kTitleItem = 29, kSuccessItem = 2;
constexpr int32_t kTitleLayer = 2000, kLessonLayer = 3000, kSuccessLayer = 2000;
constexpr float kSuccessLinger = 60.0f;
constexpr int32_t kCoverKind = 1;  // the rock wall and the dummy wall
constexpr float kLesson1DummyZ = 30.0f;
constexpr float kLesson2DummyZ = 20.0f;

CZp* Player() { return CCharaMgr::GetPlayerChara(0); }
CZp* Dummy() { return CCharaMgr::GetPlayerChara(1); }
int32_t StateOf(const CZp* chara) { return chara != nullptr ? chara->GetActionState() : 0; }

bool StartPressed() {
    const PlayerSyncBlock* block = PlayerSync::GetBlock();
    return block != nullptr && block->slot[0].input.extra1Pressed != 0;
}

// Whether the dummy stands near enough for the lesson's target.
bool DummyBelow(float z) {
    const CZp* dummy = Dummy();
    // With no dummy there is nothing to wait for, so the lesson is not held back.
    if (dummy == nullptr) return true;
    static const QvVector4 kOrigin{0.0f, 0.0f, 0.0f, 1.0f};
    QvVector4 world;
    dummy->LocalToWorld(&world, &kOrigin);
    return world.z < z;
}

}  // namespace

// -1 stands until LessonMet writes 1 for a clean run; PracticeGetResult reads the word.
TPracticeTarget::TPracticeTarget(MlTask* parent) : ApTask(parent) { SceneSetUserPtr(-1); }

TPracticeTarget::~TPracticeTarget() {
    if (m_listening != 0) {
        // The dummy is looked up by handle, not by a kept pointer, because it may be gone before
        // this task; then there is no listener to remove.
        if (CZp* dummy = CCharaMgr::FindChara(m_dummyHandle)) dummy->RemoveListener(this);
    }
    delete m_texList;
}

TPracticeTarget* TPracticeTarget::Create(TCtrlGenerate* setup) {
    if (setup == nullptr) return nullptr;
    return new TPracticeTarget(setup);
}

void* TPracticeTarget::OnHitPart(CZp*, CZpDamageResult*) {
    // Main clears the flag as its last act, so StepMet sees a hit reported at any time since the
    // previous Main ended.
    m_hit = 1;
    return nullptr;
}

CGimBase* TPracticeTarget::MarkerGimmick(int32_t k) { return GimMgrGetAt(PracticeMarkerOf(k).gimmickIndex); }

bool TPracticeTarget::MarkerDestroyed(int32_t k) {
    const CGimBase* gimmick = MarkerGimmick(k);
    // A gimmick that cannot be found does not count as destroyed here, whereas StepMet counts it
    // as met for lessons 0 and 2.
    return gimmick != nullptr && gimmick->GetHp() <= 0;
}

TPracticeSprite* TPracticeTarget::MakeSprite(int32_t item, int32_t layer, bool looping, bool oneShot,
                                             bool autoOut, float linger) {
    // Every sprite made here has killWhenDone set and removes itself once done. That is why
    // callers drop their pointer as soon as they have closed one.
    const PracticeSpriteSpec spec{item, layer, looping, true, oneShot, autoOut, linger};
    return TPracticeSprite::Create(this, PRACTICE_BANK, m_texture, m_texList, spec);
}

void TPracticeTarget::HandPattern(int32_t lesson) {
    m_pattern = lesson;
    if (CPracticeController* controller = CPracticeController::Get())
        controller->SetThink(CCpuController::GetThinkTable(lesson));
}

void TPracticeTarget::SetUp() {
    m_texture = SprTextureFromBank(PRACTICE_BANK, PRACTICE_TEXTURE_ITEM);
    m_texList = SprTaskNewTexList(PRACTICE_BANK, PRACTICE_TEXLIST_ITEM, PRACTICE_TEXTURE_ITEM);
    if (m_texture == nullptr) {
        PlErrorPrintf("[TPracticeTarget] bank %d is not loaded: the lessons show no pictures", PRACTICE_BANK);
    }
    // Lesson 0 is queued at once, so the first RunLessons starts it without passing through
    // ChooseNext.
    m_pending = 0;
    m_current = -1;
    for (int32_t k = 0; k < PRACTICE_MARKERS; ++k)
        m_markers[k] = DataBank_GetObject(PRACTICE_MARKER_BANK, PracticeMarkerOf(k).modelItem);
    m_state = kWaitStart;
}

void TPracticeTarget::StartMission() {
    // Stays in the waiting state and asks again next frame until the value turns positive.
    if (GetSceneResultArg() <= 0) return;
    m_state = kLessons;
    MakeSprite(kTitleItem, kTitleLayer, true, false, false, -1.0f);
    // m_listening is set only when a listener was really added, so the destructor knows whether
    // there is one to remove.
    if (CZp* dummy = CCharaMgr::GetRivalChara(1)) {
        dummy->AddListener(this);
        m_dummyHandle = dummy->GetHandle();
        m_listening = 1;
    }
}

void TPracticeTarget::StartPending() {
    // A queued lesson waits until the previous instruction is gone, so two never overlap.
    if (m_pending < 0 || m_instruction != nullptr) return;
    const int32_t lesson = m_pending;
    const PracticeLesson& row = PracticeLessonOf(lesson);
    if (row.instructionItem >= 0) {
        m_instruction = MakeSprite(row.instructionItem, kLessonLayer, false, false, false, -1.0f);
        SoundPlaySe(kCueInstruction);
        AppTraceFlow("lesson", lesson);
    }
    m_lessonTimer = 0.0f;
    // ChooseNext may have handed over this pattern already; handing it again is avoided.
    if (lesson != m_pattern) HandPattern(lesson);
    m_current = lesson;
    m_condition = lesson;
    m_stepsDone = 0;
    m_stepsNeeded = row.stepsNeeded;
    m_pending = -1;
    m_giveUp = 0;
}

// Cover lessons have two parts: step 0 asks the player to be waiting or hiding at a cover gimmick,
// step 1 to lean out on the given side. Lesson 3 passes side 1 and lesson 4 side 0.
int TPracticeTarget::CoverStepMet(int32_t step, int32_t side) {
    const CZp* player = Player();
    if (player == nullptr) return 0;
    const CGimBase* base = player->GetBaseGimmick();
    if (base == nullptr || base->GetType() != kCoverKind) return 0;
    const int32_t state = player->GetActionState();
    if (step == 0) return state == BaseWait || state == BaseHide || state == MoveHide ? 1 : 0;
    return state == BaseAppear && player->GetCoverSide() == side ? 1 : 0;
}

int TPracticeTarget::MoveBetweenMet() {
    const CZp* player = Player();
    if (player == nullptr || !player->IsMoving() || StateOf(Dummy()) == MoveTurn) {
        // Stopping, or the dummy turning, forgets the starting base, so the player has to get from
        // one base to another in a single unbroken move.
        m_lastBase = -1;
        return 0;
    }
    const CGimBase* base = player->GetBaseGimmick();
    // Having no base for a moment keeps the remembered one, so the move still counts.
    if (base == nullptr) return 0;
    const int32_t id = base->GetHideSeq();
    // The first base seen is only remembered. For example ids 4, 4, 7 during one move answer 0, 0,
    // 1.
    if (m_lastBase == -1) {
        m_lastBase = id;
        return 0;
    }
    return m_lastBase != id ? 1 : 0;
}

int TPracticeTarget::StepMet(int32_t lesson, int32_t step) {
    const CZp* player = Player();
    const CZp* dummy = Dummy();
    const int32_t own = StateOf(player), other = StateOf(dummy);
    switch (lesson) {
        case 0:
        case 2: {
            const CGimBase* gimmick = MarkerGimmick(lesson);
            return gimmick == nullptr || gimmick->GetHp() <= 0 ? 1 : 0;
        }
        case 1:
            // The counter rises by one for each call made while marker 1 is destroyed, whatever
            // the frame step, and ChooseNext sets it back to 0.
            if (MarkerDestroyed(1) && ++m_wrongTarget > kWrongTargetFrames) m_giveUp = 1;
            if (step == 0) return other == GoOffStart ? 1 : 0;
            // The second step holds only while the dummy is still blown off. Once that is over the
            // chance to hit it has passed, and the lesson is given up.
            if (dummy == nullptr || !dummy->IsBlownOff()) {
                m_giveUp = 1;
                return 0;
            }
            return m_hit != 0 ? 1 : 0;
        case 3:
            return CoverStepMet(step, 1);
        case 4:
            return CoverStepMet(step, 0);
        case 5:
            return own == JumpAttack || own == JumpDefense ? 1 : 0;
        case 6:
            return own == JumpAttack && dummy != nullptr && dummy->GetJumpHit() != 0 ? 1 : 0;
        case 7:
            return own == JumpDefense ? 1 : 0;
        case 8:
            return MoveBetweenMet();
        case 9:
            return own == QuickZoomStart ? 1 : 0;
        case 10:
            return player != nullptr && player->IsQuickZoom() && other == HeadShot ? 1 : 0;
        default:
            return 0;
    }
}

void TPracticeTarget::LessonMet() {
    m_cleared = 1;
    SoundPlaySe(kCueMet);
    SoundPlaySe(kCueMetSecond);
    MakeSprite(kSuccessItem, kSuccessLayer, false, true, true, kSuccessLinger);
    SoundPlaySe(kCueSuccessMark);
    // The earlier result may still be showing; it is closed first, since m_result can follow only
    // one sprite.
    if (m_result != nullptr) m_result->Close();
    m_result = nullptr;
    const PracticeLesson& row = PracticeLessonOf(m_current);
    if (row.resultItem >= 0) {
        m_result = MakeSprite(row.resultItem, kLessonLayer, false, false, false, -1.0f);
        m_resultTimer = 0.0f;
    }
    m_instruction->Close();
    // A null instruction tells RunLessons that the lesson is over. The lesson timer, set back to 0
    // below, now measures the pause before the next one.
    m_instruction = nullptr;
    m_lessonTimer = 0.0f;
    // m_clean falls to 0 on any lesson given up or skipped, so the word is written only when none
    // was.
    if (m_current == 10 && m_clean == 1) SceneSetUserPtr(1);
}

void TPracticeTarget::TestLesson() {
    // Strictly greater: with a threshold of 0, the frame that starts a lesson has the timer at 0
    // and tests nothing; testing begins the frame after.
    if (m_lessonTimer > float(PracticeLessonOf(m_condition).threshold)) {
        // At most one step is counted a frame, so a two-step lesson takes at least two tests.
        if (StepMet(m_condition, m_stepsDone == 0 ? 0 : 1) != 0) ++m_stepsDone;
        if (m_stepsDone >= m_stepsNeeded) {
            LessonMet();
            return;
        }
    }
    // Reached only when the lesson was not met in this same frame, so success wins over giving up.
    // m_cleared is left alone, and ChooseNext reads it to pick the branch.
    if (m_lessonTimer > kGiveUpFrames || m_giveUp != 0) {
        m_clean = 0;
        m_instruction->Close();
        m_instruction = nullptr;
        m_lessonTimer = 0.0f;
    }
}

void TPracticeTarget::ChooseNext() {
    // At the end m_current is set to 12, which makes every later call return here.
    if (m_current >= PRACTICE_LESSONS || m_lessonTimer <= kNextLessonFrames) return;
    int32_t next = PracticeNextLesson(m_current, m_cleared != 0);
    // Passes over lessons whose marker is already destroyed. If lesson 0 has ended and markers 1
    // and 2 are both gone, next goes from 1 to 2 to 3; lesson 3 has no marker, so it is queued.
    for (;;) {
        if (next >= PRACTICE_LESSONS) {
            m_current = PRACTICE_LESSONS;  // the lessons are over
            return;
        }
        if (next < PRACTICE_MARKERS) {
            if (MarkerDestroyed(next)) {
                // Its target is gone already: skipped, and not cleanly.
                m_current = next;
                m_cleared = 0;
                m_clean = 0;
                next = PracticeNextLesson(next, false);
                continue;
            }
            // The pattern is handed over before the distance test below, so the dummy can already
            // act on it while the lesson waits for it to come near enough.
            if (next != m_pattern) HandPattern(next);
        }
        // Nothing is queued yet, and the timer stays past the pause, so the choice is made again
        // next frame. Skipped lessons are not walked through twice, as m_current has moved on to
        // them.
        if ((next == 1 && !DummyBelow(kLesson1DummyZ)) || (next == 2 && !DummyBelow(kLesson2DummyZ))) return;
        break;
    }
    m_pending = next;
    m_cleared = 0;
    m_wrongTarget = 0;
}

void TPracticeTarget::RunLessons(float step) {
    // Runs first, so a lesson queued by ChooseNext last frame starts now.
    StartPending();
    if (m_instruction != nullptr) {
        TestLesson();
    } else if (m_pending < 0) {
        ChooseNext();
    }
    // The result picture has its own timer, because it can stay up after the next lesson has
    // begun.
    if (m_result != nullptr && m_resultTimer > kResultFrames) {
        m_result->Close();
        m_result = nullptr;
    }
    // Timers advance after the tests, so a lesson's first frame counts as time 0.
    m_lessonTimer += step;
    m_resultTimer += step;
}

void TPracticeTarget::Main() {
    const float step = CFrameTimer::GetScaledStep();
    switch (m_state) {
        case kSetUp:
            SetUp();
            break;
        case kWaitStart:
            StartMission();
            break;
        case kLessons:
            RunLessons(step);
            break;
        default:
            break;
    }
    m_totalTimer += step;
    // Quitting is possible only once the lessons run; PracticeGetResult turns this condition into
    // 0 for a failed practice.
    if (m_state == kLessons && StartPressed()) SceneCheckClear(kQuitCondition, 120.0f);
    m_hit = 0;
}
