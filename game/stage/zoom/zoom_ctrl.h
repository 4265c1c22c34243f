// The zoom controller of one character slot: each frame it picks what the
// character aims at (the nearest other character on the screen, or a gimmick
// nearer to the aim) and raises its zoom-on flag once the aim has rested on
// the target for the target's fix time. The camera states, controllers and
// HUD read it through the accessors below, which go through the game-play
// set-up task's zoom slots.
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_vector.h"

struct InputFrame;
class CZp;

class TZoomCtrl : public ApTask {
public:
    static constexpr float kCharaSearch = 10000.0f;  // also a point behind the camera
    static constexpr float kGimmickSearch = 5000.0f;
    static constexpr float kAimRadius = 100.0f;  // divided by range level + 1
    static constexpr float kHoldFrames = 40.0f;

    // Target types.
    enum : int32_t { kTargetNone = 0, kTargetChara0 = 1, kTargetGimmick = 4 };
    // States.
    enum : int32_t { kWaiting = 0, kRunning = 1, kInactive = 2 };

    TZoomCtrl(MlTask* parent, int32_t player);
    ~TZoomCtrl() override = default;
    // Null when allocation fails.
    static TZoomCtrl* Create(MlTask* parent, int32_t player);

    void Main() override;
    // Debug bars and text behind the game-data switches.
    void Draw() override;

    // One frame's target selection: 0 nothing may be taken, 1 a target is
    // held, 2 hold the zoom.
    int32_t SelectTarget();

    // ---- Accessors (the value in brackets without a controller) ----------------
    static int32_t GetRangeLevel(int32_t player);                     // 0
    static void GetTargetPoint(int32_t player, QvVector4* out);       // out untouched
    static int32_t IsZoomOn(int32_t player);                          // 0
    static int32_t IsZooming0();                                      // 0
    static void* GetTargetObject(int32_t player);                     // null
    static float GetZoom0();                                          // 0.0
    static float GetRange0();                                         // 0.0
    static int32_t IsLocked(int32_t player);                          // 0
    static int32_t GetTargetChara(int32_t player);                    // 3
    // The controller in the set-up task's zoom slot, or null.
    static TZoomCtrl* Of(int32_t player);

    int32_t GetState() const { return m_state; }
    int32_t GetStatus() const { return m_status; }
    int32_t GetZoomOn() const { return m_zoomOn; }
    int32_t GetTargetType() const { return m_targetType; }
    int32_t GetLevel() const { return m_rangeLevel; }
    float GetFixCountdown() const { return m_fixCountdown; }
    float GetFixTime(int32_t level) const { return m_fixTimes[level]; }
    float GetHoldCounter() const { return m_holdCounter; }
    int32_t GetTargetCharaSlot() const { return m_targetChara; }
    int32_t GetZoomGimmickId() const { return m_zoomGimmickId; }
    int32_t GetHideGimmickId() const { return m_hideGimmickId; }
    int32_t GetWindowX() const { return m_windowX; }
    const QvVector4& GetPoint() const { return m_targetPoint; }
    void* GetObject() const { return m_targetObject; }

    // Test hooks: a running controller's values as the camera states read them.
    void SetTestTarget(int32_t rangeLevel, int32_t targetType, const QvVector4& point);
    // The fix time is that of the current range level.
    void SetTestZoom(int32_t zoomOn, float holdCounter, float fixCountdown, float fixTime);

private:
    void RunFrame();
    void RestartCountdown();
    // Pixel distance of a world point from the aim; kCharaSearch behind the camera.
    float ScreenDistance(const QvVector4& point) const;
    CZp* Chara() const;

    int32_t m_state = kWaiting;
    float m_fixTimes[3] = {};
    int32_t m_rangeLevel = 2;
    float m_fixCountdown = 0.0f;
    int32_t m_status = 0;
    int32_t m_zoomOn = 0;
    int32_t m_targetType = kTargetNone;
    QvVector4 m_targetPoint{0, 0, 0, 1.0f};
    void* m_targetObject = nullptr;
    int16_t m_lockX = 0, m_lockY = 0;
    const InputFrame* m_input = nullptr;
    int32_t m_player = 0;
    int32_t m_targetChara = 3;
    float m_holdCounter = 0.0f;
    int32_t m_windowX = 120, m_windowY = 120;
    int32_t m_debugPass = 0;
    int32_t m_zoomGimmickId = -1;
    int32_t m_hideGimmickId = -1;
};

// 0 below a distance of 175 between the points, 1 below 250, else 2.
int32_t ZoomRangeLevel(const QvVector4* a, const QvVector4* b);

// Player 0's and player n's hold counter is positive (0 without a controller).
int IsPlayerZoomActive(int32_t player);
// TCamera::GetMode of the player's camera task (0 without one).
int GetPlayer0CameraMode();
int32_t GetPlayerCameraMode(int32_t player);
// The camera task's zoom aim copied out; 0 without one.
int32_t GetPlayerCameraAim(int32_t player, QvVector4* out);
// Test hooks: the player's camera mode (a negative mode ends the override),
// and the answer and point of its camera aim, in place of the camera task's.
void SetTestPlayerCameraMode(int32_t player, int32_t mode);
void SetTestPlayerCameraAim(int32_t player, int32_t answer, const QvVector4& point);
void ClearTestPlayerCameraAim(int32_t player);
