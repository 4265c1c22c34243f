// Helpers of the menu tests: a page that counts its events, a drawing that
// records every DrawText, and the raw inputs.
#pragma once

#include <string>
#include <vector>

#include "test/draw/tcl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_item.h"
#include "test/menu/tcl_menu.h"

struct CountingMenu : TCL_MENU {
    void OnEnter() override { ++enters; }
    void OnExit() override { ++exits; }
    void OnCoExit() override { ++coExits; }
    int enters = 0, exits = 0, coExits = 0;
};

// A selectable item that counts its decisions.
struct DecideItem : TCL_CURSOR_ITEM {
    explicit DecideItem(const char* label = "ITEM") : TCL_CURSOR_ITEM(label) {}
    void Decide() override { ++decisions; }
    int decisions = 0;
};

struct DrawCall {
    TCL_POINT cell;
    std::string text;
    uint32_t colour;
    int align, style;
};

// Records the calls; the grid is 80 x 30 unless set.
struct RecordingDraw : TCL_DRAW {
    RecordingDraw(int columns = 80, int rows = 30) {
        m_columns = columns;
        m_rows = rows;
    }
    void DrawText(TCL_POINT cell, const char* text, uint32_t colour, int align,
                  int style) override {
        calls.push_back({cell, text, colour, align, style});
    }
    void SetRotated(int rotated) { m_rotated = rotated; }
    std::vector<DrawCall> calls;
};

constexpr uint32_t kService = TCL_INPUT_SERVICE;
constexpr uint32_t kTest = TCL_INPUT_TEST;
