// Stands in for the zoom controllers until they are built: player 1's fix
// countdown and fix time, and the mode of player 1's camera, each 0 as
// without a controller; tests set them. No player's zoom controller is
// active; the camera mode and zoom aim of a slot come from its camera task.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

class TCtrlGenerate;

class TZoomCtrl : public ApTask {
public:
    // ---- The set-up's zoom controllers: a task per player ----------------------
    TZoomCtrl(MlTask* parent, int32_t player) : ApTask(parent), m_player(player) {}
    // Under the set-up task; null when the allocation fails.
    static TZoomCtrl* Create(TCtrlGenerate* setUp, int32_t player);
    int32_t GetPlayer() const { return m_player; }
    // -----------------------------------------------------------------------------
    static float GetZoom0();
    static float GetRange0();
    static void SetPlaceholderZoom0(float zoom, float range);

    // ---- What the zoom views read ------------------------------------------
    // Range level 0..2 (0 without a controller).
    static int32_t GetRangeLevel(int32_t player);
    // Non-zero while the target is a character (target type 1..3).
    static int32_t IsLocked(int32_t player);
    // The target point (world); out untouched without a controller.
    static void GetTargetPoint(int32_t player, QvVector4* out);
    // The locked character's slot 0..2, else 3.
    static int32_t GetTargetChara(int32_t player);
    // Player 0's controller is zooming (IsPlayerZoomActive (0)).
    static int32_t IsZooming0();
    // Gives player 0..2 a controller with these values (target type 0: none),
    // or takes it away; tests.
    static void SetPlaceholderTarget(int32_t player, int32_t rangeLevel, int32_t targetType,
                                     const QvVector4& point);
    static void ClearPlaceholder(int32_t player);

private:
    int32_t m_player = 0;
};

// 0 below a distance of 175 between the points, 1 below 250, else 2.
int32_t ZoomRangeLevel(const QvVector4* a, const QvVector4* b);

int GetPlayer0CameraMode();
void SetPlaceholderPlayer0CameraMode(int mode);

// Whether the zoom controller of the slot's player is active: 0 (tests may
// set a slot).
int IsPlayerZoomActive(int32_t slot);
void SetPlaceholderPlayerZoomActive(int32_t slot, int active);
// The mode of the slot's camera task, 0 without one.
int32_t GetPlayerCameraMode(int32_t slot);
// The zoom aim of the slot's camera task; 0 without one.
int32_t GetPlayerCameraAim(int32_t slot, QvVector4* out);
// Tests: the slot's answer (and its point) in place of the camera task's,
// until cleared.
void SetPlaceholderPlayerCameraAim(int32_t slot, int32_t answer, const QvVector4& point);
void ClearPlaceholderPlayerCameraAim(int32_t slot);
