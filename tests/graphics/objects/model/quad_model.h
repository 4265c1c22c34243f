// A writer-made float quad (one node that fills palette slot 0, one vertex
// buffer with positions and normals facing +z, two triangles) and morph
// targets that move all four of its vertices.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/formats/chunk_file_chunks.h"

inline std::vector<uint8_t> QuadFloats(std::vector<float> v) {
    std::vector<uint8_t> out(v.size() * sizeof(float));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// The quad over x, y in [-h, h], coloured by its material's diffuse colour.
inline ModelDesc QuadModel(float h, float red = 0.8f, float green = 0.8f, float blue = 0.8f) {
    ModelDesc d;
    d.nodes.resize(1);
    d.nodes[0].paletteSlot = 0;  // the mesh's matrix slot
    d.materials.resize(1);
    d.materials[0].colour.diffuse[0] = red;
    d.materials[0].colour.diffuse[1] = green;
    d.materials[0].colour.diffuse[2] = blue;
    ModelBufferDesc b;
    b.vertexCount = 4;
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT,
                                    QuadFloats({-h, -h, 0, h, -h, 0, h, h, 0, -h, h, 0})));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, QuadFloats({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1})));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.resize(1);
    d.groups.push_back(g);
    return d;
}

// A target of the quad that moves every vertex by (dx, dy, 0), delta form.
inline MorphTargetDesc QuadShift(float dx, float dy) {
    std::vector<float> delta;
    for (int i = 0; i < 4; ++i) delta.insert(delta.end(), {dx, dy, 0});
    return MorphTarget(0, {MorphAttrib(QV_ATTR_POSITION, true, QuadFloats(delta))});
}
