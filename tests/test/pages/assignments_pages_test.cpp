// The game and network assignment pages: the mission-point bound that follows
// MAX, saving on every exit, the operation-mode rule and the hidden row of
// the second cabinet of a linked pair.
#include <gtest/gtest.h>

#include "test/draw/tcl_colour.h"
#include "test/pages/gameasg_page.h"
#include "test/pages/network_assignments_page.h"
#include "tests/test/pages/game_page_harness.h"

namespace {

class AssignmentPages : public GamePageHarness {
protected:
    // Changes the settings record in memory and writes it.
    template <typename Change>
    void Store(Change change) {
        change(*CBackupMgr::GetSettings());
        CBackupMgr::MarkSettingsDirty();
        ASSERT_EQ(CBackupMgr::Save(), 0);
    }
    // The drawn text that contains the label, or "".
    std::string Line(const std::string& label, uint32_t* colour = nullptr) {
        for (const DrawCall& c : m_draw.calls) {
            if (c.text.find(label) != std::string::npos) {
                if (colour != nullptr) *colour = c.colour;
                return c.text;
            }
        }
        return "";
    }
};

TEST(RangeIntegerItem, ClampsTheValueToMovedBounds) {
    uint8_t value = 5;
    TCL_RANGE_INTEGER_ITEM item("N %d", &value, 1, 6);
    item.SetMaxClamp(3);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(item.GetMax(), 3);
    EXPECT_EQ(item.IsChanged(), 1);
    item.Decide();
    EXPECT_EQ(value, 1);  // wraps at the new bound
    EXPECT_EQ(item.SetMinClamp(2), 1);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(item.GetMin(), 2);
    TCL_RANGE_INTEGER_ITEM empty("N %d", nullptr, 1, 6);
    EXPECT_EQ(empty.SetMinClamp(3), 0);
}

TEST_F(AssignmentPages, InitialMissionPointIsLoweredToTheStoredMaximum) {
    Store([](GameSettingsRecord& s) {
        s.maxMissionPoint = 3;
        s.initialMissionPoint = 5;
    });
    TCL_GAMEASG_MENU page;
    Open(&page);
    Settle();
    EXPECT_EQ(Line("INITIAL MISSION POINT"), "  INITIAL MISSION POINT  3        ");
    EXPECT_EQ(Line("MAX MISSION POINT"), "  MAX MISSION POINT      3        ");
    EXPECT_EQ(m_draw.Row(26), "SELECT WITH SERVICE BUTTON");  // the 4:3 footer
    EXPECT_TRUE(m_draw.Shows("AND PRESS TEST BUTTON"));
}

TEST_F(AssignmentPages, MaximumWrapsAndPullsTheInitialPointDown) {
    Store([](GameSettingsRecord& s) {
        s.maxMissionPoint = 6;
        s.initialMissionPoint = 4;
    });
    TCL_GAMEASG_MENU page;
    Open(&page);
    Settle();
    Service(5);  // EXIT -> VERSUS, STORY, MATCH, INITIAL, MAX (headings skipped)
    ASSERT_EQ(page.GetCursor(), 8);
    Frame(kTest);  // MAX 6 -> 1
    EXPECT_EQ(page.GetWorkingBytes()[TCL_GAMEASG_MENU::MAXIMUM], 1);
    Frame();
    EXPECT_EQ(page.GetWorkingBytes()[TCL_GAMEASG_MENU::INITIAL], 1);
    Test();  // MAX 2; INITIAL stays 1
    EXPECT_EQ(page.GetWorkingBytes()[TCL_GAMEASG_MENU::MAXIMUM], 2);
    EXPECT_EQ(page.GetWorkingBytes()[TCL_GAMEASG_MENU::INITIAL], 1);
    Service(2);  // ADVERTISE SOUND, EXIT
    Frame(kTest);
    EXPECT_EQ(Frame(), 0);
    const GameSettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.initialMissionPoint, 1);
    EXPECT_EQ(stored.maxMissionPoint, 2);
}

TEST_F(AssignmentPages, TogglesAndMatchCountWrap) {
    Store([](GameSettingsRecord& s) {
        s.matchCount = 4;
        s.advertiseSound = 4;
    });
    TCL_GAMEASG_MENU page;
    Open(&page);
    Settle();
    Service(3);
    Test();  // MATCH COUNT 4 -> 1
    Service(3);
    Test();  // ADVERTISE SOUND 1/4 -> OFF
    EXPECT_EQ(Line("MATCH COUNT"), "  MATCH COUNT             1         ");
    EXPECT_EQ(Line("ADVERTISE SOUND"), "->ADVERTISE SOUND         OFF       ");
}

TEST_F(AssignmentPages, LeavingWithoutAChangeStillSaves) {
    TCL_GAMEASG_MENU page;
    Open(&page);
    Settle();
    // A change of the record in memory that nobody marked for writing.
    CBackupMgr::GetSettings()->operationMode = 1;
    Frame(kTest);  // the cursor starts on EXIT
    EXPECT_EQ(Frame(), 0);
    EXPECT_EQ(StoredSettings().operationMode, 1);
}

TEST_F(AssignmentPages, StandAloneGreysOperationModeAndStoresNormal) {
    Store([](GameSettingsRecord& s) {
        s.communicationMode = 0;
        s.operationMode = 1;
    });
    TCL_NETWORK_MENU page;
    Open(&page);
    Settle();
    uint32_t colour = 0;
    EXPECT_EQ(Line("OPERATION MODE", &colour), "  OPERATION MODE   NORMAL     ");
    EXPECT_EQ(colour, TCL_COLOUR_GREY);
    Service(2);  // COMMUNICATION, CABINET ID: OPERATION MODE is skipped
    Service();
    EXPECT_EQ(page.GetCursor(), 5);  // EXIT
    Frame(kTest);
    Frame();
    const GameSettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.operationMode, 0);
    EXPECT_EQ(stored.communicationMode, 0);
}

TEST_F(AssignmentPages, SecondCabinetOfANetworkHidesOperationMode) {
    Store([](GameSettingsRecord& s) {
        s.communicationMode = 1;
        s.cabinetId = 1;
        s.operationMode = 1;
    });
    TCL_NETWORK_MENU page;
    Open(&page);
    Settle();
    EXPECT_EQ(page.GetCabinetId(), 2);
    EXPECT_EQ(Line("OPERATION MODE"), "");
    const int exitRow = [&] {
        for (const DrawCall& c : m_draw.calls)
            if (c.text.find("EXIT") != std::string::npos) return c.cell.y;
        return -1;
    }();
    EXPECT_EQ(exitRow, 11);  // the same row as with the operation mode shown
    Service(2);              // COMMUNICATION, CABINET ID
    Service();
    EXPECT_EQ(page.GetCursor(), 5);
    Frame(kTest);
    Frame();
    const GameSettingsRecord stored = StoredSettings();
    EXPECT_EQ(stored.cabinetId, 1);
    EXPECT_EQ(stored.operationMode, 1);
}

TEST_F(AssignmentPages, SwitchingToNetworkMakesOperationModeSelectable) {
    TCL_NETWORK_MENU page;
    Open(&page);
    Settle();
    ASSERT_EQ(page.GetCommunication(), 0);
    Service();
    Test();  // NETWORK, cabinet 1
    Service(2);
    EXPECT_EQ(page.GetCursor(), 4);  // OPERATION MODE
    Test();
    EXPECT_EQ(page.GetOperationMode(), 1);
    Service(2);  // EXIT, COMMUNICATION
    Test();      // STAND-ALONE again: normal and grey
    EXPECT_EQ(page.GetOperationMode(), 0);
}

}  // namespace
