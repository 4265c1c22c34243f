// The desert's versus stage from its sample placement file, set up by the
// game-play set-up on the sample banks and run through the game's frame:
// player 0's shots at a pump and at the parked car's doors, and at the far
// car of area 2, which they bring down: its blast hurts the opponent's
// fighter beside it, not his, and its parts blow off.
#include <gtest/gtest.h>

#include "engine/data_bank/data_bank.h"
#include "game/collision/gun_hit/coll_query.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_bonnet.h"
#include "game/gimmick/car/gim_car_boot.h"
#include "game/gimmick/car/gim_car_door.h"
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

// The far car stands in area 2, the opponent's: player 0's shots at its
// left door (seen from its own side) bring it to zero; it explodes once and
// its doors, bonnet and boot lid blow off. Its blast carries area code 1
// (area 2's), so it takes life from the opponent's fighter beside it and
// spares player 0's, who stands as close on the other side.
TEST_F(DesertStageTest, PlayerZerosShotsBringTheFarCarDownItsBlastHurtsTheOpponentAndItsPartsBlowOff) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kDesertStage));
    SetSceneResultArg(1);  // the fight running, as the stage start leaves it
    stage.Frames(3);
    CGimCar* car = nullptr;
    for (CGimCar* c : GimRegistered<CGimCar>())
        if (c->GetAreaNo() == 2) car = c;
    ASSERT_NE(car, nullptr) << "the sample file parks a car in area 2";
    EXPECT_EQ(car->GetPosition()->x, SAMPLE_FAR_CAR_POS[0]);
    EXPECT_EQ(car->GetPosition()->z, SAMPLE_FAR_CAR_POS[2]);
    CGimCarBody* body = car->GetBody();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(car->GetHp(), SAMPLE_CAR_LIFE);
    CZp* fighters[2] = {SceneRunner::Fighter(0), SceneRunner::Fighter(1)};
    ASSERT_NE(fighters[0], nullptr);
    ASSERT_NE(fighters[1], nullptr);
    ASSERT_EQ(fighters[1]->GetAreaNo(), 2);
    const float* c = SAMPLE_FAR_CAR_POS;
    const QvVector4 beside[2] = {{c[0], 0.0f, c[2] - 40.0f, 1.0f}, {c[0], 0.0f, c[2] + 40.0f, 1.0f}};
    auto stand = [&] {
        for (int i = 0; i < 2; ++i) {
            fighters[i]->SetMoverPosition(beside[i]);
            fighters[i]->SetLocalPosition(beside[i]);
        }
    };
    CGimCarDoor* door = nullptr;
    for (int32_t n = 0; n < 2; ++n) {
        QvVector4 at{};
        CollQuery::GetPosition(body->GetDoor(n)->GetHitColl(), &at);
        if (at.x < car->GetPosition()->x) door = body->GetDoor(n);
    }
    ASSERT_NE(door, nullptr);
    stand();
    stage.Frame();
    const int32_t life[2] = {stage.Trace().back().life[0], stage.Trace().back().life[1]};
    ASSERT_GT(life[0], 0);
    ASSERT_GT(life[1], 0);
    int shots = 0;
    for (; shots < 80 && car->GetHp() > 0; ++shots) {
        QvVector4 at{};
        CollQuery::GetPosition(door->GetHitColl(), &at);
        const QvVector4 low{at.x, at.y - 3.0f, at.z + 3.0f, 1.0f};
        ASSERT_TRUE(LookAt(stage, low, -1.0f, 0.0f));
        stand();
        stage.Frame();
        ASSERT_EQ(stage.Shoot(low), door->GetHitColl()) << "shot " << shots;
        stand();
        stage.Frame();
    }
    ASSERT_EQ(car->GetHp(), 0) << "after " << shots << " shots";
    for (int f = 0; f < 10; ++f) {
        stand();
        stage.Frame();
    }
    EXPECT_EQ(body->IsExploded(), 1);
    EXPECT_LT(stage.Trace().back().life[1], life[1]) << "the blast reaches the opponent 40 away";
    EXPECT_EQ(stage.Trace().back().life[0], life[0]) << "player 0's fighter is spared";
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

}  // namespace
