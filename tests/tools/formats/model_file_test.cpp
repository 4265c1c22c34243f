// Model files: written by the model writer, loaded (checked and relocated)
// in place, un-relocated back to their bytes; bad files refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graphics/lib/model/qv_model_file.h"
#include "graphics/lib/model/qv_node_record.h"
#include "graphics/lib/model/qv_object.h"
#include "tests/support/debug_capture.h"
#include "tools/formats/model_writer.h"

namespace {

// Copies the list as raw bytes in the machine's own order. T is spelled out at the calls so that
// literals such as 0 and 1 are stored as floats or shorts.
template <class T>
std::vector<uint8_t> Bytes(std::initializer_list<T> values) {
    std::vector<uint8_t> out(values.size() * sizeof(T));
    std::memcpy(out.data(), std::data(values), out.size());
    return out;
}

// Three nodes, a skinned array-form mesh and a rigid immediate-form mesh,
// one material of each kind.
ModelDesc SampleModel() {
    ModelDesc d;
    d.sphere[3] = 2.5f;
    // The nodes form one chain, 0 to 1 to 2, each parent before its child. Node 0 keeps the
    // default parent and is the root.
    d.nodes.resize(3);
    d.nodes[1].parent = 0;
    // Slots 0 and 1 are used, from which the writer derives a matrix slot count of 2.
    d.nodes[1].paletteSlot = 0;
    d.nodes[1].translation[1] = 1.0f;
    d.nodes[2].parent = 1;
    d.nodes[2].paletteSlot = 1;
    d.nodes[2].angles[2] = 0x4000;

    ModelMaterialDesc shader;  // second kind with a user profile
    shader.entryFlags = 6;
    shader.userProfile = 7;
    ModelTextureDesc base;
    base.flags = 0x2;
    base.border = std::vector<float>{1, 0, 0, 1};
    base.hasFilter = true;
    base.hasLod = true;
    shader.textures.push_back(base);
    ModelMaterialDesc fixed;  // first kind, two-sided with a back colour
    fixed.entryFlags = 1;
    fixed.flags = 0x10;
    fixed.back = ModelColourDesc();
    ModelTextureDesc unit0;
    unit0.combiner = std::vector<uint16_t>(14, 0x2100);
    fixed.textures.push_back(unit0);
    // The order fixes the numbers that meshes use: shader is 0, fixed is 1.
    d.materials = {shader, fixed};

    ModelBufferDesc skinned;
    skinned.vertexCount = 3;
    // Bone indices in the vertices are positions in this palette, and the palette entries are
    // matrix slots; so index 1 leads to slot 1.
    skinned.palette = {0, 1};
    skinned.interleave = true;
    // Each array must hold vertexCount elements: positions take 3 * 3 * 4 = 36 bytes. Two bones
    // per vertex go with one weight here; two weights for the same bones are refused by the load
    // check.
    skinned.attribs = {
        {QV_ATTR_POSITION, 3, QV_GL_FLOAT, Bytes<float>({0, 0, 0, 1, 0, 0, 0, 1, 0})},
        {QV_ATTR_NORMAL, 3, QV_GL_BYTE, Bytes<int8_t>({0, 0, 127, 0, 0, 127, 0, 0, 127})},
        {QV_ATTR_BONES, 2, QV_GL_UNSIGNED_BYTE, Bytes<uint8_t>({0, 1, 1, 0, 0, 0})},
        {QV_ATTR_WEIGHTS, 1, QV_GL_UNSIGNED_BYTE, Bytes<uint8_t>({255, 128, 0})},
        {QV_ATTR_TEXCOORD0, 2, QV_GL_SHORT, Bytes<int16_t>({0, 0, 1, 0, 0, 1})},
    };
    ModelBufferDesc table;
    // This entry flag marks the immediate form, in which columns have lengths of their own: 4
    // positions of 12 bytes and 2 texture coordinates of 8.
    table.entryFlags = 0x10000;
    table.columns = {
        {QV_COLUMN_POSITION, 12, 4, Bytes<float>({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})},
        {QV_COLUMN_TEXCOORD0, 8, 2, Bytes<float>({0, 0, 1, 1})},
    };
    d.buffers = {skinned, table};

    ModelPrimListDesc tris;
    tris.primitives = {{0, 1, 2}, {2, 1, 0}};
    ModelPrimListDesc tuples;
    tuples.entryFlags = QV_TUPLE_TRIANGLES_QUADS;
    // A tuple holds one index per column. The triangle is three (position, texcoord) pairs, six
    // numbers, and the quad four pairs, eight numbers; texcoord indices stay below 2, the length
    // of that column.
    tuples.tupleSize = 2;
    tuples.triangles = {0, 0, 1, 1, 2, 1};
    tuples.quads = {0, 0, 1, 1, 2, 1, 3, 0};
    d.primLists = {tris, tuples};

    ModelGroupDesc skin;
    skin.flags = QV_GROUP_SKINNED | 1;
    // The skinned mesh sits on node 1 and takes number 0 of the materials, buffers and lists; the
    // rigid one below takes number 1 of each. The buffer and the list of a mesh must have the same
    // form.
    skin.meshes = {{1, 0, 0, 0, 0}};
    ModelGroupDesc rigid;
    rigid.flags = QV_GROUP_RIGID | 2;
    rigid.meshes = {{2, 1, 1, 1, 1}};
    rigid.words = {0xABCD};
    d.groups = {skin, rigid};
    return d;
}

// Overwrites sizeof(T) bytes at a file offset, with no range check. Callers name T because it sets
// the width: a bare 7 would write an int over a 16-bit field and the one after it.
template <class T>
void Patch(std::vector<uint8_t>& f, size_t at, T v) {
    std::memcpy(&f[at], &v, sizeof v);
}

template <class T>
T Peek(const std::vector<uint8_t>& f, size_t at) {
    T v;
    std::memcpy(&v, &f[at], sizeof v);
    return v;
}

// Loading works inside the caller's buffer, which therefore has to outlive the object and must not
// be resized while the object is in use.
TEST(ModelFile, WriteLoadUnloadRoundTrip) {
    ModelFileLayout layout;
    const std::vector<uint8_t> file = ModelWriteFile(SampleModel(), &layout);
    ASSERT_FALSE(file.empty());
    std::vector<uint8_t> image = file;

    QvObject* m = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(m), image.data() + layout.model);
    EXPECT_FLOAT_EQ(m->sphere[3], 2.5f);
    EXPECT_EQ(m->nodeCount, 3);
    EXPECT_EQ(m->matrixSlotCount, 2);  // derived from the slots used
    EXPECT_EQ(m->revision, 3);

    const QvNodeRecord* nodes = qvObjectNodes(m);
    EXPECT_EQ(nodes[2].parent, 1);
    // The description gave parents alone; the writer worked out the child and sibling links. -1
    // means none.
    EXPECT_EQ(nodes[0].firstChild, 1);
    EXPECT_EQ(nodes[1].firstChild, 2);
    EXPECT_EQ(nodes[2].nextSibling, -1);
    EXPECT_FLOAT_EQ(nodes[1].restTranslation.y, 1.0f);

    // Array form: interleaved attributes read through their address words.
    const QvListEntry* vbs = qvObjectVertexBuffers(m);
    const QvVertexBuffer* vb = qvEntryRecord<QvVertexBuffer>(&vbs[0]);
    EXPECT_EQ(vb->flags, QV_ATTR_POSITION | QV_ATTR_NORMAL | QV_ATTR_BONES | QV_ATTR_WEIGHTS |
                             QV_ATTR_TEXCOORD0);
    ASSERT_EQ(vb->attribCount, 5);
    const QvVertexAttrib* pos = &qvVertexBufferAttribs(vb)[0];
    float p[3];
    // One stride on from the first position is vertex 1, (1, 0, 0).
    std::memcpy(p, qvVertexAttribData(pos) + pos->stride, sizeof p);
    EXPECT_EQ(p[0], 1.0f);
    EXPECT_EQ(qvVertexBufferPalette(vb)[1], 1);

    // Each primitive's start word points at its indices.
    const QvPrimList* pl = qvEntryRecord<QvPrimList>(&qvObjectPrimLists(m)[0]);
    ASSERT_EQ(pl->primCount, 2);
    const uint16_t* second = PlAddrWordGet<const uint16_t>(qvPrimListStartWord(pl, 1));
    // The first triangle has three 16-bit indices, so the second starts three elements in, at the
    // 2 of {2, 1, 0}.
    EXPECT_EQ(second, reinterpret_cast<const uint16_t*>(qvPrimListIndices(pl)) + 3);
    EXPECT_EQ(second[0], 2);

    // Immediate form.
    EXPECT_EQ(vbs[1].flags, 0x10000u);
    const QvVertexTable* t = qvEntryRecord<QvVertexTable>(&vbs[1]);
    EXPECT_EQ(t->columns[1].count, 2);
    const QvTupleMixed* mixed = qvEntryRecord<QvTupleMixed>(&qvObjectPrimLists(m)[1]);
    EXPECT_EQ(mixed->triangleCount, 1);
    EXPECT_EQ(mixed->quadCount, 1);
    // Quad tuples are pairs, so element 6 opens the fourth one, (3, 0).
    EXPECT_EQ(PlAddrWordGet<const uint16_t>(&mixed->quads)[6], 3);

    const QvMeshGroup* groups = qvObjectMeshGroups(m);
    EXPECT_EQ(qvMeshGroupMeshes(&groups[1])[0].matrixSlot, 1);
    EXPECT_EQ(PlAddrWordGet<const uint32_t>(&groups[1].words)[0], 0xABCDu);

    // Materials: the second-kind head carries the user profile.
    const QvListEntry* mats = qvObjectMaterials(m);
    EXPECT_EQ(mats[0].flags, 6u);
    // Seven 32-bit words into the head, at byte 28; the value 7 is the profile set in SampleModel.
    EXPECT_EQ(qvEntryRecord<const int32_t>(&mats[0])[7], 7);
    EXPECT_EQ(qvEntryRecord<const uint32_t>(&mats[0])[4], 0x2u);  // usage bits

    // Unload turns the relocated words back into file offsets, so m and the pointers obtained
    // through it must not be used afterwards.
    ASSERT_EQ(qvModelFileUnload(image.data(), image.size()), 1);
    EXPECT_EQ(image, file);
}

TEST(ModelFile, EmptyModelAndSplitBlocksLoad) {
    ModelDesc d;
    std::vector<uint8_t> image = ModelWriteFile(d);
    const std::vector<uint8_t> file = image;
    QvObject* m = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->nodeCount, 0);
    EXPECT_EQ(qvObjectNodes(m), nullptr);
    ASSERT_EQ(qvModelFileUnload(image.data(), image.size()), 1);
    EXPECT_EQ(image, file);

    // Arrays one after another in the data block, with packed positions.
    ModelDesc s = SampleModel();
    s.buffers[0].interleave = false;
    s.buffers[0].attribs[0] = {QV_ATTR_POSITION, 4, QV_GL_SHORT,
                               Bytes<int16_t>({0, 0, 0, 1, 2, 0, 0, 2, 0, 3, 0, 3})};
    image = ModelWriteFile(s);
    ASSERT_NE(qvModelFileLoad(image.data(), image.size()), nullptr);
}

TEST(ModelFile, BufferEntryOfNeitherFormIsNotRead) {
    ModelFileLayout layout;
    ModelDesc d = SampleModel();
    d.buffers[1].entryFlags = 0;  // the rigid mesh's buffer: neither form
    std::vector<uint8_t> image = ModelWriteFile(d, &layout);
    // Offset 8 is the count of column 0. With flag 0x10000 the same value is refused in
    // BadFilesAreRefusedUnchanged; without a known form the loader must leave the record alone.
    Patch<int32_t>(image, layout.buffers[1] + 8, 1 << 26);  // its record is never read
    const std::vector<uint8_t> file = image;
    ASSERT_NE(qvModelFileLoad(image.data(), image.size()), nullptr);
    ASSERT_EQ(qvModelFileUnload(image.data(), image.size()), 1);
    EXPECT_EQ(image, file);

    DebugCapture cap(1);
    // Damages the signature after the image is back in file form.
    image[0] = 'X';
    EXPECT_EQ(qvModelFileUnload(image.data(), image.size()), 0);
    EXPECT_TRUE(cap.Contains("qvModelFileUnload: not a model-library chunk file"));
}

TEST(ModelFile, WriterRefusesDescriptionsThatDoNotFit) {
    ModelDesc d = SampleModel();
    // Leaves 35 of the 36 bytes that three float positions need.
    d.buffers[0].attribs[0].data.pop_back();
    EXPECT_TRUE(ModelWriteFile(d).empty());
    d = SampleModel();
    d.nodes[1].parent = 2;  // not an earlier node
    EXPECT_TRUE(ModelWriteFile(d).empty());
    d = SampleModel();
    d.buffers[1].columns.resize(5);
    EXPECT_TRUE(ModelWriteFile(d).empty());
}

// Offset of the relocation list entry naming the word at file offset `word`.
size_t ListEntryFor(const std::vector<uint8_t>& f, size_t word) {
    // The file header holds the chunk area offset at 12 and the list offset at 20. The list has
    // its count at 8 and its entries from 16 on, each an offset relative to the chunk area.
    const size_t list = Peek<uint32_t>(f, 20);
    const size_t area = Peek<uint32_t>(f, 12);
    const uint32_t n = Peek<uint32_t>(f, list + 8);
    for (uint32_t i = 0; i < n; ++i) {
        if (Peek<uint32_t>(f, list + 16 + 4 * i) + area == word) return list + 16 + 4 * i;
    }
    // Offset 0 lies in the file header and cannot be a list entry, so it stands for not found.
    return 0;
}

// One damaged file: patch changes the image, with the layout telling where the records are, and
// message is part of the expected report. A null message asks just for the loader's prefix.
struct Refusal {
    const char* what;
    std::function<void(std::vector<uint8_t>&, const ModelFileLayout&)> patch;
    const char* message;
};

// Most of these faults are found by the model check, after the relocation:
// the refused file's bytes must still be the caller's.
TEST(ModelFile, BadFilesAreRefusedUnchanged) {
    // Node records are 144 bytes, with the palette slot at 4, parent at 6, first child at 8 and
    // next sibling at 10; so node 2's parent is 2 * 144 + 6 = 294 bytes from the first record.
    // Several values sit just past the limit: node 3 of 3, material 2 of 2, matrix slot 2 of 2,
    // vertex index 3 of 3. The T of a Patch has to match the width of its field.
    const std::vector<Refusal> cases = {
        {"fix-up mark word not 0", [](auto& f, auto&) { Patch<uint32_t>(f, 16, 0x12345678); },
         "fix-up mark word not 0"},
        {"parent out of range",
         [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 2 * 144 + 6, 7); },
         "node 2: parent 7 out of range"},
        {"parent after its child",
         [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 1 * 144 + 6, 2); },
         "node 1: parent 2 out of range"},
        {"second root", [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 144 + 6, -1); },
         "node 1: a second root"},
        {"node count larger than the data",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.model + 40, 100000); },
         "100000 node records outside the data"},
        {"negative count", [](auto& f, auto& l) { Patch<int32_t>(f, l.model + 56, -1); },
         "negative count"},
        {"matrix slot count no palette can address",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.model + 52, 0x7FFFFFF0); },
         "matrix slot count beyond 65536"},
        {"node palette slot out of range",
         [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 144 + 4, 9); },
         "node 1: palette slot 9 out of range"},
        {"child links disagree with parents",
         [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 8, 2); },
         "child links do not match"},
        {"sibling loop",
         [](auto& f, auto& l) { Patch<int16_t>(f, l.nodes + 2 * 144 + 10, 2); },
         "child links do not match"},
        {"chain root without parent",
         [](auto& f, auto& l) { Patch<uint32_t>(f, l.nodes, 0x8000); },
         "node 0: chain root without parent"},
        {"buffer palette entry out of range",
         [](auto& f, auto& l) { Patch<uint16_t>(f, l.palettes[0] + 2, 50); },
         "palette entry 1 is slot 50"},
        {"palette too long",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.buffers[0] + 24, 17); },
         "palette length 17"},
        {"bone index out of range",
         [](auto& f, auto& l) { Patch<uint8_t>(f, l.attribData[0][2] + 1, 2); },
         "vertex 0 bone index 2 beyond 2 palette entries"},
        {"index beyond the vertices",
         [](auto& f, auto& l) { Patch<uint16_t>(f, l.indexData[0] + 2, 3); },
         "index 3 beyond 3 vertices"},
        {"primitive count larger than the data",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.primLists[0] + 16, 1 << 28); },
         "arrays outside the data"},
        {"tuple index beyond its column",
         [](auto& f, auto& l) { Patch<uint16_t>(f, l.indexData[1] + 2, 2); },
         "column 1 index 2 beyond 2 elements"},
        {"tuple size beyond the table",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.primLists[1] + 4, 3); },
         "tuple column 2 unused"},
        {"mesh material out of range",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.meshes[0] + 24, 2); },
         "material 2 out of range"},
        {"mesh node out of range",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.meshes[1] + 16, 3); },
         "node 3 out of range"},
        {"rigid matrix slot out of range",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.meshes[1] + 20, 2); },
         "matrix slot 2 out of range"},
        {"forms of buffer and list differ",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.meshes[1] + 32, 0); },
         "different forms"},
        {"attribute outside its data block",
         [](auto& f, auto& l) { Patch<uint32_t>(f, l.buffers[0] + 16, 8); },
         "outside its data block"},
        {"weights do not match bones",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.attribs[0][3] + 4, 2); },
         "bone weights do not match"},
        {"unknown attribute type",
         [](auto& f, auto& l) { Patch<uint32_t>(f, l.attribs[0][1] + 8, 5124); },
         "components of type 5124"},
        {"GL buffer claimed",
         [](auto& f, auto& l) { Patch<uint32_t>(f, l.buffers[0] + 32, 5); },
         "GL buffer name in the data"},
        {"unknown material kind",
         [](auto& f, auto& l) { Patch<uint32_t>(f, l.chunkArea + Peek<uint32_t>(f, l.model + 20), 0); },
         "material 0: unknown kind"},
        {"texture count larger than the data",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.materialHeads[1] + 20, 1 << 24); },
         "texture entries outside the data"},
        {"column count larger than the data",
         [](auto& f, auto& l) { Patch<int32_t>(f, l.buffers[1] + 8, 1 << 26); },
         "column 0 outside the data"},
        {"not a model file", [](auto& f, auto&) { std::memcpy(&f[0], "QKIX", 4); },
         "not a model-library chunk file"},
        {"no model chunk", [](auto& f, auto& l) { std::memcpy(&f[l.chunkArea], "QEND", 4); },
         "no model chunk"},
        {"truncated", [](auto& f, auto&) { f.resize(f.size() / 2); }, "outside the file"},
        {"list entry outside the file",
         [](auto& f, auto&) { Patch<uint32_t>(f, Peek<uint32_t>(f, 20) + 16, 0x7FFFFFF0); },
         "listed word outside the file"},
        {"word listed twice",
         [](auto& f, auto&) {
             // Copies the first entry, at 16, over the second, at 20. Following both would
             // relocate one word twice.
             const size_t list = Peek<uint32_t>(f, 20);
             Patch<uint32_t>(f, list + 20, Peek<uint32_t>(f, list + 16));
         },
         "word listed twice"},
        {"listed word in a chunk head",
         [](auto& f, auto&) { Patch<uint32_t>(f, Peek<uint32_t>(f, 20) + 16, 4); },
         "inside the file header, list or a chunk head"},
        {"listed word points at itself",
         [](auto& f, auto& l) {
             // An entry's value is its word's offset from the chunk area, the same base that
             // stored pointers use. Writing this value into the word makes it point at its own
             // place.
             const size_t entry = ListEntryFor(f, l.model + 48);
             Patch<uint32_t>(f, l.model + 48, Peek<uint32_t>(f, entry));
         },
         "points at itself"},
        {"pointer word missing from the list",
         [](auto& f, auto& l) {
             const size_t list = Peek<uint32_t>(f, 20);
             const uint32_t n = Peek<uint32_t>(f, list + 8);
             const size_t entry = ListEntryFor(f, l.model + 48);
             // Overwrites the entry with the last one and then shortens the list by one, so the
             // list stays well formed but the word at model + 48 is no longer relocated.
             Patch<uint32_t>(f, entry, Peek<uint32_t>(f, list + 16 + 4 * (n - 1)));
             Patch<uint32_t>(f, list + 8, n - 1);
         },
         nullptr},
    };
    for (const Refusal& c : cases) {
        ModelFileLayout layout;
        std::vector<uint8_t> image = ModelWriteFile(SampleModel(), &layout);
        c.patch(image, layout);
        // Compared after the call: on a fault found late the loader has to undo its relocation
        // before it returns null.
        const std::vector<uint8_t> patched = image;
        DebugCapture cap(1);
        EXPECT_EQ(qvModelFileLoad(image.data(), image.size()), nullptr) << c.what;
        EXPECT_EQ(image, patched) << c.what;
        EXPECT_TRUE(cap.Contains("qvModelFileLoad: ")) << c.what;
        if (c.message != nullptr) {
            EXPECT_TRUE(cap.Contains(c.message)) << c.what << ": " << cap.Text();
        }
    }
}

TEST(ModelFile, MisalignedImageRefused) {
    const std::vector<uint8_t> file = ModelWriteFile(SampleModel());
    // The 4 spare bytes make room for a shift by one. Vector storage is aligned for larger types,
    // so data() + 1 is an odd address; the bytes there are those of a valid file.
    std::vector<uint8_t> buffer(file.size() + 4);
    std::memcpy(buffer.data() + 1, file.data(), file.size());
    DebugCapture cap(1);
    EXPECT_EQ(qvModelFileLoad(buffer.data() + 1, file.size()), nullptr);
    EXPECT_TRUE(cap.Contains("misaligned"));
}

}  // namespace
