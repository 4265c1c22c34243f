// Framing of received packets: sequence and size checks, what is dropped
// and counted, and the records that change this cabinet's settings.
#include "game/flow/attract/advts_link.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/debug_capture.h"

namespace {

using link_test::LinkTest;

// Feeds hand-built packets to the link manager through the peer's transport and checks what each
// one changes. A test puts the link in a state with SetState, queues a datagram, lets one Receive
// take it, then reads the result back through static getters: last sequence, error code, state,
// drop counters, and the settings or flags a record reaches. The manager is static, so tests that
// loop call SetState again for every case; that starts a new link, whose first packet may carry
// any sequence. From there the sequences must run on by one, which is why the Play calls number
// their packets.
class LinkFramingTest : public LinkTest {
protected:
    // A packet of the peer with the given sequence, then one receive.
    int32_t Play(int32_t sequence, const std::vector<uint8_t>& record) {
        Peer().transport.Push(Sealed(sequence, record));
        // The result is the type of the record taken, or 0 for a refused packet. Type 0 is a real
        // type too, so a 0 alone does not prove a refusal; the tests also look at the counters or
        // the error code.
        return CPrivateNetworkMgr::Receive();
    }
    // A datagram as it stands, then one receive.
    int32_t Play(const std::vector<uint8_t>& bytes) {
        Peer().transport.Push(bytes);
        return CPrivateNetworkMgr::Receive();
    }
    // Builds a packet that passes the framing checks: sequence and record length, 4 bytes each,
    // then the record, then a 4-byte CRC. A bare 4-byte record thus makes 16 bytes, the shortest
    // packet there is. Since the CRC is computed over whatever record is given, a record of the
    // wrong size can still be sealed correctly.
    static std::vector<uint8_t> Sealed(int32_t sequence, const std::vector<uint8_t>& record) {
        return LinkPacket(sequence, record.data(), int32_t(record.size()));
    }
};

TEST_F(LinkFramingTest, SequencesAreCheckedAndALostOneGoesOffAndStartsAgain) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    DebugCapture capture(3);
    // Any first sequence is accepted; the next must follow it.
    EXPECT_EQ(Play(500, LinkRecord(LINK_RECORD_KEEP_ALIVE)), LINK_RECORD_KEEP_ALIVE);
    // Sequence 500 is now the base, so 501 follows without an error.
    EXPECT_EQ(LinkTestAccess::LastSequence(), 500);
    Play(501, LinkRecord(LINK_RECORD_KEEP_ALIVE));
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    // A type-18 record is taken whatever its sequence, and moves it.
    Play(7, LinkRecord(LINK_RECORD_SEQUENCE_RESET));
    EXPECT_EQ(LinkTestAccess::LastSequence(), 7);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), 0);
    // A gap: the message, error 13, the link Off.
    Play(9, LinkRecord(LINK_RECORD_KEEP_ALIVE));
    // The message names the expected sequence, then the received one: the reset left 7, so 8 was
    // due and 9 came.
    EXPECT_NE(capture.Text().find("PACKET LOST!! 8,9"), std::string::npos) << capture.Text();
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_PACKETLOST);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    // Off forgot the sequence: the next packet is accepted as a first one.
    EXPECT_EQ(LinkTestAccess::LastSequence(), -1);
    EXPECT_EQ(Play(1234, LinkRecord(LINK_RECORD_KEEP_ALIVE)), LINK_RECORD_KEEP_ALIVE);
    EXPECT_EQ(LinkTestAccess::LastSequence(), 1234);
}

TEST_F(LinkFramingTest, TheRightSequenceWithTheWrongLengthIsKeptAndRefused) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    DebugCapture capture(3);
    Play(0, LinkRecord(LINK_RECORD_KEEP_ALIVE));
    std::vector<uint8_t> record = LinkRecord(LINK_RECORD_SYNCH, {99});
    // The record grows before it is sealed, so length field and CRC agree with its 12 bytes. Only
    // the comparison with the size belonging to type 5 can refuse it.
    record.resize(12);  // a type-5 record is 8 bytes
    Play(1, record);
    EXPECT_NE(capture.Text().find("INVALID SIZE"), std::string::npos);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_PACKETLOST);
    EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), 1);
}

// The rows depend on their order. The counters are never reset between them, so each row lists
// running totals of foreign, badSize, unknownType and corrupt. The rows without an error come
// first because they expect the link still up at sequence 40; the first bad size ends that.
TEST_F(LinkFramingTest, ShortOrMisframedDatagramsUnknownTypesAndStrangersChangeNothingButCounts) {
    Peer().SetState(CPrivateNetworkMgr::STATE_SYNCH_ON);
    DebugCapture capture(3);
    Play(40, LinkRecord(LINK_RECORD_KEEP_ALIVE));
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool foreign;
        NetDropCounters counts;
        bool error;
    } cases[] = {
        {"foreign sender", LinkPacket(41, LinkRecord(LINK_RECORD_SYNCH, {5}).data(), 8), true,
         {1, 0, 0, 0}, false},
        {"unknown type", Sealed(41, {24, 0, 0, 0}), false, {1, 0, 1, 0}, false},
        {"negative type", Sealed(41, {0xff, 0xff, 0xff, 0xff}), false, {1, 0, 2, 0}, false},
        {"fifteen bytes", std::vector<uint8_t>(15, 0), false, {1, 1, 2, 0}, true},
        {"length beyond the datagram",
         std::vector<uint8_t>{41, 0, 0, 0, 8, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}, false,
         {1, 2, 2, 0}, true},
        {"empty", std::vector<uint8_t>{}, false, {1, 3, 2, 0}, true},
        {"no CRC", std::vector<uint8_t>{41, 0, 0, 0, 4, 0, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0}, false,
         {1, 3, 2, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The foreign packet is well formed and carries the sequence that is due, 41, so only its
        // sender can be the reason it is dropped.
        Peer().transport.Push(c.bytes, c.foreign);
        CPrivateNetworkMgr::Receive();
        const NetDropCounters n = CPrivateNetworkMgr::GetDropCounters();
        EXPECT_EQ(n.foreign, c.counts.foreign);
        EXPECT_EQ(n.badSize, c.counts.badSize);
        EXPECT_EQ(n.unknownType, c.counts.unknownType);
        EXPECT_EQ(n.corrupt, c.counts.corrupt);
        EXPECT_EQ(CPrivateNetworkMgr::TakeErrorFlag(), c.error ? 1 : 0);
        // A packet dropped without an error does not use up its sequence: 40 stays the last one,
        // and so the next rows can send 41 again.
        if (!c.error) {
            EXPECT_EQ(LinkTestAccess::LastSequence(), 40);
            EXPECT_EQ(CPrivateNetworkMgr::IsState6(), 1);
        }
    }
}

TEST_F(LinkFramingTest, AnyChangedByteOfAnyRecordTypeIsRefusedAsALostPacket) {
    // Every record type with a payload of non-zero bytes, every byte of its
    // packet flipped in one bit: never handled, counted, error 13, Off.
    std::vector<uint8_t> payload(LINK_RECORD_MAX_BYTES);
    // The values run from 1 to 200 and start over, so the cast to a byte never gives 0.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint8_t(1 + i % 200);
    for (int32_t type = 0; type < LINK_RECORD_TYPES; ++type) {
        const std::vector<uint8_t> record =
            LinkRecord(type, {2}, payload.data(), LinkRecordSize(type) - 8);
        const std::vector<uint8_t> intact = Sealed(1, record);
        for (size_t at = 0; at < intact.size(); ++at) {
            SCOPED_TRACE(testing::Message() << "type " << type << " byte " << at);
            // The previous flip left the link Off, so each byte needs a new link. The keep-alive
            // with sequence 0 makes 1 the sequence that is due, which is the one the intact packet
            // carries.
            Peer().SetState(CPrivateNetworkMgr::STATE_SYNCH_ON);
            Play(0, LinkRecord(LINK_RECORD_KEEP_ALIVE));
            std::vector<uint8_t> bytes = intact;
            // The bit moves with the position: byte 0 flips bit 0 and turns sequence 1 into 0,
            // byte 9 flips bit 1 and makes the type unknown. Both must still count as corrupt, so
            // the CRC has to be checked before sequence and type.
            bytes[at] ^= uint8_t(1u << (at % 8));
            EXPECT_EQ(Play(bytes), 0);
            const NetDropCounters n = CPrivateNetworkMgr::GetDropCounters();
            // A flip in the length field may make the packet claim more bytes than it has, which
            // counts as a bad size instead of a corrupt packet. Either way it is counted once.
            EXPECT_EQ(n.corrupt + n.badSize, 1);
            EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_PACKETLOST);
            EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
            // Stops at the first failing byte; a fault common to all packets would otherwise be
            // reported for every byte of every type.
            if (HasFailure()) return;
        }
        // The packet as sent is taken.
        Peer().SetState(CPrivateNetworkMgr::STATE_SYNCH_ON);
        Play(0, LinkRecord(LINK_RECORD_KEEP_ALIVE));
        EXPECT_EQ(Play(intact), type) << type;
        EXPECT_EQ(CPrivateNetworkMgr::GetDropCounters().corrupt, 0);
    }
}

TEST_F(LinkFramingTest, AFlippedBitInTheInputStampNeverReachesTheLockstep) {
    Peer().SetState(CPrivateNetworkMgr::STATE_SYNCH_ON);
    DebugCapture capture(3);
    InputFrame frame = {};
    frame.x = 100;
    std::vector<uint8_t> bytes =
        Sealed(0, LinkRecord(LINK_RECORD_INPUT, {2}, &frame, int32_t(sizeof frame)));
    // Byte 35 is byte 19 of the frame: 8 bytes of sequence and length, 4 of type and 4 of the
    // value 2 come before it. Sequence 0 is the first on this link and the length is untouched, so
    // the CRC alone can catch the change.
    bytes[35] ^= 0x40;
    Play(bytes);
    EXPECT_NE(capture.Text().find("PACKET CORRUPTED"), std::string::npos) << capture.Text();
    // The synch record for the same value 2 arrives intact and is accepted as a first packet. It
    // must neither bring the refused input back nor clear the error.
    Peer().transport.Push(Sealed(1, LinkRecord(LINK_RECORD_SYNCH, {2})));
    CPrivateNetworkMgr::Receive();
    InputFrame got = {};
    EXPECT_EQ(CPrivateNetworkMgr::GetInput(1, &got), 0);
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_PACKETLOST);
}

TEST_F(LinkFramingTest, OnlyTheSlaveInNetworkCheckOrAttractAdoptsAssignmentsInRange) {
    // Each of the last five rows changes one byte of this block, so a refusal there comes from
    // that byte alone. Role 1 is the slave; mode 1 is the network check and mode 3 attract.
    const uint8_t master[8] = {4, 0, 1, 6, 6, 0, 1, 0};
    uint8_t own[7];
    CBackupMgr::GetGameAssignments(own);
    struct Case {
        int32_t role, mode;
        std::vector<uint8_t> block;
        bool adopted;
    } cases[] = {
        {1, 3, {master, master + 8}, true},
        {1, 1, {master, master + 8}, true},
        {1, 4, {master, master + 8}, false},
        {0, 3, {master, master + 8}, false},
        {1, 3, {5, 0, 1, 6, 6, 0, 1, 0}, false},   // difficulty 5
        {1, 3, {4, 0, 0, 6, 6, 0, 1, 0}, false},   // no match
        {1, 3, {4, 0, 1, 7, 6, 0, 1, 0}, false},   // 7 mission points
        {1, 3, {4, 0, 1, 6, 6, 5, 1, 0}, false},   // sound 5
        {1, 3, {4, 0, 1, 6, 6, 0, 2, 0}, false},   // operation mode 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.role << " " << c.mode << " " << int(c.block[0]));
        // An adopted row overwrites the settings, so they are put back each time. The cabinet's
        // own settings must differ from the master's block, or the rows refused for role or mode
        // would look adopted.
        CBackupMgr::SetGameAssignments(own);
        StartRoot(c.mode);
        Peer().SetState(CPrivateNetworkMgr::STATE_WAIT_GAME_ASSIGN, c.role);
        Play(0, LinkRecord(LINK_RECORD_ASSIGNMENTS, {}, c.block.data(), 8));
        EXPECT_EQ(CBackupMgr::IsSameGameAssignments(c.block.data()), c.adopted ? 1 : 0);
    }
}

TEST_F(LinkFramingTest, AttractRestartOnlyInTheAttractCycleWithoutCredit) {
    for (int32_t mode : {3, 4}) {
        StartRoot(mode);
        Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
        Play(0, LinkRecord(LINK_RECORD_ATTRACT_RESTART));
        // The record only leaves a request pending at the root. Mode 3 is the attract cycle; in
        // mode 4 the same packet asks for nothing.
        EXPECT_EQ(m_root->GetRequestPending(), mode == 3 ? 1 : 0) << mode;
    }
}

TEST_F(LinkFramingTest, AnotherScreenClassRaisesFifteenAndIsAnswered) {
    Peer().SetState(CPrivateNetworkMgr::STATE_CHECK);
    const int32_t own = CPrivateNetworkMgr::GetScreenClass();
    // 3 - own swaps classes 1 and 2, so the peer reports the other one whichever this cabinet has.
    Play(0, LinkRecord(LINK_RECORD_SCREEN_CLASS, {3 - own}));
    EXPECT_EQ(CPrivateNetworkMgr::GetErrorCode(), NET_ERROR_DIFFERENT_RESOLUTION);
    EXPECT_EQ(CPrivateNetworkMgr::GetState(), CPrivateNetworkMgr::STATE_OFF);
    uint8_t answer[8];
    // The answer goes out although the link has turned Off. Its word after the type is this
    // cabinet's own class, not the one received.
    ASSERT_EQ(Peer().TakeSent(LINK_RECORD_SCREEN_ANSWER, answer, 8), 1);
    EXPECT_EQ(int32_t(LinkReadWord(answer + 4)), own);
    // The same class in Off joins the peer's check.
    CPrivateNetworkMgr::TakeErrorFlag();
    Play(1, LinkRecord(LINK_RECORD_SCREEN_CLASS, {own}));
    EXPECT_EQ(CPrivateNetworkMgr::IsState4(), 1);
}

TEST_F(LinkFramingTest, AnswersAreNotSentInWaitCheckOrError) {
    for (int32_t state : {CPrivateNetworkMgr::STATE_WAIT_CHECK, CPrivateNetworkMgr::STATE_ERROR,
                          CPrivateNetworkMgr::STATE_OFF}) {
        Peer().SetState(state);
        Play(0, LinkRecord(LINK_RECORD_PROBE, {17}));
        Play(1, LinkRecord(LINK_RECORD_ASSIGN_REQUEST));
        // Off is the one state of the three that answers, so a link that is down still serves a
        // peer that is checking.
        const bool answers = state == CPrivateNetworkMgr::STATE_OFF;
        uint8_t probe[40] = {};
        EXPECT_EQ(Peer().TakeSent(LINK_RECORD_PROBE_ANSWER, probe, 40), answers ? 1 : 0);
        EXPECT_EQ(Peer().TakeSent(LINK_RECORD_ASSIGNMENTS, nullptr, 0), answers ? 1 : 0);
        if (answers) {
            // The probe's number comes back in the answer, right after the type word.
            EXPECT_EQ(LinkReadWord(probe + 4), 17u);
        }
    }
}

TEST_F(LinkFramingTest, SignalRecordsReachTheirFlagsAndTheSorryScreen) {
    Peer().SetState(CPrivateNetworkMgr::STATE_NON_SYNCH_ON);
    int32_t sorryOk = 0;
    Play(0, LinkRecord(LINK_RECORD_SORRY_OK));  // no screen: nothing
    CPrivateNetworkMgr::RegisterSorryScreen(&sorryOk);
    Play(1, LinkRecord(LINK_RECORD_SORRY_OK));
    // The manager writes through the registered pointer, here to a local variable, so it has to be
    // unregistered before that variable is gone.
    CPrivateNetworkMgr::UnregisterSorryScreen(&sorryOk);
    EXPECT_EQ(sorryOk, 1);
    Play(2, LinkRecord(LINK_RECORD_REQUEST));
    Play(3, LinkRecord(LINK_RECORD_ACKNOWLEDGE));
    EXPECT_EQ(CPrivateNetworkMgr::IsRequested(), 1);
    EXPECT_EQ(CPrivateNetworkMgr::IsAcknowledged(), 1);
    Play(4, LinkRecord(LINK_RECORD_WITHDRAW));
    EXPECT_EQ(CPrivateNetworkMgr::IsRequested(), 0);
    Play(5, LinkRecord(LINK_RECORD_GAME_DATA, {1, 2, 3, 0}));
    // The third word of the record is the ranking turn.
    EXPECT_EQ(AdvtsGetPartnerRecord().rankingTurn, 3);
    // The AI ring keeps 1,199 records.
    for (int32_t i = 0; i < 1200; ++i) Play(6 + i, LinkRecord(LINK_RECORD_AI, {i}));
    EXPECT_EQ(LinkTestAccess::AiCount(), 1199);
    uint8_t pair[LINK_PAIR_BYTES];
    EXPECT_EQ(CPrivateNetworkMgr::ReadAiRecord(pair), 0);  // never read-enabled
}

TEST(LinkRecordSizes, TheTableAndItsEdges) {
    // The index is the record type, and the sizes include the 4-byte type word: a size of 4 is a
    // bare signal, and type 5 with its 8 bytes carries one value.
    const int32_t sizes[LINK_RECORD_TYPES] = {4,  28, 24, 4, 4, 8,  44, 4,   4, 4,  44, 8,
                                              40, 8,  8,  4, 4, 12, 4,  384, 4, 20, 4,  4};
    for (int32_t t = 0; t < LINK_RECORD_TYPES; ++t) EXPECT_EQ(LinkRecordSize(t), sizes[t]) << t;
    // Types run from 0 to 23. Size 0 marks a type outside that range, as with the types -1 and 24
    // that are dropped as unknown above.
    EXPECT_EQ(LinkRecordSize(-1), 0);
    EXPECT_EQ(LinkRecordSize(24), 0);
}

}  // namespace
