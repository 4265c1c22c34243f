// The peer's frames, stamps, status and shared values through the player
// synchronisation block's exchange, through the link manager with the peer
// in memory. The first byte sets the link (bit 0: lockstep play, bit 1: the
// second cabinet, bit 2: linked but not in lockstep); then operations, one
// byte each with its operands. Synchronisation values are given relative to
// the link's own, so that records meet their frame. After every exchange the
// slot frames must be on the screen with flags 0 or 1, and the common step
// between one frame and the timer's longest step.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "framework/core/frame_timer.h"
#include "game/chara/player_sync/player_sync.h"
#include "tests/support/link_peer.h"

namespace {

constexpr int16_t kWidth = 640, kHeight = 480;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_at >= m_size; }
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    // n bytes into out, zeros past the end.
    void Bytes(void* out, size_t n) {
        uint8_t* o = static_cast<uint8_t*>(out);
        for (size_t i = 0; i < n; ++i) o[i] = Byte();
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

void PutWord(uint8_t* p, int32_t w) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(w) >> (8 * i));
}

// A record {type, link's value + delta, payload} played as the peer's.
void PlayRelative(int32_t type, Reader* in, size_t payload) {
    uint8_t record[LINK_RECORD_MAX_BYTES] = {};
    PutWord(record, type);
    PutWord(record + 4, LinkTestAccess::SynchValue() + int8_t(in->Byte()));
    in->Bytes(record + 8, payload);
    LinkPeer::Get().Receive(record, int32_t(8 + payload));
}

void CheckFrame(const InputFrame& f, bool fromLink) {
    if (f.x < 0 || f.x > kWidth || f.y < 0 || f.y > kHeight) std::abort();
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&f);
    for (int i = INPUT_FRAME_FLAGS_BEGIN; i < INPUT_FRAME_FLAGS_END; ++i) {
        if (i != 7 && bytes[i] > 1) std::abort();
    }
    if (fromLink && (f.unused != 0 || !std::isfinite(f.stamp) || f.stamp > 4.0f)) std::abort();
}

void Hooks(bool lockstep) {
    if (PlayerSync::Exchange() != 1) std::abort();
    const PlayerSyncBlock* b = PlayerSync::GetBlock();
    const bool linkPlay = lockstep && b->slot[0].status.byte[PLAYER_STATUS_LINK_PLAY] != 0;
    for (int player = 0; player < 2; ++player) {
        CheckFrame(b->slot[player].input, linkPlay);
        const InputFrame zero = {};
        if (std::memcmp(&b->received[player], &zero, sizeof zero) != 0) std::abort();
    }
    const float step = CFrameTimer::GetStep();
    if (linkPlay && !(step >= 1.0f && step <= 4.0f)) std::abort();
    CPrivateNetworkMgr::Exec();
    if (PlayerSync::SampleAll() != 1) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    ScreenModeInit(0, nullptr, 1, kWidth);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    const uint8_t mode = in.Byte();
    const bool lockstep = (mode & 1) != 0;
    LinkPeer::Get().SetState(lockstep          ? 6
                                            : (mode & 4) != 0 ? 7
                                                              : 0,
                                            (mode >> 1) & 1);
    CFrameTimer::SetGameRate();
    CFrameTimer::Pause();
    PlayerSync::Create();
    const uint8_t on = 1;
    if (lockstep) PlayerSync::WriteStatus(&on, PLAYER_STATUS_LINK_PLAY, 1, 0);

    int ops = 0;
    while (!in.Empty() && ops++ < 4096) {
        const int op = in.Byte() % 9;
        switch (op) {
            case 0:
                Hooks(lockstep);
                break;
            case 1:
                PlayRelative(LINK_RECORD_INPUT, &in, sizeof(InputFrame));
                break;
            case 2:
                PlayRelative(LINK_RECORD_SHARED, &in, LINK_SHARED_BYTES);
                break;
            case 3:
                PlayRelative(LINK_RECORD_SYNCH, &in, 0);
                break;
            case 4: {
                uint8_t record[4 + LINK_STATUS_BYTES];
                PutWord(record, LINK_RECORD_STATUS);
                in.Bytes(record + 4, LINK_STATUS_BYTES);
                LinkPeer::Get().Receive(record, sizeof record);
                break;
            }
            case 5: {  // any record, any size
                uint8_t record[LINK_RECORD_MAX_BYTES + 16];
                const size_t n = in.Byte() % sizeof record;
                in.Bytes(record, n);
                LinkPeer::Get().Receive(record, int32_t(n));
                break;
            }
            case 6:
            case 7: {  // writes with any offset, length and player
                uint8_t bytes[64];
                const int32_t offset = int8_t(in.Byte()), length = int8_t(in.Byte());
                const int32_t player = int8_t(in.Byte()) % 3;
                in.Bytes(bytes, sizeof bytes);
                if (length > int32_t(sizeof bytes)) break;
                if (op == 6) {
                    PlayerSync::WriteStatus(bytes, offset, length, player);
                } else {
                    PlayerSync::WriteShared(bytes, offset, length);
                }
                break;
            }
            case 8: {  // this cabinet's own frame handed to the link
                InputFrame f;
                in.Bytes(&f, sizeof f);
                CPrivateNetworkMgr::SendInput(0, &f);
                break;
            }
        }
    }
    Hooks(lockstep);
    PlayerSync::Destroy();
    CFrameTimer::Destroy();
    LinkPeer::Get().SetState(0);
    return 0;
}
