// The character manager's task: construction, its hooks over the private
// task system, pausing, the frame counter, the coordinate frames and the
// stored vector.
#include "game/chara/chara_mgr/chara_mgr.h"

#include "game/flow/app/app_task_system.h"

CCharaMgr* CCharaMgr::s_manager = nullptr;

CCharaMgr* CCharaMgr::Create(MlTask* parent) { return new CCharaMgr(parent); }

CCharaMgr::CCharaMgr(MlTask* parent) : ApTask(parent) {
    m_listeners.Init();
    m_system = new CAppTaskSystem();
    m_frameCounter = 0;
    // The manager made last becomes the global one that the static methods use.
    s_manager = this;
    ClearRequests();
    // Characters hang below this task in the private system, not below the manager, so the system
    // has to exist first.
    m_charaParent = new MlTask(m_system);
    for (QvMatrix& frame : m_frames) qvMtxIdentity(&frame);
    m_vector = {0, 0, 0, 1.0f};
}

CCharaMgr::~CCharaMgr() {
    // Cleared before the system is deleted, so static calls made while the characters go away find
    // no manager and return at once, Unregister among them.
    if (s_manager == this) s_manager = nullptr;
    delete m_system;  // kills and deletes every character left
    m_listeners.DetachAll();
}

void CCharaMgr::ClearRequests() {
    m_requestCount = 0;
    for (CHType& entry : m_requests) entry = CHTYPE_NONE;
}

void CCharaMgr::Prepare() { m_system->RunPrepare(); }

void CCharaMgr::Main() {
    ++m_frameCounter;
    m_system->RunMain();
}

void CCharaMgr::Draw() { m_system->RunDraw(); }

void CCharaMgr::Finish() {
    m_system->RunFinish();
    // Characters killed during the frame are deleted here, after the finish pass has run.
    m_system->DeleteKilled();
}

// The characters are killed and deleted at once, ahead of the manager's own kill.
void CCharaMgr::Kill() {
    m_system->KillAll();
    m_system->DeleteKilled();
    ApTask::Kill();
}

void CCharaMgr::Pause() { SetFlags(GetFlags() | kPauseBits); }

void CCharaMgr::Resume() { SetFlags(GetFlags() & ~kPauseBits); }

// Calls the passes directly, so the pause bits in the flags are not looked at; a paused manager
// moves on by one frame and its frame counter by one.
void CCharaMgr::RunAllPasses() {
    Prepare();
    Main();
    Draw();
    Finish();
}

MlTask* CCharaMgr::GetCharaParent() { return s_manager != nullptr ? s_manager->m_charaParent : nullptr; }

int32_t CCharaMgr::GetFrameCounter() { return s_manager != nullptr ? s_manager->m_frameCounter : 0; }

void CCharaMgr::ResetFrameCounter() {
    if (s_manager != nullptr) s_manager->m_frameCounter = 0;
}

void CCharaMgr::SetCharaMatrix(int32_t n, const QvMatrix& matrix) {
    if (s_manager != nullptr && n >= 0 && n <= 3) s_manager->m_frames[n] = matrix;
}

// Points into the manager itself, so the contents change with SetCharaMatrix and the pointer must
// not be kept past the manager's life.
const QvMatrix* CCharaMgr::GetCharaMatrix(int32_t n) {
    static const QvMatrix kIdentity = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    if (s_manager == nullptr || n < 0 || n > 3) return &kIdentity;
    return &s_manager->m_frames[n];
}

void CCharaMgr::SetCharaVector(const QvVector4& vector) {
    if (s_manager != nullptr) s_manager->m_vector = vector;
}

// Like GetCharaMatrix, gives the live member or, without a manager, a constant default.
const QvVector4* CCharaMgr::GetCharaVector() {
    static const QvVector4 kDefault = {0, 0, 0, 1.0f};
    return s_manager != nullptr ? &s_manager->m_vector : &kDefault;
}
