// The gimmick base and manager: registration, searches, the break and
// see-through passes and the base's own answers.
#include <functional>
#include <set>

#include "engine/data_bank/data_bank_internal.h"
#include "game/gimmick/drum/gim_drum.h"
#include "game/gimmick/rock_wall/gim_rock_wall.h"
#include "game/gimmick/valve/gim_vulve.h"
#include "game/gimmick/valve/gim_vulve_pipe.h"
#include "game/stage/bg_ctrl/bg_ctrl.h"
#include "tests/game/gimmick/gimmick_fixture.h"
#include "tests/support/bg_ctrl_rig.h"

// Makes the protected fixture members public so that the lambdas below can use them. TestBody is
// defined only because gtest's base class leaves it pure virtual; objects of this class are built
// by hand, so gtest calls neither SetUp nor TearDown for them.
class GimmickMgrScenarioTest : public GimmickMgrTest {
public:
    void TestBody() override {}
    using GimmickMgrTest::SetUp;
    using GimmickMgrTest::TearDown;
    using GimmickMgrTest::Add;
    using GimmickMgrTest::Frame;
    using GimmickMgrTest::List;
    MlTask* Root() { return m_root; }
};

// Each scenario runs on a fresh manager.
TEST(GimmickMgr, Behaviours) {
    using F = GimmickMgrScenarioTest;
    struct Case {
        const char* what;
        std::function<void(F&)> run;
    };
    const Case cases[] = {
        {"the 33rd registration grows list 0 to 64 entries in order",
         [](F& f) {
             std::vector<CGimBase*> made;
             // Sequence numbers start at 1 because a gimmick with number 0 would stay out of list
             // 1, which must match list 0 here.
             for (int i = 0; i < 33; ++i) made.push_back(f.Add(1, i + 1));
             EXPECT_EQ(GimMgrGet()->GetList(0).GetCapacity(), 64);
             EXPECT_EQ(F::List(0), made);
             EXPECT_EQ(F::List(1), made);
             // Indices run from 0 to 32 for 33 gimmicks, so 32 is the last valid one; one past it
             // and -1 both answer null instead of reading outside the list.
             EXPECT_EQ(GimMgrGetAt(32), made[32]);
             EXPECT_EQ(GimMgrGetAt(33), nullptr);
             EXPECT_EQ(GimMgrGetAt(-1), nullptr);
         }},
        {"inactive or sequence 0 or area outside 1..3: list 0 only",
         [](F& f) {
             CGimBase* inactive = f.Add(2, 4, 0);
             CGimBase* seq0 = f.Add(2, 0);
             CGimBase* area4 = f.Add(4, 1);
             CGimBase* listed = f.Add(2, 5);
             EXPECT_EQ(F::List(0), (std::vector<CGimBase*>{inactive, seq0, area4, listed}));
             EXPECT_EQ(F::List(2), std::vector<CGimBase*>{listed});
             // The inactive gimmick has area 2 and number 4 but never entered list 2, so a search
             // of that area misses it.
             EXPECT_EQ(GimMgrFindInArea(2, 4), nullptr);
             EXPECT_EQ(GimMgrFindInArea(0, 4), inactive);  // list 0 holds every gimmick
             // Area 0 is valid for FindInArea but not for the area count and the indexed getter,
             // which answer 0 and null although list 0 holds four gimmicks.
             EXPECT_EQ(GimMgrGetAreaCount(0), 0);
             EXPECT_EQ(GimMgrGetInArea(0, 0), nullptr);
             EXPECT_EQ(GimMgrGetInArea(2, 0), listed);
             EXPECT_EQ(GimMgrGetInArea(2, 1), nullptr);
         }},
        {"adjacent breaks in one frame: both leave every list and are deleted that frame",
         [](F& f) {
             TestGimmick* a = f.Add(1, 1);
             TestGimmick* b = f.Add(1, 2);
             TestGimmick* c = f.Add(1, 3);
             TestGimmick* d = f.Add(2, 7);
             // b and c are neighbours in lists 0 and 1. Removing b moves c into its place, so a
             // pass that stepped on to the next index would miss c; d shows that another area is
             // handled in the same frame.
             b->RequestBreak();
             c->RequestBreak();
             d->RequestBreak();
             const int before = TestGimmick::s_deleted;
             f.Frame();
             EXPECT_EQ(TestGimmick::s_deleted - before, 3);
             EXPECT_EQ(F::List(0), std::vector<CGimBase*>{a});
             EXPECT_EQ(F::List(1), std::vector<CGimBase*>{a});
             EXPECT_TRUE(F::List(2).empty());
             // The pass clears the manager's break flag once the requests are served.
             EXPECT_EQ(GimMgrGetBreakFlag(), 0);
         }},
        {"the break takes the broken gimmick out of its area list, not another of its number",
         [](F& f) {
             TestGimmick* first = f.Add(1, 3);
             // Both gimmicks have area 1 and number 3, so a removal that looked up the number
             // would take out the first one; the pass has to go by the object itself.
             TestGimmick* twin = f.Add(1, 3);
             twin->RequestBreak();
             f.Frame();
             EXPECT_EQ(F::List(1), std::vector<CGimBase*>{first});
         }},
        {"a gimmick killed without a break request leaves every list as it is deleted",
         [](F& f) {
             TestGimmick* a = f.Add(2, 1);
             TestGimmick* killed = f.Add(2, 2);
             // No break is requested, so the break pass has nothing to do for this gimmick; the
             // lists must still lose it on deletion or they would keep a dangling pointer.
             killed->Kill();
             f.Frame();
             EXPECT_EQ(F::List(0), std::vector<CGimBase*>{a});
             EXPECT_EQ(F::List(2), std::vector<CGimBase*>{a});
         }},
        {"a kept task leaves the lists and runs on",
         [](F& f) {
             TestGimmick* kept = f.Add(3, 1);
             // Keep must be set before the frame that serves the break, since that is when the
             // choice between killing the task and only unlisting it is made.
             kept->Keep();
             kept->RequestBreak();
             f.Frame();
             EXPECT_EQ(GimMgrGetCount(), 0);
             EXPECT_EQ(GimMgrGetAreaCount(3), 0);
             EXPECT_FALSE(kept->IsKilled());
             // The reading is taken after the break was served, so the extra run proves that the
             // task still gets its Main while the manager no longer lists it.
             const int runs = kept->mainRuns;
             f.Frame();
             EXPECT_EQ(kept->mainRuns, runs + 1);
         }},
        {"nearest: active only, strict improvement so the first of equals wins",
         [](F& f) {
             TestGimmick* far = f.Add(1, 1);
             TestGimmick* inactiveNear = f.Add(1, 2);
             TestGimmick* tieFirst = f.Add(1, 3);
             TestGimmick* tieSecond = f.Add(1, 4);
             far->Place({100.0f, 0, 0, 1.0f});
             inactiveNear->Place({1.0f, 0, 0, 1.0f});
             tieFirst->Place({0, 0, 10.0f, 1.0f});
             tieSecond->Place({0, 0, -10.0f, 1.0f});
             // Switched off only after registration, so it is still in list 1 at distance 1. The
             // search must therefore test the active flag itself and not rely on the list.
             inactiveNear->SetActive(0);
             const QvVector4 origin = {0, 0, 0, 1.0f};
             // The distances in list order are 100, 1 (inactive), 10 and 10. The best falls from
             // 100 to 10 at tieFirst, and tieSecond does not replace it because it is equal, not
             // nearer.
             EXPECT_EQ(GimMgrFindNearest(1, &origin), tieFirst);
             // Area 0 gives null even though list 0 is full, so this search covers single areas
             // only; area 2 is empty and area 4 does not exist.
             EXPECT_EQ(GimMgrFindNearest(0, &origin), nullptr);
             EXPECT_EQ(GimMgrFindNearest(2, &origin), nullptr);
             EXPECT_EQ(GimMgrFindNearest(4, &origin), nullptr);
         }},
        {"searches by type, object id and sequence number; next and previous through the hide",
         [](F& f) {
             TestGimmick* a = f.Add(1, 6);
             TestGimmick* b = f.Add(2, 6);
             // The type changes after registration and is still found, so the search reads each
             // gimmick's present type and not one stored when it was listed.
             b->SetType(GIM_TYPE_CRANE);
             EXPECT_EQ(GimMgrFindByType(GIM_TYPE_CRANE), b);
             EXPECT_EQ(GimMgrFindByType(GIM_TYPE_BASE), a);
             EXPECT_EQ(GimMgrFindByType(GIM_TYPE_CAR), nullptr);
             EXPECT_EQ(GimMgrFindByObjectId(b->GetId()), b);
             // Both gimmicks have number 6; the search through list 0 stops at the one registered
             // first, while naming area 2 reaches the other.
             EXPECT_EQ(GimMgrFindInArea(0, 6), a);
             EXPECT_EQ(GimMgrFindInArea(2, 6), b);
             EXPECT_EQ(GimMgrFindNextInArea(2, 6), nullptr);  // the base has no neighbours
             EXPECT_EQ(GimMgrFindByCollider(0), nullptr);
         }},
        {"ready: every gimmick or none",
         [](F& f) {
             // With no gimmicks the answer is 1, as nothing is left to wait for. This differs from
             // having no manager, which answers 0.
             EXPECT_EQ(GimMgrAreAllReady(), 1);
             TestGimmick* a = f.Add(1, 1);
             EXPECT_EQ(GimMgrAreAllReady(), 0);
             a->MarkReady();
             EXPECT_EQ(GimMgrAreAllReady(), 1);
         }},
        {"a gimmick that waits in vain for its bank (asked for by nobody, or unreadable) is named",
         [](F& f) {
             DataBank_Create();
             TestGimmick* a = f.Add(1, 1);
             a->SetBank(300);
             EXPECT_EQ(GimMgrGetUnreachableBank(), -1);  // not waiting yet
             // This call is what puts the gimmick into its waiting state; until then its bank is
             // not reported, even though nobody has asked for it.
             EXPECT_EQ(a->CheckDataReady(), 4);
             EXPECT_EQ(GimMgrGetUnreachableBank(), 300);  // nobody asked for it
             DataBank_AddRef(300);
             EXPECT_EQ(GimMgrGetUnreachableBank(), -1);  // asked for: it may come
             // The state is written by hand to stand for a failed load, so the case needs no file.
             DataBankRecordGet(300)->state = DATA_BANK_FAILED;
             EXPECT_EQ(GimMgrGetUnreachableBank(), 300);
             // The bank is still marked as failed here, but a ready gimmick no longer waits for it
             // and so is not reported.
             a->MarkReady();
             EXPECT_EQ(GimMgrGetUnreachableBank(), -1);
             // The failed state set by hand is taken back before the reference is dropped and the
             // bank module is destroyed.
             DataBankRecordGet(300)->state = DATA_BANK_UNLOADED;
             DataBank_SubRef(300);
             DataBank_Destroy();
         }},
        {"see-through pass only while enabled, after the manager's own children",
         [](F& f) {
             TestGimmick* a = f.Add(1, 1);
             f.Frame();
             // A new manager starts with the pass disabled, so the first frame leaves the count at
             // 0.
             EXPECT_EQ(a->seeThroughRuns, 0);
             GimMgrSetEnable(1);
             f.Frame();
             EXPECT_EQ(a->seeThroughRuns, 1);
             // Main ran in both frames, since the enable switch holds back the see-through pass
             // and not the gimmick's own task.
             EXPECT_EQ(a->mainRuns, 2);
             EXPECT_EQ(GimMgrGet()->m_started, 1);
         }},
        {"settings reach every registered gimmick",
         [](F& f) {
             TestGimmick* a = f.Add(1, 1);
             // Hidden first, so that the visible flag checked below can only come from
             // GimMgrMarkAll.
             a->SetVisible(0);
             GimMgrMarkAll();
             GimMgrPauseAll(1);
             EXPECT_EQ(a->IsVisible(), 1);
             EXPECT_EQ(a->IsPaused(), 1);
             GimMgrDisableDraw();
             EXPECT_EQ(GimMgrIsDrawEnabled(), 0);
             GimMgrSetFocus(1);
             GimMgrSetHitLock(1);
             EXPECT_EQ(GimMgrGetFocus(), 1);
             EXPECT_EQ(GimMgrIsHitLocked(), 1);
         }},
        {"a cleared manager keeps its gimmicks alive",
         [](F& f) {
             TestGimmick* a = f.Add(1, 1);
             // Clearing empties the lists without killing anything; the gimmick remains a child of
             // the root and is freed with it in TearDown.
             GimMgrClear();
             EXPECT_EQ(GimMgrGetCount(), 0);
             EXPECT_EQ(GimMgrGetAreaCount(1), 0);
             EXPECT_FALSE(a->IsKilled());
         }},
        {"a plain base answers its defaults",
         [](F&) {
             // CreateByType both makes the manager the parent and registers the gimmick, so no
             // Register call follows.
             CGimBase* g = CGimmickMgr::CreateByType(GIM_TYPE_BASE);
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->GetParent(), GimMgrGet());
             EXPECT_EQ(GimMgrGetAt(0), g);
             EXPECT_EQ(g->GetRadius(), 16.0f);
             EXPECT_EQ(g->GetHideType(), 25);
             EXPECT_EQ(g->GetHideStance(), 2);
             EXPECT_EQ(g->GetRouteKind(), 0);
             EXPECT_EQ(g->GetHp(), -1);
             EXPECT_EQ(g->GetMaxHp(), -1);
             EXPECT_FALSE(g->IsWeakCover());
             EXPECT_FALSE(g->IsHitCounted());
             EXPECT_EQ(g->GetAreaNo(), 0);
             EXPECT_FALSE(g->IsActive());
             EXPECT_EQ(g->IsPlaced(), 0);
             EXPECT_EQ(g->GetVoice(), -2);
             EXPECT_EQ(g->GetSeeThroughAlpha(), 1.0f);
             EXPECT_TRUE(g->IsAlive());
             EXPECT_EQ(g->GetBasePos(), g->GetPosition());
             EXPECT_EQ(g->GetHidePos(), nullptr);
             // The starting position is not a fixed value, so the test pins only its form: whole
             // numbers from 0 to 49 on each axis.
             for (float v : {g->GetPosition()->x, g->GetPosition()->y, g->GetPosition()->z}) {
                 EXPECT_GE(v, 0.0f);
                 EXPECT_LT(v, 50.0f);
                 EXPECT_EQ(v, float(int(v)));
             }
             EXPECT_EQ(g->GetScale().x, 1.0f);
             EXPECT_EQ(g->GetMatrix()->m[0], 1.0f);
             EXPECT_EQ(g->GetMatrix()->m[12], 0.0f);
             // A type that cannot be created gives null and registers nothing, which is why the
             // count stays at 1.
             EXPECT_EQ(CGimmickMgr::CreateByType(6), nullptr);
             EXPECT_EQ(GimMgrGetCount(), 1);
             // 2, 3, 4: a drum, a valve and a valve pipe of their own life word, 10.
             CGimBase* drum = CGimmickMgr::CreateByType(2);
             CGimBase* valve = CGimmickMgr::CreateByType(3);
             CGimBase* pipe = CGimmickMgr::CreateByType(4);
             // A failed ASSERT returns from this lambda only, so the loop at the end still gets to
             // call TearDown.
             ASSERT_NE(dynamic_cast<CGimDrum*>(drum), nullptr);
             ASSERT_NE(dynamic_cast<CGimVulve*>(valve), nullptr);
             ASSERT_NE(dynamic_cast<CGimVulvePipe*>(pipe), nullptr);
             for (CGimBase* g2 : {drum, valve, pipe}) {
                 EXPECT_EQ(g2->GetHp(), 10);
                 EXPECT_EQ(g2->GetBankNo(), 475);
                 EXPECT_EQ(g2->GetParent(), GimMgrGet());
             }
             EXPECT_TRUE(drum->IsHitCounted());
             EXPECT_EQ(GimMgrGetCount(), 4);
             for (CGimBase* g2 : {drum, valve, pipe}) {
                 // No frame runs in this case, so a kill alone would leave the three in list 0.
                 // Taking them out by hand brings the count from 4 back to 1 and gives the wall
                 // created next index 1.
                 GimMgrGet()->GetList(0).Remove(g2);
                 g2->Kill();
             }
             EXPECT_EQ(GimMgrGetCount(), 1);
             // Type 1: a rock wall of its own records, life 10, variant 0.
             CGimBase* wall = CGimmickMgr::CreateByType(GIM_TYPE_ROCK_WALL);
             ASSERT_NE(wall, nullptr);
             EXPECT_NE(dynamic_cast<CGimRockWall*>(wall), nullptr);
             EXPECT_EQ(wall->GetHp(), 10);
             EXPECT_EQ(wall->GetBankNo(), 475);
             EXPECT_EQ(GimMgrGetAt(1), wall);
         }},
        {"weak cover: types 1, 2, 12, 20, 24 at 1..30 hit points or broken",
         [](F& f) {
             TestGimmick* g = f.Add(1, 1);
             struct W {
                 int32_t type, hp, state;
                 bool weak;
             };
             // The bounds are tested from both sides: 31 fails, 30 and 1 pass, and 0 passes only
             // in state 2, the broken state. Types 6 and 19 stay false even with values that would
             // make a listed type weak.
             for (const W& w : {W{1, 31, 0, false}, W{1, 30, 0, true}, W{1, 1, 0, true}, W{1, 0, 0, false},
                                W{1, 0, 2, true}, W{2, 15, 0, true}, W{12, 30, 0, true}, W{20, 0, 2, true},
                                W{24, 5, 0, true}, W{6, 10, 0, false}, W{19, 0, 2, false}}) {
                 // One gimmick serves all the rows, so type, hit points and state are each set
                 // anew and nothing carries over from the row before.
                 g->SetType(w.type);
                 g->SetHp(w.hp);
                 g->SetState(w.state);
                 EXPECT_EQ(g->IsWeakCover(), w.weak) << w.type << " " << w.hp << " " << w.state;
             }
         }},
        {"no colliders own nothing; ids never repeat",
         [](F& f) {
             std::set<int32_t> ids;
             for (int i = 0; i < 20; ++i) {
                 TestGimmick* g = f.Add(1, i + 1);
                 EXPECT_FALSE(g->OwnsCollider(0));
                 EXPECT_FALSE(g->OwnsCollider(g->GetId()));
                 ids.insert(g->GetId());
             }
             // A set drops duplicates, so a size of 20 after 20 insertions means that no two ids
             // were equal.
             EXPECT_EQ(ids.size(), 20u);
         }},
        {"empty ground: false and (x, 0, z) with w kept",
         [](F& f) {
             TestGimmick* g = f.Add(1, 1);
             g->Place({12.0f, 40.0f, -7.0f, 1.0f});
             // Filled with values that differ from the gimmick's position, so each write shows.
             // The w of 5 must survive, whereas a copy of the whole position would have left 1.
             QvVector4 out = {9.0f, 9.0f, 9.0f, 5.0f};
             EXPECT_FALSE(g->FindGroundBelow(&out));
             EXPECT_EQ(out.x, 12.0f);
             EXPECT_EQ(out.y, 0.0f);
             EXPECT_EQ(out.z, -7.0f);
             EXPECT_EQ(out.w, 5.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        F fixture;
        fixture.SetUp();
        // HasFatalFailure looks at the whole running test, so after a fatal failure in one case
        // the later ones are set up and torn down but not run.
        if (!::testing::Test::HasFatalFailure()) c.run(fixture);
        // Must follow each case, since the next SetUp asserts that no manager is left.
        fixture.TearDown();
    }
}

TEST(GimmickMgr, NoManagerAnswersNothing) {
    // The checks below mean something only without a manager, so one left by an earlier test stops
    // this test at once.
    ASSERT_EQ(GimMgrGet(), nullptr);
    const QvVector4 p = {0, 0, 0, 1.0f};
    EXPECT_EQ(GimMgrGetCount(), 0);
    EXPECT_EQ(GimMgrGetAt(0), nullptr);
    EXPECT_EQ(GimMgrFindInArea(0, 0), nullptr);
    EXPECT_EQ(GimMgrFindNearest(1, &p), nullptr);
    EXPECT_EQ(GimMgrFindByType(0), nullptr);
    EXPECT_EQ(GimMgrAreAllReady(), 0);
    EXPECT_EQ(GimMgrIsPointOnScreen(&p), 0);
    EXPECT_EQ(GimMgrGetPlayer1Vector(), nullptr);
    EXPECT_EQ(GimMgrGetSideRecord(1), nullptr);
    EXPECT_EQ(GimMgrGetPlacementName(0, 0), nullptr);
    EXPECT_EQ(CGimmickMgr::CreateByType(0), nullptr);
    // Setters must be harmless without a manager: the value is dropped, and the focus still reads
    // 0 afterwards.
    GimMgrSetFocus(1);
    GimMgrMarkAll();
    EXPECT_EQ(GimMgrGetFocus(), 0);
    EXPECT_EQ(GimMgrIsDrawEnabled(), 0);
}

// The anchor point carried by the area matrix of the gimmick's area.
TEST(GimmickMgr, AreaPointFollowsTheAreaMatrix) {
    BGCtrlRig rig;
    TBGCtrl* control = rig.Create();
    // The accessor returns a const matrix; the cast lets the test write area 1's matrix in place,
    // where the gimmick will look it up.
    auto* moved = const_cast<QvMatrix*>(TBGCtrl::GetAreaMatrix(control, 1));
    qvMtxIdentity(moved);
    moved->m[12] = 100.0f;
    moved->m[14] = -50.0f;
    MlTaskSystem system;
    MlTask* root = new MlTask(&system);
    TestGimmick* inArea1 = new TestGimmick(root, 1, 1);
    TestGimmick* inArea3 = new TestGimmick(root, 3, 1);
    // Both get the same anchor, so a difference in the results can only come from the matrix of
    // each one's area.
    for (TestGimmick* g : {inArea1, inArea3}) g->SetAnchor({1.0f, 2.0f, 3.0f, 1.0f});
    const QvVector4* a = inArea1->GetAreaPoint();
    ASSERT_NE(a, nullptr);
    // The shift is added to the anchor: 1 + 100 = 101 in x and 3 - 50 = -47 in z, while y stays 2
    // as m[13] is 0.
    EXPECT_EQ(a->x, 101.0f);
    EXPECT_EQ(a->y, 2.0f);
    EXPECT_EQ(a->z, -47.0f);
    const QvVector4* c = inArea3->GetAreaPoint();
    // Area 3's matrix was not changed by the test, so the anchor comes back as it was set; using
    // area 1's matrix would have given 101 here.
    EXPECT_EQ(c->x, 1.0f);
    EXPECT_EQ(c->z, 3.0f);
}
