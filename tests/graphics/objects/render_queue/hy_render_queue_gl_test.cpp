// The render queue under Xvfb: the depth clear between priority groups only,
// and the registered mark that effect drawing begins.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/support/gl_graphics.h"

namespace {

// Notes the depth it finds, then leaves 0.25 behind.
class DepthNode : public LckNode {
public:
    // Render class 4 is drawn in the opaque pass only, so each node notes exactly one depth per
    // run.
    explicit DepthNode(std::vector<float>* seen) : m_seen(seen) { renderClass = 0x04; }
    int32_t SetResource(LckElement*) override { return 0; }
    // The same depth for every node, so only priority and order of adding can decide the sequence.
    float GetViewDepth(const LckCamera*) const override { return 1.0f; }
    void Draw(int32_t) override {
        // A value the depth buffer cannot hold, so a read that failed would not look like a
        // result.
        float depth = -1.0f;
        glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        m_seen->push_back(depth);
        // This also changes GL's clear value. The queue therefore has to set 1.0 itself before its
        // own clear, or the next group would find 0.25.
        glClearDepth(0.25);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

private:
    std::vector<float>* m_seen;
};

// Notes its name when drawn.
class NamedNode : public LckNode {
public:
    NamedNode(char name, std::vector<char>* log) : m_name(name), m_log(log) { renderClass = 0x04; }
    int32_t SetResource(LckElement*) override { return 0; }
    float GetViewDepth(const LckCamera*) const override { return 1.0f; }
    void Draw(int32_t) override { m_log->push_back(m_name); }

private:
    char m_name;
    std::vector<char>* m_log;
};

// The registered function takes no arguments, so it reaches the log through this pointer, which
// must be set before a queue draws with the function registered.
std::vector<char>* g_drawLog = nullptr;
void NoteEffectDrawingBegins() { g_drawLog->push_back('+'); }

}  // namespace

TEST(HyRenderQueueGl, TheDepthClearComesBetweenPriorityGroupsOnly) {
    GlGraphics gl(16, 16);
    REQUIRE_GL_GRAPHICS(gl);
    HyRenderQueueSetContext(nullptr);
    HyRenderQueueSetEffectDraw(0);
    std::vector<float> seen;
    DepthNode a(&seen), b(&seen), c(&seen);
    HyRenderQueue* queue = new HyRenderQueue(4);
    ASSERT_NE(queue, nullptr);
    // One entry in group 126 and two in 127 give one change of group and one pair without a
    // change.
    queue->Add(&a, 7, 2, 126);
    queue->Add(&b, 7, 2, 127);
    queue->Add(&c, 7, 2, 127);
    LckCamera camera;
    queue->Sort(&camera);
    queue->SetDepthClear(1);
    // glClear obeys the scissor rectangle; left on, it could keep the pixel that the nodes read
    // from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glClearDepth(0.5);
    glClear(GL_DEPTH_BUFFER_BIT);
    queue->DrawOpaque(0.0f, 1);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 0.5f, 0.01f);   // not before the first entry
    EXPECT_NEAR(seen[1], 1.0f, 0.01f);   // 126 -> 127: cleared
    EXPECT_NEAR(seen[2], 0.25f, 0.01f);  // same group: kept
    delete queue;
}

// Consecutive effect entries share one begin call. An ordinary entry ends the run, so the next
// effect entry needs a new call.
TEST(HyRenderQueueGl, EffectDrawingBeginsOnceBeforeEachRunOfEffectEntries) {
    GlGraphics gl(16, 16);
    REQUIRE_GL_GRAPHICS(gl);
    // The registration is global, so it is put back at the end.
    const HyEffectDrawing saved = HyGetEffectDrawing();
    std::vector<char> log;
    g_drawLog = &log;
    HyRenderQueueSetContext(nullptr);
    NamedNode p('p', &log), a('a', &log), b('b', &log), c('c', &log), d('d', &log);
    HyRenderQueue* queue = new HyRenderQueue(5);
    ASSERT_NE(queue, nullptr);
    // Drawn in priority order p, a, b, c, d; a, b and d are effect draws.
    const struct {
        NamedNode* node;
        int32_t effectDraw;
    } entries[] = {{&p, 0}, {&a, 1}, {&b, 1}, {&c, 0}, {&d, 1}};
    int32_t priority = 120;
    for (const auto& e : entries) {
        // The mark is taken when an entry is added, not when it is drawn: it is set before each
        // add and is back at 0 by the time the queue draws.
        HyRenderQueueSetEffectDraw(e.effectDraw);
        // Rising priorities from 120 to 124 fix the drawing order, since all depths are equal.
        queue->Add(e.node, 7, 2, priority++);
    }
    HyRenderQueueSetEffectDraw(0);
    LckCamera camera;
    queue->Sort(&camera);
    HySetEffectDrawing({nullptr, nullptr, NoteEffectDrawingBegins});
    queue->DrawOpaque(0.0f, 1);
    // One plus sign before a and b together, none before c, and another before d.
    EXPECT_EQ(std::string(log.begin(), log.end()), "p+abc+d");
    log.clear();
    // Drawn entries are marked as done for the pass; without clearing the mark the second run
    // would draw nothing.
    queue->ClearDone(HY_QUEUE_DONE_OPAQUE);
    HySetEffectDrawing({});
    queue->DrawOpaque(0.0f, 1);
    EXPECT_EQ(std::string(log.begin(), log.end()), "pabcd") << "nothing registered: drawn all the same";
    HySetEffectDrawing(saved);
    // The log is a local vector, so the global pointer must not outlive it.
    g_drawLog = nullptr;
    delete queue;
}
