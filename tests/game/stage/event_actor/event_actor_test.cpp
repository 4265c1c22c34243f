// The event's 2-D cut-ins: type sprites by target, actor animations started
// and ended by code with their layers and offsets, the mission pictures and
// their limit, and the advance through the animation states.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "board/backup/backup_mgr.h"
#include "game/stage/scene/scene_records.h"
#include "graphics/sprite/data/hy_spr_scene.h"
#include "graphics/sprite/player/spr_player.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "tests/game/stage/event/event_scene_fixture.h"
#include "tools/formats/common_spr_bank.h"
#include "tools/formats/spr_art.h"

namespace {

constexpr int32_t kSceneNo = 2;        // the first story mission: three actors
constexpr int32_t kMissionBank = 238;  // its cast: actors 0 and 1
constexpr int32_t kSharedBank = 206;   // actor 2
constexpr int32_t kPictureBank = 247;  // stage 0, type 1's pictures (item 6)

// A scene of the art with its three animations (entry 10, hold 60, exit 10
// frames), or only the first two.
std::vector<uint8_t> ArtScene(bool twoAnimations) {
    SprArtDesc d;
    d.pieces = {{"", 0.0f, 0.0f, 16.0f, 16.0f, 1.0f, SPR_WHITE}};
    SprSceneDesc scene = SprArtScene(d);
    if (twoAnimations) scene.animations.resize(2);
    return SprWriteScene(scene);
}

class EventActorTest : public EventSceneTest {
protected:
    void SetUp() override {
        EventSceneTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // At the items the scene table names: actor 0 a texture, a list and
        // three scenes; actor 1 a texture, a list and two scenes of two
        // animations each.
        constexpr int a = MISSION_BANK_CAST_A, b = MISSION_BANK_CAST_B;
        std::vector<SprArtItem> mission = {{a, "HTEX", SprArtTexture()},
                                           {a + 1, "HCSC", SprWriteTexList(SprArtTexList())}};
        for (int n : {a + 2, a + 3, a + 4}) mission.push_back({n, "HCSA", ArtScene(false)});
        mission.push_back({b, "HTEX", SprArtTexture()});
        mission.push_back({b + 1, "HCSC", SprWriteTexList(SprArtTexList())});
        for (int n : {b + 2, b + 3}) mission.push_back({n, "HCSA", ArtScene(true)});
        PutBytes(kMissionBank, SprArtBank(mission));
        // Actor 2: scenes 1-12, list 109, texture 111.
        std::vector<SprArtItem> shared;
        for (int n = 1; n <= 12; ++n) shared.push_back({n, "HCSA", ArtScene(false)});
        shared.push_back({109, "HCSC", SprWriteTexList(SprArtTexList())});
        shared.push_back({111, "HTEX", SprArtTexture()});
        PutBytes(kSharedBank, SprArtBank(shared));
        PutBytes(kPictureBank, SprArtBank({{6, "HTEX", SprArtTexture()}}));
        for (int32_t bank : {kMissionBank, kSharedBank, kPictureBank, int32_t(COMMON_SPR_BANK)}) LoadBank(bank);
    }
    void PutBytes(int32_t bank, const std::vector<uint8_t>& bytes) {
        std::ofstream out(m_dir.File("fs/test/" + std::string(DataBank_GetName(bank)) + ".bnk"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_TRUE(out.good());
    }
    // The last set-up as the event scene leaves it: player 0's type, the stage.
    static void Setup(int32_t type, int32_t stage = 0) {
        EventSetupSetLast({nullptr, 0, 0, type, 0, -1, stage});
        TEventActor::Setup(0, 2, kSceneNo, 6);
    }
    static void AdvanceFrames(int32_t n) {
        for (int32_t i = 0; i < n; ++i) TEventActor::Advance();
    }
};

TEST_F(EventActorTest, TheTargetChoosesTheTypeSprite) {
    AddChara(0, 4);
    const int32_t types[] = {4, 2};
    TEventActor::LoadTypeSprites(2, types);
    TEventActor::SetTarget(100, 0);
    EXPECT_EQ(TEventActor::GetTarget(), 4);
    EXPECT_EQ(TEventActor::IsTypeShown(), 1);
    ASSERT_NE(TEventActor::GetTypePlayer(4), nullptr);
    EXPECT_EQ(TEventActor::GetTypePlayer(4)->GetAnimLength(), int32_t(CommonSprTypeFrames(6)));  // item 6
    EXPECT_EQ(TEventActor::GetTypePlayer(4)->GetLayer(), TEventActor::kTypeLayer);
    EXPECT_EQ(TEventActor::GetTypePlayer(2)->GetAnimLength(), int32_t(CommonSprTypeFrames(4)));
    EXPECT_EQ(TEventActor::GetTypePlayer(3), nullptr);

    // A target that names no type, or an empty player slot: drawn on, nothing drawn.
    HyDrawContext* pass = RenderPassMgr_Get(RENDER_PASS_SPRITE);
    ASSERT_NE(pass, nullptr);
    for (int32_t target : {50, 200}) {
        TEventActor::Reset();
        TEventActor::SetTarget(target, 0);
        EXPECT_EQ(TEventActor::GetTarget(), -1) << target;
        EXPECT_EQ(TEventActor::IsTypeDrawn(), 1) << target;
        const int32_t before = pass->PacketCount();
        TEventActor::Advance();
        TEventActor::Draw();
        EXPECT_EQ(pass->PacketCount(), before) << target;
    }
    TEventActor::SetTarget(4, 0);
    const int32_t before = pass->PacketCount();
    TEventActor::Draw();
    EXPECT_GT(pass->PacketCount(), before);

    // A second load frees the first set.
    TEventActor::LoadTypeSprites(1, types + 1);
    EXPECT_EQ(TEventActor::GetTypePlayer(4), nullptr);
    EXPECT_NE(TEventActor::GetTypePlayer(2), nullptr);
}

TEST_F(EventActorTest, SetUpMakesTheScenesCastWithTheirLayers) {
    Setup(0);
    ASSERT_EQ(TEventActor::GetActorCount(), 3);
    EXPECT_EQ(TEventActor::GetAnimCount(0), 3);
    EXPECT_EQ(TEventActor::GetAnimCount(1), 2);
    EXPECT_EQ(TEventActor::GetAnimCount(2), 12);
    EXPECT_EQ(TEventActor::GetPlayer(0, 2)->GetLayer(), 8000 - 20);
    EXPECT_EQ(TEventActor::GetPlayer(1, 1)->GetLayer(), 8000 - 10 - 120);
    EXPECT_EQ(TEventActor::GetPlayer(2, 11)->GetLayer(), 8000 - 110 - 240);
    EXPECT_EQ(TEventActor::GetPlayer(0, 3), nullptr);
    EXPECT_EQ(TEventActor::GetState(0, 0), TEventActor::kOff);
    TEventActor::Release();
    EXPECT_EQ(TEventActor::GetActorCount(), 0);
    EXPECT_EQ(TEventActor::GetPlayer(0, 0), nullptr);
}

TEST_F(EventActorTest, CodeTwentyOneTwiceTakesTheNextLayersEachTime) {
    Setup(1);
    TEventActor::StartAnimations(21, 200001, 0.0f, 0.0f);
    EXPECT_EQ(TEventActor::GetPlayer(2, 1)->GetLayer(), 7760);
    EXPECT_EQ(TEventActor::GetPlayer(2, 7)->GetLayer(), 7750);
    TEventActor::StartAnimations(21, 200001, 0.0f, 0.0f);
    EXPECT_EQ(TEventActor::GetPlayer(2, 1)->GetLayer(), 7740);
    EXPECT_EQ(TEventActor::GetPlayer(2, 7)->GetLayer(), 7730);
    EXPECT_EQ(TEventActor::GetState(2, 1), TEventActor::kEntering);
    EXPECT_EQ(TEventActor::GetState(2, 7), TEventActor::kEntering);
    EXPECT_EQ(TEventActor::GetState(2, 0), TEventActor::kOff);
}

TEST_F(EventActorTest, OffsetsAreHalvedOnANarrowScreen) {
    struct Case {
        uint32_t width, height;
        float x, y;
    };
    const Case cases[] = {{640, 480, 50.0f, 25.0f}, {1280, 768, 100.0f, 50.0f}};
    for (const Case& c : cases) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(c.width, c.height);
        Setup(1);
        TEventActor::StartAnimations(20, 0, 100.0f, 50.0f);
        for (int32_t j : {0, 6}) {
            float x = 0.0f, y = 0.0f;
            TEventActor::GetOffset(2, j, &x, &y);
            EXPECT_EQ(x, c.x) << c.width << " position " << j;
            EXPECT_EQ(y, c.y) << c.width << " position " << j;
        }
        TEventActor::Release();
    }
    CBackupMgr::Destroy();
    CBackupMgr::Create(kW, kH);
}

TEST_F(EventActorTest, AnimationsRunThroughTheirStatesAndOnlyLongScenesEnd) {
    Setup(1);
    TEventActor::StartAnimations(10, 0, 0.0f, 0.0f);
    TEventActor::StartAnimations(22, 0, 0.0f, 0.0f);  // positions 2 and 8
    EXPECT_EQ(TEventActor::GetState(1, 0), TEventActor::kEntering);
    AdvanceFrames(11);  // past the entry animation's 10 frames
    EXPECT_EQ(TEventActor::GetState(2, 2), TEventActor::kPlaying);
    EXPECT_EQ(TEventActor::GetPlayer(2, 2)->GetAnimation(), 1);
    // Scenes of two animations are not ended; the others play their exit.
    TEventActor::EndAnimations(10);
    TEventActor::EndAnimations(22);
    EXPECT_EQ(TEventActor::GetState(1, 0), TEventActor::kPlaying);
    EXPECT_EQ(TEventActor::GetState(2, 2), TEventActor::kLeaving);
    EXPECT_EQ(TEventActor::GetPlayer(2, 8)->GetAnimation(), 2);
    AdvanceFrames(11);
    EXPECT_EQ(TEventActor::GetState(2, 2), TEventActor::kDone);
    EXPECT_EQ(TEventActor::GetState(2, 8), TEventActor::kDone);
    // EndActor finishes every animation of the actor at once.
    TEventActor::EndActor(1);
    EXPECT_EQ(TEventActor::GetState(1, 0), TEventActor::kDone);
    EXPECT_EQ(TEventActor::GetState(1, 1), TEventActor::kDone);
}

TEST_F(EventActorTest, MissionPicturesAttachUpToTenAndOnlyWhereTheyResolve) {
    Setup(1);  // stage 0, type 1: ids 200001..200003 on surfaces 0..2
    struct Case {
        int32_t sub;
        int32_t count;
    };
    // Surface 1 lies outside the one-surface texture; 300001 is not listed.
    const Case refused[] = {{200002, 0}, {300001, 0}};
    for (const Case& c : refused) {
        TEventActor::StartAnimations(20, c.sub, 0.0f, 0.0f);
        EXPECT_EQ(TEventActor::GetPictureCount(), c.count) << c.sub;
    }
    for (int32_t i = 1; i <= 11; ++i) {
        TEventActor::StartAnimations(20 + i % 3, 200001, 0.0f, 0.0f);
        EXPECT_EQ(TEventActor::GetPictureCount(), i < 10 ? i : 10) << i;
    }
    const CSprPlayer::TrackOverride* o = TEventActor::GetPlayer(2, 6)->GetTrackOverride(0);
    ASSERT_NE(o, nullptr);
    EXPECT_NE(o->texture, nullptr);
    EXPECT_EQ(TEventActor::GetPlayer(2, 0)->GetTrackOverride(0)->texture, nullptr);
    // Types without pictures attach nothing.
    TEventActor::Release();
    Setup(6);
    TEventActor::StartAnimations(20, 200001, 0.0f, 0.0f);
    EXPECT_EQ(TEventActor::GetPictureCount(), 0);
}

TEST_F(EventActorTest, EndingCodeTwoTurnsTheCameraOffAndEndsTheCurrentEvent) {
    Setup(0);
    const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
    auto* event = new TEventScene(m_root, 6, -1, -1.0f, &setup, 0, 0);
    EXPECT_EQ(TEventActor::GetCurrentEvent(), event);
    TEventActor::EnableCamera();
    TEventActor::StartAnimations(2, 0, 0.0f, 0.0f);
    EXPECT_EQ(TEventActor::GetState(0, 0), TEventActor::kEntering);
    TEventActor::EndAnimations(2);
    EXPECT_EQ(TEventActor::IsCameraEnabled(), 0);
    EXPECT_EQ(TEventActor::GetState(0, 0), TEventActor::kLeaving);
    EXPECT_EQ(TEventScene::GetState(event), 1);
    event->Kill();
    m_tasks->DeleteKilled();
    EXPECT_EQ(TEventActor::GetCurrentEvent(), nullptr);
}

}  // namespace
