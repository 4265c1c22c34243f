// A text model: one of the four ready-made lettering models of the text
// bank, shown as a camera-facing billboard at a position with a uniform
// scale. The task makes sure the bank is loaded (its load task), then
// creates the display task that draws the text in the game pass. Derived
// classes move the text each frame and then run the base step (Update).
#pragma once

#include <cstdint>

#include "framework/task/task.h"
#include "graphics/lib/math/qv_matrix.h"
#include "graphics/lib/math/qv_vector.h"

class CTStringModelLoadTask;
class HyObject;
class TStringModelDisp;

// Position x, y, z, w, scale, text index 0..3.
struct CStringModelSetup {
    QvVector4 position;
    float scale;
    int32_t kind;
};

struct StringModelText {
    int32_t bank;
    int32_t object;  // -1: none
};

// The text's world matrix: translate(position) x RotZYX(pitch, yaw, 0) x
// scale, turned so that its +z faces along eye - target.
QvMatrix StringModelBillboard(const QvVector4& eye, const QvVector4& target, const QvVector4& position,
                              float scale);
// The text table entry of a text index; object -1 outside 0..3.
StringModelText StringModelTextOf(int32_t kind);

class CStringModel : public ApTask {
public:
    static constexpr int32_t kTextBank = 459;  // "serif3D"
    enum : int32_t { STATE_LOAD = 0, STATE_WAIT = 1, STATE_SHOW = 2, STATE_RUNNING = 3 };

    CStringModel(MlTask* parent, const CStringModelSetup& setup);

    // The base per-frame step: the loader, then the display task.
    void Update();
    void Main() override { Update(); }

    void SetPos(const QvVector4& position) { m_position = position; }
    void SetScale(float scale) { m_scale = scale; }
    void Show() { m_visible = 1; }
    void Hide() { m_visible = 0; }
    int32_t IsVisible() const { return m_visible; }

    const QvVector4& GetPos() const { return m_position; }
    float GetScale() const { return m_scale; }
    int32_t GetKind() const { return m_kind; }
    int32_t GetState() const { return m_state; }
    CTStringModelLoadTask* GetLoadTask() const { return m_load; }
    TStringModelDisp* GetDisplayTask() const { return m_display; }

protected:
    QvVector4 m_position;
    float m_scale;
    int32_t m_kind;
    int32_t m_visible = 1;
    int32_t m_state = STATE_LOAD;
    CTStringModelLoadTask* m_load = nullptr;
    TStringModelDisp* m_display = nullptr;
};

// Requests the text's bank when it is not ready and reports finished
// (ML_TASK_STATUS_FINISHED) once it is; it waits without limit.
class CTStringModelLoadTask : public ApTask {
public:
    CTStringModelLoadTask(MlTask* parent, CStringModel* owner);
    void Main() override;
    int32_t GetState() const { return m_state; }
    // Loads this task requested.
    int32_t GetRequests() const { return m_requests; }

private:
    int32_t m_state = 0;
    CStringModel* m_owner;
    int32_t m_requests = 0;
};

// Draws the owner's text in pass 4 facing pass 4's camera, while the owner
// lives and is visible.
class TStringModelDisp : public ApTask {
public:
    enum : int32_t { STATE_FETCH = 0, STATE_READY = 1, STATE_ORPHAN = 2 };
    static constexpr uint16_t kPriority = 0xffff;

    TStringModelDisp(MlTask* parent, CStringModel* owner);
    void Prepare() override;
    void Main() override;
    void Draw() override;

    int32_t GetState() const { return m_state; }
    // Draws queued so far (tests).
    int32_t GetDraws() const { return m_draws; }

private:
    int32_t m_state = STATE_FETCH;
    int32_t m_lightParam = 0;
    CStringModel* m_owner;
    HyObject* m_object = nullptr;  // the bank's object, not owned
    int32_t m_draws = 0;
};
