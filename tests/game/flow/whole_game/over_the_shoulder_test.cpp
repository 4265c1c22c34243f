// The fight as the player sees it over his fighter's shoulder, played through
// player 0's gun as WholeGameWithTheGun plays it.
//
// No fighter holds an arm out level to the side (the body's rest pose, which
// an unkeyed shoulder falls back to) outside a hit reaction: each
// of the six characters as the own fighter and as the rival (versus mirror
// matches), versus stage 2's second round, the fourth character's first
// story fight, in which player 0 loses and his fighter lies on the floor, a
// boss fight and the enemy crowd's mission (every member's pose), the own
// fighter and the rivals read every frame. The sample jumps left the left
// shoulder unkeyed, the falls spread the arms on the floor and the hits
// flung them up through level. Nor does a fighter stand with his chest
// tipped over (the sample motions that keyed a turn of the heading tipped
// the waist, which the motion player turns against the heading about its
// own x axis: scenes 83 and 26 among the cases), and the crowd's members
// that turn towards player 0 face him (the crowd turned them by each
// motion cycle's heading).
//
// A rival in view can be struck: on the rivals' third hiding place of the
// warehouse's missions (scene 68, the fourth character's first fight) the
// rival stood behind a crate collider of the gun's list that the stage does
// not draw; the player saw him, the target trace named no target and every
// shot stopped at the crate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/stage/coll_mgr.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "game/stage/camera/camera_access.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"
#include "tests/game/stage/fight_picture/rival_in_view.h"
#include "tests/game/stage/fight_picture/shoulder_checks.h"
#include "tests/support/arm_pose.h"
#include "tests/support/flat_view.h"
#include "tests/support/undrawn_frame.h"

namespace {

constexpr int kFrames = 300;
// The arms may swing through level in a hit reaction (its blow-off fall
// among them); held there this long outside one, they are in the rest pose.
constexpr int kHeldLevelFrames = 4;
constexpr int kLoseAt = 150;  // player 0 takes a lethal hit here in the losing fight
constexpr int32_t kLethalHit = 47;  // what a lethal hit requests: falling, then lying face up
constexpr int32_t kGameMainPlay = 12;

// A story scene, or a versus battle's round against the computer, set up and
// released as the game main releases play, with the flow trace on.
class GunScene {
public:
    bool StartStory(int32_t scene) {
        m_story = std::make_unique<PlayedScene>();
        return m_story->Start(scene);
    }
    bool StartVersus(int32_t character, int32_t battle, int32_t round) {
        m_versus = std::make_unique<SceneRunner>();
        if (!m_versus->StartVersus(character, battle)) return false;
        GameDataSetStatus(GAME_STATUS_BATTLE_NUMBER, round);
        if (!m_versus->RunToReady(PlayedScene::kReadyFrames)) return false;
        m_versus->StartStage();
        SceneRunner::SetPlayCameras();
        m_main = std::make_unique<GameMainScope>(kGameMainPlay);
        SetSceneResultArg(1);
        AppSetTraceFlow(1);
        return true;
    }
    // Player 0's first character's versus round with the stage's moving
    // parts running as play starts them, played by the outside hand `gun`
    // from its first frame; player 0's fighter, or null.
    CZp* StartHandRound(int32_t battle, int32_t round, GunPlayer& gun) {
        if (!StartVersus(0, battle, round)) return nullptr;
        if (TBGCtrl* background = TBGCtrl::GetInstance()) background->StartSound();
        CZp* player = SceneRunner::Fighter(0);
        if (player == nullptr) return nullptr;
        gun.Begin();
        PlayedScene::ActivateFighters();
        Frame();
        return player;
    }
    ~GunScene() { AppSetTraceFlow(0); }
    void Frame() {
        Frame([] {});
    }
    // The frame with `look` run on its picture, before the frame's end.
    template <class Look>
    void Frame(Look&& look) {
        if (m_story != nullptr) {
            m_story->Frame(look);
            return;
        }
        m_versus->Frame(look);
        m_main->Get()->DirectCamera(0);
    }

private:
    std::unique_ptr<PlayedScene> m_story;
    std::unique_ptr<SceneRunner> m_versus;
    std::unique_ptr<GameMainScope> m_main;
};

// The fighter's chest tipped more than 45 degrees off upright.
bool FighterChestTipped(const CZp* f) {
    QvMatrix chest;
    f->GetBoneWorldMatrix(&chest, ZpSkeleton::kChest);
    const float length = std::sqrt(chest.m[4] * chest.m[4] + chest.m[5] * chest.m[5] + chest.m[6] * chest.m[6]);
    return length > 0.0f && chest.m[5] / length < 0.7f;
}

// The crowd's members posed as the crowd poses them (its motion at its
// frame on the crowd's model), as the crowd itself poses them to draw.
class CrowdArms {
public:
    // Poses every standing member; *longest: the most frames in a row that a
    // member has held an arm out level. Tracks how far the members that turn
    // towards player 0 face off him once they have stood in their state a
    // while.
    void Read(int* longest) {
        for (int32_t g = 0; g < GimMgrGetCount(); ++g) {
            const auto* crowd = dynamic_cast<const CGimEnemys*>(GimMgrGetAt(g));
            const HyModel* model = crowd != nullptr && crowd->GetCrowdModel() != nullptr
                                       ? crowd->GetCrowdModel()->GetModel()
                                       : nullptr;
            if (model == nullptr) continue;
            if (m_pose == nullptr) {
                m_poseWork.resize(HyPose::GetWorkSize(model) / sizeof(QvMatrix) + 1);
                m_matrixWork.resize(HyNodeMatrices::GetWorkSize(model) / sizeof(QvMatrix) + 1);
                m_pose = reinterpret_cast<HyPose*>(m_poseWork.data());
                m_matrices = reinterpret_cast<HyNodeMatrices*>(m_matrixWork.data());
                m_pose->Init(model);
                m_matrices->Init(model);
                m_matrices->CalcBasePose(model, nullptr);
            }
            for (int32_t k = 0; k < CROWD_MEMBERS; ++k) {
                const SCrowdMember& m = crowd->GetMember(k);
                bool level = false;
                if (m.active != 0 && m.motion != nullptr && m.memberState != CGimEnemys::kDyingState) {
                    m_pose->SetFromModel(model);
                    m_pose->SetFromMotion(model, m.motion->GetMotion(), m.frame);
                    m_matrices->CalcFromPose(model, m_pose, nullptr);
                    const QvMatrix* a = m_matrices->matrices;
                    level = ArmHeldOutLevel(a[ZpSkeleton::kChest], a[ZpSkeleton::kLeftShoulder],
                                            a[ZpSkeleton::kLeftHand]) ||
                            ArmHeldOutLevel(a[ZpSkeleton::kChest], a[ZpSkeleton::kRightShoulder],
                                            a[ZpSkeleton::kRightHand]);
                    ++seen;
                }
                m_held[k] = level ? m_held[k] + 1 : 0;
                if (m_held[k] > *longest) *longest = m_held[k];
                ReadFacing(m, k);
            }
        }
    }
    int seen = 0;
    int32_t mostOffPlayer = 0;  // angle units
    int facingChecked = 0;

    // A member turning towards player 0 (flag 1) for kSettleFrames in one
    // state faces him: the crowd turns him a tenth of the way each frame.
    void ReadFacing(const SCrowdMember& m, int32_t k) {
        const bool turning = m.active != 0 && m.memberState >= 0 && m.memberState != CGimEnemys::kDyingState &&
                             (kCrowdStates[m.memberState].flags & CROWD_TURN_TO_PLAYER) != 0;
        m_inState[k] = turning && m.memberState == m_state[k] ? m_inState[k] + 1 : 0;
        m_state[k] = m.memberState;
        const CZp* player = CCharaMgr::GetPlayerChara(0);
        if (m_inState[k] < kSettleFrames || player == nullptr) return;
        const QvVector4 at = CrowdPlayerGround(player);
        const double off = std::atan2(double(m.root.m[8]), double(m.root.m[10])) -
                           std::atan2(double(at.x - m.root.m[12]), double(at.z - m.root.m[14]));
        const int32_t units = int32_t(std::fabs(std::remainder(off, 2.0 * M_PI)) / (2.0 * M_PI) * 65536.0);
        mostOffPlayer = std::max(mostOffPlayer, units);
        ++facingChecked;
    }
    static constexpr int kSettleFrames = 30;

private:
    std::vector<QvMatrix> m_poseWork, m_matrixWork;  // the work areas, 16-byte aligned
    HyPose* m_pose = nullptr;
    HyNodeMatrices* m_matrices = nullptr;
    int m_held[CROWD_MEMBERS] = {};
    int m_inState[CROWD_MEMBERS] = {};
    int32_t m_state[CROWD_MEMBERS] = {};
};

struct ArmCase {
    const char* what;
    int32_t scene;  // story scene, or -1: versus
    int32_t character, battle, round;
    bool loses;  // player 0 takes a lethal hit at kLoseAt
};

void ExpectNoArmHeldOutLevel(const ArmCase& c) {
    SCOPED_TRACE(c.what);
    GunScene scene;
    ASSERT_TRUE(c.scene >= 0 ? scene.StartStory(c.scene) : scene.StartVersus(c.character, c.battle, c.round));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    GunPlayer gun(false);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.Frame();
    CrowdArms crowd;
    int held[3] = {}, longest[3] = {}, longestState[3] = {}, checked[3] = {}, crowdLongest = 0;
    int tipped[3] = {}, longestTipped[3] = {}, tippedState[3] = {};
    for (int n = 1; n < kFrames; ++n) {
        if (c.loses && n == kLoseAt) {
            LifeBullet::SetLife(0, 0);
            player->RequestDefault(kLethalHit);
        }
        scene.Frame();
        for (int32_t slot = 0; slot < 3; ++slot) {
            const CZp* f = SceneRunner::Fighter(slot);
            if (f == nullptr) continue;
            // A lost fight's fall and the lying after it are checked too.
            const bool reacting = f->IsHitReacting();
            if (!reacting) ++checked[slot];
            held[slot] = !reacting && FighterArmOutLevel(f) ? held[slot] + 1 : 0;
            if (held[slot] > longest[slot]) {
                longest[slot] = held[slot];
                longestState[slot] = f->GetActionState();
            }
            const int32_t state = f->GetActionState();
            const bool lying = state >= ZpAction::LoseFix && state <= ZpAction::LoseFaceUp;
            tipped[slot] = !reacting && !lying && FighterChestTipped(f) ? tipped[slot] + 1 : 0;
            if (tipped[slot] > longestTipped[slot]) {
                longestTipped[slot] = tipped[slot];
                tippedState[slot] = state;
            }
        }
        crowd.Read(&crowdLongest);
        gun.Next(n, player, TraceTargetNow());
    }
    if (SceneRunner::Fighter(1) != nullptr) {
        EXPECT_GT(checked[1], kFrames / 4) << "the rival seen out of his hit reactions";
    } else {
        EXPECT_GT(crowd.seen, kFrames) << "crowd members posed";
    }
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_LT(longest[slot], kHeldLevelFrames) << "slot " << slot << " held an arm out level for " << longest[slot]
                                                   << " frames (action state " << longestState[slot] << ")";
    }
    EXPECT_LT(crowdLongest, kHeldLevelFrames) << "a crowd member held an arm out level (of " << crowd.seen << ")";
    for (int32_t slot = 0; slot < 3; ++slot) {
        EXPECT_LT(longestTipped[slot], kHeldLevelFrames)
            << "slot " << slot << " stood with his chest tipped over for " << longestTipped[slot]
            << " frames (action state " << tippedState[slot] << ")";
    }
    if (crowd.facingChecked > 0) {
        EXPECT_LT(crowd.mostOffPlayer, 0x0700) << "a crowd member turning towards player 0 faced off him (angle units)";
    }
    if (c.loses) {
        const int32_t state = player->GetActionState();
        EXPECT_TRUE(state >= ZpAction::LoseFix && state <= ZpAction::LoseFaceUp)
            << "player 0's fighter lost, state " << state;
    }
}

// The tests follow the game's state and draw unshaded, but the ship's
// rounds, which read their pictures.
class OverTheShoulder : public GameFrameTest {
protected:
    OverTheShoulder() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        m_unshaded = name != "OnTheShipThePedalStepsKeepTheEyeOverTheFloor";
    }
};

TEST_F(OverTheShoulder, NoFighterHoldsAnArmLevelOutsideAHit) {
    static const ArmCase kCases[] = {
        // Versus battle 6 against the computer is the mirror match: each of
        // the six characters as the own fighter and as the rival.
        {"versus character 0 against himself", -1, 0, 6, 1, false},
        {"versus character 1 against himself", -1, 1, 6, 1, false},
        {"versus character 2 against himself", -1, 2, 6, 1, false},
        {"versus character 3 against himself", -1, 3, 6, 1, false},
        {"versus character 4 against himself", -1, 4, 6, 1, false},
        {"versus character 5 against himself", -1, 5, 6, 1, false},
        {"versus stage 2, round 2", -1, 0, 1, 2, false},
        {"scene 68, the fourth character's first fight, lost", 68, 0, 0, 0, true},
        {"scene 41, a boss", 41, 0, 0, 0, false},
        {"scene 37, the enemy crowd", 37, 0, 0, 0, false},
        {"scene 83, a rival seen with his arms out sideways", 83, 0, 0, 0, false},
        {"scene 26, a rival seen with his arms held stiffly out", 26, 0, 0, 0, false},
    };
    for (const ArmCase& c : kCases) ExpectNoArmHeldOutLevel(c);
}

// Scene 68 played through the gun: while the rival stands and his chest is
// on the window, the trace names a target on most frames, and the shots
// fired there bring his life down.
TEST_F(OverTheShoulder, APlayerAimingAtTheRivalInViewGetsATracedTargetAndHitsHim) {
    constexpr int32_t kScene = 68;
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(kScene));
    CZp* player = SceneRunner::Fighter(0);
    CZp* rival = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(rival, nullptr);
    GunPlayer gun(false);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.Frame();
    const int32_t life = LifeBullet::GetLife(1);
    int inView = 0, traced = 0;
    for (int n = 1; n < kFrames && LifeBullet::GetLife(1) > 0; ++n) {
        scene.Frame();
        QvMatrix chest;
        rival->GetBoneWorldMatrix(&chest, ZpSkeleton::kChest);
        QvVector4 at{chest.m[12], chest.m[13], chest.m[14], 1.0f};
        int32_t x = -1, y = -1, width = 640, height = 480;
        ScreenModeGetSize(&width, &height);
        const bool seen = ProjectToScreen(&x, &y, GetPlayerCamera(0), &at) != 0 && x >= 0 && x < width && y >= 0 &&
                          y < height;
        const TracedTarget t = TraceTargetNow();
        if (seen) {
            ++inView;
            if (t.x >= 0) ++traced;
        }
        gun.Next(n, player, t);
    }
    ASSERT_GT(inView, 60) << "the rival's chest on the window";
    EXPECT_GT(traced, inView * 3 / 4) << "frames with the rival's chest on the window and a traced target";
    EXPECT_LT(LifeBullet::GetLife(1), life) << "the shots at the traced target struck him";
}

// After a fight lost on time the own fighter lies where he fell, over the
// floor, and the camera stays over the stage with him: in scene 83 (the
// factory, the fourth character's) the lying fighter's probe spheres touched
// the floor and the wall push shoved him along it by their whole reach, 45
// units with every fall of his loop: he slid off the stage, and the continue
// page looked at the room from beyond its floor, the lower half black.
TEST_F(OverTheShoulder, AFighterWhoLostOnTimeLiesWhereHeFellWithTheCameraOverTheFloor) {
    constexpr int32_t kScene = 83;
    constexpr float kTimeLimit = 3.0f;  // seconds: the time runs out soon
    constexpr int kAfter = 300;         // frames after it ran out, the continue page's time among them
    constexpr float kStill = 5.0f;      // the most a lying fighter may move
    constexpr uint32_t kFloors = 1 | 8;
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(kScene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    PlayedScene::ActivateFighters();
    // The factory's line stands still here: a fighter lying on a running
    // platform is carried along with it.
    scene.StartTheClock(kScene, kTimeLimit, false);
    int n = 0;
    for (; n < 600 && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) scene.Frame();
    ASSERT_EQ(SceneGetResult(), SCENE_RESULT_FAILED) << "the time ran out";
    QvVector4 fell{};
    player->GetWorldPosition(&fell);
    float farthest = 0.0f;
    int eyeBelow = 0;
    for (int i = 0; i < kAfter; ++i) {
        scene.Frame();
        QvVector4 at{}, eye{};
        player->GetWorldPosition(&at);
        farthest = std::max(farthest, std::hypot(at.x - fell.x, at.z - fell.z));
        GetPlayerCamera(0)->GetPosition(&eye);
        const SHitRay down{QvVector4{eye.x, eye.y + 50.0f, eye.z, 1.0f}, QvVector4{0.0f, -1.0f, 0.0f, 0.0f}};
        SHitResult floor{};
        if (CCollMgr::NearestRay(kFloors, &down, &floor) == 0 || eye.y < floor.point.y) ++eyeBelow;
    }
    EXPECT_EQ(player->GetActionState(), ZpAction::LoseTimeOut);
    EXPECT_LT(farthest, kStill) << "the lying fighter moved from (" << fell.x << ", " << fell.z << ")";
    EXPECT_EQ(eyeBelow, 0) << "frames with the camera's eye off or under the floor";
}

// Versus rounds against the computer played by the outside player's hand
// (the gun resting in a third while nothing is traced), the stage's moving
// parts running as play starts them: the player wins both rounds on the
// factory line and on the Japan stage. On the factory the sample burners'
// flames met over the lift board, where side 1's fighter stands at his
// base: each burner pair the line carried him past took 40 of his life and
// knocked him back, and he lost every first round however he aimed.
TEST_F(OverTheShoulder, TheOutsideHandWinsVersusRoundsOnTheFactoryLineAndInJapan) {
    constexpr int kRoundFrames = 3600;  // the round's minute
    struct RoundCase {
        const char* what;
        int32_t battle, round;
        GunPlayer::Third rest;
    };
    static const RoundCase kRounds[] = {
        {"the factory, round 1", 3, 1, GunPlayer::Third::Left},
        {"the factory, round 2", 3, 2, GunPlayer::Third::Middle},
        {"Japan, round 1", 4, 1, GunPlayer::Third::Right},
        {"Japan, round 2", 4, 2, GunPlayer::Third::Left},
    };
    for (const RoundCase& c : kRounds) {
        SCOPED_TRACE(c.what);
        GunScene scene;
        GunPlayer gun(c.rest);
        CZp* player = scene.StartHandRound(c.battle, c.round, gun);
        ASSERT_NE(player, nullptr);
        const int32_t playerLife = LifeBullet::GetLife(0);
        int n = 1, traced = 0;
        for (; n < kRoundFrames && LifeBullet::GetLife(1) > 0 && LifeBullet::GetLife(0) > 0; ++n) {
            scene.Frame();
            const TracedTarget t = TraceTargetNow();
            traced += t.x >= 0 ? 1 : 0;
            gun.Next(n, player, t);
        }
        EXPECT_EQ(LifeBullet::GetLife(1), 0) << "the rival down after " << n << " frames (" << traced << " traced)";
        EXPECT_GT(LifeBullet::GetLife(0), playerLife / 2) << "player 0's life, of " << playerLife;
    }
}

}  // namespace

namespace {

// The ship's versus rounds played by the outside player's hand, the gun
// resting in each third while nothing is traced (its pedal steps taken
// after 6 s of it), the waves running: the camera's eye stays over the deck
// and out of every collider, the player's fighter never falls through the
// deck, and the picture, read every few frames, is never near black (the
// play view gone, which nothing in a ship round shows) nor flat
// (tests/support/flat_view.h, with no traced target in the window's middle)
// for more than a second.
// Outside, in display mode 1, the view went near black for seconds after
// the hand's pedal steps: the fighters stood on a floor that stayed at
// height 0 while the deck and the cameras, carried in the deck's frame,
// bobbed 30 up and down, and a zoom view sank below that floor; and round 1
// began with 16 s of one flat grey field.
TEST_F(OverTheShoulder, OnTheShipThePedalStepsKeepTheEyeOverTheFloor) {
    constexpr int kRoundFrames = 3600;
    constexpr int32_t kShipBattle = 6;
    constexpr float kUnderDeck = 1.5f;  // the feet this far under the deck: fallen through
    constexpr int kLookEvery = 8;    // frames between the pictures read
    constexpr int kMostFrames = 60;  // a second of play
    constexpr double kBlack = 0.9;   // share of the window near black: the play view gone, the HUD alone
    struct RoundCase {
        const char* what;
        int32_t round;
        GunPlayer::Third rest;
    };
    static const RoundCase kRounds[] = {
        {"the ship, round 1, the gun resting middle", 1, GunPlayer::Third::Middle},
        {"the ship, round 2, the gun resting right", 2, GunPlayer::Third::Right},
        {"the ship, round 1, the gun resting left", 1, GunPlayer::Third::Left},
        {"the ship, round 2, the gun resting left", 2, GunPlayer::Third::Left},
    };
    for (const RoundCase& c : kRounds) {
        SCOPED_TRACE(c.what);
        GunScene scene;
        GunPlayer gun(c.rest);
        CZp* player = scene.StartHandRound(kShipBattle, c.round, gun);
        ASSERT_NE(player, nullptr);
        int bad = 0, frames = 0, pictures = 0;
        float lowest = 0.0f, highest = 0.0f;
        std::string first;
        // Frames in a row of a flat and of a near-black view, the longest run
        // of each and where it ended.
        int flatRun = 0, blackRun = 0, longestFlat = 0, longestBlack = 0;
        std::string flatAt, blackAt;
        int32_t width = 640, height = 480;
        ScreenModeGetSize(&width, &height);
        for (int n = 1; n < kRoundFrames && LifeBullet::GetLife(1) > 0 && LifeBullet::GetLife(0) > 0; ++n) {
            // Only the pictures read and the frame before each are drawn
            // whole (the game pass draws into two textures in turn, and the
            // picture carries the last frame's); the others run every draw
            // up to the rasteriser.
            const bool look = n % kLookEvery == 0;
            const bool shaded = look || n % kLookEvery == kLookEvery - 1;
            std::vector<uint8_t> rgb;
            bool rivalShows = false;
            {
                UndrawnFrame undrawn(!shaded);
                scene.Frame([&] {
                    if (!look) return;
                    rgb = GlGraphics::BackBufferRgbFromTop(width, height);
                    rivalShows = RivalInView::RivalShowsInTheMiddle(width, height);
                });
            }
            ++frames;
            const TracedTarget target = TraceTargetNow();
            if (look) {
                ++pictures;
                int64_t dark = 0;
                for (size_t i = 0; i + 2 < rgb.size(); i += 3) dark += rgb[i] + rgb[i + 1] + rgb[i + 2] <= 45 ? 1 : 0;
                const bool black = double(dark) * 3.0 > kBlack * double(rgb.size());
                const bool flat = FlatView::IsFlat(FlatView::Measure(rgb, width, height)) && !rivalShows &&
                                  !(target.x != -1 && FlatView::InMiddle(target.x, target.y, width, height));
                flatRun = flat ? flatRun + kLookEvery : 0;
                blackRun = black ? blackRun + kLookEvery : 0;
                if (flatRun > longestFlat) {
                    longestFlat = flatRun;
                    flatAt = "frame " + std::to_string(n);
                }
                if (blackRun > longestBlack) {
                    longestBlack = blackRun;
                    blackAt = "frame " + std::to_string(n);
                }
            }
            QvVector4 eye{}, at{};
            GetPlayerCamera(0)->GetPosition(&eye);
            player->GetWorldPosition(&at);
            // The deck under the fighter: the nearest floor a ray from high
            // over him meets.
            const SHitRay down{QvVector4{at.x, at.y + 100.0f, at.z, 1.0f}, QvVector4{0.0f, -1.0f, 0.0f, 0.0f}};
            SHitResult deck{};
            const bool floored = CCollMgr::NearestRay(1, &down, &deck) != 0;
            lowest = std::min(lowest, at.y);
            highest = std::max(highest, at.y);
            float surface = 0.0f;
            const bool inside = ShoulderChecks::Inside(ShoulderChecks::kSolidLists, eye, &surface);
            const bool fallen = !floored || at.y < deck.point.y - kUnderDeck;
            if (inside || fallen) {
                if (bad++ % 60 == 0) {
                    char text[300];
                    std::snprintf(text, sizeof text,
                                  "frame %d: eye (%.1f %.1f %.1f)%s, fighter (%.1f %.1f %.1f) state %d, the deck "
                                  "under him at %.1f\n",
                                  n, eye.x, eye.y, eye.z, inside ? " inside a collider" : "", at.x, at.y, at.z,
                                  player->GetActionState(), floored ? deck.point.y : -999.0f);
                    first += text;
                }
            }
            gun.Next(n, player, target);
        }
        EXPECT_GT(frames, 300);
        EXPECT_GT(pictures, frames / kLookEvery - 1);
        EXPECT_GT(highest - lowest, 5.0f) << "the deck carried the fighter up and down";
        EXPECT_EQ(bad, 0) << first;
        EXPECT_LE(longestFlat, kMostFrames) << "a flat view for " << longestFlat << " frames, to " << flatAt;
        EXPECT_EQ(longestBlack, 0) << "a near-black view for " << longestBlack << " frames, to " << blackAt;
    }
}

}  // namespace
