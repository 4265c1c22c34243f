// Writer-made models that exercise every part of a model copy.
#pragma once

#include "graphics/lib/model/qv_object.h"
#include "tests/graphics/lib/copy/copy_fixture.h"
#include "tools/formats/model_writer.h"

// A group of one mesh per buffer/list pair, ending with two kept words.
inline ModelGroupDesc CopyGroup(uint32_t flags, std::vector<ModelMeshDesc> meshes) {
    // The meshes are taken by value and moved in, so a caller can pass a braced list directly.
    ModelGroupDesc g;
    g.flags = flags;
    g.meshes = std::move(meshes);
    g.words = {7, 8};
    return g;
}

// Four indices of the same type in a row, so a swapped pair still compiles: node, material, vertex
// buffer, primitive list, each counting into the vectors of the ModelDesc.
inline ModelMeshDesc CopyMesh(int32_t node, int32_t material, int32_t buffer, int32_t list) {
    ModelMeshDesc m;
    m.node = node;
    m.material = material;
    m.vertexBuffer = buffer;
    m.primList = list;
    return m;
}

// Materials of both kinds with every texture sub-record, over one
// interleaved quad of float positions, byte normals and byte colours.
inline ModelDesc MaterialsModel() {
    // Tests depend on the values set here, such as the shininess of 9, the level of 0.5 and the
    // environment colour's fourth component of 0.75, and on the order of the materials. Change
    // them together with the expectations.
    ModelDesc d;
    d.nodes.resize(2);
    d.nodes[1].parent = 0;
    ModelMaterialDesc shader;
    shader.entryFlags = 6;
    shader.userProfile = 3;
    shader.colour.shininess = 9;
    ModelTextureDesc base;
    base.flags = 0x2;
    base.index = 4;
    base.border = std::vector<float>{1, 0, 0, 1};
    base.hasFilter = true;
    base.hasLod = true;
    ModelTextureDesc spec;
    spec.flags = 0x8;
    spec.level = 0.5f;
    shader.textures = {base, spec};
    ModelMaterialDesc fixed;
    fixed.entryFlags = 1;
    fixed.flags = 0x10;
    fixed.back = ModelColourDesc{};
    fixed.back->diffuse[0] = 0.25f;
    ModelTextureDesc unit;
    unit.flags = 0x100;
    unit.envColour[3] = 0.75f;
    unit.combiner = std::vector<uint16_t>(14, 0x2100);
    unit.hasFilter = true;
    // The same description twice, so a test can animate one texture and use the other to show that
    // its neighbour is left alone.
    fixed.textures = {unit, unit};
    ModelMaterialDesc plain;
    plain.colour.diffuse[1] = 0.1f;
    // The position in this list is the index that meshes and material channels use.
    d.materials = {shader, fixed, plain};
    ModelBufferDesc b;
    b.vertexCount = 4;
    b.interleave = true;
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, QuadPositions(-0.5f, 0.5f)));
    b.attribs.push_back(ModelAttrib(QV_ATTR_NORMAL, 3, QV_GL_BYTE, {0, 0, 127, 0, 0, 127, 0, 0, 127, 0, 0, 127}));
    b.attribs.push_back(ModelAttrib(QV_ATTR_COLOR, 4, QV_GL_UNSIGNED_BYTE,
                                    {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255}));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    // Two triangles that share the diagonal from vertex 0 to vertex 2 cover the quad.
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    // No mesh names material 2, so a copy that followed the meshes alone would miss it.
    d.groups.push_back(CopyGroup(0x101, {CopyMesh(1, 0, 0, 0), CopyMesh(0, 1, 0, 0)}));
    return d;
}

// A skinned buffer with its palette beside a rigid one of separate arrays.
inline ModelDesc SkinnedAndRigidModel() {
    ModelDesc d;
    d.matrixSlotCount = 2;
    d.nodes.resize(2);
    d.nodes[1].parent = 0;
    d.materials.resize(1);
    ModelBufferDesc skinned;
    skinned.vertexCount = 3;
    // The palette lists matrix slots, so its entries must stay below the slot count of 2. The bone
    // bytes further down likewise stay within its two entries.
    skinned.palette = {0, 1};
    skinned.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, CopyBytesOf<float>({1, 2, 3, -1, 0, 4, 0.5f, -2, 0})));
    // One weight byte but two bone bytes per vertex: 3 and 6 bytes for three vertices.
    skinned.attribs.push_back(ModelAttrib(QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, {255, 0, 128}));
    skinned.attribs.push_back(ModelAttrib(QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, {0, 1, 0, 1, 1, 0}));
    ModelBufferDesc rigid;
    rigid.vertexCount = 4;
    rigid.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, QuadPositions(0, 1)));
    // Two 16-bit values for each of the four vertices, a different element type and size from the
    // positions beside them.
    rigid.attribs.push_back(ModelAttrib(QV_ATTR_TEXCOORD0, 2, QV_GL_SHORT, CopyBytesOf<int16_t>({0, 0, 1, 0, 1, 1, 0, 1})));
    d.buffers = {skinned, rigid};
    ModelPrimListDesc strip;
    strip.mode = 3;
    strip.primitives = {{0, 1, 2}};
    ModelPrimListDesc quad;
    quad.indexType = QV_GL_UNSIGNED_INT;
    quad.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists = {strip, quad};
    ModelGroupDesc sk = CopyGroup(0x201, {CopyMesh(1, 0, 0, 0)});
    // Each group draws its own buffer with its own list, 0 with 0 and 1 with 1, so mixed-up
    // references in a copy would pair the wrong ones.
    d.groups = {sk, CopyGroup(0x101, {CopyMesh(0, 0, 1, 1)})};
    return d;
}

// A vertex table drawn by tuple lists of every kind.
inline ModelDesc ImmediateModel() {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc table;
    table.entryFlags = 0x10000;
    ModelColumnDesc pos;
    pos.kind = QV_COLUMN_POSITION;
    pos.elementSize = 12;
    // The columns have different lengths, 4 positions of 12 bytes and 2 colours of 16, which is
    // why a vertex needs one index per column.
    pos.count = 4;
    pos.data = QuadPositions(-1, 0);
    ModelColumnDesc colour;
    colour.kind = QV_COLUMN_COLOR;
    colour.elementSize = 16;
    colour.count = 2;
    colour.data = CopyBytesOf<float>({1, 0, 0, 1, 0, 1, 0, 1});
    table.columns = {pos, colour};
    d.buffers.push_back(table);
    auto tuples = [](uint32_t kind) {
        ModelPrimListDesc p;
        p.entryFlags = kind;
        // A tuple is a position index followed by a colour index. The first strip, 0 0, 1 1, 2 0,
        // is therefore three vertices with colours 0, 1, 0. Position indices must stay below 4 and
        // colour indices below 2.
        p.tupleSize = 2;
        p.strips = {{0, 0, 1, 1, 2, 0}, {2, 1, 3, 0}};
        p.triangles = {0, 0, 1, 1, 2, 0};
        p.quads = {0, 0, 1, 1, 2, 0, 3, 1};
        return p;
    };
    // Every list carries strips, triangles and quads whatever its kind, so the lists differ in
    // their kind flag alone.
    for (uint32_t kind : {0x10000u, 0x20000u, 0x40000u, 0x80000u, 0x100000u}) d.primLists.push_back(tuples(kind));
    // The meshes use the first and the last list; the three between them are reachable only
    // through the model's own list table.
    d.groups.push_back(CopyGroup(0x101, {CopyMesh(0, 0, 0, 0), CopyMesh(0, 0, 0, 4)}));
    return d;
}
