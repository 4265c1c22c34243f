// The mouse server, its global entry points and the X event handling.
#include "framework/input/mouse_server.h"

#include <X11/Xlib.h>

#include "framework/core/debug.h"
#include "framework/core/intrusive_list.h"

namespace {

// Keeps the one global mouse server and feeds it from two sides: X events change the position and
// the button bytes as they arrive, and the per-frame step turns the position into movement and
// then updates the registered clients. PlMouseInit belongs before PlMouseServerCreate, because it
// sets the server pointer to null. The entry points check that pointer before they use the server.
PlMouseServer* g_mouseServer = nullptr;
unsigned long g_mouseWindow = 0;

// Button byte of an X button number: 2 middle, 3 right, anything else
// (1, and the wheel's 4 and above) left.
int ButtonIndex(unsigned int xButton) {
    if (xButton == Button2) return PL_MOUSE_MIDDLE;
    if (xButton == Button3) return PL_MOUSE_RIGHT;
    return PL_MOUSE_LEFT;
}

}  // namespace

PlMouseServer::PlMouseServer() { m_tag = PlMakeTag("MUSS"); }

PlMouseServer::~PlMouseServer() {
    // With both pointers null, a client that outlives the server gets 0 from Update and skips
    // Unregister in its destructor.
    PlIntrusiveClear(m_clients, {&PlMouse::m_next, &PlMouse::m_previous}, [](PlMouse* client) {
        client->m_server = nullptr;
        client->m_block = nullptr;
    });
}

void PlMouseServer::Register(PlMouse* client) {
    PlIntrusivePushFront(m_clients, client, {&PlMouse::m_next, &PlMouse::m_previous});
}

void PlMouseServer::Unregister(PlMouse* client) {
    PlIntrusiveRemove(m_clients, client, {&PlMouse::m_next, &PlMouse::m_previous});
}

void PlMouseServer::Execute() {
    // Clients get their first update from the server on the second step.
    if (m_stepState == 0) {
        m_stepState = 1;
        return;
    }
    // Movement is computed before the clients run, so they see this frame's values. Several motion
    // events between two steps count as one difference: from 100 to 130 gives 30, and 0 on the
    // next step if nothing moves.
    for (int i = 0; i < 3; ++i) {
        m_block.move[i] = m_block.position[i] - m_block.previous[i];
        m_block.previous[i] = m_block.position[i];
    }
    for (PlMouse* client = m_clients; client != nullptr; client = client->m_next) {
        client->Update();
    }
}

void PlMouseServer::HandleEvent(const XEvent& event) {
    switch (event.type) {
        case MotionNotify:
            m_block.position[0] = event.xmotion.x;
            m_block.position[1] = event.xmotion.y;
            m_block.position[2] = 0;
            break;
        case ButtonPress:
            m_block.buttons[ButtonIndex(event.xbutton.button)] |= PL_MOUSE_DOWN;
            break;
        case ButtonRelease:
            // The complement is computed as an int, so it is cast back to a byte before the AND.
            m_block.buttons[ButtonIndex(event.xbutton.button)] &= uint8_t(~PL_MOUSE_DOWN);
            break;
        default:
            break;
    }
}

int PlMouseInit(unsigned long window) {
    g_mouseWindow = window;
    g_mouseServer = nullptr;
    return window != 0 ? 1 : 0;
}

int PlMouseServerCreate() {
    if (g_mouseServer != nullptr) {
        PlWarningPrintf("mouse server already exists.");
        return 0;
    }
    g_mouseServer = new PlMouseServer;
    return 1;
}

int PlMouseServerDestroy() {
    if (g_mouseServer == nullptr) {
        PlWarningPrintf("mouse server does not exist.");
        return 0;
    }
    // The destructor detaches the remaining clients before the global pointer is cleared.
    delete g_mouseServer;
    g_mouseServer = nullptr;
    return 1;
}

int PlMouseFinish() { return 1; }

int PlMouseServerExecute() {
    if (g_mouseServer == nullptr) {
        PlWarningPrintf("mouse server does not exist.");
        return 0;
    }
    g_mouseServer->Execute();
    return 1;
}

int PlMouseHandleEvent(const XEvent* event) {
    if (g_mouseServer == nullptr) {
        PlWarningPrintf("mouse server does not exist.");
        return 0;
    }
    // A null event is ignored without a warning.
    if (event != nullptr) g_mouseServer->HandleEvent(*event);
    return 0;
}

PlMouseServer* PlMouseGetServer() { return g_mouseServer; }
unsigned long PlMouseGetWindow() { return g_mouseWindow; }
