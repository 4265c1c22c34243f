/*
 * Captures raw gun readings into a new calibration and lets the operator compare, check and store
 * it. OnEnter loads the stored values into both m_old and m_new; OnTick changes only m_new, and
 * Store copies it to the settings when EXIT is chosen. Draw reads the gun again by itself to show
 * the aim, so checking needs no stored calibration.
 */
#include "test/pages/gun_adjust_page.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "board/backup/backup_mgr.h"
#include "board/io/board.h"
#include "engine/helpers/gun_cal.h"
#include "test/draw/tcl_colour.h"
#include "test/draw/tcl_draw.h"
#include "test/draw/tcl_gl_draw.h"
#include "test/menu/tcl_flags.h"
#include "test/menu/tcl_test.h"
#include "test/pages/game_page_footer.h"

namespace {

// The order is that of VALUES: top, left, centre X, centre Y, right, bottom. On the page these
// defaults read 10, 10, 80, 80, f0, f0.
constexpr uint16_t kDefaultCalibration[TCL_GUN_ADJUST_MENU::VALUES] = {0x1000, 0x1000, 0x8000,
                                                                       0x8000, 0xF000, 0xF000};

uint8_t* CalibrationBytes() {
    GameSettingsRecord* settings = CBackupMgr::GetSettings();
    return settings != nullptr ? reinterpret_cast<uint8_t*>(settings) + BACKUP_CALIBRATION_OFFSET
                               : nullptr;
}

}  // namespace

TCL_GUN_ADJUST_MENU::TCL_GUN_ADJUST_MENU()
    : m_title("GUN ADJUSTMENT"),
      m_header("            OLD NEW", ""),
      m_top("TOP"),
      m_left("LEFT"),
      m_centerX("CENTER X"),
      m_centerY("         Y", ""),
      m_right("RIGHT"),
      m_bottom("BOTTOM"),
      m_default("DEFAULT"),
      m_cancel("CANCEL"),
      m_check("CHECK"),
      m_exit("EXIT"),
      m_guide("", 0) {
    // The order must match the ROW_ enum, because OnTick compares the cursor with those indices
    // and Draw fetches items by them.
    TCL_ITEM* items[ROWS] = {&m_title,  &m_header,  &m_top,    &m_left,  &m_centerX,
                             &m_centerY, &m_right,  &m_bottom, &m_default, &m_cancel,
                             &m_check,  &m_exit,    &m_guide};
    for (TCL_ITEM* item : items) AddItem(item);
    SetCursor(-1);
}

void TCL_GUN_ADJUST_MENU::OnEnter() {
    // Without a settings record both arrays keep their previous contents.
    if (const uint8_t* bytes = CalibrationBytes()) {
        std::memcpy(m_old, bytes, sizeof m_old);
        std::memcpy(m_new, bytes, sizeof m_new);
    }
    m_previousStart = 0;
    m_previousTrigger = 0;
    TCL_MENU::OnEnter();
}

bool TCL_GUN_ADJUST_MENU::ReadGun(Gun* gun) {
    const BoardIoState* state = CBoard::GetState(0);
    // On failure the gun is left unwritten, so callers zero it first and test the result.
    if (state == nullptr) return false;
    const JvsNodeRecord& node = state->nodes[0];
    gun->x = node.channel[0].current;
    gun->y = node.channel[1].current;
    gun->offScreen = (node.player1.current & BOARD_IO_P1_OFF_SCREEN) != 0;
    gun->trigger = (node.player1.current & BOARD_IO_P1_TRIGGER) != 0;
    gun->start = (node.player1.current & BOARD_IO_P1_START) != 0;
    return true;
}

void TCL_GUN_ADJUST_MENU::Store() {
    // Only the six values: the spare seventh (bytes 34-35) is not the page's.
    if (uint8_t* bytes = CalibrationBytes()) std::memcpy(bytes, m_new, sizeof m_new);
    CBackupMgr::MarkSettingsDirty();
    if (TCL_TEST* test = GetTest()) test->Exit();
}

void TCL_GUN_ADJUST_MENU::OnTick(uint32_t flags) {
    // The gun is ignored on ticks that carry the enter or exit flag.
    if ((flags & (TCL_FLAG_EXIT | TCL_FLAG_ENTER)) == 0) {
        Gun gun{};
        if (!ReadGun(&gun)) {
            m_previousStart = 0;
            m_previousTrigger = 0;
        } else {
            // START acts only on the change from released to pressed, so holding it moves one row.
            // The cursor moves before it is read below, so a trigger pulled in the same tick
            // applies to the new row.
            if (gun.start != 0 && m_previousStart == 0) MoveCursor(1);
            const bool pulled = gun.trigger != 0 && m_previousTrigger == 0;
            const bool test = (flags & TCL_INPUT_TEST) != 0;
            const int c = GetCursor();
            // A reading is taken only while the gun points at the screen. The command rows further
            // down lack this condition, so they also accept a pull aimed off screen.
            if (pulled && gun.offScreen == 0) {
                std::fprintf(stderr, "%d", c);
                switch (c) {
                    case ROW_TOP: m_new[0] = gun.y; break;
                    case ROW_LEFT: m_new[1] = gun.x; break;
                    // The centre mark gives both axes at once; the outer rows each take the one
                    // axis that their edge limits.
                    case ROW_CENTER_X:
                        m_new[2] = gun.x;
                        m_new[3] = gun.y;
                        break;
                    case ROW_RIGHT: m_new[4] = gun.x; break;
                    case ROW_BOTTOM: m_new[5] = gun.y; break;
                    default: break;
                }
            }
            // The TEST button works the command rows too, but it never captures a reading.
            if (pulled || test) {
                if (c == ROW_DEFAULT) {
                    std::memcpy(m_new, kDefaultCalibration, sizeof m_new);
                } else if (c == ROW_CANCEL) {
                    std::memcpy(m_new, m_old, sizeof m_new);
                } else if (c == ROW_EXIT) {
                    Store();
                }
            }
            // Stored after all checks, since the tests for a new press compare against the
            // previous tick.
            m_previousStart = gun.start;
            m_previousTrigger = gun.trigger;
        }
    }
    TCL_MENU::OnTick(flags);
}

void TCL_GUN_ADJUST_MENU::DrawCursorImage(int x, int y) {
    if (auto* draw = dynamic_cast<TCL_GL_DRAW*>(TCL_DRAW::GetCurrent())) draw->DrawCursorImage(x, y);
}

TCL_POINT TCL_GUN_ADJUST_MENU::Draw(TCL_POINT position) {
    TCL_POINT valueRows[VALUES];
    for (int i = ROW_TITLE; i <= ROW_EXIT; ++i) {
        // The position is kept before the row is drawn, as Draw returns the next one. Rows TOP to
        // BOTTOM fall on indices 0 to 5, the same order as the calibration values.
        if (i >= ROW_TOP && i <= ROW_BOTTOM) valueRows[i - ROW_TOP] = position;
        position = GetItem(i)->Draw(position);
    }
    TclGameDrawOnRow(&m_guide, position.x, TclGameRow(22, 28));
    TCL_DRAW* draw = TCL_DRAW::GetCurrent();
    if (draw != nullptr) {
        int w = draw->GetWidth(), h = draw->GetHeight();
        if (draw->IsRotated() == 1) std::swap(w, h);
        // On a 640 by 480 drawing the marks are centred at (320, 32), (320, 448), (32, 240), (608,
        // 240) and (320, 240), with arms of 16 pixels.
        const int marks[5][2] = {{w / 2, 32}, {w / 2, h - 32}, {32, h / 2}, {w - 32, h / 2},
                                 {w / 2, h / 2}};
        for (const auto& m : marks) {
            draw->DrawLine(m[0] - 16, m[1], m[0] + 16, m[1], TCL_COLOUR_WHITE);
            draw->DrawLine(m[0], m[1] - 16, m[0], m[1] + 16, TCL_COLOUR_WHITE);
        }
        const int cw = draw->GetCharWidth(), ch = draw->GetCharHeight();
        for (int k = 0; k < VALUES; ++k) {
            char text[8];
            // Only the high byte is shown, so 0x8000 reads 80 and a change in the low byte is not
            // visible. Columns 12 and 16 line up with OLD and NEW in the header.
            std::snprintf(text, sizeof text, "%02x", m_old[k] >> 8);
            draw->DrawShadowText((valueRows[k].x + 12) * cw, valueRows[k].y * ch,
                                 TCL_COLOUR_WHITE, text);
            std::snprintf(text, sizeof text, "%02x", m_new[k] >> 8);
            draw->DrawShadowText((valueRows[k].x + 16) * cw, valueRows[k].y * ch,
                                 TCL_COLOUR_WHITE, text);
        }
    }
    TclGameCentredLine(position.x, TclGameRow(19, 25), "SELECT WITH START / SERVICE BUTTON");
    TclGameCentredLine(position.x, TclGameRow(20, 26), "AND PULL TRIGGER / PRESS TEST BUTTON");

    const TCL_POINT mark(valueRows[VALUES - 1].x + 4, valueRows[VALUES - 1].y + 5);
    Gun gun{};
    const bool haveGun = ReadGun(&gun);
    bool outOfScreen = haveGun && gun.offScreen != 0;
    // On the CHECK row the mapping through m_new decides: a missing gun, an off-screen gun or a
    // failed mapping all give the message. On other rows only the off-screen switch does.
    if (GetCursor() == ROW_CHECK) {
        int16_t x = 0, y = 0;
        if (haveGun && gun.offScreen == 0 && GunCal_MapToScreen(&x, &y, gun.x, gun.y, m_new) == 1) {
            DrawCursorImage(x, y);
            outOfScreen = false;
        } else {
            outOfScreen = true;
        }
    }
    if (outOfScreen && draw != nullptr) {
        draw->DrawText(mark, "[OUT OF SCREEN]", TCL_COLOUR_WHITE, TCL_ALIGN_LEFT, 0);
    }
    return position;
}
