// The game frame under Xvfb with a quad leaf whose texture is a 4 x 4 grid
// of cells, each its own colour, stepped through by the cell-range module
// (254, one cell a frame, looping): the colour at the quad's centre is the
// colour of the frame's cell.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effects/modules/texture/lck_texture_blocks.h"
#include "tests/effects/modules/module_picture_fixture.h"
#include "tools/formats/effect_block_writer.h"
#include "tools/formats/grid_texture.h"

namespace {

uint32_t CellColour(uint32_t n) { return (n & 3) * 0x55u << 16 | (n >> 2) * 0x55u << 8 | 0x80u; }

class TexturePicture : public ModulePictureTest {
protected:
    void SetUp() override {
        GameFrameTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        EffectLeafDesc leaf = PlayLeaf({});
        leaf.record.kind8Param1 = 0.5f;
        leaf.record.kind8Param2 = 0.5f;
        leaf.resourceLists[0] = {0};
        leaf.groups[0].modules.push_back(EffectBlockModule(254, LckCellRangeBlock{1.0f, 4, 0, 0, 0, 0, 15, 1, 0, 0}));
        Play(PlayEffect({PlayEmitter({leaf})}), 0xFF, 0xFF, 0xFF);
        if (HasFatalFailure()) return;
        // The grid in place of the fixture's one-colour texture.
        std::vector<uint32_t> colours;
        for (uint32_t n = 0; n < 16; ++n) colours.push_back(CellColour(n));
        m_grid = std::make_unique<BankBytes>(WriteEffectResources({{"DDS ", 0, GridDds(4, 4, 4, colours), 0, true}}));
        m_set->ReleaseGeneration(0, 1);
        ASSERT_NE(m_set->BindResources(m_grid->Data(), m_grid->Size()), 0u);
    }
    std::unique_ptr<BankBytes> m_grid;
};

bool NearColour(uint32_t rgba, uint32_t rgb) {
    const auto near = [](uint32_t v, uint32_t want) { return v + 12 >= want && v <= want + 12; };
    return near(rgba >> 24, rgb >> 16 & 0xFF) && near(rgba >> 16 & 0xFF, rgb >> 8 & 0xFF) &&
           near(rgba >> 8 & 0xFF, rgb & 0xFF);
}

TEST_F(TexturePicture, EachFrameShowsItsCellOfTheGrid) {
    for (uint32_t frame = 1; frame <= 20; ++frame) {
        const bool chosen = frame == 1 || frame == 6 || frame == 16 || frame == 17 || frame == 20;
        if (!chosen) {
            Frame({});
            continue;
        }
        const std::vector<uint32_t> p = Frame({{0.0f, 0.0f}});
        const uint32_t cell = (frame - 1) % 16;
        EXPECT_TRUE(NearColour(p[0], CellColour(cell))) << "frame " << frame << std::hex << " " << p[0];
    }
}

}  // namespace
