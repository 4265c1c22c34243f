// The control's states, its link wait, its matrices, the neutral answers
// without a control and the stage table's working copies.
#include <cstring>
#include <vector>

#include "game/collision/random/random64.h"
#include "game/stage/bg_ctrl/bg_model.h"
#include "game/stage/bg_objects/bg_obj_set.h"
#include "tests/game/stage/bg_ctrl/bg_ctrl_fixture.h"

// These tests mostly step the control by hand, calling Main once for each expected change of
// state, and read the result from its getters, the static queries and the status bytes of the two
// cabinets. A stage request leads through announcing and, when linked, waiting for the other
// cabinet to building and running. The fixture begins unlinked as cabinet 0, so a test that needs
// a link or another cabinet sets that up before it creates the control. The last tests check
// BGTable's lists, whose working copies are shared and are restored when a control is constructed.
TEST_F(BGCtrlTest, WithoutAControlEveryQueryGivesItsNeutralAnswer) {
    ASSERT_EQ(TBGCtrl::GetInstance(), nullptr);
    EXPECT_EQ(TBGCtrl::GetMatrix(0), &kQvMtxIdentity);
    EXPECT_EQ(TBGCtrl::GetMatrix(4), &kQvMtxIdentity);
    // Numbers 1 to 3 give null here and not the identity, so a caller that may run without a
    // control has to check.
    for (int32_t n : {1, 2, 3}) EXPECT_EQ(TBGCtrl::GetMatrix(n), nullptr) << n;
    EXPECT_EQ(TBGCtrl::GetAreaMatrix(nullptr, 1), &kQvMtxIdentity);
    EXPECT_EQ(TBGCtrl::GetAreaAngles(nullptr, 0), nullptr);
    EXPECT_EQ(TBGCtrl::GetStageNo(), -1);
    EXPECT_EQ(TBGCtrl::IsShip(), 0);
    EXPECT_EQ(TBGCtrl::IsNotShip(), 0);
    EXPECT_EQ(TBGCtrl::GetPartCount(), 0);
    EXPECT_EQ(TBGCtrl::GetScrollSpeed(), 0.0f);
    EXPECT_EQ(TBGCtrl::IsRunning(), 0);
    EXPECT_EQ(TBGCtrl::GetTimer(), 0.0f);
    TBGCtrl::SetTimer(5.0f);  // ignored
    RandomState block;
    EXPECT_EQ(TBGCtrl::GetRandomBlock(&block), 0);
    EXPECT_EQ(TBGCtrl::GetSectionCount(0), 0);
    const QvVector4 p = Point(0, 0, 0);
    EXPECT_EQ(TBGCtrl::GetArea(&p), -1);
    EXPECT_EQ(TBGCtrl::GetAreaOf(&p), -1);
    // With a stage built, a point of no section gets 3 and 7 from these two. The 0 appears here
    // because there is no control at all.
    EXPECT_EQ(TBGCtrl::ClassifyPoint(&p), 0);
    EXPECT_EQ(TBGCtrl::ClassifyArea(&p), 0);
}

TEST_F(BGCtrlTest, MatricesZeroAndThreeAreTheIdentityOneAndTwoTheAreas) {
    rig.Build(7)->StartSound();
    TBGCtrl::s_shipBobTime = 75.0f;
    rig.Frame();
    const TBGCtrl* c = rig.control;
    EXPECT_EQ(TBGCtrl::GetMatrix(0), &kQvMtxIdentity);
    // Matrix 3 is compared by content, whereas matrix 0 must be the shared constant itself.
    EXPECT_EQ(std::memcmp(TBGCtrl::GetMatrix(3), &kQvMtxIdentity, sizeof(QvMatrix)), 0);
    EXPECT_EQ(TBGCtrl::GetMatrix(1), TBGCtrl::GetAreaMatrix(c, 1));
    EXPECT_EQ(TBGCtrl::GetMatrix(2), TBGCtrl::GetAreaMatrix(c, 2));
    EXPECT_NE(TBGCtrl::GetMatrix(1)->m[14], 0.0f);  // the ship has swayed
    // Both areas of the ship move as one body.
    EXPECT_EQ(std::memcmp(TBGCtrl::GetMatrix(1), TBGCtrl::GetMatrix(2), sizeof(QvMatrix)), 0);
    // Past the two areas the matrix query falls back to the identity, but the angle query gives
    // null. Matrices count the areas from 1, angles from 0.
    EXPECT_EQ(TBGCtrl::GetAreaMatrix(c, 3), &kQvMtxIdentity);
    EXPECT_NE(TBGCtrl::GetAreaAngles(rig.control, 1), nullptr);
    EXPECT_EQ(TBGCtrl::GetAreaAngles(rig.control, 2), nullptr);
}

TEST_F(BGCtrlTest, StatesStartLoadAnnounceBuildRun) {
    TBGCtrl* c = rig.Create();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_START);
    EXPECT_EQ(TBGCtrl::GetStageNo(), -1);
    EXPECT_EQ(TBGCtrl::GetPartCount(), 1);
    EXPECT_EQ(TBGCtrl::GetTimer(), 1.0f);
    c->SetStage(9);
    EXPECT_EQ(TBGCtrl::GetStageNo(), 9);
    EXPECT_EQ(c->GetBank(), 490);
    EXPECT_EQ(c->Hide(), 0);  // no model task yet
    // RUNNING is reached twice. The first Main gets there with nothing built, the second finds the
    // stage request and leaves it, and only the fourth comes back with the stage up. IsReady tells
    // the two apart.
    struct Step {
        int32_t state;
        int32_t ready;
    } steps[] = {
        {TBGCtrl::STATE_RUNNING, 0},  // 0 -> 5
        {TBGCtrl::STATE_ANNOUNCE, 0},  // the load request
        {TBGCtrl::STATE_BUILD, 0},  // not linked
        {TBGCtrl::STATE_RUNNING, 1},
    };
    for (const Step& s : steps) {
        c->Main();
        EXPECT_EQ(c->GetState(), s.state);
        EXPECT_EQ(c->IsReady(), s.ready);
    }
    EXPECT_EQ(StatusByte(0, TBGCtrl::kStatusReady), 1);  // this cabinet's area
    EXPECT_EQ(StatusByte(1, TBGCtrl::kStatusReady), 0);
    ASSERT_NE(c->GetModel(), nullptr);
    ASSERT_NE(c->GetObjSet(), nullptr);
    EXPECT_EQ(c->GetObjSet()->GetStageKind(), 9);
    // Must also work on a stage whose object set has no lightning.
    c->StopBgObject();
    EXPECT_EQ(c->GetObjSet()->GetThunder(), nullptr);  // no lightning to re-seed off the ship
    EXPECT_EQ(c->GetAreaMode(0), 0);

    // Hide and Show the draw pass, Pause and Resume every pass of the children.
    EXPECT_EQ(c->Hide(), 1);
    // The mask covers the four skip bits for the children. Hide sets just the draw bit, Pause all
    // four.
    EXPECT_EQ(c->GetFlags() & 0xF00000u, ML_TASK_SKIP_CHILDREN_DRAW);
    EXPECT_EQ(c->Show(), 1);
    EXPECT_EQ(c->Pause(), 1);
    EXPECT_EQ(c->GetFlags() & 0xF00000u, 0xF00000u);
    EXPECT_EQ(c->Resume(), 1);
    EXPECT_EQ(c->GetFlags() & 0xF00000u, 0u);

    // The timer runs down by the frame step and stops at 0.
    TBGCtrl::SetTimer(2.5f);
    // Three steps of 1 take 2.5 to 1.5, to 0.5 and then to 0, not to -0.5.
    rig.Frames(3);
    EXPECT_EQ(TBGCtrl::GetTimer(), 0.0f);

    rig.Remove();
    EXPECT_EQ(StatusByte(0, TBGCtrl::kStatusReady), 0);  // written back by the destructor
    EXPECT_EQ(TBGCtrl::GetInstance(), nullptr);
}

TEST_F(BGCtrlTest, ASecondSetStageRebuilds) {
    TBGCtrl* c = rig.Build(9);
    TBGModel* first = c->GetModel();
    c->SetStage(7);
    // A running control goes straight to ANNOUNCE for a new stage, without passing through START
    // again.
    c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_ANNOUNCE);
    c->Main();
    c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_RUNNING);
    // The old model is only marked as killed. It can still be read because the test calls Main
    // directly and runs no task frame that might delete it.
    EXPECT_TRUE(first->IsKilled());
    ASSERT_NE(c->GetModel(), nullptr);
    EXPECT_NE(c->GetModel(), first);
    EXPECT_EQ(c->GetAreaMode(0), 3);  // the ship
    EXPECT_EQ(c->GetAreaMode(1), 3);
    EXPECT_EQ(TBGCtrl::IsShip(), 1);
}

TEST_F(BGCtrlTest, LinkWaitForThePeersByteTwentyFourAndErrorFourPast999Frames) {
    // The link is set up before the control announces, since that step decides between LINK_WAIT
    // and BUILD.
    LinkPeer::Get().SetState(4);  // in the check state, not synchronous
    Status(0, PLAYER_STATUS_LINK_PLAY, 1);
    TBGCtrl* c = rig.Create();
    c->SetStage(9);
    c->Main();
    c->Main();
    c->Main();  // announce: linked
    ASSERT_EQ(c->GetState(), TBGCtrl::STATE_LINK_WAIT);
    EXPECT_EQ(StatusByte(0, TBGCtrl::kStatusReady), 1);
    // Moves the countdown off its full 1200, so that a restart by the waiting control can be seen
    // below.
    CPrivateNetworkMgr::Exec();  // one frame of the check: its countdown runs
    ASSERT_EQ(LinkTestAccess::Countdown(), 1199);
    // The limit is passed on the 1000th waiting frame, so 999 must raise no error.
    for (int i = 0; i < 999; ++i) c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_LINK_WAIT);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    EXPECT_EQ(LinkTestAccess::Countdown(), 1200);  // the check was started again
    c->Main();  // frame 1000
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 1);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 4);
    // File and line are expected as these fixed values, so they have to stay as they are when the
    // control's code moves.
    EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "game/bg_ctrl.cpp");
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorLine(), 1456);
    c->Main();
    // The 1000 frames above and this one make 1001; raising the error does not reset the counter.
    EXPECT_EQ(c->GetLinkWait(), 1001);  // the counter keeps running
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_LINK_WAIT);

    // The error doesn't end the wait: the other cabinet's byte still lets the control go on and
    // build.
    Status(1, TBGCtrl::kStatusReady, 1);  // the other cabinet's background is up
    c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_BUILD);
    c->Main();
    EXPECT_EQ(c->IsReady(), 1);
}

// Slot 0 is this cabinet's area on either cabinet: the second cabinet (id 1)
// announces in slot 0 and waits for slot 1, the other cabinet's.
TEST_F(BGCtrlTest, TheSecondCabinetAnnouncesInItsOwnAreaAndWaitsForTheOther) {
    CBackupMgr::GetSettings()->cabinetId = 1;
    ASSERT_EQ(CBackupMgr::GetCabinetId(), 1);
    LinkPeer::Get().SetState(4);
    Status(0, PLAYER_STATUS_LINK_PLAY, 1);
    // The two slots get different seeds, so the value read back at the end tells which one was
    // used.
    Status(0, TBGCtrl::kStatusSeed, 5);
    Status(1, TBGCtrl::kStatusSeed, 9);
    TBGCtrl* c = rig.Create();
    c->SetStage(9);
    for (int i = 0; i < 3; ++i) c->Main();
    ASSERT_EQ(c->GetState(), TBGCtrl::STATE_LINK_WAIT);
    EXPECT_EQ(StatusByte(0, TBGCtrl::kStatusReady), 1);
    EXPECT_EQ(StatusByte(1, TBGCtrl::kStatusReady), 0);
    // The byte in its own slot is already 1, yet the control goes on waiting, so it does not take
    // its own announcement for the other's.
    c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_LINK_WAIT);
    Status(1, TBGCtrl::kStatusReady, 1);
    c->Main();
    EXPECT_EQ(c->GetState(), TBGCtrl::STATE_BUILD);
    c->StartSound();  // this cabinet's seed
    RandomState block;
    ASSERT_EQ(TBGCtrl::GetRandomBlock(&block), 1);
    EXPECT_EQ(block.intState.lo, 5u);
}

TEST_F(BGCtrlTest, WithoutACabinetIdNoStatusAreaIsTouchedAndTheSeedIsZero) {
    // A seed other than 0 is left in the slot, so that a 0 below proves the byte was not read.
    Status(0, TBGCtrl::kStatusSeed, 9);
    CBackupMgr::Destroy();
    ASSERT_EQ(CBackupMgr::GetCabinetId(), -1);
    TBGCtrl* c = rig.Build(9);
    EXPECT_EQ(StatusByte(0, TBGCtrl::kStatusReady), 0);
    EXPECT_EQ(StatusByte(1, TBGCtrl::kStatusReady), 0);
    c->StartSound();
    RandomState block;
    ASSERT_EQ(TBGCtrl::GetRandomBlock(&block), 1);
    EXPECT_EQ(block.floatState.lo, 0u);
    EXPECT_EQ(block.intState.lo, 0u);
    CBackupMgr::Create(640, 480);
    CBackupMgr::Load();
    // Starting the sound again seeds both states afresh, replacing the zeros of the first start.
    c->StartSound();  // now byte 8 of cabinet 0's area
    ASSERT_EQ(TBGCtrl::GetRandomBlock(&block), 1);
    EXPECT_EQ(block.floatState.lo, 9u);
    EXPECT_EQ(block.intState.lo, 9u);
}

// ApplyOverrides changes working copies that outlive the control. Without the restoring
// construction, one game's changes would carry over into the next.
TEST_F(BGCtrlTest, OverridesLastOneGameAndTheNextConstructionRestoresThem) {
    struct Case {
        int32_t scene, kind, stage, list;
        std::vector<int32_t> items;
        int32_t parts;
        std::vector<int32_t> defaultItems;
        int32_t defaultParts;
    } cases[] = {
        {12, 0, 2, BG_LIST_GUN_HIT, {63}, 4, {63, 64}, 4},
        {2, 0, 0, BG_LIST_MASK1, {372}, 6, {372, 375}, 6},
        {6, 0, 7, BG_LIST_MASK1, {250}, 4, {247, 248}, 4},
        {17, 0, 6, BG_LIST_MASK4, {119, 119, 119}, 7, {119, 119, 119, 119}, 9},
        {38, 0, 6, BG_LIST_MASK1, {132, 132, 132, 132, 141}, 8, {132, 132, 132, 132, 141}, 9},
        {27, 0, 4, BG_LIST_GUN_HIT, {153}, 2, {153, 178, 180}, 4},
        {71, 0, 7, BG_LIST_MASK1, {247, 248}, 3, {247, 248}, 4},
        {-1, 8, 5, BG_LIST_MASK8, {407}, 7, {408, 407}, 6},
        {-1, 9, 5, BG_LIST_MASK8, {407}, 7, {408, 407}, 6},
    };
    auto expectList = [](int32_t stage, int32_t list, const std::vector<int32_t>& items) {
        const int32_t* got = BGTable::GetList(stage, list);
        // The lengths must agree before the items are compared, or the loop could read past the
        // list. A failure here leaves only the lambda, and the test goes on.
        ASSERT_EQ(BGTable::CountItems(got), int32_t(items.size()));
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(got[i], items[i]);
    };
    for (const Case& c : cases) {
        // Scene and kind in one number for the failure message: scene 17 with kind 0 shows as
        // 1700.
        SCOPED_TRACE(c.scene * 100 + c.kind);
        // The first construction puts the defaults in place, so each case starts from them
        // whatever the case before it changed.
        rig.Create();
        BGTable::ApplyOverrides(c.stage, c.scene, c.kind);
        expectList(c.stage, c.list, c.items);
        EXPECT_EQ(BGTable::CountParts(BGTable::GetStage(c.stage)->parts), c.parts);
        rig.Remove();
        rig.Create();  // the defaults again
        expectList(c.stage, c.list, c.defaultItems);
        EXPECT_EQ(BGTable::CountParts(BGTable::GetStage(c.stage)->parts), c.defaultParts);
        rig.Remove();
    }
}

TEST_F(BGCtrlTest, ListsAreReadToTheirEndMarkerOrTheirLimit) {
    // A zeroed record is not an end marker, so the count runs on to its limit of 20 and never
    // reaches the last five.
    BGPartRecord parts[25] = {};
    EXPECT_EQ(BGTable::CountParts(parts), 20);  // no end marker
    // Only the low 16 bits are compared with the marker; the bits set above them must not hide it.
    parts[3].item = 0x7FFFF;                   // low 16 bits 0xFFFF
    EXPECT_EQ(BGTable::CountParts(parts), 3);
    EXPECT_EQ(BGTable::CountParts(nullptr), 0);
    const int32_t items[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // None of the ten items is -1, so the count stops at its limit of 8.
    EXPECT_EQ(BGTable::CountItems(items), 8);
    // The -1 ends the list, and the 7 behind it is not counted.
    const int32_t shortList[3] = {5, -1, 7};
    EXPECT_EQ(BGTable::CountItems(shortList), 1);
}

TEST_F(BGCtrlTest, StoryScenesTwelveAndOneHundredMakeThreeParts) {
    // Scene 13 is the contrast: it keeps all four parts of stage 2.
    for (int32_t scene : {12, 100, 13}) {
        Story(scene);
        rig.Build(2);
        // The model makes its parts in its own Main, so that is run before the count is read.
        rig.control->GetModel()->Main();
        EXPECT_EQ(rig.control->GetModel()->GetCount(), scene == 13 ? 4 : 3) << scene;
        rig.Remove();
    }
}
