// The versus win marks on our bank 487: SetWins makes one animated mark at
// the new win's place and stores one less, the still marks drawn at the base
// points a pitch apart (halved on a narrow screen), and a mark that ends its
// appearance clears the HUD's symbol-busy word and stays at priority 3000.
#include <gtest/gtest.h>

#include <vector>

#include "board/backup/backup_mgr.h"
#include "game/sprite/hud/hud_mgr.h"
#include "game/sprite/win_symbol/tc_spr_win_symbol.h"
#include "tests/game/sprite/hud_play_fixture.h"
#include "tools/formats/hud_mission_spr_items.h"

namespace {

// Each test hangs a TCSprWinSymbol under the fixture's root task, gives it a win count and a
// player index through SetWins, then looks for the resulting marks among the symbol's children.
// The still marks are not tasks, so they show only in the stored counts and the drawn lists. The
// HUD's draw switch and busy word are shared by the sprites, so the tests set them by hand before
// checking who reads or clears them.
constexpr float kPlace[4] = {0.0f, 0.0f, 3000.0f, 1.0f};

class WinSymbol : public HudPlayTest {
protected:
    void TearDown() override {
        // The pitch test re-creates the backup manager at two screen sizes, and the last one must
        // not reach the next test.
        CBackupMgr::Destroy();
        HudPlayTest::TearDown();
    }
    static std::vector<TCSprWinMark*> Marks(const TCSprWinSymbol* symbol) {
        std::vector<TCSprWinMark*> marks;
        // Only direct children are walked, and the cast passes over children of other types.
        for (MlTask* t = symbol->GetFirstChild(); t != nullptr; t = t->GetNext())
            if (auto* m = dynamic_cast<TCSprWinMark*>(t)) marks.push_back(m);
        return marks;
    }
};

TEST_F(WinSymbol, SetWinsMakesTheNewMarkAndStoresOneLess) {
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> calls;  // count, player
        std::vector<float> marks;                        // x of each mark made
        int32_t stored[2];
    } cases[] = {
        {"two wins of player 1", {{2, 0}}, {115.0f}, {1, 0}},
        {"no win", {{0, 0}}, {}, {0, 0}},
        {"one win of player 2", {{1, 1}}, {1215.0f}, {0, 0}},
        {"three wins of player 2", {{3, 1}}, {1105.0f}, {0, 2}},
        {"players 2 and -1", {{1, 2}, {1, -1}}, {}, {0, 0}},
        {"twice two wins", {{2, 0}, {2, 0}}, {115.0f, 115.0f}, {1, 0}},
    };
    for (const auto& c : cases) {
        auto* symbol = new TCSprWinSymbol(m_root, kPlace, 0);
        for (const auto& call : c.calls) symbol->SetWins(call.first, call.second);
        const std::vector<TCSprWinMark*> marks = Marks(symbol);
        ASSERT_EQ(marks.size(), c.marks.size()) << c.what;
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_FLOAT_EQ(marks[i]->GetPosition()[0], c.marks[i]) << c.what;
            EXPECT_FLOAT_EQ(marks[i]->GetPosition()[1], 214.0f) << c.what;
            EXPECT_FLOAT_EQ(marks[i]->GetPosition()[2], 1990.0f) << c.what;
            EXPECT_EQ(marks[i]->GetOwner(), symbol);
        }
        EXPECT_EQ(symbol->GetStoredCount(0), c.stored[0]) << c.what;
        EXPECT_EQ(symbol->GetStoredCount(1), c.stored[1]) << c.what;
        // The frame after Kill lets the symbol go before the next case builds its own under the
        // same root.
        symbol->Kill();
        Frame();
    }
}

TEST_F(WinSymbol, StillMarksStandAPitchApartFromTheBasePoints) {
    for (bool narrow : {false, true}) {
        CBackupMgr::Destroy();
        CBackupMgr::Create(narrow ? 640 : 1280, narrow ? 480 : 768);
        auto* symbol = new TCSprWinSymbol(m_root, kPlace, 0);
        symbol->SetWins(3, 0);
        symbol->SetWins(2, 1);
        ASSERT_TRUE(BuildFrames(symbol));
        // Still marks: two of player 1, one of player 2; then the two marks.
        const std::vector<TCSprWinMark*> marks = Marks(symbol);
        ASSERT_EQ(marks.size(), 2u);
        for (TCSprWinMark* m : marks) ASSERT_EQ(m->GetStep(), 1);
        ASSERT_EQ(DrawnLists(), 5u);
        // Only the place is scaled. The half size h is taken off unscaled, so on the narrow screen
        // the second still mark starts at 115 * 0.5 - h = 57.5 - h.
        const float s = narrow ? 0.5f : 1.0f, h = HUD_WIN_MARK_HALF;
        const float xs[5] = {60.0f * s - h, (60.0f + 55.0f) * s - h, 1215.0f * s - h, (60.0f + 110.0f) * s - h,
                             (1215.0f - 55.0f) * s - h};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(FirstVertex(i).x, xs[i]) << narrow << " mark " << i;
            EXPECT_FLOAT_EQ(FirstVertex(i).y, 214.0f * s - h) << narrow << " mark " << i;
        }
        THudMgr::SetDrawEnabled(0);
        EXPECT_EQ(DrawnLists(), 0u);
        THudMgr::SetDrawEnabled(1);
        // Hiding the symbol takes away its three still marks, so two of the five lists remain.
        symbol->Hide();
        EXPECT_EQ(DrawnLists(), 2u) << "the marks are their own sprites";
        symbol->Kill();
        Frame();
    }
}

TEST_F(WinSymbol, AMarkEndsItsAppearanceClearsTheBusyWordAndStays) {
    THudMgr::SetSymbolBusy(1);
    auto* symbol = new TCSprWinSymbol(m_root, kPlace, 0);
    symbol->SetWins(1, 0);
    TCSprWinMark* mark = Marks(symbol).at(0);
    Frames(3);
    ASSERT_EQ(mark->GetStep(), 1);
    EXPECT_EQ(mark->GetPlayer()->GetLayer(), 1990);
    int frames = 0;
    // The bound of 100 ends the loop if the word is never cleared.
    while (THudMgr::GetSymbolBusy() != 0 && frames < 100) {
        Frame();
        ++frames;
    }
    // Three frames of the appearance have already run before the count starts, hence the 3 taken
    // off.
    EXPECT_GE(frames, int(HUD_WIN_MARK_FRAMES) - 3);
    EXPECT_LE(frames, int(HUD_WIN_MARK_FRAMES) + 1);
    EXPECT_FLOAT_EQ(mark->GetPlayer()->GetFrame(), float(HUD_WIN_MARK_FRAMES));
    EXPECT_EQ(mark->GetPlayer()->GetLayer(), 3000);
    // Setting the word again shows that a finished mark doesn't keep writing it each frame.
    THudMgr::SetSymbolBusy(1);
    Frames(5);
    EXPECT_EQ(THudMgr::GetSymbolBusy(), 1) << "cleared once";
    EXPECT_EQ(DrawnLists(), 1u) << "the mark stays";
}

}  // namespace
