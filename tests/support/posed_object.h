// An object instance on a writer-made model of n nodes whose own node
// matrices are given: what the motion player's part object 0 holds after an
// update, for code that reads it (the hit shapes). Needs an object manager
// (an ObjectManagerScope, or the graphics system).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/objects/model/hy_model.h"
#include "graphics/objects/object/hy_object.h"
#include "tools/formats/model_writer.h"

class PosedObject {
public:
    PosedObject(const QvMatrix* nodes, int32_t count) {
        ModelDesc desc;
        desc.nodes.resize(size_t(count > 0 ? count : 1));
        for (size_t i = 1; i < desc.nodes.size(); ++i) desc.nodes[i].parent = 0;
        m_file = ChunkFileWrite({ModelWriteChunk(desc)});
        m_model = new HyModel(m_file.data(), m_file.size(), 0);
        m_object = new HyObject(m_model);
        m_object->SetNodeMatrices(nodes, count);
    }
    ~PosedObject() {
        m_object->Release();
        m_model->Release();
    }
    PosedObject(const PosedObject&) = delete;
    PosedObject& operator=(const PosedObject&) = delete;

    const HyObject* Get() const { return m_object; }
    int32_t GetNodeCount() const { return m_object->GetNodeCount(); }

private:
    std::vector<uint8_t> m_file;
    HyModel* m_model;
    HyObject* m_object;
};
