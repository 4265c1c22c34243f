// The factory's trap arms under Xvfb on the swinging-arm scene (17,
// "mid_8_01_zp01.mxe"): where player 0's shot strikes an arm, the arm is
// drawn. Its gun-hit cylinder stands 15 above node 2; the sample arm drew
// nothing there (its post ended at node 2), so shots at the empty air above
// each arm struck it, and it stopped shots at a fighter behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "framework/task/task.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/ray_target/ray_target.h"
#include "game/flow/app/app_main.h"
#include "game/gimmick/factory_arm/gim_factory_arm.h"
#include "game/gimmick/factory_trap_ctrl/gim_factory_arm_trap_ctrl.h"
#include "graphics/objects/system/hy_system.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tests/support/gl_graphics.h"

namespace {

constexpr int32_t kArmScene = 17;

class FactoryArmPicture : public GameFrameTest {};

// The window pixels of the world points as the next game frame draws them
// with player 0's camera (0xRRGGBBAA; 0 off the window).
std::vector<uint32_t> PixelsOf(const std::vector<QvVector4>& points, int height) {
    std::vector<std::pair<int, int>> at;
    for (const QvVector4& p : points) {
        float sx = -1.0f, sy = -1.0f;
        if (CRayTargetMgr::WorldToScreen(&sx, &sy, &p, nullptr, GetPlayerCamera0()) == 0)
            sx = sy = -1.0f;
        at.push_back({int(sx), int(sy)});
    }
    AppFrame();
    std::vector<uint32_t> out;
    for (const auto& [x, y] : at) out.push_back(x < 0 ? 0u : GlGraphics::Pixel(x, height - 1 - y));
    HyFrameEnd();
    return out;
}

// Whether two pixels differ by more than shading noise.
bool Differ(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8}) d += std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF));
    return d > 12;
}

// Whether the collider is the gun-hit cylinder of an arm of the controller
// (the twelve arms of a stretch of area 2 all stand at its origin).
bool AnArmsCollider(const CGimFactoryArmTrapCtrl* ctrl, const CHitCollider* c) {
    for (int32_t k = 0; k < ctrl->GetSectionCount(); ++k)
        for (int32_t i = 0; i < CGimFactoryArmTrapCtrl::kSlots; ++i)
            if (auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(k, i));
                arm != nullptr && c != nullptr)
                if (arm->GetArmColl() == c) return true;
    return false;
}

TEST_F(FactoryArmPicture, WhereTheGunStrikesAnArmTheArmIsDrawn) {
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(kArmScene));
    SetSceneResultArg(1);
    GimMgrEnableDraw();
    auto* ctrl = dynamic_cast<CGimFactoryArmTrapCtrl*>(GimMgrFindByType(GIM_TYPE_ARM_TRAP_CTRL));
    ASSERT_NE(ctrl, nullptr);
    stage.Frames(3);
    ASSERT_EQ(ctrl->GetTrapState(), 2) << "the first stretch filled";
    CCharaMgr::Get()->Pause();
    // An arm of the newest stretch (area 2: the twelve stand at its origin),
    // seen from across the line level with the middle of its cylinder:
    // points along the cylinder's axis, its middle and halfway to either end.
    auto* arm = dynamic_cast<CGimFactoryArm*>(ctrl->GetSlot(ctrl->GetSectionCount() - 1, 0));
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->GetArmColl(), nullptr) << "story play: the arm takes shots";
    QvVector4 mid{};
    ASSERT_NE(CollQuery::GetPosition(arm->GetArmColl(), &mid), 0);
    mid.w = 1.0f;
    const float quarter = CGimFactoryArm::kCollLength / 4;
    ASSERT_TRUE(stage.LookAt({mid.x + 60.0f, mid.y, mid.z, 1.0f}, mid));
    const std::vector<QvVector4> points = {
        {mid.x, mid.y - quarter, mid.z, 1.0f}, mid, {mid.x, mid.y + quarter, mid.z, 1.0f}};
    const std::vector<uint32_t> drawn = PixelsOf(points, kH);
    ctrl->SetFlags(ctrl->GetFlags() | ML_TASK_SKIP_CHILDREN_DRAW);  // the machines not drawn
    const std::vector<uint32_t> behind = PixelsOf(points, kH);
    ctrl->SetFlags(ctrl->GetFlags() & ~ML_TASK_SKIP_CHILDREN_DRAW);
    for (size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE("height " + std::to_string(points[i].y - arm->GetArmPos().y) +
                     " above the base");
        ASSERT_TRUE(AnArmsCollider(ctrl, stage.Shoot(points[i]))) << "the shot strikes an arm";
        stage.Frame();
        EXPECT_TRUE(Differ(drawn[i], behind[i]))
            << "the arm drawn there: pixel " << std::hex << drawn[i] << ", without the machines "
            << behind[i];
    }
}

}  // namespace
