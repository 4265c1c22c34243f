/*
 * Copies whole models into one block of client memory and checks the size, the links and the
 * failure path. A model is loaded from a written file image, qvModelWorkSize gives the block size,
 * and qvModelCopy has to return that same number. One test wipes the source's header and compares
 * the copy with a second load. Another makes materials share records before loading and expects a
 * smaller block. The last puts the block out of reach and expects a result of 0 and no partial
 * data.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>

#include "graphics/lib/copy/qv_model_copy.h"
#include "graphics/lib/draw/qv_material_records.h"
#include "tests/graphics/lib/copy/copy_models.h"
#include "tests/graphics/lib/copy/model_compare.h"
#include "tests/support/debug_capture.h"

namespace {

// make is called inside the test, so each case builds its own description; name labels its
// failures.
struct Case {
    const char* name;
    ModelDesc (*make)();
};

const Case kModels[] = {
    {"materials", MaterialsModel},
    {"skinned and rigid", SkinnedAndRigidModel},
    {"immediate", ImmediateModel},
};

TEST(ModelCopy, FillsExactlyTheSizedBlockAndOutlivesItsSource) {
    for (const Case& c : kModels) {
        SCOPED_TRACE(c.name);
        CopyHeap heap;
        const std::vector<uint8_t> file = ModelWriteFile(c.make());
        QvObject* model = heap.Load(file);
        // A second load of the same file, because the first one is wiped before the comparison.
        QvObject* reference = heap.Load(file);
        ASSERT_NE(model, nullptr);
        const uint32_t bytes = qvModelWorkSize(model);
        ASSERT_GT(bytes, sizeof(QvObject));
        uint8_t* block = heap.Block(bytes);
        ASSERT_EQ(qvModelCopy(block, model), bytes);
        EXPECT_TRUE(CopyHeap::GuardIntact(block, bytes));
        const auto* copy = reinterpret_cast<const QvObject*>(block);
        // The last group's words are the block's last bytes.
        const QvMeshGroup& last = qvObjectMeshGroups(copy)[copy->meshGroupCount - 1];
        EXPECT_EQ(PlAddrWordGet<const uint8_t>(&last.words) + 4 * last.wordCount, block + bytes);
        EXPECT_EQ(copy->flags, model->flags | QV_OBJECT_COPY);

        // The source may go: the copy still reads as the model did.
        std::memset(reinterpret_cast<uint8_t*>(model) - 64, 0, 64 + 2 * sizeof(QvObject));
        ModelCompare compare;
        compare.Same(reference, copy);
        // The wipe covers the area around the source's header, so records further on may still
        // hold good data. A word that still led there would compare equal and is caught only by
        // this range check.
        for (const void* p : compare.reached) {
            const auto* at = static_cast<const uint8_t*>(p);
            EXPECT_TRUE(at >= block && at < block + bytes) << "a record outside the block";
        }
    }
}

// Two materials and both faces of a first-kind material on one colour
// record, and two materials on one blend record.
TEST(ModelCopy, SharedRecordsAreCopiedOnce) {
    CopyHeap heap;
    ModelFileLayout layout;
    std::vector<uint8_t> file = ModelWriteFile(MaterialsModel(), &layout);
    QvObject* unshared = heap.Load(file);
    ASSERT_NE(unshared, nullptr);
    const uint32_t unsharedBytes = qvModelWorkSize(unshared);
    // Gives the place of a word inside the file image. Equal words in the image mean the same
    // target, so assigning one to another is enough to share a record, but it has to happen before
    // Load.
    auto word = [&](size_t head, size_t at) { return reinterpret_cast<uint32_t*>(&file[layout.materialHeads[head] + at]); };
    *word(1, 8) = *word(0, 8);   // first kind's front colour = the shader material's colour
    *word(1, 12) = *word(0, 8);  // and its back colour
    *word(2, 12) = *word(0, 12);  // blend records shared
    QvObject* model = heap.Load(file);
    ASSERT_NE(model, nullptr);
    const uint32_t bytes = qvModelWorkSize(model);
    // Material 1 gives up its own front and back colour records, material 2 its own blend record:
    // two colours and one blend fewer.
    EXPECT_EQ(bytes, unsharedBytes - 2 * sizeof(QvColourRecord) - sizeof(QvBlendRecord));
    uint8_t* block = heap.Block(bytes);
    ASSERT_EQ(qvModelCopy(block, model), bytes);
    const QvListEntry* m = qvObjectMaterials(reinterpret_cast<QvObject*>(block));
    const QvColourRecord* colour = qvMaterialColour(qvMaterialHead2(&m[0]));
    EXPECT_EQ(qvMaterialColour(qvMaterialHead1(&m[1])), colour);
    EXPECT_EQ(qvMaterialBackColour(qvMaterialHead1(&m[1])), colour);
    EXPECT_EQ(qvMaterialBlend(qvMaterialHead2(&m[2])), qvMaterialBlend(qvMaterialHead2(&m[0])));
    // Material 1 was not redirected to the shared blend record, so it must keep one of its own.
    EXPECT_NE(qvMaterialBlend(qvMaterialHead1(&m[1])), qvMaterialBlend(qvMaterialHead2(&m[0])));
    EXPECT_TRUE(block <= reinterpret_cast<const uint8_t*>(colour) && reinterpret_cast<const uint8_t*>(colour) < block + bytes);
    EXPECT_EQ(m[0].flags, 6u);
    EXPECT_EQ(qvMaterialUserProfile(&m[0]), 3);
}

// A block more than 2 GiB away from the model: nothing half-linked.
TEST(ModelCopy, SourceOutOfReachFailsTheCopyWithAMessage) {
    CopyHeap heap;
    QvObject* model = heap.Load(MaterialsModel());
    ASSERT_NE(model, nullptr);
    const uint32_t bytes = qvModelWorkSize(model);
    // Mappings come in whole pages: 5000 bytes round up to 8192.
    const size_t mapped = (bytes + 4095) & ~size_t(4095);
    void* far = MAP_FAILED;
    for (uintptr_t step = 1; step <= 8 && far == MAP_FAILED; ++step) {
        // Tries addresses 16, 32 and up to 128 GiB above the model. MAP_FIXED_NOREPLACE makes mmap
        // fail where something is already mapped, so the loop moves on instead of overwriting it.
        const uintptr_t hint = ((reinterpret_cast<uintptr_t>(model) + step * (uintptr_t(16) << 30)) & ~uintptr_t(4095));
        far = mmap(reinterpret_cast<void*>(hint), mapped, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    }
    if (far == MAP_FAILED) GTEST_SKIP() << "no address range far from the heap";
    // A non-zero pattern, so that cleared bytes can be told from untouched ones.
    std::memset(far, 0x5A, mapped);
    {
        DebugCapture capture(1);
        EXPECT_EQ(qvModelCopy(far, model), 0u);
        EXPECT_TRUE(capture.Contains("not reachable")) << capture.Text();
    }
    // What the copy wrote (at least the header) is cleared, the rest untouched.
    const auto* p = static_cast<const uint8_t*>(far);
    size_t cleared = 0;
    while (cleared < bytes && p[cleared] == 0) ++cleared;
    EXPECT_GE(cleared, sizeof(QvObject));
    // The cleared bytes must form a single run from the start of the block; after it the pattern
    // has to be whole.
    for (size_t i = cleared; i < bytes; ++i) ASSERT_EQ(p[i], 0x5A) << "byte " << i;
    munmap(far, mapped);
}

}  // namespace
