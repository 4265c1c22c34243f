// One lockstep frame of two linked cabinets over UDP on loopback (127.0.0.1
// and 127.0.0.2, one process, two link managers): each cabinet takes the
// two input records of the last frame, runs the link's frame step, sends its
// sampled record and its synchronisation value, then both wait for the
// other. The time of both cabinets' link work, against the 16.683 ms frame.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "bench/frame_share.h"
#include "board/backup/backup_mgr.h"
#include "framework/core/frame_timer.h"
#include "game/link/transport/socket_util.h"
#include "game/link/transport/udp_link.h"
#include "tests/support/link_peer.h"
#include "tests/support/temp_dir.h"

namespace {

uint16_t FreeLoopbackPort() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = LinkSocketAddress(0x7F000001u, 0);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    close(fd);
    return ntohs(a.sin_port);
}

void BM_LinkLockstepFrame(benchmark::State& state) {
    ScopedStateDir stateDir;
    CBackupMgr::Create(1280, 768);
    CBackupMgr::Load();
    CFrameTimer::SetGameRate();
    const uint16_t port = FreeLoopbackPort();
    CUdpLink wires[2];
    CPrivateNetworkMgr* mgr[2] = {};
    for (int32_t id = 0; id < 2; ++id) {
        LinkAddresses a;
        a.own = id == 0 ? 0x7F000001u : 0x7F000002u;
        a.peer = id == 0 ? 0x7F000002u : 0x7F000001u;
        a.ownPort = a.peerPort = port;
        if (!wires[id].Open(a)) {
            state.SkipWithError("no loopback socket");
            return;
        }
        CPrivateNetworkMgr::Create(LINK_TRANSPORT_UDP);
        LinkTestAccess::Force(&wires[id], CPrivateNetworkMgr::STATE_SYNCH_ON, id);
        mgr[id] = LinkTestAccess::Swap(nullptr);
    }
    int16_t x = 0;
    for (auto _ : state) {
        for (int32_t id = 0; id < 2; ++id) {
            LinkTestAccess::Swap(mgr[id]);
            InputFrame own, remote;
            benchmark::DoNotOptimize(CPrivateNetworkMgr::GetInput(0, &own));
            benchmark::DoNotOptimize(CPrivateNetworkMgr::GetInput(1, &remote));
            CPrivateNetworkMgr::Exec();
            InputFrame mine = {};
            mine.x = ++x;
            mine.stamp = 1.0f;
            CPrivateNetworkMgr::SendInput(0, &mine);
            CPrivateNetworkMgr::SendSynchValue();
        }
        for (int32_t id = 0; id < 2; ++id) {
            LinkTestAccess::Swap(mgr[id]);
            CPrivateNetworkMgr::WaitSynch();
        }
    }
    for (int32_t id = 0; id < 2; ++id) {
        LinkTestAccess::Swap(mgr[id]);
        if (CPrivateNetworkMgr::IsState6() == 0) state.SkipWithError("the lockstep broke");
        CPrivateNetworkMgr::Destroy();
    }
    FrameShare(state);
    CFrameTimer::Destroy();
    CBackupMgr::Destroy();
}
BENCHMARK(BM_LinkLockstepFrame)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
