// Driver side of the "/dev/lbb" stand-in: descriptors, the request dispatch,
// tickets and acknowledge queues, driver-managed shared memory.
#include "platform/lbb_device.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "framework/core/clock.h"
#include "platform/lbb_board.h"
#include "platform/state_paths.h"

namespace {

// A ticket pushed out by this limit can no longer be claimed: AskAck answers -1 for it.
constexpr size_t kMaxPendingTickets = 1024;  // unclaimed acknowledges kept
constexpr size_t kMaxQueuedAcks = 128;       // the board's acknowledge area
constexpr uint32_t kShmFirst = 0x1000;       // the first page stays reserved

// The command has already run when this is stored; readyAt delays only the delivery of its result.
struct Pending {
    int64_t readyAt;
    LbbCommandResult result;
};

struct QueuedAck {
    int64_t readyAt;
    uint32_t id;
    LbbCommandResult result;
};

// Driver-managed tickets and library-managed acknowledges never mix: SendTicket and AskAck use
// pending, QueueCommand and ReadAck use acks. The position is the offset LbbRead and LbbWrite
// start from.
struct Device {
    LbbBoard board;
    uint32_t position = 0;
    uint32_t nextTicket = 1;
    std::map<uint32_t, Pending> pending;     // driver-managed tickets
    std::deque<QueuedAck> acks;              // library-managed acknowledges
    std::map<uint32_t, uint32_t> shmBlocks;  // driver-managed allocations
};

// Guards every global below and the devices in the map. LbbIoctl holds it while a command runs, so
// a bus method called from there must not call back into the Lbb functions: the mutex is not
// recursive.
std::mutex g_lbbLock;
std::map<int, std::unique_ptr<Device>> g_devices;
LbbConfig g_config;
LbbJvsBus* g_bus = nullptr;
std::vector<LbbTraceEntry> g_trace;
constexpr size_t kMaxTrace = 4096;

// Once the trace is full new entries are dropped, and the oldest stay until LbbTakeTrace empties
// it.
void Trace(unsigned long request, const uint32_t* words, uint32_t address = 0,
           uint32_t length = 0) {
    if (!g_config.trace || g_trace.size() >= kMaxTrace) return;
    LbbTraceEntry e{request, {address, length, 0, 0, 0, 0, 0, 0}};
    if (words != nullptr) memcpy(e.word, words, sizeof e.word);
    g_trace.push_back(e);
}

Device* Find(int fd) {
    auto it = g_devices.find(fd);
    return it == g_devices.end() ? nullptr : it->second.get();
}

// The ready time is fixed when the command is sent, but holdAcks is looked at on each query, so
// clearing it releases acknowledges already waiting.
bool Ready(int64_t readyAt, int64_t now) { return !g_config.holdAcks && now >= readyAt; }

// Runs the command at once and swaps word 0 for the ticket with bit 31 set as the accepted mark. A
// busy board is still a successful request: 0 is returned and word 0 is 0.
int SendTicket(Device& d, uint32_t* words) {
    if (g_config.busy) {
        words[0] = 0;  // not accepted
        return 0;
    }
    LbbCommandResult result = d.board.Execute(words, g_config, g_bus);
    uint32_t ticket = d.nextTicket;
    // Tickets stay within 31 bits, leaving bit 31 free for the mark; after 0x7FFFFFFF comes 0.
    d.nextTicket = (d.nextTicket + 1) & 0x7FFFFFFF;
    // The map is sorted by ticket number, so its first entry is the oldest one until the numbers
    // wrap.
    if (d.pending.size() >= kMaxPendingTickets) d.pending.erase(d.pending.begin());
    d.pending[ticket] = Pending{PlClockNowUsec() + g_config.ackLatencyUsec, result};
    words[0] = 0x80000000u | ticket;
    return 0;
}

// Takes the ticket without bit 31, so the caller strips the mark SendTicket set. While ticket 5
// waits, the answer is 0 with word 0 still 5; when ready, word 0 becomes 0x80000005 and the ticket
// is used up, so asking again gives -1.
int AskAck(Device& d, uint32_t* record) {
    int32_t id = int32_t(record[0]);
    auto it = id >= 0 ? d.pending.find(uint32_t(id)) : d.pending.end();
    if (it == d.pending.end()) return -1;
    record[1] = 0;
    if (!Ready(it->second.readyAt, PlClockNowUsec())) return 0;
    record[0] = 0x80000000u | uint32_t(id);
    record[1] = uint32_t(it->second.result.status);
    for (int i = 0; i < 6; ++i) record[2 + i] = uint32_t(it->second.result.result[i]);
    d.pending.erase(it);
    return 0;
}

int QueueCommand(Device& d, const uint32_t* words) {
    // Tested before the command runs, so a refused command leaves the board unchanged.
    if (d.acks.size() >= kMaxQueuedAcks) return -1;
    LbbCommandResult result = d.board.Execute(words, g_config, g_bus);
    d.acks.push_back(QueuedAck{PlClockNowUsec() + g_config.ackLatencyUsec, words[0], result});
    return 0;
}

// Strictly first in, first out: a front entry that is not ready holds back those behind it. An
// empty queue and an unready one both give -1.
int ReadAck(Device& d, uint32_t* record) {
    if (d.acks.empty() || !Ready(d.acks.front().readyAt, PlClockNowUsec())) return -1;
    const QueuedAck& a = d.acks.front();
    record[0] = a.id;
    record[1] = uint32_t(a.result.status);
    for (int i = 0; i < 6; ++i) record[2 + i] = uint32_t(a.result.result[i]);
    d.acks.pop_front();
    return 0;
}

// First-fit search over blocks kept in 16-byte units. With blocks 0x1000 (0x20 long) and 0x1040, a
// request for 20 bytes needs 32 and lands in the gap at 0x1020.
int ShmAlloc(Device& d, uint32_t* word) {
    uint32_t size = *word;
    // The upper limit also keeps the rounding below from wrapping to a small size.
    if (size == 0 || size >= LBB_SHM_SIZE) return -1;
    uint32_t need = (size + 15) & ~15u;
    uint32_t at = kShmFirst;
    // The map runs in offset order, so "at" is the end of the previous block; without a wide
    // enough gap it ends behind the last one.
    for (const auto& [offset, length] : d.shmBlocks) {
        if (offset >= at && offset - at >= need) break;
        at = offset + length;
    }
    if (uint64_t(at) + need > LBB_SHM_SIZE) return -1;
    d.shmBlocks[at] = need;
    *word = at;
    return 0;
}

}  // namespace

void LbbSetConfig(const LbbConfig& config) {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    g_config = config;
}

LbbConfig LbbGetConfig() {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    return g_config;
}

void LbbResetConfig() { LbbSetConfig(LbbConfig{}); }

std::vector<LbbTraceEntry> LbbTakeTrace() {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    std::vector<LbbTraceEntry> out;
    out.swap(g_trace);
    return out;
}

// The bus is not owned: it must outlive its use here, or be replaced with null first.
void LbbSetJvsBus(LbbJvsBus* bus) {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    g_bus = bus;
}

// The descriptor returned is the open SRAM image's own, which keeps the keys of open devices
// distinct.
int LbbOpen(const char* boardPath) {
    if (boardPath == nullptr) return -1;
    std::string mapped = PlatformMapPath(boardPath);
    auto device = std::make_unique<Device>();
    if (!device->board.Open(mapped + ".sram", mapped + ".flash")) return -1;
    int fd = device->board.Descriptor();
    std::lock_guard<std::mutex> lock(g_lbbLock);
    g_devices[fd] = std::move(device);
    return fd;
}

int LbbClose(int fd) {
    // Declared outside the locked block so that the device is destroyed after the unlock. Its map
    // entry goes first: were the descriptor closed earlier, a concurrent LbbOpen could get the
    // same number and lose its entry.
    std::unique_ptr<Device> device;
    {
        std::lock_guard<std::mutex> lock(g_lbbLock);
        auto it = g_devices.find(fd);
        if (it == g_devices.end()) return -1;
        device = std::move(it->second);
        g_devices.erase(it);
    }
    return 0;  // the board's files close with the device
}

int LbbIoctl(int fd, unsigned long request, uintptr_t argument) {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    Device* d = Find(fd);
    if (d == nullptr) return -1;
    void* arg = reinterpret_cast<void*>(argument);
    // Seek takes its argument as a value, where 0 is a valid offset, and reset ignores it.
    if (arg == nullptr && request != LBB_IOC_SEEK && request != LBB_IOC_RESET) return -1;
    switch (request) {
        case LBB_IOC_GET_VERSION:
            if (g_config.versionQueryFails) return -1;
            memcpy(arg, g_config.version, 4);
            return 0;
        case LBB_IOC_SEND:
            // Traced before the call because SendTicket overwrites word 0; commands refused as
            // busy are therefore traced too.
            Trace(request, static_cast<const uint32_t*>(arg));
            return SendTicket(*d, static_cast<uint32_t*>(arg));
        case LBB_IOC_ACK:
            return AskAck(*d, static_cast<uint32_t*>(arg));
        case LBB_IOC_SHM_ALLOC:
            return ShmAlloc(*d, static_cast<uint32_t*>(arg));
        case LBB_IOC_SHM_FREE:
            // Only the exact offset ShmAlloc handed out frees a block.
            return d->shmBlocks.erase(*static_cast<uint32_t*>(arg)) == 1 ? 0 : -1;
        case LBB_IOC_RESET:
            if (g_config.resetFails) return -1;
            // Pending tickets, shared-memory blocks and the position survive a reset.
            d->acks.clear();
            return 0;
        case LBB_IOC_CMD:
            Trace(request, static_cast<const uint32_t*>(arg));
            return QueueCommand(*d, static_cast<const uint32_t*>(arg));
        case LBB_IOC_STATUS:
            *static_cast<uint32_t*>(arg) = g_config.busy ? 0x80000000u : 0;
            return 0;
        case LBB_IOC_READ_ACK:
            return ReadAck(*d, static_cast<uint32_t*>(arg));
        case LBB_IOC_SEEK:
            // The end of the window itself is accepted; from there only transfers of zero bytes
            // succeed.
            if (argument > LBB_SHM_SIZE) return -1;
            d->position = uint32_t(argument);
            return 0;
        case LBB_IOC_COPY_TO: {
            auto* c = static_cast<const LbbCopyTo*>(arg);
            Trace(request, nullptr, c->destination, c->length);
            if (c->source == nullptr && c->length != 0) return -1;
            return d->board.Write(c->destination, c->source, c->length) ? 0 : -1;
        }
        case LBB_IOC_COPY_FROM: {
            auto* c = static_cast<const LbbCopyFrom*>(arg);
            Trace(request, nullptr, c->source, c->length);
            if (c->destination == nullptr && c->length != 0) return -1;
            return d->board.Read(c->source, c->destination, c->length) ? 0 : -1;
        }
        default:
            return -1;
    }
}

// All or nothing, and the position does not advance, so a second read returns the same range. At
// position 0x7FFF0, 16 bytes fit and 17 are refused.
int64_t LbbRead(int fd, void* buffer, size_t length) {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    Device* d = Find(fd);
    if (d == nullptr || (buffer == nullptr && length != 0) ||
        uint64_t(d->position) + length > LBB_SHM_SIZE)
        return -1;
    if (length != 0) memcpy(buffer, d->board.Shm().data() + d->position, length);
    return int64_t(length);
}

// Keeps the same range rule as LbbRead and also leaves the position where it was.
int64_t LbbWrite(int fd, const void* buffer, size_t length) {
    std::lock_guard<std::mutex> lock(g_lbbLock);
    Device* d = Find(fd);
    if (d == nullptr || (buffer == nullptr && length != 0) ||
        uint64_t(d->position) + length > LBB_SHM_SIZE)
        return -1;
    if (length != 0) memcpy(d->board.Shm().data() + d->position, buffer, length);
    return int64_t(length);
}

// Looks only at the library-managed queue; tickets from SendTicket do not wake it. The lock is
// taken anew for each poll, so other threads can queue commands or close the device meanwhile.
int LbbWaitReadable(int fd, int64_t timeoutUsec) {
    // Polls the project clock; the number of polls is bounded too, so a
    // clock that does not move cannot hold the caller for ever.
    const int64_t start = PlClockNowUsec();
    // A timeout of 1000 allows 101000 polls; a negative one counts as 0.
    const int64_t maxPolls = (timeoutUsec > 0 ? timeoutUsec : 0) * 100 + 1000;
    for (int64_t polls = 0;; ++polls) {
        int64_t now = PlClockNowUsec();
        {
            std::lock_guard<std::mutex> lock(g_lbbLock);
            Device* d = Find(fd);
            if (d == nullptr) return -1;
            if (!d->acks.empty() && Ready(d->acks.front().readyAt, now)) return 1;
        }
        // Tested after the queue, so even a zero timeout gets one look.
        if (now - start >= timeoutUsec || polls >= maxPolls) return 0;
    }
}
