// The picture a player sees through the prologue, which stands between a
// stage's result and the next stage while that stage loads: lit and moving.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tests/game/flow/prologue/prologue_fixture.h"

namespace {

// The window as the prologue's sprites paint it (1280 x 768, a cell per 8
// pixels): the quads of the recorded lists in the order drawn (the game lays
// the background, drawn last, over the layers), each quad's box in its vertex
// colour blended by its alpha over black.
class PlayerNeverWaits : public PrologueFixture {
protected:
    static constexpr int kCell = 8, kW = 1280 / kCell, kH = 768 / kCell;
    using Picture = std::vector<int>;  // r, g, b per cell

    Picture Paint() const {
        Picture p(size_t(kW * kH * 3), 0);
        for (auto l = m_recorder->lists.begin(); l != m_recorder->lists.end(); ++l) {
            for (const SprRecordedBatch& b : l->batches) {
                for (size_t q = 0; q + 3 < b.vertices.size(); q += 4) {
                    float x0 = b.vertices[q].x, x1 = x0, y0 = b.vertices[q].y, y1 = y0;
                    for (size_t k = q; k < q + 4; ++k) {
                        x0 = std::min(x0, b.vertices[k].x), x1 = std::max(x1, b.vertices[k].x);
                        y0 = std::min(y0, b.vertices[k].y), y1 = std::max(y1, b.vertices[k].y);
                    }
                    const uint32_t c = b.vertices[q].colour;
                    const int a = int(c >> 24), rgb[3] = {int(c >> 16) & 255, int(c >> 8) & 255, int(c) & 255};
                    for (int cy = std::max(0, int(y0) / kCell); cy < std::min(kH, int(y1) / kCell); ++cy) {
                        for (int cx = std::max(0, int(x0) / kCell); cx < std::min(kW, int(x1) / kCell); ++cx) {
                            int* px = &p[size_t((cy * kW + cx) * 3)];
                            for (int i = 0; i < 3; ++i) px[i] = (rgb[i] * a + px[i] * (255 - a)) / 255;
                        }
                    }
                }
            }
        }
        return p;
    }
    // Share of cells lit (a channel above 24).
    static double Lit(const Picture& p) {
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 3) n += (p[i] > 24 || p[i + 1] > 24 || p[i + 2] > 24) ? 1 : 0;
        return double(n) / double(kW * kH);
    }
    // Share of cells changed by more than 48 levels in a channel.
    static double Changed(const Picture& a, const Picture& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); i += 3) {
            bool moved = false;
            for (size_t k = i; k < i + 3; ++k) moved = moved || std::abs(a[k] - b[k]) > 48;
            n += moved ? 1 : 0;
        }
        return double(n) / double(kW * kH);
    }
};

// About 15 s at 60 frames a second: each second differs from the second
// before (the outside player takes a picture still for 10 s for a stall), and
// from the layers' start (the 200 frames before show the background alone)
// the picture is lit to its end. The sample art was a navy quad fading in
// from black over 600 frames under faint pieces.
TEST_F(PlayerNeverWaits, ThePrologueShowsALitMovingPictureToItsEnd) {
    Prologue::TRoot* p = Prologue::TRoot::Create(m_root);
    for (int i = 0; i < 50 && p->GetState() < 3; ++i) Frame();
    ASSERT_EQ(p->GetState(), 3);
    std::vector<Picture> seconds;
    std::vector<bool> layers;
    int frames = 0;
    for (; frames < 2000 && !Finished(p); ++frames) {
        m_recorder->lists.clear();
        Frame();
        if (frames % 60 == 0 && !Finished(p)) {
            seconds.push_back(Paint());
            layers.push_back(p->GetState() >= 4);
        }
    }
    ASSERT_TRUE(Finished(p));
    ASSERT_GE(seconds.size(), 10u) << frames << " frames";
    for (size_t s = 0; s < seconds.size(); ++s) {
        if (layers[s]) {
            EXPECT_GT(Lit(seconds[s]), 0.8) << "second " << s;
        }
        if (s > 0) {
            EXPECT_GT(Changed(seconds[s], seconds[s - 1]), 0.005) << "second " << s;
        }
    }
    p->Kill();
    Frame();
}

}  // namespace
