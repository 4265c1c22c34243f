// The cover gimmicks (pump, wall with windows, outdoor machines) placed from
// writer-made placement files over the sample desert and Hong Kong banks:
// a GL window and the data banks, a task system with the gimmick manager,
// the frame timer at step 1.0, the sound manager (the cues a frame let
// through are read off its recent-cue list), shots recorded straight on a
// gun-hit collider and contacts handed to the body colliders.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "framework/core/frame_timer.h"
#include "framework/task/task.h"
#include "game/collision/body/body_collider.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/gimmick/debris_task/gim_debris_task.h"
#include "game/gimmick/effect_task/gim_effect_task.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "sound/manager/sound_state.h"
#include "tests/engine/data_bank/bank_fixture.h"
#include "tests/support/sound_test_manager.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_stage_banks.h"

class CoverTest : public BankTest {
protected:
    void SetUp() override {
        BankTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        ASSERT_TRUE(SampleStageBanksWrite(m_dir.Path()));
        WriteBanks();
        if (HasFatalFailure()) return;
        for (int32_t bank : Banks()) {
            DataBank_AddRef(bank);
            ASSERT_GT(LoadFrames(bank, 5000), 0) << "bank " << bank;
            ASSERT_TRUE(DataBank_IsReady(bank));
        }
        std::filesystem::create_directories(m_dir.File("MxTestData"));
        ASSERT_EQ(PlFileServerAssign("fsys+", PLFS_DEVICE_HOST, m_dir.Path().c_str(), 1), 1);
        m_sound = std::make_unique<SoundTestManager>();
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();
        CFrameTimer::SetPausedStep(1.0f);
        CBodyMgr::Create();
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);
        GimMgrEnableDraw();
        SoundRecentCuesReset();
    }
    void TearDown() override {
        if (m_root != nullptr) {
            m_system.KillAll();
            m_system.DeleteKilled();
            CBodyMgr::Destroy();
            CFrameTimer::Destroy();
            PlFileServerUnassign("fsys+");
        }
        m_sound.reset();
        SceneReset();
        BankTest::TearDown();
    }

    // The banks loaded for the test, after the sample banks are written and
    // WriteBanks has run.
    virtual std::vector<int32_t> Banks() const { return {467, 470}; }
    virtual void WriteBanks() {}

    // Places the entities and runs the frames that load them (bank wait,
    // then colliders); the gimmicks in file order.
    std::vector<CGimBase*> Place(const std::vector<GimEntityDesc>& entities, int frames = 2) {
        const std::vector<uint8_t> bytes = GimWritePlacementFile(entities);
        {
            std::ofstream out(m_dir.File("MxTestData/cover.mxe"), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        const int32_t before = GimMgrGetCount();
        TEntityLoader::Init(m_root)->Load(ENTITY_LOADER_DIRECTORY, "cover.mxe");
        std::vector<CGimBase*> out;
        for (int32_t i = before; i < GimMgrGetCount(); ++i) out.push_back(GimMgrGetAt(i));
        Frames(frames);
        return out;
    }
    template <class T>
    T* PlaceOne(const GimEntityDesc& entity, int frames = 2) {
        const std::vector<CGimBase*> made = Place({entity}, frames);
        return made.size() == 1 ? dynamic_cast<T*>(made[0]) : nullptr;
    }

    // One frame of the passes, then the collision layer's end of frame.
    void Frame() {
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunDraw();
        m_system.RunFinish();
        m_system.DeleteKilled();
        CHitMgr::ClearHits();
        CBodyMgr::Update();
        m_cues.push_back(TakeCues());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Nobody the character manager knows.
    static constexpr int32_t kNoShooter = 0x5151;
    // A bullet of this damage recorded on the collider at the point, shot
    // by the owner (a character's handle, or nobody), of the attack kind.
    static void Shoot(CHitCollider* c, float damage, const QvVector4& at = {0.0f, 0.0f, 0.0f, 1.0f},
                      int32_t owner = kNoShooter, uint16_t kind = 0) {
        ASSERT_NE(c, nullptr);
        SHitQuery query{};
        query.ownerId = owner;
        query.kind = kind;
        std::memcpy(&query.value, &damage, sizeof damage);
        SHitResult result{};
        result.hit = 1;
        result.point = at;
        result.normal = {0.0f, 0.0f, 1.0f, 0.0f};
        SCollExchange x{};
        x.pointer = &query;
        x.pointer2 = &result;
        c->Set(0, &x);
    }
    // A sphere contact of this power at the point on every body collider it touches.
    static void Touch(const QvVector4& at, float radius, float power) {
        BodyHitInfo info;
        BodyHitInfo::Set(&info, 0x5152, power, 5, 0, &at);
        CBodyMgr::TestAll(&at, radius, &info);
    }

    // The cues let through since the last call, in play order.
    static std::vector<uint32_t> TakeCues() {
        std::vector<uint32_t> cues;
        for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next)
            cues.push_back(at->cue);
        std::reverse(cues.begin(), cues.end());
        SoundRecentCuesReset();
        return cues;
    }
    const std::vector<uint32_t>& LastCues() const { return m_cues.back(); }

    template <class T>
    static std::vector<T*> Children(const MlTask* task) {
        std::vector<T*> out;
        for (MlTask* t = task->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* c = dynamic_cast<T*>(t)) out.push_back(c);
        return out;
    }

    static GimEntityDesc Entity(const char* name, const std::vector<int32_t>& parameter, bool hide = true) {
        GimEntityDesc e;
        e.className = name;
        e.placement.area = 1;
        e.placement.pos[2] = 100.0f;
        e.hasHide = hide;
        e.hide.area = 1;
        e.hide.sequence = 1;
        e.parameter = GimWriteParameterWords(parameter);
        return e;
    }

    MlTaskSystem m_system;
    MlTask* m_root = nullptr;
    std::unique_ptr<SoundTestManager> m_sound;
    std::vector<std::vector<uint32_t>> m_cues;
};
