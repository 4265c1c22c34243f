// Light sets: numbering, loading into the GL state cache, and the light
// system's switch-off.
#include "graphics/objects/light/hy_light_set.h"

#include <cstring>

#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/light/hy_light.h"
#include "graphics/objects/light/hy_light_defaults.h"

namespace {

constexpr int32_t kAmbientRecord = 1;
constexpr int32_t kFirstLightRecord = 3;
constexpr int32_t kLastRecord = 10;

// Calls use(record number, light) for each light the mask lets through.
template <typename Use>
void ForEnabled(const HyLightSet& set, uint32_t mask, Use use) {
    // A light needs its bit in both masks. For lights[3] the bit is 4 << 3 = 0x20, bit 5. Bit 1 is
    // tested for nothing here.
    const uint32_t effective = set.enableMask & mask;
    if (set.ambient != nullptr && (effective & 1u) != 0) use(kAmbientRecord, set.ambient);
    for (int32_t n = 0; n < 8; ++n) {
        // The record number is read from slots[n], so AssignSlots must have run since the
        // positioned lights last changed.
        if (set.lights[n] != nullptr && (effective & (4u << n)) != 0) use(set.slots[n], set.lights[n]);
    }
}

}  // namespace

void HyLightSet::Reset() {
    std::memset(this, 0, sizeof *this);
    // 0x3FF is bits 0 to 9, so the ambient light and all eight lights pass until a caller narrows
    // the mask.
    enableMask = 0x3FF;
}

void HyLightSet::SetLight(int32_t n, HyLight* light) {
    lights[n] = light;
    // Null empties the entry; the steps below need a light to read.
    if (light == nullptr) return;
    const int32_t kind = light->GetKind();
    if (kind == HY_LIGHT_PARALLEL || kind == HY_LIGHT_POINT || kind == HY_LIGHT_POINT_RANGE)
        light->SetSpecularRaw(HyLightGetDefaults().fixedSpecular);
    HyLightSetRecordType(light->GetRecord(), kind);
}

void HyLightSet::AssignSlots() {
    int32_t next = kFirstLightRecord;
    for (int32_t n = 0; n < 8; ++n) {
        // Numbers are handed out without gaps: positioned lights in entries 0, 2 and 5 get records
        // 3, 4 and 5. Eight of them end at 10, which is kLastRecord, so HyLightDisableAll still
        // reaches every number given here.
        if (lights[n] != nullptr && HyLightIsPositioned(lights[n]->GetKind())) slots[n] = next++;
    }
}

void HyLightSet::Load(const QvMatrix* view, uint32_t mask) const {
    // Records left on by an earlier set would otherwise keep lighting this one.
    HyLightDisableAll();
    qvLightSetViewMatrix(view);
    ForEnabled(*this, mask, [](int32_t record, const HyLight* light) {
        HyGLStateEnableLight(record, 1);
        HyGLStateSetLight(record, light->GetRecord());
    });
}

// Writes no light data, so the records must still hold what an earlier Load put there.
void HyLightSet::UpdateEnables(uint32_t mask) const {
    HyLightDisableAll();
    ForEnabled(*this, mask, [](int32_t record, const HyLight*) { HyGLStateEnableLight(record, 1); });
}

void HyLightDisableAll() {
    for (int32_t record = 1; record <= kLastRecord; ++record) HyGLStateEnableLight(record, 0);
}

int HyLightSystemInit() {
    HyLightDisableAll();
    return 1;
}

int HyLightSystemEnd() { return 1; }
