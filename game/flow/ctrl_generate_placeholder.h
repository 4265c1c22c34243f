// Stands in for the game-play set-up task until it is built: the process-wide
// pointer to it (null while none exists), its background control, its
// stage-light and fog controllers and the mission sprite set of kind-17
// missions.
#pragma once

class TBGCtrl;
class TLight;
class TFogCtrl;
class TCSprSet;

class TCtrlGenerate {
public:
    TBGCtrl* background = nullptr;  // null while the stage has none
    TLight* light = nullptr;
    TFogCtrl* fog = nullptr;
    TCSprSet* missionSprites = nullptr;  // kind-17 missions only
};

extern TCtrlGenerate* g_CtrlGenerate;
