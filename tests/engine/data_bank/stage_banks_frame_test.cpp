// Under Xvfb, through the game's own frame and its graphics set-up: every
// stage bank of the sample data set held at once becomes ready; the object
// heap keeping their items' data has room for them all.
#include <gtest/gtest.h>

#include <set>

#include "engine/data_bank/data_bank.h"
#include "engine/job_queue/data_bank_request.h"
#include "tests/engine/game_frame_fixture.h"
#include "tools/formats/sample_stage_claims.h"

namespace {

class StageBanksFrameTest : public GameFrameTest {
protected:
    // The tests follow the game's state; no picture is read.
    StageBanksFrameTest() { m_unshaded = true; }
};

TEST_F(StageBanksFrameTest, EveryStageBankOfTheSampleSetHeldAtOnceIsReady) {
    std::set<int32_t> banks;
    for (const SampleStageClaim& c : SampleStageClaims()) banks.insert(c.bank);
    ASSERT_GE(banks.size(), 5u);
    for (int32_t bank : banks) ASSERT_EQ(DataBank_RequestLoad("test", bank), 1) << bank;
    auto settled = [&banks] {
        for (int32_t bank : banks)
            if (!DataBank_IsReady(bank) && DataBank_GetState(bank) != DATA_BANK_FAILED) return false;
        return true;
    };
    for (int frame = 0; frame < 2000 && !settled(); ++frame) {
        Frame();
        EndFrame();
    }
    for (int32_t bank : banks) EXPECT_TRUE(DataBank_IsReady(bank)) << bank << " state " << DataBank_GetState(bank);
    for (int32_t bank : banks) DataBank_RequestRelease("test", bank);
}

}  // namespace
