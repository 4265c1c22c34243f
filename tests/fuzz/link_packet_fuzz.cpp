// The other cabinet's datagrams into the link manager in every state. The
// first byte picks the state (1 to 9) and the role (bit 7); then operations,
// one byte each: a datagram of the peer (the next byte its length, then
// its bytes; bit 6 of the operation makes it a stranger's, bit 5 puts the
// expected sequence in front, bit 4 makes the bytes after the first word a
// whole packet's record, with its length and CRC fitted), a frame of the manager, the lockstep wait on
// a clock that moves, or one of the game's sends. Nothing may crash, the
// tables may never hold more than their entries, and a stranger's datagram
// must change nothing but its count.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "board/backup/backup_mgr.h"
#include "framework/core/debug.h"
#include "framework/core/fake_clock.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/fuzz/fuzz_state_dir.h"
#include "tests/support/link_peer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    FuzzStateDir();
    CBackupMgr::Create(1280, 768);
    CBackupMgr::Load();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    PlFakeClock clock(1000000000, 50000);  // a wait ends after about 40 reads
    LinkPeer& peer = LinkPeer::Get();
    const int32_t state = 1 + data[0] % 9;
    peer.SetState(state, data[0] >> 7);
    PlayerSync::Create();
    size_t at = 1;
    int32_t sequence = 0;
    while (at < size) {
        const uint8_t op = data[at++];
        switch (op & 7) {
            case 0:
            case 1:
            case 2: {
                const size_t n = at < size ? data[at++] * 4u % 1100u : 0;
                std::vector<uint8_t> bytes;
                if ((op & 0x20) != 0) {
                    bytes.resize(4);
                    LinkWriteWord(bytes.data(), uint32_t(sequence++));
                }
                for (size_t i = 0; i < n && at < size; ++i) bytes.push_back(data[at++]);
                if ((op & 0x10) != 0 && bytes.size() >= 4)
                    bytes = LinkPacket(int32_t(LinkReadWord(bytes.data())), bytes.data() + 4,
                                       int32_t(bytes.size() - 4));
                const bool foreign = (op & 0x40) != 0;
                const int32_t before = CPrivateNetworkMgr::GetState();
                const int32_t last = LinkTestAccess::LastSequence();
                peer.transport.Push(bytes, foreign);
                CPrivateNetworkMgr::Receive();
                if (foreign && (CPrivateNetworkMgr::GetState() != before ||
                                LinkTestAccess::LastSequence() != last))
                    std::abort();
                break;
            }
            case 3:
                CPrivateNetworkMgr::Exec();
                break;
            case 4:
                CPrivateNetworkMgr::SendSynchValue();
                CPrivateNetworkMgr::WaitSynch();
                break;
            case 5: {
                InputFrame f = {};
                f.x = int16_t(op);
                CPrivateNetworkMgr::SendInput(op >> 7, &f);
                uint8_t block[LINK_SHARED_BYTES] = {op};
                CPrivateNetworkMgr::SendShared(block);
                break;
            }
            case 6: {
                InputFrame f;
                uint8_t block[LINK_SHARED_BYTES];
                uint8_t status[LINK_STATUS_BYTES];
                CPrivateNetworkMgr::GetInput(op >> 7, &f);
                CPrivateNetworkMgr::GetShared(block);
                CPrivateNetworkMgr::TakeStatus(status);
                CPrivateNetworkMgr::TakeErrorFlag();
                break;
            }
            default:
                if ((op & 0x80) != 0)
                    CPrivateNetworkMgr::SetCheck();
                else if (CPrivateNetworkMgr::SetSynchWait() == 0)
                    CPrivateNetworkMgr::SetNonSynchOn();
                break;
        }
    }
    PlayerSync::Destroy();
    CFrameTimer::Destroy();
    peer.SetState(0);
    return 0;
}
