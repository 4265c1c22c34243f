/*
 * Exercises a matrix stack that lives in storage supplied by the caller, so the tests can look at
 * the buffer slots directly as well as at the top pointer. The depth is the index of the top slot,
 * and initialisation already fills slot 0, so a stack of N slots takes N - 1 pushes. Comparisons
 * use a tolerance of zero, and uniform fill values show which slot a call wrote.
 */
#include "graphics/lib/math/qv_matrix_stack.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/graphics/lib/math/qv_math_test_util.h"

namespace {

using qvtest::MatrixNear;

QvMatrix Filled(float v) {
    QvMatrix m;
    qvMtxFill(&m, v);
    return m;
}

TEST(QvMatrixStack, InitWritesIdentityIntoTheBaseSlot) {
    std::vector<QvMatrix> buffer(4, Filled(7.0f));
    QvMatrixStack s;
    qvMtxStackInit(&s, buffer.data(), 4);
    EXPECT_EQ(s.capacity, 4u);
    EXPECT_EQ(s.depth, 0u);
    EXPECT_EQ(s.base, buffer.data());
    EXPECT_EQ(qvMtxStackTop(&s), buffer.data());
    EXPECT_TRUE(MatrixNear(buffer[0], kQvMtxIdentity, 0.0f));
    EXPECT_TRUE(MatrixNear(buffer[1], Filled(7.0f), 0.0f));
}

TEST(QvMatrixStack, CapacityBoundsPushesAndPopStopsAtTheBase) {
    constexpr uint32_t kCapacity = 256;
    std::vector<QvMatrix> buffer(kCapacity + 1, Filled(-1.0f));  // one guard slot
    QvMatrixStack s;
    qvMtxStackInit(&s, buffer.data(), kCapacity);
    // The value pushed equals the depth it lands at, so the pop loop below can tell exactly which
    // slot is on top.
    for (uint32_t i = 1; i < kCapacity; ++i) {
        const QvMatrix m = Filled(float(i));
        ASSERT_EQ(qvMtxStackPush(&s, &m), 1) << i;
        EXPECT_EQ(s.depth, i);
    }
    EXPECT_EQ(qvMtxStackTop(&s), &buffer[kCapacity - 1]);

    const QvMatrix extra = Filled(999.0f);
    EXPECT_EQ(qvMtxStackPush(&s, &extra), 0);  // the 256th push
    // Duplicating the top needs a free slot too, so a null push is refused on a full stack.
    EXPECT_EQ(qvMtxStackPush(&s, nullptr), 0);
    EXPECT_EQ(s.depth, kCapacity - 1);
    EXPECT_EQ(qvMtxStackTop(&s), &buffer[kCapacity - 1]);
    EXPECT_TRUE(MatrixNear(buffer[kCapacity - 1], Filled(255.0f), 0.0f));
    EXPECT_TRUE(MatrixNear(buffer[kCapacity], Filled(-1.0f), 0.0f));  // guard untouched

    for (uint32_t d = kCapacity - 1; d > 0; --d) {
        EXPECT_EQ(qvMtxStackPop(&s), d - 1);
        // Popping from 255 exposes Filled(254); the last pop, from depth 1, exposes the identity
        // that init wrote.
        EXPECT_TRUE(MatrixNear(*qvMtxStackTop(&s),
                               d - 1 == 0 ? kQvMtxIdentity : Filled(float(d - 1)), 0.0f));
    }
    EXPECT_EQ(qvMtxStackPop(&s), 0u);
    EXPECT_EQ(qvMtxStackPop(&s), 0u);
    EXPECT_EQ(qvMtxStackTop(&s), buffer.data());
}

TEST(QvMatrixStack, PushNullDuplicatesTopAndLoadReplacesIt) {
    QvMatrix buffer[3];
    QvMatrixStack s;
    qvMtxStackInit(&s, buffer, 3);
    const QvMatrix a = qvtest::SampleAffine();
    qvMtxStackLoad(&s, &a);
    EXPECT_TRUE(MatrixNear(buffer[0], a, 0.0f));
    ASSERT_EQ(qvMtxStackPush(&s, nullptr), 1);
    EXPECT_TRUE(MatrixNear(*qvMtxStackTop(&s), a, 0.0f));
    // Slot 1 now holds its own copy of a, so loading here must leave slot 0 alone.
    qvMtxStackLoad(&s, &kQvMtxIdentity);
    EXPECT_TRUE(MatrixNear(buffer[1], kQvMtxIdentity, 0.0f));
    EXPECT_TRUE(MatrixNear(buffer[0], a, 0.0f));

    qvMtxStackReset(&s);
    EXPECT_EQ(s.depth, 0u);
    EXPECT_EQ(qvMtxStackTop(&s), buffer);
    EXPECT_TRUE(MatrixNear(buffer[0], kQvMtxIdentity, 0.0f));
}

TEST(QvMatrixStack, TinyCapacities) {
    QvMatrix one[1];
    QvMatrixStack s;
    qvMtxStackInit(&s, one, 1);  // only the base slot
    EXPECT_EQ(qvMtxStackPush(&s, &kQvMtxIdentity), 0);
    EXPECT_EQ(s.depth, 0u);

    // A real matrix stands behind the zero-slot stack, so a stray write would change its fives.
    QvMatrix guard = Filled(5.0f);
    qvMtxStackInit(&s, &guard, 0);  // no slot at all: nothing is written
    qvMtxStackLoad(&s, &kQvMtxIdentity);
    EXPECT_EQ(qvMtxStackPush(&s, nullptr), 0);
    EXPECT_EQ(qvMtxStackPop(&s), 0u);
    EXPECT_TRUE(MatrixNear(guard, Filled(5.0f), 0.0f));
}

}  // namespace
