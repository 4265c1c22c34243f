// The motion player on writer-made bodies and motions: loops and holds,
// clamped frames, the cross-fade, track-0 starts against other tracks, the
// common bank's retargeting, root travel and heading, the three blend rules
// against poses worked by hand, the checks of the set-up row, listeners.
#include <gtest/gtest.h>

#include <cmath>

#include "game/chara/motion/motion_player.h"
#include "game/collision/angle/game_angle.h"
#include "graphics/lib/math/qv_angle.h"
#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "graphics/objects/pose/hy_pose.h"
#include "tests/game/chara/motion/motion_bank_fixture.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/support/debug_capture.h"

namespace {

using namespace MotionFixture;

// Runs a CMotionPlayer frame by frame and checks what it leaves in its tracks, poses and matrices.
// A test builds a player from a set-up record, starts a request on a track, advances it with
// Update or Frames and reads the results back through getters. Tracks run from 0 to 7: track 0
// gives the root values and the node matrices, while track 7 holds the pose a cross-fade starts
// from. Links and blend settings are set before the Update that applies them. At speed 1 an update
// moves a motion by one frame, so the expected numbers can be counted by hand.
class MotionPlayerTest : public Banks {};

// Returns a reference into the track's pose, not a copy, so a value that must outlast a later
// update has to be copied out. GetTrack gives null outside 0 to 7, which is not checked here.
const QvPose& PoseOf(const CMotionPlayer& p, int32_t track, int32_t node) {
    return p.GetTrack(track)->pose->poses[node];
}

TEST_F(MotionPlayerTest, LoopsWrapByTheEndFrameAndLimitedMotionsHold) {
    struct Case {
        const char* name;
        int32_t loops;
        float speed;
        int frames;
        float frame;
        int wrapped, loopsDone, idle;
    } const cases[] = {
        {"loop count 2: the first end wraps (12 - 10)", 2, 3.0f, 4, 2.0f, 1, 1, 0},
        {"loop count 2: the second end holds at speed 0", 2, 3.0f, 7, 10.0f, 0, 2, 1},
        {"endless: every end wraps", 0, 3.0f, 7, 1.0f, 1, 2, 0},
        {"a negative step clamps to 0 and counts no loop", 1, -2.0f, 3, 0.0f, 0, 0, 0},
    };
    auto player = MakePlayer();
    // The cases share one player, so each Play must also reset the wrap flag, the loop count and
    // the rest state that the case before left on track 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MotionRequest r = Request(kStand, c.loops);
        player->Play(&r, 2);
        player->SetTrackPlaySpeed(c.speed, 2);
        // At speed 3 the frames run 3, 6, 9, then 12, which wraps to 2. Three more give 5, 8 and
        // 11: with loop count 2 that second end is the last and holds at 10, while an endless
        // motion wraps again to 1.
        Frames(*player, c.frames);
        EXPECT_FLOAT_EQ(player->GetTrackFrame(2), c.frame);
        // The flag covers the latest update alone: in the second case the wrap of update 4 is gone
        // by update 7, while the loop count still includes it.
        EXPECT_EQ(player->HasTrackWrapped(2), c.wrapped);
        EXPECT_EQ(player->GetTrackLoopCount(2), c.loopsDone);
        EXPECT_EQ(player->IsTrackIdle(2), c.idle);
        EXPECT_EQ(player->IsTrackEndless(2), c.loops == 0 ? 1 : 0);
    }
}

TEST_F(MotionPlayerTest, FadeModeTwoWeighsBySineAndEndsInTheEleventhFrame) {
    auto player = MakePlayer();
    const MotionRequest r = Request(kStand);
    player->Play(&r, 0);
    player->SetBlendTime(10.0f);
    EXPECT_FLOAT_EQ(player->GetFadeTime(), 10.0f);
    player->Update();
    // One of ten frames has passed, so 0.9 of the fade remains: 0.9 x 0x4000, a quarter turn, is
    // 14745.6, cut to 14745.
    EXPECT_FLOAT_EQ(player->GetFadeRatio(), qvSin(14745));
    EXPECT_FLOAT_EQ(player->GetTrack(7)->blendWeight, qvSin(14745));
    EXPECT_EQ(player->GetTrack(7)->blendMode, MotionTrack::kInterpolate);
    Frames(*player, 9);
    EXPECT_FLOAT_EQ(player->GetFadeTime(), 10.0f);  // remaining 0: not below it yet
    EXPECT_FLOAT_EQ(player->GetFadeRatio(), 0.0f);
    // The end is noticed one update late: the tenth leaves a remaining time of exactly 0, and only
    // the eleventh goes below it, which clears the fade time and switches track 7 off.
    player->Update();
    EXPECT_FLOAT_EQ(player->GetFadeTime(), 0.0f);
    EXPECT_EQ(player->GetTrack(7)->blendMode, MotionTrack::kBlendNone);

    player->SetFade(1, 0.0f);  // not above 0: one frame
    EXPECT_FLOAT_EQ(player->GetFadeTime(), 1.0f);
}

TEST_F(MotionPlayerTest, OnlyATrackZeroStartSnapshotsClearsTheFadeAndSetsTheFlag) {
    struct Case {
        int32_t track;
        int restarted;
        bool snapshot;
        float fadeAfter;
    } const cases[] = {{3, 0, false, 10.0f}, {0, 1, true, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.track);
        auto player = MakePlayer();
        // Despite their names, walk holds kBlendA and stand holds kBlendB. Node 4 of kBlendA
        // moves, so its x of 2 marks the snapshot in track 7.
        const MotionRequest walk = Request(kBlendA), stand = Request(kBlendB);
        player->Play(&walk, 0);
        player->SetTrackPlaySpeed(5.0f, 0);
        player->Update();  // track 0's node 4 at (2, 0, 0)
        // The Play on track 0 above set the restart flag and Update does not clear it; without
        // this line the track 3 case would read 1.
        player->ClearFlag();
        // Set before the second Play to show that a start on track 0 drops a running fade. A
        // caller who wants a cross-fade into a new motion sets the time after Play.
        player->SetBlendTime(10.0f);
        const float before = PoseOf(*player, 7, 4).translation.x;
        player->Play(&stand, c.track);
        EXPECT_EQ(player->IsRestarted(), c.restarted);
        EXPECT_FLOAT_EQ(player->GetFadeTime(), c.fadeAfter);
        EXPECT_FLOAT_EQ(PoseOf(*player, 7, 4).translation.x, c.snapshot ? 2.0f : before);
        EXPECT_EQ(player->IsPlaying(&stand, c.track), 1);
        EXPECT_EQ(player->IsPlaying(&walk, 0), c.track == 0 ? 0 : 1);
    }
}

TEST_F(MotionPlayerTest, CommonBankMotionsAreRetargetedAndUnmappedNodesKeepTheBasePose) {
    struct Case {
        int32_t bank;
        float node5y;  // 7 from the motion, 1 the body's base pose
        float node3y;  // 2 the shared skeleton's rest, 1 the body's
    } const cases[] = {{kBodyBank, 7.0f, 1.0f}, {kCommonBank, 1.0f, 2.0f}};
    auto player = MakePlayer();
    // Both banks go through the same track of one player. The body bank comes first and leaves
    // node 5 at 7, so the 1 expected from the common bank also shows that an unmapped node returns
    // to the base pose instead of keeping its last value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bank);
        const MotionRequest r = Request(kBlendB, 1, c.bank);
        player->Play(&r, 1);
        player->Update();
        EXPECT_FLOAT_EQ(PoseOf(*player, 1, 5).translation.y, c.node5y);
        EXPECT_FLOAT_EQ(PoseOf(*player, 1, 3).translation.y, c.node3y);
    }
}

TEST_F(MotionPlayerTest, RootTravelAndProgress) {
    struct Case {
        int32_t motion;
        int frames;
        float progress, travel, pathLength, height;
        QvVector4 displacement;
    } const cases[] = {
        // The path sums frames 0 to 9: the step into the end frame is left out.
        {kWalk, 5, 0.5f, 10.0f, 9.1f, 0.0f, {0, 0, 1, 0}},
        {kStand, 5, 1.0f, 0.0f, 0.1f, 2.0f, {0, 0, 0, 0}},  // no travel: progress 1.0
    };
    auto player = MakePlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        const MotionRequest r = Request(c.motion);
        player->Play(&r, 0);
        Frames(*player, c.frames);
        // Progress is the share of the travel covered so far: 5 of 10 gives 0.5. A travel of 0
        // allows no such division, so it counts as complete.
        EXPECT_NEAR(player->GetRootProgress(), c.progress, 1e-5f);
        EXPECT_NEAR(player->GetRootTravel(), c.travel, 1e-5f);
        // The length includes a fixed 0.1: kStand, which goes nowhere, reads 0.1, and the nine
        // steps of 1 in kWalk give 9.1.
        EXPECT_NEAR(player->GetTrackParam(0)->pathLength, c.pathLength, 1e-4f);
        EXPECT_FLOAT_EQ(player->GetRootHeight(), c.height);
        EXPECT_NEAR(player->GetRootDisplacement()->z, c.displacement.z, 1e-5f);
        // Root mode 2: the pose keeps no root translation.
        const QvPose& root = PoseOf(*player, 0, 1);
        EXPECT_EQ(root.translation.x + root.translation.y + root.translation.z, 0.0f);
    }
}

TEST_F(MotionPlayerTest, TotalHeadingAcrossTheSeamIsAPlainIntegerSum) {
    auto player = MakePlayer();
    const MotionRequest r = Request(kTurnSeam);
    MotionPlayParam p;
    p.Init();
    // MakeParam only fills p and starts nothing, so the totals can be checked before PlayParam
    // puts it on track 0.
    player->MakeParam(&p, &r);
    // Frames 0 to 9: 0x7000 up to 0x7000 + 7373, which reads 0x10000 lower.
    EXPECT_NEAR(p.startHeading, 0x7000, 2);
    // The end heading lies one step beyond the nine that the total sums: ten steps of 819.2 make
    // 0x2000, and 0x7000 + 0x2000 = 0x9000 reads as -0x7000 in 16 signed bits.
    EXPECT_NEAR(p.endHeading, -0x7000, 2);
    EXPECT_NEAR(p.totalHeading, 7373 - 0x10000, 4);
    // Per frame the change is the 16-bit difference, across the seam too.
    player->PlayParam(&p, 0);
    player->Update();
    EXPECT_EQ(player->GetHeadingDelta(), 0);  // the first frame of a play
    // The seam at 0x8000 is 0x1000 from the start, five steps of 819.2, so these frames cross it.
    // A plain subtraction there would be off by 0x10000.
    for (int frame = 2; frame <= 8; ++frame) {
        player->Update();
        EXPECT_NEAR(player->GetHeadingDelta(), 0x333, 3) << frame;
    }
    EXPECT_LT(player->GetHeading(), 0);  // past the seam
}

TEST_F(MotionPlayerTest, BlendRulesAgainstPosesWorkedByHand) {
    // Track 1 holds kBlendA at frame 5: node 4 at (2, 0, 0) turned 0x2000,
    // against its start (1, 0, 0) turned 0x1000. Track 0 plays kBlendB:
    // node 4 at the origin, not turned.
    struct Case {
        const char* name;
        int32_t mode;
        float weight;
        int32_t mask;  // source node 4's mask
        float x;
        int32_t yaw;
    } const cases[] = {
        {"interpolate by 0.25", 1, 0.25f, 1, 0.5f, 0x800},
        {"add the change from the reference", 2, 1.0f, 1, 1.0f, 0x1000},
        {"add by half", 2, 0.5f, 1, 0.5f, 0x800},
        {"replace", 3, 0.0f, 1, 2.0f, 0x2000},
        {"a masked node is left alone", 3, 0.0f, 0, 0.0f, 0},
        {"mode 0 does nothing", 0, 1.0f, 1, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = MakePlayer();
        const MotionRequest a = Request(kBlendA), b = Request(kBlendB);
        player->Play(&b, 0);
        player->PlayAtFrame(&a, 5.0f, 1);
        // Without the freeze the update below would carry track 1 past frame 5, and the poses
        // worked out for that frame would no longer fit.
        player->FreezeTrack(1);
        // Mode 1 goes a share of the way from track 0's node to track 1's: 0.25 x 2 = 0.5 and 0.25
        // x 0x2000 = 0x800. Mode 2 adds the weighted change from the reference: 2 - 1 = 1 and
        // 0x2000 - 0x1000 = 0x1000, both halved at weight 0.5. Mode 3 takes track 1's node whole,
        // even at weight 0.
        player->SetTrackBlendMode(c.mode, 1);
        player->SetTrackBlendWeight(c.weight, 1);
        player->SetTrackNodeMask(c.mask, 4, 1);
        // The receiving track comes first, the source second: track 1 is blended into track 0.
        player->AddLink(0, 1);
        player->Update();
        const QvPose& node = PoseOf(*player, 0, 4);
        EXPECT_NEAR(node.translation.x, c.x, 1e-5f);
        EXPECT_NEAR(Math::QuatYaw(&node.rotation), c.yaw, 16);  // the library's slerp is approximate
        // The node matrices come from track 0's pose.
        ASSERT_NE(player->GetNodeMatrix(4), nullptr);
        EXPECT_NEAR(player->GetNodeMatrix(4)->m[12], c.x, 1e-4f);
    }
}

TEST_F(MotionPlayerTest, BadRowNodesAndIndicesAreIgnored) {
    struct Case {
        const char* name;
        void (*change)(MotionSetupRecord*);
        const char* message;
    } const cases[] = {
        {"root", [](MotionSetupRecord* s) { s->rootNode = 6; }, "root node 6"},
        {"heading", [](MotionSetupRecord* s) { s->headingNode = -3; }, "heading-source node -3"},
        {"counter", [](MotionSetupRecord* s) { s->headingCounterNode = 40; }, "heading-counter node 40"},
        {"face", [](MotionSetupRecord* s) { s->faceNode = 9; }, "face node 9"},
        {"variant range", [](MotionSetupRecord* s) { s->variantEnd = 52; }, "variant range 5 to 52"},
        {"map count", [](MotionSetupRecord* s) { s->nodeMapCount = 52; }, "node map of 52 entries"},
        {"map entry", [](MotionSetupRecord* s) {
             // Static because the record stores only a pointer: a plain local array would be gone
             // before MakePlayer reads the map.
             static int32_t map[kNodes] = {0, 1, 2, 3, 30, 46};
             s->nodeMap = map;
         }, "node map entry 4 (30)"},
        {"absent shadow caster and extra model", [](MotionSetupRecord* s) {
             s->shadowCaster = {kBodyBank, 30};
             s->secondExtra = {99, 0};
         }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MotionSetupRecord setup = BodySetup();
        c.change(&setup);
        // Must exist before the player, since the messages are written while the player is being
        // set up.
        DebugCapture capture(3);
        auto player = MakePlayer(setup);
        if (c.message != nullptr) {
            EXPECT_TRUE(capture.Contains(c.message)) << capture.Text();
        }
        // Taken from the common bank so that playing goes through the node map, which some of
        // these rows spoil.
        const MotionRequest walk = Request(kWalk, 1, kCommonBank);
        player->Play(&walk, 0);
        Frames(*player, 3);
        EXPECT_FLOAT_EQ(player->GetTrackFrame(0), 3.0f);
        EXPECT_EQ(player->GetNodeCount(), kNodes);
    }

    // Indices outside their ranges.
    auto player = MakePlayer();
    const MotionRequest walk = Request(kWalk);
    player->Play(&walk, 8);
    player->Play(&walk, -1);
    player->SetTrackNodeMask(0, 99, 0);
    player->SetTrackNodeMask(0, 0, 12);
    for (int i = 0; i < 20; ++i) player->AddLink(0, 1);
    EXPECT_EQ(player->GetLinkCount(), CMotionPlayer::kMaxLinks);
    // Emptied first, so that the 0 below shows the bad track being refused and not a full list.
    player->ClearLinks();
    player->AddLink(0, 9);
    EXPECT_EQ(player->GetLinkCount(), 0);
    EXPECT_EQ(player->GetNodeMatrix(kNodes), nullptr);
    EXPECT_EQ(player->GetTrack(8), nullptr);
    player->ShowNodeVariant(77, 1);
    Frames(*player, 1);

    // An empty request and a motion without a finite end.
    const MotionRequest empty = {0, 0, 0}, noEnd = Request(kNoEnd);
    player->Play(&empty, 0);
    EXPECT_EQ(player->GetTrackParam(0)->motion, nullptr);
    MotionPlayParam p;
    p.Init();
    // The motion itself is accepted, but with no finite end there are no frames to sum, so the
    // length stays at its fixed 0.1 and the heading total at 0.
    player->MakeParam(&p, &noEnd);
    EXPECT_NE(p.motion, nullptr);
    EXPECT_FLOAT_EQ(p.pathLength, 0.1f);
    EXPECT_EQ(p.totalHeading, 0);
}

TEST_F(MotionPlayerTest, AFaceMotionLoopsThenHoldsOnEveryFaceObject) {
    // A morph bank: the face quad (object 0), two targets, a weight motion
    // over frames 0 to 10.
    constexpr int32_t kFaceBank = 108;
    // Items are numbered in the order they are added: 0 the quad, 1 the morph set, 2 the weight
    // motion. The set-up row and the face request refer to them by these numbers.
    BankWriter faces;
    ASSERT_EQ(faces.AddModel(0, QuadModel(0.5f)), 1);
    MorphSetBuilder set(1);
    set.Add(QuadShift(1.0f, 0.0f));
    set.Add(QuadShift(2.0f, 0.0f));
    ASSERT_EQ(faces.AddRaw(0, "HMRT", ChunkFileWrite({MorphSetWriteChunk(set)})), 1);
    MotionBuilder weights(QV_MOTION_MORPH | QV_MOTION_PLAY_CLAMP, 0, 10);
    weights.Add<Key1>({QV_CHANNEL_MORPH_WEIGHT, QV_KEY_LINEAR, 1}, {{0, {.f = 0}}, {10, {.f = 1}}});
    ASSERT_EQ(faces.AddRaw(0, "HMMT", ChunkFileWrite({MotionWriteChunk("QKMO", weights)})), 1);
    Put(kFaceBank, faces);
    DataBank_AddRef(kFaceBank);
    ASSERT_GT(LoadFrames(kFaceBank), 0);

    MotionSetupRecord setup = BodySetup();
    setup.faceNode = 4;
    for (int32_t i = 0; i < 3; ++i) {
        setup.faces[i] = {kFaceBank, 0};
        setup.morphTargets[i] = {kFaceBank, 1};
    }
    auto player = MakePlayer(setup);
    for (int32_t i = 0; i < 3; ++i) ASSERT_NE(player->GetFace(i), nullptr);
    EXPECT_EQ(player->IsFaceMotionDone(), 1);  // no face request yet
    const MotionRequest face = {2, kFaceBank, 2};
    player->PlayFaceMotion(&face);
    struct Step {
        int frames;
        float frame;
        int done;
    } const steps[] = {{5, 5.0f, 0}, {5, 0.0f, 0}, {10, 10.0f, 1}, {3, 10.0f, 1}};
    // The steps add up to 5, 10, 20 and 23 updates. The tenth reaches the first end and wraps, 10
    // - 10 = 0. The twentieth reaches the second end, the last of two loops, so the frame holds at
    // 10 from there on.
    for (const Step& s : steps) {
        Frames(*player, s.frames);
        EXPECT_FLOAT_EQ(player->GetFaceFrame(), s.frame);
        EXPECT_EQ(player->IsFaceMotionDone(), s.done);
        for (int32_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(player->GetFace(i)->GetDrawBlock().morphFrame, s.frame);
    }
    player->SetFaceFrame(30.0f);  // clamped to the morph motion's end
    EXPECT_FLOAT_EQ(player->GetFaceFrame(), 10.0f);
    EXPECT_EQ(player->GetFaceVariant(), 0);
    // Node 4 is this row's faceNode, so choosing its variant also sets the face variant.
    player->ShowNodeVariant(4, 1);
    EXPECT_EQ(player->GetFaceVariant(), 1);
}

TEST_F(MotionPlayerTest, MaterialMotionsGiveEachPartAModelCopyAndMissingPartsAreSkipped) {
    MotionSetupRecord setup = BodySetup();
    setup.materialMotionFlag = 1;
    for (MotionItemRef& m : setup.materialMotions) m = {kBodyBank, kMaterial};
    // Set after the loop, which fills every entry and would overwrite it. A missing motion costs
    // only its own part: parts 0 and 1 are still made.
    setup.materialMotions[2] = {kBodyBank, 40};  // absent: no part object 2
    auto player = MakePlayer(setup);
    const HyResource* bankModel = DataBank_GetItem(kBodyBank, 0);
    ASSERT_NE(player->GetPart(0), nullptr);
    ASSERT_NE(player->GetPart(1), nullptr);
    EXPECT_EQ(player->GetPart(2), nullptr);
    EXPECT_NE(static_cast<const HyResource*>(player->GetPart(0)->GetModel()), bankModel);
    EXPECT_NE(player->GetPart(0)->GetModel(), player->GetPart(1)->GetModel());
    EXPECT_EQ(player->GetNodeCount(), kNodes);
    const MotionRequest walk = Request(kWalk);
    player->Play(&walk, 0);
    Frames(*player, 12);
    player->ShowNodeVariant(5, 2);
    // Part 1 receives the node matrices of the update; part 2 is skipped.
    const HyNodeMatrices* own = player->GetPart(1)->GetOwnNodeMatrices();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->matrices[4].m[13], player->GetNodeMatrix(4)->m[13]);
}

TEST_F(MotionPlayerTest, VariantNodesShowOnOnePartAndListenersTakeFreeSlots) {
    auto player = MakePlayer();
    // A part without a flag array counts as showing every node.
    auto hidden = [&](int32_t part, int32_t node) {
        const uint16_t* flags = player->GetPart(part)->GetNodeFlags();
        return flags != nullptr && (flags[node] & HY_NODE_FLAG) != 0;
    };
    EXPECT_FALSE(hidden(0, 5));
    EXPECT_TRUE(hidden(1, 5));
    EXPECT_TRUE(hidden(2, 5));
    player->ShowNodeVariant(5, 2);
    EXPECT_TRUE(hidden(0, 5));
    EXPECT_FALSE(hidden(2, 5));

    std::vector<std::unique_ptr<CMotionListener>> listeners;
    // There are eight slots: listeners 0 to 7 register, and the ninth is still built but has a
    // null player.
    for (int i = 0; i < 9; ++i) listeners.push_back(std::make_unique<CMotionListener>(player.get()));
    EXPECT_EQ(listeners[7]->GetPlayer(), player.get());
    EXPECT_EQ(listeners[8]->GetPlayer(), nullptr);  // a ninth is not registered
    // Destroying a listener gives its slot back, which lets the next one register.
    listeners[0].reset();
    CMotionListener again(player.get());
    EXPECT_EQ(again.GetPlayer(), player.get());
    // The player goes first while listeners still point to it, so it has to clear their pointers;
    // otherwise they would be left with a dangling one.
    player.reset();
    EXPECT_EQ(again.GetPlayer(), nullptr);
    EXPECT_EQ(listeners[3]->GetPlayer(), nullptr);
}

}  // namespace
