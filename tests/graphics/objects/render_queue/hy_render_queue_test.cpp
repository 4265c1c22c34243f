// The render queue: key order in both passes, pending entries, capacity and
// the pass rules of the node flags.
#include "graphics/objects/render_queue/hy_render_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// Nodes write here when drawn. It points at the running fixture's log, and a null pointer turns
// the noting off.
std::vector<std::string>* g_log = nullptr;

// Notes its name followed by the pass number, so A1 is a draw in the opaque pass and A2 one in the
// translucent pass. The log thus shows order and pass together.
class TestNode : public LckNode {
public:
    TestNode(std::string name, float depth) : m_name(std::move(name)), m_depth(depth) {}
    int32_t SetResource(LckElement*) override { return 0; }
    float GetViewDepth(const LckCamera*) const override { return m_depth; }
    void Draw(int32_t pass) override {
        if (g_log != nullptr) g_log->push_back(m_name + std::to_string(pass));
    }

private:
    std::string m_name;
    float m_depth;
};

// The effect runtime started for the queues made on its heap.
class QueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_runtime.Ok());
        // The context, state and effect mark are set through free functions and would otherwise
        // carry over from an earlier test.
        HyRenderQueueSetContext(nullptr);
        HyRenderQueueSetState(nullptr, nullptr, nullptr);
        HyRenderQueueSetEffectDraw(0);
        g_log = &m_log;
    }
    // The log dies with the fixture, so the pointer is dropped first.
    void TearDown() override { g_log = nullptr; }

    // Sorts and runs both passes as a draw-context execution does.
    std::vector<std::string> Run(HyRenderQueue* queue) {
        // Starts from an empty log, so a second run in the same test reports only its own draws.
        m_log.clear();
        queue->Sort(&m_camera);
        queue->DrawOpaque(0.0f, 1);
        queue->DrawTranslucent(0.0f, 0);
        return m_log;
    }

    // Declared first, so the runtime is built before the other members and destroyed after them.
    LckRuntimeScope m_runtime{1 << 20};
    LckCamera m_camera;
    std::vector<std::string> m_log;
};

using Log = std::vector<std::string>;

}  // namespace

// The first case trace: depths 10 and 2 give B, A in the opaque pass and A, B in the translucent
// one. In the second, B has the lower priority number and comes first in both passes, although its
// depth alone would put it last in the opaque pass.
TEST_F(QueueTest, OpaqueFrontToBackTranslucentBackToFrontPriorityFirst) {
    struct Case {
        const char* what;
        int32_t priorityA;
        float depthA;
        int32_t priorityB;
        float depthB;
        Log expected;
    };
    const Case cases[] = {
        {"nearer first, farther first", 127, 10.0f, 127, 2.0f, {"B1", "A1", "A2", "B2"}},
        {"priority 126 before 127 whatever the depth", 127, 2.0f, 126, 10.0f, {"B1", "A1", "B2", "A2"}},
        {"depths up to 1 below those above 1", 127, 1.5f, 127, 0.5f, {"B1", "A1", "A2", "B2"}},
        {"behind the camera below in front", 127, 0.25f, 127, -3.0f, {"B1", "A1", "A2", "B2"}},
    };
    for (const Case& c : cases) {
        HyRenderQueue* queue = new HyRenderQueue(8);
        ASSERT_NE(queue, nullptr);
        TestNode a("A", c.depthA), b("B", c.depthB);
        a.renderClass = b.renderClass = 2;  // as draw packets: once in each pass
        ASSERT_EQ(queue->Add(&a, 7, 2, c.priorityA), 1);
        ASSERT_EQ(queue->Add(&b, 7, 2, c.priorityB), 1);
        EXPECT_EQ(Run(queue), c.expected) << c.what;
        delete queue;
    }
}

// The depths include negative values, zero, fractions and large numbers, to cover the places where
// a sort key made from a float could put them in the wrong order.
TEST_F(QueueTest, ManyKeysSortByPriorityThenDepthInBothArrays) {
    const float depths[] = {-1000.0f, -5.0f, -1.0f, -0.5f, 0.0f, 0.25f, 0.5f, 1.0f, 1.5f, 2.0f, 10.0f, 4000.0f};
    // A fixed seed, and the output of this generator is set by the standard, so a failing index
    // can be reproduced anywhere.
    std::mt19937 random(7);
    HyRenderQueue* queue = new HyRenderQueue(600);
    std::vector<TestNode> nodes;
    // The queue keeps the addresses of the nodes. If the vector grew and moved them, the entries
    // already added would point at freed memory.
    nodes.reserve(600);
    struct Want {
        int32_t priority;
        float depth;
    };
    for (int i = 0; i < 600; ++i) {
        const float depth = depths[random() % 12];
        nodes.emplace_back("n", depth);
        // Four priorities and twelve depths over 600 entries give many equal keys as well as
        // different ones.
        queue->Add(&nodes.back(), 7, 2, 120 + int32_t(random() % 4));
    }
    queue->Sort(&m_camera);
    // Depth is asked from the node rather than decoded from the key, so the check does not depend
    // on how keys are built.
    auto depthOf = [](const HyRenderQueueEntry* e) { return e->node->GetViewDepth(nullptr); };
    for (int i = 1; i < 600; ++i) {
        const HyRenderQueueEntry* p = queue->FrontToBack()[i - 1];
        const HyRenderQueueEntry* q = queue->FrontToBack()[i];
        // Equal depths may come in either order, so the comparison allows them.
        ASSERT_TRUE(p->group < q->group || (p->group == q->group && depthOf(p) <= depthOf(q))) << i;
        p = queue->BackToFront()[i - 1];
        q = queue->BackToFront()[i];
        // Groups still rise in this array; only the depth order within a group is reversed.
        ASSERT_TRUE(p->group < q->group || (p->group == q->group && depthOf(p) >= depthOf(q))) << i;
    }
    delete queue;
}

TEST_F(QueueTest, AddsBeyondCapacityAndNullNodesAreRefused) {
    HyRenderQueue* queue = new HyRenderQueue(2);
    TestNode a("A", 1.0f), b("B", 2.0f), c("C", 3.0f);
    EXPECT_EQ(queue->Add(&a, 7, 2, 127), 1);
    // The refused null node uses up no place, as the next add still fits into a queue of two.
    EXPECT_EQ(queue->Add(nullptr, 7, 2, 127), 0);
    EXPECT_EQ(queue->AddDefault(&b), 1);
    EXPECT_EQ(queue->Add(&c, 7, 2, 127), 0);
    EXPECT_EQ(Run(queue), (Log{"A1", "B1"}));  // base class bit 0: opaque only
    delete queue;
}

// Pending entries wait outside the queue's capacity and are moved in by Sort, in the order they
// were added.
TEST_F(QueueTest, PendingEntriesJoinAtTheNextSortWhileThereIsRoom) {
    HyRenderQueue* queue = new HyRenderQueue(2);
    TestNode a("A", 5.0f), p("P", 1.0f), q("Q", 2.0f);
    ASSERT_EQ(queue->AddPending(&p, 7, 2, 127), 1);
    ASSERT_EQ(queue->AddPendingDefault(&q), 1);
    // Takes one of the two places. Sort can then move in P but not Q, and P at depth 1 is drawn
    // before A at depth 5.
    ASSERT_EQ(queue->Add(&a, 7, 2, 127), 1);
    EXPECT_EQ(Run(queue), (Log{"P1", "A1"}));  // room for one: Q keeps waiting
    EXPECT_EQ(queue->PendingCount(), 1);
    // Clear empties the queue but keeps what is waiting, so the next sort finds room for Q.
    queue->Clear();
    EXPECT_EQ(Run(queue), (Log{"Q1"}));
    EXPECT_EQ(queue->PendingCount(), 0);
    delete queue;
}

// The class bits decide which passes a node may take part in, and the render flags choose between
// them or join both parts in a single pass.
TEST_F(QueueTest, NodeFlagsChooseThePasses) {
    struct Case {
        uint8_t renderClass;
        uint32_t renderFlags;
        Log expected;
    };
    const Case cases[] = {
        {0x01, 0x00, {"N1"}},              // one pass by translucency: opaque
        {0x01, 0x08, {"N2"}},              // translucent
        {0x02, 0x00, {"N1", "N2"}},        // a draw packet: both passes
        {0x02, 0x20, {"N1", "N2"}},        // both parts together, in the opaque pass
        {0x02, 0x28, {"N1", "N2"}},        // both parts together, in the translucent pass
        {0x04, 0x00, {"N1"}},              // never translucent
        {0x08, 0x00, {"N2"}},              // never opaque
        {0x12, 0x00, {}},                  // never drawn
    };
    for (const Case& c : cases) {
        HyRenderQueue* queue = new HyRenderQueue(2);
        TestNode n("N", 1.0f);
        n.renderClass = c.renderClass;
        n.renderFlags = c.renderFlags;
        queue->Add(&n, 7, 2, 127);
        m_log.clear();
        queue->Sort(&m_camera);
        queue->DrawOpaque(0.0f, 1);
        // Three cases give the same log of N1 and N2, so the log alone cannot tell which pass made
        // the draws. Its length after the opaque pass can.
        const size_t opaque = m_log.size();
        queue->DrawTranslucent(0.0f, 0);
        EXPECT_EQ(m_log, c.expected) << int(c.renderClass) << " " << c.renderFlags;
        // Flag 0x08 moves the joined parts to the translucent pass, so the opaque pass draws
        // nothing.
        if (c.renderFlags == 0x28) {
            EXPECT_EQ(opaque, 0u);
        }
        // Both parts are drawn before the translucent pass starts, and that pass must not draw
        // them again.
        if (c.renderFlags == 0x20) {
            EXPECT_EQ(opaque, 2u);
        }
        delete queue;
    }
}

// Without a camera there is no depth to sort by. A at depth 9 would come after B at depth 1 in a
// sorted opaque pass, so A coming first shows that the order of adding was kept.
TEST_F(QueueTest, WithoutACameraThePassesKeepTheOrderOfAdding) {
    HyRenderQueue* queue = new HyRenderQueue(4);
    TestNode a("A", 9.0f), b("B", 1.0f);
    queue->Add(&a, 7, 2, 127);
    queue->Add(&b, 7, 2, 127);
    m_log.clear();
    queue->Sort(nullptr);
    queue->DrawOpaque(0.0f, 1);
    EXPECT_EQ(m_log, (Log{"A1", "B1"}));
    delete queue;
}
