// The HUD manager's operations: groups and single switches, the indicator
// pause, the slide, the words it keeps, what happens without a manager, and
// its sprite lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "framework/task/task.h"
#include "game/sprite/gauge/tc_spr_gauge.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/hud/hud_sprite_list.h"
#include "game/sprite/indicator/tc_spr_target.h"
#include "tests/game/sprite/hud/hud_build_fixture.h"

namespace {

// Drives the manager's static switches on a finished versus display and reads the effect back from
// the slots, the lists and the sprites' flags. Tests that need no display skip Built, since SetUp
// leaves no manager in place.
class HudMgrOps : public HudBuildTest {
protected:
    // A versus display on the wide screen with both characters.
    THudMgr* Built() {
        // Characters come before the build, which otherwise leaves the portrait and bullet slots
        // null.
        AddTyped(0, 2);
        AddTyped(1, 3);
        // With the link on, the slot of icon 2 is filled as well, and the slide test reads it.
        SetStatus(PLAYER_STATUS_LINK_PLAY, 1);
        return Build(Versus());
    }
    static int32_t Visible(const HudSpriteList& list) {
        int32_t n = 0;
        // IsVisible is compared with 0, so any nonzero answer counts as one sprite.
        for (int32_t i = 0; i < list.GetCount(); ++i) n += list.Get(i)->IsVisible() != 0 ? 1 : 0;
        return n;
    }
    // Every list's sprites shown.
    static void ShowEverything(THudMgr* mgr) {
        // Gives each check the same start, whatever the build or an earlier group left hidden.
        for (int32_t l = 0; l < HUD_LIST_COUNT; ++l) mgr->GetList(l).ShowAll();
    }
};

// A group number is not a list number, so each group is checked against all the lists: its own
// must change and the others must not.
TEST_F(HudMgrOps, GroupsSwitchTheirListsAndGroupThreeOnlyHides) {
    THudMgr* mgr = Built();
    // Groups 3 and 7 are missing because they do not hide and show alike; they are tested below.
    // Groups 6, 8 and -1 must leave all lists as they are.
    const struct {
        int32_t group;
        int32_t list;  // HUD_LIST_NONE: no list
    } groups[] = {{0, HUD_LIST_GAUGE},    {1, HUD_LIST_TIMER}, {2, HUD_LIST_PORTRAIT},
                  {4, HUD_LIST_MOVE},     {5, HUD_LIST_MISSION}, {6, HUD_LIST_NONE},
                  {8, HUD_LIST_NONE},     {-1, HUD_LIST_NONE}};
    for (const auto& g : groups) {
        ShowEverything(mgr);
        THudMgr::HideGroup(g.group);
        for (int32_t l = 0; l < HUD_LIST_COUNT; ++l) {
            const HudSpriteList& list = mgr->GetList(l);
            // Only the group's own list drops to 0; for HUD_LIST_NONE no list matches, so all stay
            // at their full count.
            EXPECT_EQ(Visible(list), l == g.list ? 0 : list.GetCount()) << "group " << g.group << " list " << l;
        }
        THudMgr::ShowGroup(g.group);
        for (int32_t l = 0; l < HUD_LIST_COUNT; ++l)
            EXPECT_EQ(Visible(mgr->GetList(l)), mgr->GetList(l).GetCount()) << "group " << g.group;
    }
    // Group 3: hiding hides every indicator, showing does nothing.
    ShowEverything(mgr);
    THudMgr::HideGroup(3);
    EXPECT_EQ(Visible(mgr->GetList(HUD_LIST_INDICATOR)), 0);
    // The count stays 0 after this call, unlike the groups in the table.
    THudMgr::ShowGroup(3);
    EXPECT_EQ(Visible(mgr->GetList(HUD_LIST_INDICATOR)), 0);
    // Group 7: the move sprites of kinds 0 to 3 only.
    THudMgr::HideGroup(4);
    // Group 4 has just hidden the whole move list, so what is visible now comes from group 7
    // alone.
    THudMgr::ShowGroup(7);
    for (int32_t slot : {HUD_SLOT_MOVE0, HUD_SLOT_MOVE1, HUD_SLOT_MOVE2, HUD_SLOT_MOVE3})
        EXPECT_EQ(mgr->GetSlot(slot)->IsVisible(), 1) << slot;
    for (int32_t slot : {HUD_SLOT_MOVE4, HUD_SLOT_MOVE5, HUD_SLOT_MOVE6})
        EXPECT_EQ(mgr->GetSlot(slot)->IsVisible(), 0) << slot;
}

TEST_F(HudMgrOps, SingleSwitchesReachTheirSprites) {
    THudMgr* mgr = Built();
    for (int i = 0; i < 10; ++i) Frame();  // the indicators' own switch needs their art
    auto shown = [mgr](int32_t slot) { return mgr->GetSlot(slot)->IsVisible(); };
    // The A switch covers moves 1 and 2, the B switch moves 0 and 3. The sums of two sprites read
    // 0 when both are hidden and 2 when both are shown.
    THudMgr::ShowMoveSpritesA(0);
    EXPECT_EQ(shown(HUD_SLOT_MOVE1) + shown(HUD_SLOT_MOVE2), 0);
    EXPECT_EQ(shown(HUD_SLOT_MOVE0) + shown(HUD_SLOT_MOVE3), 2);
    THudMgr::ShowMoveSpritesB(0);
    EXPECT_EQ(shown(HUD_SLOT_MOVE0) + shown(HUD_SLOT_MOVE3), 0);
    THudMgr::ShowMoveSpritesA(1);
    EXPECT_EQ(shown(HUD_SLOT_MOVE1) + shown(HUD_SLOT_MOVE2), 2);
    THudMgr::SetPanelVisible(0);
    EXPECT_EQ(shown(HUD_SLOT_MOVE5), 0);
    THudMgr::SetTimerVisible(0);
    EXPECT_EQ(shown(HUD_SLOT_TIMER), 0);
    // Any nonzero argument means shown, and IsVisible reads back 1, not 5.
    THudMgr::SetTimerVisible(5);
    EXPECT_EQ(shown(HUD_SLOT_TIMER), 1);
    THudMgr::SetPlayerSpritesVisible(0);
    EXPECT_EQ(shown(HUD_SLOT_IND20) + shown(HUD_SLOT_MOVE6), 0);
    THudMgr::SetPlayerSpritesVisible(1);
    EXPECT_EQ(shown(HUD_SLOT_IND20) + shown(HUD_SLOT_MOVE6), 2);
    THudMgr::SetIndicator27Visible(1);
    EXPECT_EQ(shown(HUD_SLOT_IND27), 1);
    // The sprite is switched directly, to show that the query follows the visibility of this
    // slot's sprite.
    mgr->GetSlot(HUD_SLOT_IND25)->Hide();
    EXPECT_EQ(THudMgr::IsOverrideIndicatorShown(), 0);
    mgr->GetSlot(HUD_SLOT_IND25)->Show();
    EXPECT_EQ(THudMgr::IsOverrideIndicatorShown(), 1);
    // The hide-all switch of the sprite base.
    THudMgr::SetAllVisible(0);
    EXPECT_EQ(TCSpr::IsAllHidden(), 1);
    // The switch belongs to the sprite class and not to the manager, so it is turned back on here
    // for the tests that follow.
    THudMgr::SetAllVisible(2);
    EXPECT_EQ(TCSpr::IsAllHidden(), 0);
}

TEST_F(HudMgrOps, PauseAndResumeSetAndClearTheStopBitsOfTheirIndicators) {
    THudMgr* mgr = Built();
    // Cases 1 and 2 stop indicator 26 along with their own, case 0 stops it alone, and 5 is no
    // valid choice and stops nothing.
    const struct {
        int32_t which;
        std::vector<int32_t> slots;
    } cases[] = {{0, {HUD_SLOT_IND26}},
                 {1, {HUD_SLOT_IND0, HUD_SLOT_IND26}},
                 {2, {HUD_SLOT_IND22, HUD_SLOT_IND26}},
                 {3, {HUD_SLOT_IND23}},
                 {4, {HUD_SLOT_IND1}},
                 {5, {}}};
    // All eight slots are compared in each case, so a pause that reaches a wrong indicator is
    // caught too.
    const int32_t all[] = {HUD_SLOT_IND26, HUD_SLOT_IND0, HUD_SLOT_IND22, HUD_SLOT_IND23,
                           HUD_SLOT_IND1,  HUD_SLOT_IND20, HUD_SLOT_IND25, HUD_SLOT_IND27};
    for (const auto& c : cases) {
        std::vector<uint32_t> before;
        // The flags are taken anew for each case, so the comparison covers the whole word and not
        // just the pause bits.
        for (int32_t slot : all) before.push_back(mgr->GetSlot(slot)->GetFlags());
        THudMgr::PauseIndicator(c.which);
        for (size_t i = 0; i < std::size(all); ++i) {
            const bool paused = std::find(c.slots.begin(), c.slots.end(), all[i]) != c.slots.end();
            EXPECT_EQ(mgr->GetSlot(all[i])->GetFlags(), paused ? before[i] | HUD_PAUSE_BITS : before[i])
                << "which " << c.which << " slot " << all[i];
        }
        THudMgr::ResumeIndicator(c.which);
        for (size_t i = 0; i < std::size(all); ++i)
            EXPECT_EQ(mgr->GetSlot(all[i])->GetFlags() & HUD_PAUSE_BITS, 0u) << "which " << c.which;
    }
    // A paused indicator does not run; Restart clears the stop bits below the manager.
    THudMgr::PauseIndicator(4);
    for (int i = 0; i < 5; ++i) Frame();
    // No frame has run since the build, so a step still at 0 after five frames means the indicator
    // never ran. Indicator 0 is the control that did.
    EXPECT_EQ(mgr->GetSlot(HUD_SLOT_IND1)->GetStep(), 0);
    EXPECT_GT(mgr->GetSlot(HUD_SLOT_IND0)->GetStep(), 0);
    // Clears the bits without a ResumeIndicator call.
    THudMgr::Restart();
    EXPECT_EQ(mgr->GetSlot(HUD_SLOT_IND1)->GetFlags() & 0x0E000000u, 0u);
}

// The slide is driven by calling Main directly, one call for each frame, so the calls can be
// counted exactly.
TEST_F(HudMgrOps, SlidesTakeThirtyFramesAndKeepWritingTheOffset) {
    THudMgr* mgr = Built();
    const std::vector<int32_t> moved = {HUD_SLOT_OWN_GAUGE2, HUD_SLOT_OPP_GAUGE9, HUD_SLOT_OWN_PORTRAIT,
                                        HUD_SLOT_OPP_PORTRAIT, HUD_SLOT_ICON1, HUD_SLOT_ICON2,
                                        HUD_SLOT_TIMER, HUD_SLOT_WIN_SYMBOL, HUD_SLOT_BULLET};
    // The indicators and move sprites are not part of the slide, so their offset must stay 0.
    const std::vector<int32_t> still = {HUD_SLOT_IND0, HUD_SLOT_MOVE0, HUD_SLOT_MOVE6};
    auto offsetY = [mgr](int32_t slot) { return mgr->GetSlot(slot)->GetOffset()[1]; };
    mgr->Main();
    EXPECT_EQ(mgr->GetSlideState(), 0);
    EXPECT_FLOAT_EQ(offsetY(HUD_SLOT_TIMER), 0.0f) << "no slide, no offset";

    THudMgr::StartSlideIn();
    // The offset jumps to -300 at the start call itself, before any Main. It then climbs to 0 in
    // 30 calls, 10 a call on average.
    EXPECT_FLOAT_EQ(THudMgr::GetSlideOffset()[1], -300.0f);
    int frames = 0;
    // The limit of 100 ends the loop if the offset never arrives; the count check then fails.
    while (THudMgr::GetSlideOffset()[1] < 0.0f && frames < 100) {
        mgr->Main();
        ++frames;
        // The sprites get the new offset in the same Main that moves it, not one frame later.
        for (int32_t slot : moved) ASSERT_FLOAT_EQ(offsetY(slot), THudMgr::GetSlideOffset()[1]) << slot;
    }
    EXPECT_EQ(frames, 30);
    for (int32_t slot : still) EXPECT_FLOAT_EQ(offsetY(slot), 0.0f) << slot;
    // An offset set from outside lasts only until the next Main, because the slide keeps writing
    // after it has arrived.
    mgr->GetSlot(HUD_SLOT_TIMER)->SetOffset(0, 55.0f, 0, 1);
    mgr->Main();
    EXPECT_EQ(mgr->GetSlideState(), 1) << "the slide does not stop";
    EXPECT_FLOAT_EQ(offsetY(HUD_SLOT_TIMER), 0.0f) << "written again";
    EXPECT_FLOAT_EQ(mgr->GetSlot(HUD_SLOT_TIMER)->GetOffset()[2], 1.0f);

    THudMgr::StartSlideOut();
    frames = 0;
    while (THudMgr::GetSlideOffset()[1] > -300.0f && frames < 100) {
        mgr->Main();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(THudMgr::GetSlideOffset()[1], -300.0f);
    // One more call past the end must not carry the offset below -300.
    mgr->Main();
    EXPECT_FLOAT_EQ(THudMgr::GetSlideOffset()[1], -300.0f);
    for (int32_t slot : moved) EXPECT_FLOAT_EQ(offsetY(slot), -300.0f) << slot;
    // Reset is what ends the slide: the state goes from running back to 0 and the offset with it.
    mgr->Reset();
    EXPECT_FLOAT_EQ(THudMgr::GetSlideOffset()[1], 0.0f);
    EXPECT_EQ(mgr->GetSlideState(), 0);
}

TEST_F(HudMgrOps, WordsAndRatesKeptAndPassedOn) {
    THudMgr* mgr = Built();
    // 0.2 is the rate a new manager starts with, and Reset returns to it below.
    EXPECT_FLOAT_EQ(THudMgr::GetDangerRate(), 0.2f);
    THudMgr::SetDangerRate(0.8f);
    EXPECT_FLOAT_EQ(THudMgr::GetDangerRate(), 0.8f);
    THudMgr::SetLifeHold(1);
    THudMgr::SetSymbolBusy(1);
    // Both words are 1, so the sum is 2 only if neither was lost.
    EXPECT_EQ(THudMgr::GetLifeHold() + THudMgr::GetSymbolBusy(), 2);
    // The own life gauge shows life x rate; its trail and danger mark hide.
    LifeBullet::SetLife(0, 200);
    // The exchange puts the new life in force; the gauge is read after it.
    PlayerSync::Exchange();
    THudMgr::SetLifeGaugeRate(0.25f);
    // A life of 200 times the rate 0.25 gives 50.
    EXPECT_EQ(static_cast<TCSprGauge*>(mgr->GetSlot(HUD_SLOT_OWN_GAUGE2))->GetShownValue(), 50);
    EXPECT_EQ(mgr->GetSlot(HUD_SLOT_OWN_GAUGE6)->IsVisible() + mgr->GetSlot(HUD_SLOT_OWN_GAUGE8)->IsVisible(), 0);
    EXPECT_EQ(mgr->GetSlot(HUD_SLOT_OWN_GAUGE4)->IsVisible(), 1);
    mgr->Reset();
    EXPECT_FLOAT_EQ(THudMgr::GetDangerRate(), 0.2f);
    EXPECT_EQ(THudMgr::GetLifeHold() + THudMgr::GetSymbolBusy(), 0);
    // After Reset the slots are null, so no sprite may be reached through them until the next
    // build.
    EXPECT_EQ(mgr->GetSlot(HUD_SLOT_TIMER), nullptr) << "the slots forgotten";
}

TEST_F(HudMgrOps, WithoutAManagerNothingHappensAndTheSwitchesStillWork) {
    // SetUp dropped the fixture's own manager, so there is none until Create is called below.
    EXPECT_EQ(THudMgr::Get(), nullptr);
    EXPECT_EQ(THudMgr::Build(), 0);
    // -1 is the answer for no manager, outside the rates used in play.
    EXPECT_FLOAT_EQ(THudMgr::GetDangerRate(), -1.0f);
    THudMgr::SetLifeHold(1);
    // The set above was dropped, not kept for a later manager.
    EXPECT_EQ(THudMgr::GetLifeHold(), 0);
    // Runs from -1 to 8, so both unknown ends are covered along with each known group.
    for (int32_t g = -1; g < 9; ++g) {
        THudMgr::ShowGroup(g);
        THudMgr::HideGroup(g);
    }
    // These calls have no result to compare; the test is that they return without a manager to
    // work on.
    THudMgr::ShowWinSymbol(1, 0);
    THudMgr::SetMissionCountA(3);
    THudMgr::SetMissionCountB(3);
    THudMgr::SetPanelValue(3);
    THudMgr::SetLifeGaugeRate(0.5f);
    THudMgr::SetTimerRate(0.5f);
    THudMgr::PauseIndicator(0);
    THudMgr::Restart();
    THudMgr::StartSlideIn();
    EXPECT_EQ(THudMgr::IsOverrideIndicatorShown(), 0);
    THudMgr::SetDrawEnabled(0);
    EXPECT_EQ(THudMgr::IsDrawEnabled(), 0);
    // This switch and the hide-all switch work without a manager and outlast it, so both are put
    // back.
    THudMgr::SetDrawEnabled(1);
    THudMgr::SetAllVisible(0);
    EXPECT_EQ(TCSpr::IsAllHidden(), 1);
    THudMgr::SetAllVisible(1);

    // One manager at a time; Delete forgets it and the tree deletes it.
    THudMgr::Create(m_root);
    THudMgr* first = THudMgr::Get();
    THudMgr::Create(m_root);
    EXPECT_EQ(THudMgr::Get(), first);
    THudMgr::Delete();
    EXPECT_EQ(THudMgr::Get(), nullptr);
    // The killed manager can still be read here, because the tree deletes it only in the next
    // frame. After that Frame the pointer must not be used.
    EXPECT_TRUE(first->IsKilled());
    Frame();
    THudMgr::Create(m_root);
    EXPECT_NE(THudMgr::Get(), nullptr);
    // A manager deleted by the tree clears the singleton itself.
    THudMgr::Get()->Kill();
    // The frame deletes the killed manager, and its end clears the singleton although Delete was
    // never called.
    Frame();
    EXPECT_EQ(THudMgr::Get(), nullptr);
}

TEST(HudSpriteListTest, AHundredSpritesKeepTheirOrder) {
    // Sprites never touched: addresses stand in for them.
    std::vector<TCSpr*> sprites;
    // The addresses run from 64 to 6400. Starting at 1 keeps null out, so the null answers at the
    // end can only mean an index out of range.
    for (uintptr_t i = 1; i <= 100; ++i) sprites.push_back(reinterpret_cast<TCSpr*>(i * 64));
    HudSpriteList list;
    EXPECT_EQ(list.GetCapacity(), 32);
    for (TCSpr* s : sprites) list.Append(s);
    ASSERT_EQ(list.GetCount(), 100);
    // 100 sprites do not fit in the first 32 places, so the list has grown to 128 and must have
    // kept its earlier entries.
    EXPECT_EQ(list.GetCapacity(), 128);
    for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(list.Get(i), sprites[size_t(i)]) << i;
    // Index 100 lies within the capacity but past the count, so it is the count that sets the
    // bound.
    EXPECT_EQ(list.Get(100), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);
}

}  // namespace
