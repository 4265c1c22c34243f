// The camera task of one camera slot: it owns the slot's Game camera through
// its handle and decides each frame which camera state drives it. Requests
// for a numbered kind are applied at the next Main: the main holder keeps
// the duel views, the overlay the hit shake, the exclusive holder camera
// motions and scripted views (which freeze the duel views while they run).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "game/stage/camera/camera_handle.h"

class TCameraState;

class TCamera : public ApTask, public TCameraHandle {
public:
    static constexpr int32_t kStandardFovy = 6007;

    TCamera(MlTask* parent, int32_t slot);
    ~TCamera() override;

    // Allocates the zero-filled task under parent; null when that fails.
    static TCamera* Create(MlTask* parent, int32_t slot);

    // Stores the request; kind 5 raises the overlay request, any other kind
    // the main request. One record serves both.
    void RequestState(int32_t kind, int32_t a, int32_t b);
    // Ends the running exclusive state so that the next request starts.
    void ApplyRequest();
    // The game main task's start signal.
    void SetStartFlag() { m_startFlag = 1; }

    // The slot's camera flag word: (word & andMask) | orBits; returns orBits.
    uint32_t SetFlags(uint32_t andMask, uint32_t orBits) const { return SetCameraFlags(andMask, orBits); }
    using MlTask::SetFlags;

    void Main() override;
    // The Game camera's view copied to the slot's Glare1 camera.
    void MainPost() override;
    // The Game camera's view kept as the view record of the last frame.
    void Finish() override;

    // ---- Per-frame services -----------------------------------------------
    int32_t ChooseKind() const;
    void UpdateFlags();
    void UpdateDisplay();
    void UpdatePostExtra();
    void UpdateFovy();
    void UpdateMoveTime();
    void SaveView();
    void RestoreView(int32_t restore);

    // ---- Queries and commands ---------------------------------------------
    // 0..3: how far the zoom of the main state has come (0 without one).
    int32_t GetMode() const;
    // 1 and the quick zoom's aim point once it aims; 0 otherwise.
    int32_t GetZoomAim(QvVector4* out) const;
    // 1 once the scripted view (kind 20) has reached its eye and target;
    // 0 before and in any other view.
    int32_t IsScriptedArrived() const;
    // The kind-20 eye and target; a null one stays.
    void SetEyeTarget(const QvVector4* eye, const QvVector4* target);
    void SnapToDefault(int32_t eyeOn, int32_t targetOn, int32_t upReset, int32_t pullBack);
    // SnapToDefault(1, 1, 1, 1) on the set-up task's three cameras; 1, or 0
    // without the set-up task.
    static int32_t SnapAllToDefault();

    // ---- State the camera states read and set -----------------------------
    const ViewRecord& GetLastView() const { return m_lastView; }
    float GetMoveTime() const { return m_moveTime; }
    // The post-effect extra request: on with a value, or off.
    void SetPostExtraRequest(int32_t on, float value) {
        m_postExtraOn = on;
        m_postExtraValue = value;
    }
    int32_t GetPostExtraRequest() const { return m_postExtraOn; }
    void SetScriptedView(int32_t on, int32_t player) {
        m_scriptedFlag = on;
        m_scriptedPlayer = player;
    }
    int32_t GetScriptedFlag() const { return m_scriptedFlag; }
    int32_t GetScriptedPlayer() const { return m_scriptedPlayer; }
    void SetDisplayEnable(int32_t on) { m_displayEnable = on; }
    const QvVector4& GetScriptedEye() const { return m_scriptedEye; }
    const QvVector4& GetScriptedTarget() const { return m_scriptedTarget; }
    int32_t GetFovyWord() const { return int32_t(m_fovy); }
    // The offset the camera motions add each frame (the origin at creation).
    const QvVector4& GetCameraOffset() const { return m_cameraOffset; }
    void SetCameraOffset(const QvVector4& offset) { m_cameraOffset = offset; }
    // The tutorial's focus point (local) and word: while the word is set the
    // tutorial view looks at the focus point.
    void SetFocusPoint(const QvVector4& point) { m_focusPoint = point; }
    const QvVector4& GetFocusPoint() const { return m_focusPoint; }
    void SetTutorialWord(int32_t value) { m_tutorialWord = value; }
    int32_t GetTutorialWord() const { return m_tutorialWord; }
    void SetFovyWord(int32_t angle) { m_fovy = float(angle); }

    int32_t GetRunState() const { return m_runState; }
    // The pending request: kind and arguments, and whether it waits for the
    // overlay or the main holder.
    int32_t GetRequestKind() const { return m_requestKind; }
    int32_t GetRequestA() const { return m_requestA; }
    int32_t GetRequestB() const { return m_requestB; }
    int32_t IsOverlayRequested() const { return m_overlayRequest; }
    int32_t GetMainKind() const { return m_mainKind; }
    int32_t GetOverlayKind() const { return m_overlayKind; }
    int32_t GetExclusiveKind() const { return m_exclusiveKind; }
    int32_t GetPreviousMainKind() const { return m_prevMainKind; }
    int32_t GetPreviousOverlayKind() const { return m_prevOverlayKind; }
    TCameraState* GetMainState() const { return m_mainState; }
    TCameraState* GetOverlayState() const { return m_overlayState; }
    TCameraState* GetExclusiveState() const { return m_exclusiveState; }

private:
    // Main step 7; false leaves the request pending.
    bool ApplyMainRequest();
    static void KillState(TCameraState** holder);
    // Looked-at character of the slot, or null.
    CZp* GetLookedAtChara() const;

    int32_t m_runState = 0;
    int32_t m_mainKind = 0;
    int32_t m_overlayKind = 0;
    int32_t m_exclusiveKind = 0;
    int32_t m_prevMainKind = 0;
    int32_t m_prevOverlayKind = 0;
    int32_t m_requestKind = 0, m_requestA = 0, m_requestB = 0;
    int32_t m_mainRequest = 0, m_overlayRequest = 0;
    TCameraState* m_mainState = nullptr;
    TCameraState* m_overlayState = nullptr;
    TCameraState* m_exclusiveState = nullptr;
    int32_t m_startFlag = 0;
    ViewRecord m_lastView{};
    int32_t m_postExtraOn = 0;
    float m_postExtraValue = 0.0f;
    int32_t m_postExtraApplied = 0;
    int32_t m_displayEnable = 1;
    ViewRecord m_savedView{};
    ViewRecord m_savedCamera{};
    float m_fovy = float(kStandardFovy);
    float m_moveTime = 0.0f;
    int32_t m_scriptedFlag = 0;
    int32_t m_scriptedPlayer = 0;
    QvVector4 m_scriptedEye{0, 0, 0, 1.0f};
    QvVector4 m_scriptedTarget{0, 0, 0, 1.0f};
    QvVector4 m_cameraOffset{0, 0, 0, 1.0f};
    QvVector4 m_focusPoint{0, 0, 0, 1.0f};
    int32_t m_tutorialWord = 0;
};
