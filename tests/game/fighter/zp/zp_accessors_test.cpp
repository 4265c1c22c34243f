// The character's accessors: part adjustments on variant nodes, bone and
// part matrices, placing by a world matrix, targeting and fade visibility,
// listeners, area gimmicks and the side search, situations of others, the
// effect tasks' requests and the attachment slots without a cached scene.
#include <gtest/gtest.h>

#include "game/chara/chara_mgr/chara_mgr.h"
#include "game/chara/controller/controller.h"
#include "game/collision/listener/listener_link.h"
#include "game/fighter/effect/zp_effect.h"
#include "game/gimmick/base/gim_base.h"
#include "tests/support/test_hide_place.h"
#include "graphics/objects/object/hy_object.h"
#include "tests/game/fighter/zp/zp_fixture.h"
#include "tests/support/standing_crane.h"

namespace {

using namespace ZpFixture;
using namespace ZpAction;

// Reports not visible, whatever else holds, so that a test can switch off the controller's part of
// the targeting check.
class HiddenController : public CController {
public:
    HiddenController() : CController(nullptr) {}
    int32_t GetVisibility() const override { return 0; }
};

// Replaces the type's answers with plain fields that a test can change between frames, and opens
// protected state through small setters. Values set this way act when the character next reads
// them, often in the next Frame.
class AccessZp : public LoggingZp {
public:
    using LoggingZp::LoggingZp;

    int32_t variantPart = -1;  // the part whose zone shows on node 5
    int fades = 0;
    int32_t situation = 0;
    bool secondEffect = false;

    int32_t GetVariantNode(int32_t part) const override { return part == variantPart ? 5 : -1; }
    int UsesFade() const override { return fades; }
    int32_t GetSituation() const override { return situation; }
    // The set-up is static because its address is returned. With the flag clear the base class
    // answers, which by default means no second effect.
    const ZpEffectSetup* GetSecondEffectSetup() const override {
        static const ZpEffectSetup kFade = {133, 1, 15.0f, 15.0f};
        return secondEffect ? &kFade : CZp::GetSecondEffectSetup();
    }
    void SetWound(int32_t zone, int32_t level) { m_woundLevel[zone] = level; }
    void SetExposure(int32_t on) { m_exposure = on; }
    void SetFade(float value) { m_fade = value; }
    // The pointer owns its controller, so the character's former one is deleted here and cannot be
    // put back.
    void HideFromController() { m_controller.reset(new HiddenController); }
    // Sends through the character's own handle, the key that its listeners are registered under.
    void Announce(int32_t value) { m_listeners.Notify(m_handle, value); }
};

// Keeps the last value and the number of calls, so a test can tell a missing call from a repeated
// one.
class Counter : public CListenerLink {
public:
    void* Notify(int32_t, int32_t value) override {
        last = value;
        ++count;
        return nullptr;
    }
    int count = 0;
    int32_t last = 0;
};

class ZpAccessors : public ZpTest {
protected:
    // Order matters: secondEffect has to be set before OnCreate and Reset, since the effect tasks
    // are in place when this returns. Calls made inside the CZp constructor would not reach
    // AccessZp's overrides at all. Request 12 starts the character in BaseWait.
    AccessZp* MakeAccess(bool secondEffect = false, int32_t side = 0) {
        auto* zp =
            new AccessZp(m_root, {0, 0, 0, side, 1, 0, 0}, MotionFixture::BodySetup(), &kTypeTable);
        zp->secondEffect = secondEffect;
        zp->OnCreate();
        zp->Reset(Start(12));
        return zp;
    }
    // The action state id entered at the next frame.
    void Enter(AccessZp* zp, int32_t request) {
        // The request only waits until the machine's step, so the new state holds after the Frame
        // and not before.
        zp->RequestDefault(request);
        Frame();
    }
};

// The part must exist, as it is not tested for null. A part without node flags counts as not
// hidden.
bool HiddenOn(CZp* zp, int32_t part, int32_t node) {
    const uint16_t* flags = zp->GetMotionPlayer()->GetPart(part)->GetNodeFlags();
    return flags != nullptr && (flags[node] & HY_NODE_FLAG) != 0;
}

TEST_F(ZpAccessors, WoundLevelsPickThePartModelOfTheirVariantNodeEveryFrame) {
    AccessZp* zp = MakeAccess();
    ASSERT_NE(zp->GetMotionPlayer()->GetPart(2), nullptr);
    // variantPart is still -1, so no part has a node and the wound level alone changes nothing.
    zp->SetWound(3, 2);
    Frame();
    EXPECT_FALSE(HiddenOn(zp, 0, 5)) << "no type node: nothing changes";
    zp->variantPart = 3;
    Frame();
    // The two part models swap node 5: part 0 hides it while part 2 shows it. After the reset the
    // level is 0 again and the roles turn round.
    EXPECT_TRUE(HiddenOn(zp, 0, 5));
    EXPECT_FALSE(HiddenOn(zp, 2, 5)) << "wound level 2 shows part model 2";
    zp->Reset(Start(12));  // clears the wound levels
    Frame();
    EXPECT_FALSE(HiddenOn(zp, 0, 5));
    EXPECT_TRUE(HiddenOn(zp, 2, 5));
}

TEST_F(ZpAccessors, BoneAndPartMatricesAndPlacingByAWorldMatrix) {
    AccessZp* zp = MakeAccess();
    QvMatrix frame = kQvMtxIdentity;
    frame.m[12] = 100.0f;  // coordinate frame 1 moved along x
    // The manager has to exist before the coordinate frame is written and the character is put in
    // it.
    ASSERT_NE(CCharaMgr::Create(m_root), nullptr);
    CCharaMgr::SetCharaMatrix(1, frame);
    zp->SetFrameIndex(1);
    QvMatrix world = kQvMtxIdentity;
    world.m[12] = 3.0f;
    world.m[13] = 4.0f;
    world.m[14] = 5.0f;
    // The world x of 3 is converted into frame 1, which lies at 100, so the character stores 3 -
    // 100 = -97. Reading the world position adds the 100 back.
    zp->SetWorldTransform(&world);
    QvVector4 at;
    zp->GetWorldPosition(&at);
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 4.0f, 1e-4f);
    EXPECT_NEAR(at.z, 5.0f, 1e-4f);
    EXPECT_NEAR(zp->GetLocalPosition()->x, -97.0f, 1e-4f) << "kept in the character's frame";
    // Runs a frame so that the skeleton's node matrices are posed before they are compared.
    Frame();

    const QvMatrix* node = zp->GetMotionPlayer()->GetNodeMatrix(2);
    ASSERT_NE(node, nullptr);
    QvMatrix local;
    zp->GetBoneLocalMatrix(&local, 2);
    EXPECT_EQ(local.m[13], node->m[13]);
    QvVector4 localPos;
    zp->GetBoneLocalPosition(&localPos, 2);
    EXPECT_EQ(localPos.y, node->m[13]);
    zp->GetBoneLocalMatrix(&local, 77);
    EXPECT_EQ(local.m[0], 1.0f);
    EXPECT_EQ(local.m[13], 0.0f) << "a bone the model lacks: identity";

    QvVector4 point;
    // The offset is a point with w = 1 in the bone's space; here it comes out as 0.5 higher in the
    // world.
    const QvVector4 offset{0.0f, 0.5f, 0.0f, 1.0f};
    zp->GetBonePoint(&point, 2, &offset);
    QvVector4 bone;
    zp->GetBonePosition(&bone, 2);
    EXPECT_NEAR(point.y, bone.y + 0.5f, 1e-4f);
    // The node's x is added to the world x of 3, so the frame's 100 is not counted a second time.
    EXPECT_NEAR(bone.x, 3.0f + node->m[12], 1e-4f);

    // Part 2 is bone 3 in the test table; a part outside 0..14 takes part 0's bone.
    QvMatrix part, expected;
    // Part bones start at entry 7 of the type table's words: part 2 reads entry 9, which is 3.
    // Part 40 is out of range and reads entry 7, which is 1.
    zp->GetPartMatrix(&part, 2);
    zp->GetBoneWorldMatrix(&expected, 3);
    EXPECT_EQ(part.m[13], expected.m[13]);
    zp->GetPartBoneMatrix(&part, 40);
    zp->GetSkeletonBoneMatrix(&expected, 1);
    EXPECT_EQ(part.m[13], expected.m[13]);

    // The draw-task anchor: the world matrix and the root node's matrix.
    IEffectAnchor* anchor = zp;
    EXPECT_NEAR(anchor->GetMatrix()->m[12], 3.0f, 1e-4f);
    EXPECT_EQ(anchor->GetUserValue(), zp->GetMotionPlayer()->GetNodeMatrix(1));
}

TEST_F(ZpAccessors, TheTypeListAndTheZoomRequest) {
    AccessZp* zp = MakeAccess();
    // Starts as a non-null pointer, so the null seen afterwards must have been written by the
    // call.
    const int32_t* list = &kTypeTable.words[0];
    EXPECT_EQ(zp->GetTypeList(&list), 0);
    EXPECT_EQ(list, nullptr) << "the test table has no further list";
    // The list and its table are static because the character is given a pointer to the table and
    // outlives this test body.
    static const int32_t kNodes[] = {4, 9};
    static const CZp::TypeTable kListed = {{}, nullptr, 0, kNodes, 2};
    auto* listed = new AccessZp(m_root, {0, 0, 0, 0, 1, 0, 0}, MotionFixture::BodySetup(), &kListed);
    EXPECT_EQ(listed->GetTypeList(&list), 2);
    EXPECT_EQ(list, kNodes);

    Enter(zp, 4);  // MoveLoop
    zp->StartZoom();
    Frame();
    EXPECT_EQ(zp->GetActionState(), Zoom);
    // Entry 1 lies below the running Zoom and still holds MoveLoop, which is how the machine can
    // return to it.
    EXPECT_EQ(zp->GetActionMachine().GetEntry(1).id, MoveLoop) << "the interrupted state comes back";
}

TEST_F(ZpAccessors, TargetableByStateExposureAndCrane) {
    struct Case {
        const char* what;
        int32_t request;  // 0: stay in BaseWait
        int32_t exposure;
        // The two answers are separate. SideStep with the flag clear is targetable now but not in
        // general, and CraneAttack is the other way round, so neither can be worked out from the
        // other.
        bool targetable, now;
    };
    const Case cases[] = {
        {"BaseWait", 0, 1, false, false},
        {"MoveLoop exposed, flag clear", 4, 0, false, false},
        {"MoveLoop exposed, flag set", 4, 1, true, true},
        {"SideStep may shoot, flag clear", 29, 0, false, true},
        {"SideStep may shoot, flag set", 29, 1, true, true},
        {"JumpAttack", 24, 0, true, true},
        {"BaseAppear", 8, 0, false, true},
        {"BaseHide hiding", 10, 1, false, false},
        {"CraneAttack", 36, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs a new character, since the row ends by replacing the controller for good.
        AccessZp* zp = MakeAccess();
        Frame();
        if (c.request != 0) Enter(zp, c.request);
        // Set after the state has been entered, so the row's value is the one in force when the
        // answers are read.
        zp->SetExposure(c.exposure);
        EXPECT_EQ(zp->IsTargetable(), c.targetable);
        EXPECT_EQ(zp->IsTargetableNow(), c.now);
        zp->HideFromController();
        EXPECT_FALSE(zp->IsTargetableNow()) << "a controller that reports not visible";
    }
    AccessZp* zp = MakeAccess();
    Enter(zp, 36);
    // CraneAttack was targetable above with no crane set up. With one, the answer follows its
    // direction: true while it is not moving left, false once it is.
    StandingCrane crane;
    crane.SetMovingLeft(false);
    EXPECT_TRUE(zp->IsTargetable());
    crane.SetMovingLeft(true);
    EXPECT_FALSE(zp->IsTargetable()) << "the crane defends";
}

TEST_F(ZpAccessors, VisibleByFadeOnlyAboveTheLowestOpacityWhenFading) {
    AccessZp* zp = MakeAccess();
    const float lowest = zp->GetCsdRecord()->fadeMinimum;
    // Sits exactly on the limit. The comparison is strict, so a fading type is not visible at the
    // minimum itself, but is at 0.01 above it.
    zp->SetFade(lowest);
    EXPECT_TRUE(zp->IsVisibleByFade()) << "a type that does not fade";
    zp->fades = 1;
    EXPECT_FALSE(zp->IsVisibleByFade());
    zp->SetFade(lowest + 0.01f);
    EXPECT_TRUE(zp->IsVisibleByFade());
}

TEST_F(ZpAccessors, ListenersHearTheCharactersAnnouncementsUntilRemoved) {
    AccessZp* zp = MakeAccess();
    AccessZp* other = MakeAccess();
    Counter heard;
    zp->AddListener(&heard);
    // The other character announces first: a count of 0 proves that listeners are not shared
    // between characters.
    other->Announce(1);
    EXPECT_EQ(heard.count, 0) << "keyed by the character's handle";
    zp->Announce(1);
    EXPECT_EQ(heard.count, 1);
    EXPECT_EQ(heard.last, 1);
    zp->RemoveListener(&heard);
    zp->Announce(1);
    EXPECT_EQ(heard.count, 1);
}

TEST_F(ZpAccessors, AreaGimmicksAndTheSideSearchAlongTheRow) {
    // A row along x, each place facing +z: seen from one, a point at smaller
    // x lies on side 0, at larger x on side 1.
    TestHidePlace left(1, 1, 13, {-10.0f, 0, 0, 1.0f}, {-10.0f, 0, 10.0f, 1.0f});
    TestHidePlace middle(1, 2, 13, {0, 0, 0, 1.0f}, {0, 0, 10.0f, 1.0f});
    TestHidePlace right(1, 3, 13, {10.0f, 0, 0, 1.0f}, {10.0f, 0, 10.0f, 1.0f});
    // Same number and position as middle but in area 2. The character is in area 1, so neither the
    // base lookup nor the searches may return it.
    TestHidePlace elsewhere(2, 2, 13, {0, 0, 0, 1.0f}, {0, 0, 10.0f, 1.0f});
    AccessZp* zp = MakeAccess();
    // Start's second argument is the base's number, so the character now stands at place 2.
    zp->Reset(Start(12, 2));
    EXPECT_EQ(zp->GetBaseGimmick(), &middle);
    EXPECT_EQ(zp->FindAreaGimmick(3), &right);
    EXPECT_EQ(zp->FindAreaGimmick(9), nullptr);

    struct Case {
        // The nearest place that sees the point on the wanted side wins, and side 2 accepts
        // either. From x = 4, left and middle both see it on side 1 and middle is nearer. At x =
        // 14 no place lies further along, so side 0 finds null. At x = -4 with side 2, middle is 4
        // away and left 6.
        float x;
        int32_t side;
        const CGimBase* found;
    };
    const Case cases[] = {
        {4.0f, 0, &right},   {4.0f, 1, &middle},   {-4.0f, 1, &left},  {-4.0f, 0, &middle},
        {14.0f, 0, nullptr}, {-14.0f, 1, nullptr}, {14.0f, 2, &right}, {-4.0f, 2, &middle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " side " << c.side);
        const QvVector4 point{c.x, 0.0f, 1.0f, 1.0f};
        EXPECT_EQ(zp->FindSideGimmick(&point, c.side), c.found);
    }
}

TEST_F(ZpAccessors, SituationOfAnotherCharacterByItsHandle) {
    ASSERT_NE(CCharaMgr::Create(m_root), nullptr);  // finds the characters by handle
    AccessZp* zp = MakeAccess();
    AccessZp* other = MakeAccess();
    other->situation = 3;
    EXPECT_EQ(zp->GetSituationOf(other->GetHandle()), 3);
    // The character's own handle works as well and gives its own situation, still 0.
    EXPECT_EQ(zp->GetSituationOf(zp->GetHandle()), 0);
    EXPECT_EQ(zp->GetSituationOf(-5), 0) << "no such character";
}

// Face priorities 0, 2, 6, 1, 3, 4, 5 for faces 0 to 6: a request plays
// only over a lower-ranked face.
TEST_F(ZpAccessors, FaceRequestsByPriorityAndTheReset) {
    AccessZp* zp = MakeAccess();
    struct Case {
        int32_t request, face;
    };
    // Face 3 (rank 1) replaces face 0, and face 1 (rank 2) replaces face 3. Face 0 is refused,
    // face 4 (rank 3) wins, and face 1 is refused. Face 2 has the top rank 6, so face 6 with rank
    // 5 cannot replace it.
    const Case cases[] = {{3, 3}, {1, 1}, {0, 1}, {4, 4}, {1, 4}, {4, 4}, {2, 2}, {6, 2}};
    for (const Case& c : cases) {
        zp->RequestFace(c.request);
        EXPECT_EQ(zp->GetFaceMotionNo(), c.face) << "after face " << c.request;
    }
    // The reset ignores the ranks. A request for face 0 could not do this, since its rank is the
    // lowest.
    zp->ResetFace();
    EXPECT_EQ(zp->GetFaceMotionNo(), 0);
}

TEST_F(ZpAccessors, ShotNotifiedFlagAndTheBodyRecord) {
    AccessZp* zp = MakeAccess();
    EXPECT_EQ(zp->IsShotNotified(), 0);
    zp->SetShotNotified();
    EXPECT_EQ(zp->IsShotNotified(), 1);
    // Zeroed first, so the non-zero scale and mask must come from FillBodyRecord.
    CZp::BodyRecord body = {};
    zp->FillBodyRecord(&body);
    EXPECT_EQ(body.handle, zp->GetHandle());
    EXPECT_EQ(body.scale, 1.0f);
    EXPECT_EQ(body.mask, 15);
    EXPECT_EQ(body.area, zp->GetAreaNo());
}

TEST_F(ZpAccessors, EffectTasksStartOffAndFollowTheirRequests) {
    AccessZp* zp = MakeAccess();
    CZpEffect* first = zp->GetEffect(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetStateNo(), CZpEffect::kOff) << "request 59 at creation";
    EXPECT_EQ(first->GetSetup().bank, 320);
    EXPECT_EQ(first->GetSetup().effect, 25);
    EXPECT_EQ(zp->GetEffect(1), nullptr) << "no second set-up by default";
    const struct {
        int32_t request;
        // 57 switches the first effect on, 58 and 59 switch it off. The second 57 is there so that
        // 59 has something to switch off. 60 to 62 address the second effect and leave this one
        // off.
        int32_t on;
    } steps[] = {{57, 1}, {58, 0}, {57, 1}, {59, 0}, {60, 0}, {61, 0}, {62, 0}};
    for (const auto& s : steps) {
        zp->RequestDefault(s.request);
        EXPECT_EQ(first->IsOn(), s.on) << s.request;
    }

    // The flag goes in through MakeAccess because setting it afterwards would come too late for
    // the second effect task.
    AccessZp* fading = MakeAccess(true);
    CZpEffect* second = fading->GetEffect(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetStateNo(), CZpEffect::kOff) << "request 62 at creation";
    EXPECT_EQ(second->GetSetup().fadeIn, 15.0f);
    fading->RequestDefault(60);
    EXPECT_EQ(second->IsOn(), 1);
    // Request 60 reaches the second effect alone; the first stays off.
    EXPECT_EQ(fading->GetEffect(0)->IsOn(), 0);
    fading->RequestDefault(61);
    EXPECT_EQ(second->IsOn(), 0);
}

TEST_F(ZpAccessors, AttachmentRequestsWithoutACachedSceneLeaveTheSlotsEmpty) {
    // Built for side 1, unlike the other characters here. Requests 64, 79 and 68 are checked on
    // slots 0 and 1, and 65 and 80 on slot 2.
    AccessZp* zp = MakeAccess(false, 1);
    for (int32_t request : {64, 79, 68}) {
        zp->RequestDefault(request);
        EXPECT_EQ(zp->GetAttachmentSlot(0), nullptr) << request;
        EXPECT_EQ(zp->GetAttachmentSlot(1), nullptr) << request;
    }
    zp->RequestDefault(65);
    zp->RequestDefault(80);
    EXPECT_EQ(zp->GetAttachmentSlot(2), nullptr);
}

}  // namespace
