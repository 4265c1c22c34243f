// The game data control over the job queue with a stand-in bank module:
// lists sorted and without repeats, banks kept, loaded and released between
// lists, the frees, readiness from the last bank loaded, and refused lists.
#include "game/flow/game_data/game_data_ctrl.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/data_bank/data_bank_internal.h"
#include "engine/job_queue/job_que.h"
#include "tests/engine/job_queue/fake_banks.h"
#include "tests/support/debug_capture.h"

namespace {

std::vector<int32_t> ListOf(const int32_t* list) {
    std::vector<int32_t> out;
    for (; *list != -1; ++list) out.push_back(*list);
    return out;
}

using Banks = std::vector<int32_t>;

class GameDataCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(CJobQue_Create(), 1);
        ASSERT_EQ(GameDataCtrlCreate(), 1);
    }
    void TearDown() override {
        GameDataCtrlDestroy();
        CJobQue_Delete();
    }
    static const CGameDataCtrl::Half& Current() { return GameDataCtrlGet()->current; }
    static int32_t Set(const Banks& banks) {
        return GameDataCtrlSetList(banks.data(), int32_t(banks.size()));
    }
};

TEST_F(GameDataCtrlTest, ListIsSortedWithoutRepeatsOrMinusOne) {
    FakeBanks banks;
    ASSERT_EQ(Set({5, 3, 5, -1, 3}), 1);
    const CGameDataCtrl::Half& h = Current();
    ASSERT_EQ(h.entryCount, 2);
    EXPECT_EQ(h.entries[0].bank, 3);
    EXPECT_EQ(h.entries[1].bank, 5);
    EXPECT_EQ(h.entries[0].state, GAME_DATA_BANK_WANTED);
    EXPECT_EQ(ListOf(h.loadList), (Banks{3, 5}));
    EXPECT_EQ(ListOf(h.keepList), Banks{});
    EXPECT_EQ(ListOf(h.releaseList), Banks{});
    EXPECT_EQ(h.pendingCount, 2);
    ASSERT_EQ(GameDataCtrlLoad(), 1);
    EXPECT_EQ(banks.refs[3], 1);
    EXPECT_EQ(banks.refs[5], 1);
    EXPECT_EQ(h.loadedCount, 2);
    EXPECT_EQ(h.pendingCount, 0);
    // A second load of the same list asks for nothing more.
    GameDataCtrlLoad();
    EXPECT_EQ(banks.refs[3], 1);
    EXPECT_EQ(h.loadedCount, 2);
}

TEST_F(GameDataCtrlTest, BanksAreKeptLoadedAndReleasedBetweenLists) {
    FakeBanks banks;
    Set({10, 11, 12});
    GameDataCtrlLoad();
    CJobQue::DoAllJobs();
    // The same list again: everything kept, nothing to load or release.
    Set({12, 11, 10});
    EXPECT_EQ(ListOf(Current().keepList), (Banks{10, 11, 12}));
    EXPECT_EQ(ListOf(Current().loadList), Banks{});
    EXPECT_EQ(ListOf(Current().releaseList), Banks{});
    banks.log.clear();
    GameDataCtrlFree();
    GameDataCtrlLoad();
    CJobQue::DoAllJobs();
    EXPECT_EQ(banks.log, "");
    EXPECT_EQ(banks.refs[10], 1);

    // Bank 10 dropped, 20 added.
    Set({11, 12, 20});
    EXPECT_EQ(ListOf(Current().keepList), (Banks{11, 12}));
    EXPECT_EQ(ListOf(Current().loadList), Banks{20});
    EXPECT_EQ(ListOf(Current().releaseList), Banks{10});
    GameDataCtrlFree();
    EXPECT_EQ(banks.refs[10], 0);
    EXPECT_EQ(banks.state[10], DATA_BANK_UNLOADED);
    EXPECT_EQ(banks.log, "R10");
    // The game main frees again at play start: nothing is released twice.
    banks.refs[10] = 1;  // another holder's reference
    GameDataCtrlFree();
    EXPECT_EQ(banks.refs[10], 1);
    GameDataCtrlLoad();
    CJobQue::DoAllJobs();
    EXPECT_EQ(banks.state[20], DATA_BANK_LOADED);

    // Everything freed: kept and loaded banks alike.
    GameDataCtrlFreeAll();
    for (int32_t b : {11, 12, 20}) EXPECT_EQ(banks.refs[b], 0) << b;
    EXPECT_EQ(Current().loadedCount, 0);
    EXPECT_EQ(Current().pendingCount, 0);
    EXPECT_EQ(Current().entries[0].state, GAME_DATA_BANK_NOT_LOADED);
    // After a free-all nothing counts as loaded: the next list loads all.
    Set({11});
    EXPECT_EQ(ListOf(Current().loadList), Banks{11});
    EXPECT_EQ(ListOf(Current().releaseList), Banks{});
}

TEST_F(GameDataCtrlTest, ReadinessLooksAtTheLastBankLoaded) {
    EXPECT_EQ(GameDataCtrlIsReady(), 1);  // nothing loaded yet
    DataBank_Create();
    Set({40, 41, 42});
    EXPECT_EQ(GameDataCtrlIsReady(), 1);
    GameDataCtrlLoad();
    EXPECT_EQ(GameDataCtrlIsReady(), 0);
    // The bank layer loads in request order: the last one decides.
    DataBankRecordGet(41)->state = DATA_BANK_LOADED;
    EXPECT_EQ(GameDataCtrlIsReady(), 0);
    DataBankRecordGet(42)->state = DATA_BANK_LOADED;
    EXPECT_EQ(GameDataCtrlIsReady(), 1);
    for (int32_t b : {41, 42}) DataBankRecordGet(b)->state = DATA_BANK_UNLOADED;
    CJobQue::CancelAll();
    DataBank_Destroy();
}

TEST_F(GameDataCtrlTest, AnUnreadableBankIsFoundWhereverItStandsInTheList) {
    DataBank_Create();
    Set({40, 41, 42});
    EXPECT_EQ(GameDataCtrlGetUnreadableBank(), -1);  // nothing asked for yet
    GameDataCtrlLoad();
    EXPECT_EQ(GameDataCtrlGetUnreadableBank(), -1);  // loading
    // The loads ran (their jobs leave the queue): the middle bank failed, the
    // last one loaded; readiness alone says ready.
    CJobQue::CancelAll();
    DataBankRecordGet(41)->state = DATA_BANK_FAILED;
    DataBankRecordGet(42)->state = DATA_BANK_LOADED;
    EXPECT_EQ(GameDataCtrlIsReady(), 1);
    EXPECT_EQ(GameDataCtrlGetUnreadableBank(), 41);
    // A bank whose request nobody holds any more never comes either.
    DataBankRecordGet(41)->state = DATA_BANK_UNLOADED;
    DataBankRecordGet(40)->refCount = 0;
    EXPECT_EQ(GameDataCtrlGetUnreadableBank(), 40);
    for (int32_t b : {40, 41, 42}) DataBankRecordGet(b)->state = DATA_BANK_UNLOADED;
    CJobQue::CancelAll();
    DataBank_Destroy();
}

TEST_F(GameDataCtrlTest, OverlongListsAndNumbersThatNameNoBankAreRefused) {
    FakeBanks banks;
    Set({7});
    DebugCapture capture;
    const Banks tooMany(CGameDataCtrl::kEntries + 1, 1);
    EXPECT_EQ(Set(tooMany), 0);
    EXPECT_TRUE(capture.Contains("refused"));
    EXPECT_EQ(ListOf(Current().loadList), Banks{7});  // the list in force is kept
    const Banks full(CGameDataCtrl::kEntries, 2);
    EXPECT_EQ(Set(full), 1);
    EXPECT_EQ(Set({-7, 3, 600}), 1);
    EXPECT_EQ(ListOf(Current().loadList), Banks{3});
    EXPECT_TRUE(capture.Contains("bank 600"));
}

TEST(GameDataCtrlNone, EveryCallAnswersZeroButReadiness) {
    ASSERT_EQ(GameDataCtrlGet(), nullptr);
    const int32_t list[1] = {3};
    EXPECT_EQ(GameDataCtrlSetList(list, 1), 0);
    EXPECT_EQ(GameDataCtrlLoad(), 0);
    EXPECT_EQ(GameDataCtrlFree(), 0);
    EXPECT_EQ(GameDataCtrlFreeAll(), 0);
    EXPECT_EQ(GameDataCtrlIsReady(), 1);
    ASSERT_EQ(GameDataCtrlCreate(), 1);
    EXPECT_EQ(GameDataCtrlCreate(), 0);
    GameDataCtrlDestroy();
}

}  // namespace
