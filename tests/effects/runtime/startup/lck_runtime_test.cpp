// Start-up and shutdown: once each, the defaults made and the default view
// current, everything forgotten again at shutdown.
#include "effects/runtime/startup/lck_runtime.h"

#include <gtest/gtest.h>

#include "effects/base/heap/lck_heap.h"
#include "effects/base/object/lck_object.h"
#include "effects/base/table/lck_default_tables.h"
#include "effects/base/view/lck_view.h"
#include "framework/memory/address_reservation.h"

namespace {

TEST(LckRuntimeTest, StartUpMakesTheDefaultsOnceAndShutdownForgetsThem) {
    ASSERT_EQ(LckRuntimeIsInitialized(), 0);
    LckRuntimeShutdown();  // not started: nothing
    EXPECT_EQ(LckRuntimeIsInitialized(), 0);

    constexpr uint32_t kSize = 1u << 20;
    void* area = PlReservationAlloc(kSize, 64);
    ASSERT_NE(area, nullptr);
    LckRuntimeInit(area, kSize);
    ASSERT_EQ(LckRuntimeIsInitialized(), 1);
    LckHeap* heap = LckRuntimeHeapGet();
    LckView* view = LckDefaultView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LckGetCurrentView(), view);
    EXPECT_EQ(LckCurrentCamera(), view->GetCamera());
    EXPECT_EQ(view->GetLightCount(), 3);
    ASSERT_NE(LckDefaultKeyList(), nullptr);
    ASSERT_NE(LckDefaultNamedTable(), nullptr);
    EXPECT_EQ(LckHeapGetCurrent(), heap);

    // A second start-up changes nothing.
    LckKeyList* list = LckDefaultKeyList();
    LckRuntimeInit(area, kSize);
    EXPECT_EQ(LckRuntimeHeapGet(), heap);
    EXPECT_EQ(LckDefaultView(), view);
    EXPECT_EQ(LckDefaultKeyList(), list);

    LckRuntimeShutdown();
    EXPECT_EQ(LckRuntimeIsInitialized(), 0);
    EXPECT_EQ(LckRuntimeHeapGet(), nullptr);
    EXPECT_EQ(LckHeapGetCurrent(), nullptr);
    EXPECT_EQ(LckDefaultView(), nullptr);
    EXPECT_EQ(LckGetCurrentView(), nullptr);
    EXPECT_EQ(LckDefaultKeyList(), nullptr);
    EXPECT_EQ(LckDefaultNamedTable(), nullptr);
    EXPECT_EQ(new LckObject, nullptr);  // no heap any more

    // A block the heap refuses leaves the runtime stopped.
    LckRuntimeInit(area, 16);
    EXPECT_EQ(LckRuntimeIsInitialized(), 0);
    EXPECT_EQ(LckDefaultView(), nullptr);
    PlReservationFree(area);
}

}  // namespace
