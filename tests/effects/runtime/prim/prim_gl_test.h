// A fixture for the runtime's primitive drawers: the library's picture
// fixture (64 x 64, fixed pipeline, black) with a perspective projection of
// near 0.5, the runtime started with a view current whose projection and
// screen size are the library's and whose matrix is the identity, and a
// texture list of one white texture. The primitive state starts reset.
#pragma once

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "effects/base/view/lck_view.h"
#include "effects/runtime/prim/lck_prim_state.h"
#include "graphics/lib/draw/qv_prim.h"
#include "graphics/lib/view/qv_tex_list.h"
#include "tests/graphics/lib/gl/gl_view_test.h"
#include "tests/graphics/lib/gl/picture_check.h"
#include "tests/support/lck_runtime_scope.h"

class PrimGlTest : public GlViewTest {
protected:
    static constexpr QvAngle kFov = 0x2000;

    PrimGlTest() : GlViewTest(kFov) {}

    void SetUp() override {
        GlViewTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        qvMtxPerspective(&projection_, kFov, 1.0f, 0.5f, 100.0f);
        qvViewSetNearFar(0.5f, 100.0f);
        qvViewSetProjection(&projection_, 0);
        ASSERT_TRUE(runtime_.Ok());
        view_ = new LckView(-1, 3);
        ASSERT_NE(view_, nullptr);
        view_->projection = projection_;
        view_->screenWidth = view_->screenHeight = kSize;
        LckSetCurrentView(view_);

        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        listBlock_.assign(size_t(qvTexListSize(1)), 0);
        qvTexListInit(&list_, 1, listBlock_.data());
        qvTexListEntries(list_)[0].name = texture_;
        LckPrimReset();
        LckPrimSetMode(LCK_PRIM_ENDED);
    }
    void TearDown() override {
        if (view_ != nullptr) {
            LckSetCurrentView(nullptr);
            delete view_;
        }
        if (texture_ != 0) glDeleteTextures(1, &texture_);
        LckPrimReset();
        qvDrawSetBlendMode(1);
        qvDrawSetTexture(nullptr, -1);
        GlViewTest::TearDown();
    }

    // One batch around a drawer.
    template <class Draw>
    void Batch(int32_t mode, const QvTexList* list, int32_t blend, uint32_t flags, Draw draw) {
        LckPrimSetMode(mode);
        LckPrimSetTexture(list, list != nullptr ? 0 : -1);
        LckPrimSetBlend(blend);
        LckPrimBegin(flags);
        draw();
        LckPrimEnd();
    }

    // The window pixel (origin bottom left) of an eye-space point.
    void Project(float x, float y, float z, float* px, float* py) const {
        const float* p = projection_.m;
        const float cx = p[0] * x + p[8] * z + p[12], cy = p[5] * y + p[9] * z + p[13];
        const float w = p[3] * x + p[7] * y + p[11] * z + p[15];
        *px = (cx / w + 1.0f) * 0.5f * float(kSize);
        *py = (cy / w + 1.0f) * 0.5f * float(kSize);
    }

    // GL rectangle of screen pixels [x0, x1) x [y0, y1), y downwards.
    static PictureRect Screen(int x0, int y0, int x1, int y1) { return {x0, kSize - y1, x1 - x0, y1 - y0}; }

    LckRuntimeScope runtime_;
    QvMatrix projection_;
    LckView* view_ = nullptr;
    GLuint texture_ = 0;
    std::vector<uint8_t> listBlock_;
    QvTexList* list_ = nullptr;
};
