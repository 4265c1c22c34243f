// The sample stages' routes: on every versus stage of the data set, the
// chain of hiding places of each area is one a fighter can run. The route
// planner steers round whatever obstacle of the fighters' collision lists
// lies between two points of a move: a link of a chain that passes through
// a collider sends the runner round it, and a base point inside a collider
// is never reached (the planner detours until its lists run out: the
// warehouse's rival planned a route of about 2,000 units to the dummy whose
// block held its base point). So no link may cross a wall and no base point
// may lie inside a collider. The stage files' pumps and drums keep their
// base point behind them, the walls' panes stand in front of the wall's
// position (its base point), Hong Kong's outdoor machines stand back from
// its row, the desert's cars leave their chain places to hide positions
// behind them, the factory's rings and lift board are small enough that the
// hide positions riding on them stand beside them, and the ship's deck has
// no wall but the door frame.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/route/zp_route_planner.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_stage_banks.h"

namespace {

constexpr int32_t kVersusStages = 8;
constexpr uint32_t kObstacles = CZpRoutePlanner::kObstacleList;
// Route points float this high above the ground (the default route record's
// height, which the sample types keep).
constexpr float kRouteHeight = 2.0f;
constexpr int32_t kDirections = 8;

QvVector4 Lifted(const QvVector4& p) {
    QvVector4 ground = p, normal{0.0f, 1.0f, 0.0f, 0.0f};
    if (CCollMgr::GroundProbe(&p, &ground, &normal, 17) == 0) ground = p;
    return {ground.x, ground.y + kRouteHeight, ground.z, 1.0f};
}

float Distance(const QvVector4& a, const QvVector4& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

std::string Where(const QvVector4& p) {
    std::ostringstream s;
    s << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return s.str();
}

// The first wall (a face steeper than the planner's floor limit) the segment
// meets, or false.
bool CrossesWall(const QvVector4& a, const QvVector4& b, QvVector4* at) {
    SCollSegment segment{a, b};
    SHitResult hit{};
    if (CCollMgr::NearestSegment(kObstacles, &segment, &hit) == 0 || std::fabs(hit.normal.y) > 0.5f) return false;
    *at = hit.point;
    return true;
}

// In every horizontal direction from the point the first face met is one
// seen from behind: a collider's inner face.
bool InsideCollider(const QvVector4& p) {
    for (int32_t i = 0; i < kDirections; ++i) {
        const float angle = 6.2831853f * float(i) / float(kDirections);
        const SHitRay ray{p, {std::cos(angle), 0.0f, std::sin(angle), 1.0f}};
        SHitResult back{}, front{};
        if (CCollMgr::NearestRayBack(kObstacles, &ray, &back) == 0) return false;
        if (CCollMgr::NearestRay(kObstacles, &ray, &front) != 0 && front.hit != 0 &&
            Distance(p, front.point) < Distance(p, back.point))
            return false;
    }
    return true;
}

class SampleRoutes : public GameFrameTest {
protected:
    SampleRoutes() { m_unshaded = true; }
    // The warehouse with its rock wall's items, as the wall's own tests
    // have it, so that the wall's collider counts too.
    void SetUp() override {
        GameFrameTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(SampleWarehouseBankWrite("../fs/test", true));
    }
};

TEST_F(SampleRoutes, NoChainLinkCrossesAWallAndNoBasePointLiesInACollider) {
    int32_t links = 0;
    for (int32_t stage = 0; stage < kVersusStages; ++stage) {
        SCOPED_TRACE(testing::Message() << "versus stage " << stage);
        GimmickStage run;
        if (!run.StartVersusOn(stage)) {
            ADD_FAILURE() << "does not stand up";
            continue;
        }
        run.Frames(3);
        for (int32_t i = 0, n = GimMgrGetCount(); i < n; ++i) {
            const CGimBase* g = GimMgrGetAt(i);
            if (g->GetHideSeq() < 1 || !g->IsActive()) continue;
            const int32_t area = g->GetAreaNo();
            const std::string name = "area " + std::to_string(area) + " sequence " + std::to_string(g->GetHideSeq());
            const QvVector4 base = Lifted(*g->GetBasePos());
            EXPECT_FALSE(InsideCollider(base)) << name << " (placed at " << Where(*g->GetPosition())
                                               << "): base point " << Where(base) << " inside a collider";
            const CGimBase* next = g->GetNextHide(0);
            if (next == nullptr) continue;
            ++links;
            const QvVector4 to = Lifted(*next->GetBasePos());
            QvVector4 at{};
            EXPECT_FALSE(CrossesWall(base, to, &at)) << name << " to sequence " << next->GetHideSeq() << " (placed at "
                                                     << Where(*next->GetPosition()) << "): "
                                                     << Where(base) << " to " << Where(to) << " meets a wall at "
                                                     << Where(at);
        }
    }
    EXPECT_GT(links, 8) << "the stages' chains were walked";
}

}  // namespace
