/*
 * Sums draw counters into one static total that callers reset, add to and copy out. HyStatsMeasure
 * obtains its figures from the drawing core for one draw and feeds them through HyStatsAdd, so
 * both routes end in the same total.
 */
#include "graphics/objects/render_attr/hy_render_stats.h"

#include <cstring>

#include "framework/memory/heap.h"

namespace {

QvDrawStats g_totals = {};
void* g_loaderBuffers[2] = {nullptr, nullptr};

constexpr int kCounters = sizeof(QvDrawStats) / sizeof(uint32_t);

}  // namespace

void HyStatsReset() { qvDrawStatsClear(&g_totals); }

void HyStatsGet(QvDrawStats* out) {
    if (out != nullptr) *out = g_totals;
}

uint32_t HyStatsGetFifth() { return g_totals.vertices; }

void HyStatsAdd(const QvDrawStats* record) {
    if (record == nullptr) return;
    // The counters pass through plain arrays so that one loop can add them; the unsigned sums wrap
    // on overflow.
    uint32_t totals[kCounters], added[kCounters];
    std::memcpy(totals, &g_totals, sizeof totals);
    std::memcpy(added, record, sizeof added);
    for (int i = 0; i < kCounters; ++i) totals[i] += added[i];
    std::memcpy(&g_totals, totals, sizeof totals);
}

void HyStatsMeasure(const QvObject* model, uint32_t options, int32_t count) {
    if (model == nullptr) return;
    QvDrawStats drawn;
    qvDrawStatsClear(&drawn);
    qvModelGetStats(nullptr, &drawn, model, nullptr, options);
    // The model is measured once and added repeatedly; a count of 0 or less adds nothing.
    for (int32_t i = 0; i < count; ++i) HyStatsAdd(&drawn);
}

// Callers get the static array itself, so blocks they store there are the ones HyStatsRelease
// frees.
void** HyStatsLoaderBuffers() { return g_loaderBuffers; }

void HyStatsRelease() {
    for (void*& buffer : g_loaderBuffers) {
        if (buffer != nullptr) PlHeapFree(buffer, 0);
        buffer = nullptr;
    }
}
