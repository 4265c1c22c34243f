// Feeds the simulated cabinet's live input source from the game window once
// per frame, before the board requests go out: the pointer position (off the
// screen when it is outside the window), the pointer buttons and the keys of
// the source's key map as the keyboard server holds them.
//
// CabinetInputEvent hands the source every button and key event as the frame
// loop takes it from the queue, so that a press released again before the
// next frame is latched by the source and still seen by the board.
#pragma once

typedef struct _XDisplay Display;
typedef union _XEvent XEvent;
class JvsLiveSource;

void CabinetInputEvent(JvsLiveSource* source, const XEvent& event);

void CabinetInputFeed(JvsLiveSource* source, Display* display, unsigned long window, int width,
                      int height);
