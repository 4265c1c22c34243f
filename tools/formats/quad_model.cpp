/*
 * Makes small test models by building on one another: the quad supplies a complete description
 * with node, material, buffer, primitive list and group, and the chain and the box start from it
 * and replace what differs. The multi-box model in turn merges the parts of several box models
 * into one description. Whichever builder changes the geometry must set the bounding sphere again,
 * since the one it inherited fits only the earlier shape.
 */
#include "tools/formats/quad_model.h"

#include <cmath>
#include <cstring>

#include "graphics/lib/model/qv_object.h"

std::vector<uint8_t> QuadFloats(std::vector<float> v) {
    std::vector<uint8_t> out(v.size() * sizeof(float));
    std::memcpy(out.data(), v.data(), out.size());
    return out;
}

// The centre is the box's midpoint and the radius half its diagonal, so the corners lie on the
// sphere. From (-1, -1, 0) to (1, 1, 0) the radius is the square root of 2, about 1.414.
void ModelEncloseBox(ModelDesc& d, const float min[3], const float max[3]) {
    float radiusSq = 0.0f;
    for (int k = 0; k < 3; ++k) {
        d.sphere[k] = 0.5f * (min[k] + max[k]);
        const float half = 0.5f * (max[k] - min[k]);
        radiusSq += half * half;
    }
    d.sphere[3] = std::sqrt(radiusSq);
}

ModelDesc QuadModel(float h, float red, float green, float blue) {
    ModelDesc d;
    const float lo[3] = {-h, -h, 0}, hi[3] = {h, h, 0};
    ModelEncloseBox(d, lo, hi);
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
    // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise seen
    // from +z, in agreement with the normals.
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc g;
    g.meshes.resize(1);
    d.groups.push_back(g);
    return d;
}


ModelDesc QuadChainModel(int32_t count, float h, float step) {
    ModelDesc d = QuadModel(h);
    // Copied out before the assign calls below replace the vectors these come from.
    const ModelBufferDesc buffer = d.buffers[0];
    const ModelPrimListDesc list = d.primLists[0];
    d.nodes.resize(size_t(count));
    d.buffers.assign(size_t(count), buffer);
    d.primLists.assign(size_t(count), list);
    d.groups[0].meshes.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        // The root gets parent -1. Translations are relative to the parent and add up along the
        // chain: with step 2, node 3 stands at x = 6.
        d.nodes[size_t(i)].parent = int16_t(i - 1);
        d.nodes[size_t(i)].paletteSlot = int16_t(i);
        d.nodes[size_t(i)].translation[0] = i > 0 ? step : 0.0f;
        // The third index stays 0 because all quads share the single material.
        d.groups[0].meshes[size_t(i)] = {i, i, 0, i, i};
    }
    // The last quad's right edge bounds the chain, which takes step to be zero or more. Three
    // quads with h 1 and step 2 span x from -1 to 5.
    const float lo[3] = {-h, -h, 0}, hi[3] = {h + step * float(count > 1 ? count - 1 : 0), h, 0};
    ModelEncloseBox(d, lo, hi);
    return d;
}

// Keeps the quad's node, material and group but replaces its vertices and triangles. Corners are
// not shared between faces, as each face needs its own normal, which gives 24 vertices and 12
// triangles.
ModelDesc BoxModel(const float min[3], const float max[3], float red, float green, float blue) {
    ModelDesc d = QuadModel(1.0f, red, green, blue);
    d.flags = 1;  // drawn in the opaque object pass
    std::vector<float> positions, normals;
    std::vector<std::vector<uint32_t>> triangles;
    // Per face: the axis, its side, and the two other axes in counter-clockwise order.
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            // Swapping u and v with the side keeps u cross v pointing outwards. For axis 0, side 1
            // takes y then z (+x) and side 0 takes z then y (-x).
            const int u = (axis + (side == 1 ? 1 : 2)) % 3, v = (axis + (side == 1 ? 2 : 1)) % 3;
            // The face's first vertex, taken before its corners are added: the second face has
            // base 4 and triangles 4, 5, 6 and 4, 6, 7.
            const uint32_t base = uint32_t(positions.size() / 3);
            const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            for (const auto& c : corners) {
                float p[3];
                p[axis] = side == 1 ? max[axis] : min[axis];
                p[u] = c[0] == 0 ? min[u] : max[u];
                p[v] = c[1] == 0 ? min[v] : max[v];
                positions.insert(positions.end(), {p[0], p[1], p[2]});
                float n[3] = {0, 0, 0};
                n[axis] = side == 1 ? 1.0f : -1.0f;
                normals.insert(normals.end(), {n[0], n[1], n[2]});
            }
            triangles.push_back({base, base + 1, base + 2});
            triangles.push_back({base, base + 2, base + 3});
        }
    }
    d.buffers[0].vertexCount = uint32_t(positions.size() / 3);
    d.buffers[0].attribs.clear();
    d.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, QuadFloats(positions)));
    d.buffers[0].attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_FLOAT, QuadFloats(normals)));
    d.primLists[0].primitives = triangles;
    ModelEncloseBox(d, min, max);
    return d;
}

ModelDesc BoxNodesModel(const std::vector<ModelBox>& boxes) {
    ModelDesc d = BoxModel(boxes[0].min, boxes[0].max, boxes[0].colour[0], boxes[0].colour[1], boxes[0].colour[2]);
    for (size_t i = 1; i < boxes.size(); ++i) {
        const ModelBox& b = boxes[i];
        const ModelDesc part = BoxModel(b.min, b.max, b.colour[0], b.colour[1], b.colour[2]);
        ModelNodeDesc node;
        node.parent = 0;
        node.paletteSlot = int16_t(i);
        d.nodes.push_back(node);
        d.materials.push_back(part.materials[0]);
        d.buffers.push_back(part.buffers[0]);
        d.primLists.push_back(part.primLists[0]);
        // Nodes, materials, buffers and primitive lists each grow by one per box, so the same
        // number indexes all of them. Adding to one list alone would break this.
        const int32_t n = int32_t(i);
        d.groups[0].meshes.push_back({n, n, n, n, n});
    }
    if (boxes.empty()) return d;
    float lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
        lo[k] = boxes[0].min[k], hi[k] = boxes[0].max[k];
        for (const ModelBox& b : boxes) lo[k] = std::fmin(lo[k], b.min[k]), hi[k] = std::fmax(hi[k], b.max[k]);
    }
    // Replaces the sphere of the first box, which would not cover the others. Boxes spanning x 0
    // to 1 and 4 to 6 give a range of 0 to 6.
    ModelEncloseBox(d, lo, hi);
    return d;
}
