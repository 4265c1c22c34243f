// The shadow manager: two shadow slots whose light cameras render shadow
// maps into passes 1 and 2, the per-frame texture matrices that map the game
// camera's view space into each map (handed to the "Game" pass's shadow
// records), and the receiver tables that choose per drawn object which maps
// it receives (attribute flag bits 0x20000 and 0x40000).
//
// One manager through a global pointer; an all-zero static instance stands
// in until ShadowMgr_Create. Main thread only.
#pragma once

#include <cstdint>

#include "engine/maths/shadow_focus.h"
#include "graphics/lib/math/qv_matrix.h"

class HyDrawContext;

constexpr int32_t SHADOW_SLOTS = 2;
constexpr int32_t SHADOW_RECEIVER_CLASSES = 6;
constexpr int32_t SHADOW_MAP_SIZE = 1024;
constexpr uint32_t SHADOW_RECEIVE_BIT = 0x20000;
constexpr uint32_t SHADOW_RECEIVE_FIELD = 0x1E0000;

enum : int32_t {
    SHADOW_KIND_PERSPECTIVE = 0,
    SHADOW_KIND_FITTED = 1,  // fitted to the game camera; other kinds: directional
};

// The parameter record the stage screens and the tutorial hand over.
struct ShadowParam {
    int32_t kind;
    float params[3];
    float position[4];
    float direction[4];
    int32_t fov;  // angle units
    float nearZ;
    float farZ;
    float offsetFactor;
};
static_assert(sizeof(ShadowParam) == 16 * 4);

struct ShadowSlot {
    int32_t active;
    int32_t kind;
    float params[3];
    QvMatrix lightView;
    QvMatrix lightProjection;
    QvMatrix textureMatrix;
    uint32_t glTexture;  // the shadow-map texture of the slot's pass
    float direction[4];  // directional kind only
    float farZ, nearZ;   // directional kind only
    float offsetFactor;
};

struct ShadowManager {
    int32_t activeCount;
    uint32_t receiveBits;
    ShadowSlot slots[SHADOW_SLOTS];
    ShadowSceneBox bounds;
};

// Answers the first player's code (byte 8 of player 0's status), or -1
// without the player block; registered by the player synchronisation.
using ShadowPlayerCodeSource = int32_t (*)();
void ShadowMgr_SetPlayerCodeSource(ShadowPlayerCodeSource source);

// Allocates the manager and gives passes 1 and 2 their 1024 x 1024 shadow
// textures and polygon offset; 1 (a created manager stays as it is).
int ShadowMgr_Create();
// No manager: 0. Else releases the targets of passes 1 and 2, deletes the
// manager and clears the pointer; 1.
int ShadowMgr_Destroy();
// The current manager (the static instance before the first create); null
// after a destroy.
ShadowManager* ShadowMgr_Get();

// Set or clear a slot's active flag and recount; 0 for slots other than 0
// and 1 or without a manager.
int ShadowMgr_Enable(int32_t slot);
int ShadowMgr_Disable(int32_t slot);
int ShadowMgr_IsActive(int32_t slot);
int32_t ShadowMgr_GetActiveCount();
uint32_t ShadowMgr_GetReceiveBits();

// Logs the light direction, then ShadowMgr_SetupProjection; 0 for slots
// above 1.
int ShadowMgr_SetParam(const ShadowParam* param, int32_t slot);
// Sets up the slot's light camera (camera of pass slot + 1), its screen and
// its matrices by kind. 0 without a manager, a record or either camera
// (light or game camera), else 1.
int ShadowMgr_SetupProjection(int32_t slot, const ShadowParam* param);
// Per frame: the texture matrix of every active slot (kept when the game
// view has no inverse), then the "Game" pass's shadow records 0 and 1.
void ShadowMgr_Update();

// The casting table entry while the slot is active, else 0.
int ShadowMgr_IsCaster(int32_t receiverClass, int32_t slot);
// Receive bits of the class into the context's attribute record (a null
// context is ignored).
void ShadowMgr_SetReceive(HyDrawContext* context, int32_t receiverClass);
void ShadowMgr_ClearReceive(HyDrawContext* context);
// Scene bounds of the fitted kind: minimum (a2, a1, a5), maximum (a3, a0, a4).
void ShadowMgr_SetDefaults(float a0, float a1, float a2, float a3, float a4, float a5);
