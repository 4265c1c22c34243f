// Picture tests of model drawing through the standard shader: the library
// on a small window, an object manager on a test heap, one white light
// along +z, and the shader loading started from our GLSL sources.
#pragma once

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string_view>

#include "graphics/lib/gl/qv_library.h"
#include "graphics/lib/material/qv_material_pass.h"
#include "graphics/lib/shader/qv_shader_cache.h"
#include "graphics/lib/view/qv_light_slots.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/resource/hy_object_manager.h"
#include "graphics/objects/shader/hy_std_shader.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"
#include "tests/graphics/lib/gl/one_light.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/test_heap.h"
#include "tools/formats/std_shader_text.h"

// The start-up of the shader loading: GLSL from our sources (one parallel
// light), variants built as models appear.
inline void StartStdShaderFromSources() {
    QvShaderProfile profile;
    qvShaderProfileInit(&profile);
    profile.words[QV_PROF_MAX_PARALLEL_LIGHT] = 1;
    HyShaderGen_SetOptions(&profile, 64);
    HyStdShader_SetPrecompiled(0);
    const std::string_view v = StdShaderVertexText(), f = StdShaderFragmentText();
    HyStdShader_SetSources(v.data(), int32_t(v.size()), f.data(), int32_t(f.size()));
    HySetShaderBuildDeferred(nullptr);
}

class StdShaderPictureTest : public FlatGlTest {
protected:
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvGlCheckEntryPoints();
        qvLibraryInit(kSize, kSize);
        qvMaterialPassSetHook(nullptr);
        glClear(GL_DEPTH_BUFFER_BIT);  // the material pass tests depth
        // Direct draws as the opaque pass: a draw context executed before in
        // this process leaves its last (translucent) pass in the word.
        HyRenderStateSetMask(0, HY_RENDER_STATE_INIT);
        HySetOpaquePass(1);
        ASSERT_EQ(HyObjectManager_Create(heap_.Heap()), 1);
        // One white light along +z, no ambient.
        lights_ = SetOneWhiteLight(0, 0, 1);
    }
    void TearDown() override {
        if (HyObjectManager_Get() != nullptr) HyObjectManager_Destroy();
        if (window_ && window_->Ok()) {
            *qvLightStateMutable() = lights_;
            HyStdShader_Shutdown();
            HyStdShader_Release();
        }
        HySetShaderBuildDeferred(nullptr);
    }
    static void StartStdShader() { StartStdShaderFromSources(); }
    TestHeap heap_{8 << 20};
    QvLightState lights_{};
};
