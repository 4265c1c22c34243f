/*
 * Feeds a parallel or point light into the current view, once per update. Setting a resource only
 * stores pointers; each update checks them against the bounds of the light data, evaluates the
 * motion if there is one, and copies the body into a free light record of the view. Other light
 * types are ignored.
 */
#include "effects/runtime/renderer/lck_light_node.h"

#include <cstring>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/view/lck_view.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "graphics/lib/anim/qv_light_anim.h"

namespace {

constexpr uint32_t kLightTypeMask = 0x1003F;
constexpr uint32_t kLightParallel = 1;
constexpr uint32_t kLightPoint = 2;
// Body words read: up to word 8 for a parallel light, word 10 for a point light.
constexpr size_t kParallelBodyBytes = 36;
// Word 10 ends at byte 4 * 10 + 4 = 44.
constexpr size_t kPointBodyBytes = 44;

float LightBodyWord(const uint8_t* body, int32_t word) {
    float f;
    std::memcpy(&f, body + 4 * word, sizeof f);
    return f;
}

}  // namespace

LckLightNode::LckLightNode() { m_tag = PlMakeTag("SBLT"); }

LckLightNode::~LckLightNode() {
    // The work block is the node's own; light and motion are borrowed from the resource and must
    // outlive the updates.
    if (work != nullptr) LckHeapFree(work, 0);
}

int32_t LckLightNode::SetResource(LckElement* resource) {
    if (resource == nullptr || resource->GetTag() != PlMakeTag("QXLD")) return 1;
    const LckLightResource* r = static_cast<const LckLightResource*>(resource);
    light = static_cast<const QvLightEntry*>(r->light);
    lightData = r->lightData;
    motion = r->motion;
    return 1;
}

void LckLightNode::Update() {
    if (light == nullptr || !LckDataHolds(lightData, light, sizeof(QvLightEntry))) return;
    const QvLightEntry* source = light;
    const uint8_t* body = qvLightEntryData(light);
    // A size of 0 tests only where the body starts. Its length is measured to the end of the data
    // and compared with the type's need further down.
    if (!LckDataHolds(lightData, body, 0)) return;
    size_t bodyBytes = size_t(static_cast<const uint8_t*>(lightData.end) - body);
    if (motion != nullptr) {
        const uint32_t animBytes = qvLightAnimSize(light, uint32_t(bodyBytes < UINT32_MAX ? bodyBytes : UINT32_MAX));
        // The work block has a fixed size, so a light whose animated form would not fit is dropped
        // before anything is written.
        if (animBytes == 0 || animBytes > sizeof(QvLightAnimBlock)) return;
        if (work == nullptr) work = static_cast<QvLightAnimBlock*>(LckHeapAlloc(sizeof(QvLightAnimBlock), 0));
        if (work == nullptr) return;
        qvLightAnimApply(work, light, motion, GetChannelFrame(0));
        source = &work->entry;
        body = qvLightEntryData(source);
        bodyBytes = animBytes - sizeof(QvLightEntry);
    }
    // Read from the animated copy when there is one, as are the body and its length.
    const uint32_t type = source->type & kLightTypeMask;
    if (type != kLightParallel && type != kLightPoint) return;
    if (body == nullptr || bodyBytes < (type == kLightParallel ? kParallelBodyBytes : kPointBodyBytes)) return;
    LckView* view = LckGetCurrentView();
    LckLightRecord* record = view != nullptr ? view->FindFreeLight() : nullptr;
    if (record == nullptr) return;
    record->kind = type == kLightParallel ? 0 : 1;
    // Body word 0 is skipped: words 1 to 5 fill data 0 to 4, words 6 to 8 fill 5 to 7, and a point
    // light adds words 9 and 10.
    for (int32_t i = 0; i < 5; ++i) record->data[i] = LightBodyWord(body, 1 + i);
    for (int32_t i = 0; i < 3; ++i) record->data[5 + i] = LightBodyWord(body, 6 + i);
    if (type == kLightPoint) {
        record->data[8] = LightBodyWord(body, 9);
        record->data[9] = LightBodyWord(body, 10);
    }
    // Set last, so the earlier returns leave no record claimed.
    record->inUse = 1;
}
