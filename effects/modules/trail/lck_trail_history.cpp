// The trail modules' shared history and colours.
#include "effects/modules/trail/lck_trail_history.h"

#include <cmath>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/node/lck_node.h"
#include "effects/runtime/curve/lck_curve.h"

namespace {

// Samples and rows a block may ask for.
constexpr uint32_t kTrailMaxCount = 0x10000;

// The heap memory is returned raw, with no constructor run, so Alloc must fill each array before
// use. The byte count is formed in 64 bits so that a large count cannot wrap; a count of 0 gives
// null.
template <class T>
T* TrailArray(uint32_t count) {
    const uint64_t bytes = uint64_t(count) * sizeof(T);
    if (bytes == 0 || bytes > 0x7FFFFFFFu) return nullptr;
    return static_cast<T*>(LckHeapAlloc(uint32_t(bytes), 0));
}

template <class T>
void TrailRelease(T*& block) {
    if (block != nullptr) LckHeapFree(block, 0);
    block = nullptr;
}

}  // namespace

// Frees the old arrays first, so a second call replaces them. A vertex count of 0 passes the range
// test but still fails, because TrailArray returns null for it.
bool LckTrailHistory::Alloc(uint32_t sampleCount, uint32_t rowCount, uint32_t vertices_, uint32_t edgeCount) {
    Free();
    if (sampleCount < 2 || rowCount < 2 || sampleCount > kTrailMaxCount || rowCount > kTrailMaxCount ||
        vertices_ > 4 * kTrailMaxCount || edgeCount < 1 || edgeCount > 2) {
        return false;
    }
    samples = sampleCount;
    rows = rowCount;
    vertexCount = vertices_;
    edges = edgeCount;
    vertices = TrailArray<LckStripVertex>(vertexCount);
    headAlpha = TrailArray<int32_t>(vertexCount);
    times = TrailArray<float>(samples);
    valid = TrailArray<uint8_t>(samples);
    bool ok = vertices != nullptr && headAlpha != nullptr && times != nullptr && valid != nullptr;
    // Stops at the first edge that fails. Slots not reached are still null from Free, so the
    // cleanup below releases only what was made.
    for (uint32_t e = 0; e < edges && ok; ++e) {
        keys[e] = TrailArray<LckSplineKey>(samples);
        points[e] = TrailArray<LckVec3>(samples);
        // Made with new, hence delete in Free, whereas the arrays go back through LckHeapFree.
        spline[e] = new LckSpline;
        ok = keys[e] != nullptr && points[e] != nullptr && spline[e] != nullptr;
    }
    if (!ok) {
        Free();
        return false;
    }
    for (uint32_t i = 0; i < vertexCount; ++i) {
        vertices[i] = {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f};
        headAlpha[i] = 0;
    }
    for (uint32_t i = 0; i < samples; ++i) {
        times[i] = 0.0f;
        valid[i] = 0;
        for (uint32_t e = 0; e < edges; ++e) {
            points[e][i] = {0.0f, 0.0f, 0.0f, 0.0f};
            keys[e][i] = {};
        }
    }
    return true;
}

void LckTrailHistory::Free() {
    TrailRelease(vertices);
    TrailRelease(headAlpha);
    TrailRelease(times);
    TrailRelease(valid);
    // Both slots are visited whatever the edge count, as unused ones are null and releasing null
    // does nothing.
    for (int e = 0; e < 2; ++e) {
        TrailRelease(keys[e]);
        TrailRelease(points[e]);
        delete spline[e];
        spline[e] = nullptr;
    }
    command = {nullptr, 0, 0};
}

// Writes point and key together so that they agree. The time is shared by the edges, so both edges
// of a sample need the same time. The valid flag is left to the caller.
void LckTrailHistory::Store(uint32_t edge, uint32_t i, const LckVec3& point, float time) {
    points[edge][i] = point;
    times[i] = time;
    LckSplineKey::Set(&keys[edge][i], time, point.x, point.y, point.z, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// Runs upward so that each sample is read before it is overwritten. With 3 samples, 1 goes to 0
// and 2 to 1, while 2 keeps its old content until the caller stores a new head.
void LckTrailHistory::ShiftDown() {
    for (uint32_t i = 0; i + 1 < samples; ++i) {
        times[i] = times[i + 1];
        valid[i] = valid[i + 1];
        for (uint32_t e = 0; e < edges; ++e) Store(e, i, points[e][i + 1], times[i + 1]);
    }
}

uint32_t LckTrailHistory::ValidCount() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < samples; ++i) n += valid[i] != 0 ? 1 : 0;
    return n;
}

void LckTrailHistory::Fade(float elapsed, float rate) {
    const double lost = std::trunc(double(elapsed) * double(rate));
    for (uint32_t i = 0; i < vertexCount; ++i) {
        const double a = double(headAlpha[i]) - lost;
        // Tested before the cast, since converting a negative double to unsigned is undefined.
        const uint32_t byte = a > 0.0 ? uint32_t(a) & 0xFFu : 0u;
        vertices[i].colour = (vertices[i].colour & 0xFFFFFF00u) | byte;
    }
}

// Alpha 1 over length 10 gives start 25 and rate ceil(25.5) = 26, and 26 is returned because 25 x
// 10 falls short of 255.
int32_t LckTrailFadeRate(float alpha, float length) {
    // Written as a negated test so that a NaN length also returns 255.
    if (!(length > 0.0f)) return 255;
    const double start = std::trunc(double(alpha) * 255.0 / double(length));
    double rate = std::ceil(255.0 / double(length));
    // Float rounding moves the least rate by a step at most.
    if (rate < 16777216.0) {
        for (int i = 0; i < 4 && rate > 1.0 && float(rate - 1.0) * length >= 255.0f; ++i) rate -= 1.0;
        for (int i = 0; i < 4 && float(rate) * length < 255.0f; ++i) rate += 1.0;
    }
    // Decides the result for an alpha above 1: alpha 2 over length 10 gives 51 instead of 26.
    if (start > rate) rate = start;
    // A tiny length can push the rate past the int32_t range, where the cast would be undefined.
    return rate < 2147483647.0 ? int32_t(rate) : 2147483647;
}

uint32_t LckTrailColour(int32_t mode, const float own[3], float alpha, const LckNode* node) {
    // Without a node, mode 3 therefore leaves the own colour as it is.
    static const float kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float* n = node != nullptr ? node->colour : kWhite;
    float c[4] = {own[0], own[1], own[2], alpha};
    // Alpha follows the same mode as the colour, so mode 1 ignores the alpha argument. Modes
    // outside 1 to 3 keep the own values.
    for (int i = 0; i < 4; ++i) {
        if (mode == 1) c[i] = n[i];
        if (mode == 2) c[i] = n[i] + c[i];
        if (mode == 3) c[i] = n[i] * c[i];
    }
    LckClamp01x4(c);
    return LckPackColour(c);
}
