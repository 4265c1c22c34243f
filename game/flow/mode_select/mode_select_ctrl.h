// The mode select: versus (left half) or story (right half) chosen with the
// gun within 20 seconds; the dearer mode is offered only once its extra
// credits are in the machine. Runs its loader, then its screen.
#pragma once

#include <cstdint>

#include "framework/task/task.h"

class CSprAnimList;
class TGameModeSelectScreen;

class TGameModeSelectLoad : public ApTask {
public:
    TGameModeSelectLoad(MlTask* parent, CSprAnimList* list);
    void Main() override;

private:
    int32_t m_state = 0;
    CSprAnimList* m_list = nullptr;
};

class TGameModeSelectCtrl : public ApTask {
public:
    // Null when allocation fails.
    static TGameModeSelectCtrl* Create(MlTask* parent);
    explicit TGameModeSelectCtrl(MlTask* parent);
    ~TGameModeSelectCtrl() override;
    void Main() override;

    int32_t GetState() const { return m_state; }
    TGameModeSelectScreen* GetScreen() const { return m_screen; }

private:
    int32_t m_state = 0;
    CSprAnimList* m_list = nullptr;
    TGameModeSelectLoad* m_loader = nullptr;
    TGameModeSelectScreen* m_screen = nullptr;
};

// The region's bank: 308 "modeselect" in region 0, 309 "modeselect_ENG" in
// regions 1 and 2.
int32_t ModeSelectBank();
// The region's first letter entry (a): 27 in region 0, else 35.
int32_t ModeSelectEntryA();
