// The gimmick tests' stage: a chosen scene set up by the game-play set-up on
// its generated stage and run through the game's frame at step 1.0, shots as
// player 0's trigger pull resolves them, and a trace of what the frames did
// to the gimmicks and the fighters, the cues they played and the scene's
// result.
//
// Needs the game's device objects (GameFrameTest) with the sample data.
//
// In the released scene the cameras stay where they were made, parked high
// above the stage (eye (0, 99999, 0), target one unit along -z): no camera
// state is requested, and the states hold while the fighter's motion-set
// request word is 0. Tests that shoot or look at the fighter place player
// 0's camera with LookAt.
//
//   GimmickStage stage;
//   ASSERT_TRUE(stage.Start(scene));        // ready and released
//   stage.LookAt(eye, target);              // player 0's camera placed
//   stage.Shoot(point);                     // a world point on player 0's screen
//   stage.Frames(2);
//   stage.Trace().back().gimmicks ...
//
// GimCommonScenes scenes;                   // before the stage: effects of 466 and 320 play
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "engine/effect_scene/obj_cache.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/camera/hy_camera.h"
#include "sound/manager/sound_state.h"
#include "tests/support/scene_runner.h"

// One gimmick as a frame left it.
struct GimTraceGimmick {
    int32_t id, type, state, hp, alive, children;
};
// One frame: the registered gimmicks in list order and the fighters' lives.
struct GimTraceFrame {
    int32_t frame;
    std::vector<GimTraceGimmick> gimmicks;
    int32_t life[2];
    int32_t shots;  // shots fired through Shoot so far
    // The cues the sound manager let through during the frame (new on its
    // recent-cue list), in play order, and the scene's result as the frame
    // left it (SceneGetResult: 2 running, 0 cleared, 1 failed) with the
    // conditions reported to it.
    std::vector<uint32_t> cues;
    int32_t result, clearCondition, failCondition;
};

// The shared effect scenes the power-on caches ("stage_common" 466 and
// "player_common" 320, data item 0, resource item 1), which the scene
// runner's set-up does not: gimmick effects of those banks then play the
// sample data's scenes. Made before the stage (so that the stage's tasks
// go first), released when it goes.
class GimCommonScenes {
public:
    GimCommonScenes() {
        for (int32_t bank : kBanks) DataBank_RequestLoad(kRequester, bank);
        CJobQue::DoAllJobs();
        for (int32_t bank : kBanks) ObjCache_Acquire(bank, 0, 1);
    }
    ~GimCommonScenes() {
        for (int32_t bank : kBanks) {
            ObjCache_Release(bank, 0);
            DataBank_RequestRelease(kRequester, bank);
        }
        CJobQue::DoAllJobs();
    }
    GimCommonScenes(const GimCommonScenes&) = delete;
    GimCommonScenes& operator=(const GimCommonScenes&) = delete;
    // Both scenes are cached.
    static bool Ready() { return ObjCache_Find(466, 0) != nullptr && ObjCache_Find(320, 0) != nullptr; }

private:
    static constexpr int32_t kBanks[2] = {466, 320};
    static constexpr const char* kRequester = "gimmick scenes";
};

// A bank the power-on keeps resident and the scene runner's set-up does not
// load (e.g. 476, whose drum and gun-hit mesh the factory's arm loads use):
// requested before the stage as the power-on does, released when it goes.
class GimResidentBank {
public:
    explicit GimResidentBank(int32_t bank) : m_bank(bank) {
        DataBank_RequestLoad(kRequester, bank);
        CJobQue::DoAllJobs();
    }
    ~GimResidentBank() {
        DataBank_RequestRelease(kRequester, m_bank);
        CJobQue::DoAllJobs();
    }
    GimResidentBank(const GimResidentBank&) = delete;
    GimResidentBank& operator=(const GimResidentBank&) = delete;

private:
    int32_t m_bank;
    static constexpr const char* kRequester = "gimmick resident bank";
};

// The registered gimmicks of the class, in list order.
template <class T>
std::vector<T*> GimRegistered() {
    std::vector<T*> out;
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i)
        if (auto* g = dynamic_cast<T*>(GimMgrGetAt(i))) out.push_back(g);
    return out;
}

// A point of the matrix's frame in the world.
inline QvVector4 GimWorldPoint(const QvMatrix* m, const QvVector4& p) {
    QvVector4 out;
    qvMtxTransformPoint(&out, m, &p);
    return out;
}

// The cover point the fighter heads for (his look record's base point, in
// his frame) in the world.
inline QvVector4 GimCoverPoint(const CZp* fighter) {
    return GimWorldPoint(CCharaMgr::GetCharaMatrix(fighter->GetFrameIndex()), fighter->GetLook().b);
}

// The task's children of the class, in order.
template <class T>
std::vector<T*> GimChildrenOf(const MlTask* task) {
    std::vector<T*> out;
    for (MlTask* t = task->GetFirstChild(); t != nullptr; t = t->GetNext())
        if (auto* c = dynamic_cast<T*>(t)) out.push_back(c);
    return out;
}

class GimmickStage {
public:
    GimmickStage() : m_runner(1.0f) {}

    // Story play of the scene, run to the set-up's ready bit and released
    // (cameras started); false when the scene cannot stand up.
    bool Start(int32_t scene);
    // A two-player game against the computer on the stage (its placement
    // file), for the first character and battle number whose stage it is,
    // run to the ready bit and released; false when none stands up.
    bool StartVersusOn(int32_t stageNo);
    // Player 0's trigger pull at the pixel of the world point: the gun pick
    // of player 0's fighter and the broadcast to the collider it struck.
    // The collider hit, or null (off screen, nothing struck, no fighter).
    CHitCollider* Shoot(const QvVector4& point);
    // Player 0's Game camera at the eye looking at the target, kept as its
    // camera task's last view so that the next frames keep it; false
    // without the camera.
    bool LookAt(const QvVector4& eye, const QvVector4& target);
    // The background's moving line (the factory's platforms) set running as
    // the game main does when play begins, which Release leaves out; false
    // without a background control.
    bool StartLine();
    // The same for the fighter of another player slot (1: the rival of a
    // versus game): his trigger pull through his own camera, that camera
    // placed.
    CHitCollider* ShootAs(int32_t slot, const QvVector4& point);
    bool LookAtAs(int32_t slot, const QvVector4& eye, const QvVector4& target);
    void Frame();
    void Frames(int n);
    // Frames with this input in player 0's slot (its own sampling switched
    // off by the caller) until his fighter's action state is reached (-1:
    // none, all limit frames run); false after limit frames.
    bool InputUntil(const InputFrame& input, int32_t state, int limit);

    SceneRunner& Runner() { return m_runner; }
    const std::vector<GimTraceFrame>& Trace() const { return m_trace; }
    // The gimmick's entry of the last traced frame, or null.
    const GimTraceGimmick* Last(const CGimBase* gimmick) const;

private:
    void Record();
    // The cues new on the sound manager's recent-cue list since the last call.
    std::vector<uint32_t> NewCues();

    SceneRunner m_runner;
    std::vector<std::pair<uint32_t, int64_t>> m_recentCues;  // (cue, start) last seen
    std::vector<GimTraceFrame> m_trace;
    int32_t m_frame = 0;
    int32_t m_shots = 0;
};

inline bool GimmickStage::Start(int32_t scene) {
    // The fighters' parameters, as the power-on loads them (the runner's
    // own load never runs: the table's records always exist).
    CsdLoad();
    if (!m_runner.StartStory(scene) || !m_runner.RunToReady()) return false;
    m_runner.Release();
    return true;
}

inline bool GimmickStage::StartVersusOn(int32_t stageNo) {
    CsdLoad();
    for (int32_t character = 0; character < 10; ++character) {
        for (int32_t battle = 0; battle < 16; ++battle) {
            if (GameDataGetMissionStage(character, battle) != stageNo) continue;
            if (!m_runner.StartVersus(character, battle) || !m_runner.RunToReady()) return false;
            m_runner.Release();
            return true;
        }
    }
    return false;
}

inline CHitCollider* GimmickStage::Shoot(const QvVector4& point) { return ShootAs(0, point); }

inline CHitCollider* GimmickStage::ShootAs(int32_t slot, const QvVector4& point) {
    CZp* player = SceneRunner::Fighter(slot);
    HyCamera* camera = GetPlayerCamera(slot);
    float x = 0.0f, y = 0.0f;
    if (player == nullptr || camera == nullptr ||
        CRayTargetMgr::WorldToScreen(&x, &y, &point, nullptr, camera) == 0)
        return nullptr;
    ++m_shots;
    SHitQuery query;
    player->BuildAttackRecord(&query);
    CHitCollider* struck = nullptr;
    SHitResult result{};
    if (player->PickGun(x, y, &query, &struck, &result) == 0 || struck == nullptr) return nullptr;
    CHitMgr::Broadcast(struck, &query, &result);
    return struck;
}

inline bool GimmickStage::LookAt(const QvVector4& eye, const QvVector4& target) { return LookAtAs(0, eye, target); }

inline bool GimmickStage::LookAtAs(int32_t slot, const QvVector4& eye, const QvVector4& target) {
    TCamera* task = GetCameraTask(slot);
    HyCamera* camera = GetPlayerCamera(slot);
    if (task == nullptr || camera == nullptr) return false;
    const QvVector e{eye.x, eye.y, eye.z}, t{target.x, target.y, target.z};
    camera->Set(&e, &t, 0);
    task->Finish();  // the view the camera task restores every frame
    return true;
}

inline bool GimmickStage::StartLine() {
    TBGCtrl* background = TBGCtrl::GetInstance();
    if (background == nullptr) return false;
    background->StartSound();
    return true;
}

inline void GimmickStage::Frame() {
    m_runner.Frame();
    ++m_frame;
    Record();
}

inline void GimmickStage::Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

inline bool GimmickStage::InputUntil(const InputFrame& input, int32_t state, int limit) {
    for (int i = 0; i < limit; ++i) {
        PlayerSync::WriteInput(&input, 0);
        Frame();
        if (SceneRunner::Fighter(0)->GetActionState() == state) return true;
    }
    return false;
}

inline void GimmickStage::Record() {
    GimTraceFrame f{m_frame, {}, {LifeBullet::GetLife(0), LifeBullet::GetLife(1)}, m_shots, {}, 0, 0, 0};
    for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
        const CGimBase* g = GimMgrGetAt(i);
        int32_t children = 0;
        for (const MlTask* t = g->GetFirstChild(); t != nullptr; t = t->GetNext()) ++children;
        f.gimmicks.push_back({g->GetId(), g->GetType(), g->GetState(), g->GetHp(), g->GetAliveWord(), children});
    }
    f.cues = NewCues();
    f.result = SceneGetResult();
    f.clearCondition = SceneGetClearCondition();
    f.failCondition = SceneGetFailCondition();
    m_trace.push_back(std::move(f));
}

inline std::vector<uint32_t> GimmickStage::NewCues() {
    // The list is newest first and keeps a cue until it ages out: an entry
    // not seen in the last frame's list was let through since.
    std::vector<std::pair<uint32_t, int64_t>> now;
    for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next)
        now.emplace_back(at->cue, at->start);
    std::vector<uint32_t> fresh;
    for (auto it = now.rbegin(); it != now.rend(); ++it) {
        if (std::find(m_recentCues.begin(), m_recentCues.end(), *it) == m_recentCues.end()) fresh.push_back(it->first);
    }
    m_recentCues = std::move(now);
    return fresh;
}

inline const GimTraceGimmick* GimmickStage::Last(const CGimBase* gimmick) const {
    if (m_trace.empty() || gimmick == nullptr) return nullptr;
    for (const GimTraceGimmick& g : m_trace.back().gimmicks)
        if (g.id == gimmick->GetId()) return &g;
    return nullptr;
}
