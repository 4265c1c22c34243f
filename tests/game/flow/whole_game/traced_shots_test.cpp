// Story missions in process, player 0's camera directed by the game main as
// in play, played through player 0's gun as a player plays them: the gun on
// the screen (the fighter steps out of his cover), the trigger pulled ten
// times a second at the pixel the flow's target trace names, off the screen
// to reload when the gun is empty, and in the enemy crowd's mission, whose
// members come from every part of the warehouse, a pedal tapped to move to
// the next cover when nothing has shown for a second (back the other way
// once a tap no longer moves him); the gun's own rules fire the shots.
// Each mission is won that way within its time limit and nothing fails it:
// on the ship (scene 114) the rival falls (nothing on the deck stops the
// shots), at the hostage group (scene 120) the seven figures fall and the
// character whose death fails the mission is never traced, the rival's car
// of the drive mission (scene 123) drives in before the player's row and
// blows up, the enemy crowd (scene 126) falls to its kill count, and the
// three bosses (scenes 129, 130 and the final one, 131) go down; a shot
// through the pixel where the final boss's body is drawn (his waist node
// under his world matrix) strikes him. The fourth character's duel behind
// the low rail (scene 83) is won with two pulls a second, a player's steady
// hand: his rival goes down to a few hits like every story rival.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/maths/project_to_screen.h"
#include "framework/app/screen_mode.h"
#include "game/bosses/boss/boss.h"
#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/collision/model_shape/model_hit_shapes.h"
#include "game/fighter/types/zp_skeleton.h"
#include "game/flow/rank/rank.h"
#include "game/gimmick/bomber/bomber_bomb.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/hongkong_bomb/gim_hongkong_bomb.h"
#include "game/gimmick/hostage/gim_hostage.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/gimmick/ship_case/gim_case_box.h"
#include "game/gimmick/ship_case/gim_case_item.h"
#include "game/stage/camera/camera_access.h"
#include "game/stage/scene/scene_table.h"
#include "game/stage/zoom/zoom_ctrl.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/support/body_colour.h"
#include "tests/support/gl_graphics.h"
#include "tests/game/flow/whole_game/gun_player.h"
#include "tests/game/flow/whole_game/traced_target.h"

namespace {

struct GunMission {
    int32_t scene;
    const char* won;      // what winning is
    bool (*done)();       // won
    bool pedals = false;  // the player moves along his covers to find targets
    int pullEvery = GunPlayer::kTriggerEvery;  // frames from one pull of the trigger to the next
};

// The story's difficulty rank in force, as the mode select starts it for a
// story (the rivals' lives are those of their rank); after it, as before
// the first start: no level, not adjusting.
struct StoryRank {
    StoryRank() { RankStartStory(); }
    ~StoryRank() {
        RankStartVersus();
        RankSetLevel(-1);
    }
    StoryRank(const StoryRank&) = delete;
    StoryRank& operator=(const StoryRank&) = delete;
};

class WholeGameWithTheGun : public GameFrameTest, public testing::WithParamInterface<GunMission> {
protected:
    WholeGameWithTheGun() { m_unshaded = true; }

private:
    StoryRank m_rank;
};

TEST_P(WholeGameWithTheGun, APlayerWinsTheMissionInTime) {
    const GunMission& m = GetParam();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit);
    GunPlayer gun(m.pedals, m.pullEvery);  // the test's gun stands in for the board's
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.Frame();  // the lives in force are exchanged in the frame
    ASSERT_FALSE(m.done()) << m.won << " before a shot";
    const int32_t struckBefore = player->GetShotCount(), targetsBefore = player->GetShotHits();
    int n = 1, shots = 0;
    for (; n < limit && !m.done() && SceneGetFailCondition() == 0; ++n) {
        const int32_t bullets = player->GetBullets();
        scene.Frame();
        shots += player->GetBullets() < bullets ? 1 : 0;
        gun.Next(n, player, TraceTargetNow());
    }
    const int32_t struck = player->GetShotCount() - struckBefore;
    EXPECT_TRUE(m.done()) << m.won << " within " << limit << " frames: " << shots << " shots, " << struck
                          << " struck something, " << player->GetShotHits() - targetsBefore
                          << " a target; rival's life " << LifeBullet::GetLife(1) << "; " << gun.taps
                          << " pedal taps (" << gun.turns << " turns)";
    // The aim is a frame old when the shot goes: a target may just move off it.
    EXPECT_GE(struck * 10, shots * 9) << "the shots at traced pixels strike";
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
}

// The special missions of a story (character 1's: the bomb thrower's,
// scene 27; the enemy crowd's, 37; the factory line's, 39), played with the
// gun as above, the fight's timer running, the stage's moving parts running
// and the game main's story checks judging, each scene begun where an
// earlier mission of the story left the scene's target point (far off): the
// flow's target trace names targets in the view (a bomb in flight, a crowd
// member, the rival), the shots at them strike, and the mission is cleared
// (the time lasted out with no bomb landed, or the crowd's kill count)
// before its limit runs far out. On the factory line both fighters ride
// their platforms: the player's camera keeps the rival in the view and his
// shots bring him down; the fallen rival lies where he fell on his platform,
// which carries him on (his floor contact pushed him along the floor, twice
// the platform's speed, off the hall's floor and through it); the player steps to his next cover with a pedal: he
// walks on the floor (never falls through it, where his view was black).
// The bomb thrower's and the factory's missions are drawn shaded and their
// pictures read each frame: where a bomb is traced, its glowing orange shows
// (a bomb lit by its pass alone was near black against the dark walls, seen
// from below); where the rival is traced, his body shows there; where his
// body shows at one of his shapes, the trace names a target (a burner's
// nozzle collider over the track, drawn as a small cube, stopped every shot
// at a rival in full view); and from the second picture on no part of the
// view is a black hole in the stage (a view down the factory line met the
// open end of its hall: half the window black). The bomber's mission is also
// played by the outside player's hand in its display mode 7 (`GunPlayer`
// with a third): it pulls once the gun has rested on a point, or followed
// it, for 0.15 s; resting meant staying within 16 pixels, which a bomb rising
// 3 pixels a frame never did, and its first bomb landed. So is the fourth
// character's bomb mission (scene 73), whose sample data had no thrower; it
// is also played with two pedal steps: its camera aims by the player's base,
// and the bombs must stay in the view from the next covers.
// The third character's two: on the listing deck of the ship (scene 94) the
// player steps on from his first cover while nothing is thrown yet, as a
// player waiting does, and the cases thrown in the last twenty seconds are
// shot open and ten of the targets they spill shot (nothing traced them;
// he stood on the deck 29.5 below its level and at that level by turns,
// and from his second cover the cases flew past the view); at the Hong
// Kong time bomb (98) its flashing parts are cut in turn (it stood behind
// him, facing away). Where a case, a target or a part is traced, its
// colour shows there.
struct SpecialMission {
    int32_t scene;
    bool pedals;
    int32_t clearedBy;    // the clear condition
    int stepAt = -1;      // the frame of the first of two pedal steps, or -1
    bool looks = false;   // drawn shaded: the pictures read where targets are traced
    bool downs = false;   // the rival falls to the player's shots
    std::optional<GunPlayer::Third> hand = std::nullopt;  // the outside player's hand, resting there; else GunPlayer's
};

class PlayerNeverWaitsOnSpecialMissions : public GameFrameTest, public testing::WithParamInterface<SpecialMission> {
public:
    PlayerNeverWaitsOnSpecialMissions() {
        m_unshaded = !GetParam().looks;
        if (GetParam().hand) {
            // The outside player's display mode 7.
            m_mode = 7;
            m_width = 1280;
            m_height = 768;
        }
    }
};

// Whether a bomb in flight lies within a few pixels of the window point in
// player 0's view: the trace names it there.
bool ABombIsAt(int32_t x, int32_t y) {
    for (int32_t i = 0; i < GimMgrGetCount(); ++i) {
        const CGimBase* gimmick = GimMgrGetAt(i);
        for (MlTask* child = gimmick != nullptr ? gimmick->GetFirstChild() : nullptr; child != nullptr;
             child = child->GetNext()) {
            const auto* bomb = dynamic_cast<const TBomberBomb*>(child);
            if (bomb == nullptr || bomb->IsKilled()) continue;
            QvVector4 at = bomb->GetBombPos();
            at.w = 1.0f;
            int32_t bx = -1, by = -1;
            if (ProjectToScreen(&bx, &by, GetPlayerCamera(0), &at) != 0 && std::abs(bx - x) <= 2 &&
                std::abs(by - y) <= 2)
                return true;
        }
    }
    return false;
}

// The frame's picture, read back before the frame ends (rows of the back
// buffer from the bottom).
class FramePicture {
public:
    void Read() {
        ScreenModeGetSize(&m_width, &m_height);
        m_rgb = GlGraphics::BackBufferRgb(m_width, m_height);
    }
    const uint8_t* At(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
        return &m_rgb[(size_t(m_height - 1 - y) * size_t(m_width) + size_t(x)) * 3];
    }
    // Whether a pixel within `reach` of the window point passes `test`.
    template <class Test>
    bool Near(int32_t x, int32_t y, int32_t reach, Test&& test) const {
        for (int32_t dy = -reach; dy <= reach; ++dy)
            for (int32_t dx = -reach; dx <= reach; ++dx)
                if (const uint8_t* c = At(x + dx, y + dy); c != nullptr && test(c)) return true;
        return false;
    }
    // The share of the window that is near black.
    double DarkShare() const {
        int64_t dark = 0;
        for (size_t i = 0; i + 2 < m_rgb.size(); i += 3) dark += m_rgb[i] + m_rgb[i + 1] + m_rgb[i + 2] <= 45 ? 1 : 0;
        return double(dark) * 3.0 / double(m_rgb.size());
    }

private:
    int32_t m_width = 0, m_height = 0;
    std::vector<uint8_t> m_rgb;
};

// The bomb's glowing orange.
bool Orange(const uint8_t* c) { return c[0] > 150 && c[0] > c[2] + 80; }

// Whether the fighter's body shows at the window pixel of one of his gun-hit
// shapes (the pixel and its four neighbours in his colour: nothing drawn
// before him there).
bool BodyShowsAtAShape(const FramePicture& picture, CZp* fighter) {
    const CModelHitShapes* shapes = fighter->GetHitShapes();
    if (shapes == nullptr) return false;
    const std::array<double, 3> body = BodyShares(fighter);
    for (uint32_t i = 0; i < shapes->GetShapeCount(0); ++i) {
        QvVector4 at = shapes->GetPose(0, i)->m_Position;
        at.w = 1.0f;
        int32_t x = -1, y = -1;
        if (ProjectToScreen(&x, &y, GetPlayerCamera(0), &at) == 0) continue;
        bool shows = true;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const uint8_t* c = picture.At(x + dx, y + dy);
            shows = shows && c != nullptr && IsBody(c, body);
        }
        if (shows) return true;
    }
    return false;
}

// The case targets' yellow; a case's brown (not the near black of a face
// turned from the light); a flashing part of the time bomb, green under
// its pulse.
bool Yellow(const uint8_t* c) { return c[0] > 120 && c[1] > 120 && c[2] * 2 < c[1]; }
bool Brown(const uint8_t* c) { return c[0] > 60 && c[0] > c[1] && c[1] > c[2]; }
bool Green(const uint8_t* c) { return c[1] > 40 && c[1] > c[0] + 4 && c[1] > c[2] + 4; }

// What a shot of player 0 through the window point strikes, when it is a
// case, a case target or a part of the time bomb to cut now: the test of
// its colour on the picture; else null.
using ColourTest = bool (*)(const uint8_t*);
ColourTest TracedGimmickColour(int32_t x, int32_t y) {
    CZp* player = SceneRunner::Fighter(0);
    const CHitCollider* struck = player != nullptr ? ShotStrikes(player, x, y) : nullptr;
    for (int32_t i = 0; struck != nullptr && i < GimMgrGetCount(); ++i) {
        CGimBase* gimmick = GimMgrGetAt(i);
        if (const auto* bomb = dynamic_cast<const CGimHongkongBomb*>(gimmick)) {
            for (int32_t p = 0; p < CGimHongkongBomb::kParts; ++p)
                if (bomb->PartLook(p) == CGimHongkongBomb::kLookFlashing &&
                    bomb->GetCollider(CGimHongkongBomb::PartCollider(p)) == struck)
                    return Green;
        }
        if (dynamic_cast<const CGimCaseBox*>(gimmick) == nullptr) continue;
        if (gimmick->GetHitColl() == struck) return Brown;
        for (MlTask* child = gimmick->GetFirstChild(); child != nullptr; child = child->GetNext()) {
            const auto* target = dynamic_cast<const CGimCaseItem*>(child);
            if (target != nullptr && target->GetSphere() == struck) return Yellow;
        }
    }
    return nullptr;
}

// What the pictures of a mission showed, frame by frame.
struct SeenOnPictures {
    int bombsTraced = 0, bombsSeen = 0;        // frames with a traced bomb; its orange there
    int rivalTraced = 0, rivalSeenTraced = 0;  // frames with the rival traced; his body there
    int rivalShows = 0, rivalShowsUntraced = 0;  // frames with his body at a shape; no target named
    int gimmicksTraced = 0, gimmicksSeen = 0;  // frames with a case, target or bomb part traced; its colour there
    int pictures = 0;
    double darkest = 0.0;                      // the largest near-black share after the first picture

    void Look(const FramePicture& picture, const TracedTarget& t) {
        if (++pictures > 1) darkest = std::max(darkest, picture.DarkShare());
        if (t.x >= 0 && ABombIsAt(t.x, t.y)) {
            ++bombsTraced;
            bombsSeen += picture.Near(t.x, t.y, 2, Orange) ? 1 : 0;
            return;
        }
        if (t.x >= 0) {
            if (const ColourTest colour = TracedGimmickColour(t.x, t.y)) {
                ++gimmicksTraced;
                gimmicksSeen += picture.Near(t.x, t.y, 2, colour) ? 1 : 0;
                return;
            }
        }
        CZp* rival = SceneRunner::Fighter(1);
        if (rival == nullptr || LifeBullet::GetLife(1) <= 0) return;
        const std::array<double, 3> body = BodyShares(rival);
        if (t.x >= 0) {
            ++rivalTraced;
            rivalSeenTraced += picture.Near(t.x, t.y, 2, [&](const uint8_t* c) { return IsBody(c, body); }) ? 1 : 0;
        }
        if (BodyShowsAtAShape(picture, rival)) {
            ++rivalShows;
            rivalShowsUntraced += t.x < 0 ? 1 : 0;
        }
    }
};

constexpr int32_t kTimeRanOut = 14;
constexpr int kJudgeFrames = 120;  // past the limit: the result's report
constexpr float kBelowTheFloor = -5.0f;
constexpr int kSecondStepAfter = 150;      // frames from the first pedal step to the second
// Near black beyond a fiftieth of the window: a hole in the stage (a view
// down the factory line past the end of its hall was half black).
constexpr double kHoleInTheStage = 0.02;
constexpr int kUntracedFramesAllowed = 2;  // the rival in sight, no target named
constexpr int kFallSettles = 60;           // frames from the rival's fall until he lies still
constexpr float kLyingDrift = 5.0f;        // how far a lying body may shift on its platform

TEST_P(PlayerNeverWaitsOnSpecialMissions, TheirTargetsShowAndTheGunClearsThem) {
    const SpecialMission& m = GetParam();
    PlayedScene::LeaveAFarTargetPoint();
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(m.scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const int limit = int(SceneGetMission(m.scene)->timeLimit) + kJudgeFrames;
    const bool crowd = m.clearedBy == CGimEnemys::kKillCondition;
    GunPlayer gun = m.hand ? GunPlayer(*m.hand, true, crowd ? GunPlayer::kOutsideCrowdStepAfter : GunPlayer::kOutsideStepAfter)
                           : GunPlayer(m.pedals);
    gun.Begin();
    PlayedScene::ActivateFighters();
    scene.StartTheClock(m.scene);
    const int32_t struckBefore = player->GetShotCount();
    int n = 1, shots = 0, traced = 0, tracedAfterStep = 0, rivalDownAt = -1;
    float lowest = 0.0f, rivalLowest = 0.0f, rivalDrift = 0.0f;
    std::optional<QvVector4> rivalLiesAt;  // on his platform (his position in its frame)
    SeenOnPictures seen;
    FramePicture picture;
    for (; n < limit && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        const int32_t bullets = player->GetBullets();
        const bool stepped = m.stepAt >= 0 && n > m.stepAt;
        TracedTarget t;
        if (m.looks) {
            // The trace of the frame drawn, read on its picture.
            scene.Frame([&] {
                t = TraceTargetNow();
                picture.Read();
                seen.Look(picture, t);
            });
        } else {
            scene.Frame();
            t = TraceTargetNow();
        }
        shots += player->GetBullets() < bullets ? 1 : 0;
        traced += t.x >= 0 ? 1 : 0;
        tracedAfterStep += stepped && t.x >= 0 ? 1 : 0;
        if (rivalDownAt < 0 && LifeBullet::GetLife(1) <= 0) rivalDownAt = n;
        CZp* rival = SceneRunner::Fighter(1);
        if (rival != nullptr && rivalDownAt >= 0 && n >= rivalDownAt + kFallSettles) {
            const QvVector4 local = *rival->GetLocalPosition();
            if (!rivalLiesAt) rivalLiesAt = local;
            rivalDrift = std::max(rivalDrift, std::hypot(local.x - rivalLiesAt->x, local.z - rivalLiesAt->z));
            QvVector4 world{};
            rival->GetWorldPosition(&world);
            rivalLowest = std::min(rivalLowest, world.y);
        }
        QvVector4 at{};
        player->GetWorldPosition(&at);
        lowest = std::min(lowest, at.y);
        gun.Next(n, player, t, m.stepAt >= 0 && (n == m.stepAt || n == m.stepAt + kSecondStepAfter));
    }
    EXPECT_GT(lowest, kBelowTheFloor) << "the player's fighter fell through the floor";
    if (m.stepAt >= 0) {
        EXPECT_GT(tracedAfterStep, 0) << "no target after the pedal step";
    }
    if (m.looks) {
        if (m.scene == 27) {
            EXPECT_GT(seen.bombsTraced, 0) << "no bomb traced";
        }
        if (m.scene == 94 || m.scene == 98) {
            EXPECT_GT(seen.gimmicksTraced, 0) << "no case target or bomb part traced";
        }
        EXPECT_GE(seen.gimmicksSeen * 10, seen.gimmicksTraced * 9)
            << "the case targets and bomb parts show where they are traced: " << seen.gimmicksSeen << " of "
            << seen.gimmicksTraced << " frames";
        EXPECT_GE(seen.bombsSeen * 10, seen.bombsTraced * 9)
            << "the bombs show where they are traced: " << seen.bombsSeen << " of " << seen.bombsTraced << " frames";
        EXPECT_GE(seen.rivalSeenTraced * 10, seen.rivalTraced * 9) << "the rival's body shows where he is traced: "
                                                                   << seen.rivalSeenTraced << " of "
                                                                   << seen.rivalTraced << " frames";
        EXPECT_LE(seen.rivalShowsUntraced, kUntracedFramesAllowed)
            << "the rival's body showed at his shapes on " << seen.rivalShows << " frames, " << seen.rivalShowsUntraced
            << " of them with no target traced";
        EXPECT_LT(seen.darkest, kHoleInTheStage) << "a share of " << seen.darkest << " of the view near black";
    }
    if (m.downs) {
        EXPECT_GE(rivalDownAt, 0) << "the rival still stands (life " << LifeBullet::GetLife(1) << ") after " << n
                                  << " frames, traced on " << traced;
        EXPECT_TRUE(rivalLiesAt.has_value()) << "the rival fell at frame " << rivalDownAt << " of " << n;
        EXPECT_LT(rivalDrift, kLyingDrift) << "the fallen rival moved along his platform";
        EXPECT_GT(rivalLowest, kBelowTheFloor) << "the fallen rival sank through the floor";
    }
    const int32_t struck = player->GetShotCount() - struckBefore;
    EXPECT_GT(traced, 0) << "no target in the view";
    EXPECT_GT(shots, 0);
    EXPECT_GE(struck * 10, shots * 9) << "the shots at traced pixels strike: " << struck << " of " << shots;
    EXPECT_EQ(SceneGetFailCondition(), 0) << "failed at frame " << n;
    EXPECT_EQ(SceneGetResult(), SCENE_RESULT_CLEARED) << "after " << n << " frames, " << traced << " traced";
    EXPECT_EQ(SceneGetClearCondition(), m.clearedBy);
}

INSTANTIATE_TEST_SUITE_P(, PlayerNeverWaitsOnSpecialMissions,
                         testing::Values(SpecialMission{27, false, kTimeRanOut, -1, true},
                                         SpecialMission{37, true, CGimEnemys::kKillCondition},
                                         SpecialMission{39, false, kTimeRanOut, 300, true, true},
                                         SpecialMission{94, false, CGimCaseItem::kClearCondition, 300, true},
                                         SpecialMission{98, false, CGimHongkongBomb::kClearCondition, -1, true},
                                         SpecialMission{27, false, kTimeRanOut, -1, false, false,
                                                        GunPlayer::Third::Middle},
                                         SpecialMission{37, false, CGimEnemys::kKillCondition, -1, false, false,
                                                        GunPlayer::Third::Middle},
                                         SpecialMission{73, false, kTimeRanOut, 300},
                                         SpecialMission{73, false, kTimeRanOut, -1, false, false,
                                                        GunPlayer::Third::Middle}),
                         [](const testing::TestParamInfo<SpecialMission>& info) {
                             return "Scene" + std::to_string(info.param.scene) +
                                    (info.param.hand ? "OutsideHand" : "");
                         });

class FinalBoss : public GameFrameTest {
protected:
    FinalBoss() { m_unshaded = true; }
};

TEST_F(FinalBoss, AShotThroughHisDrawnWaistStrikesHim) {
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(131));
    CZp* player = SceneRunner::Fighter(0);
    CZp* boss = SceneRunner::Fighter(1);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(boss, nullptr);
    int aimed = 0, struck = 0;
    for (int n = 0; n < 120; ++n) {
        scene.Frame();
        const HyObject* body = boss->GetMotionPlayer()->GetModel();
        ASSERT_NE(body, nullptr) << "the boss has a body model";
        const HyNodeMatrices* nodes = body->GetOwnNodeMatrices();
        ASSERT_TRUE(nodes != nullptr && nodes->nodeCount > ZpSkeleton::kWaist);
        QvMatrix world, waist;
        boss->GetWorldMatrix(&world);
        qvMtxMultiply(&waist, &world, &nodes->matrices[ZpSkeleton::kWaist]);
        const QvVector4 at = {waist.m[12], waist.m[13], waist.m[14], 1.0f};
        int32_t x = -1, y = -1;
        if (n % 10 != 0 || ProjectToScreen(&x, &y, GetPlayerCamera(0), &at) == 0) continue;
        ++aimed;
        CHitCollider* hit = ShotStrikes(player, x, y);
        if (hit != nullptr && hit->GetOwner() == boss->GetHandle()) ++struck;
        else ADD_FAILURE() << "frame " << n << ": the shot at his waist (" << x << ", " << y << ") struck "
                           << (hit != nullptr ? "something else" : "nothing");
    }
    EXPECT_GT(aimed, 0) << "his waist never on the window";
    EXPECT_EQ(struck, aimed);
}

// Character 1's second boss mission (scene 42) for its whole time, the gun
// in the outside player's hand resting left and holding its fire (aiming
// only, so that the boss stays up): resting on the traced boss, the aim lets
// the zoom lock onto him, and the zoom view holds still while he flies out
// of it, until the zoom lets go of him in flight (or the player takes the
// gun off the screen). Once, with the gun left on the screen the view stayed
// on the hall's wall, and from outside the mission ran out of time with
// nothing to shoot. The boss is never out of sight long, and a zoom view on
// him in flight lets go of him within the zoom's hold (he counts as sliding
// there: his action phase).
class PlayerNeverWaitsOnBosses : public GameFrameTest {
protected:
    PlayerNeverWaitsOnBosses() { m_unshaded = true; }

private:
    StoryRank m_rank;
};

constexpr int kBossOutOfSightAllowed = 150;  // frames with nothing traced (2 s to cover, half a second off, a look)

TEST_F(PlayerNeverWaitsOnBosses, ABossThatLeftTheZoomViewIsSoonBackInSight) {
    constexpr int32_t kScene = 42;
    PlayedScene scene;
    ASSERT_TRUE(scene.Start(kScene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    GunPlayer gun(GunPlayer::Third::Left, false);
    gun.Begin();
    PlayedScene::ActivateFighters();
    const int limit = int(SceneGetMission(kScene)->timeLimit);
    int unseen = 0, longest = 0, traced = 0;
    // Frames in a row of the zoom view in (camera mode 3) on the boss in
    // flight, the longest such run and how many there were.
    int held = 0, longestHeld = 0, holds = 0;
    for (int n = 1; n < limit && SceneGetResult() == SCENE_RESULT_RUNNING; ++n) {
        scene.Frame();
        const TracedTarget t = TraceTargetNow();
        traced += t.x >= 0 ? 1 : 0;
        unseen = t.x >= 0 || traced == 0 ? 0 : unseen + 1;
        longest = std::max(longest, unseen);
        const int32_t slot = TZoomCtrl::GetTargetChara(0);
        const auto* boss = slot < 3 ? dynamic_cast<const CBoss*>(CCharaMgr::GetPlayerChara(slot)) : nullptr;
        const bool holding = TZoomCtrl::IsZoomOn(0) != 0 && GetPlayerCameraMode(0) == 3 && boss != nullptr &&
                             boss->GetStateNo() == CBoss::kMove;
        holds += holding && held == 0 ? 1 : 0;
        held = holding ? held + 1 : 0;
        longestHeld = std::max(longestHeld, held);
        gun.Next(n, player, t);
    }
    EXPECT_GT(traced, 0) << "the boss never traced";
    EXPECT_LE(longest, kBossOutOfSightAllowed) << "the boss out of sight for " << longest << " frames running";
    EXPECT_GT(holds, 0) << "the zoom view never stood on the boss in flight";
    EXPECT_LE(longestHeld, int(TZoomCtrl::kHoldFrames) + 1)
        << "the zoom view stayed on the boss in flight for " << longestHeld << " frames";
}

INSTANTIATE_TEST_SUITE_P(
    , WholeGameWithTheGun,
    testing::Values(GunMission{83, "the rival behind the rail down", [] { return LifeBullet::GetLife(1) < 1; }, false,
                               GunPlayer::kHumanPullEvery},
                    GunMission{114, "the ship's rival down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{120, "the hostage figures down",
                               [] { return SceneGetClearCondition() == CGimHostage::kClearCondition; }},
                    GunMission{123, "the driven car blown up", [] { return SceneGetClearCondition() == 6; }},
                    GunMission{126, "the crowd's kill count reached",
                               [] { return SceneGetClearCondition() == CGimEnemys::kKillCondition; }, true},
                    GunMission{129, "the first boss down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{130, "the second boss down", [] { return LifeBullet::GetLife(1) < 1; }},
                    GunMission{131, "the final boss down", [] { return LifeBullet::GetLife(1) < 1; }}),
    [](const testing::TestParamInfo<GunMission>& info) { return "Scene" + std::to_string(info.param.scene); });

}  // namespace
