// The warehouse rock wall on the sample warehouse bank: shots recorded on
// its pieces' and base's gun-hit colliders by fighters of either area, the
// knocked-out pieces' falling debris, and the one collapse
// with its two blasts.
#include <gtest/gtest.h>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/fighter/zp/zp.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/damage/gim_hit_effect.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/rock_wall/gim_rock_wall_piece.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/gimmick/cover_fixture.h"
#include "tests/game/gimmick/gim_hit_fakes.h"
#include "tools/formats/sample_rock_wall.h"

namespace {

// Places a wall, puts hits on its colliders, steps frames and then reads lives, states, cues and
// child tasks. The hits are recorded between frames and take effect in the next one, so the cases
// shoot first, run a frame and only then check. A hit on a piece can reach the wall through that
// piece, while a hit on the base goes to the wall directly; either way the wall's life reaching 0
// or less starts the collapse. Tests that loop over cases rebuild the task tree after each one,
// because a wall that has been hit cannot serve the next case.
constexpr int32_t kBlastDamage = 30;

class RockWallShotTest : public CoverTest {
protected:
    std::vector<int32_t> Banks() const override { return {475}; }
    void WriteBanks() override { ASSERT_TRUE(SampleWarehouseBankWrite(m_dir.Path(), true)); }

    // A warehouse wall (variant 0) of area 1 at (0, 0, 100), its hide point
    // 20 behind it.
    CGimRockWall* PlaceWall(int32_t life) {
        // The two parameter words are the life and the variant. Variant 0 reads bank 475, the one
        // Banks() asks for, so changing one means changing the other.
        GimEntityDesc e = Entity("CGimRockWall", {life, 0});
        e.placement.blastDamage = kBlastDamage;
        // The hide point at z 80 against the wall at z 100 fixes which side is behind; the far
        // blast expected at z 120 follows from it.
        e.hide.hidePoint[2] = 80.0f;
        auto* wall = PlaceOne<CGimRockWall>(e, 3);
        // Null stands for a failed placement or a wall not in state 2, so each caller asserts on
        // the result before using it.
        if (wall == nullptr || wall->GetWallState() != 2) return nullptr;
        Frame();  // the pieces' colliders
        return wall;
    }
    // The sample gives the piece's front point relative to the wall, so the wall's z of 100 is
    // added; x and y need no shift because the wall stands at 0 there.
    static QvVector4 Front(int32_t row) {
        float p[3];
        SampleRockWallPieceFront(row, p);
        return {p[0], p[1], p[2] + 100.0f, 1.0f};
    }
    static int32_t Handle(const CZp* shooter) { return shooter != nullptr ? shooter->GetHandle() : kNoShooter; }
    // The order of the children is kept, and the collapse test relies on it: the near blast comes
    // first and the far one last.
    static std::vector<const TGimBlastTask*> Blasts(const MlTask* under) {
        std::vector<const TGimBlastTask*> out;
        for (const TGimBlastTask* b : Children<TGimBlastTask>(under)) out.push_back(b);
        return out;
    }
    static int Count(const std::vector<std::vector<uint32_t>>& frames, uint32_t cue) {
        int n = 0;
        for (const auto& f : frames) n += int(std::count(f.begin(), f.end(), cue));
        return n;
    }

    FakeFighters m_fighters;
};

TEST_F(RockWallShotTest, TheWarehouseWallStandsOnTheSampleBank) {
    CGimRockWall* wall = PlaceWall(20);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->GetPieceCount(), 64);
    EXPECT_NE(wall->GetHitColl(), nullptr) << "the base's gun-hit mesh";
    EXPECT_NE(wall->GetBodyColl(), nullptr);
    EXPECT_NE(wall->GetWallColl(), nullptr);
    for (int32_t row = 0; row < 64; ++row) {
        SCOPED_TRACE(row);
        const CGimRockWallPiece* piece = wall->GetPiece(row);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->GetPieceState(), 1);
        EXPECT_NE(piece->GetHitColl(), nullptr);
        EXPECT_EQ(piece->GetHp(), 1) << "a warehouse piece has life 1";
        EXPECT_EQ(piece->GetDebrisSpeed(), 0.5f);
    }
}

// Who shoots a piece and with what: the piece's and the wall's lives after.
TEST_F(RockWallShotTest, ShotsOnAPieceByShooterAndAttackWord) {
    // The wall is in area 1, so shooter area 1 is its own side and 2 the other. The damage passed
    // on is not capped by the piece's life of 1: 7 points leave 20 - 7 = 13. Attack word 5 takes
    // 1000 instead, giving 2500 - 1000 = 1500 or 20 - 1000 = -980, and from the own area the wall
    // keeps its 20 although the piece goes.
    struct Case {
        const char* what;
        int32_t shooterArea;  // 0: nobody the character manager knows
        float damage;
        uint16_t kind;
        int32_t wallLife;
        bool pieceOut;
        int32_t wallAfter;
    } cases[] = {
        {"any damaging hit knocks a warehouse piece out", 0, 1.0f, 0, 20, true, 19},
        {"a strong hit passes all it took off the piece", 0, 7.0f, 0, 20, true, 13},
        {"a hit of less than one whole point does nothing", 0, 0.5f, 0, 20, false, 20},
        {"another area's fighter", 2, 1.0f, 0, 20, true, 19},
        {"an own-area fighter cannot finish off a piece of life 1", 1, 1.0f, 0, 20, false, 20},
        {"attack word 5: the piece goes, 1000 off the wall", 0, 1.0f, 5, 2500, true, 1500},
        {"attack word 5 from another area ends the wall", 2, 1.0f, 5, 20, true, -980},
        {"attack word 5 from its own area cannot end the wall", 1, 1.0f, 5, 20, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimRockWall* wall = PlaceWall(c.wallLife);
        ASSERT_NE(wall, nullptr);
        // Area 0 adds no fighter, and Handle then turns the null into kNoShooter.
        const CZp* shooter = c.shooterArea != 0 ? m_fighters.Add(c.shooterArea) : nullptr;
        CGimRockWallPiece* piece = wall->GetPiece(9);
        Shoot(piece->GetHitColl(), c.damage, Front(9), Handle(shooter), c.kind);
        Frame();
        EXPECT_EQ(piece->IsBroken() != 0, c.pieceOut);
        EXPECT_EQ(piece->GetPieceState(), c.pieceOut ? 2 : 1);
        EXPECT_EQ(wall->GetHp(), c.wallAfter);
        // Collapse is derived from the expected life, so among these rows only the one ending at
        // -980 may collapse.
        EXPECT_EQ(wall->IsCollapsed() != 0, c.wallAfter <= 0);
        // The sound is expected in every case, also when the piece stays standing. An empty cue
        // list is read as 0, so a missing sound fails the comparison instead of calling front() on
        // an empty vector.
        EXPECT_EQ(LastCues().empty() ? 0u : LastCues().front(), GimCue(2, 30001)) << "the piece's hit sound";
        for (int32_t row = 0; row < 64; ++row) {
            if (row != 9) {
                ASSERT_EQ(wall->GetPiece(row)->IsBroken(), 0) << row;
            }
        }
        // Wall, pieces and manager hang in the task tree, so it is killed and deleted as a whole;
        // the next PlaceWall needs the new root with a gimmick manager under it. Pointers from
        // this case are dead from here on.
        m_system.KillAll();
        m_system.DeleteKilled();
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);
    }
}

// Fighters' hits passed on by the pieces: an own-area fighter brings the
// wall down to 1 and no further; a fighter of another area finishes it.
TEST_F(RockWallShotTest, AnOwnAreaFighterStopsAtOne) {
    CGimRockWall* wall = PlaceWall(3);
    ASSERT_NE(wall, nullptr);
    const CZp* own = m_fighters.Add(1);
    const CZp* other = m_fighters.Add(2);
    const struct {
        const CZp* shooter;
        int32_t life;
    } steps[] = {{own, 2}, {own, 1}, {own, 1}, {own, 1}, {other, 0}};
    for (const auto& s : steps) {
        // Calling the wall directly skips the piece's own rule, by which an own-area hit of 1
        // would leave a piece of life 1 standing and pass nothing on. That isolates the wall's
        // limit: 3, 2, 1, then 1 again until the other fighter's hit.
        wall->DamageFromPiece(1, s.shooter->GetHandle());
        EXPECT_EQ(wall->GetHp(), s.life);
    }
    EXPECT_EQ(wall->IsAlive(), 0);
}

// (The wall's draw hides the piece's node: the warehouse stage's test.)
TEST_F(RockWallShotTest, AKnockedOutPieceFallsAsDebris) {
    CGimRockWall* wall = PlaceWall(20);
    ASSERT_NE(wall, nullptr);
    CGimRockWallPiece* piece = wall->GetPiece(12);
    Shoot(piece->GetHitColl(), 1.0f, Front(12));
    Frame();
    ASSERT_EQ(piece->IsBroken(), 1);
    // Without colliders a broken piece can take no second shot, so it cannot pass damage on to the
    // wall twice.
    EXPECT_EQ(piece->GetHitColl(), nullptr);
    EXPECT_EQ(piece->GetBodyColl(), nullptr);
    const std::vector<TGimDebrisTask*> debris = Children<TGimDebrisTask>(piece);
    ASSERT_EQ(debris.size(), 1u);
    ASSERT_NE(piece->GetDebrisObject(), nullptr);
    EXPECT_NE(piece->GetDebrisObject()->GetMotion(), nullptr) << "the fall";
    Frames(40);
    // 40 frames at speed 0.5 give 20; the tolerance of 1 leaves room for the frame in which the
    // task was created. The task pointer was fetched before those frames, so the debris must still
    // be alive here.
    EXPECT_NEAR(debris[0]->GetFrame(), 0.5f * 40.0f, 1.0f) << "the fall at half speed on the warehouse's bank";
    Shoot(wall->GetPiece(13)->GetHitColl(), 1.0f, Front(13));
    Frame();
    EXPECT_EQ(wall->GetHp(), 18) << "the next piece takes its own point off";
}

// The collapse runs once however the last damage came: a piece's shot (both
// blasts under the piece), a shot on the wall's base (both under the wall),
// a contact on the base (the far blast only).
TEST_F(RockWallShotTest, OneCollapseWithItsBlasts) {
    enum Route { kPieceShot, kBaseShot, kBaseContact };
    struct Case {
        const char* what;
        Route route;
        bool underPiece;
        bool nearBlast;
    } cases[] = {
        {"a piece deals the last damage in a frame without a wall hit", kPieceShot, true, true},
        {"a shot on the base", kBaseShot, false, true},
        {"a contact on the base", kBaseContact, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CGimRockWall* wall = PlaceWall(1);
        ASSERT_NE(wall, nullptr);
        CGimRockWallPiece* piece = wall->GetPiece(3);
        // The base is hit at z 105, 5 in front of the wall on the side away from the hide point.
        // The near blast is later compared with this z.
        const QvVector4 hit = c.route == kPieceShot ? Front(3) : QvVector4{0.0f, 2.0f, 105.0f, 1.0f};
        if (c.route == kPieceShot) Shoot(piece->GetHitColl(), 1.0f, hit);
        if (c.route == kBaseShot) Shoot(wall->GetHitColl(), 1.0f, hit);
        if (c.route == kBaseContact) Touch(hit, 3.0f, 8.0f);
        // Dropping the cues of the placement frame leaves only those of the collapse for the count
        // at the end.
        m_cues.clear();
        Frame();
        ASSERT_LE(wall->GetHp(), 0);
        EXPECT_EQ(wall->IsCollapsed(), 1);
        // The cast gives both branches of the conditional a common type; a piece pointer and a
        // wall pointer do not convert to each other.
        const MlTask* parent = c.underPiece ? static_cast<const MlTask*>(piece) : wall;
        const std::vector<const TGimBlastTask*> blasts = Blasts(parent);
        ASSERT_EQ(blasts.size(), c.nearBlast ? 2u : 1u);
        // The other possible parent must hold none, which catches a collapse started twice, once
        // by the piece and once by the wall.
        EXPECT_TRUE(Blasts(c.underPiece ? static_cast<const MlTask*>(wall) : piece).empty());
        if (c.nearBlast) {
            EXPECT_EQ(blasts[0]->GetRadius(), 15.0f);
            EXPECT_EQ(blasts[0]->GetLifetime(), 24.0f) << "25, one frame run";
            EXPECT_EQ(blasts[0]->GetCentre()->z, hit.z) << "at the hit";
        }
        // Beyond the wall, away from its hide point: (0, 0, 100) + (0, 0, 20).
        const TGimBlastTask* far = blasts.back();
        EXPECT_EQ(far->GetRadius(), 30.0f);
        EXPECT_EQ(far->GetLifetime(), 29.0f) << "30, one frame run";
        EXPECT_EQ(far->GetCentre()->x, 0.0f);
        EXPECT_EQ(far->GetCentre()->y, 0.0f);
        EXPECT_EQ(far->GetCentre()->z, 120.0f);
        // 70 frames outlast the 60-frame timer and the longer blast's 30, so a second collapse
        // sound within that time would be counted too.
        Frames(70);
        EXPECT_EQ(Count(m_cues, GimCue(2, 30002)), 1) << "one collapse sound";
        EXPECT_EQ(wall->GetState(), 3) << "the 60-frame timer ran out";
        EXPECT_TRUE(wall->IsActive()) << "the wall stays on the stage";
        m_system.KillAll();
        m_system.DeleteKilled();
        m_root = new MlTask(&m_system);
        GimMgrCreate(m_root);
    }
}

}  // namespace
