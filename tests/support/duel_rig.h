// A scripted duel on the sample data set's test stage (bank 490, its ground
// colliders in list 1): player 0's character (type 0, area 1) on a link
// controller that reads a scripted gun, and the rival (type 9, area 2) on a
// computer player of story scene 5, each at the first of three standing
// covers of its area, 120 apart and facing each other; camera tasks of
// slots 0 and 1 on follow views. Every
// generator starts from the same state and the frame step is 1.0, so a duel
// ends the same way every run. Needs the sample data mounted, the graphics
// started and a game-play set-up installed (the caller's).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/csd/csd_table.h"
#include "game/fighter/zp/zp.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/base/gim_base.h"
#include "tests/support/test_hide_place.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/camera/camera_task.h"
#include "game/stage/camera/duel_views.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/lib/math/qv_random.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/support/sample_chara_banks.h"

// What one duel frame leaves: both sides' lives, bullets, action states and
// positions.
struct DuelSample {
    int32_t life[2];
    int32_t bullets[2];
    int32_t state[2];
    float position[2][3];
    bool operator==(const DuelSample&) const = default;
};

struct DuelOutcome {
    std::vector<DuelSample> frames;
    int32_t loser = -1;      // the side whose life reached 0
    int32_t lossFrame = -1;  // the frame it did
    int32_t result[2] = {};  // each side's result word at the end
    int32_t fired[2] = {};   // shots fired
    int32_t hits[2] = {};    // shots that hit a target
    int32_t lowestLife[2] = {};
    int32_t startLife[2] = {};
    // "duel: side 1 lost at frame 812; shots 0: 40 (hits 9), 1: 22 (hits 5)".
    void Print() const {
        std::printf("duel: side %d lost at frame %d; shots 0: %d (hits %d), 1: %d (hits %d)\n",
                    loser, lossFrame, fired[0], hits[0], fired[1], hits[1]);
    }
};

class DuelRig {
public:
    static constexpr int32_t kTestStageBank = 490;  // "test_stage3"
    static constexpr int32_t kStoryScene = 5;       // the default think table
    static constexpr int32_t kRank = 8;
    static constexpr int32_t kLife = 60;
    static constexpr int32_t kHideType = 1;  // standing cover
    static constexpr int32_t kHeadPart = 2;
    static constexpr QvAngle kStandardViewAngle = 6007;  // 33 degrees
    static constexpr float kCoverZ[2] = {0.0f, 120.0f};

    // The stage, the hiding places, the characters at their covers and the
    // cameras, with the generators set. With thirdRival, a second computer
    // rival of type 0 (slot 2, area 2) waits at the second hiding place.
    explicit DuelRig(TCtrlGenerate* setUp, bool thirdRival = false) : m_setUp(setUp) {
        RankSetLevel(kRank);
        ScreenModeInit(0, nullptr, 1, 640);
        if (PlayerSync::GetBlock() == nullptr) PlayerSync::Create();
        CsdLoad();
        LifeBullet::Create();
        const int32_t types[3] = {0, 9, 0};
        LifeBullet::Init(types, 3);
        SceneTableCreate();
        SetSceneNo(kStoryScene);
        DataBank_RequestLoad("test", kTestStageBank);
        CJobQue::DoAllJobs();
        for (int32_t item : {20, 24, 25}) {
            if (CCollMgr::Collider* ground =
                    CCollMgr::NearestCollider::CreateFromBank(kTestStageBank, item)) {
                CCollMgr::Add(1, ground);
            }
        }
        // Areas 1 and 2: three hiding places each along x, facing the other.
        for (int32_t area = 1; area <= 2; ++area) {
            const float z = kCoverZ[area - 1], facing = area == 1 ? 20.0f : -20.0f;
            for (int32_t seq = 1; seq <= 3; ++seq) {
                const float x = seq == 1 ? 0.0f : seq == 2 ? 60.0f : -60.0f;
                m_hides.push_back(std::make_unique<TestHidePlace>(area, seq, kHideType,
                                                             QvVector4{x, 0, z, 1.0f},
                                                             QvVector4{x, 0, z + facing, 1.0f}));
            }
        }
        // Seeded after the hiding places, whose code-made records draw their
        // positions from the generator.
        qvRandomSwapStateA(0x2468u, 0x1357u);
        qvRandomSwapStateB(0x8642u, 0x7531u);
        m_charaRoot = new MlTask(&m_charaSystem);
        CCharaMgr::Create(m_charaRoot);
        SampleCharaTypeData(0, true);
        SampleCharaTypeData(9, true);
        CCharaMgr::EntryChara({0, 0, 0, 0, 1, 0, 0});  // link controller of player 0
        CCharaMgr::EntryChara({4, 9, 1, 1, 2, 0, 0});  // the computer player
        if (thirdRival) CCharaMgr::EntryChara({4, 0, 2, 2, 2, 0, 0});
        for (int32_t side = 0; side < (thirdRival ? 3 : 2); ++side) {
            m_chara[side] = CCharaMgr::GetPlayerChara(side);
            if (m_chara[side] == nullptr) continue;
            m_chara[side]->OnCreate();
            m_chara[side]->Reset({7, side == 2 ? 2 : 1, 0, 0, 0});
            m_chara[side]->SetActive(1);
            m_chara[side]->SetMotionRequest(1);  // 0 holds the cameras
            LifeBullet::SetLife(side, kLife);
        }
        PlayerSync::Exchange();
        MlTask* cameraRoot = new MlTask(&m_cameraSystem);
        for (int32_t slot = 0; slot < 2; ++slot) {
            TCamera* camera = TCamera::Create(cameraRoot, slot);
            m_setUp->cameras[slot] = camera;
            // The pass cameras outlive a duel: the standard view, level.
            HyCamera* game = camera->GetGameCamera();
            game->SetFovy(kStandardViewAngle);
            game->SetRoll(0);
            game->SetUpVectorXYZ(0, 1.0f, 0);
            camera->SetStartFlag();
            camera->SetFlags(~0u, CAM_FLAG_SNAP);
            camera->RequestState(1, 0, 0);
        }
    }
    ~DuelRig() {
        for (int32_t slot = 0; slot < 2; ++slot) m_setUp->cameras[slot] = nullptr;
        m_cameraSystem.KillAll();
        m_cameraSystem.DeleteKilled();
        CCharaMgr::DataRelease();
        m_charaSystem.KillAll();
        m_charaSystem.DeleteKilled();
        SampleCharaTypeData(9, false);
        SampleCharaTypeData(0, false);
        CCollMgr::RemoveAll(31);
        m_hides.clear();
        DataBank_RequestRelease("test", kTestStageBank);
        CJobQue::DoAllJobs();
        LifeBullet::Destroy();
        SceneTableRelease();
        RankSetLevel(-1);
    }
    DuelRig(const DuelRig&) = delete;
    DuelRig& operator=(const DuelRig&) = delete;

    // Holds (or lets go of) the banks of the duel's character types and the
    // stage for as long as several duels run one after another: a bank
    // released at the end of one duel would still be on its way out when
    // the next asks for it.
    static void HoldBanks(bool hold) {
        for (int32_t type : {0, 9}) {
            const CharaTypeBanks banks = CCharaMgr::GetTypeBanks(type);
            for (int32_t i = 0; i < banks.count; ++i) {
                if (hold) {
                    DataBank_RequestLoad("test", banks.banks[i]);
                } else {
                    DataBank_RequestRelease("test", banks.banks[i]);
                }
            }
        }
        CJobQue::DoAllJobs();
    }

    bool Ready() const { return m_chara[0] != nullptr && m_chara[1] != nullptr; }
    CZp* Chara(int32_t side) const { return m_chara[side]; }

    // Player 0's gun of frame n: on the rival's head as player 0's camera
    // shows it (the screen centre while the head is off the screen), out
    // for 90 frames of every 120 with the trigger pulled every 8th frame,
    // off the screen for the rest (it hides and reloads); pedal A in cycle
    // 3, pedal B in cycle 7 of every ten.
    InputFrame ScriptedGun(int32_t n) const {
        int32_t width = 640, height = 480;
        ScreenModeGetSize(&width, &height);
        int32_t x = width / 2, y = height / 2;
        QvVector4 head;
        m_chara[1]->GetBonePosition(&head, m_chara[1]->GetPartBone(kHeadPart));
        int32_t hx = 0, hy = 0;
        if (ProjectToScreen(&hx, &hy, GetPlayerCamera(0), &head) != 0 && hx >= 0 && hx <= width &&
            hy >= 0 && hy <= height) {
            x = hx;
            y = hy;
        }
        InputFrame gun{};
        const int32_t t = n % 120, cycle = n / 120;
        gun.onScreen = t < 90 ? 1 : 0;
        gun.x = static_cast<int16_t>(gun.onScreen ? x : 0);
        gun.y = static_cast<int16_t>(gun.onScreen ? y : 0);
        gun.triggerPressed = gun.triggerHeld = t < 90 && t % 8 == 7 ? 1 : 0;
        if (t == 100 && cycle % 10 == 3) gun.pedalAPressed = gun.pedalAHeld = 1;
        if (t == 100 && cycle % 10 == 7) gun.pedalBPressed = gun.pedalBHeld = 1;
        return gun;
    }

    // The link's exchange and player 0's gun of frame n.
    void Input(int32_t n) const {
        PlayerSync::Exchange();
        const InputFrame gun = ScriptedGun(n);
        PlayerSync::WriteInput(&gun, 0);
    }
    // The characters' Prepare and Main of one frame, and the rest of that
    // frame: the cameras, then Finish.
    void PrepareAndMain() {
        m_charaSystem.RunPrepare();
        m_charaSystem.RunMain();
    }
    void FinishFrame() {
        m_cameraSystem.RunPrepare();
        m_cameraSystem.RunMain();
        m_charaSystem.RunFinish();
        m_cameraSystem.RunFinish();
        m_charaSystem.DeleteKilled();
        m_cameraSystem.DeleteKilled();
    }
    void Frame(int32_t n) {
        Input(n);
        PrepareAndMain();
        FinishFrame();
    }

    // Frames until one side's life reaches 0 and it has played its defeat
    // to result word 2, or the limit.
    DuelOutcome Run(int32_t limit) {
        DuelOutcome out;
        for (int32_t side = 0; side < 2; ++side)
            out.startLife[side] = out.lowestLife[side] = LifeBullet::GetLife(side);
        for (int32_t n = 0; n < limit; ++n) {
            Frame(n);
            DuelSample s{};
            for (int32_t side = 0; side < 2; ++side) {
                const CZp* zp = m_chara[side];
                s.life[side] = LifeBullet::GetLife(side);
                s.bullets[side] = LifeBullet::GetBullets(side);
                s.state[side] = zp->GetActionState();
                const QvVector4* at = zp->GetLocalPosition();
                s.position[side][0] = at->x;
                s.position[side][1] = at->y;
                s.position[side][2] = at->z;
                if (zp->HasFiredThisFrame() != 0) ++out.fired[side];
                out.hits[side] = zp->GetShotHits();
                if (s.life[side] < out.lowestLife[side]) out.lowestLife[side] = s.life[side];
                if (s.life[side] == 0 && out.loser < 0) {
                    out.loser = side;
                    out.lossFrame = n;
                }
                out.result[side] = zp->GetResultValue();
            }
            out.frames.push_back(s);
            if (out.loser >= 0 && out.result[out.loser] == 2) break;
        }
        return out;
    }

private:
    TCtrlGenerate* m_setUp;
    MlTaskSystem m_charaSystem, m_cameraSystem;
    MlTask* m_charaRoot = nullptr;
    CZp* m_chara[3] = {};
    std::vector<std::unique_ptr<CGimBase>> m_hides;
};
