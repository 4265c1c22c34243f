// FlatGlTest with a material-pass hook that draws every mesh as it is (no
// material state), for tests of model data rather than materials.
#pragma once

#include "graphics/lib/material/qv_material_pass.h"
#include "tests/graphics/lib/gl/flat_gl_test.h"

class DrawAllGlTest : public FlatGlTest {
protected:
    static int32_t DrawAll(QvMeshDrawState*) { return 1; }
    void SetUp() override {
        FlatGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvMaterialPassSetHook(DrawAll);
    }
    void TearDown() override {
        if (window_ && window_->Ok()) qvMaterialPassSetHook(nullptr);
    }
};
