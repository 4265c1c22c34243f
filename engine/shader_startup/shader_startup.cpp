/*
 * Brings the standard shader system up and down. Start-up loads the sources, sets the shader set
 * and generator options, starts the build, then registers a separate copy of the sources for the
 * effect runtime and sets the user uniforms. That copy belongs to one record kept in g_dataBuffer,
 * which a later load replaces. Shader_Init adds the effect state list after all of this.
 */
#include "engine/shader_startup/shader_startup.h"

#include "effects/base/table/lck_named_table.h"
#include "effects/runtime/model_node/lck_model_options.h"
#include "engine/shader_startup/shader_file.h"
#include "engine/shader_startup/shader_state_lists.h"
#include "engine/shader_startup/std_shader_build.h"
#include "framework/core/debug.h"
#include "framework/memory/heap.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/lib/shader/qv_shader_options.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/shader/hy_std_shader.h"

namespace {

constexpr char kVertexFile[] = "qvstdshader.vert";
constexpr char kFragmentFile[] = "qvstdshader.frag";
constexpr char kDataBufferName[] = "STD_SHADER_DATA_BUFF";
constexpr uint32_t kWorkExtraBytes = 6002;
constexpr int32_t kVariantCapacity = 512;

// The record registered with the effect runtime, with the buffers it owns.
HyStdShaderData* g_dataBuffer = nullptr;

void FreeDataBuffer() {
    if (g_dataBuffer == nullptr) return;
    // The name is removed only while it still refers to this record, so an entry registered by
    // someone else survives. It goes before the memory does, so that no lookup can find a freed
    // record.
    if (LckFindNamed(kDataBufferName) == g_dataBuffer) LckRemoveNamed(kDataBufferName);
    // The two texts came from ShaderFile_Read and sit on the same heap as the work buffer, so one
    // loop frees all three.
    for (char* p : {g_dataBuffer->workBuffer, g_dataBuffer->vertex, g_dataBuffer->fragment}) {
        if (p != nullptr) PlHeapFree(p, 0);
    }
    PlHeapFree(g_dataBuffer, 0);
    g_dataBuffer = nullptr;
}

QvShaderProfile GeneratorSettings() {
    QvShaderProfile p;
    // Fills in the whole profile first; words not set below keep the values from this call.
    qvShaderProfileInit(&p);
    int32_t* w = p.words;
    w[QV_PROF_NORMALIZE_VTX_NORMAL] = 1;
    w[QV_PROF_MAX_PARALLEL_LIGHT] = 4;
    w[QV_PROF_MAX_POINT_LIGHT] = 2;
    w[QV_PROF_MAX_SPOT_LIGHT] = w[QV_PROF_LIGHT_AMBIENT] = 0;
    w[QV_PROF_POINTLIGHT_DISTATTEN] = w[QV_PROF_SPOTLIGHT_DISTATTEN] = 0;
    w[QV_PROF_FOG_MODEL] = 1;
    w[QV_PROF_DISTANCE_FOG] = w[QV_PROF_FRAG_FOG] = 0;
    w[QV_PROF_MAX_USER_UNIFORM] = 4;
    w[QV_PROF_VTX_SPECULAR] = w[QV_PROF_CALC_VTX_BINORMAL] = 0;
    return p;
}

}  // namespace

int32_t StdShader_LoadSources() {
    ShaderFileText vertex = ShaderFile_Read(kVertexFile);
    PlDebugPrintf("STDSHADER SIZE %d", vertex.size);
    ShaderFileText fragment = ShaderFile_Read(kFragmentFile);
    PlDebugPrintf("STDSHADER SIZE %d", fragment.size);
    // Both texts are freed right after this call, so it must take what it needs from them before
    // it returns.
    HyStdShader_SetSources(vertex.text, vertex.size, fragment.text, fragment.size);
    ShaderFile_Free(&vertex);
    ShaderFile_Free(&fragment);
    return 0;
}

int32_t StdShader_LoadDataBuffer() {
    // The old record goes first, which also frees its name for the registration below.
    FreeDataBuffer();
    ShaderFileText vertex = ShaderFile_Read(kVertexFile);
    ShaderFileText fragment = ShaderFile_Read(kFragmentFile);
    auto* record = static_cast<HyStdShaderData*>(PlHeapAlloc(sizeof(HyStdShaderData), 0));
    // Sized from the lengths actually read: sources of 1000 and 2000 bytes give 3000 plus the
    // extra, 9002 in all.
    char* work = static_cast<char*>(
        PlHeapAlloc(uint32_t(vertex.size) + uint32_t(fragment.size) + kWorkExtraBytes, 0));
    if (record == nullptr || work == nullptr || vertex.text == nullptr || fragment.text == nullptr) {
        PlErrorPrintf("Shader: no memory for %s", kDataBufferName);
        // Any of the four allocations may have failed; ShaderFile_Free accepts null text, while
        // the two raw blocks need their own tests.
        ShaderFile_Free(&vertex);
        ShaderFile_Free(&fragment);
        if (work != nullptr) PlHeapFree(work, 0);
        if (record != nullptr) PlHeapFree(record, 0);
        return 1;
    }
    *record = {work, vertex.text, fragment.text, vertex.size, fragment.size};
    // From here the record owns both texts, so they are not passed to ShaderFile_Free. It is
    // stored before registering so that FreeDataBuffer can undo everything if that fails.
    g_dataBuffer = record;
    if (!LckRegisterNamed(record, kDataBufferName, 0, 0)) {
        PlErrorPrintf("Shader: %s not registered", kDataBufferName);
        FreeDataBuffer();
    }
    return 1;
}

void Shader_InitSystem() {
    HySetShaderBuildDeferred(nullptr);
    HyStdShader_SetPrecompiled(1);
    HyStdShader_SetCompileEnabled(0);
    HyStdShader_SetPaths("../fs/shader", "../fs/compiledshader", "qvstdshader", ".vert", ".frag");
    StdShader_LoadSources();
    const QvShaderProfile settings = GeneratorSettings();
    HySetShaderSet(Shader_GetEngineSet());
    HyShaderGen_SetOptions(&settings, kVariantCapacity);
    // Comes after the sources, shader set and generator options, so that all three are in place
    // when the build starts.
    StdShader_StartBuild();
    StdShader_LoadDataBuffer();
    HyRenderModeSet(2, 1);
    const float user1[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Differs from the first uniform only in its fourth component, 4 instead of 1.
    const float user2[4] = {1.0f, 1.0f, 1.0f, 4.0f};
    qvShaderSetUserUniform(1, user1);
    qvShaderSetUserUniform(2, user2);
}

void Shader_Init() {
    Shader_InitSystem();
    LckModelSetOptionPairs(Shader_GetEffectStateList());
}

void Shader_Shutdown() {
    HyStdShader_Release();
    HyStdShader_Shutdown();
    HySetShaderBuildDeferred(nullptr);
}
