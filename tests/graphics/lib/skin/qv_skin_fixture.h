// Writer-made skinned models for the skinning tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_object.h"
#include "graphics/lib/skin/qv_skin.h"
#include "tools/formats/model_writer.h"

// Copies the values as they lie in memory, in the machine's own byte order, so T must be a plain
// number type. Nine floats give 36 bytes.
template <class T>
std::vector<uint8_t> SkinBytes(const std::vector<T>& v) {
    std::vector<uint8_t> out(v.size() * sizeof(T));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// Takes the data by value and moves it on, so a braced list or a SkinBytes result can be passed
// directly.
inline ModelAttribDesc SkinAttrib(uint32_t kind, int32_t components, uint32_t type,
                                  std::vector<uint8_t> data) {
    return ModelAttrib(kind, components, type, std::move(data));
}

// A model with one node per entry of `meshNodes` (node i draws vertex buffer
// i through a skinned group) and the given buffers; two matrix slots.
inline ModelDesc SkinModel(std::vector<ModelBufferDesc> buffers, std::vector<int32_t> meshNodes,
                           int32_t revision = 3) {
    // buffers must not be empty and needs at least as many entries as meshNodes, because mesh i
    // uses buffer i.
    ModelDesc d;
    d.revision = revision;
    d.matrixSlotCount = 2;
    // Always three nodes, a root with two children, however many meshes there are. Values in
    // meshNodes must therefore lie in 0 to 2.
    d.nodes.resize(3);
    d.nodes[1].parent = 0;
    d.nodes[2].parent = 0;
    d.materials.resize(1);
    d.buffers = std::move(buffers);
    ModelPrimListDesc list;
    list.mode = 3;  // GL_LINE_STRIP
    std::vector<uint32_t> prim;
    // The one primitive runs through the vertices of buffer 0 in order. The list is not rebuilt
    // for other buffers, so it fits them only if they have at least as many vertices.
    for (int32_t v = 0; v < d.buffers[0].vertexCount; ++v) prim.push_back(uint32_t(v));
    list.primitives.push_back(prim);
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.flags = 0x201;
    for (size_t i = 0; i < meshNodes.size(); ++i) {
        ModelMeshDesc m;
        m.node = meshNodes[i];
        m.vertexBuffer = int32_t(i);
        g.meshes.push_back(m);
    }
    d.groups.push_back(g);
    return d;
}

// Three vertices, two bones: positions, float normals, colours and, with
// `frame`, tangents and binormals.
inline ModelBufferDesc SkinBuffer(bool interleave, bool frame = false) {
    // The three vertices cover the cases of two-bone blending: one wholly on the first bone, one
    // wholly on the second and one in between.
    ModelBufferDesc b;
    b.vertexCount = 3;
    b.interleave = interleave;
    b.palette = {0, 1};
    b.attribs.push_back(SkinAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                   SkinBytes<float>({1, 2, 3, -1, 0, 4, 0.5f, -2, 0})));
    // Only the first weight is stored; the second bone gets the rest. Vertex 0 follows bone 0
    // alone, vertex 1 bone 1 alone, and vertex 2 takes 128/255 of bone 1 and the remainder from
    // bone 0.
    b.attribs.push_back(SkinAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 0, 128}));
    b.attribs.push_back(SkinAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 0, 1, 1, 0}));
    b.attribs.push_back(SkinAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT,
                                   SkinBytes<float>({1, 0, 0, 0, 1, 0, 0, 0, 1})));
    b.attribs.push_back(SkinAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE,
                                   {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // Shorts for the tangents and bytes for the binormals, so that integer inputs are covered next
    // to the float normals.
    if (frame) {
        b.attribs.push_back(SkinAttrib(QV_ATTR_TANGENT, 3, QV_GL_SHORT,
                                       SkinBytes<int16_t>({0, 32767, 0, 100, 0, -100, 0, 0, 5})));
        b.attribs.push_back(SkinAttrib(QV_ATTR_BINORMAL, 3, QV_GL_BYTE,
                                       {0, 0, 127, 1, 2, 3, 127, 0, 0}));
    }
    return b;
}

// A loaded model image and a skinned instance block of it.
struct SkinFixture {
    // If the model does not load, instance stays null and the accessors must not be called; tests
    // check model first.
    explicit SkinFixture(const ModelDesc& d, uint32_t buildFlags = 0)
        : image(ModelWriteFile(d)) {
        model = qvModelFileLoad(image.data(), image.size());
        if (model == nullptr) return;
        // With a null block the call only reports the size needed. The second call, with the same
        // flags, fills the block.
        bytes = qvSkinInstanceBuild(nullptr, model, buildFlags);
        // Words of 8 bytes keep the block aligned for the instance, and the + 1 covers the
        // remainder: 100 bytes give 13 words, or 104 bytes.
        block.assign(bytes / 8 + 1, 0);
        written = qvSkinInstanceBuild(block.data(), model, buildFlags);
        instance = reinterpret_cast<QvSkinInstance*>(block.data());
    }
    const QvVertexBuffer* Output(int32_t i) const {
        return qvEntryRecord<QvVertexBuffer>(&instance->entries[i]);
    }
    // Output array of `kind` of vertex buffer i (client outputs).
    const float* Array(int32_t i, uint32_t kind) const {
        // Valid only for an instance built without QV_SKIN_GL_OUTPUTS. With GL outputs the
        // attribute holds an offset into the buffer object, not an address.
        const QvVertexBuffer* vb = Output(i);
        const QvVertexAttrib* a = qvVertexBufferAttribs(vb);
        for (int32_t k = 0; k < vb->attribCount; ++k) {
            if (a[k].kind == kind) return reinterpret_cast<const float*>(qvVertexAttribData(&a[k]));
        }
        // The buffer has no attribute of that kind.
        return nullptr;
    }

    // instance points into block, so a copy of the fixture would still refer to the block of the
    // original.
    std::vector<uint8_t> image;
    const QvObject* model = nullptr;
    std::vector<uint64_t> block;
    uint32_t bytes = 0, written = 0;
    QvSkinInstance* instance = nullptr;
};
