// Executions of a draw context: the target, the view and projection, the
// packets handed to the render queue, and the opaque and translucent passes.
#include <GL/gl.h>
#include <GL/glext.h>

#include "effects/base/view/lck_view.h"
#include "graphics/lib/draw/qv_tex_state.h"
#include "graphics/lib/gl/qv_gl_entry.h"
#include "graphics/lib/math/qv_matrix_rotate.h"
#include "graphics/lib/view/qv_view.h"
#include "graphics/objects/camera/hy_camera.h"
#include "graphics/objects/direction/hy_billboard.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/gl_state/hy_gl_state.h"
#include "graphics/objects/render_attr/hy_render_state.h"
#include "graphics/objects/render_queue/hy_effect_drawing.h"
#include "graphics/objects/render_queue/hy_render_queue.h"
#include "graphics/objects/render_target/hy_fbo_frame_buffer.h"
#include "graphics/objects/render_target/hy_main_context.h"
#include "graphics/objects/render_target/hy_render_target.h"
#include "graphics/objects/screen/hy_screen.h"
#include "graphics/objects/system/hy_error.h"
#include "graphics/objects/system/hy_system.h"

namespace {

// Runs a context's packet list into the window, textures, a pbuffer, a frame-buffer object or the
// faces of a cube. Each execution passes BeginExecution, readies its target, calls DrawList and
// leaves through EndExecution, on failure too, because g_executing names the context in between.
// DrawList settles camera and projection first, since the packets' matrices depend on them, then
// fills and sorts the queue, clears, and draws the opaque pass before the translucent one. The
// packets stay in the context, so one list can be drawn several times.
HyDrawContext* g_executing = nullptr;

// The mask is the complement of 0x307, and both pass values lie within 0x307. They share 0x300 and
// differ in the low three bits: 5 for opaque, 2 for translucent.
constexpr uint32_t kPassBitsMask = ~uint32_t(0x307);
constexpr uint32_t kOpaqueBits = 0x305;
constexpr uint32_t kTranslucentBits = 0x302;

}  // namespace

HyDrawContext* HyDrawContextGetExecuting() { return g_executing; }

// An empty context is cleared once, then skipped until it gets packets.
int HyDrawContext::BeginExecution() {
    if (m_packetCount > 0) {
        m_executedEmpty = 0;
    } else if (m_executedEmpty != 0) {
        // Callers turn this 0 into a result of 1, so a skipped execution counts as success. Of
        // three empty executions in a row only the first draws; one with packets resets the flag,
        // and the next empty one clears again.
        return 0;
    } else {
        m_executedEmpty = 1;
    }
    g_executing = this;
    return 1;
}

void HyDrawContext::EndExecution() { g_executing = nullptr; }

int HyDrawContext::Execute(int32_t clearDepth) {
    if (BeginExecution() == 0) return 1;
    HyRestoreMainContext();
    SetTarget(nullptr, nullptr, 0);
    DrawList(clearDepth, 0);
    EndExecution();
    return 1;
}

int HyDrawContext::ExecuteToTextures(HyTexSurface* colour, HyTexSurface* depth, int32_t clearDepth,
                                     int32_t mode) {
    if (BeginExecution() == 0) return 1;
    HyRestoreMainContext();
    SetTarget(colour, depth, mode);
    // SetTarget has to run first, because the pbuffer and its context passed here are members that
    // go with the target.
    if (HyRenderTargetBegin(colour, depth, m_pbuffer, static_cast<GLXContext>(m_pbufferContext), mode) == 0) {
        // EndExecution is needed on this path too; without it HyDrawContextGetExecuting would go
        // on answering this context.
        HyErrorHook(3, 94);
        EndExecution();
        return 0;
    }
    DrawList(clearDepth, 1);
    HyRenderTargetEnd(colour, depth, mode);
    EndExecution();
    return 1;
}

int HyDrawContext::ExecuteToPbuffer(HyTexSurface* colour, HyTexSurface* depth, int32_t clearDepth,
                                    HyPbufferContext* pbuffer) {
    if (BeginExecution() == 0) return 1;
    SetTarget(nullptr, nullptr, 0);
    if (HyPbufferTargetBegin(pbuffer) == 0) {
        HyErrorHook(3, 94);
        EndExecution();
        return 0;
    }
    DrawList(clearDepth, 1);
    HyPbufferTargetEnd(colour, depth, pbuffer);
    EndExecution();
    return 1;
}

int HyDrawContext::ExecuteToFBO(HyFBOFrameBuffer* fbo, int32_t clearDepth, int32_t clearColour,
                                HyTexSurface* colour, HyTexSurface*) {
    if (BeginExecution() == 0) return 1;
    HyRestoreMainContext();
    SetTarget(nullptr, nullptr, 0);
    if (fbo == nullptr || fbo->Bind(HY_FBO_FACE_2D) == 0) {
        HyErrorHook(3, 94);
        EndExecution();
        return 0;
    }
    // Mode 2 keeps the colour buffer: DrawList clears colour for mode 1 alone.
    DrawList(clearDepth, clearColour != 0 ? 1 : 2);
    // The copy is made while the frame-buffer object is still bound, so it must stay ahead of the
    // unbind.
    if (colour != nullptr) HyCopyToTexture(colour);
    HyFBOUnbind();
    EndExecution();
    return 1;
}

int HyDrawContext::ExecuteCube(HyFBOFrameBuffer* cube, const QvVector* eye, HyCamera* camera,
                               int32_t clearDepth, int32_t clearColour) {
    if (BeginExecution() == 0) return 1;
    HyRestoreMainContext();
    SetTarget(nullptr, nullptr, 0);
    if (cube == nullptr || eye == nullptr) {
        HyErrorHook(3, 94);
        EndExecution();
        return 0;
    }
    HyCamera* faceCamera = new HyCamera;
    faceCamera->Copy(camera != nullptr ? camera : m_camera);
    faceCamera->SetPosition(eye);
    // 0x4000 is a quarter turn, as in the face rotations below. With an aspect of 1, six such
    // views meet at their edges and cover every direction.
    faceCamera->SetFovy(0x4000);
    faceCamera->SetAspect(1.0f);
    int32_t width = 0, height = 0;
    cube->GetLargestSize(&width, &height);
    HyScreen* faceScreen = new HyScreen;
    faceScreen->SetViewport(0.0f, 0.0f, float(width), float(height));
    faceScreen->SetCenter(float(width) / 2, float(height) / 2);

    QvMatrix r;
    // The inverse view matrix carries the copied camera's orientation, so the faces are laid out
    // relative to that camera and not to the world axes.
    qvMtxInverse(&r, faceCamera->GetViewMatrixPtr());
    HyCamera* savedCamera = m_camera;
    HyScreen* savedScreen = m_screen;
    // DrawList reads the camera and screen from the members, so the face versions stand in for
    // them until the loop is over.
    m_camera = faceCamera;
    m_screen = faceScreen;
    int result = 1;
    for (int32_t face = 0; face < 6; ++face) {
        // Each face starts again from r, so the turns do not add up from face to face. With r the
        // identity, face 5 looks along (0, 0, -1) and its half turn about Z makes up (0, -1, 0),
        // the way GL lays out the side faces of a cube map.
        QvMatrix turned = r;
        switch (face) {
            case 0:
                qvMtxRotateYSelf(&turned, -0x4000);
                qvMtxRotateZSelf(&turned, 0x8000);
                break;
            case 1:
                qvMtxRotateYSelf(&turned, 0x4000);
                qvMtxRotateZSelf(&turned, 0x8000);
                break;
            case 2:
                qvMtxRotateXSelf(&turned, 0x4000);
                break;
            case 3:
                qvMtxRotateXSelf(&turned, -0x4000);
                break;
            case 4:
                qvMtxRotateYSelf(&turned, 0x8000);
                qvMtxRotateZSelf(&turned, 0x8000);
                break;
            default:
                qvMtxRotateZSelf(&turned, 0x8000);
                break;
        }
        const QvVector forward = {0.0f, 0.0f, -1.0f}, up = {0.0f, 1.0f, 0.0f};
        QvVector4 f, u;
        qvMtxTransformVector(&f, &turned, &forward);
        qvMtxTransformVector(&u, &turned, &up);
        // SetTarget takes a point, so the direction is added to the eye: an eye at (1, 2, 3)
        // looking along (0, 0, -1) gets the target (1, 2, 2).
        const QvVector target = {eye->x + f.x, eye->y + f.y, eye->z + f.z};
        const QvVector upVector = {u.x, u.y, u.z};
        faceCamera->SetTarget(&target);
        faceCamera->SetUpVector(&upVector);
        if (cube->Bind(face) == 0) {
            HyErrorHook(3, 94);
            result = 0;
            // Leaves only the loop, so the cleanup below still runs; the faces already drawn keep
            // their images.
            break;
        }
        DrawList(clearDepth, clearColour != 0 ? 1 : 2);
    }
    HyFBOUnbind();
    // Restored before the temporaries are let go, so the context never keeps a pointer to them.
    m_camera = savedCamera;
    m_screen = savedScreen;
    delete faceCamera;
    HyScreenRelease(faceScreen);
    EndExecution();
    return result;
}

// The packet's model-view matrix from the attribute flags it captured.
void HyDrawContext::PrepareModelView(HyDrawPacket* packet) const {
    static const QvMatrix kIdentity = kQvMtxIdentity;
    const QvMatrix* view = m_camera != nullptr ? &m_viewMatrix : &kIdentity;
    const QvMatrix* model = packet->ModelMatrix();
    QvMatrix* modelView = packet->ModelViewMatrix();
    const uint32_t flags = packet->flags;
    // These bits take precedence over the billboard bits: flags 0x1100 give the view-model product
    // with the model's translation and no billboard. Within the group 0x800 overrides the rest,
    // while 0x100 and 0x200 can act together.
    if ((flags & 0xF00) != 0) {
        if ((flags & 0x800) != 0) {
            *modelView = *model;  // screen space
            return;
        }
        qvMtxMultiply(modelView, view, model);
        if ((flags & 0x100) != 0) qvMtxCopyTranslation(modelView, model);
        if ((flags & 0x200) != 0) qvMtxCopyRotation(modelView, model);
        return;
    }
    qvMtxMultiply(modelView, view, model);
    // The billboard steps work in place on the product, so several bits apply one after another in
    // this order.
    if ((flags & 0x1000) != 0) HyBillboardY(modelView, modelView);
    if ((flags & 0x2000) != 0) HyBillboardX(modelView, modelView);
    if ((flags & 0x4000) != 0) HyBillboardFree(modelView, modelView);
}

int HyDrawContext::DrawList(int32_t clearDepth, int32_t colourMode) {
    const HyEffectDrawing& effects = HyGetEffectDrawing();
    HyRenderQueue* queue = effects.queue;

    if (m_view != nullptr) {
        LckSetCurrentView(m_view);
        if (m_screen != nullptr) {
            m_view->screenWidth = int32_t(m_screen->GetWidth());
            m_view->screenHeight = int32_t(m_screen->GetHeight());
        }
        // Effects moved the runtime camera since the frame began: the
        // context camera follows unless the view is locked.
        LckCamera* source = m_view->GetCamera();
        // The lock is tested first, so a locked view never calls TakeChanged. The aspect is not
        // among the values copied below; the context camera keeps its own.
        if (m_view->cameraLock == 0 && source != nullptr && source->TakeChanged() != 0 &&
            m_camera != nullptr) {
            LckVec3 e, t, u;
            source->GetEye(&e);
            source->GetTarget(&t);
            source->GetUp(&u);
            const QvVector eye = {e.x, e.y, e.z};
            const QvVector target = {t.x, t.y, t.z};
            const QvVector up = {u.x, u.y, u.z};
            m_camera->SetPosition(&eye);
            m_camera->SetTarget(&target);
            m_camera->SetUpVector(&up);
            m_camera->SetFovy(source->viewAngle);
            m_camera->SetNear(source->nearDist);
            m_camera->SetFar(source->farDist);
        }
    }

    GLint viewport[4] = {0, 0, 0, 0}, scissor[4] = {0, 0, 0, 0};
    // Read before the screen is applied, for restoring at the end; the scissor size also serves
    // the last projection fallback.
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_SCISSOR_BOX, scissor);

    if (m_camera != nullptr) {
        const float nearDist = m_camera->GetNear();
        const float farDist = m_camera->GetFar();
        // Taken after the camera may have followed the runtime one. PrepareModelView, the lights
        // and the uniforms all use this copy, so it must be current before packets are queued.
        m_viewMatrix = *m_camera->GetViewMatrixPtr();
        qvViewSetNearFar(nearDist, farDist);
        // GL clamps the clear depth to the range 0 to 1, so a far distance of 1000 clears to 1.0.
        glClearDepth(farDist);
        QvMatrix projection;
        int32_t kind = kQvProjectionOrtho;
        // A user projection wins over the camera's and keeps the orthographic kind. Next comes
        // perspective when the field of view is not 0, then the screen's edges.
        if (m_userProjection != nullptr) {
            for (int i = 0; i < 16; ++i) projection.m[i] = m_userProjection[i];
        } else if (m_camera->GetFovy() != 0) {
            qvMtxPerspective(&projection, m_camera->GetFovy(), m_camera->GetAspect(), nearDist, farDist);
            kind = 0;
        } else if (m_screen != nullptr) {
            float left, bottom, right, top;
            m_screen->GetOrthoEdges(&left, &bottom, &right, &top);
            qvMtxOrtho(&projection, left, right, bottom, top, nearDist, farDist);
        } else {
            // The halving is done in integers: a 641 by 480 scissor box gives -320 to 320 across
            // and -240 to 240 up.
            const float halfW = float(scissor[2] / 2), halfH = float(scissor[3] / 2);
            qvMtxOrtho(&projection, -halfW, halfW, -halfH, halfH, nearDist, farDist);
        }
        qvViewSetProjection(&projection, kind);
        if (m_view != nullptr) {
            m_view->SetMatrix(&m_viewMatrix);
            m_view->projection = projection;
        }
    }

    if (m_screen != nullptr) m_screen->Apply();

    HyRenderQueueSetContext(this);
    if (queue != nullptr) {
        for (int32_t i = 0; i < m_packetCount; ++i) {
            HyDrawPacket* p = &m_packets[i];
            // The packet's records are set before either branch, so whatever is queued for this
            // packet goes with them.
            HyRenderQueueSetState(p->attr, p->light, p->uniforms);
            if (p->kind == HY_PACKET_EFFECT) {
                queue->SetDefaults(p->priority, 7, 2);
                HyRenderQueueSetEffectDraw(1);
                // An effect packet is not added here: its drawing callback runs now, under the
                // defaults just set. Without a callback the packet is passed over.
                if (effects.drawPacket != nullptr) effects.drawPacket(p);
            } else {
                PrepareModelView(p);
                p->renderClass = 2;
                p->renderFlags = 0;
                HyRenderQueueSetEffectDraw(0);
                queue->Add(p, p->keyA, p->keyB, p->priority);
            }
        }
        queue->Sort(m_view != nullptr ? m_view->GetCamera() : nullptr);
    }

    // The view matrix may have changed, and a record at a remembered address may hold new
    // contents, so nothing applied earlier can count as current.
    ForgetApplied();
    HyGLStateReset();
    QvMatrix inverseView;
    qvMtxInverse(&inverseView, &m_viewMatrix);
    qvTexSetDualParaboloidMatrix(&inverseView);

    // glClear obeys the stencil, depth and colour write masks and the scissor box. The masks are
    // opened first so that none left closed by earlier drawing shields a buffer, and the scissor
    // test is on just for the clear.
    glStencilMask(~GLuint(0));
    glDepthMask(GL_TRUE);
    glEnable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glClearStencil(0);
    if (colourMode == 1) {
        const float* c = HyGetClearColor();
        glClearColor(c[0], c[1], c[2], c[3]);
    }
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_VERTEX_PROGRAM_ARB);
    glDisable(GL_FRAGMENT_PROGRAM_ARB);
    if (qvgl::glUseProgramObjectARB != nullptr) qvgl::glUseProgramObjectARB(0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Stencil is cleared on every run. Execute(1) adds depth, and ExecuteToTextures adds colour as
    // well through mode 1.
    GLbitfield bits = GL_STENCIL_BUFFER_BIT;
    if (clearDepth != 0) bits |= GL_DEPTH_BUFFER_BIT;
    if (colourMode == 1) bits |= GL_COLOR_BUFFER_BIT;
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);

    if (queue != nullptr) {
        HySetOpaquePass(1);
        HyRenderStateSetMask(kPassBitsMask, kOpaqueBits);
        queue->DrawOpaque(0.0f, 1);
        HySetOpaquePass(0);
        // The state is reset between the passes, so the caches must go with it; otherwise a record
        // last applied in the opaque pass would be skipped in the translucent one.
        ForgetApplied();
        HyGLStateReset();
        HyRenderStateSetMask(kPassBitsMask, kTranslucentBits);
        queue->DrawTranslucent(0.0f, 0);
        // Emptied here so that the next DrawList, such as the next cube face, does not draw these
        // entries again.
        queue->Clear();
    }

    // Without a screen this function has not applied another viewport, so there is nothing to put
    // back.
    if (m_screen != nullptr) {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
    }
    glDisable(GL_STENCIL_TEST);
    return 1;
}
