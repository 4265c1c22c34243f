/*
 * Exercises a reference-counted string, its raw buffer functions and the cursors that walk its
 * characters. Test bodies run between SetUp, which may create a private heap, and TearDown, which
 * counts the blocks still in use there. Handles declared in a body release their buffers when it
 * ends, but a buffer obtained directly as MlStringBuffer* has to be released by hand. Expectations
 * about sharing compare buffer pointers and reference counts, while those about content go through
 * the length, so zero bytes count as text.
 */
#include "framework/text/ml_string.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/memory/heap.h"
#include "framework/text/char_cursor.h"
#include "tests/support/debug_capture.h"
#include "tests/support/test_heap.h"

namespace {

// Runs every test twice: on a heap object of its own, where the end of the
// test checks that every buffer went back (a lost or doubled reference shows
// up here), and on malloc blocks, where the sanitizers see every byte.
class MlStringTest : public testing::TestWithParam<bool> {
protected:
    // On the malloc run m_heap stays null, and the other members take that null as the sign that
    // there are no blocks to count. A failed assertion here keeps the test body from running.
    void SetUp() override {
        if (!GetParam()) return;
        m_heap = std::make_unique<TestHeap>(kAreaSize);
        ASSERT_FALSE(m_heap->IsFailed());
    }
    // The body's local handles are already destroyed at this point, so a block still in use
    // belongs to a buffer whose count never reached zero. The checks have to come before the
    // reset, which destroys the heap they read.
    void TearDown() override {
        if (m_heap == nullptr) return;
        EXPECT_EQ(UsedBlocks(), 0u) << "a buffer was leaked";
        EXPECT_EQ(m_heap->Check(), 1);
        m_heap.reset();
    }
    // Buffers in use; malloc blocks are not counted.
    uint32_t UsedBlocks() { return m_heap != nullptr ? m_heap->UsedBlocks() : 0; }
    // The suite's heap; null on malloc blocks.
    PlHeap* SuiteHeap() { return m_heap != nullptr ? m_heap->Heap() : nullptr; }

    static constexpr uint32_t kAreaSize = 1 << 20;
    std::unique_ptr<TestHeap> m_heap;
};

// The generator supplies the last part of the test name, as in
// Heaps/MlStringTest.LeftRightMid/Malloc.
INSTANTIATE_TEST_SUITE_P(Heaps, MlStringTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "HeapObject" : "Malloc";
                         });

// Built from the length and not from the terminator, so a text such as "x\0y" is compared with all
// 3 bytes.
std::string Str(const MlString& s) { return std::string(s.Text(), size_t(s.Length())); }

// An empty handle has no buffer and counts as 0 references.
uint32_t Refs(const MlString& s) { return s.Buffer() != nullptr ? s.Buffer()->refCount : 0; }

}  // namespace

// The capacity includes the terminator: it is the smallest power of two, at least 16, that is
// strictly above the larger of length and minimum. Length 15 fits in 16, length 16 needs 32, and
// length 2 with minimum 40 gives 64.
TEST_P(MlStringTest, CapacityIsThePowerOfTwoAboveTheLength) {
    struct Case {
        int32_t length;
        int32_t minimum;
        uint32_t capacity;
    };
    const Case cases[] = {
        {0, 0, 16},  {1, 0, 16},    {15, 0, 16}, {16, 0, 32}, {31, 0, 32},
        {32, 0, 64}, {100, 0, 128}, {2, 16, 32}, {2, 40, 64}, {70, 10, 128},
    };
    // Longer than the largest length in the table, so the source has an 'x' where the copy must
    // end. The '\0' expected there can only have been written by MlStringMake.
    const std::string text(200, 'x');
    for (const Case& c : cases) {
        MlStringBuffer* b = MlStringMake(text.data(), c.length, c.minimum);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->capacity, c.capacity) << c.length << "/" << c.minimum;
        EXPECT_EQ(b->length, uint32_t(c.length));
        EXPECT_EQ(b->refCount, 1u);
        EXPECT_EQ(b->Text()[c.length], '\0');
        EXPECT_EQ(PlHeapGetBlockKind(b, 0), PL_HEAP_BLOCK_USED);
        EXPECT_GE(PlHeapGetSize(b, 0), c.capacity + 12);
        MlStringRelease(b);
    }
    // The argument is room for characters without the terminator, hence 16 for 15 and 32 for 16,
    // and the length stays 0.
    MlStringBuffer* empty = MlStringNew(15);
    EXPECT_EQ(empty->capacity, 16u);
    EXPECT_EQ(empty->length, 0u);
    MlStringRelease(empty);
    empty = MlStringNew(16);
    EXPECT_EQ(empty->capacity, 32u);
    MlStringRelease(empty);

    EXPECT_EQ(MlString(std::string(15, 'a').c_str()).Capacity(), 16);
    EXPECT_EQ(MlString(std::string(16, 'a').c_str()).Capacity(), 32);
    // Empty and null texts get no buffer at all, yet Text() still returns a readable "".
    EXPECT_EQ(MlString("").Buffer(), nullptr);
    EXPECT_EQ(MlString(nullptr).Buffer(), nullptr);
    EXPECT_STREQ(MlString().Text(), "");
}

// Both functions take over the caller's reference and return the buffer to use from then on. When
// the result differs from the argument, the caller must stop using the old reference.
TEST_P(MlStringTest, ReserveAndMakeUnique) {
    MlStringBuffer* b = MlStringMake("abc", 3, 0);
    EXPECT_EQ(MlStringReserve(b, 0), b);
    // 15 characters and the terminator exactly fill the capacity of 16; one more forces a new
    // buffer.
    EXPECT_EQ(MlStringReserve(b, 15), b);
    MlStringBuffer* grown = MlStringReserve(b, 16);  // releases b
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown->capacity, 32u);
    EXPECT_STREQ(grown->Text(), "abc");
    // A single used block shows that the outgrown buffer was freed.
    if (m_heap != nullptr) {
        EXPECT_EQ(UsedBlocks(), 1u);
    }

    // Without a buffer, a non-zero request creates an empty one, while a request for 0 leaves the
    // result null.
    MlStringBuffer* fresh = MlStringReserve(nullptr, 5);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->length, 0u);
    EXPECT_EQ(MlStringReserve(nullptr, 0), nullptr);
    MlStringRelease(fresh);

    // A unique buffer that is large enough stays; a shared one is copied.
    EXPECT_EQ(MlStringMakeUnique(grown, 10), grown);
    // Raising the count by hand plays a second owner. MakeUnique gives up one of the two
    // references and returns a copy with a count of 1, so both buffers need their own release
    // below.
    ++grown->refCount;
    MlStringBuffer* own = MlStringMakeUnique(grown, 10);
    ASSERT_NE(own, grown);
    EXPECT_EQ(grown->refCount, 1u);
    EXPECT_EQ(own->refCount, 1u);
    EXPECT_STREQ(own->Text(), "abc");
    MlStringRelease(own);
    MlStringRelease(grown);
}

TEST_P(MlStringTest, HandlesShareOneBufferUntilTheLastRelease) {
    {
        MlString a("shared");
        MlString b = a;
        EXPECT_EQ(a.Buffer(), b.Buffer());
        EXPECT_EQ(Refs(a), 2u);
        MlString c;
        c = b;
        EXPECT_EQ(Refs(a), 3u);
        // Assigning a handle to itself through an alias must neither add nor lose a reference, so
        // the count stays 3.
        MlString& self = c;
        c = self;
        EXPECT_EQ(Refs(a), 3u);
        c = MlString("other");
        EXPECT_EQ(Refs(a), 2u);
        // A move hands over b's reference instead of adding one: the count stays 2 and b is left
        // empty.
        MlString d = std::move(b);
        EXPECT_EQ(Refs(a), 2u);
        EXPECT_EQ(b.Buffer(), nullptr);
        // The two blocks are "shared", held by a and d, and "other", held by c.
        if (m_heap != nullptr) {
            EXPECT_EQ(UsedBlocks(), 2u);
        }
    }
    EXPECT_EQ(UsedBlocks(), 0u);
}

TEST_P(MlStringTest, AppendCopiesASharedBufferFirst) {
    MlString a("abc");
    MlString b = a;
    ASSERT_TRUE(MlStringAppend(b, "def", 3));
    EXPECT_EQ(Str(a), "abc");
    EXPECT_EQ(Str(b), "abcdef");
    EXPECT_NE(a.Buffer(), b.Buffer());
    EXPECT_EQ(Refs(a), 1u);
    EXPECT_EQ(Refs(b), 1u);

    // A unique buffer with room is written in place.
    MlStringBuffer* before = b.Buffer();
    // Seven characters and the terminator need 8 bytes, which fit even the smallest capacity of
    // 16.
    ASSERT_TRUE(MlStringAppend(b, "g", 1));
    EXPECT_EQ(b.Buffer(), before);
    EXPECT_EQ(Str(b), "abcdefg");

    // Appending nothing is a success without effect, and a null text counts as nothing even with a
    // length of 4.
    EXPECT_TRUE(MlStringAppend(b, "zz", 0));
    EXPECT_TRUE(MlStringAppend(b, nullptr, 4));
    EXPECT_EQ(Str(b), "abcdefg");

    MlString empty;
    // The given length decides how much is copied, so the zero byte does not end the text.
    ASSERT_TRUE(MlStringAppend(empty, "x\0y", 3));
    EXPECT_EQ(empty.Length(), 3);
    EXPECT_EQ(Str(empty), std::string("x\0y", 3));
}

TEST_P(MlStringTest, AppendOfItsOwnTextSurvivesGrowth) {
    MlString s(std::string(15, 'q').c_str());
    ASSERT_EQ(s.Capacity(), 16);
    // The source lies in the buffer being outgrown: 30 characters need a capacity of 32. The old
    // text must therefore stay readable until it has been copied.
    ASSERT_TRUE(MlStringAppend(s, s.Text(), s.Length()));
    EXPECT_EQ(Str(s), std::string(30, 'q'));
    EXPECT_EQ(s.Capacity(), 32);
}

TEST_P(MlStringTest, FillAndAppendFill) {
    MlString s("abc");
    MlString keep = s;
    // Fill replaces the whole text, unlike AppendFill, and must leave the buffer shared with keep
    // untouched.
    ASSERT_TRUE(MlStringFill(s, 4, 'x'));
    EXPECT_EQ(Str(s), "xxxx");
    EXPECT_EQ(Str(keep), "abc");
    ASSERT_TRUE(MlStringAppendFill(s, 2, '-'));
    EXPECT_EQ(Str(s), "xxxx--");
    ASSERT_TRUE(MlStringAppendFill(s, 0, '-'));
    EXPECT_EQ(Str(s), "xxxx--");
    // Filling with 0 characters drops the buffer, so the next fill starts from an empty handle.
    ASSERT_TRUE(MlStringFill(s, 0, 'x'));
    EXPECT_EQ(s.Buffer(), nullptr);
    ASSERT_TRUE(MlStringFill(s, 40, 'y'));
    EXPECT_EQ(Str(s), std::string(40, 'y'));
    EXPECT_EQ(s.Capacity(), 64);
}

TEST_P(MlStringTest, FormatStoresTextsOfAnyLength) {
    const int lengths[] = {0, 1, 509, 510, 511, 600, 1022, 1023, 5000};
    for (int n : lengths) {
        // Starting from "old" in each round would expose leftovers of the previous text, and the
        // empty result must drop the buffer.
        MlString s("old");
        ASSERT_TRUE(MlStringFormat(s, "%s", std::string(n, 'a').c_str())) << n;
        EXPECT_EQ(Str(s), std::string(n, 'a')) << n;
        if (n == 0) {
            EXPECT_EQ(s.Buffer(), nullptr);
        }
    }
    MlString s;
    ASSERT_TRUE(MlStringFormat(s, "%d-%s-%.2f", 42, "x", 1.5));
    EXPECT_EQ(Str(s), "42-x-1.50");
    // The loop's handles are gone, so the one block allowed is the buffer of s.
    if (m_heap != nullptr) {
        EXPECT_EQ(UsedBlocks(), 1u) << "heap format buffers are freed";
    }
}

TEST_P(MlStringTest, AppendFormat) {
    MlString s("n=");
    MlString shared = s;
    ASSERT_TRUE(MlStringAppendFormat(s, "%d", 7));
    EXPECT_EQ(Str(s), "n=7");
    EXPECT_EQ(Str(shared), "n=");
    MlStringBuffer* before = s.Buffer();
    // An empty result must not cause a reallocation, hence the pointer comparison.
    ASSERT_TRUE(MlStringAppendFormat(s, "%s", ""));
    EXPECT_EQ(s.Buffer(), before);
    EXPECT_EQ(Str(s), "n=7");
    // The format pads to 600 digits, so 3 + 600 gives length 603 and the '1' lands at index 602.
    ASSERT_TRUE(MlStringAppendFormat(s, "%0600d", 1));
    EXPECT_EQ(s.Length(), 603);
    EXPECT_EQ(s.Text()[602], '1');

    // The formatted text may come from the string itself.
    MlString self("ab");
    // The argument points into the buffer that the result replaces, so the old text must remain
    // valid until formatting is done.
    ASSERT_TRUE(MlStringFormat(self, "[%s]", self.Text()));
    EXPECT_EQ(Str(self), "[ab]");
}

TEST_P(MlStringTest, ConcatSharesTheSecondWhenTheFirstIsEmpty) {
    MlString empty;
    MlString b("tail");
    // With nothing in front, the result can be the second string itself: a new reference to its
    // buffer instead of a copy.
    MlString r = MlStringConcat(empty, b);
    EXPECT_EQ(r.Buffer(), b.Buffer());
    EXPECT_EQ(Refs(b), 2u);
    MlString t = MlStringTextConcat("", b);
    EXPECT_EQ(t.Buffer(), b.Buffer());

    MlString a("head-");
    EXPECT_EQ(Str(MlStringConcat(a, b)), "head-tail");
    EXPECT_EQ(Str(MlStringConcat(a, empty)), "head-");
    EXPECT_EQ(Str(MlStringConcatText(a, "x")), "head-x");
    EXPECT_EQ(Str(MlStringConcatText(empty, "x")), "x");
    // A null text is treated as an empty one.
    EXPECT_EQ(Str(MlStringConcatText(a, nullptr)), "head-");
    EXPECT_EQ(Str(MlStringTextConcat("x", b)), "xtail");
    EXPECT_EQ(MlStringConcat(empty, empty).Buffer(), nullptr);
    EXPECT_EQ(Str(a), "head-");
    EXPECT_EQ(Str(b), "tail");
}

TEST_P(MlStringTest, LeftRightMid) {
    MlString s("abcdefghijklmnopqrst");  // 20 characters
    struct Case {
        char op;  // L, R or M
        int32_t a, b;
        const char* expected;
    };
    // Mid cuts the count to what is left, so 18,5 gives the last 2 characters. A negative start
    // becomes 0 without shortening the count: -2,3 gives "abc", not "a". Starts at or past the end
    // and counts of 0 or less give an empty string. Left and Right ignore b.
    const Case cases[] = {
        {'M', 5, 3, "fgh"},
        {'M', 18, 5, "st"},
        {'M', 0, 20, "abcdefghijklmnopqrst"},
        {'M', 19, 1, "t"},
        {'M', 20, 1, ""},
        {'M', 25, 3, ""},
        {'M', 3, 0, ""},
        {'M', 3, -2, ""},
        {'M', -2, 3, "abc"},
        {'L', 3, 0, "abc"},
        {'L', 0, 0, ""},
        {'L', -1, 0, ""},
        {'L', 19, 0, "abcdefghijklmnopqrs"},
        {'R', 2, 0, "st"},
        {'R', 0, 0, ""},
        {'R', 19, 0, "bcdefghijklmnopqrst"},
    };
    for (const Case& c : cases) {
        MlString r = c.op == 'L'   ? MlStringLeft(s, c.a)
                     : c.op == 'R' ? MlStringRight(s, c.a)
                                   : MlStringMid(s, c.a, c.b);
        EXPECT_EQ(Str(r), c.expected) << c.op << c.a << "," << c.b;
    }
    // Asking for the whole text or more returns another reference to the same buffer.
    EXPECT_EQ(MlStringLeft(s, 20).Buffer(), s.Buffer());
    EXPECT_EQ(MlStringLeft(s, 99).Buffer(), s.Buffer());
    EXPECT_EQ(MlStringRight(s, 20).Buffer(), s.Buffer());
    EXPECT_EQ(MlStringLeft(MlString(), 3).Buffer(), nullptr);
}

TEST_P(MlStringTest, SearchesStepOverDoubleByteCharacters) {
    // 0x83 0x5C is one character whose trail byte is a backslash.
    MlString s("\x83\x5C\\");
    // The backslash value occurs at 1 and 2, but 1 is a trail byte, so only 2 is a match.
    EXPECT_EQ(MlStringFindChar(s, '\\', 0), 2);
    EXPECT_EQ(MlStringFind(s, "\\", 0), 2);
    EXPECT_EQ(MlStringFindLastChar(s, '\\'), 2);
    EXPECT_EQ(MlStringFindLast(s, "\\"), 2);
    EXPECT_EQ(MlStringFindChar(s, 0x83, 0), 0);
    EXPECT_EQ(MlStringFindChar(MlString("\x83\x5C"), '\\', 0), -1);

    // The literal is split because a hex escape runs on over following hex digits, and 'a' and 'b'
    // are such digits. The bytes are a, b, 0x83, 0x5C, a, b, so characters start at 0, 1, 2, 4 and
    // 5.
    MlString t(
        "ab\x83\x5C"
        "ab");
    struct Case {
        const char* what;  // null: FindChar of 'a'
        int32_t start;     // -1: backward search
        int32_t expected;
    };
    // Matches may begin only where a character begins, but may end inside one: "b\x83" is found at
    // 1, whereas the bytes "\x5C" "a" at 3 are not found. An empty pattern from 3, a trail byte,
    // matches at the next character start, 4; from 9, past the end, it gives -1.
    const Case cases[] = {
        {nullptr, 0, 0},
        {nullptr, 1, 4},
        {nullptr, 5, -1},
        {nullptr, -1, 4},
        {"ab", 0, 0},
        {"ab", 1, 4},
        {"b\x83", 0, 1},
        {"\x5C"
         "a",
         0, -1},
        {"ab", -1, 4},
        {"abc", 0, -1},
        {"", 3, 4},
        {"", 9, -1},
    };
    for (const Case& c : cases) {
        int32_t got;
        if (c.what == nullptr) {
            got = c.start < 0 ? MlStringFindLastChar(t, 'a') : MlStringFindChar(t, 'a', c.start);
        } else {
            got = c.start < 0 ? MlStringFindLast(t, c.what) : MlStringFind(t, c.what, c.start);
        }
        // The pointer difference prints the row index of a failing case.
        EXPECT_EQ(got, c.expected) << (&c - cases);
    }
    // Position 0 is examined last.
    EXPECT_EQ(MlStringFindLastChar(MlString("a\x83\x5C"), 'a'), 0);
    EXPECT_EQ(MlStringFindLast(MlString("xyz"), "xy"), 0);
    MlString empty;
    EXPECT_EQ(MlStringFindChar(empty, 'a', 0), -1);
    EXPECT_EQ(MlStringFind(empty, "a", 0), -1);
    EXPECT_EQ(MlStringFindLastChar(empty, 'a'), -1);
    EXPECT_EQ(MlStringFindLast(empty, "a"), -1);
    EXPECT_EQ(MlStringFind(t, nullptr, 0), -1);
}

TEST_P(MlStringTest, CaseChangesLeaveTrailBytesAlone) {
    MlString s(
        "\x82"
        "a"
        "a");
    MlString other = s;
    // The first 'a' is the trail byte of 0x82 and must stay as it is; only the second one is a
    // letter. The shared handle keeps the old text.
    ASSERT_TRUE(MlStringToUpper(s));
    EXPECT_EQ(Str(s),
              "\x82"
              "aA");
    EXPECT_EQ(Str(other),
              "\x82"
              "aa");
    // 'Z' after 0x83 is a trail byte and must survive lowering. '[' directly follows 'Z' in ASCII,
    // so a letter range one too wide would alter it.
    MlString mixed("Hello, \x83Z World[]");
    ASSERT_TRUE(MlStringToLower(mixed));
    EXPECT_EQ(Str(mixed), "hello, \x83Z world[]");
    ASSERT_TRUE(MlStringToUpper(mixed));
    EXPECT_EQ(Str(mixed), "HELLO, \x83Z WORLD[]");
    MlString empty;
    EXPECT_TRUE(MlStringToUpper(empty));
    EXPECT_EQ(empty.Buffer(), nullptr);
}

TEST_P(MlStringTest, HeapRefusalLeavesTheStringUnchanged) {
    // Room for a few small buffers but not for one of 1000 characters, so the large requests below
    // are refused.
    alignas(32) static unsigned char small[512];
    PlHeap tiny(small, sizeof small, 32);
    ASSERT_FALSE(tiny.IsFailed());
    PlHeapSetCurrent(&tiny);
    {
        MlString s("abc");
        ASSERT_NE(s.Buffer(), nullptr);
        // The second handle matters: a refused write must not detach it either, so the buffer is
        // still common and its count still 2.
        MlString shared = s;
        const std::string big(1000, 'z');
        EXPECT_FALSE(MlStringAppend(shared, big.data(), int32_t(big.size())));
        EXPECT_FALSE(MlStringAppendFill(shared, 1000, 'z'));
        EXPECT_FALSE(MlStringFill(shared, 1000, 'z'));
        EXPECT_FALSE(MlStringFormat(shared, "%s", big.c_str()));
        EXPECT_FALSE(MlStringAppendFormat(shared, "%600d", 1));
        EXPECT_EQ(Str(shared), "abc");
        EXPECT_EQ(shared.Buffer(), s.Buffer());
        EXPECT_EQ(Refs(s), 2u);
        EXPECT_EQ(MlStringMake(big.data(), 1000, 0), nullptr);
        // The power of two above INT32_MAX is 2147483648, so the minimum alone makes this request
        // impossible here.
        EXPECT_EQ(MlStringMake("a", 1, INT32_MAX), nullptr);
        MlStringBuffer* b = s.Buffer();
        // On refusal both functions return the buffer they were given and leave its count alone. A
        // non-null result thus does not prove that it is large enough or unshared.
        EXPECT_EQ(MlStringReserve(b, 1000), b);
        EXPECT_EQ(MlStringMakeUnique(b, 1000), b);
        EXPECT_EQ(Refs(s), 2u);
        // Concatenation has no status to return, so a refusal shows up as an empty result.
        EXPECT_TRUE(MlStringConcatText(s, big.c_str()).IsEmpty());
    }
    // The handles had to go out of scope first; now the refused requests must have left no block
    // behind either.
    PlHeapInfo info{};
    tiny.GetInfo(&info, 0);
    EXPECT_EQ(info.usedCount, 0u);
    PlHeapSetCurrent(SuiteHeap());  // back to the suite's heap (null: malloc blocks)
}

TEST_P(MlStringTest, MakeSjisOnlyReports) {
    // Has to exist before the call in order to catch its message.
    DebugCapture cap;
    MlString s("abc");
    s.MakeSJIS();
    EXPECT_TRUE(cap.Contains("MlString::MakeSJIS() is not support yet...\n"));
    EXPECT_EQ(Str(s), "abc");
}

TEST_P(MlStringTest, ShiftJisCursorWalksWholeCharacters) {
    MlString s(
        "a\x83\x5C"
        "b\xE0\x40");  // a, double, b, double
    MlSjisCursor c(&s);
    std::vector<int32_t> positions, kinds;
    // The position is recorded before each step because the cursor starts on the first character.
    // Forward returns 0 on reaching the end, having moved to 6, and stays there on further calls.
    do {
        positions.push_back(c.GetPosition());
        kinds.push_back(c.GetKind());
    } while (c.Forward(1) != 0);
    EXPECT_EQ(positions, (std::vector<int32_t>{0, 1, 3, 4}));
    EXPECT_EQ(kinds, (std::vector<int32_t>{0, 1, 0, 1}));
    EXPECT_EQ(c.GetPosition(), 6);
    EXPECT_EQ(c.GetKind(), ML_CHAR_END);
    EXPECT_EQ(c.Forward(1), 0);
    EXPECT_EQ(c.GetPosition(), 6);

    // The last character starts at 4; the byte at 5 is its trail byte.
    EXPECT_EQ(c.SeekLast(), 1);
    EXPECT_EQ(c.GetPosition(), 4);
    EXPECT_STREQ(c.GetChar(), "\xE0\x40");
    EXPECT_EQ(c.Back(1), 1);
    EXPECT_EQ(c.GetPosition(), 3);
    // The text stops after one character although more bytes follow in the string.
    EXPECT_STREQ(c.GetChar(), "b");
    // Going back from 3 has to pass over the trail byte at 2 and land on the lead byte at 1.
    EXPECT_EQ(c.Back(1), 1);
    EXPECT_EQ(c.GetPosition(), 1);
    EXPECT_EQ(c.GetKind(), ML_CHAR_DOUBLE);
    EXPECT_EQ(c.Back(1), 1);
    EXPECT_EQ(c.GetPosition(), 0);
    EXPECT_EQ(c.Back(1), 0);
    EXPECT_EQ(c.GetPosition(), 0);
    EXPECT_STREQ(c.GetChar(), "a");

    // The result is a success flag and not a step count: three steps go 0, 1, 3, 4 and return 1.
    EXPECT_EQ(c.Forward(3), 1);
    EXPECT_EQ(c.GetPosition(), 4);
    // A copy refers to the same string but keeps its own position, so rewinding c does not move
    // it.
    MlSjisCursor copy = c;
    EXPECT_EQ(copy.GetPosition(), 4);
    EXPECT_EQ(copy.GetString(), &s);
    EXPECT_EQ(c.Rewind(), 1);
    EXPECT_EQ(c.GetPosition(), 0);
    EXPECT_EQ(copy.GetPosition(), 4);
}

TEST_P(MlStringTest, CursorEdges) {
    // With no string attached, the moves report failure.
    MlCharCursor none;
    EXPECT_EQ(none.Rewind(), 0);
    EXPECT_EQ(none.SeekLast(), 0);
    EXPECT_EQ(none.Forward(1), 0);

    MlString empty;
    MlSjisCursor e(&empty);
    EXPECT_EQ(e.GetKind(), ML_CHAR_END);
    EXPECT_EQ(e.SeekLast(), 0);

    // The base cursor takes every byte as one character.
    MlString s(
        "\x83\x5C"
        "x");
    MlCharCursor bytes(&s);
    EXPECT_EQ(bytes.SeekLast(), 1);
    EXPECT_EQ(bytes.GetPosition(), 2);
    // Position 1 is a trail byte, where a Shift-JIS cursor would not stop.
    EXPECT_EQ(bytes.Back(1), 1);
    EXPECT_EQ(bytes.GetPosition(), 1);

    // A lead byte cut off by the end of the text is one single-byte character.
    MlString cut("x\x83");
    MlSjisCursor c(&cut);
    EXPECT_EQ(c.SeekLast(), 1);
    EXPECT_EQ(c.GetPosition(), 1);
    EXPECT_EQ(c.GetKind(), ML_CHAR_SINGLE);
    // Stepping off the cut byte ends at 2, the length, and not beyond it.
    EXPECT_EQ(c.Forward(1), 0);
    EXPECT_EQ(c.GetPosition(), 2);
    EXPECT_EQ(MlStringFindChar(cut, 0x83, 0), 1);

    MlCharCursor attached;
    // Attaching places the cursor on the first character, here a single byte.
    EXPECT_EQ(attached.Attach(&s), 1);
    EXPECT_STREQ(attached.GetChar(), "\x83");
}
