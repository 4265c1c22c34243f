// The layer's draw statistics: totals, measured model draws and the loader
// buffers' release.
#include "graphics/objects/render_attr/hy_render_stats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/memory/heap.h"
#include "graphics/lib/mesh/qv_model_draw.h"
#include "graphics/lib/model/qv_model_file.h"
#include "tools/formats/model_writer.h"

namespace {

// One node and one rigid group (pass bit 0) of two triangles.
std::vector<uint8_t> OneSquareModel() {
    ModelDesc d;
    d.nodes.resize(1);
    d.materials.resize(1);
    ModelBufferDesc b;
    b.vertexCount = 4;
    // Four corners of a unit square in the z = 0 plane, three floats each.
    const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<uint8_t> bytes(sizeof xyz);
    std::memcpy(bytes.data(), xyz, sizeof xyz);
    b.attribs.push_back(ModelAttrib(QV_ATTR_POSITION, 3, QV_GL_FLOAT, bytes));
    d.buffers.push_back(b);
    ModelPrimListDesc list;
    // Both triangles use the diagonal from corner 0 to corner 2, so four vertices are enough.
    list.primitives = {{0, 1, 2}, {0, 2, 3}};
    d.primLists.push_back(list);
    ModelGroupDesc group;
    group.flags = 0x101;
    group.meshes.push_back(ModelMeshDesc{});
    d.groups.push_back(group);
    d.matrixSlotCount = 1;
    return ModelWriteFile(d);
}

}  // namespace

// Totals are first checked with made-up numbers, then with a real model measured both directly and
// through the layer.
TEST(HyStats, TotalsAddMeasuredDrawsCountTimes) {
    HyStatsReset();
    // Every field has a different value, so adding one into another's place would show: after two
    // adds the fifth is 10 and the ninth 18.
    QvDrawStats one = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    HyStatsAdd(&one);
    HyStatsAdd(&one);
    HyStatsAdd(nullptr);
    QvDrawStats got;
    HyStatsGet(&got);
    EXPECT_EQ(got.models, 2u);
    EXPECT_EQ(got.textureLayers, 18u);
    EXPECT_EQ(HyStatsGetFifth(), 10u);
    HyStatsGet(nullptr);

    std::vector<uint8_t> image = OneSquareModel();
    const QvObject* model = qvModelFileLoad(image.data(), image.size());
    ASSERT_NE(model, nullptr);
    QvDrawStats drawn;
    qvDrawStatsClear(&drawn);
    // The expected counts come from the drawing library itself, so the test does not depend on how
    // it counts vertices or primitives.
    qvModelGetStats(nullptr, &drawn, model, nullptr, 0x101);
    // With zero vertices the comparison with three times the count would pass without proving
    // anything.
    ASSERT_GT(drawn.vertices, 0u);
    HyStatsReset();
    HyStatsMeasure(model, 0x101, 3);
    // A null model adds nothing, so the totals below stay at three draws.
    HyStatsMeasure(nullptr, 0x101, 3);
    HyStatsGet(&got);
    EXPECT_EQ(got.vertices, 3 * drawn.vertices);
    EXPECT_EQ(got.meshes, 3 * drawn.meshes);
    EXPECT_EQ(got.primitives, 3 * drawn.primitives);
    HyStatsReset();
    HyStatsGet(&got);
    EXPECT_EQ(got.vertices, 0u);
}

// Release must cope with one filled and one empty slot, and must null the slots so that a second
// call cannot free the same block again.
TEST(HyStats, ReleaseFreesTheLoaderBuffersOnce) {
    void** buffers = HyStatsLoaderBuffers();
    buffers[0] = PlHeapAlloc(64, 0);
    buffers[1] = nullptr;
    HyStatsRelease();
    EXPECT_EQ(buffers[0], nullptr);
    EXPECT_EQ(buffers[1], nullptr);
    HyStatsRelease();  // nothing left to free
}
