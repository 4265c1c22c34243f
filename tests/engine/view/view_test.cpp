// Views: the pointer against the window's edges, the pass table's bindings
// and its release, the pads' rebuild and the input-view table's entries.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include "engine/view/pass_view_table.h"
#include "engine/view/pointer_view.h"
#include "engine/view/view_mgr.h"
#include "framework/app/screen_mode.h"
#include "framework/input/mouse_server.h"
#include "framework/input/pad_client.h"
#include "framework/input/pad_server.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/screen/hy_screen.h"
#include "tests/support/input_servers.h"

namespace {

// Sends one hand-made button event to the mouse server. The ASSERT leaves just this helper, so a
// test goes on after a refused event with the failure recorded.
void FeedButton(int type, unsigned button) {
    XEvent e{};
    e.xbutton.type = type;
    e.xbutton.button = button;
    ASSERT_EQ(PlMouseHandleEvent(&e), 0);
}

// Screen mode 1 (640 x 480), pad and mouse servers without devices.
class ViewTest : public ::testing::Test {
protected:
    // The servers come up before the views because ViewMgr_Create looks for them: a pointer made
    // with no mouse server has present 0 and no client.
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        m_servers.Start();
        // A fatal failure inside a called function ends that function alone, so it is checked here
        // to keep views from being built on half-started servers.
        ASSERT_FALSE(HasFatalFailure());
        ViewMgr_Create();
    }
    void TearDown() override {
        ViewMgr_Release();
        m_servers.Stop();
    }
    static PlPad* Pad(int32_t n) { return static_cast<PlPad*>(ViewMgr_GetPlayerView(n)); }

    InputServers m_servers;
};

TEST_F(ViewTest, PointerOnScreenOnlyInsideTheWindow) {
    PointerView* pointer = ViewMgr_GetPointer();
    ASSERT_NE(pointer, nullptr);
    ASSERT_EQ(pointer->present, 1);
    EXPECT_EQ(ViewMgr_GetPlayerView(VIEW_POINTER), pointer);
    struct Step {
        int32_t x, y;
        int32_t onScreen;
        float storedX, storedY;
    } steps[] = {
        {639, 479, 1, 639.0f, 479.0f},  // W - 1, H - 1
        {640, 100, 0, 639.0f, 479.0f},  // x = W: off, the last position kept
        {100, 480, 0, 639.0f, 479.0f},  // y = H
        {-1, 5, 0, 639.0f, 479.0f},
        {0, 0, 1, 0.0f, 0.0f},
    };
    // The steps build on each other: the three off-screen rows expect 639, 479 because the first
    // row stored it.
    for (const Step& s : steps) {
        pointer->mouse->SetPosition(s.x, s.y, 0);
        ViewMgr_UpdateAll();
        EXPECT_EQ(pointer->onScreen, s.onScreen) << s.x << ", " << s.y;
        QvVector4 position;
        PointerView_GetPosition(pointer, &position);
        EXPECT_EQ(position.x, s.storedX);
        EXPECT_EQ(position.y, s.storedY);
    }
    EXPECT_EQ(pointer->previous.x, 639.0f);  // the position of the update before
}

TEST_F(ViewTest, PointerButtonsFollowTheMouseClient) {
    PointerView* pointer = ViewMgr_GetPointer();
    ASSERT_EQ(PlMouseServerExecute(), 1);  // the server's quiet first step
    FeedButton(ButtonPress, 3);  // right: button 1
    // A fed event reaches the view in two steps: the server takes it in with Execute, then the
    // view update reads it.
    ASSERT_EQ(PlMouseServerExecute(), 1);
    ViewMgr_UpdateAll();
    // held is a bit mask by button index, and button 1 is bit 1, so the value is 2.
    EXPECT_EQ(pointer->held, 2);
    EXPECT_EQ(PointerView_IsPressed(pointer, 1), 1);
    EXPECT_EQ(PointerView_IsPressed(pointer, 0), 0);
    // The query takes the index, not X's button number, so 3 finds nothing held.
    EXPECT_EQ(PointerView_IsHeld(pointer, 3), 0);
    FeedButton(ButtonRelease, 3);
    ASSERT_EQ(PlMouseServerExecute(), 1);
    ViewMgr_UpdateAll();
    EXPECT_EQ(PointerView_IsReleased(pointer, 1), 1);
    // After the release the held bit is gone and the earlier press is not reported a second time.
    EXPECT_EQ(pointer->held, 0);
    EXPECT_EQ(pointer->pressed, 0);
}

TEST_F(ViewTest, WithoutAMouseServerThePointerStaysOffScreen) {
    // SetUp has already built views with a mouse server, so they are dropped and built again after
    // it is gone.
    ViewMgr_Release();
    PlMouseServerDestroy();
    ViewMgr_Create();
    PointerView* pointer = ViewMgr_GetPointer();
    EXPECT_EQ(pointer->present, 0);
    EXPECT_EQ(pointer->mouse, nullptr);
    ViewMgr_UpdateAll();
    EXPECT_EQ(pointer->onScreen, 0);
    EXPECT_EQ(pointer->held, 0);
    PlMouseServerCreate();  // for the tear-down
}

TEST_F(ViewTest, PadsAreBuiltAtCreateAndThreeFramesLater) {
    for (int32_t n : {0, 1}) {
        PlPad* pad = Pad(n);
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->GetPortIndex(), n);
        EXPECT_EQ(pad->GetOption(), 0x81);
        EXPECT_EQ(pad->GetRepeatDelay(), 30.0f);
        EXPECT_EQ(pad->GetRepeatInterval(), 4.0f);
        for (int32_t channel = 0; channel < 4; ++channel) EXPECT_EQ(pad->GetAnalog(channel)->deadZone, 32);
        EXPECT_EQ(pad->GetAnalog(4)->deadZone, 0);
        const PlPadCombination* rows = pad->GetCombinations();
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows[2].triggerLow, 0x400u);
        EXPECT_EQ(rows[2].triggerHigh, 0x500u);
        EXPECT_EQ(rows[2].resultLow, 1u << 26);
        EXPECT_EQ(rows[8].triggerLow, 0u);
    }
    // Marked pads: a rebuild brings new clients with the delay of 30 again.
    Pad(0)->SetRepeatDelay(5.0f);
    Pad(1)->SetRepeatDelay(5.0f);
    // No update has run since ViewMgr_Create, so these are frames 1 and 2, and the third call does
    // the rebuild. Pad() is asked again each time because the rebuild replaces the client, and a
    // kept pointer would no longer be the one in the slot.
    for (int frame = 1; frame <= 2; ++frame) {
        ViewMgr_UpdateAll();
        EXPECT_EQ(Pad(0)->GetRepeatDelay(), 5.0f) << frame;
    }
    ViewMgr_UpdateAll();
    EXPECT_EQ(Pad(0)->GetRepeatDelay(), 30.0f);
    EXPECT_EQ(Pad(1)->GetRepeatDelay(), 30.0f);
    // Marked once more: five further updates would pass another three-frame mark if the rebuild
    // repeated.
    Pad(0)->SetRepeatDelay(5.0f);
    for (int frame = 0; frame < 5; ++frame) ViewMgr_UpdateAll();
    EXPECT_EQ(Pad(0)->GetRepeatDelay(), 5.0f);  // only once
}

// Covers both ends of the index range, a slot that is not filled yet and lookups after the
// release; all of them give null instead of a stale pointer.
TEST_F(ViewTest, PlayerViewsOutsideTheTableAreNull) {
    EXPECT_EQ(ViewMgr_GetPlayerView(-1), nullptr);
    EXPECT_EQ(ViewMgr_GetPlayerView(4), nullptr);
    EXPECT_EQ(ViewMgr_GetPlayerView(VIEW_PASS_TABLE), nullptr);  // no pass table yet
    ViewMgr_Release();
    EXPECT_EQ(ViewMgr_GetPlayerView(0), nullptr);
    EXPECT_EQ(ViewMgr_GetPointer(), nullptr);
    ViewMgr_Create();
}

// The pass table over an object manager without a heap of its own.
class PassViewTableTest : public ::testing::Test {
protected:
    // The pass table needs the screen mode and the object manager, but neither ViewMgr_Create nor
    // the input servers. The manager has to exist before the screens and cameras it counts.
    void SetUp() override {
        ScreenModeInit(0, nullptr, 1, 640);
        ASSERT_EQ(HyObjectManager_Create(nullptr), 1);
        ViewMgr_CreatePassTable();
    }
    void TearDown() override {
        // The table goes before the manager, since its released resources are handed to the
        // manager as pending.
        ViewMgr_DestroyPassTable();
        HyObjectManager_Destroy();
    }
};

TEST_F(PassViewTableTest, EveryPassStartsWithItsScreenAndThreeCameras) {
    // 17 passes with one screen and three cameras each: 17 x 4 = 68.
    EXPECT_EQ(HyObjectManager_CountLive(), 68u);
    for (int32_t pass = 0; pass < 17; ++pass) {
        HyScreen* screen = ViewMgr_GetPassScreen(pass);
        ASSERT_NE(screen, nullptr);
        float x0, y0, x1, y1, cx, cy;
        screen->GetViewport(&x0, &y0, &x1, &y1);
        screen->GetCenter(&cx, &cy);
        EXPECT_EQ(x1, 640.0f);
        EXPECT_EQ(y1, 480.0f);
        EXPECT_EQ(cx, 320.0f);
        EXPECT_EQ(cy, 240.0f);
        EXPECT_EQ(ViewMgr_GetPassCamera(pass), ViewMgr_GetPassEntry(pass, 0));
        for (int32_t k = 0; k < 3; ++k) {
            HyCamera* camera = ViewMgr_GetPassEntry(pass, k);
            ASSERT_NE(camera, nullptr);
            QvVector4 eye;
            camera->GetPosition(&eye);
            EXPECT_EQ(eye.y, 1.0f);
            EXPECT_EQ(eye.z, 10.0f);
            EXPECT_EQ(camera->GetFovy(), 6007);
            EXPECT_FLOAT_EQ(camera->GetAspect(), 640.0f / 480.0f);
            EXPECT_EQ(camera->GetFar(), 5000.0f);
        }
    }
    for (int32_t pass : {-1, 17}) {
        EXPECT_EQ(ViewMgr_GetPassCamera(pass), nullptr);
        EXPECT_EQ(ViewMgr_GetPassScreen(pass), nullptr);
    }
    EXPECT_EQ(ViewMgr_GetPassEntry(4, 3), nullptr);
    EXPECT_EQ(ViewMgr_GetPassEntry(4, -1), nullptr);
    EXPECT_NE(ViewMgr_GetPlayerView(VIEW_PASS_TABLE), nullptr);
}

TEST_F(PassViewTableTest, BindingGivesTheContextThePassViewsOrLeavesIt) {
    HyDrawContext context(16);
    HyCamera* mine = ViewMgr_GetPassCamera(0);
    HyScreen* myScreen = ViewMgr_GetPassScreen(0);
    // Pass 0's views are set first, so a refused bind that wrote anything would show.
    context.SetCamera(mine);
    context.SetScreen(myScreen);
    EXPECT_EQ(ViewMgr_BindPass(&context, 17), 0);
    EXPECT_EQ(ViewMgr_BindPass(&context, -1), 0);
    // Pass 5 exists but its entries end at 2; the checks below show that its screen is not set on
    // its own either.
    EXPECT_EQ(ViewMgr_BindPassEntry(&context, 5, 3), 0);
    EXPECT_EQ(ViewMgr_BindPass(nullptr, 5), 0);
    EXPECT_EQ(context.GetCamera(), mine);
    EXPECT_EQ(context.GetScreen(), myScreen);
    EXPECT_EQ(ViewMgr_BindPass(&context, 5), 1);
    EXPECT_EQ(context.GetCamera(), ViewMgr_GetPassCamera(5));
    EXPECT_EQ(context.GetScreen(), ViewMgr_GetPassScreen(5));
    // The last valid pass and entry; the screen still comes from the pass, whichever camera is
    // picked.
    EXPECT_EQ(ViewMgr_BindPassEntry(&context, 16, 2), 1);
    EXPECT_EQ(context.GetCamera(), ViewMgr_GetPassEntry(16, 2));
    EXPECT_EQ(context.GetScreen(), ViewMgr_GetPassScreen(16));
}

TEST_F(PassViewTableTest, DestroyingTheTableReleasesItsSixtyEightResources) {
    ViewMgr_CreatePassTable();  // a second create keeps the table
    EXPECT_EQ(HyObjectManager_CountLive(), 68u);
    ViewMgr_DestroyPassTable();
    // Destroying the table does not free at once: the 68 move from live to pending.
    EXPECT_EQ(HyObjectManager_CountLive(), 0u);
    EXPECT_EQ(HyObjectManager_CountPending(), 68u);
    EXPECT_EQ(ViewMgr_GetPassCamera(0), nullptr);
    EXPECT_EQ(ViewMgr_GetPlayerView(VIEW_PASS_TABLE), nullptr);
    ViewMgr_DestroyPassTable();  // nothing left to do
    EXPECT_EQ(HyObjectManager_CountPending(), 68u);
}

}  // namespace
