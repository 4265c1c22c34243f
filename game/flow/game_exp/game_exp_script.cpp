/*
 * Plays the explanation over the running game: an opening caption sequence, two aim lessons, a
 * middle sequence, a pedal lesson and a closing sequence. In the opening and middle parts the
 * current step of the caption sequence picks the camera view, pictures, model and think programs,
 * while the lessons end by m_timer alone. Main advances one state machine per frame, and Draw adds
 * two copies of the morphing model while the middle part has them switched on. Missing captions,
 * cameras or controllers are tolerated by the helpers.
 */
#include "game/flow/game_exp/game_exp_script.h"

#include <cstdio>
#include <iterator>
#include <new>

#include "engine/fade/fade.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/flow/game_exp/advts_demo_controller.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/game_exp/game_exp_ctrl.h"
#include "game/flow/root/system_root.h"
#include "game/sprite/list/spr_anim_list.h"
#include "game/sprite/list/spr_disp.h"
#include "game/sprite/list/spr_list.h"
#include "game/sprite/sight/spr_holder.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/object/hy_object.h"

namespace {

// ---- Sequences ---------------------------------------------------------------

constexpr SSprSeqStep kPause60 = {-1, 0, 60};

// Each caption takes three rows and a pause, so caption 4 covers steps 0 to 3 and caption 5 steps
// 4 to 7. The case numbers in OpeningActions count these rows, so an inserted row shifts the cases
// after it.
constexpr SSprSeqStep kOpening[] = {
    {4, 0, -1}, {4, 1, 120}, {4, 2, -1}, kPause60, {5, 0, -1}, {5, 1, 120}, {5, 2, -1}, kPause60,
    {6, 0, -1}, {6, 1, 120}, {6, 2, -1}, kPause60, {7, 0, -1}, {7, 1, 120}, {7, 2, -1}, kPause60,
    {8, 0, -1}, {8, 1, 120}, {8, 2, -1}, kPause60};
// The middle row is repeated twenty times. The lesson's timer, not the end of this sequence,
// closes the lesson by killing it.
constexpr SSprSeqStep kLessonFrame[] = {
    {19, 0, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1},
    {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1},
    {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 1, -1}, {19, 2, -1}};
constexpr SSprSeqStep kLesson1Text[] = {{18, 0, -1}, {18, 1, 300}, {18, 2, -1}};
constexpr SSprSeqStep kLesson1Mark[] = {{2, 0, -1}, {2, 1, 120}, {2, 2, -1}};
constexpr SSprSeqStep kLesson2Text[] = {{16, 0, -1}, {16, 1, 300}, {16, 2, -1}};
constexpr SSprSeqStep kLesson2Mark[] = {{3, 0, -1}, {3, 1, 120}, {3, 2, -1}};
// The case numbers in MiddleActions count these rows: caption 10 starts at step 4, caption 11 at
// step 8 and caption 14 at step 20. The last row pauses for 300 instead of 60, which gives the
// duel started at step 20 time to play.
constexpr SSprSeqStep kMiddle[] = {
    {9, 0, -1},  {9, 1, 120},  {9, 2, -1},  kPause60, {10, 0, -1}, {10, 1, 120}, {10, 2, -1}, kPause60,
    {11, 0, -1}, {11, 1, 240}, {11, 2, -1}, kPause60, {12, 0, -1}, {12, 1, 240}, {12, 2, -1}, kPause60,
    {13, 0, -1}, {13, 1, 240}, {13, 2, -1}, kPause60, {14, 0, -1}, {14, 1, 120}, {14, 2, -1}, {-1, 0, 300}};
constexpr SSprSeqStep kLesson3Text[] = {{17, 0, -1}, {17, 1, 300}, {17, 2, -1}};
constexpr SSprSeqStep kClosing[] = {{15, 0, -1}, {15, 1, 120}, {15, 2, -1}, kPause60};

struct SequenceRef {
    const SSprSeqStep* steps;
    int32_t count;
};
#define SEQ(a) {a, static_cast<int32_t>(std::size(a))}
// Indexed by the SEQ_ values below, so both lists must keep the same order.
constexpr SequenceRef kSequences[] = {SEQ(kOpening),      SEQ(kLessonFrame), SEQ(kLesson1Text),
                                      SEQ(kLesson1Mark),  SEQ(kLesson2Text), SEQ(kLesson2Mark),
                                      SEQ(kMiddle),       SEQ(kLesson3Text), SEQ(kClosing)};
enum : int32_t {
    SEQ_OPENING = 0, SEQ_FRAME, SEQ_TEXT1, SEQ_MARK1, SEQ_TEXT2, SEQ_MARK2, SEQ_MIDDLE, SEQ_TEXT3, SEQ_CLOSING,
};
// The highest entry the sequences name is 19, so a caption list needs at least twenty ranges.
constexpr int32_t kCaptionEntries = 20;

// ---- Pictures and views ------------------------------------------------------

constexpr int32_t kPictureBank = 487;  // "test_spr"
constexpr SSprListInfo kLeftPicture = {kPictureBank, 29, 115, 122, 0, -1, 5000, 1};
constexpr SSprListInfo kRightPicture = {kPictureBank, 57, 115, 122, 0, -1, 5000, 1};
constexpr SSprListInfo kPedalPicture = {kPictureBank, 76, 112, 119, 0, -1, 5000, 1};
constexpr float kPictureX = 170.0f;
constexpr float kPictureY = 650.0f;

constexpr float kOpeningEye[3] = {0.0f, 31.0f, 230.0f};
constexpr float kOpeningTarget[3] = {5.0f, 28.0f, 85.0f};
constexpr float kModelEye[3] = {-156.22f, 18.44f, 97.3f};
constexpr float kModelTarget[3] = {-45.47f, 20.38f, 1.76f};
// Serves both as the state requested from the camera and as the exclusive kind that shows the
// request has taken hold.
constexpr int32_t kScriptedView = 20;
constexpr uint32_t kCameraFlagNoWall = 0x10;
constexpr uint32_t kCameraFlagSnap = 0x2;

// Model copies: translation, then a quarter turn about Y; the draw
// parameter scale of each.
constexpr QvVector kModelPlaces[2] = {{-60.0f, 10.0f, 0.0f}, {60.0f, 12.0f, -62.0f}};
constexpr float kModelScales[2] = {1.0f, 1.05f};
// A full turn is 0x10000 in this angle format, and 0x4000 is a quarter of it.
constexpr QvAngle kQuarterTurn = 0x4000;

TCamera* Camera0() { return GetCameraTask(0); }
bool InScriptedView(const TCamera* camera) { return camera != nullptr && camera->GetExclusiveKind() == kScriptedView; }

// The caller owns the list and must delete it; null when the allocation fails.
CSprList* NewPicture(const SSprListInfo& info) {
    CSprList* list = new (std::nothrow) CSprList();
    if (list != nullptr) list->Build(info);
    return list;
}

QvMatrix Translation(float x, float y) {
    QvMatrix m;
    qvMtxIdentity(&m);
    const QvVector v{x, y, 0.0f};
    qvMtxSetTranslation(&m, &v);
    return m;
}

// A missing task counts as done, so a sequence that could not be created lets the script move on
// instead of waiting forever.
bool ScriptTaskDone(const MlTask* task) { return task == nullptr || (task->GetStatusWord() & ML_TASK_STATUS_FINISHED) != 0; }

// Takes the pointer by reference and clears it, so a second kill does nothing.
void ScriptKill(TSprSeq*& task) {
    if (task != nullptr) task->Kill();
    task = nullptr;
}

void ScriptKill(TSprDisp*& task) {
    if (task != nullptr) task->Kill();
    task = nullptr;
}

}  // namespace

TAdvtsGameExpScript* TAdvtsGameExpScript::Create(MlTask* parent, AdvtsGameExpResources* resources) {
    return new TAdvtsGameExpScript(parent, resources);
}

TAdvtsGameExpScript::TAdvtsGameExpScript(MlTask* parent, AdvtsGameExpResources* resources)
    : ApTask(parent), m_resources(resources) {}

TAdvtsGameExpScript::~TAdvtsGameExpScript() {
    delete m_pedalList;
    delete m_leftList;
    delete m_rightList;
}

TSprSeq* TAdvtsGameExpScript::CreateSequence(int32_t n) {
    // Without the captions (a bank that lacks them) nothing is shown.
    const CSprAnimList* captions = m_resources != nullptr ? m_resources->captions : nullptr;
    // With a null result MainFinished reports true on its next call, and that part of the
    // explanation is passed over.
    if (captions == nullptr || captions->GetRangeCount() < kCaptionEntries) return nullptr;
    return TSprSeq::Create(this, captions->GetEntries(), kSequences[n].steps, kSequences[n].count, 0);
}

void TAdvtsGameExpScript::KillLessonSequences() {
    for (TSprSeq*& seq : m_seq) ScriptKill(seq);
}

// Also removes the finished sequence. After a true result m_main is null and further calls return
// true, so a new sequence must be created before asking again.
bool TAdvtsGameExpScript::MainFinished() {
    if (!ScriptTaskDone(m_main)) return false;
    ScriptKill(m_main);
    return true;
}

// Makes m_timer count from the start of the current step. RunState adds the frame's step only at
// the end, so a new step's first pass sees 0; with a scaled step of 1, a test for 10 first holds
// on the eleventh pass.
void TAdvtsGameExpScript::TrackStep() {
    const int32_t step = GetMainStep();
    if (step == m_lastStep) return;
    m_timer = 0.0f;
    m_lastStep = step;
}

// Only slot 0 is handed to the person at the cabinet; slot 1 stays with the computer.
void TAdvtsGameExpScript::SetDemoMode(int32_t mode) {
    if (CAdvtsDemoController* controller = CAdvtsDemoController::GetSlot(0)) controller->SetMode(mode);
}

void TAdvtsGameExpScript::CameraView(const float eye[3], const float target[3]) {
    TCamera* camera = Camera0();
    // Step 8 of the middle part calls this on many passes; once the view is active the request is
    // not repeated.
    if (camera == nullptr || InScriptedView(camera)) return;
    const QvVector4 e{eye[0], eye[1], eye[2], 1.0f};
    const QvVector4 t{target[0], target[1], target[2], 1.0f};
    camera->SetEyeTarget(&e, &t);
    camera->RequestState(kScriptedView, 0, 0);
}

void TAdvtsGameExpScript::EndCameraView() {
    TCamera* camera = Camera0();
    if (InScriptedView(camera)) camera->ApplyRequest();
}

void TAdvtsGameExpScript::ShowPictures() {
    // Called on every pass of a step, so the flag keeps the lists from being allocated again.
    if (m_picturesShown != 0) return;
    m_picturesShown = 1;
    m_leftList = NewPicture(kLeftPicture);
    m_rightList = NewPicture(kRightPicture);
    int32_t width = 0, height = 0;
    ScreenModeGetSize(&width, &height);
    const QvMatrix left = Translation(kPictureX, kPictureY);
    // Measured from the right edge, which mirrors the left picture: at a width of 1360 the two
    // stand at x 170 and 1190.
    const QvMatrix right = Translation(float(width) - kPictureX, kPictureY);
    if (m_leftList != nullptr) m_leftDisp = TSprDisp::Create(this, m_leftList->GetPair(), &left);
    if (m_rightList != nullptr) m_rightDisp = TSprDisp::Create(this, m_rightList->GetPair(), &right);
}

void TAdvtsGameExpScript::HidePictures() {
    if (m_picturesShown == 0) return;
    m_picturesShown = 0;
    // The display tasks were created from the lists' pairs, so they are killed before the lists
    // are deleted.
    ScriptKill(m_leftDisp);
    ScriptKill(m_rightDisp);
    delete m_leftList;
    delete m_rightList;
    m_leftList = m_rightList = nullptr;
}

// Runs on every pass of a step, not once per step. Its actions therefore have to bear repetition
// or be guarded by the timer or the camera's state.
void TAdvtsGameExpScript::OpeningActions(int32_t step) {
    TCamera* camera = Camera0();
    switch (step) {
        case 0:
            // The exact comparison works because the timer is assigned 0 for the step's first
            // pass, and later passes have added to it.
            if (m_timer == 0.0f) Fade_InFromBlack(30);
            break;
        case 4:
            if (InScriptedView(camera)) {
                // The first argument masks the flags to keep and the second adds new ones, so this
                // only adds the snap flag. It must be set before the view is ended; step 5 takes
                // it off again.
                camera->SetFlags(0xFFFFFFFFu, kCameraFlagSnap);
                EndCameraView();
            }
            break;
        case 5:
            if (camera != nullptr) camera->SetFlags(~kCameraFlagSnap, 0);
            break;
        case 7:
            if (m_timer >= 10.0f) {
                // Both fighters take cover, ten frames into the pause after caption 5.
                AdvtsSelectThinkProgram(this, 1, 1);
                AdvtsSelectThinkProgram(this, 0, 1);
            }
            break;
        case 11:
            if (m_timer >= 10.0f) AdvtsSelectThinkProgram(this, 1, 2);
            break;
        case 12:
            // Fighter 1 stands still while fighter 0 moves and shoots.
            AdvtsSelectThinkProgram(this, 1, 0);
            AdvtsSelectThinkProgram(this, 0, 3);
            break;
        default:
            break;
    }
}

void TAdvtsGameExpScript::MiddleActions(int32_t step) {
    switch (step) {
        case 4:
            // The pictures stay up for the whole of caption 10, steps 4 to 7, and go at step 8.
            ShowPictures();
            break;
        case 8:
            HidePictures();
            if (m_timer >= 10.0f) {
                // The model and its camera view come ten frames into caption 11 and are taken away
                // together at step 10.
                m_modelShown = 1;
                CameraView(kModelEye, kModelTarget);
            }
            break;
        case 10:
            m_modelShown = 0;
            EndCameraView();
            break;
        case 13:
            AdvtsSelectThinkProgram(this, 0, 4);
            break;
        case 15:
            // Fighter 0 returns from jumping to moving and shooting, and fighter 1 zooms.
            AdvtsSelectThinkProgram(this, 0, 3);
            AdvtsSelectThinkProgram(this, 1, 5);
            break;
        case 17:
            if (m_timer >= 60.0f) AdvtsSelectThinkProgram(this, 0, 6);
            break;
        case 20:
            AdvtsSelectThinkProgram(this, 0, 7);
            AdvtsSelectThinkProgram(this, 1, 7);
            break;
        default:
            break;
    }
}

void TAdvtsGameExpScript::TraceAimFollows() const {
    // Where player 0's fighter aims (its own input, window pixels) and
    // whether the gun points at the screen.
    if (AppGetTraceFlow() == 0) return;
    const CZp* fighter = CCharaMgr::GetPlayerChara(0);
    if (fighter == nullptr) return;
    const InputFrame& aim = fighter->GetInput();
    std::printf("flow: lesson-aim %d %d %d\n", int(aim.x), int(aim.y), int(aim.onScreen));
    std::fflush(stdout);
}

void TAdvtsGameExpScript::Main() {
    const int32_t entryState = m_state;
    RunState();
    // Reports a state change once, in the pass that made it.
    if (m_state != entryState) AppTraceFlow("explanation", m_state);
}

// States that return early leave m_timer as they set it, so the state after a reset starts from
// exactly 0. Those that break add the frame's step at the bottom.
void TAdvtsGameExpScript::RunState() {
    const float step = CFrameTimer::GetScaledStep();
    switch (m_state) {
        case 0:
            if (TCamera* camera = Camera0()) {
                camera->SetFlags(0xFFFFFFFFu, kCameraFlagNoWall);
                CameraView(kOpeningEye, kOpeningTarget);
            }
            SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
            m_state = 1;
            return;
        case 1:
            // The opening, whose first step fades in from black, waits until the camera has
            // arrived, so the fade starts on the finished view.
            if (Camera0() == nullptr || Camera0()->IsScriptedArrived() == 0) return;
            m_main = CreateSequence(SEQ_OPENING);
            m_timer = 0.0f;
            m_state = 2;
            return;
        case 2:
            TrackStep();
            // TrackStep must come first, or the actions of a new step would be judged by the old
            // step's time.
            OpeningActions(GetMainStep());
            if (MainFinished()) m_state = 3;
            break;
        case 3:
            m_seq[0] = CreateSequence(SEQ_FRAME);
            m_seq[1] = CreateSequence(SEQ_TEXT1);
            m_seq[2] = CreateSequence(SEQ_MARK1);
            // Stays in force through the second lesson as well; state 6 gives the aim back to the
            // computer.
            SetDemoMode(ADVTS_DEMO_AIM);
            SprHolderSetVisible(1);
            m_timer = 0.0f;
            m_state = 4;
            return;
        case 4:
            if (m_timer >= kLessonFrames) {
                // Traced while the cabinet still has the aim and before the captions go, once per
                // explanation.
                TraceAimFollows();
                KillLessonSequences();
                m_state = 5;
            }
            break;
        case 5:
            m_seq[0] = CreateSequence(SEQ_FRAME);
            m_seq[1] = CreateSequence(SEQ_TEXT2);
            m_seq[2] = CreateSequence(SEQ_MARK2);
            m_timer = 0.0f;
            m_state = 6;
            return;
        case 6:
            if (m_timer >= kLessonFrames) {
                KillLessonSequences();
                SetDemoMode(ADVTS_DEMO_CPU);
                SprHolderSetVisible(0);
                m_state = 7;
            }
            break;
        case 7:
            m_main = CreateSequence(SEQ_MIDDLE);
            m_state = 8;
            return;
        case 8:
            TrackStep();
            MiddleActions(GetMainStep());
            // Five scaled frames advance the morph by 1. The limit is tested before adding, so the
            // last addition may pass kModelStop by less than one step.
            if (m_modelShown != 0 && m_modelPosition < kModelStop) m_modelPosition += step / 5.0f;
            // The numbers do not follow the running order: after 8 come 11, 12, 9, 10 and 13.
            if (MainFinished()) m_state = 11;
            break;
        case 11:
            m_seq[0] = CreateSequence(SEQ_FRAME);
            // This lesson has no mark; m_seq[2] is already null from the last KillLessonSequences.
            m_seq[1] = CreateSequence(SEQ_TEXT3);
            m_pedalList = NewPicture(kPedalPicture);
            if (m_pedalList != nullptr) m_pedalDisp = TSprDisp::Create(this, m_pedalList->GetPair(), nullptr);
            ShowPictures();
            SetDemoMode(ADVTS_DEMO_PEDALS);
            m_timer = 0.0f;
            m_state = 12;
            return;
        case 12:
            if (m_timer >= kPedalLessonFrames) {
                KillLessonSequences();
                // Only the display goes here. Its list stays allocated until the destructor
                // deletes it.
                ScriptKill(m_pedalDisp);
                HidePictures();
                SetDemoMode(ADVTS_DEMO_CPU);
                m_state = 9;
            }
            break;
        case 9:
            m_main = CreateSequence(SEQ_CLOSING);
            m_state = 10;
            return;
        case 10:
            if (MainFinished()) {
                // The play task waits for this bit before it starts the closing fade.
                SetStatusWord(GetStatusWord() | ML_TASK_STATUS_FINISHED);
                m_state = 13;
                return;
            }
            break;
        default:
            return;
    }
    m_timer += step;
}

void TAdvtsGameExpScript::Draw() {
    HyObject* model = m_resources != nullptr ? m_resources->model : nullptr;
    // Also covers a bank without the model: the captions then run on with nothing drawn here.
    if (m_modelShown == 0 || model == nullptr) return;
    RenderPassMgr_SetCurrent(RENDER_PASS_GAME);
    HyDrawContext* context = HyDrawContextGetCurrent();
    if (context == nullptr) return;
    for (int32_t i = 0; i < 2; ++i) {
        QvMatrix m;
        qvMtxIdentity(&m);
        qvMtxSetTranslation(&m, &kModelPlaces[i]);
        qvMtxRotateYSelf(&m, kQuarterTurn);
        context->LoadMatrix(m.m);
        // Both copies are the same object, so the matrix and morph frame have to be set again
        // before each draw. At position 100 the first copy shows frame 100 and the second 105.
        model->SetMorphFrame(m_modelPosition * kModelScales[i]);
        model->Draw();
    }
}
