// A computer player driving a character of slot 0 in BaseWait, with the
// rival in slot 1 in front of camera slot 0 (eye 30 in front of the
// origin). The test owns the controller, so it can push low actions; the
// character reads its frames and picks what the test says.
#pragma once

#include <memory>

#include "framework/app/screen_mode.h"
#include "game/chara/cpu/cpu_controller.h"
#include "game/chara/think/think_table.h"
#include "game/flow/rank/rank.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "tests/game/fighter/damage/zp_damage_fixture.h"
#include "tests/support/player_camera_scope.h"

namespace CpuFixture {

class CpuProbe : public CCpuController {
public:
    using CCpuController::CCpuController;
    using CCpuController::Push;
    using CCpuController::PushWait;
};

class CpuZp : public DamageFixture::DamageZp {
public:
    using DamageZp::DamageZp;
    CpuProbe* cpu = nullptr;
    int32_t pickObject = 0;  // the collider owner a pick answers; 0: none
    void CopyInput() override {
        if (cpu != nullptr) m_input = *cpu->GetInputFrame();
    }
    int PickGunAt(float, float, QvVector4* point, int32_t* object) override {
        if (pickObject == 0) return 0;
        *point = {0, 0, 0, 1.0f};
        *object = pickObject;
        return 1;
    }
};

// A table of one row with one entry: the template at weight 100 on every
// rank.
struct OneActTable {
    ThinkTemplate act;
    ThinkEntry entry;
    ThinkRow row;
    ThinkTable table;
    explicit OneActTable(const ThinkTemplate& t)
        : act(t),
          entry{THINK_ENTRY_ALWAYS, 0, &act, 1, {}},
          row{THINK_ROW_ALWAYS, 0, 1, 1, &entry},
          table{1, &row} {
        for (uint16_t& w : entry.weights) w = 100;
    }
    OneActTable(const OneActTable&) = delete;
    OneActTable& operator=(const OneActTable&) = delete;
};

class CpuTest : public DamageFixture::DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RankSetLevel(0);
        ScreenModeInit(0, nullptr, 1, 640);
        ScreenModeGetSize(&m_width, &m_height);
        m_cameras = std::make_unique<PlayerCameraScope>();
        HyCamera* camera = GetPlayerCamera(0);
        ASSERT_NE(camera, nullptr);
        LookAt({0, 0, 30.0f}, {0, 0, 0});
        m_own = new CpuZp(m_root, {2, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(),
                          &DamageFixture::kDamageTypeTable);
        m_own->OnCreate();
        m_own->Reset(Start(12));
        m_own->SetActive(1);
        m_rival = MakeAt(1, 1);
        m_cpu = std::make_unique<CpuProbe>(m_own, ThinkSelector{-1, 1});
        m_own->cpu = m_cpu.get();
        Step();  // the first frame builds the think object
        ASSERT_TRUE(m_cpu->IsBuilt());
    }
    void TearDown() override {
        if (m_own != nullptr) m_own->cpu = nullptr;
        m_cpu.reset();
        m_cameras.reset();
        RankSetLevel(-1);
        DamageTest::TearDown();
    }
    static void LookAt(const QvVector& eye, const QvVector& target) {
        GetPlayerCamera(0)->SetPosition(&eye);
        GetPlayerCamera(0)->SetTarget(&target);
    }
    // One frame: the controller, then the characters.
    void Step() {
        m_cpu->Update();
        Frame();
    }
    void UseTable(const ThinkTable* table) { m_cpu->GetThink()->SetTable(table); }

    int32_t m_width = 0, m_height = 0;
    std::unique_ptr<PlayerCameraScope> m_cameras;
    CpuZp* m_own = nullptr;
    DamageFixture::DamageZp* m_rival = nullptr;
    std::unique_ptr<CpuProbe> m_cpu;
};

}  // namespace CpuFixture
