// A writer-made base model for morphing, its morph targets and an instance
// copy of it in one test heap.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/lib/copy/qv_model_instance.h"
#include "graphics/lib/morph/qv_morph.h"
#include "tests/graphics/lib/copy/copy_fixture.h"
#include "tools/formats/motion_writer.h"

// Buffer 0: three vertices with short positions, byte normals, byte colours
// and signed-byte texture coordinates; buffer 1: a float quad.
inline ModelDesc MorphBase() {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc packed;
    packed.vertexCount = 3;
    // Each fourth short divides the three before it, so the vertices decode to (1, 2, 3), (-1, 0,
    // 1) and (0, 0, 2).
    packed.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 4, QV_GL_SHORT,
                                         CopyBytesOf<int16_t>({2, 4, 6, 2, -3, 0, 3, 3, 0, 0, 8, 4})));
    packed.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_BYTE, {0, 0, 127, 127, 0, 0, 0, 127, 0}));
    packed.attribs.push_back(ModelAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE,
                                         {200, 100, 0, 255, 10, 20, 30, 255, 250, 5, 128, 255}));
    // As a signed byte 156 reads as 156 - 256 = -100, so vertex 1 has the coordinates (-100, 1).
    packed.attribs.push_back(ModelAttrib(QV_ATTR_TEXCOORD0, 2, QV_GL_BYTE, {100, 0, 156, 1, 0, 2}));
    ModelBufferDesc quad;
    quad.vertexCount = 4;
    quad.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, QuadPositions(-0.5f, 0.5f)));
    quad.attribs.push_back(ModelAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE, std::vector<uint8_t>(16, 255)));
    d.buffers = {packed, quad};
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.flags = 0x101;
    g.meshes.resize(1);
    // The only mesh uses buffer 1, so a drawn picture shows the quad, and changes to buffer 0 have
    // to be checked in memory.
    g.meshes[0].vertexBuffer = 1;
    d.groups.push_back(g);
    return d;
}

// The model, a target set and an instance copy made with `flags`.
struct MorphFixture {
    MorphFixture(std::vector<MorphTargetDesc> targets, uint32_t flags, ModelDesc desc = MorphBase())
        : sets(int32_t(desc.buffers.size())) {
        model = heap.Load(desc);
        // Targets have to be added before Build, whose result and span are handed to both instance
        // calls below.
        for (MorphTargetDesc& t : targets) sets.Add(std::move(t));
        set = sets.Build();
        // On an early return work stays null, which is why tests assert on it before using the
        // accessors.
        if (model == nullptr || set == nullptr) return;
        // Sizing and copying take the same model, set, flags and span, because the block is
        // allocated from the first answer. Different arguments could make the copy larger than its
        // block.
        bytes = qvModelCopyInstanceSize(model, set, flags, sets.Span());
        if (bytes == 0) return;
        block = heap.Block(bytes);
        // Kept apart from bytes so that tests can compare the size promised with the size written.
        written = qvModelCopyInstance(block, model, set, flags, sets.Span());
        work = reinterpret_cast<QvObject*>(block);
    }
    // Returns the record's address itself, so comparing the results for work and model tells
    // whether the instance shares the buffer.
    const QvVertexBuffer* Buffer(const QvObject* m, int32_t i) const {
        return qvEntryRecord<const QvVertexBuffer>(&qvObjectVertexBuffers(m)[i]);
    }
    // The working array of a kind in buffer i.
    const uint8_t* Array(int32_t i, uint32_t kind) const {
        // Reads through work, which must not be null here.
        const QvVertexBuffer* vb = Buffer(work, i);
        for (int32_t k = 0; k < vb->attribCount; ++k) {
            if (qvVertexBufferAttribs(vb)[k].kind == kind) return qvVertexAttribData(&qvVertexBufferAttribs(vb)[k]);
        }
        // A kind the buffer lacks gives null, and Floats passes that null on.
        return nullptr;
    }
    // Only meaningful for kinds the instance holds as floats, such as morphed positions and
    // normals; colours and byte texture coordinates are read through Array.
    const float* Floats(int32_t i, uint32_t kind) const { return reinterpret_cast<const float*>(Array(i, kind)); }

    CopyHeap heap;
    MorphSetBuilder sets;
    QvObject* model = nullptr;
    const QvMorphTargetSet* set = nullptr;
    uint32_t bytes = 0, written = 0;
    uint8_t* block = nullptr;
    QvObject* work = nullptr;
};
