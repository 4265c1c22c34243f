// The camera handle: how a camera task, its states and a few other tasks
// reach the "Game" camera of one camera slot (0..2). It converts points
// between the world and the local frame of the slot character's area,
// computes the duel views' default eye and target, runs the wall and floor
// tests on eye points and rates how fast a target may move on screen.
// Beside the handles the module keeps per-slot values all handles of a slot
// share: the flag word, the looked-at player and the last default target,
// and an eye and a target offset common to all slots.
#pragma once

#include <cstdint>

#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CZp;
class HyCamera;
class HyScreen;

// A camera's eye, target and up vector with its view angle.
struct ViewRecord {
    QvVector4 eye;
    QvVector4 target;
    QvVector4 up;
    int32_t fovy;
};

// Bits of the per-camera flag word.
enum : uint32_t {
    CAM_FLAG_KEEP_TARGET = 0x1,     // the own character vanishes: keep the last target
    CAM_FLAG_SNAP = 0x2,            // goals are set at once
    CAM_FLAG_NO_FOVY = 0x4,         // the view angle is not eased
    CAM_FLAG_KEEP_EXCLUSIVE = 0x8,  // a finished exclusive state stays
    CAM_FLAG_NO_WALL = 0x10,
    CAM_FLAG_ARRIVED = 0x20,        // the last blend reached its goals
    CAM_FLAG_NOT_AIMABLE = 0x40,    // keep the last target
    CAM_FLAG_NO_FLOOR = 0x80,
    CAM_FLAG_HOLD_DUEL = 0x100,     // the duel states hold while an exclusive state runs
    CAM_FLAG_HOLD_ALL = 0x200,      // no state updates
};

class TCameraHandle {
public:
    static constexpr int32_t kPassGame = 4;

    explicit TCameraHandle(int32_t slot);
    virtual ~TCameraHandle() = default;
    TCameraHandle(const TCameraHandle&) = delete;
    TCameraHandle& operator=(const TCameraHandle&) = delete;

    int32_t GetSlot() const { return m_slot; }
    HyCamera* GetGameCamera() const { return m_camera; }
    HyScreen* GetGameScreen() const { return m_screen; }
    // The slot's camera and the screen of any render pass.
    HyCamera* GetSceneCamera(int32_t pass) const;
    HyScreen* GetSceneCamera2(int32_t pass) const;
    // Makes the pass current and binds camera word k of its view entry.
    static int BindPassCamera(int32_t pass, int32_t k);

    // ---- Module values ---------------------------------------------------
    // Offsets (0, 0, 0, 1), looked-at players {1, 0, 0}, flag words 0, last
    // default targets (0, 0, 0, 1).
    static void ResetModule();
    // word = (word & andMask) | orBits for the own slot; returns orBits.
    uint32_t SetCameraFlags(uint32_t andMask, uint32_t orBits) const;
    uint32_t GetCameraFlags() const;
    static uint32_t GetFlagsOf(int32_t slot);
    static void SetTargetPlayerOf(int32_t slot, int32_t player);
    static int32_t GetTargetPlayerOf(int32_t slot);
    void SetTargetPlayer(int32_t player) const { SetTargetPlayerOf(m_slot, player); }
    int32_t GetTargetPlayer() const { return GetTargetPlayerOf(m_slot); }
    // Copies the given offsets; a null one stays.
    static void SetViewParam(const QvVector4* eyeOffset, const QvVector4* targetOffset);

    // ---- Areas -----------------------------------------------------------
    // The character of a player (null without one), the own character and
    // the matrix of its area: the identity without a character or without a
    // background control.
    static CZp* GetPlayerChara(int32_t player);
    CZp* GetOwnChara() const { return GetPlayerChara(m_slot); }
    void GetAreaMatrix(QvMatrix* out) const;
    void PointToWorld(QvVector4* p) const;
    void PointToLocal(QvVector4* p) const;
    void VectorToWorld(QvVector4* v) const;
    void VectorToLocal(QvVector4* v) const;
    void GetViewMatrixLocal(QvMatrix* out) const;
    void ApplyInverseArea(QvMatrix* m) const;

    // ---- The Game camera in local terms ----------------------------------
    void GetEye(QvVector4* out) const;
    void GetTarget(QvVector4* out) const;
    void GetUp(QvVector4* out) const;
    int32_t GetFovy() const;
    int32_t GetView(ViewRecord* record) const;
    void SetEye(const QvVector4* p) const;
    void SetTarget(const QvVector4* p) const;
    void SetUp(const QvVector4* v) const;
    void SetUpXYZ(float x, float y, float z) const;
    void SetFovy(int32_t angle) const;
    void SetView(const ViewRecord* record) const;

    // ---- Default points --------------------------------------------------
    // World position of a character's body part.
    static void GetPartPosition(const CZp* chara, int32_t part, QvVector4* out);
    void GetDefaultEye(QvVector4* out, int32_t part) const;
    // player 3: the slot's looked-at player. In story missions whose camera
    // looks at the scene's target point (flag 2) slot 0 takes that point.
    void GetDefaultTarget(QvVector4* out, int32_t part, int32_t addOffset, int32_t player) const;
    // The player's own point as the default target takes it where no scene
    // point stands in for it (the last target is left alone).
    void GetPlayerTarget(QvVector4* out, int32_t part, int32_t addOffset, int32_t player) const;
    // Whether the default target is the scene's target point.
    bool TargetsTheScenePoint() const;
    void GetDefaultEyeTarget(QvVector4* eyeOut, QvVector4* targetOut, int32_t eyePart,
                             int32_t targetPart) const;

    // ---- Tests and rates -------------------------------------------------
    // Raises p to at least the floor below it + height (never under 0x80).
    void FloorTest(QvVector4* p, float height) const;
    // Stops `to` 2 above a floor between the points (never under 0x80).
    void FloorSweep(const QvVector4* from, QvVector4* to) const;
    // Keeps `to` off walls between the points, its height unchanged (never
    // under 0x10).
    void WallSweep(const QvVector4* from, QvVector4* to) const;
    // 0 with out = goal when within 2 degrees and 1.0 of current; else 1
    // with out = current + (goal - current) t.
    static int StepToward(QvVector4* out, const QvVector4* current, const QvVector4* goal, float t);
    // How fast the target may follow: 0..1 from the goal's screen distance.
    float ScreenRate(const QvVector4* goal, const QvVector4* current, float movingTime) const;

private:
    // v through the area matrix, or its inverse toward local; points with
    // translation.
    void Convert(QvVector4* v, bool toLocal, bool point) const;

    int32_t m_slot;
    HyCamera* m_camera;
    HyScreen* m_screen;
};
