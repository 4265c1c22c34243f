// Placed gimmicks: the placement record decoded at its offsets, registration
// in file order, and entities whose records are missing or short.
#include <cmath>
#include <limits>

#include "tests/game/stage/entity/placement_fixture.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/sample_placement_files.h"

namespace {

const CGimBase* At(int32_t i) { return GimMgrGetAt(i); }

}  // namespace

TEST_F(PlacementTest, PlacementRecordDecoded) {
    GimEntityDesc e;
    e.className = "CGimDrum";
    e.placement.pos[0] = 10.5f;
    e.placement.pos[1] = -2.0f;
    e.placement.pos[2] = 300.0f;
    e.placement.rotation[0] = 10.0f;
    e.placement.rotation[1] = -45.5f;
    e.placement.rotation[2] = 359.9f;
    e.placement.scale[0] = 2.0f;
    e.placement.alive = 0;
    e.placement.active = 1;
    e.placement.area = 2;
    e.placement.blastDamage = 40;
    e.placement.routeKind = 3;
    // A drum takes its hide record (whose area it answers) and its life.
    e.hasHide = true;
    e.hide.area = 2;
    e.parameter = GimWriteParameterWords({10});
    LoadBytes(GimWritePlacementFile({e}));
    ASSERT_EQ(GimMgrGetCount(), 1);
    CGimBase* g = GimMgrGetAt(0);
    EXPECT_EQ(g->IsPlaced(), 1);
    EXPECT_EQ(g->GetPosition()->x, 10.5f);
    EXPECT_EQ(g->GetPosition()->z, 300.0f);
    EXPECT_EQ(g->GetPosition()->w, 1.0f);
    EXPECT_EQ(g->GetRotX(), 1820);    // 1820.44
    EXPECT_EQ(g->GetRotY(), -8283);   // -8283.02, truncated toward zero
    EXPECT_EQ(g->GetRotZ(), 65517);   // 65517.8
    EXPECT_EQ(g->GetScale().x, 2.0f);
    EXPECT_EQ(g->GetScale().y, 1.0f);
    EXPECT_FALSE(g->IsAlive());
    EXPECT_TRUE(g->IsActive());
    EXPECT_EQ(g->GetAreaNo(), 2);
    EXPECT_EQ(g->GetBlastDamage(), 40);
    EXPECT_EQ(g->GetRouteKind(), 3);
    g->SetActive(0);
    EXPECT_FALSE(g->IsActive());
}

// Any float a placement file holds converts: a turn or more wraps (the same
// angle), huge values stay in range, and a non-finite one reads as 0 with a message.
TEST_F(PlacementTest, RotationsOfAnySizeConvertAndNonFiniteOnesAreRefused) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float degrees;
        int32_t angle;
        bool message;
    };
    const Case cases[] = {
        {370.0f, 1820, false},     // 10 degrees, one turn on
        {-730.0f, -1820, false},   // -10 degrees, two turns back
        {1.0e30f, int32_t(std::fmod(1.0e30f, 360.0f) * 182.04445f), false},
        {nan, 0, true},
        {inf, 0, true},
        {-inf, 0, true},
    };
    for (const Case& c : cases) {
        GimEntityDesc e;
        e.className = "CGimDrum";
        e.placement.rotation[1] = c.degrees;
        e.hasHide = true;
        e.parameter = GimWriteParameterWords({10});
        DebugCapture capture;
        LoadBytes(GimWritePlacementFile({e}));
        ASSERT_GE(GimMgrGetCount(), 1) << c.degrees;
        const CGimBase* g = GimMgrGetAt(GimMgrGetCount() - 1);
        EXPECT_EQ(g->GetRotY(), c.angle) << c.degrees;
        EXPECT_GE(g->GetRotY(), -65536) << c.degrees;
        EXPECT_LE(g->GetRotY(), 65536) << c.degrees;
        EXPECT_EQ(capture.Text().find("placement rotation 1 is not a number") != std::string::npos, c.message)
            << c.degrees << ": " << capture.Text();
    }
}

TEST_F(PlacementTest, GimmicksRegisterInFileOrder) {
    std::vector<GimEntityDesc> entities;
    for (const char* name : {"CGimWoodenBox", "CGimHidePosition", "CGimPump", "CGimCar"}) {
        GimEntityDesc e;
        e.className = name;
        e.placement.pos[0] = float(entities.size());
        entities.push_back(e);
    }
    LoadBytes(GimWritePlacementFile(entities));
    ASSERT_EQ(GimMgrGetCount(), 4);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(At(i)->GetClassName(), entities[size_t(i)].className.c_str());
        EXPECT_EQ(At(i)->GetPosition()->x, float(i));
    }
}

// A record shorter than 208 bytes, or none, leaves the gimmick inert.
TEST_F(PlacementTest, ShortOrMissingRecordRefused) {
    struct Case {
        const char* what;
        std::vector<uint32_t> nodes;
        std::vector<std::vector<uint8_t>> data;
    };
    const Case cases[] = {
        {"short", {0}, {std::vector<uint8_t>(100, 0)}},
        {"null data", {0}, {{}}},
        {"no node", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MxeWriterInput input;
        input.entities.push_back({"CGimDrum", c.nodes});
        input.nodes = c.data;
        DebugCapture capture;
        TEntityLoader* loader = LoadBytes(MxeWrite(input));
        ASSERT_EQ(GimMgrGetCount(), 1);
        CGimBase* g = GimMgrGetAt(0);
        EXPECT_TRUE(capture.Contains("CGimDrum: entity without its records"));
        EXPECT_EQ(g->GetPlacement(), nullptr);
        EXPECT_EQ(g->IsReady(), 1);
        EXPECT_FALSE(g->IsActive());
        EXPECT_EQ(g->IsVisible(), 0);
        EXPECT_EQ(g->GetAreaNo(), 0);
        EXPECT_EQ(g->GetAreaPoint(), nullptr);
        g->SetActive(1);  // nothing to write
        EXPECT_FALSE(g->IsActive());
        delete loader;
        EXPECT_EQ(GimMgrGetCount(), 0);
    }
}

// End to end on the sample data's generated stages: every gimmick registers
// in file order; those breaking in one frame leave every list and are
// deleted in that frame (unless they keep their task), the others run on.
TEST_F(PlacementTest, GeneratedStagesRegisterAndBreak) {
    for (const auto& [name, bytes] : SamplePlacementFiles()) {
        if (name != "mid_7_02.mxe" && name != "mid_0_01.mxe") continue;
        SCOPED_TRACE(name);
        TEntityLoader* loader = LoadBytes(bytes, name);
        // The warehouse props' scene follows its row with its props, the
        // missions with their rivals' hiding places.
        const int32_t others = int32_t(SampleMachineCount(name) + SampleRivalHideCount(name));
        ASSERT_EQ(GimMgrGetCount(), 3 + others);
        // File order: the static model first (not a gimmick), then x = -150, -50, 50.
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(At(i)->GetPosition()->x, -150.0f + 100.0f * float(i));
            EXPECT_EQ(At(i)->GetParent(), loader);
        }
        CGimBase* kept = GimMgrGetAt(1);
        CGimBase* const broken[2] = {GimMgrGetAt(0), GimMgrGetAt(2)};
        // A drum keeps its task when it leaves the lists.
        const int deleted = (GimMgrGetAt(0)->KeepsTask() == 0) + (GimMgrGetAt(2)->KeepsTask() == 0);
        GimMgrGetAt(0)->RequestBreak();
        GimMgrGetAt(2)->RequestBreak();
        const int before = Children(loader);
        m_system.RunPrepare();
        m_system.RunMain();
        m_system.RunFinish();
        m_system.DeleteKilled();
        EXPECT_EQ(Children(loader), before - deleted);
        EXPECT_EQ(GimMgrGetCount(), 1 + others);
        EXPECT_EQ(GimMgrGetAt(0), kept);
        for (int32_t k = 1; k <= 3; ++k)
            for (int32_t i = 0; i < GimMgrGetAreaCount(k); ++i)
                for (CGimBase* b : broken) EXPECT_NE(GimMgrGetInArea(k, i), b);
        delete loader;
    }
}
