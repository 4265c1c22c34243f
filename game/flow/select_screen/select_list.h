// Helpers the select screens share: their sprite lists' entries (play once,
// advance, draw), the frame step, the gun's choice between the screen's two
// halves and the common set-up of a choosing screen.
#pragma once

#include <cstdint>

#include "game/flow/game_timer/game_timer.h"

class CSprAnimList;
class CSprPlayer;
struct InputFrame;
struct QvMatrix;

// The entry's player, or null.
CSprPlayer* SelectEntry(const CSprAnimList* list, int32_t i);
// Plays once (no loop) or looping, from frame 0 with the animation, evaluated.
void SelectEntryStart(const CSprAnimList* list, int32_t i, int32_t animation, bool loop);
void SelectEntryPlayOnce(const CSprAnimList* list, int32_t i);
// Advanced by one frame step and evaluated.
void SelectEntryTick(const CSprAnimList* list, int32_t i);
// The frame has reached the animation's length; true without the entry
// (a missing picture has nothing to wait for).
bool SelectEntryAtEnd(const CSprAnimList* list, int32_t i);
void SelectEntrySetHalfway(const CSprAnimList* list, int32_t i);
// Drawn at the matrix (identity when null).
void SelectEntryDraw(const CSprAnimList* list, int32_t i, const QvMatrix* matrix = nullptr);
// Drawn translated by (x, y).
void SelectEntryDrawAt(const CSprAnimList* list, int32_t i, float x, float y);

// Frame step x game speed scale.
float SelectFrameStep();
// Player slot 0's input of this frame.
InputFrame SelectInput();
// With the gun on screen: 0 when its X is not above half the window width,
// else 1; -1 when it is off screen.
int32_t SelectHalfOf(const InputFrame& input);
// The trigger pressed this frame, or the select timer run out exactly.
bool SelectConfirmed(const InputFrame& input);
// The confirmed wait: once it is not above 0, a fade to black over 15 frames
// starts (true); the wait then counts down by the frame step.
bool SelectWaitThenFadeOut(float* wait);
// Music 17 unless playing, volume 0.8; the gun sight on.
void SelectStartMusicAndSight();
// A timer sprite under the parent at (0, 0 or 48 on a narrow screen, 3000)
// in mode 1 with the seconds, and the game timer's limit started.
MlTask* SelectStartTimer(MlTask* parent, float seconds);
// Bank request and release with the requester text.
void SelectRequestBank(const char* requester, int32_t bank);
void SelectReleaseBank(const char* requester, int32_t bank);
// True when the bank is ready, and when it never will be (its load failed
// or nobody asked for it; reported): the caller builds no list then.
bool SelectBankReady(int32_t bank);
// Builds the list from the bank's items; false when it cannot.
bool SelectBuildList(CSprAnimList* list, int32_t bank, int32_t first, int32_t last, const int32_t* drawOrders,
                     const int32_t* extraItems, int32_t extraCount, const int32_t* specialItems,
                     int32_t specialCount);

// Sound cues of the select screens.
constexpr uint32_t SELECT_CUE_MOVE = 0x8000278d;
constexpr uint32_t SELECT_CUE_CONFIRM = 0x8000278e;
