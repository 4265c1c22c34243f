// The name-entry screen's elements on our banks: what they draw and when
// they finish.
#include "game/result/name_entry/name_entry_elements.h"

#include "tests/game/result/name_entry/name_entry_fixture.h"

namespace {

// Elements are built directly under the root, without a flow or panel. SetUp returns early when
// the base skipped or failed, because a fatal failure there leaves only the base function.
class NameEntryElementsTest : public NameEntryTest {
protected:
    void SetUp() override {
        NameEntryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_NE(ReadyResource(), nullptr);
    }
    // Frames until the element runs (at most 5).
    bool Running(TNameEntryElement* e) {
        // An element already past the running state ends the loop but gives false, so callers
        // learn that it runs now and not merely that it once did.
        for (int i = 0; i < 5 && e->GetState() < TNameEntryElement::STATE_RUNNING; ++i) Frame();
        return e->GetState() == TNameEntryElement::STATE_RUNNING;
    }
    // The sprite lists the element alone draws now.
    size_t Lists(TNameEntryElement* e) {
        // The recorder also holds what earlier frames drew, so it is emptied before the element's
        // own Draw.
        m_recorder->lists.clear();
        e->Draw();
        return m_recorder->lists.size();
    }
    // The glyphs the element alone draws now.
    std::string Glyphs(TNameEntryElement* e) {
        m_recorder->lists.clear();
        e->Draw();
        return RecordedGlyphs();
    }
};

// Expected strings use '|' for the separator block: 1000 reads "1|000", while 7 has neither
// leading zeros nor a separator.
TEST_F(NameEntryElementsTest, TheTotalScoreLeavesOutLeadingDigits) {
    const struct {
        int32_t value;
        const char* glyphs;
    } cases[] = {{100000, "100|000"}, {1000, "1|000"}, {999999, "999|999"}, {7, "7"}, {0, "0"}};
    for (const auto& c : cases) {
        auto* panel = new TNameEntryScoreResult(m_root, c.value, 0, 256, 0);
        ASSERT_TRUE(Running(panel));
        for (int i = 0; i < 60; ++i) Frame();
        std::string g = Glyphs(panel);
        // The character's name comes first ("PLAYER 0"), the total last.
        EXPECT_EQ(g.substr(g.size() - std::string(c.glyphs).size()), c.glyphs) << c.value;
        // The kill is followed by a frame so that the old panel is gone before the next case
        // builds its own.
        panel->Kill();
        Frame();
    }
}

// The shown value climbs to the total over 60 frames, so 60000 stands at 30000 after 30. Position
// 3 is ranked and 256 is not.
TEST_F(NameEntryElementsTest, TheResultPanelCountsUpAndShowsTheLabelOnlyWhenRanked) {
    auto* ranked = new TNameEntryTimeResult(m_root, 60000, 1, 3, 0);
    auto* unranked = new TNameEntryTimeResult(m_root, 60000, 1, 256, 0);
    ASSERT_TRUE(Running(ranked));
    // Both panels hang under the same root, so the frames spent on one advance the other as well
    // and their draws can be compared below.
    Running(unranked);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ranked->GetShownValue(), 30000);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(ranked->GetShownValue(), 60000);
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(ranked->IsLabelOn());
    EXPECT_TRUE(ranked->IsRanked());
    // The unranked panel may have either flag set, but not both together.
    EXPECT_FALSE(unranked->IsLabelOn() && unranked->IsRanked());
    EXPECT_EQ(Lists(ranked), Lists(unranked) + 1) << "the position label";
    EXPECT_FALSE(Finished(ranked));
}

// Character 8 and position 9 are the last that have pictures. With 9 and 10 the label flag still
// comes on, but two sprite lists are missing from the draw.
TEST_F(NameEntryElementsTest, ACharacterOrPositionOutsideTheRecordShowsNoPicture) {
    auto* outside = new TNameEntryTimeResult(m_root, 100, 9, 10, 0);
    auto* inside = new TNameEntryTimeResult(m_root, 100, 8, 9, 0);
    ASSERT_TRUE(Running(outside));
    for (int i = 0; i < 160; ++i) Frame();
    EXPECT_TRUE(outside->IsLabelOn());
    EXPECT_EQ(Lists(outside) + 2, Lists(inside)) << "no character image, no label";
}

// The panel is not given the name: it reads the shared name buffer. Q, a cursor move and Z leave
// "Q Z" there, which is drawn as "QZ" because a blank yields no glyph.
TEST_F(NameEntryElementsTest, TheNameShowsOnceAskedBlanksLeftOut) {
    auto* panel = new TNameEntryTimeResult(m_root, 100, 0, 0, 0);
    ASSERT_TRUE(Running(panel));
    NameEntryPutLetter('Q');
    NameEntryAdvanceCursor();
    NameEntryPutLetter('Z');
    EXPECT_EQ(Glyphs(panel).find("QZ"), std::string::npos);
    panel->ShowName();
    EXPECT_NE(Glyphs(panel).find("QZ"), std::string::npos);
}

TEST_F(NameEntryElementsTest, TheTimeListShowsEightTimesThenLeaves) {
    const int32_t times[8] = {100, 200, 300, 400, 500, 600, 700, 800};
    auto* list = new TNameEntryTimeList(m_root, times);
    ASSERT_TRUE(Running(list));
    std::string g = Glyphs(list);
    size_t count = 0;
    // Each time draws its six digits first and its three marks after them, so one "|||" stands for
    // one time. Stepping by 3 keeps a run from being counted twice.
    for (size_t at = 0; (at = g.find("|||", at)) != std::string::npos; at += 3) ++count;
    EXPECT_EQ(count, 8u);
    EXPECT_NE(g.find("000800|||"), std::string::npos);
    int frames = 0;
    // The limit of 1000 frames ends the loop if the list never finishes, and the upper bound below
    // then fails.
    while (!Finished(list) && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(Finished(list));
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 340);
}

// Grade 8 has no picture, so its element finishes within two frames and draws nothing. Grade 2
// shows "B" and closes by itself after roughly 140 frames.
TEST_F(NameEntryElementsTest, TheOverallGradeHoldsThenCloses) {
    auto* bad = new TNameEntryGrade(m_root, 8);
    auto* grade = new TNameEntryGrade(m_root, 2);
    Frame();
    Frame();
    EXPECT_TRUE(Finished(bad));
    EXPECT_EQ(Glyphs(bad), "");
    ASSERT_TRUE(Running(grade));
    EXPECT_EQ(Glyphs(grade), "B");
    int frames = 0;
    while (!Finished(grade) && frames < 500) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 130);
    EXPECT_LE(frames, 150);
}

TEST_F(NameEntryElementsTest, TheOverseasTextsFollowEachOtherAtFrameFourHundred) {
    auto* texts = new TNameEntryOverseasText(m_root);
    ASSERT_TRUE(Running(texts));
    Frame();
    EXPECT_TRUE(texts->IsShowing(0));
    EXPECT_FALSE(texts->IsShowing(1));
    // Starts at 1 for the frame already run above.
    int frames = 1;
    while (!texts->IsShowing(1) && frames < 1000) {
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 399);
    EXPECT_LE(frames, 402);
    // The first ends at its length (500) and stops; the second goes on.
    for (int i = 0; i < 110; ++i) Frame();
    EXPECT_FALSE(texts->IsShowing(0));
    EXPECT_TRUE(texts->IsShowing(1));
    // About 810 frames have passed by the end of this loop. The second text began near 400 and is
    // thus near its own frame 410, past the point where the other text starts.
    for (int i = 0; i < 300; ++i) Frame();
    EXPECT_TRUE(texts->IsShowing(0));  // restarted as the second passed 400
}

}  // namespace
