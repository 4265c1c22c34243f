// The memory collector and the reclaim loop.
#include "board/device/mem_collector.h"

#include <new>

#include "board/device/am_misc.h"
#include "platform/kswap.h"

namespace {

constexpr int kEmptyCallLimit = 64;
constexpr int32_t kTargetMegabytes = 256;
constexpr int32_t kPages = 256;

CMemCollector* g_collector = nullptr;
// Lives outside the collector, so the setting outlasts Destroy and a later Create.
int32_t g_enabled = 1;

}  // namespace

int ReclaimMemory(ReclaimHandle*, int32_t targetMegabytes, int32_t pages, ReclaimResult* result) {
    if (targetMegabytes < 1 || pages < 1) return -1;
    AmMiscTime start = {}, end = {};
    amMiscGetTime(&start);

    // Pages count as 4 KB each: a target of 256 MB is 262144 KB, reached at 65536 pages.
    const int64_t targetKb = int64_t(targetMegabytes) * 1024;
    int64_t totalPages = 0;
    int emptyCalls = 0;  // calls in a row that reclaimed nothing
    do {
        const int reclaimed = kswap_collect(pages / 4);
        // An answer below 0 (a library error) reclaimed nothing: it counts as
        // an empty call, so a failing library still ends the loop.
        if (reclaimed > 0) {
            totalPages += reclaimed;
            // Progress restarts the count, so it takes an unbroken run of empty calls to give up.
            emptyCalls = 0;
        } else {
            ++emptyCalls;
        }
    } while (emptyCalls < kEmptyCallLimit && totalPages * 4 < targetKb);

    amMiscGetTime(&end);
    if (result != nullptr) {
        const int64_t usec = amMiscElapsedUsec(&start, &end);
        // A negative span is stored as 0, since the unsigned field would turn it into a huge
        // value.
        result->elapsedUsec = uint32_t(usec > 0 ? usec : 0);
        result->megabytes = uint32_t(totalPages * 4 / 1024);
    }
    // A missed target also answers 0; the megabytes in the result show the shortfall.
    return 0;
}

int CMemCollector::Create() {
    if (g_collector != nullptr) return 0;
    CMemCollector* c = new (std::nothrow) CMemCollector;
    if (c == nullptr) return 0;
    // The collector is published in g_collector after its handle exists, so the other methods
    // never meet one without a handle.
    c->m_handle = new (std::nothrow) ReclaimHandle;
    if (c->m_handle == nullptr) {
        delete c;
        return 0;
    }
    g_collector = c;
    return 1;
}

int CMemCollector::Destroy() {
    if (g_collector == nullptr) return 0;
    // The class has no destructor that frees the handle, so it goes first, while the collector can
    // still be reached.
    delete g_collector->m_handle;
    delete g_collector;
    g_collector = nullptr;
    return 1;
}

int CMemCollector::Collect() {
    CMemCollector* c = g_collector;
    if (c == nullptr || g_enabled == 0) return 0;
    const int answer = ReclaimMemory(c->m_handle, kTargetMegabytes, kPages, &c->m_result);
    ++c->m_calls;
    return answer;
}

void CMemCollector::SetEnabled(int32_t enabled) { g_enabled = enabled; }
int32_t CMemCollector::IsEnabled() { return g_enabled; }
CMemCollector* CMemCollector::Get() { return g_collector; }
