// The render queue's depth clear under Xvfb: between priority groups only.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "effects/runtime/view/lck_view.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "tests/support/gl_graphics.h"

namespace {

// Notes the depth it finds, then leaves 0.25 behind.
class DepthNode : public LckNode {
public:
    explicit DepthNode(std::vector<float>* seen) : m_seen(seen) { renderClass = 0x04; }
    int32_t SetResource(LckElement*) override { return 0; }
    float GetViewDepth(const LckCamera*) const override { return 1.0f; }
    void Draw(int32_t) override {
        float depth = -1.0f;
        glReadPixels(0, 0, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        m_seen->push_back(depth);
        glClearDepth(0.25);
        glClear(GL_DEPTH_BUFFER_BIT);
    }

private:
    std::vector<float>* m_seen;
};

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
    queue->Add(&a, 7, 2, 126);
    queue->Add(&b, 7, 2, 127);
    queue->Add(&c, 7, 2, 127);
    LckCamera camera;
    queue->Sort(&camera);
    queue->SetDepthClear(1);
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
