// Navigation items: a link that opens another menu (or, without a target,
// closes the current one: the EXIT lines) and the guide line.
#pragma once

#include "test/menu/tcl_item.h"

class TCL_LINK_ITEM : public TCL_CURSOR_ITEM {
public:
    TCL_LINK_ITEM(const char* label, TCL_MENU* target);

    // Pushes the target on the owning menu's driver, or asks it to exit.
    void Decide() override;
    TCL_MENU* GetTarget() const { return m_target; }

private:
    TCL_MENU* m_target;
};

// A centred line of guidance; with the exit flag a TEST press anywhere on
// the page closes it; with the bottom flag it sits three rows above the
// bottom of the screen.
class TCL_GUIDE_ITEM : public TCL_ITEM {
public:
    TCL_GUIDE_ITEM(const char* label, int32_t exitFlag);
    TCL_GUIDE_ITEM(const char* label, int32_t exitFlag, int32_t style, int32_t bottom);

    void Tick(uint32_t flags) override;
    TCL_POINT Draw(TCL_POINT position) override;
    virtual int GetExitFlag() { return m_exitFlag; }
    virtual void SetExitFlag(int32_t exitFlag) { m_exitFlag = exitFlag; }

private:
    int32_t m_exitFlag;
    int32_t m_bottom;
};
