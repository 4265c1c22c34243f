// A character-cell position of the test menu: column and row, passed by value.
#pragma once

#include <cstdint>

// Holds a column and a row and lets changes be chained. Zero, Copy, Add and Sub all go through
// Set, which changes the point in place and returns it: from 2, 5 Add(0, 1) leaves 2, 6.
struct TCL_POINT {
    int32_t x = 0;
    int32_t y = 0;

    TCL_POINT() = default;
    TCL_POINT(int32_t column, int32_t row) : x(column), y(row) {}

    TCL_POINT& Set(int32_t column, int32_t row) {
        x = column;
        y = row;
        return *this;
    }
    TCL_POINT& Zero() { return Set(0, 0); }
    TCL_POINT& Copy(const TCL_POINT& other) { return Set(other.x, other.y); }
    TCL_POINT& Add(const TCL_POINT& other) { return Set(x + other.x, y + other.y); }
    TCL_POINT& Sub(const TCL_POINT& other) { return Set(x - other.x, y - other.y); }
    TCL_POINT& Add(int32_t dx, int32_t dy) { return Set(x + dx, y + dy); }
};
