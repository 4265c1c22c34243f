// The manager's operations: errors, status exchange and the error names.
#include "tests/game/link/link_fixture.h"

namespace {

using link_test::LinkTest;

// FatalError records its code, file and line only while no earlier error is pending, and
// TakeErrorFlag ends that pending state. Code 8 is therefore dropped while 7 waits, and the same
// call is recorded once the flag has been taken.
TEST_F(LinkTest, TheFirstOfTwoErrorsWinsUntilTaken) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    CPrivateNetworkMgr::FatalError(7, "one", 10);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    // The link is already Off here, but the flag from code 7 has not been taken, so this call must
    // leave the code and file as they are.
    CPrivateNetworkMgr::FatalError(8, "two", 20);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 7);
    EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "one");
    PlayerStatus status;
    PlayerSync::GetStatus(&status, 0);
    EXPECT_EQ(status.byte[27], 1);
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 1);
    // Taking the flag clears it, so a second take without a new error gives 0.
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 0);
    CPrivateNetworkMgr::FatalError(8, "two", 20);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 8);
    // Reset clears the record and leaves the pending flag.
    CPrivateNetworkMgr::Reset();
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    EXPECT_STREQ(CPrivateNetworkMgr::GetErrorFile(), "None");
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorLine(), 0);
    // The flag raised by code 8 outlives Reset, so a caller can still be told of an error whose
    // code already reads 0.
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 1);
}

// The first bytes of the two buffers differ (1 and 2) to show which one goes out when both are
// handed over before a single Exec.
TEST_F(LinkTest, StatusGoesOnceAFrameWhileSynchronousAndIsTakenOnce) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    uint8_t a[LINK_STATUS_BYTES] = {1}, b[LINK_STATUS_BYTES] = {2};
    CPrivateNetworkMgr::SendStatus(a);
    CPrivateNetworkMgr::SendStatus(b);
    CPrivateNetworkMgr::Exec();
    EXPECT_EQ(Peer().SentCount(LINK_RECORD_STATUS), 1);
    uint8_t out[44];
    ASSERT_EQ(Peer().TakeSent(LINK_RECORD_STATUS, out, 44), 1);
    // The status starts after the record's first four bytes, so index 4 is its first byte: 2 means
    // the later buffer replaced the earlier one.
    EXPECT_EQ(out[4], 2);
    std::vector<uint8_t> in = LinkRecord(LINK_RECORD_STATUS, {}, b, LINK_STATUS_BYTES);
    Peer().Receive(in.data(), int32_t(in.size()));
    uint8_t taken[LINK_STATUS_BYTES] = {};
    EXPECT_EQ(CPrivateNetworkMgr::TakeStatus(taken), 1);
    EXPECT_EQ(taken[0], 2);
    // A received status is handed out once; until another arrives the answer is 0.
    EXPECT_EQ(CPrivateNetworkMgr::TakeStatus(taken), 0);
}

TEST_F(LinkTest, SignalsAreSentOnlyWhileSynchronousAndAnswerWhetherAManagerExists) {
    // No manager exists yet, which gives 0 here and -1 as the role.
    EXPECT_EQ(CPrivateNetworkMgr::SendRequest(), 0);
    EXPECT_EQ(CPrivateNetworkMgr::GetRole(), -1);
    Peer().SetState(CPrivateNetworkMgr::STATE_OFF);
    // The result 1 says only that a manager exists; with the link Off no record leaves, as the
    // count below shows.
    EXPECT_EQ(CPrivateNetworkMgr::SendRequest(), 1);
    EXPECT_EQ(Peer().SentCount(LINK_RECORD_REQUEST), 0);
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    CPrivateNetworkMgr::SendRequest();
    CPrivateNetworkMgr::SendAcknowledge();
    CPrivateNetworkMgr::SendWithdraw();
    CPrivateNetworkMgr::SendSorryOk();
    CPrivateNetworkMgr::SendAttractRestart();
    const int32_t words[4] = {1, 2, 3, 4};
    CPrivateNetworkMgr::SendGameData(words);
    // Six calls on the synchronous link leave one record of each of these six types.
    for (int32_t t : {7, 8, 9, 20, 21, 23}) EXPECT_EQ(Peer().SentCount(t), 1) << t;
}

// Code 0 has a number outside the 638x range, and 16 falls to the 6380 UNKNOWN entry. The network
// check screen differs: it shows NET_ERROR_NONE and NET_ERROR_CONNECTION_TIMEOUT as 6380 UNKNOWN.
TEST(LinkErrorNames, NumbersAndNames) {
    struct Case {
        int32_t code, number;
        const char* name;
    } cases[] = {{0, 7000, "NONE"},          {2, 6381, "CONNECTION_TIMEOUT"},
                 {7, 6382, "BOTH_MASTER"},   {13, 6389, "PACKETLOST"},
                 {15, 6383, "DIFFERENT_RESOLUTION"}, {16, 6380, "UNKNOWN"}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetErrorName(c.code).number, c.number) << c.code;
        EXPECT_STREQ(GetErrorName(c.code).name, c.name) << c.code;
    }
}

}  // namespace
