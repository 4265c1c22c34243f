// Two cabinets on one machine: two game processes on the sample data set,
// each with its own state directory in network mode (cabinet 0 on 127.0.0.1,
// cabinet 1 on 127.0.0.2, on a free port), under one X server, with the link
// and flow traces. Waits are on the traces; the limits are generous for two
// power-on shader builds side by side on a loaded machine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/backup/am_backup.h"
#include "board/backup/backup_records.h"
#include "tests/framework/entry/game_flow_entry.h"
#include "tests/support/udp_relay.h"

namespace {

// ms: both power-ons, then the network check (longer by the sanitizers' slowdown)
const int kLinkedWait = 600000 * TestSlowdown();

// A fresh directory in memory (/dev/shm), removed at scope end; empty
// without one.
class MemoryDir {
public:
    MemoryDir() {
        char pattern[] = "/dev/shm/gamecabinets.XXXXXX";
        if (mkdtemp(pattern) != nullptr) m_path = pattern;
    }
    ~MemoryDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

class TwoCabinets : public GameFlowEntry {
protected:
    // The sample data, then each cabinet's state directory with the network
    // settings written by make_link_state (a match count when not 0; the
    // slave's own when given).
    bool Prepare(int matchCount, int slaveMatchCount = -1) {
        if (!MakeSampleData(m_top)) return false;
        for (int id = 0; id < 2; ++id) {
            mkdir(StateDir(id).c_str(), 0755);
            std::vector<std::string> args = {std::to_string(id)};
            const int count = id == 1 && slaveMatchCount >= 0 ? slaveMatchCount : matchCount;
            if (count != 0) args.push_back(std::to_string(count));
            GameProcess tool(ToolPath("make_link_state"), args, Environment(false, StateDir(id)));
            int status = 0;
            const bool ok = tool.Wait(kWait, &status) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            EXPECT_TRUE(ok) << tool.Output();
            if (!ok) return false;
        }
        m_port = LinkFreePort();
        EXPECT_NE(m_port, 0) << "no free port on 127.0.0.1 and 127.0.0.2";
        return m_port != 0;
    }
    // In memory where the machine has it, as the board's battery-backed
    // SRAM is: the backup writes its bookkeeping every 2 s with a data sync,
    // and on a busy disk one sync can hold a cabinet's frame past the
    // partner's 2 s lockstep wait ("link: error 3").
    std::string StateDir(int id) const {
        const std::string base = m_memory.Path().empty() ? m_top.Path() : m_memory.Path();
        return base + "/state" + std::to_string(id);
    }

    // Starts cabinet `id` with the link trace, its script when given and the
    // extra settings.
    void Start(const PrivateXServer& server, int id, const std::string& script,
               const std::vector<std::string>& extra = {}) {
        std::vector<std::string> env = UnshadedFlowEnvironment(server, StateDir(id), script);
        env.push_back("GAME_TRACE_LINK=1");
        // Paced: the link counts silent frames, and two unpaced games run at
        // different speeds.
        std::erase_if(env, [](const std::string& e) { return e.rfind("GAME_UNPACED_FRAMES=", 0) == 0; });
        env.push_back("GAME_UNPACED_FRAMES=0");
        env.push_back("GAME_LINK_PORT=" + std::to_string(m_port));
        for (const std::string& e : extra) env.push_back(e);
        m_game[id] = std::make_unique<GameProcess>(game, std::vector<std::string>{}, env, uid_t(-1),
                                                   WorkingDir(m_top));
        ASSERT_TRUE(m_game[id]->Started());
    }

    // Reads both outputs, a little at a time so that neither pipe fills,
    // until each holds its text (none: nothing awaited) after its mark or
    // the time runs out.
    bool ReadBothUntil(const std::vector<std::string>& text, int msec, const size_t from[2] = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(msec);
        bool found[2] = {text[0].empty(), text[1].empty()};
        while (!(found[0] && found[1]) && std::chrono::steady_clock::now() < end) {
            for (int id = 0; id < 2; ++id) {
                if (!found[id]) {
                    found[id] = m_game[id]->ReadUntil(text[id], 100, from != nullptr ? from[id] : 0);
                } else {
                    m_game[id]->ReadFor(1);
                }
            }
        }
        return found[0] && found[1];
    }
    std::string Outputs() const {
        return "--- cabinet 0 ---\n" + m_game[0]->Output() + "--- cabinet 1 ---\n" + m_game[1]->Output();
    }

    // SIGTERM to both: each ends in order with status 0.
    void EndBoth() {
        for (int id = 0; id < 2; ++id) ASSERT_EQ(kill(m_game[id]->Pid(), SIGTERM), 0);
        for (int id = 0; id < 2; ++id) {
            SCOPED_TRACE("cabinet " + std::to_string(id));
            ExpectOrderlyEnd(*m_game[id], "after SIGTERM");
        }
    }

    // The script of a player who pays for a game, then, aiming at the left
    // half of the window (versus on the mode select, a portrait on the
    // character select), presses START and the trigger again and again, so
    // that every screen gets them whatever the frame step.
    std::string VersusScript(int rounds) {
        const std::string file = m_top.File("versus_script");
        std::ofstream script(file);
        script << "aim=300,630\n1 coin1\n2\n1 coin1\n";
        for (int i = 0; i < rounds; ++i) script << "10\n1 start\n10\n1 trigger\n";
        return file;
    }

    // SIGKILL to both: neither had ended before.
    void KillBoth() {
        for (int id = 0; id < 2; ++id) {
            ASSERT_EQ(kill(m_game[id]->Pid(), SIGKILL), 0);
            int status = 0;
            ASSERT_TRUE(m_game[id]->Wait(kWait, &status));
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "cabinet " << id << " ended before";
        }
    }
    // Both state directories' settings (network mode, the cabinet id, the
    // match count when not 0), bookkeeping and ranking records read back
    // valid, primary and mirror.
    void ExpectRecordsValid(const std::vector<int>& matchCounts);

    TempDir m_top;
    MemoryDir m_memory;
    uint16_t m_port = 0;
    std::unique_ptr<GameProcess> m_game[2];
};

// The positions of the texts in order in the output, each after the one
// before; npos from the first that is missing on.
std::vector<size_t> InOrder(const std::string& out, const std::vector<std::string>& texts) {
    std::vector<size_t> at;
    size_t from = 0;
    for (const std::string& t : texts) {
        const size_t p = from == std::string::npos ? std::string::npos : out.find(t, from);
        at.push_back(p);
        from = p == std::string::npos ? p : p + t.size();
    }
    return at;
}

std::string LinkState(const char* name) { return std::string("-> CPrivateNetworkMgr::") + name + " "; }

// The relay pumped on a thread of its own, every millisecond; the plan
// changes between two pumps.
class RelayThread {
public:
    explicit RelayThread(UdpRelay* relay) : m_relay(relay), m_thread([this] { Run(); }) {}
    ~RelayThread() {
        m_stop = true;
        m_thread.join();
    }
    void SetPlan(const UdpRelayPlan& plan) {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_relay->SetPlan(plan);
    }
    UdpRelayCounts Counts() {
        std::lock_guard<std::mutex> hold(m_mutex);
        return m_relay->Counts();
    }

private:
    void Run() {
        while (!m_stop) {
            {
                std::lock_guard<std::mutex> hold(m_mutex);
                m_relay->Pump();
            }
            usleep(1000);
        }
    }
    UdpRelay* m_relay;
    std::mutex m_mutex;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A relay on the cabinets' port that passes everything until told
// otherwise, pumped by a thread of its own (stopped before the relay goes).
struct PumpedRelay {
    explicit PumpedRelay(uint16_t port) {
        open = relay.Open(port, port, &error);
        relay.SetPlan(UdpRelayPlan{1, 0, 0, 0, 0, 0});
        if (open) pump = std::make_unique<RelayThread>(&relay);
    }
    UdpRelay relay;
    std::string error;
    bool open = false;
    std::unique_ptr<RelayThread> pump;
};

// One record pair of a backup image file (the device's bytes from address
// 0): both copies pass their CRC and identification check; the primary's
// bytes in `out`.
bool ReadBackupPair(const std::string& file, const BackupDevice* device, uint32_t primary, uint32_t mirror,
                    uint32_t size, std::vector<uint8_t>* out) {
    std::ifstream in(file, std::ios::binary);
    bool valid = static_cast<bool>(in);
    for (uint32_t address : {mirror, primary}) {
        BackupRecordDesc desc{device, address, size, 1, 1, {}};
        std::memcpy(desc.idText, BACKUP_GAME_ID, std::strlen(BACKUP_GAME_ID));
        out->assign(size, 0);
        in.seekg(address);
        valid = valid && in.read(reinterpret_cast<char*>(out->data()), size) &&
                amBackupRecordCheckValid(&desc, out->data()) == 0;
    }
    return valid;
}

void TwoCabinets::ExpectRecordsValid(const std::vector<int>& matchCounts) {
    amBackupInit();
    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE("cabinet " + std::to_string(id));
        const std::string eeprom = StateDir(id) + "/dev/i2c_0", sram = StateDir(id) + "/dev/lbb.sram";
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadBackupPair(eeprom, &AmBackupEepromDevice, 0x1000, 0x1080, sizeof(GameSettingsRecord), &bytes));
        GameSettingsRecord settings;
        std::memcpy(&settings, bytes.data(), sizeof settings);
        EXPECT_EQ(settings.communicationMode, 1);
        EXPECT_EQ(settings.cabinetId, id);
        if (matchCounts[id] != 0) {
            EXPECT_EQ(settings.matchCount, matchCounts[id]);
        }
        EXPECT_TRUE(ReadBackupPair(sram, &AmBackupSramDevice, 0xC000, 0xC400, sizeof(BookkeepingRecord), &bytes));
        EXPECT_TRUE(ReadBackupPair(sram, &AmBackupSramDevice, 0xC800, 0xCB00, sizeof(RankingRecord), &bytes));
    }
    amBackupExit();
}

// The texts after the prefix of every line that starts with it, in order.
std::vector<std::string> LinesOf(const std::string& out, const std::string& prefix) {
    std::vector<std::string> lines;
    for (size_t at = out.find(prefix); at != std::string::npos; at = out.find(prefix, at + 1)) {
        if (at != 0 && out[at - 1] != '\n') continue;
        const size_t end = out.find('\n', at);
        if (end == std::string::npos) break;
        lines.push_back(out.substr(at + prefix.size(), end - at - prefix.size()));
    }
    return lines;
}

// The game main's state traced last before `at`, -1 when none.
int LastMainStateBefore(const std::string& out, size_t at) {
    const std::string prefix = "flow: main ";
    const size_t p = out.rfind(prefix, at);
    return p == std::string::npos ? -1 : std::atoi(out.c_str() + p + prefix.size());
}

}  // namespace

// At power-on both cabinets check each other (the network check of mode 1)
// and their links go Ready, WaitCheck, Check, WaitGameAssign and NonSynchOn;
// both reach the attract cycle with the link up and no link error; SIGTERM
// ends both with status 0.
TEST_F(TwoCabinets, BothTraceFromReadyToNonSynchOnInTheAttractCycle) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(Prepare(0));
    for (int id = 0; id < 2; ++id) Start(server, id, "");
    ASSERT_TRUE(ReadBothUntil({"flow: mode 3\n", "flow: mode 3\n"}, kLinkedWait)) << Outputs();
    for (int id = 0; id < 2; ++id) {
        SCOPED_TRACE("cabinet " + std::to_string(id));
        const std::string& out = m_game[id]->Output();
        const std::vector<size_t> at =
            InOrder(out, {LinkState("Ready"), LinkState("WaitCheck"), "flow: mode 1\n", LinkState("Check"),
                          LinkState("WaitGameAssign"), LinkState("NonSynchOn"), "flow: mode 2\n", "flow: mode 3\n"});
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << "\n" << Outputs();
        EXPECT_EQ(out.find(LinkState("Error")), std::string::npos) << Outputs();
        // The link stays up into the attract cycle.
        if (at[5] != std::string::npos && at[7] != std::string::npos) {
            EXPECT_GT(out.find("-> CPrivateNetworkMgr::", at[5] + 1), at[7]) << Outputs();
        }
    }
    EndBoth();
}

// Through the relay (each cabinet's GAME_LINK_PEER its end): passing every
// datagram, the two cabinets check each other as directly. Then the master's
// datagrams are dropped, repeated and sent out of turn: the slave refuses
// them (PACKETLOST, its link Off), and the attract cycle, which takes the
// link's errors, asks for a new check again and again while the damage
// lasts; once the relay passes everything again the slave's check ends in
// NonSynchOn. No link error screen, no crash. After SIGKILL both state
// directories' settings, bookkeeping and rankings read back valid, primary
// and mirror, the settings still those make_link_state wrote.
TEST_F(TwoCabinets, ADamagedLinkInTheAttractCycleIsCheckedAgainAndComesBack) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(Prepare(0));
    PumpedRelay link(m_port);
    ASSERT_TRUE(link.open) << link.error;
    RelayThread& pump = *link.pump;
    for (int id = 0; id < 2; ++id) Start(server, id, "", {"GAME_LINK_PEER=" + link.relay.PeerSetting(id)});
    ASSERT_TRUE(ReadBothUntil({"flow: mode 3\n", "flow: mode 3\n"}, kLinkedWait)) << Outputs();
    for (int id = 0; id < 2; ++id)
        EXPECT_NE(m_game[id]->Output().find(LinkState("NonSynchOn")), std::string::npos) << Outputs();
    EXPECT_GT(pump.Counts().passed, 200) << "the check's probes went through the relay";

    // The master's datagrams damaged until the slave has refused one and
    // checks again.
    size_t mark[2] = {m_game[0]->Output().size(), m_game[1]->Output().size()};
    pump.SetPlan(UdpRelayPlan{7, 1, 10, 10, 10, 0});
    ASSERT_TRUE(ReadBothUntil({"", LinkState("Check")}, kLinkedWait, mark)) << Outputs();
    const UdpRelayCounts counts = pump.Counts();
    EXPECT_GT(counts.dropped + counts.duplicated + counts.reordered, 0);
    const std::string damaged = m_game[1]->Output().substr(mark[1]);
    const std::vector<size_t> at = InOrder(damaged, {"link: refused type ", LinkState("Off"), LinkState("Check")});
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << "\n" << Outputs();

    // Mended: the slave's next check goes through.
    pump.SetPlan(UdpRelayPlan{1, 0, 0, 0, 0, 0});
    mark[0] = m_game[0]->Output().size();
    mark[1] = m_game[1]->Output().size();
    ASSERT_TRUE(ReadBothUntil({"", LinkState("NonSynchOn")}, kLinkedWait, mark)) << Outputs();
    for (int id = 0; id < 2; ++id) {
        EXPECT_EQ(m_game[id]->Output().find(LinkState("Error")), std::string::npos) << Outputs();
        EXPECT_EQ(m_game[id]->Output().find("flow: mode 7\n"), std::string::npos) << Outputs();
    }

    KillBoth();
    ExpectRecordsValid({0, 0});
}

// A fifth of the datagrams of both cabinets lost from the start of the
// attract cycle until each has played the game explanation and gone on to
// the demo: the attract cycle keeps checking the link; neither cabinet
// crashes, and once the wire is clean again SIGTERM ends both with status 0
// (under the sanitizers: no report, no leak).
TEST_F(TwoCabinets, AFifthOfTheDatagramsLostThroughTheGameExplanationCrashesNeither) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(Prepare(0));
    PumpedRelay link(m_port);
    ASSERT_TRUE(link.open) << link.error;
    RelayThread& pump = *link.pump;
    for (int id = 0; id < 2; ++id) Start(server, id, "", {"GAME_LINK_PEER=" + link.relay.PeerSetting(id)});
    ASSERT_TRUE(ReadBothUntil({"flow: mode 3\n", "flow: mode 3\n"}, kLinkedWait)) << Outputs();

    size_t mark[2] = {m_game[0]->Output().size(), m_game[1]->Output().size()};
    pump.SetPlan(UdpRelayPlan{11, 3, 20, 0, 0, 0});
    ASSERT_TRUE(ReadBothUntil({"flow: attract 6\n", "flow: attract 6\n"}, kLinkedWait, mark)) << Outputs();
    mark[0] = m_game[0]->Output().find("flow: attract 6\n", mark[0]);
    mark[1] = m_game[1]->Output().find("flow: attract 6\n", mark[1]);
    ASSERT_TRUE(ReadBothUntil({"flow: attract 4\n", "flow: attract 4\n"}, kLinkedWait, mark)) << Outputs();
    EXPECT_GT(pump.Counts().dropped, 0);
    pump.SetPlan(UdpRelayPlan{1, 0, 0, 0, 0, 0});
    EndBoth();
}

// Both cabinets pass the network check (the slave, set for two wins, takes
// the master's one), their players pay, choose versus and a character and
// shoot, and the match of one battle is played in lockstep to the versus
// result: one cabinet goes on as the winner, the other as the loser; the
// battle's trace shows the same wins on both sides (one's wins of slot 0 are
// the other's of slot 1) and the same two input records at every mark; no
// link error. SIGTERM ends both with status 0.
TEST_F(TwoCabinets, PlayAVersusMatchOverTheLinkToTheSameResult) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(Prepare(1, 2));
    const std::string script = VersusScript(2000);
    for (int id = 0; id < 2; ++id) Start(server, id, script);
    ASSERT_TRUE(ReadBothUntil({"link: battle ", "link: battle "}, kLinkedWait)) << Outputs();
    int wins[2][2] = {}, judged[2] = {};
    std::vector<std::string> inputs[2];
    for (int id = 0; id < 2; ++id) {
        const std::string& out = m_game[id]->Output();
        const size_t at = out.find("link: battle ");
        EXPECT_EQ(std::sscanf(out.c_str() + at, "link: battle slot0 %d %d", &wins[id][0], &wins[id][1]), 2);
        judged[id] = LastMainStateBefore(out, at);
        inputs[id] = LinesOf(out, "link: inputs ");
        EXPECT_LT(out.find(LinkState("SynchOn")), at) << Outputs();
        EXPECT_EQ(out.find("link: error "), std::string::npos) << Outputs();
    }
    // The winner's judge (13) on one cabinet, the loser's (15) on the other.
    EXPECT_EQ(std::min(judged[0], judged[1]), 13) << Outputs();
    EXPECT_EQ(std::max(judged[0], judged[1]), 15) << Outputs();
    EXPECT_EQ(wins[0][0], wins[1][1]) << Outputs();
    EXPECT_EQ(wins[0][1], wins[1][0]) << Outputs();
    EXPECT_EQ(std::max(wins[0][0], wins[0][1]), 1) << "a match of one battle\n" << Outputs();
    // The same input records at every mark both traced.
    EXPECT_GE(std::min(inputs[0].size(), inputs[1].size()), 5u) << Outputs();
    EXPECT_LE(std::max(inputs[0].size(), inputs[1].size()) - std::min(inputs[0].size(), inputs[1].size()), 1u);
    for (size_t i = 0; i < std::min(inputs[0].size(), inputs[1].size()); ++i)
        EXPECT_EQ(inputs[0][i], inputs[1][i]) << i;
    EndBoth();
    ExpectRecordsValid({1, 1});  // the slave's match count is the master's
}

// The link damaged in the middle of a linked battle (the master's datagrams
// dropped, repeated and sent out of turn): the slave refuses one
// (PACKETLOST, its link Off), both leave the lockstep without a crash, the
// game sequence of each puts up the sorry screen of a versus game, whose
// time runs out while the link stays damaged, and both end in the
// link-error mode, the slave's showing 6389. After SIGKILL both state directories' records read back valid,
// the settings as written.
TEST_F(TwoCabinets, ADamagedLinkInAVersusBattleEndsOnTheSorryScreenAndTheLinkError) {
    PrivateXServer server;
    REQUIRE_PRIVATE_X(server);
    ASSERT_TRUE(Prepare(1));
    PumpedRelay link(m_port);
    ASSERT_TRUE(link.open) << link.error;
    RelayThread& pump = *link.pump;
    const std::string script = VersusScript(2000);
    for (int id = 0; id < 2; ++id) Start(server, id, script, {"GAME_LINK_PEER=" + link.relay.PeerSetting(id)});
    ASSERT_TRUE(ReadBothUntil({"link: inputs ", "link: inputs "}, kLinkedWait)) << Outputs();

    size_t mark[2] = {m_game[0]->Output().size(), m_game[1]->Output().size()};
    pump.SetPlan(UdpRelayPlan{7, 1, 10, 10, 10, 0});
    ASSERT_TRUE(ReadBothUntil({"flow: mode 7\n", "link: error screen "}, kLinkedWait, mark)) << Outputs();
    const UdpRelayCounts counts = pump.Counts();
    EXPECT_GT(counts.dropped + counts.duplicated + counts.reordered, 0);
    const std::string slave = m_game[1]->Output().substr(mark[1]);
    const std::vector<size_t> at = InOrder(slave, {LinkState("Off"), "link: error 13 ", "link: sorry 1\n",
                                                   "flow: mode 7\n", "link: error screen 6389\n"});
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << "\n" << Outputs();
    // The master, left by the slave without an error of its own, is sent out
    // of the lockstep, waits on its sorry screen for an agreement that does
    // not come and ends on the link-error screen when its time runs out,
    // with an error recorded (its keep-alives missed, or the check's
    // time-out): never the number of "no error" (7000).
    const std::string master = m_game[0]->Output().substr(mark[0]);
    const std::vector<size_t> masterAt =
        InOrder(master, {LinkState("NonSynchOn"), "link: sorry 1\n", LinkState("Error"), "flow: mode 7\n"});
    EXPECT_TRUE(master.find("link: error 2 ") < masterAt[2] || master.find("link: error 14 ") < masterAt[2])
        << Outputs();
    EXPECT_EQ(master.find("link: error screen 7000"), std::string::npos) << Outputs();
    for (size_t i = 0; i < masterAt.size(); ++i) EXPECT_NE(masterAt[i], std::string::npos) << i << "\n" << Outputs();
    KillBoth();
    ExpectRecordsValid({1, 1});
}
