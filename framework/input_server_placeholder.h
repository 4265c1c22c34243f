// Stands in for the mouse and keyboard servers until they are built: each
// server exists between create and destroy; events and steps change nothing.
#pragma once

#include "framework/object.h"

typedef union _XEvent XEvent;

class PlMouseServer : public PlObject {
public:
    PlMouseServer() { m_tag = PlMakeTag("MUSS"); }
};

class PlKeyboardServer : public PlObject {
public:
    PlKeyboardServer() { m_tag = PlMakeTag("KBDS"); }
};

// Stores the window handle and forgets the server; answers whether the handle is non-zero.
int PlMouseInit(unsigned long window);
// 1; "mouse server already exists." and 0 when one exists.
int PlMouseServerCreate();
// 1; "mouse server does not exist." and 0 without a server.
int PlMouseServerDestroy();
int PlMouseFinish();
// 1; "mouse server does not exist." and 0 without a server.
int PlMouseServerExecute();
// 0 always; "mouse server does not exist." without a server.
int PlMouseHandleEvent(const XEvent* event);
PlMouseServer* PlMouseGetServer();
unsigned long PlMouseGetWindow();

// Stores the window handle and forgets the server; answers whether the handle is non-zero.
int PlKeyboardInit(unsigned long window);
// 1; "Keybord Server already exist." and 0 when one exists.
int PlKeyboardServerCreate();
// 1 in any case.
int PlKeyboardServerDestroy();
int PlKeyboardFinish();
// 1; "keyboard server does not exist." and 0 without a server.
int PlKeyboardServerExecute();
// Ignores a missing server silently.
int PlKeyboardHandleEvent(const XEvent* event);
PlKeyboardServer* PlKeyboardGetServer();
