// The key list and the named table: insertion order, duplicates, misses that
// leave the outputs alone, shared buckets, names from character 128 on, and
// the global forms on the defaults.
#include <gtest/gtest.h>

#include "effects/base/table/lck_default_tables.h"
#include "effects/base/table/lck_named_table.h"
#include "effects/runtime/table/lck_element.h"
#include "effects/runtime/table/lck_key_list.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Exercises the key list, the named table and their global forms on a handful of entries. The
// fixture holds a runtime scope, whose heap and default tables the tests draw on, and three ints
// that serve only as distinct addresses to store and get back. The test without the fixture needs
// the runtime stopped, because it checks what the global forms do when there are no defaults.
class LckTablesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_runtime.Ok()); }

    LckRuntimeScope m_runtime;
    int m_a = 0, m_b = 0, m_c = 0;
};

TEST_F(LckTablesTest, KeyList) {
    LckKeyList* list = new LckKeyList;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTag(), PlMakeTag("SBMB"));
    EXPECT_EQ(list->Add(&m_a, 5, 50), 1);
    EXPECT_EQ(list->Add(&m_b, 5, 51), 0);  // key 5 twice
    EXPECT_EQ(list->Add(nullptr, 6, 0), 0);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->Add(&m_b, 6, 60), 1);
    EXPECT_EQ(list->Add(&m_c, 7, 70), 1);

    int32_t value = -1;
    EXPECT_EQ(list->Find(6, &value), &m_b);
    EXPECT_EQ(value, 60);
    // Set to a value no entry holds, so that a miss writing to its output would show.
    value = -1;
    EXPECT_EQ(list->Find(8, &value), nullptr);  // a miss
    EXPECT_EQ(value, -1);
    EXPECT_EQ(list->Find(5, nullptr), &m_a);

    // Out of the middle, the first and the last: the neighbours stay linked.
    EXPECT_EQ(list->Remove(6), 1);
    EXPECT_EQ(list->Remove(6), 0);
    EXPECT_EQ(list->Find(7, nullptr), &m_c);
    // The list goes from 5, 7 to 7 alone, so the head moves to the node that was last; adding 5
    // again gives 7, 5, and the next removal takes the tail.
    EXPECT_EQ(list->Remove(5), 1);
    EXPECT_EQ(list->Find(7, nullptr), &m_c);
    EXPECT_EQ(list->Add(&m_a, 5, 0), 1);  // appended after 7
    EXPECT_EQ(list->Remove(5), 1);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->Find(7, nullptr), &m_c);
    // Leaves 7 and 9 in the list, so the delete below has nodes to free.
    EXPECT_EQ(list->Add(&m_b, 9, 0), 1);
    delete list;  // frees its nodes
}

TEST_F(LckTablesTest, NamedTableById) {
    LckNamedTable* table = new LckNamedTable;
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetTag(), PlMakeTag("SDTB"));
    EXPECT_EQ(table->AddById(&m_a, 3, 1, 2), 1);
    // Ids 3 and 23 differ by 20, as do 'A' (65) and 'U' (85) in the test by name. An entry has to
    // be matched by its full id, since the bucket alone does not tell them apart.
    EXPECT_EQ(table->AddById(&m_b, 23, 3, 4), 1);  // the same bucket
    EXPECT_EQ(table->AddById(&m_c, 3, 0, 0), 0);
    int32_t v1 = 0, v2 = 0;
    EXPECT_EQ(table->FindById(23, &v1, &v2), &m_b);
    EXPECT_EQ(v1, 3);
    EXPECT_EQ(v2, 4);
    EXPECT_EQ(table->RemoveById(3), 1);
    EXPECT_EQ(table->FindById(3, nullptr, nullptr), nullptr);
    EXPECT_EQ(table->FindById(23, nullptr, nullptr), &m_b);
    EXPECT_EQ(table->FindByName("x", nullptr, nullptr), nullptr);  // ids are not names
    EXPECT_EQ(table->GetCount(), 1);
    delete table;
}

TEST_F(LckTablesTest, NamedTableByName) {
    LckNamedTable* table = new LckNamedTable;
    ASSERT_NE(table, nullptr);
    // "alpha" and "apple" share a bucket; so do 'A' (65) and 'U' (85).
    EXPECT_EQ(table->AddByName(&m_a, "alpha", 1, 0), 1);
    EXPECT_EQ(table->AddByName(&m_b, "apple", 2, 0), 1);
    EXPECT_EQ(table->AddByName(&m_c, "alpha", 3, 0), 0);
    EXPECT_EQ(table->AddByName(&m_c, nullptr, 3, 0), 0);
    EXPECT_EQ(table->AddByName(&m_c, "Up", 4, 5), 1);
    // Where char is signed, char(200) is -56, which would give a negative bucket index unless it
    // is first taken as unsigned.
    const char high[] = {char(200), 'x', '\0'};  // from character 128 on
    EXPECT_EQ(table->AddByName(&m_c, high, 6, 7), 1);
    EXPECT_EQ(table->GetCount(), 4);

    int32_t v1 = 0, v2 = 0;
    EXPECT_EQ(table->FindByName(high, &v1, &v2), &m_c);
    EXPECT_EQ(v1, 6);
    EXPECT_EQ(v2, 7);
    EXPECT_EQ(table->RemoveByName("alpha"), 1);
    EXPECT_EQ(table->FindByName("apple", &v1, nullptr), &m_b);
    EXPECT_EQ(v1, 2);
    EXPECT_EQ(table->RemoveByName("alpha"), 0);  // not in the table
    EXPECT_EQ(table->GetCount(), 3);
    v1 = -1;
    // "Ux" begins like the stored "Up", so this miss is decided by comparing whole names, and v1
    // stays as it was.
    EXPECT_EQ(table->FindByName("Ux", &v1, nullptr), nullptr);
    EXPECT_EQ(v1, -1);
    EXPECT_EQ(table->RemoveByName(high), 1);
    delete table;  // frees the remaining entries of both bucket sets
}

TEST_F(LckTablesTest, GlobalFormsUseTheDefaults) {
    ASSERT_NE(LckDefaultKeyList(), nullptr);
    ASSERT_NE(LckDefaultNamedTable(), nullptr);
    static const char kName[] = "STD_SHADER_DATA_BUFF";
    EXPECT_EQ(LckRegisterNamed(&m_a, kName, 0, 0), 1);
    EXPECT_EQ(LckRegisterNamed(&m_b, kName, 0, 0), 0);
    EXPECT_EQ(LckFindNamed(kName), &m_a);
    EXPECT_EQ(LckRemoveNamed(kName), 1);
    EXPECT_EQ(LckFindNamed(kName), nullptr);

    EXPECT_EQ(LckAddResource(&m_a, 0x1234, 9), 1);
    int32_t value = 0;
    EXPECT_EQ(LckFindResource(0x1234, &value), &m_a);
    EXPECT_EQ(value, 9);
    EXPECT_EQ(LckRemoveResource(0x1234), 1);
}

// A plain TEST, so no runtime scope is alive and there are no default tables. The global forms
// must then answer 0 or null and leave value at 4.
TEST(LckTablesNoRuntimeTest, GlobalFormsWithoutDefaultsDoNothing) {
    int a = 0;
    int32_t value = 4;
    EXPECT_EQ(LckAddResource(&a, 1, 2), 0);
    EXPECT_EQ(LckFindResource(1, &value), nullptr);
    EXPECT_EQ(value, 4);
    EXPECT_EQ(LckRegisterNamed(&a, "n", 0, 0), 0);
    EXPECT_EQ(LckFindNamed("n"), nullptr);
    EXPECT_EQ(LckRemoveNamed("n"), 0);
}

class SampleElement : public LckElement {
public:
    uint32_t GetTypeId() const override { return 0x53414D50u; }
    int32_t Read(const void* record) override { return record != nullptr ? 1 : 0; }
};

TEST_F(LckTablesTest, ElementsCarryTheirTag) {
    // Held through the base pointer, so the delete below needs a virtual destructor in LckElement.
    // The tag comes from the base and is separate from the type id that SampleElement gives.
    LckElement* e = new SampleElement;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetTag(), PlMakeTag("SPEB"));
    EXPECT_EQ(e->GetFlags(), 0);
    delete e;  // through the base
}

}  // namespace
