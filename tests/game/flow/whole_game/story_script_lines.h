// Scripted-input lines the whole-story test plays between the fights and in
// play, shared with the tests that check what the game makes of them.
#pragma once

// A gun aim on the screen: the fighter leaves his cover (off it he hides).
constexpr const char* kStoryOnScreen = "aim=640,360";

// Between the fights: START, then the trigger at the right half and the
// last portrait of the character select. The aim is held four frames before
// the trigger: the gun's smoothing takes three frames to reach a new point,
// and a trigger sooner confirms whatever portrait the cursor was on.
constexpr const char* kStorySelectPoke = "1 aim=830,630 start\n4\n1 trigger\n1\n";
