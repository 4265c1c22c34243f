/*
 * Brings the effect runtime up and down and connects the ini reader to GL. Init starts the runtime
 * if needed, registers types and renderers once, then loads the ini file at the virtual screen
 * size. Release undoes this in reverse, starting with the resources. The file-level pointers and
 * the registered flag record what Init did, so that Release undoes only that.
 */
#include <GL/gl.h>

#include <cstdint>

#include "effects/runtime/reader/lck_shader_source.h"
#include "effects/runtime/renderer/lck_register_renderers.h"
#include "effects/runtime/renderer/lck_renderer_registry.h"
#include "effects/runtime/startup/lck_runtime.h"
#include "effects/runtime/table/lck_resource_type_registry.h"
#include "engine/buffer/buffer.h"
#include "engine/buffer/buffer_ini.h"
#include "engine/buffer/buffer_resources.h"
#include "engine/scene_resources/effect_modules.h"
#include "framework/app/screen_mode.h"
#include "framework/core/debug.h"
#include "framework/memory/address_reservation.h"
#include "graphics/sprite/node/hy_spr_loaders.h"
#include "graphics/sprite/node/hy_spr_scene_node.h"

namespace {

constexpr uint32_t kArenaSize = 33554432;
// The runtime's area when Init started the runtime (from the address
// reservation: address words of effect data reach the framework heaps).
void* g_arena = nullptr;
LckResourceTypeRegistry* g_resourceTypes = nullptr;
LckRendererRegistry* g_renderers = nullptr;
bool g_registered = false;

// Reverses the two ways an object word is filled: for kind 4 it is a program handle stored as a
// pointer, otherwise it points to a texture list.
void DestroyResource(void* object, int32_t kind) {
    if (kind == 4) {
        Buffer::DeleteProgram(uint32_t(reinterpret_cast<uintptr_t>(object)));
    } else {
        Buffer::FreeTexture(static_cast<QvTexList*>(object));
    }
}

// The makers structure wants a function returning void*, and a function pointer returning
// QvTexList* does not convert to that type.
void* MakeTexture(int32_t width, int32_t height) { return Buffer::CreateTexture(width, height); }

}  // namespace

int32_t Buffer::Init() {
    LckSetShaderDir("../fs/shader/");
    // A runtime that already runs is used as it is and no area is allocated. g_arena then stays
    // null, which tells Release to leave that runtime running.
    if (LckRuntimeIsInitialized() == 0 && g_arena == nullptr) {
        g_arena = PlReservationAlloc(kArenaSize, 64);
        if (g_arena != nullptr) LckRuntimeInit(g_arena, kArenaSize);
    }
    // The flag keeps a repeated Init from building the registries again; the ini file below is
    // still read on each call.
    if (LckRuntimeIsInitialized() != 0 && !g_registered) {
        g_resourceTypes = new LckResourceTypeRegistry;
        g_renderers = new LckRendererRegistry(LCK_RENDER_QUEUE_CAPACITY);
        LckRegisterRenderers(g_resourceTypes, g_renderers);
        if (g_resourceTypes != nullptr) {
            g_resourceTypes->Insert(HySprCreateLoader, Buffer::DataBlockTypeId);
        }
        if (g_renderers != nullptr) g_renderers->Insert(HySprSceneNode::Create, HySprSceneNode::Kind);
        g_registered = true;
    }
    int32_t width = 0, height = 0;
    ScreenModeGetVirtualSize(&width, &height);
    // Both scale pairs get the same size, so "%" and "&" values mean the same here.
    LoadIni("buffer.ini", width, height, width, height);
    PlWarningPrintf("bufferini %d, %d", width, height);
    return 1;
}

void Buffer::LoadIni(const char* fileName, int32_t w1, int32_t h1, int32_t w2, int32_t h2) {
    // Needs a current GL context. If the query writes nothing, the limit stays 0 and every texture
    // section is refused.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const BufferIniMakers makers = {maxSize, MakeTexture, Buffer::CreateShader, DestroyResource};
    BufferIni_Read(fileName, BufferIniScale{w1, h1, w2, h2}, makers);
}

void Buffer::ReleaseSlots() { BufferResources_ReleaseAll(DestroyResource); }

int32_t Buffer::Release() {
    // Resources go first, because releasing them looks them up in the runtime's resource table,
    // which must still be working.
    ReleaseSlots();
    delete g_renderers;
    g_renderers = nullptr;
    delete g_resourceTypes;
    g_resourceTypes = nullptr;
    if (g_registered) LckUnregisterRenderers();
    g_registered = false;
    // The runtime is shut down before its memory is given back, since it runs on that area.
    if (g_arena != nullptr) {
        LckRuntimeShutdown();
        PlReservationFree(g_arena);
        g_arena = nullptr;
    }
    return 1;
}

LckRendererRegistry* Buffer::GetRendererRegistry() { return g_renderers; }
