/*
 * Pins the table of screen modes 0 to 16 and the process-wide current mode chosen from it.
 * ScreenModeInit takes a mode and a virtual width, and the getters then answer from that shared
 * state. The tests therefore call Init before they read the current mode, so nothing left by an
 * earlier test matters. Sizes come back through pointers, and the window size calls also return
 * the height.
 */
#include "framework/app/screen_mode.h"

#include <gtest/gtest.h>

TEST(ScreenMode, TableRows) {
    // ww and wh are the expected window size, dw and dh the expected display size. The two differ
    // only for modes 0 and 9.
    struct Row {
        int32_t mode, ww, wh, dw, dh;
    };
    const Row rows[] = {
        {0, 320, 240, 640, 480},      {1, 640, 480, 640, 480},      {2, 1280, 480, 1280, 480},
        {3, 800, 600, 800, 600},      {4, 1024, 768, 1024, 768},    {5, 2048, 768, 2048, 768},
        {6, 1280, 720, 1280, 720},    {7, 1280, 768, 1280, 768},    {8, 2560, 768, 2560, 768},
        {9, 1280, 768, 1280, 960},    {10, 1280, 1024, 1280, 1024}, {11, 1400, 1050, 1400, 1050},
        {12, 1360, 768, 1360, 768},   {13, 1600, 1200, 1600, 1200}, {14, 2048, 1536, 2048, 1536},
        {15, 3072, 2304, 3072, 2304}, {16, 4096, 3072, 4096, 3072},
    };
    for (const Row& r : rows) {
        int32_t w = 0, h = 0;
        EXPECT_EQ(ScreenModeGetSizeOf(&w, &h, r.mode), r.wh);
        EXPECT_EQ(w, r.ww) << r.mode;
        EXPECT_EQ(h, r.wh) << r.mode;
        ScreenModeInit(0, nullptr, r.mode, 640);
        EXPECT_EQ(ScreenModeGet(), r.mode);
        // Cleared so that the values ScreenModeGetSizeOf wrote cannot satisfy the checks on the
        // current mode.
        w = h = 0;
        EXPECT_EQ(ScreenModeGetSize(&w, &h), r.wh);
        EXPECT_EQ(w, r.ww);
        ScreenModeGetDisplaySize(&w, &h);
        EXPECT_EQ(w, r.dw) << r.mode;
        EXPECT_EQ(h, r.dh) << r.mode;
    }
}

TEST(ScreenMode, InitAndVirtualSize) {
    ScreenModeInit(0, nullptr, 9, 800);
    EXPECT_EQ(ScreenModeIsInitialized(), 1);
    int32_t w, h;
    ScreenModeGetSize(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 768);
    ScreenModeGetDisplaySize(&w, &h);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 960);
    // The virtual height follows the window's shape, not the display's: 800 * 768 / 1280 = 480,
    // where the display height of 960 would give 600.
    ScreenModeGetVirtualSize(&w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 480);

    ScreenModeInit(0, nullptr, 1, 640);
    ScreenModeGetVirtualSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    ScreenModeInit(0, nullptr, 11, 1000);  // 1000 * 1050 / 1400 = 750
    ScreenModeGetVirtualSize(&w, &h);
    EXPECT_EQ(h, 750);
    ScreenModeInit(0, nullptr, 12, 800);  // 800 * 768 / 1360 = 451.76: truncated
    ScreenModeGetVirtualSize(&w, &h);
    EXPECT_EQ(h, 451);
}

TEST(ScreenMode, ChangeFlag) {
    ScreenModeInit(0, nullptr, 7, 800);
    // Choosing the mode already in use returns it without raising the changed flag.
    EXPECT_EQ(ScreenModeChange(7), 7);
    EXPECT_EQ(ScreenModeTestAndClearChanged(), 0);
    EXPECT_EQ(ScreenModeChange(1), 1);
    EXPECT_EQ(ScreenModeGet(), 1);
    EXPECT_EQ(ScreenModeTestAndClearChanged(), 1);
    EXPECT_EQ(ScreenModeTestAndClearChanged(), 0);
    // Mode 3 must differ from the current mode 1, or there would be no raised flag for Init to
    // clear.
    ScreenModeChange(3);
    ScreenModeInit(0, nullptr, 3, 800);  // Init clears the flag
    EXPECT_EQ(ScreenModeTestAndClearChanged(), 0);
}

TEST(ScreenMode, IndexesOutsideTheTableAreRefused) {
    ScreenModeInit(0, nullptr, 7, 800);
    // -1 and 17 lie just beyond the two ends of the table. A refused index leaves the outputs, the
    // current mode and the flag alone, and the mode returned is the one still in use.
    for (int32_t bad : {-1, 17, 1000, INT32_MIN}) {
        int32_t w = -5, h = -6;
        EXPECT_EQ(ScreenModeGetSizeOf(&w, &h, bad), 0);
        EXPECT_EQ(w, -5);
        EXPECT_EQ(h, -6);
        EXPECT_EQ(ScreenModeChange(bad), 7);
        EXPECT_EQ(ScreenModeTestAndClearChanged(), 0);
        ScreenModeInit(0, nullptr, bad, 640);
        EXPECT_EQ(ScreenModeGet(), 7);
        ScreenModeGetDisplaySize(&w, &h);
        EXPECT_EQ(w, 1280);
    }
}
