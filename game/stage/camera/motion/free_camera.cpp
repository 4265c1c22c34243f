// The free camera.
#include "game/stage/camera/motion/free_camera.h"

#include "framework/input/pad_client.h"

// Main makes pad reader 0 when none exists; the destructor deletes it.
TCamFreeCamera::~TCamFreeCamera() { delete m_pad; }

void TCamFreeCamera::Main() {
    if (m_pad == nullptr) m_pad = new PlPad(0);
}
