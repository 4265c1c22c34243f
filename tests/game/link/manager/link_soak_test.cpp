// Two cabinets' link managers on a damaged wire in memory (datagrams lost,
// doubled, reordered and changed on the way, each 20 % of the time): the
// attract cycle's checking and versus battles in lockstep for minutes of
// game time. Nothing crashes, no changed input is ever applied (both sides
// apply the same pair of inputs for every lockstep frame), and once the wire
// is clean again both cabinets come back without an operator.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "framework/core/debug.h"
#include "tests/game/link/link_fixture.h"
#include "tests/support/link_wire.h"

namespace {

using link_test::LinkTest;

// One end of the damaged wire.
class SoakWire : public CLinkTransport {
public:
    int32_t Write(const uint8_t* packet, int32_t length) override {
        if (other == nullptr) return 1;
        std::vector<uint8_t> p(packet, packet + length);
        if (damaged && Chance()) return 1;  // lost
        if (damaged && Chance()) p[m_random() % p.size()] ^= uint8_t(1u << (m_random() % 8));
        other->inbox.push_back(p);
        if (damaged && Chance()) other->inbox.push_back(p);  // doubled
        if (damaged && Chance() && other->inbox.size() >= 2)  // overtaken
            std::swap(other->inbox.back(), other->inbox[other->inbox.size() - 2]);
        return 1;
    }
    int32_t Read(uint8_t* buffer, int32_t capacity) override {
        if (inbox.empty()) return 0;
        const std::vector<uint8_t> p = std::move(inbox.front());
        inbox.pop_front();
        std::memcpy(buffer, p.data(), std::min(p.size(), size_t(capacity)));
        return int32_t(p.size());
    }
    int32_t WaitDescriptor() const override { return -1; }
    bool Chance() { return m_random() % 5 == 0; }
    void Seed(uint32_t seed) { m_random.seed(seed); }

    SoakWire* other = nullptr;
    bool damaged = false;
    std::deque<std::vector<uint8_t>> inbox;

private:
    std::minstd_rand m_random{1234};
};

class LinkSoak : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        StartRoot(3);
        m_clock.SetStep(20000);  // a lockstep wait gives up after about 100 reads
        m_level = PlDebugGetLevel();
        PlDebugSetLevel(0);
        m_pair.Create();
        m_wire[0].other = &m_wire[1];
        m_wire[1].other = &m_wire[0];
        m_wire[1].Seed(98765);
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            LinkTestAccess::Force(&m_wire[id], CPrivateNetworkMgr::STATE_OFF, id);
            const uint8_t on = 1;
            PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0);
        }
    }
    void TearDown() override {
        m_pair.Destroy();
        PlDebugSetLevel(m_level);
        LinkTest::TearDown();
    }
    void Damage(bool on) { m_wire[0].damaged = m_wire[1].damaged = on; }
    int32_t State(int32_t id) { return m_pair.State(id); }
    bool BothLinked() {
        return State(0) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON &&
               State(1) == CPrivateNetworkMgr::STATE_NON_SYNCH_ON;
    }
    // What the attract cycle does every frame: its game data, then a check
    // whenever the link is neither up nor being checked.
    void AttractFrame() {
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Exec(id);
            const int32_t record[4] = {1, 0, 0, 0};
            CPrivateNetworkMgr::SendGameData(record);
            CPrivateNetworkMgr::TakeErrorFlag();
            if (CPrivateNetworkMgr::IsSynchronous() == 0 && CPrivateNetworkMgr::IsState4() == 0 &&
                CPrivateNetworkMgr::IsState9() == 0)
                CPrivateNetworkMgr::SetCheck();
        }
    }
    // One frame of a versus battle on both cabinets, each as its program
    // runs it: read the frame's inputs, the link's step, sample and send, then
    // wait for the peer's synchronisation value. A cabinet ahead of its peer
    // waits there while the peer runs its frame (a few frames at most, as the
    // wait's own time-out would end it). A cabinet whose link failed checks
    // again as the sorry screen does and starts the lockstep again once its
    // link is up. The inputs each applied are kept.
    void BattleFrame(int32_t frame) {
        for (int32_t id = 0; id < 2; ++id) {
            if (m_waiting[id]) continue;
            m_pair.Use(id);
            if (CPrivateNetworkMgr::IsState6() != 0) {
                InputFrame own = {}, remote = {};
                if (CPrivateNetworkMgr::GetInput(0, &own) != 0 &&
                    CPrivateNetworkMgr::GetInput(1, &remote) != 0) {
                    // The remote record is one the other cabinet sent, unchanged.
                    const auto sent = m_sent[1 - id].find(Key(remote));
                    ASSERT_TRUE(sent != m_sent[1 - id].end()) << frame;
                    ASSERT_EQ(std::memcmp(&sent->second, &remote, sizeof remote), 0) << frame;
                    m_applied[id][Key(own)] = Key(remote);
                    ++m_lockstepFrames;
                }
            }
            CPrivateNetworkMgr::Exec();
            CPrivateNetworkMgr::TakeErrorFlag();
            if (CPrivateNetworkMgr::GetState() == CPrivateNetworkMgr::STATE_OFF)
                CPrivateNetworkMgr::SetCheck();
            if (CPrivateNetworkMgr::GetState() == CPrivateNetworkMgr::STATE_NON_SYNCH_ON)
                CPrivateNetworkMgr::SetSynchWait();
            InputFrame mine = {};
            const int32_t key = frame * 2 + id;
            mine.x = int16_t(key % 30000);
            mine.y = int16_t(key / 30000);
            mine.triggerHeld = uint8_t(frame % 2);
            mine.stamp = 1.0f + float(frame % 3) * 0.5f;
            m_sent[id][key] = mine;
            CPrivateNetworkMgr::SendInput(0, &mine);
            CPrivateNetworkMgr::SendSynchValue();
            m_waiting[id] = true;
            m_deferred[id] = 0;
        }
        int32_t values[2], states[2];
        for (int32_t id = 0; id < 2; ++id) {
            m_pair.Use(id);
            values[id] = LinkTestAccess::SynchValue();
            states[id] = CPrivateNetworkMgr::GetState();
        }
        for (int32_t id = 0; id < 2; ++id) {
            const int32_t peer = 1 - id;
            const bool peerBehind = (states[peer] == CPrivateNetworkMgr::STATE_SYNCH_ON ||
                                     states[peer] == CPrivateNetworkMgr::STATE_SYNCH_WAIT) &&
                                    values[peer] < values[id];
            if (states[id] == CPrivateNetworkMgr::STATE_SYNCH_ON && peerBehind &&
                ++m_deferred[id] <= 3)
                continue;
            m_pair.Use(id);
            CPrivateNetworkMgr::WaitSynch();
            m_waiting[id] = false;
        }
    }
    // Frames until both links are up again on a clean wire (at most `limit`).
    int32_t Recover(int32_t limit) {
        Damage(false);
        int32_t n = 0;
        for (; n < limit && !BothLinked(); ++n) AttractFrame();
        return n;
    }

    LinkCabinetPair m_pair;
    SoakWire m_wire[2];
    static int32_t Key(const InputFrame& f) { return int32_t(f.y) * 30000 + f.x; }

    // Per cabinet: the input records sent, and own record -> remote record
    // of each lockstep frame applied.
    std::map<int32_t, InputFrame> m_sent[2];
    std::map<int32_t, int32_t> m_applied[2];
    int64_t m_lockstepFrames = 0;
    int32_t m_level = 0;
    bool m_waiting[2] = {};
    int32_t m_deferred[2] = {};
};

TEST_F(LinkSoak, AttractCycleUnderDamageThenBackOnACleanWire) {
    for (int32_t round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Damage(true);
        for (int32_t f = 0; f < 3600; ++f) AttractFrame();  // a minute of game time
        // A check takes at most 1200 frames, the assignments 600 more.
        EXPECT_LT(Recover(4000), 4000);
        m_pair.Use(1);
        EXPECT_EQ(CPrivateNetworkMgr::GetRole(), 1);
    }
    for (int32_t id = 0; id < 2; ++id) {
        m_pair.Use(id);
        EXPECT_GT(CPrivateNetworkMgr::GetDropCounters().corrupt, 0) << id;
    }
}

TEST_F(LinkSoak, BattlesUnderDamageNeverApplyDifferentInputsAndComeBack) {
    ASSERT_LT(Recover(4000), 4000);
    int32_t frame = 0;
    for (int32_t round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        Damage(true);
        for (int32_t f = 0; f < 1800 && !HasFatalFailure(); ++f) BattleFrame(frame++);
        ASSERT_FALSE(HasFatalFailure());
        Damage(false);
        int32_t n = 0;
        for (; n < 4000 && !(State(0) == CPrivateNetworkMgr::STATE_SYNCH_ON &&
                             State(1) == CPrivateNetworkMgr::STATE_SYNCH_ON);
             ++n)
            BattleFrame(frame++);
        EXPECT_LT(n, 4000) << State(0) << " " << State(1);
        // Clean lockstep frames run on after the damage.
        const int64_t before = m_lockstepFrames;
        for (int32_t f = 0; f < 300; ++f) BattleFrame(frame++);
        EXPECT_GT(m_lockstepFrames - before, 400);
    }
    // Every frame both sides applied paired the same two records.
    int32_t compared = 0;
    for (const auto& [own, remote] : m_applied[0]) {
        const auto other = m_applied[1].find(remote);
        if (other == m_applied[1].end()) continue;
        ++compared;
        ASSERT_EQ(other->second, own) << remote;
    }
    EXPECT_GT(compared, 100);
}

}  // namespace
