// The mission sprites on our bank 211: the counter panel's digits, its
// children's places and the enemy crowd it follows, the icon rows, the
// mission texts' sounds and animation, and the arrow pair.
#include <gtest/gtest.h>

#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "game/gimmick/enemys/gim_enemys.h"
#include "game/gimmick/mgr/gimmick_mgr.h"
#include "game/stage/entity/placement_file.h"
#include "game/sprite/mission/mission_spr_bank.h"
#include "game/sprite/mission/tc_spr_mission_arrow.h"
#include "game/sprite/mission/tc_spr_mission_counter.h"
#include "game/sprite/mission/tc_spr_mission_icons.h"
#include "game/sprite/mission/tc_spr_mission_parts.h"
#include "game/sprite/mission/tc_spr_mission_string.h"
#include "game/sprite/mission/tc_spr_set.h"
#include "game/stage/scene/scene_table.h"
#include "tests/game/sprite/hud_play_fixture.h"
#include "tools/formats/gimmick_records.h"
#include "tools/formats/hud_mission_spr_items.h"

namespace {

// Builds the mission sprites as tasks under the fixture's root, runs frames until their step
// number shows they are built, and then checks digits, positions, drawn lists and sound cues.
// SetUp loads the sprite bank first, since the sprites take their art from it. Digits are read
// back from the frame their player stands on, and drawing is judged by the number of lists in a
// Draw pass and their first vertices. Screen size, scene result and display switch are shared
// state outside the sprites, so a test that changes them relies on a reset, in the test itself or
// in TearDown.
constexpr float kPanel[4] = {400.0f, 100.0f, 3000.0f, 1.0f};

class MissionSprites : public HudPlayTest {
protected:
    void SetUp() override {
        HudPlayTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested here before the bank is requested.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_EQ(DataBank_RequestLoad("test", SPR_MISSION_BANK), 1);
        // Loading goes on across frames. The limit of 50 turns a bank that never arrives into a
        // failed assertion instead of an endless loop.
        for (int i = 0; i < 50 && !DataBank_IsReady(SPR_MISSION_BANK); ++i) Frame();
        ASSERT_TRUE(DataBank_IsReady(SPR_MISSION_BANK));
    }
    void TearDown() override {
        CBackupMgr::Destroy();
        SetSceneResultArg(0);
        HudPlayTest::TearDown();
    }
    // These are the four cue ids that the mission text test expects to get back from TakeCues.
    std::vector<uint32_t> Cues() const override {
        return {0x8000279E, 0x80002797, 0x80002798, 0x800027B8};
    }
    static void UseScreen(bool narrow) {
        // The previous screen is dropped first, so the new size takes effect when a test switches
        // between wide and narrow.
        CBackupMgr::Destroy();
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
    }
    // A panel whose children exist and have built.
    TCSprMissionCounter* Panel(int32_t mode) {
        auto* panel = new TCSprMissionCounter(m_root, kPanel, mode);
        Frames(4);
        EXPECT_EQ(panel->GetStep(), 3);
        return panel;
    }
    static std::vector<int32_t> Digits(const TCSprMissionCounter* p) {
        std::vector<int32_t> d;
        // Index 1 is the tens digit and index 0 the ones, so reading 1 before 0 gives the digits
        // as written: 45 becomes 4, 5. The player's frame number is the digit shown.
        for (int32_t i : {1, 0}) d.push_back(int32_t(p->GetDigitA(i)->GetPlayer()->GetFrame()));
        for (int32_t i : {1, 0}) d.push_back(int32_t(p->GetDigitB(i)->GetPlayer()->GetFrame()));
        return d;
    }
};

TEST_F(MissionSprites, CountsShowOnesAndTensOnTheirDigits) {
    auto* early = new TCSprMissionCounter(m_root, kPanel, 1);
    early->SetCountA(5);  // no digits yet: nothing
    early->SetCountB(5);
    TCSprMissionCounter* panel = Panel(1);
    const struct {
        int32_t a, b;
        std::vector<int32_t> shown;  // A tens, ones, B tens, ones
    } cases[] = {{7, 0, {0, 7, 0, 0}}, {123, 45, {2, 3, 4, 5}}, {0, 99, {0, 0, 9, 9}}, {10, 7, {1, 0, 0, 7}}};
    for (const auto& c : cases) {
        panel->SetCountA(c.a);
        panel->SetCountB(c.b);
        EXPECT_EQ(Digits(panel), c.shown) << c.a << " " << c.b;
        Frame();
        EXPECT_EQ(Digits(panel), c.shown) << "kept in mode 1";
    }
    EXPECT_EQ(panel->GetDigitA(0)->GetDigit(), 0);
}

TEST_F(MissionSprites, ModeZeroFollowsTheEnemyCrowdAndOtherModesNeverRead) {
    TCSprMissionCounter* modes[4];
    for (int32_t m = 0; m < 4; ++m) modes[m] = Panel(m);
    for (TCSprMissionCounter* p : modes) p->SetCountA(45);
    Frame();
    EXPECT_EQ(Digits(modes[0]), (std::vector<int32_t>{4, 5, 0, 0})) << "no crowd: kept";
    // A placed crowd (no kills yet, limit 30) registered with a manager.
    CGimmickMgr* own = GimMgrGet() == nullptr ? GimMgrCreate(nullptr) : nullptr;
    GimEntityDesc entity;
    entity.className = "CGimEnemys";
    entity.parameter = GimWriteParameterWords({1});
    std::vector<uint8_t> file = GimWritePlacementFile({entity});
    const uint8_t* root = MxePrepare(file.data(), uint32_t(file.size()), "crowd.mxe");
    ASSERT_NE(root, nullptr);
    auto* crowd = new CGimEnemys(nullptr, root, MxeEntityRecord(root, 0));
    CGimmickMgr::Register(crowd);
    Frame();
    // Count A now shows the 0 kills and count B the limit of 30, replacing the 45 set by hand.
    EXPECT_EQ(Digits(modes[0]), (std::vector<int32_t>{0, 0, 3, 0}));
    for (int32_t m = 1; m < 4; ++m) EXPECT_EQ(Digits(modes[m]), (std::vector<int32_t>{4, 5, 0, 0})) << m;
    modes[0]->SetCountA(45);
    Frame();
    EXPECT_EQ(Digits(modes[0]), (std::vector<int32_t>{0, 0, 3, 0})) << "every frame";
    // The crowd is taken off the manager's lists before it is deleted, so no list keeps a pointer
    // to a dead object. This must come before the manager itself goes.
    for (int32_t k = 0; k < GIM_MGR_LISTS; ++k) GimMgrGet()->GetList(k).Remove(crowd);
    delete crowd;
    delete own;
}

TEST_F(MissionSprites, ThePanelsChildrenStandAtItsPlace) {
    for (bool narrow : {false, true}) {
        UseScreen(narrow);
        TCSprMissionCounter* panel = Panel(7);
        // On the wide screen the digits stand at x 400, 369, 491 and 460, on the narrow one at
        // 400, 384.5, 445.5 and 430. The offsets are halved, but the panel's own place is not.
        const float step = narrow ? 15.5f : 31.0f, right = narrow ? 45.5f : 91.0f;
        const float xs[4] = {kPanel[0], kPanel[0] - step, kPanel[0] + right, kPanel[0] + right - step};
        const TCSprMissionDigit* digits[4] = {panel->GetDigitA(0), panel->GetDigitA(1), panel->GetDigitB(0),
                                              panel->GetDigitB(1)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(digits[i]->GetPosition()[0], xs[i]) << narrow << i;
            EXPECT_FLOAT_EQ(digits[i]->GetPosition()[1], kPanel[1]);
        }
        // Frame and label first, then the digits; the label of mode 0.
        auto* frame = dynamic_cast<TCSprMissionFrame*>(panel->GetFirstChild());
        ASSERT_NE(frame, nullptr);
        auto* label = dynamic_cast<TCSprMissionLabel*>(frame->GetNext());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetMode(), 0);
        EXPECT_FLOAT_EQ(label->GetPosition()[0], kPanel[0]);
        // The label needs the display switch; frame and digits do not.
        THudMgr::SetDrawEnabled(0);
        // Five lists are the frame and four digits; the label makes the sixth.
        EXPECT_EQ(DrawnLists(), 5u);
        THudMgr::SetDrawEnabled(1);
        EXPECT_EQ(DrawnLists(), 6u);
        panel->Kill();
        Frame();
    }
}

TEST_F(MissionSprites, IconRowsStartAtOnePointAndOverlap) {
    for (bool narrow : {false, true}) {
        UseScreen(narrow);
        // The second and third numbers are the A and B counts, so 3 + 5 icons give the eight lists
        // expected below.
        const int32_t record[3] = {0, 3, 5};
        auto* icons = new TCSprMissionIcons(m_root, kPanel, record);
        Frames(3);
        ASSERT_EQ(icons->GetStep(), 2);
        ASSERT_EQ(DrawnLists(), 8u);
        const float s = narrow ? 0.5f : 1.0f;
        // The place is scaled but the icon's half size is not: the centre is at x 464 on the wide
        // screen and 232 on the narrow one.
        const float x0 = (kPanel[0] + 64.0f) * s - HUD_MISSION_ICON_HALF;
        const float y0 = (kPanel[1] + 201.0f) * s - HUD_MISSION_ICON_HALF;
        for (size_t i = 0; i < 8; ++i) {
            // The B row counts from 0 again, so list 3 lies on the first A icon and list 4 is one
            // spacing to its right, 60 or 30 pixels.
            const size_t n = i < 3 ? i : i - 3;  // A icons, then B
            EXPECT_FLOAT_EQ(FirstVertex(i).x, x0 + float(n) * 60.0f * s) << narrow << " icon " << i;
            EXPECT_FLOAT_EQ(FirstVertex(i).y, y0) << narrow << " icon " << i;
        }
        icons->SetCountA(0);
        EXPECT_EQ(DrawnLists(), 5u);
        THudMgr::SetDrawEnabled(0);
        EXPECT_EQ(DrawnLists(), 0u);
        THudMgr::SetDrawEnabled(1);
        icons->Kill();
        Frame();
    }
}

TEST_F(MissionSprites, MissionTextsPlayTheirSoundsOnceAndStayOnTheLastFrame) {
    const struct {
        int32_t kind;
        std::vector<uint32_t> cues;
    } kinds[] = {{0, {0x8000279E, 0x80002797}}, {1, {0x80002798, 0x800027B8}}, {2, {0x8000279E}}, {3, {}}};
    for (const auto& k : kinds) {
        const int32_t record[2] = {k.kind, 77};
        auto* text = new TCSprMissionString(m_root, kPanel, record);
        for (int i = 0; i < 5 && text->GetStep() < 3; ++i) Frame();
        ASSERT_EQ(text->GetStep(), 3);
        EXPECT_EQ(TakeCues(), k.cues) << "kind " << k.kind;
        // Runs 10 frames past the animation's end, so a text that looped or played its cues again
        // would be caught.
        Frames(int(HUD_MISSION_TEXT_FRAMES) + 10);
        EXPECT_TRUE(TakeCues().empty());
        EXPECT_FLOAT_EQ(text->GetPlayer()->GetFrame(), float(HUD_MISSION_TEXT_FRAMES)) << "kept at the end";
        EXPECT_EQ(text->GetTable(), nullptr) << "never attached";
        THudMgr::SetDrawEnabled(0);
        EXPECT_EQ(DrawnLists(), 1u) << "the display switch is not read";
        THudMgr::SetDrawEnabled(1);
        text->Kill();
        Frame();
    }
}

TEST_F(MissionSprites, TheArrowPairIsMadeHiddenAndItsOperationsNeedBoth) {
    auto* set = new TCSprSet(m_root);
    set->ShowChild();  // before the first Main: nothing
    set->ShowChild1();
    set->HideChildren();
    EXPECT_EQ(set->GetArrow(0), nullptr);
    Frame();
    ASSERT_NE(set->GetArrow(0), nullptr);
    ASSERT_NE(set->GetArrow(1), nullptr);
    EXPECT_FLOAT_EQ(set->GetArrow(0)->GetPosition()[0], 640.0f);
    EXPECT_FLOAT_EQ(set->GetArrow(1)->GetPosition()[0], -640.0f);
    EXPECT_EQ(set->GetArrow(1)->GetDirection(), 1);
    auto shown = [set] { return std::vector<int32_t>{set->GetArrow(0)->IsVisible(), set->GetArrow(1)->IsVisible()}; };
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 0}));
    // Gives the arrows time to build, so that the empty Draw pass comes from their being hidden.
    // The single list right after ShowChild1 confirms that they were ready.
    Frames(3);
    EXPECT_EQ(DrawnLists(), 0u) << "hidden";
    set->ShowChild1();
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(DrawnLists(), 1u);
    // ShowChild and HideChild act on arrow 0, ShowChild1 and HideChild1 on arrow 1, and neither
    // pair disturbs the other arrow.
    set->ShowChild();
    set->HideChild1();
    EXPECT_EQ(shown(), (std::vector<int32_t>{1, 0}));
    set->HideChildren();
    set->HideChildren();
    set->HideChild();
    EXPECT_EQ(shown(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(set->GetStep(), 1);
    // A scene result of 1 moves the set on to step 2 in its next frame. The value outlives the
    // set, so TearDown puts it back to 0.
    SetSceneResultArg(1);
    Frame();
    EXPECT_EQ(set->GetStep(), 2);
}

}  // namespace
