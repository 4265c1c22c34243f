// The generated Japan and boss stages run through the game's frame: the
// tables beside hiding places of hide type 13 topple as the stage starts,
// the one of hide type 18 when player 0's fighter, sent to that hiding
// place, takes the cover and tips it; a harness shot
// breaks a fallen table's piece; on the boss stage the fighter hiding behind
// the statue sets off a shot that flies at player 1's fighter, standing on
// the stage's ground, and hurts him once if he stands in its way past
// x = 0, never on the launcher's side.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>

#include "engine/data_bank/data_bank.h"
#include "game/chara/life_bullet/life_bullet.h"
#include "game/chara/player_sync/player_sync.h"
#include "game/flow/game_main/set_up_access.h"
#include "game/fighter/zp/zp.h"
#include "game/fighter/zp/zp_action_table.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "game/gimmick/statue/gim_statue.h"
#include "game/gimmick/statue/statue_shot.h"
#include "game/gimmick/table/gim_table.h"
#include "game/gimmick/table/gim_table_piece.h"
#include "game/gimmick/tableware/gim_bottle.h"
#include "game/gimmick/tableware/gim_dish.h"
#include "game/gimmick/tableware/gim_tableware.h"
#include "graphics/objects/system/hy_system.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/objects/object/hy_object.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/frame_picture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/sample_japan_bank.h"
#include "tools/formats/sample_japan_placement.h"

namespace {

constexpr int32_t kJapanStage = 4, kBossStage = 5;

// A model drawn by itself at a matrix, lit as a gimmick there.
class ModelAlone : public ApTask {
public:
    ModelAlone(MlTask* parent, HyObject* object, const QvMatrix& matrix)
        : ApTask(parent), m_object(object), m_matrix(matrix) {}
    ~ModelAlone() override { m_object->Release(); }
    void Draw() override {
        const QvVector4 at{m_matrix.m[12], m_matrix.m[13], m_matrix.m[14], 1.0f};
        GimDrawLitModel(nullptr, m_object, m_matrix, at, true);
    }

private:
    HyObject* m_object;
    QvMatrix m_matrix;
};

// Player 0's fighter reset as the game main does at the stage start, but on
// its way to the base (request 1, move to the current base), and playing,
// its input written by the test.
CZp* PlayerZeroPlays(int32_t base) {
    CZp* player = SceneRunner::Fighter(0);
    if (player == nullptr) return nullptr;
    int32_t starts[15];
    SetUpGetStartRecords(starts);
    player->Reset({1, base, starts[2], starts[3], starts[4]});
    PlayerSync::SetSampling(0, 0);
    player->SetActive(1);
    return player;
}

class JapanStagesTest : public GameFrameTest {
protected:
    static std::vector<uint8_t> Picture() { return GimFramePicture(kW, kH); }
    static int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        return GimDifferingPixels(a, b);
    }
    // Frames with this input in player 0's slot until the test holds;
    // false after the limit.
    template <class Done>
    static bool Until(GimmickStage& stage, const InputFrame& input, int limit, Done done) {
        for (int i = 0; i < limit; ++i) {
            PlayerSync::WriteInput(&input, 0);
            stage.Frame();
            if (done()) return true;
        }
        return false;
    }
    // The table of set-up 5 tipped over and lying still, its tableware's
    // debris faded.
    CGimTable* TipTheStandingTable(GimmickStage& stage) {
        for (CGimTable* t : GimRegistered<CGimTable>()) {
            if (t->GetSetupNo() != SAMPLE_JAPAN_STANDING_SETUP) continue;
            for (CGimHidePosition* h : GimRegistered<CGimHidePosition>())
                if (h->GetHolder() == t) h->SetHideType(1);
            stage.Frames(200);
            return t;
        }
        return nullptr;
    }
    // The versus Japan stage started and its standing table lying fallen
    // (its fallen model); null otherwise.
    CGimTable* FallenTable(GimmickStage& stage) {
        if (!stage.StartVersusOn(kJapanStage)) return nullptr;
        stage.Frames(3);
        CGimTable* table = TipTheStandingTable(stage);
        return table != nullptr && table->GetRow().model == 13 ? table : nullptr;
    }
};

TEST_F(JapanStagesTest, TablesToppleWhenTheirCoverIsTakenAndAShotBreaksAPiece) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kJapanStage));
    stage.Frames(3);
    const std::vector<CGimTable*> tables = GimRegistered<CGimTable>();
    ASSERT_EQ(tables.size(), 6u);
    CGimTable* standing = nullptr;
    for (CGimTable* t : tables) {
        SCOPED_TRACE(t->GetSetupNo());
        if (t->GetSetupNo() == SAMPLE_JAPAN_STANDING_SETUP) {
            standing = t;
            EXPECT_FALSE(t->HasFallen()) << "hide type 18 keeps it standing";
        } else {
            EXPECT_TRUE(t->HasFallen()) << "hide type 13 topples it on the first linked frame";
        }
    }
    ASSERT_NE(standing, nullptr);
    CGimHidePosition* cover = nullptr;
    for (CGimHidePosition* h : GimRegistered<CGimHidePosition>())
        if (h->GetHolder() == standing) cover = h;
    ASSERT_NE(cover, nullptr) << "the hide position beside the table holds on to it";
    const std::vector<CGimDish*> dishes = GimChildrenOf<CGimDish>(standing);
    const std::vector<CGimBottle*> bottles = GimChildrenOf<CGimBottle>(standing);
    ASSERT_EQ(dishes.size(), 2u);
    ASSERT_EQ(bottles.size(), 2u);
    // Player 0's fighter, playing, told to go to the hiding place beside
    // the standing table (its base, request 1: move to the current base).
    const int32_t target = SAMPLE_JAPAN_STANDING_SETUP + 1;
    CZp* player = PlayerZeroPlays(target);
    ASSERT_NE(player, nullptr);
    stage.Frame();
    ASSERT_EQ(player->GetBaseId(), target);
    ASSERT_EQ(player->GetBaseGimmick(), cover);
    InputFrame none{};
    EXPECT_FALSE(standing->HasFallen()) << "not before the fighter gets there";
    // There, the hiding place of hide type 18 makes him tip the table over.
    bool tipping = false;
    ASSERT_TRUE(Until(stage, none, 2000, [&] {
        tipping = tipping || player->GetActionState() == ZpAction::HideTable;
        return standing->HasFallen();
    }));
    EXPECT_TRUE(tipping) << "the fighter's own table move tips it";
    EXPECT_NE(cover->GetHideType(), 18);
    for (CGimDish* d : dishes) EXPECT_EQ(d->IsVisible(), 0) << "the dishes fall with it";
    for (CGimBottle* b : bottles) EXPECT_EQ(b->IsVisible(), 0) << "the bottles fall with it";
    stage.Frames(25);
    ASSERT_EQ(standing->GetRow().model, 13);
    stage.Frames(2);
    CGimTablePiece* piece = standing->GetPiece(0);
    ASSERT_NE(piece, nullptr);
    ASSERT_NE(piece->GetHitColl(), nullptr);
    // Player 0 looks at the leg of piece 0 from behind the fallen table.
    const QvVector4 at = *standing->GetPosition();
    const QvVector4 leg{at.x - 15.0f, at.y + 2.0f, at.z - 5.0f, 1.0f};
    ASSERT_TRUE(stage.LookAt({leg.x, leg.y + 30.0f, leg.z + 100.0f, 1.0f}, leg));
    stage.Frame();
    for (int shot = 0; shot < 40 && !piece->IsBroken(); ++shot) {
        ASSERT_EQ(stage.Shoot(leg), piece->GetHitColl()) << "shot " << shot;
        stage.Frame();
    }
    EXPECT_TRUE(piece->IsBroken());
    EXPECT_NE(standing->GetModel()->GetNodeFlags(), nullptr);
}

// Whether the fighter stands within reach of a point, on the floor.
::testing::AssertionResult StandsAt(CZp* z, const QvVector4& point, float reach = 30.0f) {
    QvVector4 at;
    z->GetWorldPosition(&at);
    const float d = std::hypot(at.x - point.x, at.z - point.z);
    if (d < reach && at.y > -1.0f && at.y < 10.0f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "at (" << at.x << ", " << at.y << ", " << at.z << "), " << d
                                         << " from (" << point.x << ", " << point.z << ")";
}

// Player 1's fighter on the versus Japan stage starts at his base,
// hiding place 4 of area 2, standing on the floor, and sent on to the next
// hiding place he gets there.
TEST_F(JapanStagesTest, PlayerOnesFighterLeavesHidingPlaceFourForTheNext) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kJapanStage));
    CZp* z = SceneRunner::Fighter(1);
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(z->GetBaseId(), 4);
    const CGimBase* four = z->GetBaseGimmick();
    ASSERT_NE(four, nullptr) << "area " << z->GetAreaNo() << " has a hiding place 4";
    EXPECT_TRUE(StandsAt(z, *four->GetPosition()));
    stage.Frames(5);
    z->RequestDefault(3);
    bool left = false;
    for (int f = 0; f < 600 && !(left && z->GetActionState() == ZpAction::BaseWait); ++f) {
        stage.Frame();
        left = left || z->GetBaseId() != 4;
    }
    ASSERT_TRUE(left) << "he leaves hiding place 4";
    ASSERT_EQ(z->GetActionState(), ZpAction::BaseWait) << "and takes the next";
    const CGimBase* next = z->GetBaseGimmick();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(StandsAt(z, *next->GetPosition()));
}

// A story scene on the Japan stage: player 0's fighter starts at his
// base's hiding place, standing on the floor (his mission entry's start
// request 7 places him there). A restart with a start request that places
// nobody (1, a move to the base) puts him at the origin, on the stage's
// floor, from where he makes his way to his base.
TEST_F(JapanStagesTest, StoryFightersStartAtTheirBasesOnTheFloor) {
    int32_t scene = -1;
    for (int32_t n = 0; n < 200 && scene < 0; ++n)
        if (SceneGetStageNo(n) == kJapanStage && SceneGetKindAny(n) == 1) scene = n;
    ASSERT_GE(scene, 0);
    GimmickStage stage;
    ASSERT_TRUE(stage.Start(scene));
    CZp* player = SceneRunner::Fighter(0);
    ASSERT_NE(player, nullptr);
    const CGimBase* base = player->GetBaseGimmick();
    ASSERT_NE(base, nullptr);
    const QvVector4 hide = *base->GetPosition();
    EXPECT_TRUE(StandsAt(player, hide)) << "at the start";
    ASSERT_EQ(PlayerZeroPlays(player->GetBaseId()), player);
    EXPECT_TRUE(StandsAt(player, {0.0f, 0.0f, 0.0f, 1.0f}, 1.0f)) << "restarted at the origin";
    stage.Frames(10);
    EXPECT_TRUE(StandsAt(player, {0.0f, 0.0f, 0.0f, 1.0f})) << "on the floor";
    bool there = false;
    for (int f = 0; f < 1800 && !there; ++f) {
        stage.Frame();
        there = StandsAt(player, hide, 50.0f);
    }
    EXPECT_TRUE(there) << "he makes his way to his base";
}

// The fallen table's three loose pieces (its legs, 15 apart): a shot at
// the centre of each hits that piece, not its neighbour, with the legs off
// to either side of player 0's screen (one shot each per view: two break
// a piece).
TEST_F(JapanStagesTest, AShotAtEachLoosePiecesCentreHitsThatPiece) {
    GimmickStage stage;
    CGimTable* table = FallenTable(stage);
    ASSERT_NE(table, nullptr);
    QvVector4 centre[3];
    CGimTablePiece* pieces[3];
    for (int32_t i = 0; i < 3; ++i) {
        pieces[i] = table->GetPiece(i);
        ASSERT_NE(pieces[i], nullptr);
        ASSERT_NE(pieces[i]->GetHitColl(), nullptr);
        const QvVector local{SAMPLE_JAPAN_LEG_X[i], 2.0f, -5.0f};
        qvMtxTransformPoint(&centre[i], table->GetMatrix(), &local);
        centre[i].w = 1.0f;
    }
    for (const float shift : {-25.0f, 25.0f}) {
        SCOPED_TRACE(shift);
        const QvVector4 target{centre[1].x + shift, centre[1].y, centre[1].z, 1.0f};
        ASSERT_TRUE(stage.LookAt({target.x, target.y + 30.0f, target.z + 100.0f, 1.0f}, target));
        stage.Frame();
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_FALSE(pieces[i]->IsBroken());
            EXPECT_EQ(stage.Shoot(centre[i]), pieces[i]->GetHitColl()) << "piece " << i;
        }
    }
}

// The statue's shot at player 1's fighter standing at a point of the stage.
// It flies at his position (his soles) and so passes under his body there;
// once it is off, he is held where its line runs at his waist height, on
// whichever side of x = 0 that is. The frames of his life drops, each with
// the x its hurt test was made at (the point the frame before left the shot
// at), and the x he was held at.
struct StatueShotRun {
    std::vector<std::pair<int32_t, float>> drops;  // (life lost, shot x)
    int32_t hidingLifeLost = 0;
    bool ended = false;
    float heldX = 0.0f;
};

constexpr float kWaistHeight = 10.0f;  // above the soles: the pelvis and waist shapes

void FireTheStatueAtPlayerOne(const QvVector4& stand, StatueShotRun* run) {
    GimmickStage stage;
    ASSERT_TRUE(stage.StartVersusOn(kBossStage));
    stage.Frames(3);
    const std::vector<CGimStatue*> statues = GimRegistered<CGimStatue>();
    ASSERT_EQ(statues.size(), 1u);
    CGimStatue* statue = statues[0];
    ASSERT_EQ(statue->GetStatueState(), 1);
    CGimHidePosition* cover = nullptr;
    for (CGimHidePosition* h : GimRegistered<CGimHidePosition>())
        if (h->GetHolder() == statue) cover = h;
    ASSERT_NE(cover, nullptr) << "the hide positions lean on the statue";
    CZp* target = SceneRunner::Fighter(1);
    ASSERT_NE(target, nullptr);
    // Player 1's fighter kept at the stand across the stage's ground, at
    // the height the game gives him; settled before the shot. Player 0's
    // input, once he plays, written each frame.
    CZp* player = nullptr;
    InputFrame input{};
    float keptX = stand.x, keptZ = stand.z;
    auto held = [&] {
        if (player != nullptr) PlayerSync::WriteInput(&input, 0);
        QvVector4 at;
        target->GetWorldPosition(&at);
        const QvVector4 kept{keptX, at.y, keptZ, 1.0f};
        target->SetMoverPosition(kept);
        target->SetLocalPosition(kept);
        stage.Frame();
    };
    for (int f = 0; f < 60; ++f) held();
    QvVector4 at;
    target->GetWorldPosition(&at);
    ASSERT_GT(at.y, -1.0f) << "player 1's fighter does not fall through the floor";
    ASSERT_LT(at.y, 10.0f);
    // Player 0's fighter, playing, sent to the cover of base 1, player 1's
    // fighter kept at the stand meanwhile.
    player = PlayerZeroPlays(1);
    ASSERT_NE(player, nullptr);
    auto until = [&](const InputFrame& now, int32_t state, int limit) {
        input = now;
        for (int f = 0; f < limit; ++f) {
            held();
            if (player->GetActionState() == state) return true;
        }
        return false;
    };
    const InputFrame none{};
    ASSERT_TRUE(until(none, ZpAction::BaseWait, 2000)) << "he gets to his base";
    ASSERT_NE(player->GetBaseGimmick(), nullptr);
    ASSERT_EQ(player->GetBaseGimmick()->GetHolder(), statue) << "his cover leans on the statue";
    const int32_t hiding = LifeBullet::GetLife(0);
    // Hidden (the gun off the screen) with the special button held, he
    // takes the detonator; his trigger there sets the statue off.
    InputFrame special{};
    special.specialPressed = special.specialHeld = 1;
    ASSERT_TRUE(until(special, ZpAction::KibakuLoop, 300)) << "the special button held in cover";
    EXPECT_TRUE(GimChildrenOf<TStatueShot>(statue).empty()) << "no shot before the trigger";
    InputFrame fire = special;
    fire.triggerPressed = fire.triggerHeld = 1;
    until(fire, -1, 1);
    // The statue takes his report on its next frame; he lets go meanwhile
    // and goes back into cover.
    until(none, -1, 1);
    const std::vector<TStatueShot*> shots = GimChildrenOf<TStatueShot>(statue);
    ASSERT_EQ(shots.size(), 1u) << "one shot";
    TStatueShot* shot = shots[0];
    const uint32_t id = shot->GetId();
    EXPECT_EQ(shot->GetDamage(), 26.0f);
    EXPECT_EQ(shot->GetSpeed(), 5.0f);
    QvVector4 launcher;
    const QvVector local{GIM_STATUE_LAUNCHER[0], GIM_STATUE_LAUNCHER[1], GIM_STATUE_LAUNCHER[2]};
    qvMtxTransformPoint(&launcher, statue->GetMatrix(), &local);
    EXPECT_FLOAT_EQ(shot->GetStart().x, launcher.x);
    EXPECT_FLOAT_EQ(shot->GetStart().z, launcher.z);
    ASSERT_LT(launcher.x, 0.0f) << "the launcher is on the near side of x = 0";
    // The shot flies at his soles where he stood; he is held further on
    // where its line runs at his waist height.
    const QvVector4& start = shot->GetStart();
    const QvVector4& aim = shot->GetAim();
    const QvVector4 soles{start.x + (aim.x - start.x) / 100.0f, start.y + (aim.y - start.y) / 100.0f,
                          start.z + (aim.z - start.z) / 100.0f, 1.0f};
    EXPECT_NEAR(soles.x, stand.x, 0.5f) << "the shot flies at where he stood";
    EXPECT_NEAR(soles.z, stand.z, 0.5f);
    ASSERT_GT(start.y - soles.y, kWaistHeight) << "the shot comes down at him";
    const float t = (start.y - soles.y - kWaistHeight) / (start.y - soles.y);
    keptX = start.x + t * (soles.x - start.x);
    keptZ = start.z + t * (soles.z - start.z);
    run->heldX = keptX;
    // Its whole flight (at most 300 frames and the impact), then more.
    for (int f = 0; f < 320 && !run->ended; ++f) {
        const float x = shot->GetPos().x;
        const int32_t life = LifeBullet::GetLife(1);
        held();
        const std::vector<TStatueShot*> left = GimChildrenOf<TStatueShot>(statue);
        run->ended = left.empty() || left[0]->GetId() != id;
        if (LifeBullet::GetLife(1) != life) run->drops.push_back({life - LifeBullet::GetLife(1), x});
    }
    for (int f = 0; f < 30; ++f) {
        const int32_t life = LifeBullet::GetLife(1);
        held();
        if (LifeBullet::GetLife(1) != life) run->drops.push_back({life - LifeBullet::GetLife(1), 0.0f});
    }
    run->hidingLifeLost = hiding - LifeBullet::GetLife(0);
}

TEST_F(JapanStagesTest, TheFighterHidingBehindTheStatueSetsOffAShotThatHurtsPlayerOne) {
    // The launcher is at x < 0: a fighter in the shot's way well past x = 0
    // is hurt once, by the shot's damage, at a test point past x = 0; one in
    // its way on the near side is never hurt, though the shot flies through
    // him.
    struct Case {
        const char* what;
        QvVector4 stand;
        bool hurt;
    };
    const Case cases[] = {
        {"past x = 0", {60.0f, 0.0f, 40.0f, 1.0f}, true},
        {"on the near side", {-12.0f, 0.0f, 100.0f, 1.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StatueShotRun run;
        FireTheStatueAtPlayerOne(c.stand, &run);
        if (HasFatalFailure()) return;
        EXPECT_EQ(run.heldX > 0.0f, c.hurt) << "held in the shot's way at x = " << run.heldX;
        EXPECT_TRUE(run.ended) << "the shot ends";
        ASSERT_EQ(run.drops.size(), c.hurt ? 1u : 0u) << "player 1's fighter is hurt at most once";
        if (c.hurt) {
            EXPECT_EQ(run.drops[0].first, 26) << "by the shot's damage";
            EXPECT_GT(run.drops[0].second, 0.0f) << "only once the shot has crossed x = 0";
        }
        EXPECT_EQ(run.hidingLifeLost, 0) << "the hiding fighter is not hurt";
    }
}

}  // namespace

namespace {

TEST_F(JapanStagesTest, PictureOfTheFallenTableAgainstItsFallenModelDrawnAlone) {
    GimmickStage stage;
    CGimTable* table = FallenTable(stage);
    ASSERT_NE(table, nullptr);
    const QvVector4 at = *table->GetPosition();
    ASSERT_TRUE(stage.LookAt({at.x, at.y + 40.0f, at.z + 120.0f, 1.0f}, {at.x, at.y + 8.0f, at.z, 1.0f}));
    stage.Frame();
    const std::vector<uint8_t> lying = Picture();
    const QvMatrix matrix = *table->GetMatrix();
    table->SetVisible(0);
    const std::vector<uint8_t> none = Picture();
    auto* alone = new ModelAlone(stage.Runner().Root(), DataBank_NewObject(472, 13), matrix);
    const std::vector<uint8_t> drawnAlone = Picture();
    delete alone;
    table->SetVisible(1);
    EXPECT_GT(Differing(lying, none), 500) << "the fallen table is in the picture";
    EXPECT_LT(Differing(lying, drawnAlone), 20) << "and looks as its fallen model drawn alone at its place";
}

}  // namespace
