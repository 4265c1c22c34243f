// Stands in for the game-play set-up task until it is built: the process-wide
// pointer to it (null while none exists), its background control, its
// stage-light and fog controllers, its scene-effect control, the camera
// tasks of slots 0 to 2 and the mission sprite set of kind-17 missions.
#pragma once

class TBGCtrl;
class TLight;
class TFogCtrl;
class TSceneEffectCtrl;
class TCSprSet;
class TCamera;
class TZoomCtrl;

class TCtrlGenerate {
public:
    TBGCtrl* background = nullptr;  // null while the stage has none
    TLight* light = nullptr;
    TFogCtrl* fog = nullptr;
    TSceneEffectCtrl* sceneEffect = nullptr;
    TCSprSet* missionSprites = nullptr;  // kind-17 missions only
    TCamera* cameras[3] = {nullptr, nullptr, nullptr};  // null where absent
    // -- zoom controllers --
    TZoomCtrl* zoomCtrls[3] = {nullptr, nullptr, nullptr};  // null where absent
};

extern TCtrlGenerate* g_CtrlGenerate;

// ---- Zoom controllers ---------------------------------------------------------
// Non-zero when the set-up task exists and has raised its ready bit (here:
// whenever it exists).
int CtrlGenerateIsReady();
