// The mirror view: render pass 3 ("GamePre") shows the game camera (pass 4)
// reflected in a plane, the floor by default, the ship's deck on the ship
// stage. Driven by the game's module hooks (create-all, per-frame,
// destroy-all).
#pragma once

// Creates the marker, sets pass 3's viewport (0, 0, 800, 480) and centre
// (400, 240) and creates its 800 x 480 render targets; 1.
int MirrorViewCreate();
// Nothing without the marker or without the cameras of passes 3 and 4;
// otherwise camera 3 becomes camera 4 reflected in the mirror plane.
void MirrorViewUpdate();
// Releases pass 3's targets and the marker when it exists; 1.
int MirrorViewDestroy();
// 1 while the mirror view exists.
int MirrorViewExists();
