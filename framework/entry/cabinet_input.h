// Feeds the simulated cabinet's live input source from the game window once
// per frame, before the board requests go out: the pointer position (off the
// screen when it is outside the window), the pointer buttons and the keys of
// the source's key map as the keyboard server holds them.
#pragma once

typedef struct _XDisplay Display;
class JvsLiveSource;

void CabinetInputFeed(JvsLiveSource* source, Display* display, unsigned long window, int width,
                      int height);
