// Resource chunks ("LBRS") of writer-made files, bound to a data set whose
// registry has the runtime's three factories, in memory of the address
// reservation (so that model copies reach their files); and the writer-made
// files the loaders read.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "effects/base/heap/lck_heap.h"
#include "effects/runtime/data/lck_data_set.h"
#include "effects/runtime/resource/lck_resource_factories.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "framework/memory/address_reservation.h"
#include "tests/effects/runtime/lck_effect_fixture.h"
#include "tests/graphics/objects/model/quad_model.h"
#include "tests/support/lck_runtime_scope.h"
#include "tools/formats/chunk_file_chunks.h"
#include "tools/formats/dds_writer.h"
#include "tools/formats/effect_data_writer.h"
#include "tools/formats/model_writer.h"
#include "tools/formats/motion_writer.h"

using ResourceBytes = std::vector<uint8_t>;

// A chunk with another tag.
inline ChunkFileChunk Retagged(ChunkFileChunk c, const char* tag) {
    std::memcpy(c.tag, tag, 4);
    return c;
}

// A chunk file whose count leaves out the end chunk, as the effect tools
// write them (so that the last counted chunk is the last data chunk).
inline ResourceBytes ResourceFile(const std::vector<ChunkFileChunk>& chunks) {
    ResourceBytes file = ChunkFileWrite(chunks);
    const int32_t count = int32_t(chunks.size());
    std::memcpy(&file[8], &count, 4);
    return file;
}

inline ChunkFileChunk EmptyMotion(const char* tag, uint32_t flags, float end = 10.0f) {
    MotionBuilder b(flags, 0.0f, end);
    return MotionWriteChunk(tag, b);
}

// The quad's morph target set as a material chunk "QKMT".
inline ChunkFileChunk QuadMaterial() {
    MorphSetBuilder set(1);
    set.Add(QuadShift(0.5f, 0.5f));
    return Retagged(MorphSetWriteChunk(set), "QKMT");
}

inline ResourceBytes DdsImageOf(uint32_t size, uint32_t levels, uint32_t seed = 1) {
    DdsDesc d;
    d.width = d.height = size;
    d.levels = levels;
    return DdsMakeImage(d, seed).bytes;
}

// The runtime, a registry with the three factories as the system pointer,
// and data sets binding resource chunks copied into reservation memory.
class ResourceBinder {
public:
    ResourceBinder() : m_data(WriteEffectData({LckTestEffect({LckTestModule(1, 0.0f, -1.0f)})})) {
        m_registry = new LckResourceTypeRegistry;
        m_registry->Insert(LckChunkFileFactory, LckChunkFileTag);
        m_registry->Insert(LckDdsFactory, LckDdsTag);
        m_registry->Insert(LckDdmFactory, LckDdmTag);
        LckSystemClear();
        LckSystemSet(m_registry);
    }
    ~ResourceBinder() {
        m_sets.clear();
        LckSystemClear();
        delete m_registry;
        for (void* area : m_areas) PlReservationFree(area);
    }
    ResourceBinder(const ResourceBinder&) = delete;
    ResourceBinder& operator=(const ResourceBinder&) = delete;

    bool Ok() const { return m_runtime.Ok() && m_registry != nullptr; }

    // A data set with the resources bound (one entry per file, keys from 0).
    LckDataSet& Bind(const std::vector<std::pair<std::string, ResourceBytes>>& files) {
        std::vector<EffectResourceDesc> entries;
        uint32_t key = 0;
        for (const auto& [tag, bytes] : files) entries.push_back({tag, 0, bytes, key++, true});
        const ResourceBytes lbrs = WriteEffectResources(entries);
        void* area = PlReservationAlloc(lbrs.size(), 64);
        std::memcpy(area, lbrs.data(), lbrs.size());
        m_areas.push_back(area);
        m_sets.push_back(std::make_unique<LckDataSet>(m_data.data(), m_data.size()));
        m_sets.back()->BindResources(area, lbrs.size());
        return *m_sets.back();
    }
    // The last bound chunk (for rebinding and mutation).
    void* LastChunk() const { return m_areas.back(); }

private:
    LckRuntimeScope m_runtime;
    LckResourceTypeRegistry* m_registry = nullptr;
    ResourceBytes m_data;
    std::vector<void*> m_areas;
    std::vector<std::unique_ptr<LckDataSet>> m_sets;
};
