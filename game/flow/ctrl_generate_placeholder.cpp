// Stands in for the game-play set-up task's pointer until it is built.
#include "game/flow/ctrl_generate_placeholder.h"

TCtrlGenerate* g_CtrlGenerate = nullptr;

// ---- Zoom controllers ---------------------------------------------------------

int CtrlGenerateIsReady() { return g_CtrlGenerate != nullptr ? 1 : 0; }
