// End to end under Xvfb: the sample data's opening event of the first story
// mission is drawn off-screen into pass 0 (read back from its render
// texture) and its full-screen picture covers the window; play
// stays suspended until the event ends and runs again after.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "board/backup/backup_mgr.h"
#include "engine/effect_scene/scene_effect.h"
#include "engine/render_pass/render_pass_mgr.h"
#include "game/flow/ctrlgenerate/ctrl_generate.h"
#include "game/stage/entity/entity_loader.h"
#include "graphics/objects/texture/hy_texture.h"
#include "tests/game/stage/event/event_scene_fixture.h"
#include "tests/support/gl_graphics.h"
#include "tests/support/stage_set_up.h"
#include "tools/formats/sample_event_bank.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FFu;        // as read back: red highest
constexpr uint32_t kRedQuad = 0xFFFF0000u;    // as the quad takes it
constexpr int32_t kFirstMissionScene = 2;

bool Near(uint32_t a, uint32_t b, uint32_t tolerance) {
    for (int shift = 8; shift < 32; shift += 8) {
        const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        if (uint32_t(d < 0 ? -d : d) > tolerance) return false;
    }
    return true;
}

// The texels round the middle of pass 0's first render texture (3 x 3, RGBA
// bytes as one word, red highest): the window shows that picture scaled, so
// its middle pixel blends these where an edge crosses the middle.
std::vector<uint32_t> PassZeroMiddle() {
    HyTexSurface* texture = RenderPassMgr_GetTexture(TEventScene::kOffscreenPass);
    if (texture == nullptr || texture->GetGLName() == 0) return {0};
    const int size = TEventScene::kOffscreenSize;
    std::vector<uint8_t> pixels(size_t(size) * size * 4);
    glBindTexture(GL_TEXTURE_2D, texture->GetGLName());
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    std::vector<uint32_t> texels;
    for (int y = size / 2 - 1; y <= size / 2 + 1; ++y) {
        for (int x = size / 2 - 1; x <= size / 2 + 1; ++x) {
            const uint8_t* p = pixels.data() + (size_t(y) * size + x) * 4;
            texels.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        }
    }
    return texels;
}

// Whether each colour channel of `pixel` lies within those of `texels`, give
// or take `tolerance`.
bool WithinTexels(uint32_t pixel, const std::vector<uint32_t>& texels, int32_t tolerance) {
    for (int shift = 8; shift < 32; shift += 8) {
        int32_t lo = 255, hi = 0;
        for (const uint32_t t : texels) {
            const int32_t c = int32_t((t >> shift) & 0xFF);
            lo = c < lo ? c : lo;
            hi = c > hi ? c : hi;
        }
        const int32_t c = int32_t((pixel >> shift) & 0xFF);
        if (c < lo - tolerance || c > hi + tolerance) return false;
    }
    return true;
}

class EventOffscreenTest : public BackedEventSceneTest {
protected:
    // One game frame with a red quad over the game pass under everything:
    // the test's tasks, the game's frame, the middle of the window read from
    // the back buffer before the swap.
    uint32_t FramePixel(std::vector<uint32_t>* passZero = nullptr) {
        GameQuad(0.0f, 0.0f, float(kW), float(kH), kRedQuad);
        uint32_t pixel = 0;
        Frame([&] {
            m_spritePackets = RenderPassMgr_Get(RENDER_PASS_SPRITE)->PacketCount();
            AppFrame();
            pixel = GlGraphics::Pixel(kW / 2, kH / 2);
            if (passZero != nullptr) *passZero = PassZeroMiddle();
        });
        return pixel;
    }
    int32_t m_spritePackets = 0;  // queued in the sprite pass by the test's tasks
};

TEST_F(EventOffscreenTest, TheOpeningEventIsShownFullScreenWhilePlayStaysSuspended) {
    LoadBank(SAMPLE_EVENT_BANK);
    StageSetUp stage;
    auto* loader = new TEntityLoaderList(m_root, nullptr, 0);
    stage.Get()->loaderList = loader;
    stage.Install();
    const uint32_t before = FramePixel();
    ASSERT_TRUE(Near(before, kRed, 8)) << std::hex << before << ": the quad shows before the event";

    const SEventSetup setup = {nullptr, 0, 0, 0, 0, -1, 0};
    TEventScene* event = TEventScene::Create(m_root, 6, 0, 2, kFirstMissionScene, &setup, 1);
    ASSERT_EQ(event->IsOffscreen(), 1);
    ASSERT_NE(event->GetEffectA(), nullptr);
    EXPECT_NE(event->GetEffectC(), nullptr) << "the 2-D variant from the event's own bank";
    EXPECT_FLOAT_EQ(event->GetSkipTime(), 300.0f);
    EXPECT_EQ(TEventActor::GetActorCount(), 3);
    for (int32_t i = 0; i < 5; ++i) {
        std::vector<uint32_t> passZero;
        const uint32_t shown = FramePixel(&passZero);
        // The scene (its scenery from its camera) is drawn into pass 0, and
        // the picture of pass 0 is queued in the sprite pass and covers the
        // window; the 2-D variant draws in the sprite pass after it.
        const uint32_t middle = passZero[passZero.size() / 2];
        EXPECT_GT(((middle >> 24) & 0xFF) + ((middle >> 16) & 0xFF) + ((middle >> 8) & 0xFF), 45u)
            << "frame " << i << std::hex << " pass 0 " << middle << ": the scenery, not black";
        EXPECT_TRUE(WithinTexels(shown, passZero, 12))
            << "frame " << i << std::hex << " window " << shown << " pass 0 " << testing::PrintToString(passZero);
        EXPECT_FALSE(Near(shown, kRed, 8)) << "frame " << i << ": the picture covers the game pass";
        EXPECT_EQ(m_spritePackets, 2) << "frame " << i;
        EXPECT_NE(loader->GetFlags() & TCtrlGenerate::kStopBits, 0u) << "play stays suspended";
    }
    TEventScene::Stop(event);
    FramePixel();
    EXPECT_EQ(TEventScene::GetState(event), 1);
    EXPECT_EQ(loader->GetFlags() & TCtrlGenerate::kStopBits, 0u) << "play runs again";
    EXPECT_TRUE(Near(FramePixel(), kRed, 8)) << "the game pass shows after the end";
    EXPECT_EQ(m_spritePackets, 0) << "no picture after the end";
    event->Kill();
    m_tasks->DeleteKilled();
    stage.Get()->loaderList = nullptr;
}

}  // namespace
