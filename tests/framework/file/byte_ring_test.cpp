/*
 * Runs a byte ring over storage the test owns, checking that writes and reads stop at what fits or
 * is held and that the used, free and total counts follow.
 */
#include "framework/file/byte_ring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ByteRing, WrapsInTwoRunsAndTracksEmptyAndFull) {
    char storage[8];
    PlByteRing ring(storage, sizeof(storage));
    EXPECT_EQ(ring.GetTag(), PlMakeTag("BASE"));
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetUsed(), 0u);
    EXPECT_EQ(ring.GetFree(), 8u);

    EXPECT_EQ(ring.Write("abcdef", 6), 6u);
    char out[16] = {};
    EXPECT_EQ(ring.Read(out, 4), 4u);
    EXPECT_EQ(std::string(out, 4), "abcd");
    // Write across the end: 2 bytes to the end, then from the start.
    EXPECT_EQ(ring.Write("ghijklmnop", 10), 6u);
    // Two bytes were left, so 6 of the 10 offered fit: "gh" at 6 and 7, "ijkl" at 0 to 3. The
    // ring's ends now meet just as when empty, so only the count tells full from empty.
    EXPECT_EQ(ring.GetUsed(), 8u);
    EXPECT_EQ(ring.GetFree(), 0u);
    EXPECT_FALSE(ring.IsEmpty());
    EXPECT_EQ(ring.Write("q", 1), 0u);  // full
    EXPECT_EQ(ring.Read(out, 16), 8u);
    EXPECT_EQ(std::string(out, 8), "efghijkl");
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.Read(out, 1), 0u);  // empty
    // 4 + 8 bytes; the read from the empty ring adds nothing.
    EXPECT_EQ(ring.GetTotalRead(), 12u);
}

TEST(ByteRing, AnEmptyWriteKeepsAnEmptyRingEmpty) {
    char storage[4];
    PlByteRing ring(storage, sizeof(storage));
    EXPECT_EQ(ring.Write("", 0), 0u);
    EXPECT_TRUE(ring.IsEmpty());
    EXPECT_EQ(ring.GetUsed(), 0u);
    EXPECT_EQ(ring.GetFree(), 4u);
}

TEST(ByteRing, NullBufferHoldsNothing) {
    PlByteRing ring(nullptr, 16);
    EXPECT_EQ(ring.GetFree(), 0u);
    EXPECT_EQ(ring.Write("abc", 3), 0u);
}

}  // namespace
