// Two cabinets' link managers in one process, joined by a wire in memory:
// each with its own settings, probe counter and sorry screen. Use(id) makes
// one of them the program's (its manager, settings, probe counter and
// registered sorry screen swapped in).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "tests/support/link_peer.h"
#include "tests/support/udp_relay.h"

// One end of a wire: what one end writes the other reads. A cut wire loses
// everything; a lossy one a share of the datagrams, by a seeded draw.
class LinkWireEnd : public CLinkTransport {
public:
    int32_t Write(const uint8_t* packet, int32_t length) override {
        const bool lost = cut || (lossPercent > 0 && int32_t(lossDraw() % 100) < lossPercent);
        if (other != nullptr && !lost) other->inbox.emplace_back(packet, packet + length);
        return 1;
    }
    int32_t Read(uint8_t* buffer, int32_t capacity) override {
        if (inbox.empty()) return 0;
        const std::vector<uint8_t> p = inbox.front();
        inbox.pop_front();
        std::memcpy(buffer, p.data(), std::min(p.size(), size_t(capacity)));
        return int32_t(p.size());
    }
    int32_t WaitDescriptor() const override { return -1; }
    LinkWireEnd* other = nullptr;
    bool cut = false;
    int32_t lossPercent = 0;  // 0 to 100
    std::minstd_rand lossDraw{4321};
    std::deque<std::vector<uint8_t>> inbox;
};

class LinkCabinetPair {
public:
    struct Cabinet {
        CPrivateNetworkMgr* mgr = nullptr;
        int32_t probeCounter = 0;  // program-wide in each cabinet's program
        int32_t* sorryOk = nullptr;  // the flag of its registered sorry screen
        GameSettingsRecord settings{};
        LinkWireEnd wire;
    };

    // Both managers, on the program's settings with cabinet ids 0 and 1
    // (the backup manager must exist).
    void Create() {
        for (int32_t id = 0; id < 2; ++id) {
            Cabinet& c = cab[id];
            c.settings = *CBackupMgr::GetSettings();
            c.settings.cabinetId = uint8_t(id);
            c.wire.other = &cab[1 - id].wire;
            CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
            c.mgr = LinkTestAccess::Swap(nullptr);
        }
        active = -1;
    }
    void Destroy() {
        for (int32_t id = 0; id < 2; ++id) {
            if (cab[id].mgr == nullptr) continue;
            Use(id);
            CPrivateNetworkMgr::Destroy();
            cab[id].mgr = nullptr;
            cab[id].sorryOk = nullptr;
        }
        LinkTestAccess::SetSorryOkFlag(nullptr);
        active = -1;
    }
    void Use(int32_t id) {
        if (active == id) return;
        if (active >= 0) {
            cab[active].settings = *CBackupMgr::GetSettings();
            cab[active].probeCounter = LinkTestAccess::ProbeCounter();
            cab[active].sorryOk = LinkTestAccess::SorryOkFlag();
        }
        LinkTestAccess::Swap(cab[id].mgr);
        LinkTestAccess::SetProbeCounter(cab[id].probeCounter);
        LinkTestAccess::SetSorryOkFlag(cab[id].sorryOk);
        *CBackupMgr::GetSettings() = cab[id].settings;
        active = id;
    }
    // Both cabinets open on the wire in the state, as Ready leaves them.
    void Open(int32_t state) {
        for (int32_t id = 0; id < 2; ++id) {
            Use(id);
            LinkTestAccess::Force(&cab[id].wire, state, id);
        }
    }
    void Exec(int32_t id) {
        Use(id);
        CPrivateNetworkMgr::Exec();
    }
    // Each manager makes its UDP socket in its first frame, on its port with
    // its peer ("address:port"); the settings are unset after. False unless
    // both then wait for their check.
    bool MakeSockets(const uint16_t ports[2], const std::string peers[2]) {
        bool made = true;
        for (int32_t id = 0; id < 2; ++id) {
            setenv("GAME_LINK_PORT", std::to_string(ports[id]).c_str(), 1);
            setenv("GAME_LINK_PEER", peers[id].c_str(), 1);
            Exec(id);
            made = made && State(id) == CPrivateNetworkMgr::STATE_WAIT_CHECK;
        }
        unsetenv("GAME_LINK_PORT");
        unsetenv("GAME_LINK_PEER");
        return made;
    }
    int32_t State(int32_t id) {
        Use(id);
        return CPrivateNetworkMgr::GetState();
    }
    // The same through the relay: each manager on a free port of its own,
    // its peer the relay's side for it. False, with a message, unless the
    // relay opened and both sockets were made.
    bool MakeSocketsThrough(UdpRelay& relay, std::string* error) {
        const uint16_t ports[2] = {LinkFreePort(), LinkFreePort()};
        if (ports[0] == 0 || ports[1] == 0) {
            *error = "no free port";
            return false;
        }
        if (!relay.Open(ports[0], ports[1], error)) return false;
        const std::string peers[2] = {relay.PeerSetting(0), relay.PeerSetting(1)};
        if (MakeSockets(ports, peers)) return true;
        *error = "a manager did not make its socket";
        return false;
    }

    Cabinet cab[2];
    int32_t active = -1;
};
