// The free camera (kind 21): a plain task on camera slot 0 that keeps a pad
// reader from its first frame; nothing requests it.
#pragma once

#include "framework/task/task.h"
#include "game/stage/camera/camera_handle.h"

class PlPad;

class TCamFreeCamera : public ApTask, public TCameraHandle {
public:
    explicit TCamFreeCamera(MlTask* parent) : ApTask(parent), TCameraHandle(0) {}
    ~TCamFreeCamera() override;
    void Main() override;
    PlPad* GetPad() const { return m_pad; }

private:
    PlPad* m_pad = nullptr;
};
