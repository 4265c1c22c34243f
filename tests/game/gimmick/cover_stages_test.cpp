// The sample data's desert and Hong Kong stage files place the cover
// gimmicks, which stand up on the sample banks and take shots.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/data_bank/data_bank.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/outdoor_machine/gim_outdoor_machine.h"
#include "game/gimmick/pump/gim_pump.h"
#include "game/gimmick/wall_window/gim_wall_window.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tools/formats/sample_placement_files.h"

namespace {

// Turns a sample placement file into live gimmicks: its bytes go into the test's data directory,
// the entity loader places what they describe, and two frames run before the gimmick manager's
// list is handed back. The tests pick gimmicks out of that list by index or class, shoot at their
// hits and read the state after further frames. Conditions outside the file, such as the scene
// number, background stage and game timer, are set before the load.
class CoverStagesTest : public CoverTest {
protected:
    // A name that is not in the sample set writes nothing, yet the load still runs. The result is
    // the manager's whole list in its order, so gimmicks made earlier would shift the indices.
    std::vector<CGimBase*> LoadSample(const std::string& name) {
        for (const auto& [file, bytes] : SamplePlacementFiles()) {
            if (file != name) continue;
            // The stream is a temporary that closes at the end of this statement, so the bytes are
            // on disk before the loader opens the file.
            std::ofstream(m_dir.File("MxTestData/" + name), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        TEntityLoader::Init(m_root)->Load(ENTITY_LOADER_DIRECTORY, name.c_str());
        Frames(2);
        std::vector<CGimBase*> out;
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) out.push_back(GimMgrGetAt(i));
        return out;
    }
};

TEST_F(CoverStagesTest, TheHongKongStageHasItsWallAndMachines) {
    const std::vector<CGimBase*> g = LoadSample("stage_hongkong_01.mxe");
    ASSERT_GE(g.size(), 3u) << "then the signboards, the background wall and the signs";
    auto* wall = dynamic_cast<CGimWallWindow*>(g[0]);
    auto* machines = dynamic_cast<CGimOutdoorMachine*>(g[1]);
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(machines, nullptr);
    EXPECT_EQ(wall->GetVariant(), 0);
    EXPECT_EQ(wall->GetWallState(), 2);
    EXPECT_EQ(machines->GetMachineState(), 1);
    Shoot(wall->GetPaneHit(3), 1.0f);
    Shoot(machines->GetUnitHit(0), 10.0f);
    Frame();
    EXPECT_FALSE(wall->IsPaneIntact(3));
    // Pane 24 was not shot at: losing pane 3 takes it along.
    EXPECT_FALSE(wall->IsPaneIntact(24));
    EXPECT_TRUE(machines->IsUnitBroken(0));
    EXPECT_NE(machines->GetSmokeWall(0), nullptr);
}

TEST_F(CoverStagesTest, TheDesertStageHasPumpsAndTheSixPaneWall) {
    MlTaskSystem bgSystem;
    MlTask* bgRoot = new MlTask(&bgSystem);
    TBGCtrl::Create(bgRoot)->SetStage(2);
    SetSceneNo(12);
    GimWallForgetLastChoice();
    const std::vector<CGimBase*> g = LoadSample("stage_desert_01.mxe");
    const size_t covers = std::size(SAMPLE_CAR_COVERS);
    ASSERT_EQ(g.size(), 5u + SampleVersusBaseCount("stage_desert_01.mxe") + covers)
        << "two pumps, the wall, the car and the far car, the start bases, then the cars' hide positions";
    // Each car leaves its chain place (area 1's sequence 5, area 2's 1) to
    // the hide position behind it, on the side away from the other area.
    for (size_t c = 0; c < covers; ++c) {
        SCOPED_TRACE(testing::Message() << "car " << c);
        auto* car = dynamic_cast<CGimCar*>(g[3 + c]);
        // The cars start at index 3, while their hide positions fill the end of the list in the
        // same order. With 2 covers in a list of 11, car 0 pairs with entry 9 and car 1 with entry
        // 10.
        const CGimBase* cover = g[g.size() - covers + c];
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->GetHideSeq(), 0);
        EXPECT_EQ(cover->GetHideSeq(), car->GetAreaNo() == 1 ? 5 : 1);
        EXPECT_EQ(cover->GetAreaNo(), car->GetAreaNo());
        EXPECT_EQ(cover->GetBasePos()->x, car->GetPosition()->x);
        // The sign follows the area: area 1's hide position lies one gap lower in z than its car,
        // the other area's one gap higher. The tolerance absorbs float rounding.
        EXPECT_NEAR(cover->GetBasePos()->z - car->GetPosition()->z,
                    car->GetAreaNo() == 1 ? -SAMPLE_CAR_COVER_GAP : SAMPLE_CAR_COVER_GAP, 1e-3f);
    }
    auto* pump = dynamic_cast<CGimPump*>(g[0]);
    auto* wall = dynamic_cast<CGimWallWindow*>(g[2]);
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(pump->GetPumpState(), 2);
    EXPECT_EQ(pump->GetMaxHp(), 20);
    EXPECT_EQ(wall->GetVariant(), 2);
    EXPECT_EQ(wall->GetTableSet(), GimWallTableSet::SixPane);
    int objects = 0;
    // The comparison adds 1 for a pane with an object and 0 for one without, so panes outside the
    // six must have none.
    for (int32_t i = 0; i < CGimWallWindow::kPanes; ++i) objects += wall->GetPaneObject(i) != nullptr;
    EXPECT_EQ(objects, 6);
    // 25 against the 20 hit points checked above, so one shot is enough.
    Shoot(pump->GetHitColl(), 25.0f);
    Shoot(wall->GetPaneHit(0), 1.0f);
    Frame();
    EXPECT_TRUE(pump->HasExploded());
    EXPECT_FALSE(wall->IsPaneIntact(0));
    delete bgRoot;
}

// Scenes 29, 54 and 74 play on one file: its machines smoke on the
// timetable from the start, with units 0..2 broken, and a shot unit never
// breaks.
TEST_F(CoverStagesTest, TheTimetableScenesFileSmokesByTheMissionClock) {
    for (int32_t scene : {29, 54, 74}) {
        const MissionRecord* mission = SceneGetMission(scene);
        ASSERT_NE(mission, nullptr);
        EXPECT_STREQ(mission->placement[0], SAMPLE_MACHINE_TIMETABLE_FILE) << "scene " << scene;
    }
    TGameTimer::Create(m_root);
    GameTimerSetLimit(60.0f);
    GameTimerStart();
    SetSceneNo(29);
    SetSceneResultArg(1);
    CGimOutdoorMachine* m = nullptr;
    for (CGimBase* g : LoadSample(SAMPLE_MACHINE_TIMETABLE_FILE))
        if (auto* machines = dynamic_cast<CGimOutdoorMachine*>(g)) m = machines;
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsScripted());
    EXPECT_EQ(m->GetPosition()->z, SAMPLE_MACHINE_TIMETABLE_Z);
    // Units 0 to 2 expect objects 91 to 93 and the rest start at 163 (160 + 3), so the broken
    // units show from the model alone.
    for (int32_t unit = 0; unit < CGimOutdoorMachine::kUnits; ++unit)
        EXPECT_EQ(m->GetUnitModel(unit), DataBank_GetObject(470, unit < 3 ? 91 + unit : 160 + unit)) << unit;
    // The damage equals the unit's full hit points. It is dealt before the clock loop, whose
    // frames process it, and its outcome is read at the end.
    Shoot(m->GetUnitHit(5), float(SAMPLE_MACHINE_HP));
    // Which channels smoke at these seconds of the clock.
    struct Moment {
        float seconds;
        bool shows[3];
    };
    const Moment moments[] = {
        {2.0f, {true, true, true}},
        {5.0f, {true, false, true}},
        {13.0f, {false, true, true}},
        {22.0f, {false, false, false}},
    };
    // The moments must stay in rising order, since the loop runs the clock forward and does not
    // reset it. The timer counts sixtieths of a second, so 5 s is reached at 300.
    for (const Moment& at : moments) {
        while (GameTimerGetElapsed() < at.seconds * 60.0f) Frame();
        for (int32_t c = 0; c < 3; ++c)
            EXPECT_EQ(m->GetChannel(c) != nullptr, at.shows[c]) << at.seconds << " s, channel " << c;
    }
    EXPECT_EQ(m->GetUnitHp(5), 0);
    EXPECT_FALSE(m->IsUnitBroken(5));
    EXPECT_EQ(m->GetSmokeWall(5), nullptr);
}

}  // namespace
