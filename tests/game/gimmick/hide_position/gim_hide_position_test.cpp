// Hide positions placed from their records: the hide point along the own X
// axis, the holder and partner searches, the area frame and the holder's
// offset, weak cover beside an explosive, and refused records.
#include <cmath>
#include <functional>

#include "game/gimmick/base/gim_placement.h"
#include "game/gimmick/hide_position/gim_hide_position.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "tests/game/gimmick/gimmick_fixture.h"
#include "tests/game/stage/entity/placement_fixture.h"
#include "tests/support/bg_ctrl_rig.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/gimmick_records.h"

namespace {

// A prop that can hold a hiding place and notes the hide attached to it.
class Holder : public TestGimmick {
public:
    // Setting m_holdsHide is what makes this prop a candidate for LinkToHolder.
    Holder(MlTask* parent, const QvVector4& at) : TestGimmick(parent, 1, 0) {
        m_holdsHide = 1;
        MoveTo(at);
    }
    // Builds the matrix afresh from the identity, so a second move replaces the first instead of
    // adding to it, and at.w is dropped. Links are not updated here: a check calls LinkToHolder
    // again after moving a prop.
    void MoveTo(const QvVector4& at) {
        const QvVector v{at.x, at.y, at.z};
        qvMtxTranslate(&m_matrix, &kQvMtxIdentity, &v);
    }
};

// The cases fill this by position, so a change in field order silently changes their meaning.
struct HideSpec {
    float pos[3];
    // In degrees: 180 turns the own X axis to point along -x.
    float rotY;
    // Signed distance from the base point to the hide point along the own X axis; it travels in
    // the parameter record, not in the hide record.
    int32_t d;
    int32_t hideType;
    int32_t sequence;
    // Does not place the hide point, which comes from pos and d even when this is set; (0, 0, 0)
    // makes the load overwrite the extra word with 2.0.
    float storedHide[3];
    int32_t matrixMode;
};

GimEntityDesc HideEntity(const HideSpec& h) {
    GimEntityDesc e;
    e.className = "CGimHidePosition";
    std::copy(h.pos, h.pos + 3, e.placement.pos);
    e.placement.rotation[1] = h.rotY;
    e.placement.area = 1;
    e.placement.matrixMode = h.matrixMode;
    e.hasHide = true;
    e.hide.area = 1;
    e.hide.sequence = h.sequence;
    e.hide.hideType = h.hideType;
    e.hide.extra = 7.0f;
    std::copy(h.storedHide, h.storedHide + 3, e.hide.hidePoint);
    e.parameter = GimWriteHidePositionParam(h.d);
    return e;
}

float ExtraWord(const CGimHidePosition* h) { return GimRecordFloat(h->GetHideRecord(), GIM_HIDE_EXTRA); }

// A null point ends only this helper, not the calling test, so a caller must not rely on p having
// been valid afterwards. w is not compared.
void ExpectPoint(const QvVector4* p, float x, float y, float z) {
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->x, x, 1e-3f);
    EXPECT_NEAR(p->y, y, 1e-3f);
    EXPECT_NEAR(p->z, z, 1e-3f);
}

class HidePositionTest : public PlacementTest {
protected:
    // The index is the manager's registration order, which equals file order as long as the hides
    // are loaded before any prop is registered. The result is null if another class sits at that
    // index.
    static CGimHidePosition* Hide(int32_t i) { return dynamic_cast<CGimHidePosition*>(GimMgrGetAt(i)); }
};

// One case: the hide positions placed from one file (registered first, in
// file order), then the check; props the check makes go with the case.
struct HideCase {
    const char* what;
    std::vector<HideSpec> hides;
    std::function<void(MlTask* props)> check;
};

TEST_F(HidePositionTest, PointsPartnersHoldersAndWeakCover) {
    const HideCase cases[] = {
        {"d = 0 puts the hide point on the base point",
         {{{10, 5, 20}, 30.0f, 0, 13, 1, {4, 4, 4}, 0}},
         [](MlTask*) {
             CGimHidePosition* h = Hide(0);
             ExpectPoint(h->GetBasePos(), 10, 5, 20);
             ExpectPoint(h->GetHidePos(), 10, 5, 20);
             // Compares the pointers: both getters hand out the same point, not equal copies.
             EXPECT_EQ(h->GetPosition(), h->GetBasePos());
             EXPECT_EQ(h->GetType(), GIM_TYPE_HIDE_POSITION);
             EXPECT_EQ(h->GetBankNo(), GIM_HIDE_POSITION_BANK);
             EXPECT_EQ(h->GetHp(), 0);
             EXPECT_EQ(ExtraWord(h), 7.0f) << "a stored point other than (0, 0, 0) keeps the word";
             EXPECT_EQ(GimRecordFloat(h->GetPlacement(), GIM_PLACEMENT_ANCHOR), 10.0f);
             // The offset counts bytes, so + 8 skips x and y and reads z.
             EXPECT_EQ(GimRecordFloat(h->GetPlacement(), GIM_PLACEMENT_ANCHOR + 8), 20.0f);
             EXPECT_EQ(h->Step(), 4) << "waiting for its bank";
         }},
        {"(0, 0, 0) stored: a computed point d along the own X axis and 2.0",
         {{{10, 0, 20}, 0.0f, 15, 13, 1, {0, 0, 0}, 0}, {{0, 0, 0}, 180.0f, 15, 13, 2, {0, 0, 0}, 0}},
         [](MlTask*) {
             // 10 + 15 * 1 = 25 with no rotation; the half turn below gives 0 + 15 * -1 = -15.
             ExpectPoint(Hide(0)->GetHidePos(), 25, 0, 20);
             EXPECT_EQ(ExtraWord(Hide(0)), 2.0f);
             ExpectPoint(Hide(1)->GetHidePos(), -15, 0, 0);  // turned half round
         }},
        {"type 20 with sequence 0 is its own partner",
         {{{0, 0, 0}, 0.0f, 0, 20, 0, {1, 1, 1}, 0},
          {{10, 0, 0}, 0.0f, 0, 20, 0, {1, 1, 1}, 0},
          {{0, 0, 0}, 0.0f, 0, 13, 0, {1, 1, 1}, 0}},
         [](MlTask*) {
             EXPECT_TRUE(Hide(0)->FindPartnerHide());
             // Hide 1 also has type 20 and is only 10 away, but the distance of 0 to itself wins.
             EXPECT_EQ(Hide(0)->GetPartnerHide(), Hide(0)) << "distance 0 to itself";
             EXPECT_FALSE(Hide(2)->FindPartnerHide()) << "hide type 13 looks for none";
             EXPECT_EQ(Hide(2)->GetPartnerHide(), nullptr);
         }},
        {"partners: equal distances give the first registered; none within 30 keeps the old",
         {{{100, 0, 0}, 0.0f, 0, 20, 5, {1, 1, 1}, 0},
          {{90, 0, 0}, 0.0f, 0, 20, 0, {1, 1, 1}, 0},
          {{110, 0, 0}, 0.0f, 0, 20, 0, {1, 1, 1}, 0},
          {{140, 0, 0}, 0.0f, 0, 20, 3, {1, 1, 1}, 0}},
         [](MlTask*) {
             // Hides 1 and 2 are both 10 away from x = 100, so registration order decides.
             // Sequence 5 keeps hide 0 from choosing itself at distance 0.
             EXPECT_TRUE(Hide(0)->FindPartnerHide());
             EXPECT_EQ(Hide(0)->GetPartnerHide(), Hide(1));
             const QvVector4 away{500.0f, 0.0f, 0.0f, 1.0f};
             // Moves hide 0 from x = 100 to 600; even the hide at 140 is then 460 away. The search
             // returns false but leaves the partner pointer set, so a non-null partner does not
             // mean that the last search found one.
             Hide(0)->SetHideOffset(&away);
             EXPECT_FALSE(Hide(0)->FindPartnerHide());
             EXPECT_EQ(Hide(0)->GetPartnerHide(), Hide(1));
         }},
        {"holders: beyond 25 the old one stays, a nearer one within 25 takes over, ties to the first",
         {{{0, 0, 0}, 0.0f, 0, 13, 1, {1, 1, 1}, 0}},
         [](MlTask* props) {
             CGimHidePosition* h = Hide(0);
             // Both props are 20 away, inside the reach of 25, so the one registered first wins.
             auto* first = new Holder(props, {20, 0, 0, 1});
             auto* twin = new Holder(props, {-20, 0, 0, 1});
             CGimmickMgr::Register(first);
             CGimmickMgr::Register(twin);
             h->LinkToHolder();
             EXPECT_EQ(h->GetHolder(), first);
             EXPECT_EQ(first->GetAttachedHide(), h);
             // At 60 neither prop is within reach, and a search without a result leaves the
             // existing link alone.
             first->MoveTo({60, 0, 0, 1});
             twin->MoveTo({-60, 0, 0, 1});
             h->LinkToHolder();
             EXPECT_EQ(h->GetHolder(), first) << "moved away, still attached";
             auto* near = new Holder(props, {0, 0, 10, 1});
             CGimmickMgr::Register(near);
             h->LinkToHolder();
             EXPECT_EQ(h->GetHolder(), near);
             EXPECT_EQ(near->GetAttachedHide(), h);
         }},
        {"weak cover beside a drum-type gimmick at 30 hit points, not at 31 or 30 units away",
         {{{0, 0, 0}, 0.0f, 0, 13, 1, {1, 1, 1}, 0}},
         [](MlTask* props) {
             CGimHidePosition* h = Hide(0);
             auto* drum = new TestGimmick(props, 1, 0);
             drum->SetType(GIM_TYPE_DRUM);
             // Squared distance 10 * 10 + 10 * 10 = 200, well below the limit of 900, so the hit
             // points alone decide the next two checks.
             drum->Place({10, 0, 10, 1});
             CGimmickMgr::Register(drum);
             drum->SetHp(31);
             EXPECT_FALSE(h->IsWeakCover());
             drum->SetHp(30);
             EXPECT_TRUE(h->IsWeakCover());
             drum->Place({30, 0, 0, 1});
             EXPECT_FALSE(h->IsWeakCover()) << "squared distance 900 is not below 900";
             // Back within reach and still at 30 hit points, so only the damageable flag can turn
             // the result to false.
             drum->Place({10, 0, 10, 1});
             drum->SetDamageable(0);
             EXPECT_FALSE(h->IsWeakCover());
         }},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GimEntityDesc> entities;
        for (const HideSpec& h : c.hides) entities.push_back(HideEntity(h));
        TEntityLoader* loader = LoadBytes(GimWritePlacementFile(entities));
        // Checked before the props exist, since the checks rely on Hide(i) matching the i-th spec.
        ASSERT_EQ(GimMgrGetCount(), int32_t(c.hides.size()));
        auto* props = new MlTask(m_root);
        c.check(props);
        // Takes the props off the manager's list before they are deleted. The cast is unchecked,
        // so a check may hang nothing but gimmicks under props.
        for (MlTask* t = props->GetFirstChild(); t != nullptr; t = t->GetNext())
            GimMgrGet()->GetList(0).Remove(static_cast<CGimBase*>(t));
        delete props;
        delete loader;
        // A leftover gimmick would shift the indices that Hide() uses in the next case.
        ASSERT_EQ(GimMgrGetCount(), 0);
    }
}

// A gimmick deleted without a break request (killed with its subtree, or
// deleted outright) leaves the manager's lists, and no hide position keeps it
// as holder or partner; a deleted hide position leaves its holder.
TEST_F(HidePositionTest, ADeletedHolderPartnerOrHideIsLetGo) {
    // Hides 0 and 1 stand 10 apart so that they can pair; hide 2 is 300 away, out of reach of both
    // them and the first holder.
    TEntityLoader* loader = LoadBytes(GimWritePlacementFile({HideEntity({{0, 0, 0}, 0.0f, 0, 20, 0, {1, 1, 1}, 0}),
                                                             HideEntity({{10, 0, 0}, 0.0f, 0, 20, 5, {1, 1, 1}, 0}),
                                                             HideEntity({{300, 0, 0}, 0.0f, 0, 13, 1, {1, 1, 1}, 0})}));
    CGimHidePosition* hide = Hide(0);
    CGimHidePosition* partner = Hide(1);
    CGimHidePosition* lone = Hide(2);
    auto* props = new MlTask(m_root);
    auto* holder = new Holder(props, {0, 0, 5, 1});
    auto* other = new Holder(props, {300, 0, 5, 1});
    CGimmickMgr::Register(holder);
    CGimmickMgr::Register(other);
    hide->LinkToHolder();
    lone->LinkToHolder();
    ASSERT_EQ(hide->GetHolder(), holder);
    ASSERT_EQ(lone->GetHolder(), other);
    // With sequence 5 it passes over itself and takes the hide at the origin.
    partner->FindPartnerHide();
    ASSERT_EQ(partner->GetPartnerHide(), hide);
    // Three hides and two holders; the counts below fall from here.
    ASSERT_EQ(GimMgrGetCount(), 5);

    holder->Kill();
    delete holder;
    EXPECT_EQ(hide->GetHolder(), nullptr);
    EXPECT_EQ(GimMgrGetCount(), 4) << "the killed holder is no longer listed";
    // The other holder is about 300 away. As a fruitless search keeps an old link, null here also
    // shows that the deletion itself cleared the pointer.
    hide->LinkToHolder();
    EXPECT_EQ(hide->GetHolder(), nullptr) << "no live holder within reach";

    // Deleted while the loader that placed it is still alive; partner, lone and other remain
    // listed.
    delete hide;
    EXPECT_EQ(partner->GetPartnerHide(), nullptr);
    EXPECT_EQ(GimMgrGetCount(), 3);

    delete lone;
    EXPECT_EQ(other->GetAttachedHide(), nullptr);
    EXPECT_EQ(GimMgrGetCount(), 2);
    // Takes the remaining holder with it, this time without a Kill first; only partner is left for
    // the loader.
    delete props;
    EXPECT_EQ(GimMgrGetCount(), 1);
    delete loader;
}

// The area's moving frame carries both points unless the matrix mode is 2;
// the holder's offset moves them in both; without a frame nothing moves.
TEST_F(HidePositionTest, TheAreaFrameAndTheHolderOffset) {
    TEntityLoader* loader = LoadBytes(GimWritePlacementFile(
        {HideEntity({{10, 0, 0}, 0.0f, 5, 13, 1, {1, 1, 1}, 0}), HideEntity({{10, 0, 0}, 0.0f, 5, 13, 2, {1, 1, 1}, 2})}));
    CGimHidePosition* carried = Hide(0);
    CGimHidePosition* fixed = Hide(1);
    ExpectPoint(carried->GetHidePos(), 15, 0, 0);
    {
        // The area frame lasts as long as this block, since the rig goes at its end.
        BGCtrlRig rig;
        auto* moved = const_cast<QvMatrix*>(TBGCtrl::GetAreaMatrix(rig.Create(), 1));
        ASSERT_NE(moved, nullptr);
        qvMtxIdentity(moved);
        // Elements 12 and 14 are the x and z translation: base x 10 + 100 = 110, z 0 - 50 = -50.
        // No frame is stepped before the checks, so the getters apply the matrix when asked.
        moved->m[12] = 100.0f;
        moved->m[14] = -50.0f;
        ExpectPoint(carried->GetBasePos(), 110, 0, -50);
        ExpectPoint(carried->GetHidePos(), 115, 0, -50);
        ExpectPoint(fixed->GetBasePos(), 10, 0, 0);
        const QvVector4 offset{0.0f, 3.0f, 0.0f, 1.0f};
        // Added on top of the frame: 15 + 100 = 115 in x, 3 in y. The offset outlives the frame,
        // so y is still 3 after the block.
        carried->SetHideOffset(&offset);
        fixed->SetHideOffset(&offset);
        ExpectPoint(carried->GetHidePos(), 115, 3, -50);
        ExpectPoint(fixed->GetHidePos(), 15, 3, 0);
    }
    ExpectPoint(carried->GetHidePos(), 15, 3, 0);  // no frame: the points stay
    delete loader;
}

TEST_F(HidePositionTest, RecordsMissingOrShortAreRefused) {
    for (int missing = 0; missing < 2; ++missing) {
        SCOPED_TRACE(missing == 0 ? "no parameter record" : "no hide record");
        GimEntityDesc e = HideEntity({{10, 0, 0}, 0.0f, 5, 13, 1, {1, 1, 1}, 0});
        if (missing == 0) e.parameter.clear();
        else e.hasHide = false;
        // Must exist before the load, because the message is written while the entity is being
        // placed.
        DebugCapture capture;
        TEntityLoader* loader = LoadBytes(GimWritePlacementFile({e}));
        // A refused entity is still created and listed by the manager; it stays inactive, has no
        // hide point and is not counted for its area.
        ASSERT_EQ(GimMgrGetCount(), 1);
        CGimHidePosition* h = Hide(0);
        EXPECT_TRUE(capture.Contains("CGimHidePosition: entity without its records"));
        EXPECT_FALSE(h->IsActive());
        EXPECT_EQ(h->GetHidePos(), nullptr);
        if (missing == 0) {
            // The placement record is still read when the parameter record is absent, so the base
            // position is known.
            EXPECT_EQ(h->GetPosition()->x, 10.0f);
        }
        EXPECT_EQ(GimMgrGetAreaCount(1), 0);
        // An accepted hide position returns 4 here while it waits for its bank; a refused one
        // never starts waiting.
        EXPECT_EQ(h->Step(), 0);
        delete loader;
    }
}

}  // namespace
