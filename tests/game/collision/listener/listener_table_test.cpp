// Listener tables and links: registration into the lowest free entry, the
// full table, notification by key, and the clean-up on either side.
#include "game/collision/listener/listener_table.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/collision/listener/listener_link.h"

namespace {

struct Heard {
    int id;
    int32_t key;
    int32_t value;
};

// Records what it hears and counts attachments. Attach passes on to the base class, without which
// the link would not remember its table and could not clean up after itself.
class RecordingLink : public CListenerLink {
public:
    RecordingLink(int id, std::vector<Heard>* log) : m_id(id), m_log(log) {}
    void* Notify(int32_t key, int32_t value) override {
        m_log->push_back({m_id, key, value});
        return nullptr;
    }
    ListenerTable* Attach(ListenerTable* table) override {
        ++attaches;
        return CListenerLink::Attach(table);
    }
    int attaches = 0;

private:
    int m_id;
    std::vector<Heard>* m_log;
};

// Links reach back into the table when they die. They are locals of the tests and so are destroyed
// before the table and log held here.
class ListenerTableTest : public ::testing::Test {
protected:
    void SetUp() override { m_table.Init(); }
    std::unique_ptr<RecordingLink> Make(int id) {
        return std::make_unique<RecordingLink>(id, &m_log);
    }
    ListenerTable m_table;
    std::vector<Heard> m_log;
};

TEST_F(ListenerTableTest, TheSeventeenthListenerIsRefusedAndNeverHeard) {
    std::vector<std::unique_ptr<RecordingLink>> links;
    for (int i = 0; i < 17; ++i) links.push_back(Make(i));
    for (int i = 0; i < 16; ++i) {
        // Success is reported as the table's own address in integer form; a full table answers 16,
        // the number of entries.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(&m_table), m_table.Register(7, links[i].get()));
    }
    EXPECT_EQ(16u, m_table.Register(7, links[16].get()));
    // A refused link is never attached, so it has no table to clean up in later.
    EXPECT_EQ(0, links[16]->attaches);
    EXPECT_EQ(nullptr, links[16]->GetTable());
    m_table.Notify(7, 1);
    ASSERT_EQ(16u, m_log.size());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(i, m_log[i].id);  // index order
    // Destroying the links is enough to empty the table: each one clears its own entry.
    links.clear();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(nullptr, m_table.GetEntry(i).listener);
}

TEST_F(ListenerTableTest, ADestroyedListenersEntryIsTheNextOneFilled) {
    std::vector<std::unique_ptr<RecordingLink>> links;
    for (int i = 0; i < 6; ++i) {
        links.push_back(Make(i));
        m_table.Register(100 + i, links.back().get());
    }
    // This leaves a hole at entry 3 while 4 and 5 are taken. The next registration goes there and
    // not to entry 6, because the lowest free entry is filled first.
    links[3].reset();
    EXPECT_EQ(nullptr, m_table.GetEntry(3).listener);
    EXPECT_EQ(0, m_table.GetEntry(3).key);
    auto late = Make(9);
    m_table.Register(55, late.get());
    EXPECT_EQ(late.get(), m_table.GetEntry(3).listener);
    EXPECT_EQ(55, m_table.GetEntry(3).key);
}

// The entries are 0 = {5, a}, 1 = {6, b} and 2 = {5, b}. Key 5 reaches "a" and then "b", in order
// of index.
TEST_F(ListenerTableTest, NotifyReachesOnlyTheKeyAndUnregisterFormsClearTheirEntries) {
    auto a = Make(1), b = Make(2);
    m_table.Register(5, a.get());
    m_table.Register(6, b.get());
    m_table.Register(5, b.get());
    m_table.Notify(4, 0);
    EXPECT_TRUE(m_log.empty());
    m_table.Notify(5, 3);
    ASSERT_EQ(2u, m_log.size());
    EXPECT_EQ(1, m_log[0].id);
    EXPECT_EQ(2, m_log[1].id);
    EXPECT_EQ(3, m_log[1].value);

    // Key and listener must both match, so {6, b} and {5, a} stay.
    m_table.Unregister(5, b.get());  // only the {5, b} entry
    EXPECT_EQ(a.get(), m_table.GetEntry(0).listener);
    EXPECT_EQ(b.get(), m_table.GetEntry(1).listener);
    EXPECT_EQ(nullptr, m_table.GetEntry(2).listener);
    m_table.UnregisterKey(5);
    EXPECT_EQ(nullptr, m_table.GetEntry(0).listener);
    EXPECT_EQ(b.get(), m_table.GetEntry(1).listener);
    // The links were not told: they still remember the table.
    EXPECT_EQ(&m_table, a->GetTable());
}

TEST_F(ListenerTableTest, AfterDetachAllADestroyedLinkLeavesTheTableAlone) {
    auto a = Make(1), b = Make(2);
    m_table.Register(5, a.get());
    m_table.Register(5, b.get());
    // Cuts the tie from the links' side only: they forget the table, but the entries keep their
    // pointers.
    m_table.DetachAll();
    EXPECT_EQ(nullptr, a->GetTable());
    // From here entry 0 points to a freed link, so key 5 must not be notified any more. The checks
    // below only compare pointers.
    a.reset();
    // The entry still holds the (now dead) pointer: the table owner is going
    // away and the link no longer knows it.
    EXPECT_NE(nullptr, m_table.GetEntry(0).listener);
    EXPECT_EQ(b.get(), m_table.GetEntry(1).listener);
}

TEST_F(ListenerTableTest, ALinkEnteredTwiceFreesBothEntriesAndAFreeLinkTouchesNothing) {
    auto a = Make(1), other = Make(2);
    m_table.Register(5, a.get());
    m_table.Register(5, other.get());
    m_table.Register(8, a.get());
    // The dying link clears every entry that holds it, whatever the key: 0 with key 5 and 2 with
    // key 8. Entry 1 belongs to another link and stays.
    a.reset();
    EXPECT_EQ(nullptr, m_table.GetEntry(0).listener);
    EXPECT_EQ(other.get(), m_table.GetEntry(1).listener);
    EXPECT_EQ(nullptr, m_table.GetEntry(2).listener);
    Make(3).reset();  // never attached
    EXPECT_EQ(other.get(), m_table.GetEntry(1).listener);
}

}  // namespace
