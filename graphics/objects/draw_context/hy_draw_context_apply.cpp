// The applied-state caches of a draw context: attribute records, light sets
// and user uniforms reach GL only when they differ from the last applied.
#include "framework/core/debug.h"
#include "graphics/lib/shader/qv_shader_bind.h"
#include "graphics/objects/draw_context/hy_draw_context.h"
#include "graphics/objects/draw_context/hy_proj_unit.h"

namespace {

// Passes attribute records, light sets and uniforms on to the lower layers only when the record's
// address differs from the last one applied. Contents are not compared, so a record changed in
// place stays unsent until ForgetApplied or a different record intervenes. Lights and uniforms are
// converted with m_viewMatrix, or with the identity when no camera is set, so DrawList refreshes
// that matrix and forgets the caches before its passes.
const QvMatrix kIdentity = kQvMtxIdentity;

void Upload(int32_t slot, float x, float y, float z, float w) {
    const float values[4] = {x, y, z, w};
    qvShaderSetUserUniform(slot, values);
}

// Four slots holding a matrix column by column.
void MatrixFromSlots(QvMatrix* m, const HyUniformSlot* slots) {
    for (int c = 0; c < 4; ++c) {
        m->m[4 * c + 0] = slots[c].x;
        m->m[4 * c + 1] = slots[c].y;
        m->m[4 * c + 2] = slots[c].z;
        m->m[4 * c + 3] = slots[c].w;
    }
}

// dst = a * b for full 4x4 matrices (column-major).
void Multiply(QvMatrix* dst, const QvMatrix* a, const QvMatrix* b) {
    // dst is written while a and b are still being read, so it must be neither of them.
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[4 * k + r] * b->m[4 * c + k];
            dst->m[4 * c + r] = sum;
        }
    }
}

}  // namespace

void HyDrawContext::ForgetApplied() {
    m_lastAttr = nullptr;
    m_lastLight = nullptr;
    m_lastLightMask = HY_LIGHT_MASK_ALL;
    m_lastUniforms = nullptr;
}

void HyDrawContext::ApplyAttr(const HyRenderAttr* attr) {
    if (attr == m_lastAttr) return;
    m_lastAttr = attr;
    if (attr != nullptr) attr->Apply(m_projUnits);
}

void HyDrawContext::ApplyLights(const HyLightSet* light, uint32_t mask) {
    if (light != m_lastLight) {
        m_lastLight = light;
        m_lastLightMask = mask;
        if (light != nullptr) light->Load(m_camera != nullptr ? &m_viewMatrix : &kIdentity, mask);
    } else if (mask != m_lastLightMask) {
        m_lastLightMask = mask;
        if (light != nullptr) light->UpdateEnables(mask);
    }
}

void HyDrawContext::ApplyUniforms(const HyUniformSlot* uniforms) {
    // A null record leaves the cache and the uploaded values as they are, whereas ApplyAttr
    // remembers a null.
    if (uniforms == nullptr || uniforms == m_lastUniforms) return;
    m_lastUniforms = uniforms;
    const QvMatrix* view = m_camera != nullptr ? &m_viewMatrix : &kIdentity;
    int32_t i = 0;
    while (i < m_uniformCount) {
        const HyUniformSlot& s = uniforms[i];
        if (s.kind == HY_UNIFORM_MATRIX || s.kind == HY_UNIFORM_MATRIX_INV) {
            // A matrix fills slots i to i + 3. With 10 slots, one starting at 6 ends at 9 and
            // fits; one starting at 7 is reported, and the skip to 11 ends the loop.
            if (i + 3 >= m_uniformCount) {
                PlWarningPrintf("uniform number [%d] out of range.", i + 3);
                i += 4;
                continue;
            }
            QvMatrix m, out;
            MatrixFromSlots(&m, &uniforms[i]);
            if (s.kind == HY_UNIFORM_MATRIX) {
                Multiply(&out, view, &m);
            } else {
                QvMatrix inverse;
                qvMtxInverse(&inverse, view);
                // The inverse kind puts the inverse view on the right, so a view-space position is
                // taken out of view space before m acts on it.
                Multiply(&out, &m, &inverse);
            }
            for (int c = 0; c < 4; ++c) {
                Upload(i + c, out.m[4 * c], out.m[4 * c + 1], out.m[4 * c + 2], out.m[4 * c + 3]);
            }
            i += 4;
            continue;
        }
        const QvVector v = {s.x, s.y, s.z};
        QvVector4 t;
        if (s.kind == HY_UNIFORM_POINT) {
            qvMtxTransformPoint(&t, view, &v);
            // The slot's own w is uploaded, not the one the transform produced.
            Upload(i, t.x, t.y, t.z, s.w);
        } else if (s.kind == HY_UNIFORM_DIRECTION) {
            qvMtxTransformVector(&t, view, &v);
            Upload(i, t.x, t.y, t.z, s.w);
        } else {
            Upload(i, s.x, s.y, s.z, s.w);
        }
        ++i;
    }
}

HyProjUnit* HyDrawContext::GetProjUnit(int32_t n) const {
    return (m_projUnits != nullptr && n >= 0 && n < HY_PROJ_UNITS) ? &m_projUnits[n] : nullptr;
}

void HyDrawContext::ApplyProjUnits(int32_t count) {
    if (m_projUnits == nullptr) return;
    for (int32_t i = 0; i < count && i < HY_PROJ_UNITS; ++i) m_projUnits[i].Apply(i);
}
