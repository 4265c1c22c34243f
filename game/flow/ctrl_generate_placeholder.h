// Stands in for the game-play set-up task until it is built: the process-wide
// pointer to it (null while none exists) and its background control.
#pragma once

class TBGCtrl;

class TCtrlGenerate {
public:
    TBGCtrl* background = nullptr;  // null while the stage has none
};

extern TCtrlGenerate* g_CtrlGenerate;
