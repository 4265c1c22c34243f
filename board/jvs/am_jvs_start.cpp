// Bus start and stop: slot buffers, resets, sense line, address assignment.
#include "board/baseboard/base_board.h"
#include "board/device/am_lib.h"
#include "board/jvs/am_jvs.h"
#include "board/jvs/am_jvs_state.h"

namespace {

// Frees every slot buffer and leaves the library stopped; expects the lock.
void ReleaseLocked() {
    for (AmJvsSlot& slot : g_jvs.slots) {
        // Offset 0 means not allocated, so this also cleans up after a start that failed halfway
        // through the allocations. Resetting the slot keeps a second call from freeing the same
        // buffers again.
        if (slot.sendBuffer != 0) bcShmFree(slot.sendBuffer);
        if (slot.recvBuffer != 0) bcShmFree(slot.recvBuffer);
        slot = AmJvsSlot{0, 0, 0, -1, 0};
    }
    g_jvs.started = 0;
    g_jvs.ready = 0;
    g_jvs.nodeCount = 0;
    g_jvs.parser = nullptr;
}

int Fail() {
    // Takes the lock itself, so it must not be called with the lock held: the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(g_jvsLock);
    ReleaseLocked();
    return AM_JVS_ERR_FAILED;
}

int Ready(int nodes) {
    std::lock_guard<std::mutex> lock(g_jvsLock);
    g_jvs.ready = 1;
    g_jvs.nodeCount = nodes;
    return AM_JVS_OK;
}

// Waits for the broadcast's answer up to the start deadline: the receive
// result, or 1 when it never came (the transfer is then given up).
int Await(const JvsRequest& request, JvsAnswer& answer) {
    int r = amJvsWaitAcknowledge(&request, &answer, nullptr, AM_JVS_START_WAIT_USEC);
    // Frees the pending transfer, which nobody will collect after this wait.
    if (r == AM_JVS_NOT_YET) AmJvsAbandon(request.address);
    return r;
}

}  // namespace

int amJvsInit() {
    {
        // The lock covers the set-up alone and is released at the end of this block, because Fail
        // and Ready lock it again later.
        std::lock_guard<std::mutex> lock(g_jvsLock);
        if (g_jvs.started) return AM_JVS_ERR_FAILED;
        ReleaseLocked();
        // Set before the bus is up, while ready is still 0, so a second amJvsInit during the start
        // is refused.
        g_jvs.started = 1;
        if (!amLibIsBaseBoardReady()) {
            ReleaseLocked();
            return AM_JVS_ERR_FAILED;
        }
        for (AmJvsSlot& slot : g_jvs.slots) {
            slot.sendBuffer = bcShmAlloc(AM_JVS_BUFFER_SIZE);
            slot.recvBuffer = bcShmAlloc(AM_JVS_BUFFER_SIZE);
            if (slot.sendBuffer == 0 || slot.recvBuffer == 0) {
                ReleaseLocked();
                return AM_JVS_ERR_FAILED;
            }
        }
    }

    JvsRequest request;
    JvsAnswer answer;
    // The reset is sent twice. Each round can take up to the one-second wait plus the one-second
    // pause.
    for (int i = 0; i < 2; ++i) {
        amJvsInitRequest(&request, AM_JVS_BROADCAST);
        if (amJvsReqReset(&request) != AM_JVS_OK) {
            AmJvsLog("amJvsReqReset() : NG\n");
            return Fail();
        }
        if (amJvsSendRequest(&request) != AM_JVS_OK) {
            AmJvsLog("amJvsSendRequest() : NG\n");
            return Fail();
        }
        Await(request, answer);  // nodes do not answer a reset
        bcUsleep(AM_JVS_RESET_PAUSE_USEC);
    }

    int32_t sense = 0;
    if (amJvsGetSense(&sense) != AM_JVS_OK) {
        AmJvsLog("amJvsGetSense() : NG\n");
        return Fail();
    }
    switch (sense) {
    case AM_JVS_SENSE_NO_NODE:
        AmJvsLog("No JVS I/O Board\n");
        // An empty bus counts as a successful start with 0 nodes, and the slot buffers stay
        // allocated.
        return Ready(0);
    case AM_JVS_SENSE_ADDRESSED:
        AmJvsLog("Reset Error1\n");
        return Fail();
    case AM_JVS_SENSE_WAITING:
        break;
    default:
        AmJvsLog("Reset Error2\n");
        return Fail();
    }

    // Hands out addresses from 1 upward and reads the sense line after each. With two nodes, the
    // line does not yet read addressed after n = 1; after n = 2 it does, and the start ends with
    // nodeCount 2.
    for (int n = 1;; ++n) {
        amJvsInitRequest(&request, AM_JVS_BROADCAST);
        if (amJvsReqAddressSet(&request, uint8_t(n)) != AM_JVS_OK) {
            AmJvsLog("Failed amJvsReqAddressSet()\n");
            return Fail();
        }
        if (amJvsSendRequest(&request) != AM_JVS_OK) {
            AmJvsLog("amJvsSendRequest() : NG\n");
            return Fail();
        }
        if (Await(request, answer) != AM_JVS_OK) {
            AmJvsLog("amJvsRecvAcknowledge() : NG\n");
            return Fail();
        }
        if (amJvsGetSense(&sense) != AM_JVS_OK) {
            AmJvsLog("amJvsGetSense() : NG\n");
            return Fail();
        }
        if (sense == AM_JVS_SENSE_ADDRESSED) return Ready(n);
        if (sense == AM_JVS_SENSE_NO_NODE) return Fail();
        // Tested after the addressed case, so exactly AM_JVS_MAX_NODES nodes still succeed.
        if (n == AM_JVS_MAX_NODES) {  // the node records hold no more
            AmJvsLog("amJvsInit: more than %d nodes\n", AM_JVS_MAX_NODES);
            return Fail();
        }
    }
}

int amJvsExit() {
    std::lock_guard<std::mutex> lock(g_jvsLock);
    // Tests started and not ready, so a second stop gives AM_JVS_ERR_NOT_READY. Stopping sends
    // nothing on the bus.
    if (!g_jvs.started) return AM_JVS_ERR_NOT_READY;
    ReleaseLocked();
    return AM_JVS_OK;
}
