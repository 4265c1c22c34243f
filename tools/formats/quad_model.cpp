#include "tools/formats/quad_model.h"

#include <cstring>

#include "graphics/lib/model/qv_object.h"

std::vector<uint8_t> QuadFloats(std::vector<float> v) {
    std::vector<uint8_t> out(v.size() * sizeof(float));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

ModelDesc QuadModel(float h, float red, float green, float blue) {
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

