// Stands in for the game-play set-up task until it is built: the process-wide
// pointer to it (null while none exists), its background control and its
// stage-light and fog controllers.
#pragma once

class TBGCtrl;
class TLight;
class TFogCtrl;

class TCtrlGenerate {
public:
    TBGCtrl* background = nullptr;  // null while the stage has none
    TLight* light = nullptr;
    TFogCtrl* fog = nullptr;
};

extern TCtrlGenerate* g_CtrlGenerate;
