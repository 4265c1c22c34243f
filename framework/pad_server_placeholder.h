// Stands in for the pad server until it is built: the server exists between
// create and destroy; its per-frame step opens no device.
#pragma once

#include "framework/object.h"

class PlPadServer : public PlObject {
public:
    PlPadServer() { m_tag = PlMakeTag("PADS"); }
};

// Forgets the server pointer.
void PlPadServerInit();
void PlPadSetWindow(unsigned long window);
unsigned long PlPadGetWindow();
// 1; "pad server already exists." and 0 when one exists.
int PlPadServerCreate();
// 1; "pad server does not exist." and 0 without a server.
int PlPadServerDestroy();
// 1; "pad server does not exist." and 0 without a server.
int PlPadServerExecute();
PlPadServer* PlPadGetServer();
