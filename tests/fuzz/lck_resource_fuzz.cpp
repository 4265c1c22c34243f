// The effect runtime's resource loaders on arbitrary files, up to their
// first GL call: the first byte picks the record's type, the rest is the
// record's data in a resource chunk. The chunk-file factory's main-chunk
// choice and the read of every class it makes (model, motions, camera,
// light, material: each one's chunk finds and checks) run on the bytes; a
// DDM list is checked as its read would before uploading. Everything read
// must lie inside the chunk. The runtime heap starts afresh for each input
// (the objects are not deleted: a model's release would call GL).
#include <cstdint>
#include <cstring>
#include <vector>

#include "effects/runtime/chunk/lck_chunk.h"
#include "effects/runtime/data/lck_effect_records.h"
#include "effects/runtime/reader/lck_dds_upload.h"
#include "effects/runtime/resource/lck_chunk_resources.h"
#include "effects/runtime/resource/lck_model_resource.h"
#include "effects/runtime/resource/lck_resource_data.h"
#include "effects/runtime/resource/lck_resource_factories.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "framework/core/debug.h"
#include "framework/core/object.h"
#include "framework/memory/address_reservation.h"
#include "graphics/lib/model/qv_object.h"
#include "tools/formats/effect_data_writer.h"

namespace {

constexpr uint32_t kHeap = 4u << 20;
void* g_heapArea = nullptr;
volatile uint8_t g_sink;

void Require(bool ok) {
    if (!ok) __builtin_trap();
}

struct Chunk {
    uint8_t* bytes;
    size_t size;
    bool Inside(const void* p, size_t n = 1) const {
        const auto* at = static_cast<const uint8_t*>(p);
        return p == nullptr || (at >= bytes && n <= size && at <= bytes + size - n);
    }
    // A found chunk's data may be empty and start at the chunk's end.
    bool InsideOrEnd(const void* p) const {
        const auto* at = static_cast<const uint8_t*>(p);
        return p == nullptr || (at >= bytes && at <= bytes + size);
    }
};

void ReadChunkFile(const LckResourceRecord* record, const Chunk& chunk) {
    LckElement* object = LckChunkFileFactory(record);
    if (object == nullptr) return;
    const int32_t read = object->Read(record);
    const uint32_t tag = object->GetTag();
    if (tag == PlMakeTag("QXOB")) {
        auto* m = static_cast<LckModelResource*>(object);
        Require(read == 1 && chunk.Inside(m->fileModel, sizeof(QvObject)) && chunk.Inside(m->material) &&
                chunk.Inside(m->nodeNames) && chunk.InsideOrEnd(m->texList));
        Require(object->Read(record) == 0);
    } else if (tag == PlMakeTag("QXMO")) {
        Require(chunk.Inside(static_cast<LckMotionResource*>(object)->motion));
    } else if (tag == PlMakeTag("QXMC")) {
        auto* c = static_cast<LckCameraResource*>(object);
        Require(chunk.Inside(c->motion) && chunk.InsideOrEnd(c->camera));
    } else if (tag == PlMakeTag("QXLD")) {
        auto* l = static_cast<LckLightResource*>(object);
        Require(chunk.Inside(l->motion) && chunk.InsideOrEnd(l->light));
    } else if (tag == PlMakeTag("QXMT")) {
        Require(chunk.InsideOrEnd(static_cast<LckMaterialResource*>(object)->material));
    } else {
        Require(read == 0);  // only a refused model keeps the element's tag
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlDebugSetLevel(0);
    g_heapArea = PlReservationAlloc(kHeap, 64);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 24)) return 0;
    const bool ddm = (data[0] & 1) != 0;
    const std::vector<uint8_t> lbrs =
        WriteEffectResources({{ddm ? "DDM " : "QKIF", 0, std::vector<uint8_t>(data + 1, data + size), 0, true}});
    // The chunk in reservation memory, as a data bank's would be.
    auto* area = static_cast<uint8_t*>(PlReservationAlloc(lbrs.size(), 64));
    if (area == nullptr) return 0;
    std::memcpy(area, lbrs.data(), lbrs.size());
    const Chunk chunk{area, lbrs.size()};
    if (LckReadLbrs(area, lbrs.size()) != nullptr && LckLbrsGetCount(area) == 1) {
        const auto* record = static_cast<const LckResourceRecord*>(LckLbrsGetEntry(area, 0));
        LckRuntimeInit(g_heapArea, kHeap);
        {
            LckResourceChunkScope scope(area);
            uint32_t bytes = 0;
            const uint8_t* file = LckResourceRecordData(record, &bytes);
            Require(file == nullptr || chunk.Inside(file, bytes));
            if (!ddm) {
                ReadChunkFile(record, chunk);
            } else if (file != nullptr) {
                // What the DDM read checks before its first GL call.
                const int32_t count = LckDdmCount(file, bytes);
                if (count >= 0) g_sink = uint8_t(LckDdmWalk(file, bytes, nullptr, nullptr));
            }
        }
        LckRuntimeShutdown();
    }
    PlReservationFree(area);
    return 0;
}
