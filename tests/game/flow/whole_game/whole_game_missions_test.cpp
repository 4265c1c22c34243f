// Every mission of the game on the sample data set, in process: each scene of
// each character's story (the special missions and the boss among them), the
// tutorial, the practice and each versus stage is set up by the game-play
// set-up, stands ready, plays three seconds undecided and without an error
// line, then is won the way play wins it, reported by the game's own code:
// where its clear mask holds "every rival down" and it has rivals, their
// lives at 0 as shots leave them and the game main's story checks clear it;
// a mission won by lasting out its time, its timer run out and the same
// checks; a drive mission, its car's life at 0 and the wreck clears it.
// Every other mission must hold a gimmick that reports a condition of its
// clear mask in that scene: any one reported condition of the mask clears,
// so one such gimmick is enough (scenes 6 and 94 hold the bomb's 13, which
// nothing there reports, beside the case targets' 6) (the enemy crowd, the hostage group, the case thrower, the time
// bomb; traced_shots_test.cpp plays some of them to their clear with the gun;
// the tutorial's lessons report its end in the tutorial's own tests). Two
// tests per story character (ten missions each) and one for the rest, so
// that CTest runs them side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/flow/game_timer/game_timer.h"
#include "game/gimmick/car/gim_car.h"
#include "game/gimmick/car/gim_car_body.h"
#include "game/gimmick/car/gim_car_common.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/gimmick/ship_case/gim_case.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/base/gim_base.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/flow/game_data/game_data.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/debug_capture.h"
#include "tests/support/game_main_scope.h"
#include "tests/support/scene_runner.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

constexpr int kPlayFrames = 180;     // three seconds
constexpr int kReadyFrames = 1200;   // the set-up's loads under load
constexpr int32_t kRivalsDown = 2;   // every rival down
constexpr int32_t kDriveClear = 6;   // the drive missions' wreck
constexpr int32_t kTutorialEnd = 11;
constexpr int32_t kTimeLasted = 14;  // the mission's time lasted out
constexpr int kReportFrames = 60;    // frames for a gimmick's report (the wreck's motion)
constexpr int kResultDelay = 130;    // the reports' 120-frame delay and a margin
constexpr int kVersusBattles = 8;
constexpr int kFirstMissionStep = 2;  // steps 0 and 1: tutorial and practice
constexpr int32_t kGameMainPlay = 12;

bool InMask(uint32_t mask, int32_t condition) { return (mask >> condition & 1u) != 0; }

// Whether a registered gimmick is of class T and answers `is`.
template <typename T, typename Is>
bool Registered(Is is) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i)
        if (const auto* g = dynamic_cast<const T*>(GimMgrGetAt(i)); g != nullptr && is(g)) return true;
    return false;
}
template <typename T>
bool Registered() {
    return Registered<T>([](const T*) { return true; });
}

// Whether the case thrower's cases spill targets in scene n: only there can
// its tenth target report. The spill's draws are random; a scene whose cases
// spill shows a count above 0 within a few draws.
bool CasesSpillTargets(int32_t n) {
    for (int i = 0; i < 64; ++i)
        if (GimCaseSpillCount(n) > 0) return true;
    return false;
}

// A gimmick of scene n stands that reports the clear condition there: it is
// registered, and its own rules let it report in this scene (the case
// thrower's targets spill only in the shooting missions, a car's wreck
// reports only in the charge and drive scenes of story play).
bool ReporterStands(int32_t condition, int32_t n) {
    switch (condition) {
        case CGimEnemys::kKillCondition:
            return Registered<CGimEnemys>();
        case CGimHongkongBomb::kClearCondition:
            return Registered<CGimHongkongBomb>();
        case kDriveClear:
            static_assert(CGimHostage::kClearCondition == kDriveClear && CGimCaseItem::kClearCondition == kDriveClear);
            return Registered<CGimHostage>() || (Registered<CGimCase>() && CasesSpillTargets(n)) ||
                   (GimCar::IsStory() && (n == GIM_CAR_CHARGE_SCENE || GimCar::IsDriveScene(n)) &&
                    Registered<CGimCar>([](const CGimCar* car) { return car->GetBody() != nullptr; }));
        default:
            return false;
    }
}

// Wins the standing scene n the way play wins it and checks that the game's
// own code reports the clear; false when the mission is won by a gimmick's
// report that stands but is not brought about here.
bool WinAsInPlay(SceneRunner* scene, int32_t n) {
    const MissionRecord* m = SceneGetMission(n);
    const uint32_t mask = m != nullptr ? m->clearMask : 0u;
    const int32_t rivals = SceneGetRivalCount(n);
    StartFightTimer(scene, n);
    GameMainScope main(kGameMainPlay);
    if (InMask(mask, kRivalsDown) && rivals > 0) {
        for (int32_t i = 1; i <= rivals; ++i) LifeBullet::SetLife(i, 0);
        scene->Frame();  // the lives in force are exchanged in the frame
        main.Get()->Prepare();
        EXPECT_EQ(SceneGetClearCondition(), kRivalsDown) << "every rival down";
        return true;
    }
    if (InMask(mask, kTimeLasted)) {
        GameTimerSetLimit(0.0f);
        scene->Frame();
        main.Get()->Prepare();
        EXPECT_EQ(SceneGetClearCondition(), kTimeLasted) << "the time lasted out";
        return true;
    }
    if (InMask(mask, kDriveClear)) {
        for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
            auto* car = dynamic_cast<CGimCar*>(GimMgrGetAt(i));
            CGimCarBody* body = car != nullptr ? car->GetBody() : nullptr;
            if (body == nullptr || body->IsDriving() == 0) continue;
            SetSceneResultArg(1);  // the fight started: the car drives in and lives
            *body->HpWord() = 0;
            for (int f = 0; f < kReportFrames && SceneGetResult() == SCENE_RESULT_RUNNING; ++f) scene->Frame();
            EXPECT_EQ(SceneGetClearCondition(), kDriveClear) << "the car's wreck";
            return true;
        }
    }
    // Won by a gimmick's report: one of its conditions has its reporter.
    bool reporter = InMask(mask, kTutorialEnd);
    for (int32_t c = 0; c < 32 && !reporter; ++c) reporter = InMask(mask, c) && ReporterStands(c, n);
    EXPECT_TRUE(reporter) << "nothing in the scene reports a condition of its clear mask 0x" << std::hex << mask;
    return false;
}

// Every story fighter has a start that places him (the reset places nobody:
// a start request 0 would leave him at the origin). One that starts at a
// gimmick stands at it when its mission stands: the gimmick is in the
// fighter's area and the fighter is off the origin, within reach of the
// gimmick's position.
void ExpectOnStartGimmicks(int32_t scene) {
    for (int32_t slot = 0; slot <= SceneGetRivalCount(scene); ++slot) {
        const MissionCharaEntry* entry = SceneGetCharaEntryAny(slot == 0 ? 1 : 0, scene, slot == 0 ? 0 : slot - 1);
        const CZp* fighter = CCharaMgr::GetPlayerChara(slot);
        if (entry == nullptr || fighter == nullptr) continue;
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_NE(entry->request, 0) << "a start request that places the fighter nowhere";
        if (entry->request != 7) continue;
        const CGimBase* base = GimMgrFindInArea(fighter->GetAreaNo(), entry->startGimmick);
        ASSERT_NE(base, nullptr) << "no start gimmick " << entry->startGimmick << " in area " << fighter->GetAreaNo();
        QvVector4 at{};
        fighter->GetWorldPosition(&at);
        const QvVector4* want = base->GetPosition();
        EXPECT_GT(std::fabs(at.x) + std::fabs(at.z), 1.0f) << "at the origin";
        EXPECT_LT(std::fabs(at.x - want->x) + std::fabs(at.z - want->z), 40.0f)
            << "at " << at.x << ", " << at.z << ", its gimmick at " << want->x << ", " << want->z;
    }
}

class WholeGame : public GameFrameTest, public ::testing::WithParamInterface<int> {
protected:
    WholeGame() { m_unshaded = true; }
    // Stands the started scene up, plays it and wins a story scene as play
    // wins it; `what` names it in failures.
    static void PlayToClear(SceneRunner* scene, int32_t n, const std::string& what) {
        SCOPED_TRACE(what);
        DebugCapture errors(1);
        ASSERT_TRUE(scene->RunToReady(kReadyFrames)) << "stopped in state " << scene->SetUp()->GetState();
        if (n >= 0) ExpectOnStartGimmicks(n);
        scene->Release();
        scene->Frames(kPlayFrames);
        EXPECT_EQ(SceneGetResult(), SCENE_RESULT_RUNNING) << "decided during play, condition "
                                                          << SceneGetFailCondition();
        if (n >= 0 && WinAsInPlay(scene, n)) {
            EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED);
            scene->Frames(kResultDelay);  // the result's delay runs out with the scene still standing
            EXPECT_EQ(SceneIsDelayOver(), 1);
        }
        EXPECT_EQ(errors.Text(), "");
    }
};

// Parameter 2c + h: the first (h 0) or second half of character c's missions.
TEST_P(WholeGame, EveryMissionOfTheStoryStandsPlaysAndIsCleared) {
    const int32_t character = GetParam() / 2;
    const int32_t middle = (kFirstMissionStep + SCENE_STEPS) / 2;
    const int32_t first = GetParam() % 2 == 0 ? kFirstMissionStep : middle;
    const int32_t last = GetParam() % 2 == 0 ? middle : SCENE_STEPS;
    for (int32_t step = first; step < last; ++step) {
        const int32_t n = SceneNoLookup(character, step);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartStory(n));
        PlayToClear(&scene, n, "character " + std::to_string(character) + " step " + std::to_string(step) +
                                   " scene " + std::to_string(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Stories, WholeGame, ::testing::Range(0, 2 * SCENE_ROWS));

using WholeGameRest = WholeGame;

TEST_F(WholeGameRest, TheTutorialThePracticeAndEveryVersusStageStand) {
    for (int32_t step = 0; step < kFirstMissionStep; ++step) {
        const int32_t n = SceneNoLookup(0, step);
        SceneRunner scene;
        ASSERT_TRUE(scene.StartStory(n));
        PlayToClear(&scene, n, "scene " + std::to_string(n));
    }
    for (int32_t battle = 0; battle < kVersusBattles; ++battle) {
        SceneRunner scene;
        ASSERT_TRUE(scene.StartVersus(0, battle));
        PlayToClear(&scene, -1, "versus battle " + std::to_string(battle) + " stage " +
                                    std::to_string(GameDataGetMissionStage(0, battle)));
    }
}

}  // namespace
