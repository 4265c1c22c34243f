// The name-entry flows over a fake score module: what they compute, which
// screens they run and what they store.
#include "game/result/name_entry/name_entry_flow.h"

#include "game/result/name_entry/name_entry_elements.h"
#include "game/result/name_entry/name_entry_panel.h"
#include "tests/game/result/name_entry/name_entry_fixture.h"

namespace {

// Runs whole flows from the status bytes and the score state. Both have to be set before the flow
// is created or reaches its computing state, since the tests pass it nothing but the root.
class NameEntryFlowTest : public NameEntryTest {
protected:
    // Status bytes of player 0: the game mode (1 time) and the character.
    static void SetGame(uint8_t mode, int8_t chara) {
        PlayerSync::WriteStatus(&mode, 1, 1, 0);
        PlayerSync::WriteStatus(&chara, 9, 1, 0);
    }
    static void SetStageTimes(int32_t each) {
        // The total is the sum of the nine slots: 20000 each gives 180000.
        for (int32_t s = 0; s < 9; ++s) ScoreStateGet().slotValues[s] = each;
    }
    // Frames until the flow reaches the state (or finishes); false if it
    // does not within `limit`.
    bool RunTo(TNameEntryFlow* flow, int32_t state, int limit = 3000) {
        // State 11 is the end of a flow, so the loop stops there too instead of using up the
        // limit, and the result is false unless 11 was asked for.
        for (int i = 0; i < limit && flow->GetState() != state && flow->GetState() != 11; ++i) Frame();
        return flow->GetState() == state;
    }
};

TEST_F(NameEntryFlowTest, WithoutTheBlockThereIsNoFlow) {
    PlayerSync::Destroy();
    EXPECT_EQ(NameEntryCreateFlow(m_root), nullptr);
    // The block is put back because the fixture's later steps and the following tests count on it.
    PlayerSync::Create();
}

TEST_F(NameEntryFlowTest, TheGameModeByteChoosesTheFlow) {
    SetGame(1, 0);
    TNameEntryFlow* time = NameEntryCreateFlow(m_root);
    EXPECT_NE(dynamic_cast<TNameEntryTimeFlow*>(time), nullptr);
    // The first flow is removed before the mode byte changes and a second one is created.
    time->Kill();
    Frame();
    SetGame(0, 0);
    TNameEntryFlow* score = NameEntryCreateFlow(m_root);
    EXPECT_NE(dynamic_cast<TNameEntryScoreFlow*>(score), nullptr);
}

TEST_F(NameEntryFlowTest, AScoreGameOfCharacterSixShowsItsResultsAndFadesWithoutAnEntry) {
    SetGame(0, 6);
    // Nine results of 90000 add up to the 810000 expected below.
    for (int32_t s = 0; s < 9; ++s) ScoreStateGet().results[s] = {1, 90000};
    TNameEntryFlow* flow = NameEntryCreateFlow(m_root);
    ASSERT_TRUE(RunTo(flow, 3));
    EXPECT_EQ(NameEntryGetValue(), 810000);
    EXPECT_EQ(NameEntryGetPosition(), NameEntry::kNotRanked);
    EXPECT_EQ(NameEntryGetChara(), 6);
    ASSERT_TRUE(RunTo(flow, 5));
    EXPECT_NE(flow->GetGrade(), nullptr);
    ASSERT_TRUE(RunTo(flow, 9));
    EXPECT_EQ(flow->GetEntryPanel(), nullptr);
    EXPECT_NE(flow->GetResultPanel(), nullptr);
    EXPECT_FALSE(flow->GetResultPanel()->IsLabelOn() && flow->GetResultPanel()->IsRanked());
    // State 9 lasts 120 frames when there is no entry: the flow is still alive after 119 and
    // finishes on the next one.
    for (int i = 0; i < 119; ++i) Frame();
    EXPECT_FALSE(Finished(flow));
    Frame();
    EXPECT_TRUE(Finished(flow));
    EXPECT_EQ(flow->GetState(), 11);
    for (int r = 0; r < 6; ++r) {  // nothing stored
        SRankEntry e{};
        RankingGetGroupEntry(&e, r, 0);
        // A stored 810000 would stand out above this bound in whichever of the six groups it had
        // entered.
        EXPECT_LE(e.m_Value, 280000);
    }
}

// Nine times 100000 is 900000. The cap of 599999 is applied before the value is published, so the
// shared value and the panel agree on it.
TEST_F(NameEntryFlowTest, ATimeTotalAboveTheCapIsShownAsTheCap) {
    SetGame(1, 3);
    SetStageTimes(100000);
    TNameEntryFlow* flow = NameEntryCreateFlow(m_root);
    ASSERT_TRUE(RunTo(flow, 3));
    EXPECT_EQ(NameEntryGetValue(), 599999);
    EXPECT_EQ(NameEntryGetPosition(), NameEntry::kNotRanked);
    for (int i = 0; i < 300 && flow->GetResultPanel() == nullptr; ++i) Frame();
    ASSERT_NE(flow->GetResultPanel(), nullptr);
    // The count-up needs 60 frames, so 80 leave it resting on its final value.
    for (int i = 0; i < 80; ++i) Frame();
    EXPECT_EQ(flow->GetResultPanel()->GetShownValue(), 599999);
    ASSERT_TRUE(RunTo(flow, 9));  // no rank, no entry
    EXPECT_EQ(flow->GetEntryPanel(), nullptr);
}

TEST_F(NameEntryFlowTest, ARankedTimeGameTakesANameAndStoresIt) {
    SetGame(1, 4);
    SetStageTimes(20000);  // 180000: a tie with the last entry
    TNameEntryFlow* flow = NameEntryCreateFlow(m_root);
    ASSERT_TRUE(RunTo(flow, 3));
    EXPECT_EQ(NameEntryGetPosition(), 9);
    ASSERT_TRUE(RunTo(flow, 7));
    ASSERT_NE(flow->GetEntryPanel(), nullptr);
    // The panel has to be running before the scripted shots begin.
    for (int i = 0; i < 3 && flow->GetEntryPanel()->GetState() != TNameEntryElement::STATE_RUNNING; ++i) Frame();
    for (int b : {0, 1, 2}) {
        // A frame with the aim alone selects the button before the trigger is pulled. Buttons 0, 1
        // and 2 enter A, B and C.
        AimAt(b);
        Frame();
        Shoot(b);
    }
    AimAt(NameEntry::END_BUTTON);
    Frame();
    Shoot(NameEntry::END_BUTTON);
    ASSERT_TRUE(RunTo(flow, 9));
    const SRankEntry e = TopEntry(9);
    // Entries hold four characters, so a three-letter name is followed by a blank.
    EXPECT_EQ(NameOf(e), std::string("ABC "));
    EXPECT_EQ(e.m_Value, 180000);
    EXPECT_EQ(e.m_Chara, 4);
    // The tied newcomer takes the last place, index 9, and the entry above it does not move.
    EXPECT_EQ(TopEntry(8).m_Value, 168000);
}

// A resource that never loads ends the flow: the game goes on, the ranking
// stays as it was.
TEST_F(NameEntryFlowTest, AResourceThatNeverLoadsEndsTheFlowWithTheRankingUntouched) {
    // The bank has to be rewritten before the flow is created, because the flow is what starts
    // loading it. The item left out is the one named by the home record.
    WriteBankWithout(NameEntry::kInfoHome.Int(NameEntry::INFO_TEX_LIST_ITEM));
    SetGame(1, 0);
    const SRankEntry before = TopEntry(9);
    TNameEntryFlow* flow = NameEntryCreateFlow(m_root);
    for (int i = 0; i < 60 && !Finished(flow); ++i) Frame();
    EXPECT_TRUE(Finished(flow));
    // An insertion pushes out the last entry, so a changed entry 9 would give away a stored
    // result.
    const SRankEntry after = TopEntry(9);
    EXPECT_EQ(NameOf(after), NameOf(before));
    EXPECT_EQ(after.m_Value, before.m_Value);
}

}  // namespace
