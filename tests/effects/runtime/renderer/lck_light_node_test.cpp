// The light node: parallel and point lights fill the first free light record
// of the current view; other types and a full view add nothing.
#include "effects/runtime/renderer/lck_light_node.h"

#include <gtest/gtest.h>

#include "effects/base/view/lck_view.h"
#include "framework/core/address_word.h"
#include "graphics/lib/anim/qv_light_anim.h"
#include "tests/support/lck_runtime_scope.h"

namespace {

// The body holds i + 0.5 at word i, so a value found in a light record names the word it came
// from: 9.5 can come from word 9 alone. The entry's data word is set from the address of this
// object's own body, so a copied TestLight would still refer to the body of the one it was copied
// from.
struct TestLight {
    explicit TestLight(uint32_t type) {
        entry.type = type;
        for (int i = 0; i < 25; ++i) body[i] = float(i) + 0.5f;
        PlAddrWordSet(&entry.data, body);
    }
    // The node reads this light, held up to `bodyBytes` of its data.
    void Use(LckLightNode* node, size_t bodyBytes = sizeof body) const {
        node->light = &entry;
        // One range has to cover the entry and the held part of its body, so it starts at the
        // entry and ends bodyBytes into the body. This works because entry is declared before
        // body; swapping the two members would put the end before the start.
        node->lightData = {&entry, reinterpret_cast<const uint8_t*>(body) + bodyBytes};
    }
    QvLightEntry entry{};
    float body[25];
};

TEST(LckLightNodeTest, DataOutsideTheResourceAddsNothing) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckView* view = LckGetCurrentView();
    ASSERT_NE(view, nullptr);
    // The limits follow from the last body word a light needs. A parallel light reads up to word
    // 8, which ends at byte 9 * 4 = 36, so 35 cuts that word by one byte. A point light reads up
    // to word 10, ending at 11 * 4 = 44, so 40 leaves that word out.
    const struct {
        uint32_t type;
        size_t held;
        bool added;
    } cases[] = {{1, 36, true}, {1, 35, false}, {2, 44, true}, {2, 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " in " << c.held);
        view->ReleaseLights();
        TestLight light(c.type);
        LckLightNode node;
        light.Use(&node, c.held);
        node.Update();
        EXPECT_EQ(view->GetLight(0)->inUse, c.added ? 1 : 0);
    }
    // The entry itself outside.
    view->ReleaseLights();
    TestLight light(1);
    LckLightNode node;
    light.Use(&node);
    // Moving the start one byte into the entry leaves the whole body in range, so the refusal can
    // come from the entry check alone.
    node.lightData.begin = reinterpret_cast<const uint8_t*>(&light.entry) + 1;
    node.Update();
    EXPECT_EQ(view->GetLight(0)->inUse, 0);
    view->ReleaseLights();
}

TEST(LckLightNodeTest, ParallelAndPointFillFreeRecordsOthersNothing) {
    LckRuntimeScope runtime;
    ASSERT_TRUE(runtime.Ok());
    LckView* view = LckGetCurrentView();
    ASSERT_NE(view, nullptr);
    view->ReleaseLights();
    ASSERT_GE(view->GetLightCount(), 2);

    // Bit 0x40 beside type 2 still gives a point light, while bit 0x10000 beside the same 2 gives
    // nothing, so a test of the low bits alone would not be enough.
    TestLight parallel(1), point(0x40 | 2), other(0x10000 | 2), five(5);
    LckLightNode node;
    node.Update();  // no light: nothing
    EXPECT_EQ(view->GetLight(0)->inUse, 0);
    other.Use(&node);
    node.Update();
    EXPECT_EQ(view->GetLight(0)->inUse, 0) << "type 0x10002 adds nothing";
    five.Use(&node);
    node.Update();
    EXPECT_EQ(view->GetLight(0)->inUse, 0) << "type 5 adds nothing";

    parallel.Use(&node);
    node.Update();
    const LckLightRecord* first = view->GetLight(0);
    EXPECT_EQ(first->inUse, 1);
    EXPECT_EQ(first->kind, 0);
    // Data word i is body word i + 1, since body word 0 is not part of the record: data[0] is 1.5
    // and data[5] is 6.5.
    EXPECT_FLOAT_EQ(first->data[0], 1.5f) << "colour from body word 1";
    EXPECT_FLOAT_EQ(first->data[4], 5.5f);
    EXPECT_FLOAT_EQ(first->data[5], 6.5f) << "direction from body word 6";
    // Body word 9 holds 9.5, so a 0 here shows that the range was left out and not copied.
    EXPECT_FLOAT_EQ(first->data[8], 0.0f) << "no ranges for a parallel light";

    point.Use(&node);
    node.Update();
    const LckLightRecord* second = view->GetLight(1);
    EXPECT_EQ(second->inUse, 1);
    EXPECT_EQ(second->kind, 1);
    EXPECT_FLOAT_EQ(second->data[7], 8.5f);
    EXPECT_FLOAT_EQ(second->data[8], 9.5f);
    EXPECT_FLOAT_EQ(second->data[9], 10.5f);

    // Every record in use: the light is not added.
    for (int i = 0; i < 8 && view->FindFreeLight() != nullptr; ++i) node.Update();
    // The filling loop stops after 8 updates even if the node adds nothing, so a broken node fails
    // at this line instead of hanging the test.
    ASSERT_EQ(view->FindFreeLight(), nullptr);
    const int32_t last = view->GetLightCount() - 1;
    EXPECT_EQ(view->GetLight(last)->kind, 1);
    // The records from 1 on hold point lights of kind 1, so a parallel light written over one of
    // them would show up as kind 0. Record 0 is left out of the loop because it already holds the
    // first parallel light.
    parallel.Use(&node);
    node.Update();
    for (int32_t i = 1; i <= last; ++i) EXPECT_EQ(view->GetLight(i)->kind, 1) << i;
    view->ReleaseLights();
}

}  // namespace
