// Rows shared by the game's test pages: the footer rows depend on the screen
// (24 rows on a 5:3 screen, 30 on 4:3 screens), and the centred white lines.
#pragma once

#include "test/menu/tcl_point.h"

class TCL_ITEM;

// fiveThree on a 5:3 screen (aspect class 2), else other.
int TclGameRow(int fiveThree, int other);
// A white line centred on the row; nothing without a drawing.
void TclGameCentredLine(int column, int row, const char* text);
// "SELECT WITH SERVICE BUTTON" centred on row 20 (26), the guide on the row after.
void TclGameSelectFooter(int column, TCL_ITEM* guide);
// The guide item drawn on the given row.
void TclGameDrawOnRow(TCL_ITEM* guide, int column, int row);
