// The poster test object.
#include "game/gimmick/test_gimmick/gim_poster_test.h"

#include "engine/data_bank/data_bank.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "framework/file/file_handle.h"
#include "framework/file/file_server.h"
#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/test_gimmick/gim_swing_test.h"
#include "graphics/objects/morph/hy_morph.h"
#include "graphics/objects/object/hy_object.h"

namespace {

constexpr uint32_t kPosterParamBytes = 4;
constexpr int32_t kPosterLightSet = 3;
constexpr uint32_t kPosterHostDevice = 1;
// The order of LoadTestData's steps. Nothing leads out of kLoadDone or kLoadFailed, so each object
// loads its files at most once.
enum : int32_t { kLoadStart, kLoadWait, kLoadDone, kLoadFailed };

}  // namespace

// A poster made this way has no m_owner, so Main holds it in state 1 and its morph does not start.
CGimPosterTest::CGimPosterTest(MlTask* loader, const uint8_t* root, const uint8_t* record)
    : CGimBase(loader, root, record) {
    m_type = GIM_TYPE_HK_BG_WALL;
    m_bank = kBank;
    const uint8_t* param = TakeRecord(1, kPosterParamBytes);
    if (TakePlacement() == 0) return;
    if (param == nullptr) {
        BecomeInert();
        return;
    }
    m_hp = m_maxHp = GimRecordWord(param, 0);
}

// The owner is kept as a plain pointer that Main reads on each call in state 1, so it must stay
// alive until the morph has started.
CGimPosterTest::CGimPosterTest(MlTask* parent, CGimBase* owner) : CGimBase(parent), m_owner(owner) {
    m_type = GIM_TYPE_HK_BG_WALL;
    m_bank = kBank;
}

CGimPosterTest::~CGimPosterTest() {
    DropFiles();
    // The model comes from the bank and can outlive the poster, so it must let go of the motion
    // before ReleaseMorph may free it.
    if (m_drawObj != nullptr) m_drawObj->SetMorphMotion(nullptr);
    ReleaseMorph();
}

// Releases only a pair built by LoadTestData. Items fetched from the bank leave m_ownsMorph false
// and are not released, and clearing the flag makes a second call harmless.
void CGimPosterTest::ReleaseMorph() {
    if (!m_ownsMorph) return;
    if (m_motion != nullptr) m_motion->Release();
    if (m_target != nullptr) m_target->Release();
    m_motion = nullptr;
    m_target = nullptr;
    m_ownsMorph = false;
}

// State 0 waits for the data and hooks up the morph, state 1 waits for the owner to run out of hit
// points, and state 2 advances the frame.
void CGimPosterTest::Main() {
    if (m_placement == nullptr) return;
    switch (m_testState) {
    case 0:
        if (CheckDataReady() != 2) return;
        m_drawObj = DataBank_GetObject(m_bank, kModel);
        // A motion already present was loaded by LoadTestData before the model arrived, and must
        // not be replaced by the bank's. The Attach below then hooks it up.
        if (m_motion == nullptr) {
            m_motion = dynamic_cast<HyMorphMotion*>(DataBank_GetItem(m_bank, kMorphMotion));
            m_target = dynamic_cast<HyMorphTarget*>(DataBank_GetItem(m_bank, kMorphTarget));
        }
        Attach();
        m_ready = 1;
        m_testState = 1;
        return;
    case 1:
        if (m_owner != nullptr && m_owner->GetHp() <= 0) {
            m_playing = 1;
            m_testState = 2;
        }
        return;
    default:
        if (m_playing == 0) return;
        // The end is tested before the step, so the frame can pass it for one call: with end 10
        // and step 1, 9.5 becomes 10.5 and the next call sets it to 10.
        if (m_morphEnd <= m_morphFrame)
            m_morphFrame = m_morphEnd;
        else
            m_morphFrame += CFrameTimer::GetScaledStep();
        return;
    }
}

// Does nothing until both model and motion exist, so Main and LoadTestData can call it in either
// order. The end frame is asked of the model, so the motion must be set on it first.
void CGimPosterTest::Attach() {
    if (m_drawObj == nullptr || m_motion == nullptr) return;
    m_drawObj->SetMorphMotion(m_motion);
    if (m_target != nullptr) m_motion->Bind(m_target);
    m_morphEnd = m_drawObj->GetEndFrameOfMorphMotion();
}

void CGimPosterTest::Draw() {
    if (m_visible == 0 || m_breakRequest != 0 || m_drawObj == nullptr) return;
    m_drawObj->SetMorphFrame(m_morphFrame);
    const QvVector4 at{m_pos.x + m_morphOffset.x, m_pos.y + m_morphOffset.y, m_pos.z + m_morphOffset.z, 1.0f};
    GimTestDraw(this, m_drawObj, at, kPosterLightSet);
}

void CGimPosterTest::DropFiles() {
    delete m_motionFile;
    delete m_targetFile;
    m_motionFile = m_targetFile = nullptr;
}

// Meant to be called repeatedly: the first call starts both reads, and later calls return 0 until
// both have finished.
int32_t CGimPosterTest::LoadTestData() {
    switch (m_loadStep) {
    case kLoadStart:
        // Both file names below are opened through this assign, so it has to be set up first.
        PlFileServerAssign(GIM_POSTER_TEST_ASSIGN, kPosterHostDevice, GIM_POSTER_TEST_DIR, 1);
        m_motionFile = new PlFile(GIM_POSTER_TEST_ASSIGN, GIM_POSTER_TEST_MOTION);
        m_targetFile = new PlFile(GIM_POSTER_TEST_ASSIGN, GIM_POSTER_TEST_TARGET);
        m_motionFile->LoadAsync(nullptr, 0, 0);
        m_targetFile->LoadAsync(nullptr, 0, 0);
        m_loadStep = kLoadWait;
        return 0;
    case kLoadWait:
        break;
    case kLoadDone:
        return 1;
    default:
        return 0;
    }
    // Waits for both files even if one has already failed, so DropFiles does not delete a file
    // that is still loading.
    if (m_motionFile->IsBusy() || m_targetFile->IsBusy()) return 0;
    HyMorphMotion* motion = nullptr;
    HyMorphTarget* target = nullptr;
    if (m_motionFile->IsError() == 0 && m_targetFile->IsError() == 0 && m_motionFile->GetData() != nullptr &&
        m_targetFile->GetData() != nullptr) {
        motion = new HyMorphMotion(m_motionFile->GetData(), m_motionFile->GetSize());
        target = new HyMorphTarget(m_targetFile->GetData(), m_targetFile->GetSize());
    }
    DropFiles();
    // Either half may have been built without the other, so each is released on its own. The morph
    // in use before the call stays attached.
    if (motion == nullptr || target == nullptr || motion->GetMotion() == nullptr || target->GetTargetSet() == nullptr) {
        PlErrorPrintf("CGimPosterTest: cannot build the morph from \"%s\" and \"%s\"", GIM_POSTER_TEST_MOTION,
                      GIM_POSTER_TEST_TARGET);
        if (motion != nullptr) motion->Release();
        if (target != nullptr) target->Release();
        m_loadStep = kLoadFailed;
        return 0;
    }
    // Detaches the old motion before the members are replaced. m_ownsMorph is still false here, so
    // ReleaseMorph leaves a pair from the bank alone.
    if (m_drawObj != nullptr) m_drawObj->SetMorphMotion(nullptr);
    ReleaseMorph();
    m_motion = motion;
    m_target = target;
    m_ownsMorph = true;
    // Takes the new end frame as well. m_morphFrame is not reset, so a morph already playing goes
    // on from its current frame.
    Attach();
    // Adds the ready bit and keeps the other status bits.
    SetStatusWord(GetStatusWord() | ML_TASK_STATUS_READY);
    m_loadStep = kLoadDone;
    return 1;
}
