// The player synchronisation block: creation and defaults, the accesses and
// their refusals, a single cabinet's frame order, and link play through the
// link manager with a peer in memory: both frames, the common step, the checks on
// the peer's records, status exchange and what is handed to the link.
#include "game/chara/player_sync/player_sync.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "board/backup/backup_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_input.h"
#include "tests/support/link_peer.h"
#include "tests/game/chara/player_sync/peer_records.h"
#include "tests/support/temp_dir.h"

namespace {

// 640 x 480, the backup manager on its defaults (initial mission point 2),
// no board and no pads: local samples are the pad cursors, unmoved.
class PlayerSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        CBackupMgr::Create(640, 480);
        CBackupMgr::Load();
        PlayerInput::ResetState();
        LinkPeer::Get().SetState(0);
        CFrameTimer::SetGameRate();
        CFrameTimer::Pause();  // as the link's lockstep holds it
        ASSERT_EQ(PlayerSync::Create(), 1);
    }
    void TearDown() override {
        PlayerSync::Destroy();
        LinkPeer::Get().SetState(0);
        CFrameTimer::Destroy();
        CBackupMgr::Destroy();
    }
    // Link play of this cabinet: the link in SynchOn with the role, slot 0's
    // link-play byte set.
    static void StartLinkPlay(int32_t role = 0) {
        LinkPeer::Get().SetState(6, role);
        const uint8_t on = 1;
        ASSERT_EQ(PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0), 1);
    }
    // The frame's three module hooks.
    static void Hooks() {
        ASSERT_EQ(PlayerSync::Exchange(), 1);
        CPrivateNetworkMgr::Exec();
        ASSERT_EQ(PlayerSync::SampleAll(), 1);
    }
    static InputFrame Input(int32_t player) {
        InputFrame f;
        std::memset(&f, 0xEE, sizeof f);
        EXPECT_EQ(PlayerSync::GetInput(&f, player), 1);
        return f;
    }
    static InputFrame Frame(int16_t x, int16_t y, float stamp) {
        InputFrame f = {};
        f.x = x;
        f.y = y;
        f.onScreen = 1;
        f.stamp = stamp;
        return f;
    }

    ScopedStateDir m_state;
};

TEST_F(PlayerSyncTest, CreationSetsTheDefaultsOnceAndDestroyFrees) {
    EXPECT_EQ(PlayerSync::Create(), 0);  // exists already
    const PlayerSyncBlock* b = PlayerSync::GetBlock();
    ASSERT_NE(b, nullptr);
    PlayerStatus status;
    for (int32_t player : {0, 1}) {
        ASSERT_EQ(PlayerSync::GetStatus(&status, player), 1);
        const uint8_t want[PLAYER_STATUS_SIZE] = {0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0,
                                                  0,    0,    0,    0, 1, 0, 2, 0, 0, 0, 0, 0, 0, 0,
                                                  0xFF, 0,    0,    0, 0, 0, 0, 0, 0, 0, 0, 0};
        EXPECT_EQ(std::memcmp(status.byte, want, sizeof want), 0) << player;
        const InputFrame f = Input(player);
        EXPECT_EQ(f.x, 320);  // centred cursors
        EXPECT_EQ(f.y, 240);
        EXPECT_EQ(f.onScreen, 0);
        EXPECT_EQ(b->samplingEnabled[player], 1);
    }
    EXPECT_EQ(b->flag240 + b->flag252 + b->flag256, 0);
    uint8_t shared[PLAYER_SHARED_SIZE];
    ASSERT_EQ(PlayerSync::GetShared(shared), 1);
    EXPECT_EQ(std::memcmp(shared, b->sharedOut, PLAYER_SHARED_SIZE), 0);

    EXPECT_EQ(PlayerSync::Destroy(), 1);
    EXPECT_EQ(PlayerSync::Destroy(), 0);
    EXPECT_EQ(PlayerSync::GetBlock(), nullptr);
    InputFrame f = {};
    EXPECT_EQ(PlayerSync::GetInput(&f, 0), 0);
    EXPECT_EQ(PlayerSync::GetStatus(&status, 0), 0);
    EXPECT_EQ(PlayerSync::Exchange(), 0);
    EXPECT_EQ(PlayerSync::SampleAll(), 0);
    EXPECT_EQ(PlayerSync::WriteShared(shared, 0, 2), 0);
    EXPECT_EQ(PlayerSync::ResetStatus(0), 0);
}

int WriteStatus0(const void* s, int32_t o, int32_t n) {
    return PlayerSync::WriteStatus(s, o, n, 0);
}
int WriteStatus2(const void* s, int32_t o, int32_t n) {
    return PlayerSync::WriteStatus(s, o, n, 2);
}
int WriteFrame1(const void* s, int32_t o, int32_t n) {
    return PlayerSync::WriteInputBytes(s, o, n, 1);
}

TEST_F(PlayerSyncTest, WritesAreClippedToTheirAreaAndRefusedOutsideIt) {
    const uint8_t source[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        int (*write)(const void*, int32_t, int32_t);
        int32_t offset, length;
        int want;
        int32_t copied;  // bytes written at the offset
    } cases[] = {
        {"status 38+5", WriteStatus0, 38, 5, 1, 2},
        {"status 40", WriteStatus0, 40, 1, 0, 0},
        {"status -1", WriteStatus0, -1, 2, 0, 0},
        {"status length 0", WriteStatus0, 3, 0, 0, 0},
        {"status player 2", WriteStatus2, 3, 1, 0, 0},
        {"shared 14+5", PlayerSync::WriteShared, 14, 5, 1, 2},
        {"shared 16", PlayerSync::WriteShared, 16, 1, 0, 0},
        {"shared -4", PlayerSync::WriteShared, -4, 8, 0, 0},
        {"frame 18+5", WriteFrame1, 18, 5, 1, 2},
        {"frame 20", WriteFrame1, 20, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSync::Destroy();
        PlayerSync::Create();
        const PlayerSyncBlock before = *PlayerSync::GetBlock();
        EXPECT_EQ(c.write(source, c.offset, c.length), c.want);
        EXPECT_EQ(c.write(nullptr, 0, 1), 0);
        const uint8_t* was = reinterpret_cast<const uint8_t*>(&before);
        const uint8_t* now = reinterpret_cast<const uint8_t*>(PlayerSync::GetBlock());
        int32_t changed = 0;
        for (size_t i = 0; i < sizeof before; ++i) changed += was[i] != now[i];
        EXPECT_EQ(changed, c.copied);
    }
    // Reads refuse null destinations and players other than 0 and 1.
    InputFrame f;
    PlayerStatus s;
    EXPECT_EQ(PlayerSync::GetInput(nullptr, 0), 0);
    EXPECT_EQ(PlayerSync::GetInput(&f, 2), 0);
    EXPECT_EQ(PlayerSync::GetInput(&f, -1), 0);
    EXPECT_EQ(PlayerSync::GetStatus(&s, 2), 0);
    EXPECT_EQ(PlayerSync::GetLocalInput(&f, 2), 0);
    EXPECT_EQ(PlayerSync::StoreSentInput(nullptr, 0), 0);
    EXPECT_EQ(PlayerSync::ResetCursor(2), 0);
    EXPECT_EQ(PlayerSync::SetSampling(2, 0), 0);
}

TEST_F(PlayerSyncTest, ClampAllowsTheScreenSizeItself) {
    struct Case {
        int16_t x, y, wantX, wantY;
    } cases[] = {{640, 480, 640, 480}, {641, 481, 640, 480}, {-5, -1, 0, 0},
                 {0, 0, 0, 0},         {1, 1, 1, 1},         {32767, -32768, 640, 0}};
    for (const Case& c : cases) {
        int16_t x = c.x, y = c.y;
        ASSERT_EQ(PlayerSync::ClampToScreen(&x, &y), 1);
        EXPECT_EQ(x, c.wantX) << c.x;
        EXPECT_EQ(y, c.wantY) << c.y;
    }
    int16_t x = 0;
    EXPECT_EQ(PlayerSync::ClampToScreen(&x, nullptr), 0);
}

TEST_F(PlayerSyncTest, ASingleCabinetSamplesBothAndSeesItsSharedValuesOneStepLater) {
    const uint8_t life[2] = {0x34, 0x12};
    ASSERT_EQ(PlayerSync::WriteShared(life, 4, 2), 1);
    uint8_t shared[PLAYER_SHARED_SIZE];
    PlayerSync::GetShared(shared);
    EXPECT_EQ(shared[4], 0);  // not yet in force
    Hooks();
    PlayerSync::GetShared(shared);
    EXPECT_EQ(shared[4], 0x34);
    EXPECT_EQ(shared[5], 0x12);
    // Both slots sampled (pad cursors), their stamps left alone.
    for (int32_t player : {0, 1}) {
        const InputFrame f = Input(player);
        EXPECT_EQ(f.x, 640);
        EXPECT_EQ(f.y, 384);
        EXPECT_EQ(f.stamp, 0.0f);
    }
    // Sampling off keeps the slot; nothing goes to a link that is not there.
    PlayerSync::SetSampling(1, 0);
    const InputFrame kept = Frame(7, 8, 3.0f);
    PlayerSync::WriteInput(&kept, 1);
    Hooks();
    EXPECT_EQ(Input(1).x, 7);
    EXPECT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_INPUT, nullptr, 0), 0);
}

TEST_F(PlayerSyncTest, LinkPlayRunsBothCabinetsOnTheLargerStepOfTheTwo) {
    struct Case {
        float own, peer, step;
    } cases[] = {
        {0.9f, 1.5f, 1.0f},  // below one frame on either side: 1.0
        {1.2f, 1.5f, 1.5f},
        {2.0f, 1.0f, 2.0f},
        {1.0f, 9.0f, 4.0f},  // a peer's stamp is capped at the longest step
        {3.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f},
        {3.0f, std::numeric_limits<float>::infinity(), 1.0f},
        {3.0f, -2.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.own << " " << c.peer);
        StartLinkPlay();
        CPrivateNetworkMgr::Exec();  // frame value 2
        const InputFrame own = Frame(10, 20, c.own);
        CPrivateNetworkMgr::SendInput(0, &own);
        ASSERT_TRUE(PlayPeerFrame(2, Frame(30, 40, c.peer)));
        CFrameTimer::SetPausedStep(0.5f);
        ASSERT_EQ(PlayerSync::Exchange(), 1);
        EXPECT_EQ(CFrameTimer::GetStep(), c.step);
        EXPECT_EQ(Input(0).x, 10);
        EXPECT_EQ(Input(1).x, 30);
        EXPECT_EQ(Input(1).y, 40);
    }
}

TEST_F(PlayerSyncTest, ThePeersFramesAreMadeLikeLocalSamples) {
    StartLinkPlay();
    CPrivateNetworkMgr::Exec();
    InputFrame peer = {};
    peer.x = 5000;
    peer.y = -3;
    std::memset(&peer.onScreen, 7, 12);  // every flag byte, the unused one too
    peer.stamp = 1.5f;
    ASSERT_TRUE(PlayPeerFrame(2, peer));
    PlayerSync::Exchange();
    const InputFrame f = Input(1);
    EXPECT_EQ(f.x, 640);
    EXPECT_EQ(f.y, 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&f);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(bytes[i], i == 7 ? 0 : 1) << i;
    EXPECT_EQ(f.stamp, 1.5f);
}

TEST_F(PlayerSyncTest, InLinkPlayTheSampledFrameIsUsedOnBothCabinetsOneFrameLater) {
    StartLinkPlay(0);
    // Frame 1: nothing from the link yet; the local sample goes out under 2.
    Hooks();
    EXPECT_EQ(Input(0).x, 0);
    EXPECT_EQ(Input(1).x, 0);
    uint8_t sent[28];
    ASSERT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_INPUT, sent, 28), 1);
    EXPECT_EQ(sent[4], 2);  // the synchronisation value
    InputFrame mine;
    std::memcpy(&mine, sent + 8, sizeof mine);
    EXPECT_EQ(mine.x, 640);
    EXPECT_EQ(mine.stamp, CFrameTimer::GetRawStep());
    EXPECT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_SHARED, nullptr, 0),
              1);  // master

    // Frame 2: the peer's frame for 2 has arrived: both slots hold the frames of 2.
    ASSERT_TRUE(PlayPeerFrame(2, Frame(111, 222, 1.0f)));
    Hooks();
    EXPECT_EQ(Input(0).x, 640);
    EXPECT_EQ(Input(1).x, 111);
    EXPECT_EQ(Input(1).y, 222);

    // Frame 3: the peer's frame for 3 is missing: slot 1 is all zero.
    ASSERT_TRUE(PlayPeerSynch(3));
    Hooks();
    const InputFrame missing = Input(1);
    const InputFrame zero = {};
    EXPECT_EQ(std::memcmp(&missing, &zero, sizeof zero), 0);
    EXPECT_EQ(Input(0).x, 640);
    EXPECT_EQ(CFrameTimer::GetStep(), 1.0f);  // a zero stamp on one side
}

TEST_F(PlayerSyncTest, InLinkPlaySharedValuesAreTheMastersAndOnlyTheMasterSendsThem) {
    StartLinkPlay(1);  // slave
    const uint8_t mine[2] = {9, 9};
    PlayerSync::WriteShared(mine, 0, 2);
    Hooks();
    EXPECT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_SHARED, nullptr, 0), 0);
    uint8_t master[LINK_SHARED_BYTES] = {};
    master[0] = 50;
    ASSERT_TRUE(PlayPeerShared(2, master));
    ASSERT_TRUE(PlayPeerSynch(2));
    Hooks();
    uint8_t shared[PLAYER_SHARED_SIZE];
    PlayerSync::GetShared(shared);
    EXPECT_EQ(shared[0], 50);
    // Without a value for this frame the incoming area is zero.
    ASSERT_TRUE(PlayPeerSynch(3));
    Hooks();
    PlayerSync::GetShared(shared);
    EXPECT_EQ(shared[0], 0);
}

TEST_F(PlayerSyncTest, StatusAreasTravelWholeAndTheirBytesAsSent) {
    StartLinkPlay();
    CPrivateNetworkMgr::Exec();  // sends the area the link-play byte was written into
    uint8_t out[44];
    ASSERT_EQ(LinkPeer::Get().TakeSent(LINK_RECORD_STATUS, out, 44), 1);
    EXPECT_EQ(out[0], LINK_RECORD_STATUS);
    EXPECT_EQ(out[4 + PLAYER_STATUS_LINK_PLAY], 1);
    EXPECT_EQ(out[4 + PLAYER_STATUS_MISSION_POINT], 2);

    uint8_t peer[LINK_STATUS_BYTES];
    for (int i = 0; i < LINK_STATUS_BYTES; ++i) peer[i] = uint8_t(0xC0 + i);
    ASSERT_TRUE(PlayPeerStatus(peer));
    PlayerSync::Exchange();
    PlayerStatus status;
    PlayerSync::GetStatus(&status, 1);
    EXPECT_EQ(std::memcmp(status.byte, peer, sizeof peer), 0);
    // Taken once: slot 1 keeps it until the next status arrives.
    const uint8_t zero = 0;
    PlayerSync::WriteStatus(&zero, 0, 1, 1);
    PlayerSync::Exchange();
    PlayerSync::GetStatus(&status, 1);
    EXPECT_EQ(status.byte[0], 0);
}

TEST_F(PlayerSyncTest, SentFramesCarryTheMeasuredStepAndNoPairArrives) {
    InputFrame f = Frame(1, 2, 9.0f);
    ASSERT_EQ(PlayerSync::StoreSentInput(&f, 1), 1);
    EXPECT_EQ(PlayerSync::GetBlock()->sent[1].x, 1);
    EXPECT_EQ(PlayerSync::GetBlock()->sent[1].stamp, CFrameTimer::GetRawStep());
    PlayerSync::Exchange();
    ASSERT_EQ(PlayerSync::GetLocalInput(&f, 0), 1);
    const InputFrame zero = {};
    EXPECT_EQ(std::memcmp(&f, &zero, sizeof f), 0);
}

}  // namespace
