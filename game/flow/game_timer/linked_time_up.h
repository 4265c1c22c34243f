// The battle clock's "time is up" in a linked battle. Both cabinets judge a
// battle from the master's shared area, the lives as the time: each
// cabinet's own timer is started by its stage start, which waits on the
// cabinet's own state (background, cameras, loading cover), so two clocks
// judged each on its own could end the same battle in different frames.
#pragma once

// Writes whether this cabinet's running timer has run out into its shared
// area (the master's goes to the other cabinet with the frame's input); the
// game main writes it every frame, in play or not.
void GameTimerShareTimeUp();

// In link play (slot 0's link-play byte set and the link in SynchOn): the
// word the master shared for this frame; otherwise whether the own timer's
// remaining time is not above 0.
bool GameTimerTimeIsUp();
