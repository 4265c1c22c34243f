// The desert's versus stage from its sample placement file, set up by the
// game-play set-up on the sample banks and run through the game's frame:
// player 0's shots at a pump and at the parked car's doors; each parked car
// brought down by the other area's fighter, its blast hurting the fighter
// of its own area in his hiding place, not the shooter, its parts blown off.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "engine/data_bank/data_bank.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_bonnet.h"
#include "game/gimmick/car/gim_car_boot.h"
#include "game/gimmick/car/gim_car_door.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/gimmick/pump/gim_pump.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_cover_layout.h"
#include "tools/formats/sample_placement_files.h"

namespace {

constexpr int32_t kDesertStage = 2;

class DesertStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    DesertStageTest() { m_unshaded = true; }
    template <class T>
    static T* First() {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i)
            if (auto* g = dynamic_cast<T*>(GimMgrGetAt(i))) return g;
        return nullptr;
    }
    // Player 0's camera 150 out from the point along the direction, level.
    static bool LookAt(GimmickStage& stage, const QvVector4& at, float dx, float dz) {
        return stage.LookAt({at.x + 150.0f * dx, at.y, at.z + 150.0f * dz, 1.0f}, at);
    }
};

// The sample file places the pumps and the car in area 1, player 0's own
// area in versus play: his shots wear them down, each door shot passing its
// damage on to the car, but a fighter never finishes off a gimmick of his
// own area.
TEST_F(DesertStageTest, PlayerZerosShotsWearDownHisOwnAreasPumpAndParkedCar) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kDesertStage)) << "the desert's versus stage stands up";
    stage.Frames(3);
    CGimPump* pump = First<CGimPump>();
    CGimCar* car = First<CGimCar>();
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(pump->GetPumpState(), 2);
    ASSERT_NE(car->GetBody(), nullptr);
    ASSERT_EQ(SceneRunner::Fighter(0)->GetAreaNo(), 1);
    ASSERT_EQ(pump->GetAreaNo(), 1);
    ASSERT_EQ(car->GetAreaNo(), 1);

    // The pump: its front face's middle, straight ahead.
    const QvVector4 face{pump->GetPosition()->x, pump->GetPosition()->y + 0.5f * SamplePumpBox().max[1],
                         pump->GetPosition()->z + SamplePumpBox().max[2], 1.0f};
    ASSERT_TRUE(LookAt(stage, face, 0.0f, 1.0f));
    stage.Frame();
    for (int shot = 0; shot < 10; ++shot) {
        ASSERT_EQ(stage.Shoot(face), pump->GetHitColl()) << "shot " << shot;
        stage.Frame();
    }
    EXPECT_FALSE(pump->HasExploded());
    EXPECT_GE(pump->GetHp(), 1);
    EXPECT_LT(pump->GetHp(), pump->GetMaxHp());
    EXPECT_EQ(pump->GetDrawObject(), DataBank_GetObject(CGimPump::kBank, CGimPump::kObjDamaged));
    EXPECT_NE(pump->GetSmoke(), nullptr) << "smoking from half its hit points";

    // The car: each door's collider below its window, seen from its own side.
    CGimCarBody* body = car->GetBody();
    int32_t life = car->GetHp();
    ASSERT_EQ(life, SAMPLE_CAR_LIFE);
    int lowered = 0;
    for (int shot = 0; shot < 20; ++shot) {
        CGimCarDoor* door = body->GetDoor(shot % 2);
        ASSERT_NE(door, nullptr);
        QvVector4 at{};
        CollQuery::GetPosition(door->GetHitColl(), &at);
        const QvVector4 low{at.x, at.y - 3.0f, at.z + 3.0f, 1.0f};
        ASSERT_TRUE(LookAt(stage, low, low.x < car->GetPosition()->x ? -1.0f : 1.0f, 0.0f));
        stage.Frame();
        ASSERT_EQ(stage.Shoot(low), door->GetHitColl()) << "shot " << shot;
        stage.Frame();
        lowered += car->GetHp() < life ? 1 : 0;
        life = car->GetHp();
    }
    EXPECT_GE(lowered, 5) << "the doors pass the shots on";
    EXPECT_GE(car->GetHp(), 1);
    EXPECT_EQ(body->IsExploded(), 0);
}

// Player 0's pumps are covers of his height: standing behind one (out of
// cover, the gun on the window) his chest clears its top, so that he sees
// over it and is seen, and crouched in cover his chest is behind it. At 40
// high, twice his height, the pump filled every view behind it: on the runs
// between his covers the side view looked into its shaded back for seconds.
TEST_F(DesertStageTest, AFighterSeesOverHisPumpStandingAndCrouchesBehindIt) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kDesertStage));
    stage.Frames(3);
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    int32_t starts[15];
    SetUpGetStartRecords(starts);
    player->Reset({starts[0], starts[1], starts[2], starts[3], starts[4]});
    PlayerSync::SetSampling(0, 0);
    player->SetActive(1);
    // The chest's height over the feet.
    const auto chest = [player] {
        QvMatrix m;
        player->GetPartMatrix(&m, 0);
        QvVector4 feet;
        player->GetWorldPosition(&feet);
        return m.m[13] - feet.y;
    };
    InputFrame gun{}, none{};
    gun.onScreen = 1;
    gun.x = 540;
    gun.y = 240;
    ASSERT_TRUE(stage.InputUntil(gun, ZpAction::BaseAttack, 300));
    stage.InputUntil(gun, -1, 30);
    const float standing = chest();
    // Crouched: the lowest chest of his hide.
    ASSERT_TRUE(stage.InputUntil(none, ZpAction::BaseHide, 60));
    float crouched = chest();
    for (int i = 0; i < 120 && player->GetActionState() == ZpAction::BaseHide; ++i) {
        crouched = std::min(crouched, chest());
        stage.InputUntil(none, -1, 1);
    }
    const std::vector<CGimPump*> pumps = GimRegistered<CGimPump>();
    ASSERT_EQ(pumps.size(), 2u);
    for (const CGimPump* pump : pumps) {
        // Its top: where a ray down over its middle meets its wall or sight shape.
        const QvVector4 at = *pump->GetPosition();
        const SHitRay down{QvVector4{at.x, at.y + 100.0f, at.z, 1.0f}, QvVector4{0.0f, -1.0f, 0.0f, 0.0f}};
        SHitResult top{};
        ASSERT_NE(CCollMgr::NearestRay(2 | 16, &down, &top), 0) << "pump at x " << at.x;
        EXPECT_LT(top.point.y - at.y, standing) << "the pump at x " << at.x << " hides a standing fighter's chest";
        EXPECT_GT(top.point.y - at.y, crouched) << "the pump at x " << at.x << " leaves a crouched fighter's chest bare";
    }
}

// A parked car brought down by the fighter of the other area: it explodes
// once and its doors, bonnet and boot lid blow off. Its blast carries the
// code of its area ({0, 2, 1, 3}[area]), so it takes life from the fighter
// of its own area in his hiding place by the car and spares the shooter,
// who stands as close on the car's other side (his own colliders are out
// of his pick). Player 0's shots bring down the far car of area 2; player
// 1's, through his own camera, the car of area 1.
struct CarBlastCase {
    const char* name;
    int32_t carArea;
    int32_t shooter;        // the player slot whose fighter shoots
    const float* position;  // where the sample file parks it, if named
};
void PrintTo(const CarBlastCase& c, std::ostream* os) { *os << c.name; }

class DesertCarBlastTest : public DesertStageTest, public ::testing::WithParamInterface<CarBlastCase> {};

TEST_P(DesertCarBlastTest, TheOtherAreasShotsBringTheCarDownItsBlastHurtsTheFighterOfItsAreaAndItsPartsBlowOff) {
    const CarBlastCase& c = GetParam();
    const int32_t hurt = 1 - c.shooter;
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kDesertStage));
    SetSceneResultArg(1);  // the fight running, as the stage start leaves it
    stage.Frames(3);
    CGimCar* car = nullptr;
    for (CGimCar* g : GimRegistered<CGimCar>())
        if (g->GetAreaNo() == c.carArea) car = g;
    ASSERT_NE(car, nullptr) << "the sample file parks a car in area " << c.carArea;
    if (c.position != nullptr) {
        EXPECT_EQ(car->GetPosition()->x, c.position[0]);
        EXPECT_EQ(car->GetPosition()->z, c.position[2]);
    }
    CGimCarBody* body = car->GetBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(car->GetHp(), SAMPLE_CAR_LIFE);
    CZp* fighters[2] = {SceneRunner::Fighter(0), SceneRunner::Fighter(1)};
    ASSERT_NE(fighters[0], nullptr);
    ASSERT_NE(fighters[1], nullptr);
    ASSERT_EQ(fighters[hurt]->GetAreaNo(), c.carArea);
    ASSERT_NE(fighters[c.shooter]->GetAreaNo(), c.carArea);

    // The hurt fighter at the car's hide point, the shooter mirrored across
    // the car; the shots go to the door on the shooter's side.
    const QvVector4 at = *car->GetPosition();
    const QvVector4 hide = *car->GetHidePos();
    const QvVector4 mirror{2.0f * at.x - hide.x, hide.y, 2.0f * at.z - hide.z, 1.0f};
    QvVector4 place[2];
    place[hurt] = hide;
    place[c.shooter] = mirror;
    auto stand = [&] {
        for (int i = 0; i < 2; ++i) {
            fighters[i]->SetMoverPosition(place[i]);
            fighters[i]->SetLocalPosition(place[i]);
        }
    };
    const float side = mirror.x < at.x ? -1.0f : 1.0f;
    CGimCarDoor* door = nullptr;
    for (int32_t n = 0; n < 2; ++n) {
        QvVector4 d{};
        CollQuery::GetPosition(body->GetDoor(n)->GetHitColl(), &d);
        if ((d.x - at.x) * side > 0.0f) door = body->GetDoor(n);
    }
    ASSERT_NE(door, nullptr);
    stand();
    stage.Frame();
    const int32_t life[2] = {stage.Trace().back().life[0], stage.Trace().back().life[1]};
    ASSERT_GT(life[0], 0);
    ASSERT_GT(life[1], 0);
    int shots = 0;
    for (; shots < 80 && car->GetHp() > 0; ++shots) {
        QvVector4 d{};
        CollQuery::GetPosition(door->GetHitColl(), &d);
        const QvVector4 low{d.x, d.y - 3.0f, d.z + 3.0f, 1.0f};
        ASSERT_TRUE(stage.LookAtAs(c.shooter, {low.x + 150.0f * side, low.y, low.z, 1.0f}, low));
        stand();
        stage.Frame();
        ASSERT_EQ(stage.ShootAs(c.shooter, low), door->GetHitColl()) << "shot " << shots;
        stand();
        stage.Frame();
        ASSERT_EQ(stage.Trace().back().life[hurt], life[hurt]) << "no harm before the blast, shot " << shots;
    }
    ASSERT_LE(car->GetHp(), 0) << "after " << shots << " shots";
    for (int f = 0; f < 10; ++f) {
        stand();
        stage.Frame();
    }
    EXPECT_EQ(body->IsExploded(), 1);
    EXPECT_LT(stage.Trace().back().life[hurt], life[hurt]) << "the blast reaches the fighter in his hiding place";
    EXPECT_GE(stage.Trace().back().life[hurt], life[hurt] - SAMPLE_CAR_BLAST_DAMAGE) << "one blast";
    EXPECT_EQ(stage.Trace().back().life[c.shooter], life[c.shooter]) << "the shooter is spared";
    for (int32_t n = 0; n < 2; ++n) EXPECT_EQ(body->GetDoor(n)->GetState(), 2) << "door " << n;
    int lids = 0;
    for (CGimCarPart* p : GimRegistered<CGimCarPart>()) {
        const bool lid = dynamic_cast<CGimCarBonnet*>(p) != nullptr || dynamic_cast<CGimCarBoot*>(p) != nullptr;
        if (p->GetOwner() != body || !lid) continue;
        ++lids;
        EXPECT_EQ(p->GetState(), 2) << "bonnet or boot lid";
    }
    EXPECT_EQ(lids, 2);
}

INSTANTIATE_TEST_SUITE_P(ParkedCars, DesertCarBlastTest,
                         ::testing::Values(CarBlastCase{"FarCarByPlayerZero", 2, 0, SAMPLE_FAR_CAR_POS},
                                           CarBlastCase{"OwnCarByPlayerOne", 1, 1, nullptr}),
                         [](const ::testing::TestParamInfo<CarBlastCase>& info) { return info.param.name; });

}  // namespace
