// Texture animation modules on a quad leaf whose node records the calls:
// the resources, texture indices and cell rectangles shown frame by frame,
// the ends of non-looping sequences, events, and the leaf time scale.
#include "effects/modules/texture/lck_texture_modules.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/effects/modules/recording_node_rig.h"
#include "effects/modules/driver/lck_driver_blocks.h"
#include "tools/formats/effect_driver_blocks.h"

namespace {

// A quad leaf over resources 0.. of the given texture counts, all in list 1.
RigLeaf TexQuadOver(std::vector<int32_t> textures) {
    RigLeaf leaf;
    for (uint32_t i = 0; i < textures.size(); ++i) {
        leaf.resources.push_back({'t', float(textures[i])});
        leaf.lists[0].push_back(i);
    }
    return leaf;
}

// What the node shows after the frame's calls: resource index, texture
// index, cell of a 4 x 4 grid (from the last rectangle).
struct TexShown {
    // -1 means that no call has set the field yet, though a module may also send -1 as a texture
    // index.
    int32_t resource = -1;
    int32_t texture = -1;
    int32_t cell = -1;
};

// Folds one frame's calls into the state s handed in: a later call replaces an earlier one, and a
// field without a call keeps its old value. Modules that call only on a change can so be checked
// frame by frame.
TexShown TexApply(const NodeCallRig& rig, const std::vector<NodeCall>& calls, TexShown s) {
    for (const NodeCall& c : calls) {
        if (c.op == "SetResource") {
            // Turns the pointer back into an index by searching the first eight resources. A null
            // or unlisted resource finds no match and leaves the previous index standing.
            for (uint32_t i = 0; i < 8; ++i) {
                if (c.resource != nullptr && c.resource == rig.Resource(i)) {
                    s.resource = int32_t(i);
                    break;
                }
            }
        }
        if (c.op == "SetTextureIndex") s.texture = int32_t(c.values[0]);
        // values[1] is the left edge and values[2] the top; the 0.5 rounds to the nearest grid
        // line. Left 0.5 and top 0.75 give column 2, row 3, so cell 14. The leaf's own rectangle
        // passes through here too, until the module's later one replaces it.
        if (c.op == "SetTexRect") s.cell = int32_t(c.values[2] * 4.0f + 0.5f) * 4 + int32_t(c.values[1] * 4.0f + 0.5f);
    }
    return s;
}

// The node's state after each of n frames.
std::vector<TexShown> TexRun(NodeCallRig& rig, int n, float step = 1.0f) {
    std::vector<TexShown> out;
    TexShown s;
    for (int i = 0; i < n; ++i) {
        s = TexApply(rig, rig.Frame(step), s);
        out.push_back(s);
    }
    return out;
}

std::vector<int32_t> TexResources(const std::vector<TexShown>& v) {
    std::vector<int32_t> r;
    for (const TexShown& s : v) r.push_back(s.resource);
    return r;
}
std::vector<int32_t> TexCells(const std::vector<TexShown>& v) {
    std::vector<int32_t> r;
    for (const TexShown& s : v) r.push_back(s.cell);
    return r;
}

// Nothing ties Key to the type number, so the caller must pair them: here 255 takes LckFlipKey,
// 250 LckFlipTextureKey and 251 LckFlipCellKey.
template <class Key>
EffectModuleDesc TexFlipBook(uint32_t type, const std::vector<Key>& keys, uint32_t loop, uint32_t startMode = 0) {
    return EffectKeyedModule(type, LckFlipBookStartBlock{{{}, loop}, startMode}, keys);
}

TEST(LckTextureTest, AFlipBookShowsEachResourceForItsDurationAndStopsOnTheLast) {
    const std::vector<LckFlipKey> keys = {{5.0f, 0}, {5.0f, 1}, {0.0f, 2}};
    NodeCallRig rig({TexFlipBook(255, keys, 0)}, TexQuadOver({1, 1, 1}));
    ASSERT_NE(rig.node, nullptr);
    // At one time unit a frame the two keys of 5 fill frames 0 to 4 and 5 to 9; the key without
    // duration is then held from frame 10 on.
    const std::vector<int32_t> want = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(TexResources(TexRun(rig, 13)), want);
    // Finished and stopped are separate states: finished means the last key was reached, stopped
    // that the module gave up on its data.
    EXPECT_TRUE(rig.As<LckModMTLA255>()->IsFinished());
    EXPECT_FALSE(rig.As<LckModMTLA255>()->IsStopped());

    NodeCallRig looping({TexFlipBook(255, std::vector<LckFlipKey>{{2.0f, 1}, {1.0f, 0}}, 1)}, TexQuadOver({1, 1}));
    EXPECT_EQ(TexResources(TexRun(looping, 7)), (std::vector<int32_t>{1, 1, 0, 1, 1, 0, 1}));
}

TEST(LckTextureTest, KeysWithoutTimeOrResourcesDisableTheFlipBook) {
    // A full cycle of keys without duration.
    NodeCallRig zero({TexFlipBook(255, std::vector<LckFlipKey>{{0.0f, 0}, {-3.0f, 1}}, 1)}, TexQuadOver({1, 1}));
    // The loop would pass over such keys without using up any time, so the module has to stop
    // instead of looking for the next key for ever; -3 counts like 0.
    TexRun(zero, 2);
    EXPECT_TRUE(zero.As<LckModMTLA255>()->IsStopped());
    // A resource outside the list, and a texture beyond the resource's.
    NodeCallRig missing({TexFlipBook(255, std::vector<LckFlipKey>{{1.0f, 4}}, 1)}, TexQuadOver({1}));
    EXPECT_EQ(missing.Frame().size(), 1u);  // the leaf's own rectangle only
    EXPECT_TRUE(missing.As<LckModMTLA255>()->IsStopped());
    NodeCallRig texture({TexFlipBook(250, std::vector<LckFlipTextureKey>{{{1.0f, 0}, 2}}, 1)}, TexQuadOver({2}));
    EXPECT_EQ(texture.Frame().size(), 1u);
    EXPECT_TRUE(texture.As<LckModMTSA250>()->IsStopped());
    // An empty list.
    NodeCallRig empty({TexFlipBook(250, std::vector<LckFlipTextureKey>{}, 1)}, TexQuadOver({1}));
    // Checked before any frame runs: an empty list stops the module while it is being set up.
    EXPECT_TRUE(empty.As<LckModMTSA250>()->IsStopped());
}

TEST(LckTextureTest, TextureKeysAndCellKeysSetTheNodeInTheirOrder) {
    NodeCallRig textures({TexFlipBook(250, std::vector<LckFlipTextureKey>{{{1.0f, 1}, 2}}, 1)}, TexQuadOver({1, 3}));
    const std::vector<NodeCall> a = textures.Frame();
    ASSERT_EQ(a.size(), 3u);  // the leaf's own rectangle first
    EXPECT_EQ(a[1].op, "SetResource");
    EXPECT_EQ(a[1].resource, textures.Resource(1));
    EXPECT_EQ(a[2].op, "SetTextureIndex");
    EXPECT_EQ(a[2].values[0], 2.0f);

    struct Case {
        int32_t columns, rows, cell;
        float rect[4];
    };
    // The column is cell % columns and the row cell / columns; rows of 0 take the column count.
    // Cell 6 with 4 and 0 is column 2, row 1, so the rectangle starts at (0.5, 0.25). The cell is
    // not limited to the grid: cell 2 of a 1 x 1 grid has its top edge at 2.
    const Case cases[] = {
        {4, 0, 6, {0.5f, 0.25f, 0.75f, 0.5f}},
        {4, 2, 5, {0.25f, 0.5f, 0.5f, 1.0f}},
        {0, 0, 2, {0.0f, 2.0f, 1.0f, 3.0f}},  // no columns: one
        {2, 4, 3, {0.5f, 0.25f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        const LckFlipCellKey key = {{{1.0f, 0}, 1}, c.columns, c.rows, c.cell};
        NodeCallRig cells({TexFlipBook(251, std::vector<LckFlipCellKey>{key}, 0)}, TexQuadOver({2}));
        for (int frame = 0; frame < 3; ++frame) {  // every frame, also once finished
            const std::vector<NodeCall> calls = cells.Frame();
            // The leaf writes its rectangle every frame, so the module must write its own after it
            // each time or the cell would be lost. Texture and resource are sent once, in the
            // reverse of the order type 250 uses.
            const std::vector<std::string> order = frame == 0 ? std::vector<std::string>{"SetTexRect", "SetTextureIndex", "SetResource", "SetTexRect"}
                                                              : std::vector<std::string>{"SetTexRect", "SetTexRect"};
            ASSERT_EQ(calls.size(), order.size()) << c.cell << " frame " << frame;
            for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(calls[i].op, order[i]);
            for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(calls.back().values[1 + i], c.rect[i]) << c.cell;
        }
        EXPECT_TRUE(cells.As<LckModMTPA251>()->IsFinished());
    }
}

// One time unit per cell on a grid of 4 columns, with rows 0 taken as 4, so cells 0 to 15;
// resource 0, texture 1. Users therefore need a resource with at least two textures.
LckCellRangeBlock CellRange(int32_t first, int32_t last, uint32_t loop, uint32_t direction, uint32_t startMode = 0) {
    return {1.0f, 4, 0, 0, 1, first, last, loop, direction, startMode};
}

TEST(LckTextureTest, ACellRangeWalksTheGridByItsDirection) {
    struct Case {
        LckCellRangeBlock block;
        std::vector<int32_t> cells;
    };
    // Steps are taken modulo 16, so a range may run over the end of the grid: 14 to 1 forward is
    // 14, 15, 0, 1, and 1 to 14 backward is its reverse. Looping returns to the first cell of the
    // range, not to cell 0.
    const Case cases[] = {
        {CellRange(14, 1, 1, 0), {14, 15, 0, 1, 14, 15, 0}},
        {CellRange(1, 14, 1, 1), {1, 0, 15, 14, 1, 0, 15}},
        {CellRange(2, 5, 1, 0), {2, 3, 4, 5, 2, 3, 4}},
        {CellRange(5, 2, 1, 1), {5, 4, 3, 2, 5, 4, 3}},
        {CellRange(2, 4, 0, 0), {2, 3, 4, 4, 4, 4, 4}},   // ends on the last cell
        {CellRange(14, 1, 0, 0), {14, 15, 0, 1, 1, 1, 1}},
        {CellRange(4, 2, 0, 1), {4, 3, 2, 2, 2, 2, 2}},
        {CellRange(2, 4, 1, 7), {2, 3, 4, 2, 3, 4, 2}},   // another direction: forward
        {CellRange(9, 9, 1, 0, 1), {9, 9, 9, 9, 9, 9, 9}},  // one cell, random start
    };
    for (const Case& c : cases) {
        NodeCallRig rig({EffectBlockModule(254, c.block)}, TexQuadOver({2}));
        EXPECT_EQ(TexCells(TexRun(rig, 7)), c.cells) << c.block.first << " to " << c.block.last << " dir " << c.block.direction;
    }
    // Random starts stay inside the range as walked.
    for (int i = 0; i < 20; ++i) {
        // Cell() is read below before any frame, so this looks at the start pick itself.
        NodeCallRig rig({EffectBlockModule(254, CellRange(14, 1, 1, 0, 1))}, TexQuadOver({2}));
        const int32_t cell = rig.As<LckModMTPE254>()->Cell();
        EXPECT_TRUE(cell >= 14 || cell <= 1) << cell;
    }
}

TEST(LckTextureTest, ACellRangeOutsideItsGridOrTextureIsDisabled) {
    // The fields are time per cell, columns, rows, resource, texture, first, last, loop, direction
    // and start mode. The leaf has one resource of two textures.
    const LckCellRangeBlock bad[] = {
        {1.0f, 4, 0, 0, 1, 16, 1, 1, 0, 0},      // first beyond the cells
        {1.0f, 4, 0, 1, 1, 0, 1, 1, 0, 0},       // no resource 1
        {1.0f, 4, 0, 0, 2, 0, 1, 1, 0, 0},       // texture 2 of two
        {0.00001f, 4, 0, 0, 1, 0, 1, 1, 0, 0},   // too short a time
        {1.0f, 0, 0, 0, 1, 0, 1, 1, 0, 0},       // one cell: cell 1 outside
    };
    for (const LckCellRangeBlock& b : bad) {
        NodeCallRig rig({EffectBlockModule(254, b)}, TexQuadOver({2}));
        EXPECT_TRUE(rig.As<LckModMTPE254>()->IsStopped());
        EXPECT_EQ(rig.Frame().size(), 1u);  // the leaf's rectangle only
    }
}

TEST(LckTextureTest, ARangeOfTexturesStepsOncePerUpdateAtMost) {
    // Reads as time, first resource and texture, last resource and texture, loop, start mode: from
    // (0, 1) to (1, 1).
    const LckTextureRangeBlock block = {1.0f, 0, 1, 1, 1, 1, 0};
    NodeCallRig rig({EffectBlockModule(253, block)}, TexQuadOver({3, 2}));
    const std::vector<TexShown> shown = TexRun(rig, 6, 3.0f);
    // Each update of 3 covers three texture times but moves one place. After texture 2 of resource
    // 0 comes texture 0 of resource 1, and the loop returns to (0, 1), where the range starts.
    const int32_t want[6][2] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {0, 1}, {0, 2}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(shown[i].resource, want[i][0]) << i;
        EXPECT_EQ(shown[i].texture, want[i][1]) << i;
    }
    // Without the loop it ends on the last texture.
    NodeCallRig once({EffectBlockModule(253, LckTextureRangeBlock{2.0f, 0, 1, 1, 0, 0, 0})}, TexQuadOver({3, 2}));
    // (0, 1), (0, 2) and (1, 0) at two frames each take six frames; the other four show that the
    // end holds.
    const std::vector<TexShown> steps = TexRun(once, 10);
    EXPECT_EQ(steps.back().resource, 1);
    EXPECT_EQ(steps.back().texture, 0);
    EXPECT_TRUE(once.As<LckModMTAE253>()->IsFinished());
    // A random start whose last texture is 0 takes texture 0.
    NodeCallRig random({EffectBlockModule(253, LckTextureRangeBlock{1.0f, 1, 0, 1, 0, 1, 1})}, TexQuadOver({3, 2}));
    EXPECT_EQ(random.As<LckModMTAE253>()->TextureIndex(), 0);
    EXPECT_FALSE(random.As<LckModMTAE253>()->IsStopped());
    // Last before first.
    NodeCallRig reversed({EffectBlockModule(253, LckTextureRangeBlock{1.0f, 1, 0, 0, 0, 1, 0})}, TexQuadOver({3, 2}));
    EXPECT_TRUE(reversed.As<LckModMTAE253>()->IsStopped());
}

TEST(LckTextureTest, ASelectionIsShownEveryFrameAndSwitchedByEvents) {
    EffectBlockWriter w;
    w.Put(LckTexturePickBlock{1, 0, 2, 0});
    NodeCallRig rig({w.Module(256)}, TexQuadOver({2, 3}));
    TexShown s = TexApply(rig, rig.Frame(), {});
    EXPECT_EQ(s.resource, 1);
    EXPECT_EQ(s.texture, 2);
    struct Case {
        int32_t a;
        uint32_t b;
        int32_t resource, texture;
    };
    // a picks the resource and b the texture. A resource outside the list falls back to 0, a
    // texture outside its resource to -1, and the module goes on answering events. In the second
    // case the texture goes from 1 to -1, so the -1 was really sent.
    const Case cases[] = {{5, 1, 0, 1}, {1, 7, 1, -1}, {-1, 0, 0, 0}, {1, 0xFFFFFFFFu, 1, -1}, {0, 2, 0, -1}};
    for (const Case& c : cases) {
        rig.Leaf()->DispatchEvent(0, c.a, c.b);
        s = TexApply(rig, rig.Frame(), s);
        EXPECT_EQ(s.resource, c.resource) << c.a;
        EXPECT_EQ(s.texture, c.texture) << c.a;
    }
    // A random pick below 0 takes 0; a texture beyond the resource disables.
    NodeCallRig below({EffectBlockModule(256, LckTexturePickBlock{-4, 1, -2, 1})}, TexQuadOver({2}));
    s = TexApply(below, below.Frame(), {});
    EXPECT_EQ(s.resource, 0);
    EXPECT_EQ(s.texture, 0);
    NodeCallRig beyond({EffectBlockModule(256, LckTexturePickBlock{0, 0, 2, 0})}, TexQuadOver({2}));
    EXPECT_EQ(beyond.Frame().size(), 1u);
    EXPECT_TRUE(beyond.As<LckModMTXS256>()->IsStopped());
}

TEST(LckTextureTest, TheLeafTimeScaleIsTheSumOfItsDrivers) {
    struct Case {
        std::vector<float> drivers;
        bool set;
        float scale;
    };
    // No drivers give a sum of 0, which is still applied as a scale of 0. A negative sum, here
    // -0.5, is not applied: the flag stays clear and the scale is 1.
    const Case cases[] = {{{0.5f, 0.25f}, true, 0.75f}, {{}, true, 0.0f}, {{0.5f, -1.0f}, false, 1.0f}};
    for (const Case& c : cases) {
        std::vector<EffectModuleDesc> modules;
        for (float v : c.drivers) modules.push_back(EffectDriverModule(700, LckDriverConstBlock{{}, v}, {0}));
        modules.push_back(EffectBlockModule(650, uint32_t(0)));
        NodeCallRig rig(modules, TexQuadOver({1}));
        for (int frame = 0; frame < 2; ++frame) {  // the sum starts again every step
            rig.Frame();
            const LckRenderSlot& slot = rig.Leaf()->slot;
            EXPECT_EQ((slot.flags & LCK_LEAF_TIME_SCALED) != 0, c.set) << c.drivers.size();
            EXPECT_FLOAT_EQ(slot.timeScale, c.scale) << c.drivers.size();
        }
    }
}

}  // namespace
