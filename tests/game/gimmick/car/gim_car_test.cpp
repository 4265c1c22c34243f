// The desert car on the generated desert scenes, run through the game's
// frame: parts made and registered, damage passed on by bonnet and doors
// only, windows that crack and shatter, the explosion (once; no blast in
// the charge scene, whose ram sphere stays ahead of the wreck), the drive
// scenes' visibility, timer stop and move, the bonnet's smoke and the
// charge's tyres placed by their motion alone.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/data_bank/data_bank.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/stage/entity/entity_loader.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_car_bank.h"
#include "tests/game/gimmick/gimmick_stage.h"

#include "game/collision/gun_hit/coll_query.h"
#include "game/collision/hit_mgr/hit_mgr.h"
#include "game/stage/camera/camera_access.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/render_attr/hy_render_attr.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_boot.h"
#include "game/gimmick/car/gim_car_bonnet.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/car/gim_car_door.h"
#include "game/gimmick/car/gim_car_tyre.h"
#include "game/gimmick/car/gim_car_window.h"
#include "game/stage/scene/scene_table.h"
#include "graphics/objects/object/hy_object.h"
#include "sound/manager/sound_state.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_placement_files.h"

namespace {

constexpr int32_t kCarChargeScene = 32;
constexpr int32_t kCarDriveScene = 56;

constexpr int32_t kCarStoryCharacter = 0;
constexpr int32_t kCarMissionColumn = 2;
constexpr int32_t kCarBank = 316;
constexpr float kCarShotDamage = 7.0f;

// Where a test's car stands: offset from player 0's fighter, area, whether
// it has a body.
struct CarPlace {
    float dx, dz;
    int32_t area;
    int32_t noBody;
};
constexpr CarPlace kCarAhead = {0.0f, 100.0f, 1, 0};

// The car stands where each test needs it: on the first story mission's
// stage, made current as the scene under test, from a placement file of its
// own (the desert's own stage is tested in gim_car_desert_stage_test).
class CarTest : public GameFrameTest {
protected:
    void TearDown() override {
        m_stage.reset();
        if (m_bankHeld) {
            DataBank_RequestRelease("test", kCarBank);
            CJobQue::DoAllJobs();
        }
        GameFrameTest::TearDown();
    }
    // The scene stood up with the car and run until the car's parts are live.
    bool Start(int32_t scene, const CarPlace& place = kCarAhead) {
        m_stage = std::make_unique<GimmickStage>();
        if (!m_stage->Start(SceneNoLookup(kCarStoryCharacter, kCarMissionColumn))) {
            ADD_FAILURE() << "the stage does not stand up";
            return false;
        }
        DataBank_RequestLoad("test", kCarBank);
        CJobQue::DoAllJobs();
        m_bankHeld = true;
        if (scene >= 0) SetSceneNo(scene);
        QvVector4 at{};
        if (CZp* player = SceneRunner::Fighter(0)) player->GetWorldPosition(&at);
        GimEntityDesc car;
        car.className = "CGimCar";
        car.placement.pos[0] = at.x + place.dx;
        car.placement.pos[1] = at.y;
        car.placement.pos[2] = at.z + place.dz;
        car.placement.area = place.area;
        car.placement.blastDamage = SAMPLE_CAR_BLAST_DAMAGE;
        car.hasHide = true;
        car.hide.area = place.area;
        const int32_t words[2] = {SAMPLE_CAR_LIFE, place.noBody};
        car.parameter.resize(sizeof words);
        std::memcpy(car.parameter.data(), words, sizeof words);
        const std::vector<uint8_t> bytes = GimWritePlacementFile({car});
        std::ofstream out(m_dir.File("fs/MxTestData/car_test.mxe"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.close();
        // Under the set-up, as the stage's own loaders: the set-up's end
        // deletes the colliders after its children are gone.
        TEntityLoader* loader = TEntityLoader::Init(m_stage->Runner().SetUp());
        loader->Load(ENTITY_LOADER_DIRECTORY, "car_test.mxe");
        GimMgrEnableDraw();
        SetSceneResultArg(1);
        m_stage->Frames(4);
        if (Car() == nullptr) ADD_FAILURE() << "no car among " << GimMgrGetCount() << " gimmicks";
        else if (Body() == nullptr && place.noBody == 0) ADD_FAILURE() << "no body; car state " << Car()->GetCarState();
        return Car() != nullptr && (Body() != nullptr || place.noBody != 0);
    }
    static int32_t PartCount() {
        int32_t n = 0;
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
            const int32_t t = GimMgrGetAt(i)->GetType();
            n += t >= GIM_TYPE_CAR_PART_FIRST && t <= 17 ? 1 : 0;
        }
        return n;
    }
    static CGimCar* Car() { return dynamic_cast<CGimCar*>(GimMgrFindByType(GIM_TYPE_CAR)); }
    static CGimCarBody* Body() { return Car() != nullptr ? Car()->GetBody() : nullptr; }
    // Player 0's shot of the damage on the collider, straight through the
    // collision layer.
    static void Hit(CHitCollider* c, float damage = kCarShotDamage) {
        ASSERT_NE(c, nullptr);
        CZp* player = SceneRunner::Fighter(0);
        ASSERT_NE(player, nullptr);
        SHitQuery query;
        player->BuildAttackRecord(&query);
        std::memcpy(&query.value, &damage, sizeof damage);
        SHitResult result{};
        result.hit = 1;
        result.element = -1;
        result.triangle = -1;
        CollQuery::GetPosition(c, &result.point);
        result.boundingCentre = result.point;
        ASSERT_EQ(CHitMgr::Broadcast(c, &query, &result), 1);
    }
    static int32_t Blasts(const MlTask* owner) {
        int32_t n = 0;
        for (const MlTask* t = owner->GetFirstChild(); t != nullptr; t = t->GetNext())
            n += dynamic_cast<const TGimBlastTask*>(t) != nullptr ? 1 : 0;
        return n;
    }
    // The point 20 ahead of the body's world matrix.
    static QvVector4 Ahead(const CGimCarBody* body) {
        const QvVector4 local{0.0f, 0.0f, 20.0f, 1.0f};
        QvVector4 out;
        qvMtxTransformPoint(&out, body->GetMatrix(), &local);
        return out;
    }
    void Explode() {
        *Body()->HpWord() = 0;
        m_stage->Frame();
    }
    // How often the car's cue was let through since ForgetCues (the sound
    // manager's recent cues; the frame's start ages out those of earlier
    // frames, so read them after each frame).
    static int CueCount(int32_t cue) {
        int n = 0;
        for (const SoundRecentCue* at = SoundStateGet().recentUsed; at != nullptr; at = at->next)
            n += at->cue == GimCar::Cue(cue) ? 1 : 0;
        return n;
    }
    static void ForgetCues() { SoundRecentCuesReset(); }

    std::unique_ptr<GimmickStage> m_stage;
    bool m_bankHeld = false;
};

TEST_F(CarTest, WithoutABodyTheCarIsOnlyAHidingPlace) {
    ASSERT_TRUE(Start(-1, {0.0f, 100.0f, 1, 1}));
    EXPECT_EQ(Car()->GetBody(), nullptr);
    EXPECT_EQ(Car()->GetHp(), 0);
    EXPECT_EQ(Car()->GetMaxHp(), 0);
    EXPECT_EQ(PartCount(), 0);
    EXPECT_TRUE(Car()->IsReady());
    // The hide point lies 10 to the left of the car in area 1, the base
    // point 5 above it.
    EXPECT_FLOAT_EQ(Car()->GetHidePos()->x, Car()->GetPosition()->x - 10.0f);
    EXPECT_FLOAT_EQ(Car()->GetBasePos()->y, Car()->GetPosition()->y + 5.0f);
}

TEST_F(CarTest, TheBodyMakesItsPartsInOrderAndRegistersThem) {
    ASSERT_TRUE(Start(kCarChargeScene));
    EXPECT_EQ(Car()->GetHideType(), 0);
    EXPECT_EQ(Car()->GetHp(), SAMPLE_CAR_LIFE);
    EXPECT_EQ(Body()->GetType(), GIM_TYPE_CAR_PART_FIRST);
    // Bonnet, boot lid, four tyres, two doors, four body windows and the
    // two door windows.
    std::vector<int32_t> types;
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const int32_t t = GimMgrGetAt(i)->GetType();
        if (t > GIM_TYPE_CAR_PART_FIRST && t <= 17) types.push_back(t);
    }
    EXPECT_EQ(types, (std::vector<int32_t>{13, 14, 17, 17, 17, 17, 15, 15, 16, 16, 16, 16, 16, 16}));
    std::vector<int32_t> tyres;
    for (CGimCarTyre* t : GimRegistered<CGimCarTyre>()) tyres.push_back(t->GetIndex());
    EXPECT_EQ(tyres, (std::vector<int32_t>{0, 2, 1, 3}));
    ASSERT_NE(Body()->GetDoor(0), nullptr);
    ASSERT_NE(Body()->GetDoor(0)->GetWindow(), nullptr);
    EXPECT_EQ(Body()->GetDoor(0)->GetWindow()->GetIndex(), 2);
    EXPECT_EQ(Body()->GetWindow(2), nullptr);
}

// Which parts pass their hits on to the car's life.
TEST_F(CarTest, OnlyTheBonnetAndTheDoorsLowerTheCarsLife) {
    ASSERT_TRUE(Start(kCarChargeScene));
    struct Case {
        const char* part;
        CGimBase* gimmick;
        bool lowers;
    };
    const Case cases[] = {
        {"tyre", GimRegistered<CGimCarTyre>().at(0), false},
        {"boot lid", GimRegistered<CGimCarBoot>().at(0), false},
        {"window", Body()->GetWindow(0), false},
        {"bonnet", GimRegistered<CGimCarBonnet>().at(0), true},
        {"door", Body()->GetDoor(1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const int32_t before = Car()->GetHp();
        Hit(c.gimmick->GetHitColl());
        m_stage->Frame();
        EXPECT_EQ(Car()->GetHp(), c.lowers ? before - int32_t(kCarShotDamage) : before);
    }
}

TEST_F(CarTest, AWindowCracksThenShattersAndADoorWindowHidesAtTheBlowOff) {
    ASSERT_TRUE(Start(kCarChargeScene));
    CGimCarWindow* window = Body()->GetWindow(1);
    ASSERT_NE(window, nullptr);
    ForgetCues();
    Hit(window->GetHitColl());
    m_stage->Frame();
    EXPECT_EQ(window->GetGlass(), CGimCarWindow::kCracked);
    EXPECT_EQ(window->GetHp(), 1);
    EXPECT_EQ(window->IsPartVisible(), 1);
    EXPECT_EQ(CueCount(GIM_CAR_CUE_CRACK), 1);
    EXPECT_EQ(CueCount(GIM_CAR_CUE_SHATTER), 0);
    ForgetCues();
    Hit(window->GetHitColl());
    m_stage->Frame();
    EXPECT_EQ(window->GetGlass(), CGimCarWindow::kShattered);
    EXPECT_EQ(CueCount(GIM_CAR_CUE_CRACK), 0);
    EXPECT_EQ(CueCount(GIM_CAR_CUE_SHATTER), 1);
    EXPECT_EQ(window->GetHitColl(), nullptr);
    EXPECT_EQ(window->IsPartVisible(), 0) << "scene 32 hands the splinters to a debris task";

    CGimCarWindow* doorWindow = Body()->GetDoor(0)->GetWindow();
    EXPECT_EQ(doorWindow->IsPartVisible(), 1);
    Explode();
    m_stage->Frame();
    EXPECT_EQ(Body()->GetDoor(0)->IsExploded(), 1);
    EXPECT_EQ(doorWindow->IsPartVisible(), 0);
    EXPECT_EQ(doorWindow->GetHitColl(), nullptr);
}

// Scene 32: one explosion, no blast but the ram, which stays 20 ahead.
TEST_F(CarTest, TheChargingCarExplodesOnceAndKeepsItsRamAhead) {
    ASSERT_TRUE(Start(kCarChargeScene));
    CGimCarBody* body = Body();
    ASSERT_NE(body->GetRam(), nullptr);
    std::vector<CGimCarTyre*> tyres = GimRegistered<CGimCarTyre>();
    ASSERT_EQ(tyres.size(), 4u);
    // Until the explosion a charging tyre is placed by its motion alone.
    QvMatrix node;
    tyres[0]->GetDrawObject()->GetNodeMatrix(&node, 0);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(tyres[0]->GetMatrix()->m[k], node.m[k]) << k;

    ForgetCues();
    Explode();
    EXPECT_EQ(body->IsExploded(), 1);
    EXPECT_EQ(body->GetState(), 3);
    EXPECT_EQ(Blasts(body), 1) << "the ram only";
    EXPECT_EQ(CueCount(GIM_CAR_CUE_EXPLODE), 1);
    m_stage->Frames(3);
    const QvVector4 ahead = Ahead(body);
    const QvVector4* centre = body->GetRam()->GetCentre();
    EXPECT_NEAR(centre->x, ahead.x, 1e-3f);
    EXPECT_NEAR(centre->z, ahead.z, 1e-3f);
    // Later hits never explode the wreck again; the wreck's cue sounds once
    // as its motion passes frame 126.
    int wreckCues = 0, explodeCues = 0;
    for (int f = 0; f < 200; ++f) {
        ForgetCues();
        m_stage->Frame();
        wreckCues += CueCount(GIM_CAR_CUE_WRECK);
        explodeCues += CueCount(GIM_CAR_CUE_EXPLODE);
    }
    EXPECT_EQ(wreckCues, 1);
    EXPECT_EQ(explodeCues, 0);
    EXPECT_EQ(body->IsExplosionDone(), 1);
    EXPECT_EQ(body->GetState(), 2);
    Hit(body->GetHitColl());
    m_stage->Frame();
    EXPECT_EQ(body->GetState(), 2);
    EXPECT_EQ(Blasts(body), 1);
    // After the explosion the tyres sit on the wreck by their offsets.
    const QvMatrix* tyre = tyres[0]->GetMatrix();
    EXPECT_FALSE(tyre->m[12] == node.m[12] && tyre->m[14] == node.m[14]);
}

// Scenes 56 and 123: hidden while the argument is negative; the explosion
// stops the timer and moves the car to where the body ended.
TEST_F(CarTest, TheDrivingCarShowsWithTheSceneAndIsMovedByItsExplosion) {
    ASSERT_TRUE(Start(kCarDriveScene));
    CGimCarBody* body = Body();
    EXPECT_EQ(body->IsAlwaysShown(), 0);
    SetSceneResultArg(-1);
    m_stage->Frame();
    EXPECT_EQ(body->IsPartVisible(), 0);
    SetSceneResultArg(1);
    m_stage->Frames(10);
    EXPECT_EQ(body->IsPartVisible(), 1);
    EXPECT_GT(body->GetMotionFrame(), 0.0f);
    EXPECT_NE(body->GetLifeBar(), nullptr);
    GameTimerStart();
    Explode();
    EXPECT_EQ(Blasts(body), 0) << "no blast in a drive scene";
    EXPECT_EQ(GameTimerIsRunning(), 0);
    const QvMatrix* m = body->GetMatrix();
    EXPECT_NEAR(Car()->GetPosition()->x, m->m[12], 1e-3f);
    EXPECT_NEAR(Car()->GetPosition()->z, m->m[14], 1e-3f);
}

TEST_F(CarTest, TheBonnetSmokesOnceForOneHundredTwentyFrames) {
    ASSERT_TRUE(Start(kCarChargeScene));
    CGimCarBonnet* bonnet = GimRegistered<CGimCarBonnet>().at(0);
    *Body()->HpWord() = SAMPLE_CAR_LIFE / 2 + 1;
    m_stage->Frame();
    EXPECT_EQ(bonnet->IsEffectStarted(), 0);
    *Body()->HpWord() = SAMPLE_CAR_LIFE / 2;
    m_stage->Frame();
    ASSERT_EQ(bonnet->IsEffectStarted(), 1);
    ASSERT_NE(bonnet->GetEffectTask(), nullptr);
    m_stage->Frames(119);
    EXPECT_NE(bonnet->GetEffectTask(), nullptr);
    m_stage->Frame();
    EXPECT_EQ(bonnet->GetEffectTask(), nullptr);
    *Body()->HpWord() = 1;
    m_stage->Frames(5);
    EXPECT_EQ(bonnet->GetEffectTask(), nullptr) << "never restarted";
}

}  // namespace

namespace {

// A parked car (no drive: the first mission's own scene) next to player 0,
// shot through its doors down to zero: the blast takes life from the
// fighter and the parts blow off.
TEST_F(CarTest, AParkedCarShotDownThroughItsDoorsBlowsUpAndHurtsTheFighter) {
    ASSERT_TRUE(Start(-1, {30.0f, 0.0f, 3, 0}));
    const int32_t life = LifeBullet::GetLife(0);
    ASSERT_GT(life, 0);
    const float damage = float(SAMPLE_CAR_LIFE) / 4.0f;
    for (int i = 0; i < 4; ++i) {
        Hit(Body()->GetDoor(i % 2)->GetHitColl(), damage);
        m_stage->Frame();
    }
    EXPECT_EQ(Car()->GetHp(), 0);
    m_stage->Frame();  // the body reads its life before the doors pass damage on
    ASSERT_EQ(Body()->IsExploded(), 1);
    EXPECT_EQ(Blasts(Body()), 1);
    m_stage->Frames(6);
    EXPECT_LT(LifeBullet::GetLife(0), life) << "the blast reaches the fighter 30 away";
    EXPECT_EQ(Body()->GetDoor(0)->IsExploded(), 1);
    EXPECT_EQ(Body()->GetDoor(1)->GetState(), 2);
    EXPECT_EQ(GimRegistered<CGimCarBonnet>().at(0)->GetState(), 2);
    EXPECT_EQ(GimRegistered<CGimCarBoot>().at(0)->GetState(), 2);
    EXPECT_EQ(Body()->GetWindow(0)->IsPartVisible(), 0);
}

// Scene 32: the car charges from 20 behind the fighter straight along his
// line; the ram sphere reaches him, the car's matrix is frame 1 of the
// character frames, and at the end of the run a fighter exactly on the
// car's axis (local x 0) makes it turn with motion 84.
TEST_F(CarTest, TheChargeRamsTheFighterAndCarriesFrameOne) {
    ASSERT_TRUE(Start(kCarChargeScene, {0.0f, -20.0f, 1, 0}));
    EXPECT_LT(LifeBullet::GetLife(0), LifeBullet::GetMaxLife(0));
    const QvMatrix* frame = CCharaMgr::GetCharaMatrix(1);
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(frame->m[k], Body()->GetMatrix()->m[k]) << k;
}

// Scene 32: the rival's fighter given frame index 1 rides the charging car:
// every frame the character frame is the body's matrix and the rider stands
// where it puts his local position, travelling with the car.
TEST_F(CarTest, AFighterOfFrameIndexOneRidesTheChargingCar) {
    ASSERT_TRUE(Start(kCarChargeScene, {200.0f, 0.0f, 1, 0}));
    CZp* rider = SceneRunner::Fighter(1);
    ASSERT_NE(rider, nullptr);
    rider->SetFrameIndex(1);
    const QvVector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    rider->SetMoverPosition(origin);
    rider->SetLocalPosition(origin);
    QvVector4 start{}, last{};
    rider->GetWorldPosition(&start);
    float travelled = 0.0f;
    for (int f = 0; f < 90; ++f) {
        m_stage->Frame();
        const QvMatrix* frame = CCharaMgr::GetCharaMatrix(1);
        ASSERT_NE(frame, nullptr);
        for (int k = 0; k < 16; ++k) ASSERT_FLOAT_EQ(frame->m[k], Body()->GetMatrix()->m[k]) << "frame " << f << ", " << k;
        QvVector4 at{};
        rider->GetWorldPosition(&at);
        if (f > 0) travelled += std::fabs(at.x - last.x) + std::fabs(at.z - last.z);
        last = at;
    }
    EXPECT_EQ(rider->GetFrameIndex(), 1);
    EXPECT_GT(travelled, 10.0f) << "the rider travels with the car";
    const QvMatrix* car = Body()->GetMatrix();
    const QvVector4* local = rider->GetLocalPosition();
    QvVector4 expected{};
    qvMtxTransformPoint(&expected, car, local);
    EXPECT_NEAR(last.x, expected.x, 1.0f);
    EXPECT_NEAR(last.z, expected.z, 1.0f);
}

TEST_F(CarTest, AFighterOnTheCarsAxisTurnsItWithMotion84) {
    ASSERT_TRUE(Start(kCarChargeScene, {0.0f, -200.0f, 1, 0}));
    m_stage->Frames(int(SAMPLE_CAR_RUN_FRAMES / 2.0f) + 2);
    QvVector4 world{}, local{};
    SceneRunner::Fighter(0)->GetWorldPosition(&world);
    QvMatrix inverse;
    qvMtxInverse(&inverse, Body()->GetMatrix());
    qvMtxTransformPoint(&local, &inverse, &world);
    ASSERT_EQ(local.x, 0.0f) << "the fighter stands on the car's axis";
    EXPECT_EQ(Body()->GetTurnSide(), 1);
    EXPECT_EQ(Body()->GetDrawObject()->GetMotion(), GimCar::Motion(84));
}

// The HUD warning of scene 32 counts only after player 0 lost life, and at
// most twice.
TEST_F(CarTest, TheChargeWarnsAtMostTwiceAndOnlyAfterLifeWasLost) {
    ASSERT_TRUE(Start(kCarChargeScene, {200.0f, 0.0f, 1, 0}));
    m_stage->Frames(100);
    EXPECT_EQ(Body()->GetWarnCount(), 0);
    LifeBullet::SetLife(0, LifeBullet::GetMaxLife(0) - 10);
    CZp* player = SceneRunner::Fighter(0);
    for (int i = 0; i < 300; ++i) {
        // Player 0 kept in his base attack.
        if (!player->IsBaseAction())
            const_cast<CZp::Machine&>(player->GetActionMachine()).Request(CZp::ActionRec(4));
        m_stage->Frame();
    }
    EXPECT_EQ(Body()->GetWarnCount(), 2);
}

// The collider player's shot from `from` toward `to` (both in `frame`) hits
// first; null when it hits nothing.
CHitCollider* ShotThrough(CZp* player, const QvMatrix* frame, const QvVector4& from, const QvVector4& to) {
    SHitRay ray{};
    QvVector4 at{};
    qvMtxTransformPoint(&ray.origin, frame, &from);
    qvMtxTransformPoint(&at, frame, &to);
    const float dx = at.x - ray.origin.x, dy = at.y - ray.origin.y, dz = at.z - ray.origin.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    ray.direction = {dx / length, dy / length, dz / length, 1.0f};
    SHitQuery query{};
    player->BuildAttackRecord(&query);
    SHitResult result{};
    CHitCollider* hit = nullptr;
    return CHitMgr::RayCast(&ray, &query, &result, &hit) == 1 ? hit : nullptr;
}

// Shots from the side at each door, in the door's own frame: its face
// reaches the door's collider, the glass above its top edge the door's window.
TEST_F(CarTest, ASideShotAtADoorHitsTheDoorAndAboveItTheDoorWindow) {
    ASSERT_TRUE(Start(-1, {200.0f, 0.0f, 1, 0}));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* aim;
        float height;  // in the door's frame
        bool window;
    };
    const Case cases[] = {{"the door's lower face", -2.0f, false}, {"the door's upper face", 1.0f, false},
                          {"the glass above the door", 5.0f, true}};
    for (int door = 0; door < 2; ++door) {
        CGimCarDoor* d = Body()->GetDoor(door);
        ASSERT_NE(d, nullptr);
        ASSERT_NE(d->GetWindow(), nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "door " << door << ", " << c.aim);
            const QvVector4 outside{30.0f, c.height, 0.0f, 1.0f}, inside{0.0f, c.height, 0.0f, 1.0f};
            EXPECT_EQ(ShotThrough(player, d->GetMatrix(), outside, inside),
                      c.window ? d->GetWindow()->GetHitColl() : d->GetHitColl());
        }
    }
}

// A shot from outside at each of the body's windows (windscreen from the
// front, rear window from behind, side windows from their sides), through
// the pane's centre, hits that window first.
TEST_F(CarTest, AShotFromOutsideAtEachBodyWindowHitsThatWindow) {
    ASSERT_TRUE(Start(-1, {200.0f, 0.0f, 1, 0}));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    for (const SampleCarPane& pane : SAMPLE_CAR_BODY_PANES) {
        SCOPED_TRACE(testing::Message() << "window " << pane.window);
        CGimCarWindow* window = Body()->GetWindow(pane.window);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(window->GetHitColl(), nullptr);
        float centre[3], outside[3];
        for (int k = 0; k < 3; ++k) centre[k] = outside[k] = (pane.min[k] + pane.max[k]) / 2.0f;
        outside[pane.thin] += centre[pane.thin] < 0.0f ? -40.0f : 40.0f;
        const QvVector4 from{outside[0], outside[1], outside[2], 1.0f}, to{centre[0], centre[1], centre[2], 1.0f};
        EXPECT_EQ(ShotThrough(player, window->GetMatrix(), from, to), window->GetHitColl());
    }
}

// A body contact cracks a window without a sound (the cracked model, life 1).
TEST_F(CarTest, ABodyContactCracksAWindow) {
    ASSERT_TRUE(Start(-1, {200.0f, 0.0f, 1, 0}));
    const SampleCarPane& pane = SAMPLE_CAR_BODY_PANES[0];
    CGimCarWindow* window = Body()->GetWindow(pane.window);
    const QvVector4 centre{(pane.min[0] + pane.max[0]) / 2.0f, (pane.min[1] + pane.max[1]) / 2.0f,
                           (pane.min[2] + pane.max[2]) / 2.0f, 1.0f};
    QvVector4 at{};
    qvMtxTransformPoint(&at, window->GetMatrix(), &centre);
    const GimBlastRecord contact{{at.x, at.y + 1.0f, at.z, 1.0f}, 3.0f, 3.0f, 2.0f, 0.0f, 0, 0};
    ForgetCues();
    new TGimBlastTask(m_stage->Runner().Root(), &contact, 6, 0, 1);
    m_stage->Frames(2);
    EXPECT_EQ(window->GetGlass(), CGimCarWindow::kCracked);
    EXPECT_EQ(window->GetHp(), 1);
    EXPECT_EQ(CueCount(GIM_CAR_CUE_CRACK), 0) << "a contact cracks it silently";
}

}  // namespace

namespace {

// The car half way along player 0's line of sight, drawn under Xvfb: the
// intact red body and panels, then the wreck with its grey blown-off parts;
// the body's draw queues its shadow object in pass 1.
TEST_F(CarTest, PictureOfTheIntactCarThenTheWreck) {
    ASSERT_TRUE(Start(-1, {200.0f, 0.0f, 1, 0}));
    HyCamera* camera = GetPlayerCamera0();
    ASSERT_NE(camera, nullptr);
    const QvVector4 eye = *camera->GetPositionPtr(), look = *camera->GetTargetPtr();
    const QvVector4 mid{0.5f * (eye.x + look.x), 0.5f * (eye.y + look.y), 0.5f * (eye.z + look.z), 1.0f};
    const float middle = 0.5f * (SAMPLE_CAR_LOW + SAMPLE_CAR_HIGH);
    Car()->MoveTo({mid.x, mid.y - middle, mid.z, 1.0f}, 0, 0, 0);
    m_stage->Frames(2);
    // Red pixels of the frame, read from the back buffer before the swap.
    auto redPixels = [&]() {
        AppFrame();
        std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        HyFrameEnd();
        int red = 0;
        for (size_t i = 0; i < rgba.size(); i += 4) red += rgba[i] > rgba[i + 1] + 40 && rgba[i] > rgba[i + 2] + 40;
        return red;
    };
    EXPECT_GT(redPixels(), 1000) << "the intact car";
    HyDrawContext* shadowPass = RenderPassMgr_Get(1);
    ASSERT_NE(shadowPass, nullptr);
    const int32_t packets = shadowPass->PacketCount();
    Body()->Draw();
    EXPECT_EQ(shadowPass->PacketCount(), packets + 1) << "the shadow object";
    EXPECT_EQ(shadowPass->WritableAttr()->flags & 0x200000u, 0u) << "the shadow bit is cleared again";
    Explode();
    m_stage->Frames(2);
    EXPECT_EQ(redPixels(), 0) << "the wreck and its broken parts";
}

}  // namespace
