// Dummy hiding places on the generated test stage, shot by player 0: the
// life with and without life from hits, the explosion's blast and the
// removal timer.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/job_queue/data_bank_request.h"
#include "engine/job_queue/job_que.h"
#include "game/gimmick/blast/gim_blast_task.h"
#include "game/gimmick/dummy/gim_dummy.h"
#include "game/stage/entity/entity_loader.h"
#include "game/stage/scene/scene_table.h"
#include "tests/engine/game_frame_fixture.h"
#include "tests/game/gimmick/gimmick_stage.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_stage_claims.h"

namespace {

// A dummy placed by a loader from a placement file of the data set.
class PlacedDummy {
public:
    // Writes a one-entity placement file and loads it through TEntityLoader, so the dummy is built
    // from records as a placed gimmick is. The loader becomes a child of the given parent and the
    // dummy its first child; the member is null if that child is not a CGimDummy.
    PlacedDummy(MlTask* parent, const QvVector4& at, const GimDummyDesc& d, int32_t blastDamage) {
        GimEntityDesc e;
        e.className = "CGimDummy";
        e.placement.pos[0] = at.x;
        e.placement.pos[1] = at.y;
        e.placement.pos[2] = at.z;
        e.placement.area = 3;
        e.placement.blastDamage = blastDamage;
        e.hasHide = true;
        e.hide.area = 3;
        e.parameter = GimWriteDummyParam(d);
        const std::vector<uint8_t> bytes = GimWritePlacementFile({e});
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the loader opens it. The path is relative to the working directory.
        std::ofstream("../fs/MxTestData/dummy_test.mxe", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        TEntityLoader* loader = TEntityLoader::Init(parent);
        loader->Load(ENTITY_LOADER_DIRECTORY, "dummy_test.mxe");
        dummy = dynamic_cast<CGimDummy*>(loader->GetFirstChild());
    }
    CGimDummy* dummy = nullptr;
};

// Looks at direct children only. With blasts true it counts the blast tasks, with false all the
// other children, such as hit effects.
int32_t Count(const CGimDummy* g, bool blasts) {
    int32_t n = 0;
    for (const MlTask* t = g->GetFirstChild(); t != nullptr; t = t->GetNext())
        n += (dynamic_cast<const TGimBlastTask*>(t) != nullptr) == blasts ? 1 : 0;
    return n;
}

class DummyStageTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    DummyStageTest() { m_unshaded = true; }
    void TearDown() override {
        for (int32_t bank : {SAMPLE_GIM_BANK, GIM_DUMMY_BANK}) DataBank_RequestRelease("test", bank);
        // Releases are only queued by the request, so the jobs are run before the base class takes
        // its frame down.
        CJobQue::DoAllJobs();
        GameFrameTest::TearDown();
    }
};

TEST_F(DummyStageTest, ShotsLifeExplosionAndRemoval) {
    struct Case {
        const char* what;
        GimDummyDesc desc;
        // One shot takes 10 from a dummy that loses life from hits, and the result is not held at
        // 0: a life of 1 ends at -9.
        int32_t lifeAfter;   // after one shot
        bool broken;
        int32_t blasts;
        bool keepsBody;      // after the removal timer
    } cases[] = {
        {"life 0, no life from hits: breaks at the first hit", {0, 1, 0, 0, 0.0f, 0, 0}, 0, true, 0, false},
        {"a positive life without life from hits shows hit effects only", {3, 0, 0, 1, 2.0f, 0, 0}, 3, false, 0, true},
        {"life from hits, exploding with blast size 0: a blast that never grows", {1, 2, 1, 1, 0.0f, 1, 0}, -9, true, 1, false},
        {"stays: the broken dummy keeps its body collider", {0, 0, 0, 0, 0.0f, 0, 1}, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GimmickStage stage;
        ASSERT_TRUE(stage.Start(SceneNoLookup(0, 2)));
        for (int32_t bank : {SAMPLE_GIM_BANK, GIM_DUMMY_BANK}) DataBank_RequestLoad("test", bank);
        CJobQue::DoAllJobs();
        const QvVector4 eye{0.0f, 150.0f, 200.0f, 1.0f}, aim{0.0f, 150.0f, -100.0f, 1.0f};
        ASSERT_TRUE(stage.LookAt(eye, aim));
        // The middle of the shape's block at the aim point.
        const int32_t shape = c.desc.variant;
        // The placement is worked back from the aim point: half the shape's height comes off y and
        // the shape's own shift off z. The shot then meets the block whichever variant the case
        // uses.
        PlacedDummy placed(stage.Runner().Root(),
                           {aim.x, aim.y - 0.5f * SampleDummyShapeHeight(shape), aim.z - SampleDummyShapeShift(shape), 1.0f},
                           c.desc, 25);
        CGimDummy* d = placed.dummy;
        ASSERT_NE(d, nullptr);
        // The dummy needs some frames to reach state 2 with its colliders in place; a shot fired
        // earlier could find nothing to hit.
        stage.Frames(3);
        ASSERT_EQ(d->GetDummyState(), 2);
        ASSERT_NE(d->GetHitColl(), nullptr);
        ASSERT_NE(d->GetBodyColl(), nullptr);
        // Shoot returns the collider it met, so this also shows that nothing else stood in the
        // line of fire.
        EXPECT_EQ(stage.Shoot(aim), d->GetHitColl());
        stage.Frame();
        EXPECT_EQ(d->GetLife(), c.lifeAfter);
        EXPECT_EQ(d->GetState() == 2, c.broken);
        EXPECT_EQ(d->IsVisible() == 0, c.broken) << "the broken dummy is not drawn";
        EXPECT_EQ(Count(d, true), c.blasts);
        if (c.blasts > 0) {
            // The blast may be the second child or the first, so both places are tried. A missing
            // second child is harmless, since dynamic_cast of a null pointer gives null.
            const auto* blast = dynamic_cast<const TGimBlastTask*>(d->GetFirstChild()->GetNext());
            if (blast == nullptr) blast = dynamic_cast<const TGimBlastTask*>(d->GetFirstChild());
            ASSERT_NE(blast, nullptr);
            EXPECT_EQ(blast->GetRadius(), 0.0f);
        }
        // An unbroken dummy has no removal timer to follow, so its case ends here after the hit
        // effect is counted.
        if (!c.broken) {
            EXPECT_EQ(Count(d, false), 1) << "one hit effect";
            d->ReleaseAll();
            continue;
        }
        EXPECT_EQ(d->GetHitColl(), nullptr);
        // The wait ends as soon as the state changes; 360 frames is the limit, after which the
        // check for state 3 fails.
        for (int i = 0; i < 360 && d->GetState() == 2; ++i) stage.Frame();
        EXPECT_EQ(d->GetState(), 3);
        // The keepsBody cases stay active and hold their wall collider after the timer, while the
        // others lose both.
        EXPECT_EQ(d->IsActive(), c.keepsBody);
        EXPECT_EQ(d->GetWallColl() != nullptr, c.keepsBody);
        EXPECT_NE(d->GetBodyColl(), nullptr) << "the body collider stays in both";
        // The gimmick is released while this pass's stage still exists, since the stage is
        // destroyed at the end of the loop body.
        d->ReleaseAll();
    }
}

}  // namespace
